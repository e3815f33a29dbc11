/*
 * Turns painter calls into a byte string, so that two drawings can be compared as strings, and
 * gathers a rectangle of device pixels alongside. QPainter reports state changes through
 * updateState, which records them and keeps the transform and pen margin; the drawing calls that
 * follow append a letter and their arguments with Put, then pass an area to Cover, which uses that
 * kept state. Nothing resets the commands or bounds, so a second painter on the same recorder adds
 * to the first one's recording.
 */
#include "paint_recorder.h"

#include <QFont>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>
#include <QTransform>
#include <climits>
#include <cmath>
#include <string>
#include <type_traits>

// Claims all features, so that QPainter passes requests on as they were made instead of emulating
// what an engine lacks.
class CPaintRecorder::Engine : public QPaintEngine {
public:
    // A tile's drawing takes a few kilobytes; grown in small steps it took longer to record.
    Engine() : QPaintEngine(AllFeatures) { commands.reserve(8192); }

    // QPainter refuses to start on a device whose engine returns false here.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Not being Raster matters beyond this class: FindDirectTarget refuses such an engine, so
    // FillSolidRects and BlitImage fall back to painter calls, which land here and are recorded.
    Type type() const override { return User; }

    // Only the parts flagged as dirty are valid news, so the others are neither read nor written.
    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags flags = state.state();
        // The flags go first because they tell which fields follow; without them, the bytes of
        // different properties could be mistaken for each other.
        Put('S', static_cast<int>(flags));
        if (flags & DirtyPen) {
            const QPen pen = state.pen();
            Put(pen.color().rgba64(), pen.widthF(), static_cast<int>(pen.style()),
                static_cast<int>(pen.capStyle()), static_cast<int>(pen.joinStyle()),
                pen.isCosmetic(), pen.dashOffset());
            for (const qreal dash : pen.dashPattern()) Put(dash);
            PutBrush(pen.brush());
            // Half the pen lies on each side of the outline, rounded up, plus one pixel: a width
            // of 5 gives 3 + 1 = 4. Without a pen nothing reaches past the shape.
            penMargin = pen.style() == Qt::NoPen ? 0 : std::ceil(pen.widthF() / 2) + 1;
        }
        if (flags & DirtyBrush)
            PutBrush(state.brush());
        if (flags & DirtyBrushOrigin)
            Put(state.brushOrigin());
        if (flags & DirtyBackground)
            PutBrush(state.backgroundBrush());
        if (flags & DirtyBackgroundMode)
            Put(static_cast<int>(state.backgroundMode()));
        if (flags & DirtyFont)
            PutText(state.font().key());
        if (flags & DirtyTransform) {
            // Kept as well as recorded, since Cover needs it for the drawing calls that come
            // later.
            transform = state.transform();
            Put(transform.m11(), transform.m12(), transform.m13(), transform.m21(), transform.m22(),
                transform.m23(), transform.m31(), transform.m32(), transform.m33());
        }
        if (flags & DirtyClipEnabled)
            Put(state.isClipEnabled());
        if (flags & DirtyClipRegion) {
            Put(static_cast<int>(state.clipOperation()));
            for (const QRect& rect : state.clipRegion()) Put(rect);
        }
        if (flags & DirtyClipPath) {
            Put(static_cast<int>(state.clipOperation()));
            PutPath(state.clipPath());
        }
        if (flags & DirtyHints)
            Put(static_cast<int>(state.renderHints()));
        if (flags & DirtyCompositionMode)
            Put(static_cast<int>(state.compositionMode()));
        if (flags & DirtyOpacity)
            Put(state.opacity());
    }

    // Integer rectangles arrive here too: QPaintEngine's overload for them converts and calls this
    // one. The same holds for lines, points and ellipses.
    void drawRects(const QRectF* rects, int count) override {
        Put('R');
        for (int i = 0; i < count; ++i) {
            Put(rects[i]);
            Cover(rects[i], penMargin);
        }
    }
    void drawLines(const QLineF* lines, int count) override {
        Put('L');
        for (int i = 0; i < count; ++i) {
            Put(lines[i]);
            // A line may run leftwards or upwards, which gives a negative size; from x 10 to x 0
            // it is normalized to 0..10.
            Cover(QRectF(lines[i].p1(), lines[i].p2()).normalized(), penMargin);
        }
    }
    void drawEllipse(const QRectF& rect) override {
        Put('E', rect);
        Cover(rect, penMargin);
    }
    void drawPath(const QPainterPath& path) override {
        Put('P');
        PutPath(path);
        Cover(path.boundingRect(), penMargin);
    }
    void drawPoints(const QPointF* points, int count) override {
        Put('D');
        for (int i = 0; i < count; ++i) {
            Put(points[i]);
            Cover(QRectF(points[i], QSizeF(0, 0)), penMargin);
        }
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        Put('G', static_cast<int>(mode));
        QRectF area;
        for (int i = 0; i < count; ++i) {
            Put(points[i]);
            area |= QRectF(points[i], QSizeF(0, 0));
        }
        Cover(area, penMargin);
    }
    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override {
        // The cache key stands in for the pixels, as it changes when they do. An equal pixmap
        // built anew has another key and counts as different, which costs a redraw but never hides
        // a change.
        Put('X', rect, source, pixmap.cacheKey());
        // The pen plays no part in images, so the margin is fixed rather than penMargin.
        Cover(rect, 1);
    }
    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override {
        Put('I', rect, source, image.cacheKey(), static_cast<int>(flags));
        Cover(rect, 1);
    }
    void drawTiledPixmap(const QRectF& rect, const QPixmap& pixmap, const QPointF& at) override {
        Put('T', rect, at, pixmap.cacheKey());
        Cover(rect, 1);
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        Put('W', at, static_cast<int>(item.renderFlags()));
        PutText(item.text());
        PutFont(item.font());
        // Glyphs may reach beyond the advance box, more so in large or slanted type.
        const qreal margin = item.ascent() / 2 + 2 + penMargin;
        // The position is on the baseline, so the box starts one ascent higher. At (10, 20) with
        // ascent 12, descent 4, width 40 and a 1-pixel pen, the margin is 6 + 2 + 2 = 10 and the
        // box 10..50 by 8..24 grows to 0..60 by -2..34, before any transform.
        Cover(QRectF(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent()),
              margin);
    }

    std::string commands;
    QRect bounds;

private:
    // A comma fold runs left to right, so the bytes follow the order of the arguments.
    template <typename... Values>
    void Put(const Values&... values) {
        (Append(values), ...);
    }
    template <typename Value>
    void Append(const Value& value) {
        // The value's memory is copied as it stands, so types holding pointers to shared data,
        // such as QString, need a writer of their own. The bytes serve for comparison within one
        // run, not for storage.
        static_assert(std::is_trivially_copyable_v<Value>);
        commands.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void PutText(const QString& text) {
        // The length keeps neighbouring texts apart: "ab", "c" and "a", "bc" would otherwise leave
        // the same bytes.
        Put(static_cast<int>(text.size()));
        commands.append(reinterpret_cast<const char*>(text.constData()),
                        static_cast<size_t>(text.size()) * sizeof(QChar));
    }
    // What a font's text looks like; QFont::key() says the same but formats it first.
    void PutFont(const QFont& font) {
        for (const QString& family : font.families()) PutText(family);
        PutText(font.family());
        PutText(font.styleName());
        Put(font.pixelSize(), font.pointSizeF(), static_cast<int>(font.weight()),
            static_cast<int>(font.style()), font.underline(), font.overline(), font.strikeOut(),
            font.fixedPitch(), font.kerning(), static_cast<int>(font.styleStrategy()),
            static_cast<int>(font.styleHint()), static_cast<int>(font.hintingPreference()),
            font.stretch(), font.letterSpacing(), static_cast<int>(font.letterSpacingType()),
            font.wordSpacing(), static_cast<int>(font.capitalization()));
    }
    void PutBrush(const QBrush& brush) {
        Put(static_cast<int>(brush.style()), brush.color().rgba64());
        // Null for brushes that are not gradients.
        if (const QGradient* gradient = brush.gradient()) {
            Put(static_cast<int>(gradient->type()), static_cast<int>(gradient->spread()));
            for (const QGradientStop& stop : gradient->stops()) {
                Put(stop.first, stop.second.rgba64());
            }
        }
        if (brush.style() == Qt::TexturePattern)
            Put(brush.textureImage().cacheKey());
        const QTransform& matrix = brush.transform();
        Put(matrix.m11(), matrix.m12(), matrix.m21(), matrix.m22(), matrix.dx(), matrix.dy());
    }
    void PutPath(const QPainterPath& path) {
        // The same outline can fill differently under the odd-even and winding rules.
        Put(static_cast<int>(path.fillRule()));
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element element = path.elementAt(i);
            Put(static_cast<int>(element.type), element.x, element.y);
        }
    }
    // Maps the area to device pixels first and widens it after, so the margin is in device pixels.
    // Rounding goes outwards: an edge pair of 2.3 and 7.1 becomes 2 and 8.
    void Cover(const QRectF& area, qreal margin) {
        const QRectF mapped = transform.mapRect(area).adjusted(-margin, -margin, margin, margin);
        bounds |= mapped.toAlignedRect();
    }

    QTransform transform;
    // Holds until the first pen arrives.
    qreal penMargin = 1;
};

CPaintRecorder::CPaintRecorder() : engine(std::make_unique<Engine>()) {}

// Defined here because the unique_ptr can only delete Engine where the class is complete, and the
// header merely declares it.
CPaintRecorder::~CPaintRecorder() = default;

QPaintEngine* CPaintRecorder::paintEngine() const {
    return engine.get();
}

// Refers to the live buffer, which grows with further drawing and goes with the recorder; copy it
// to keep it.
const std::string& CPaintRecorder::Commands() const {
    return engine->commands;
}

QRect CPaintRecorder::Bounds() const {
    return engine->bounds;
}

int CPaintRecorder::metric(PaintDeviceMetric metric) const {
    // As large as an image may be; the resolution of one made with Qt's defaults.
    constexpr int kSide = 32767;
    constexpr int kDpi = 96;
    switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return kSide;
        case PdmWidthMM:
        case PdmHeightMM:
            // An inch is 254 tenths of a millimetre. Multiplying before dividing keeps the
            // precision and still fits an int: 8322818 / 960 = 8669.
            return kSide * 254 / (10 * kDpi);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return kDpi;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // A ratio of 1 in Qt's fixed-point form, which is divided by this same scale when read
            // as a fraction.
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
    }
}
