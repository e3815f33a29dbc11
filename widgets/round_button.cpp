#include "round_button.h"

#include <QAccessible>
#include <QFontInfo>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "focus_mark.h"
#include "look.h"
#include "round_button_accessible.h"
#include "theme_colours.h"

namespace {

double Clamp(double value, double low, double high) {
    return std::min(std::max(value, low), high);
}

// One colour channel of a sprite pixel: background, ring and face mixed by their weights.
int Channel(double background, double ring, double face, double backgroundWeight, double ringWeight,
            double faceWeight) {
    const double value = background * backgroundWeight + ring * ringWeight + face * faceWeight;
    return static_cast<int>(Clamp(std::trunc(value), 0.0, 255.0));
}

// A nearest-neighbour stretch copy, pixel for pixel the same on every platform.
void StretchCopy(const QImage& source, int sx, int sy, int sw, int sh, QImage& target, int dx,
                 int dy, int dw, int dh) {
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) {
        return;
    }
    for (int y = 0; y < dh; ++y) {
        const int ty = dy + y;
        const int fy = sy + y * sh / dh;
        if (ty < 0 || ty >= target.height() || fy < 0 || fy >= source.height()) {
            continue;
        }
        const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(fy));
        QRgb* out = reinterpret_cast<QRgb*>(target.scanLine(ty));
        for (int x = 0; x < dw; ++x) {
            const int tx = dx + x;
            const int fx = sx + x * sw / dw;
            if (tx < 0 || tx >= target.width() || fx < 0 || fx >= source.width()) {
                continue;
            }
            out[tx] = in[fx];
        }
    }
}

// Clear space between a caption's strokes and the edge of the face; more at the sides, where
// the face's shading towards the ring reads as part of the ring.
constexpr int kCaptionMarginXPx = 2;
constexpr int kCaptionMarginYPx = 1;
// Below this a caption is not made any smaller; it is clipped instead.
constexpr int kSmallestCaptionPx = 7;

}  // namespace

CRoundButtonStyle::CRoundButtonStyle() {
    const QRgb face = theme::kButtonFaceRgb;
    const QRgb shadow = theme::kShadowRgb;
    colours[kDisabled] = {face, face, face};
    colours[kNormal] = {face, qRgb(255, 255, 255), qRgb(255, 255, 255)};
    colours[kLatched] = {
        face, HighContrastLook() ? look::kHighContrastLatchedRing : qRgb(0, 255, 0), shadow};
    colours[kLatchedDisabled] = colours[kLatched];
    colours[kPressed] = {face, qRgb(164, 128, 128), qRgb(64, 64, 64)};
    colours[kHover] = {face, qRgb(164, 128, 128), qRgb(192, 192, 192)};
    halfSizeX = halfSizeY = HalfSize();
}

int CRoundButtonStyle::HalfSize() const {
    return static_cast<int>(std::ceil(outerRadius + ringWidth * 0.5));
}

void CRoundButtonStyle::RenderSprite() {
    rendered = true;
    const double outer = outerRadius;
    const double inner = Clamp((1.0 - ringFraction) * outer, 0.0, outer);
    const int half = HalfSize();
    halfSizeX = halfSizeY = half;
    const int cell = 2 * half + 1;
    sprite = QImage(cell, kRows * cell, QImage::Format_RGB32);
    if (sprite.isNull()) {
        return;
    }
    // The face's level at the centre: full unless the shading lightens towards the edge.
    const double centreLevel = faceShading > 0 ? 1.0 : 1.0 + faceShading;
    for (int i = -half; i <= half; ++i) {
        for (int j = -half; j <= half; ++j) {
            const double d = std::sqrt(static_cast<double>(i * i + j * j));
            // Signed distances beyond the ring's outer and inner edges, in half soft-edge widths.
            const double beyondOuter = 2.0 * (d - outer) / ringWidth;
            const double beyondInner = 2.0 * (d - inner) / ringWidth;
            const double backgroundWeight = Clamp(beyondOuter + 0.5, 0.0, 1.0);
            // -1 at the outer edge, 0 mid-ring, 1 at the inner edge.
            const double acrossRing = (outer + inner - 2.0 * d) / (outer - inner);
            const double ringWeight = (1.0 - ringDepth * acrossRing * acrossRing) *
                                      Clamp(0.5 - beyondOuter, 0.0, 1.0) *
                                      Clamp(beyondInner + 0.5, 0.0, 1.0);
            const double fromLight =
                std::sqrt((j - lightY) * (j - lightY) + (i - lightX) * (i - lightX));
            const double highlight =
                Clamp(1.0 - faceShading * fromLight / highlightRadius, -1.0, 1.0);
            const double faceWeight = (centreLevel - faceShading * (d / inner) * (d / inner)) *
                                      Clamp(0.5 - beyondInner, 0.0, 1.0) *
                                      (1.0 + highlightStrength * highlight);
            for (int n = 0; n < kRows; ++n) {
                const Colours& c = colours[n];
                const int red = Channel(qRed(c.background), qRed(c.ring), qRed(c.face),
                                        backgroundWeight, ringWeight, faceWeight);
                const int green = Channel(qGreen(c.background), qGreen(c.ring), qGreen(c.face),
                                          backgroundWeight, ringWeight, faceWeight);
                const int blue = Channel(qBlue(c.background), qBlue(c.ring), qBlue(c.face),
                                         backgroundWeight, ringWeight, faceWeight);
                sprite.setPixel(half + i, half + j + n * cell, qRgb(red, green, blue));
            }
        }
    }
}

CRoundButton::CRoundButton(CRoundButtonStyle* style, QWidget* parent)
    : CRoundButton(style, QString(), parent) {}

CRoundButton::CRoundButton(CRoundButtonStyle* buttonStyle, const QString& caption, QWidget* parent)
    : QAbstractButton(parent) {
    // Before anything that could ask for the button's interface, such as setText.
    InstallRoundButtonAccessible();
    for (int row = 0; row < CRoundButtonStyle::kRows; ++row) {
        textColors[row] = qRgb(0, 0, 0);
    }
    const QRgb disabledCaption =
        HighContrastLook() ? look::kHighContrastDisabledCaption : qRgb(128, 128, 128);
    textColors[CRoundButtonStyle::kDisabled] = disabledCaption;
    textColors[CRoundButtonStyle::kLatchedDisabled] = disabledCaption;
    // Bold Verdana of cell height 16 px.
    buttonFont = QFont(QStringLiteral("Verdana"));
    buttonFont.setPixelSize(13);
    buttonFont.setBold(true);
    buttonFont.setStyleStrategy(QFont::PreferAntialias);
    setText(caption);
    SetRoundButtonStyle(buttonStyle);
}

void CRoundButton::SetRoundButtonStyle(CRoundButtonStyle* buttonStyle) {
    style = buttonStyle;
    needsRender = true;
    update();
}

void CRoundButton::SetButtonFont(const QFont& font) {
    buttonFont = font;
    needsRender = true;
    update();
}

void CRoundButton::SetLatched(bool latched) {
    if (latchedFlag == latched) {
        return;
    }
    latchedFlag = latched;
    update();
    if (showsSelection) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void CRoundButton::keyPressEvent(QKeyEvent* event) {
    // Enter presses the focused push button, as in the dialogs operators know; Space is the
    // base class's.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        if (!event->isAutoRepeat()) {
            click();
        }
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

int CRoundButton::StateRow() const {
    if (!isEnabled()) {
        return latchedFlag ? CRoundButtonStyle::kLatchedDisabled : CRoundButtonStyle::kDisabled;
    }
    if (isDown()) {
        return CRoundButtonStyle::kPressed;
    }
    return latchedFlag ? CRoundButtonStyle::kLatched : CRoundButtonStyle::kNormal;
}

QSize CRoundButton::sizeHint() const {
    const QFontMetrics metrics(buttonFont);
    return QSize(metrics.horizontalAdvance(text()) + 16, metrics.height() + 10);
}

void CRoundButton::paintEvent(QPaintEvent*) {
    const QRect item = rect();
    bool rebuild = false;
    if (item != cachedRect || needsRender) {
        stateImages =
            QImage(item.width(), CRoundButtonStyle::kRows * item.height(), QImage::Format_RGB32);
        cachedRect = stateImages.isNull() ? QRect() : item;
        needsRender = false;
        rebuild = true;
    }
    if (text() != cachedCaption) {
        rebuild = true;
        cachedCaption = text();
    }
    if (stateImages.isNull()) {
        return;
    }
    if (rebuild) {
        captionLayout = LayOutCaption(cachedCaption, cachedRect.size());
        composedRows = 0;
        ++renderCount;
    }
    const int row = StateRow();
    ComposeRow(row);
    const int h = item.height();
    QPainter painter(this);
    painter.drawImage(item.topLeft(), stateImages, QRect(0, row * h, item.width(), h));
    // Over the state image, never in it: the images stay those of a button without focus.
    if (hasFocus()) {
        const FaceGeometry face = Face(item.size());
        DrawFocusRing(painter, item.adjusted(face.inset, face.inset, -face.inset, -face.inset),
                      face.radius);
    }
}

const QImage& CRoundButton::StateImagesForTest() {
    for (int s = 0; s < CRoundButtonStyle::kRows && !stateImages.isNull(); ++s) {
        ComposeRow(s);
    }
    return stateImages;
}

void CRoundButton::ComposeRow(int s) {
    if ((composedRows & (1u << s)) != 0) {
        return;
    }
    composedRows |= 1u << s;
    const int h = cachedRect.height();
    const int ty = s * h;
    ComposeFace(s);
    QPainter painter(&stateImages);
    painter.setFont(captionLayout.font);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(QColor(textColors[s]));
    // A caption too long even in the smallest size stays within its own state image.
    painter.setClipRect(0, ty, cachedRect.width(), h);
    painter.drawText(captionLayout.origin + QPointF(0, ty), cachedCaption);
}

void CRoundButton::ComposeFace(int s) {
    const int w = cachedRect.width();
    const int h = cachedRect.height();
    const int ty = s * h;
    // Without a style there is no face; what the image held is cleared for the caption.
    for (int y = ty; y < ty + h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(stateImages.scanLine(y));
        std::fill(line, line + w, theme::kButtonFaceRgb);
    }
    if (style == nullptr) {
        return;
    }
    if (!style->rendered) {
        style->RenderSprite();
    }
    if (style->sprite.isNull()) {
        return;
    }
    const QImage& sprite = style->sprite;
    const int r = style->halfSizeX;
    const int k = std::min({r, w / 2, h / 2});
    const int sy = s * (2 * r + 1);
    StretchCopy(sprite, 0, sy, r, r, stateImages, 0, ty, k, k);
    StretchCopy(sprite, 0, sy + r + 1, r, r, stateImages, 0, ty + h - k, k, k);
    StretchCopy(sprite, r + 1, sy, r, r, stateImages, w - k, ty, k, k);
    StretchCopy(sprite, r + 1, sy + r + 1, r, r, stateImages, w - k, ty + h - k, k, k);
    StretchCopy(sprite, r, sy, 1, r, stateImages, k, ty, w - 2 * k, k);
    StretchCopy(sprite, r, sy + r + 1, 1, r, stateImages, k, ty + h - k, w - 2 * k, k);
    StretchCopy(sprite, 0, sy + r, r, 1, stateImages, 0, ty + k, k, h - 2 * k);
    StretchCopy(sprite, r + 1, sy + r, r, 1, stateImages, w - k, ty + k, k, h - 2 * k);
    StretchCopy(sprite, r, sy + r, 1, 1, stateImages, k, ty + k, w - 2 * k, h - 2 * k);
}

CRoundButton::FaceGeometry CRoundButton::Face(const QSize& size) const {
    // The edges are the sprite's outer r pixels scaled to the corner size k; of those, the
    // ring and its blend into the face take r - (ri - bw / 2).
    const double R = style != nullptr ? style->outerRadius : 10.0;
    const double bw = style != nullptr ? style->ringWidth : 2.0;
    const double c = style != nullptr ? style->ringFraction : 0.2;
    const int r = static_cast<int>(std::ceil(R + bw * 0.5));
    const double ri = Clamp((1.0 - c) * R, 0.0, R);
    const int k = std::min({r, size.width() / 2, size.height() / 2});
    if (r <= 0) {
        return {0, 0};
    }
    const double faceRadius = std::max(0.0, ri - bw * 0.5);
    return {static_cast<int>(std::ceil((r - faceRadius) * k / r)),
            static_cast<int>(faceRadius * k / r)};
}

QRect CRoundButton::CaptionArea(const QSize& size) const {
    const int ring = Face(size).inset;
    const int insetX = ring + kCaptionMarginXPx;
    const int insetY = ring + kCaptionMarginYPx;
    return QRect(QPoint(0, 0), size).adjusted(insetX, insetY, -insetX, -insetY);
}

namespace {

// Rows of `caption`'s strokes in `font`, relative to the baseline (negative above it); an
// empty result when nothing is drawn. Measured as drawn: font metrics overstate the strokes
// of glyphs that come from fallback fonts, as Chinese glyphs in a Latin button font do.
std::pair<int, int> InkRows(const QString& caption, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    const int baseline = metrics.height() * 2;
    QImage probe(std::max(1, width), baseline * 2, QImage::Format_Grayscale8);
    probe.fill(Qt::white);
    {
        QPainter painter(&probe);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(0, baseline), caption);
    }
    int top = probe.height();
    int bottom = -1;
    for (int y = 0; y < probe.height(); ++y) {
        const uchar* line = probe.constScanLine(y);
        if (!std::all_of(line, line + probe.width(), [](uchar v) { return v == 255; })) {
            top = std::min(top, y);
            bottom = y;
        }
    }
    return {top - baseline, bottom - baseline};
}

}  // namespace

CRoundButton::CaptionLayout CRoundButton::LayOutCaption(const QString& caption,
                                                        const QSize& size) const {
    const QRect area = CaptionArea(size);
    CaptionLayout layout{buttonFont, QPointF()};
    for (int px = QFontInfo(buttonFont).pixelSize(); px >= kSmallestCaptionPx; --px) {
        layout.font.setPixelSize(px);
        const QFontMetricsF metrics(layout.font);
        const qreal advance = metrics.horizontalAdvance(caption);
        const auto [top, bottom] = InkRows(caption, layout.font, static_cast<int>(advance) + 2);
        // Centred from the top of the strokes down to the baseline, so that descenders and
        // the overhang of Chinese glyphs do not lift one caption above its neighbours, unless
        // the overhang would then leave the area.
        int baseline = bottom < top
                           ? size.height() / 2
                           : (area.top() + area.bottom() + 1 - top - std::min(bottom, 0)) / 2;
        if (baseline + bottom > area.bottom()) {
            baseline = area.bottom() - bottom;
        }
        layout.origin = QPointF((size.width() - advance) / 2, baseline);
        if (advance <= area.width() && baseline + top >= area.top() &&
            baseline + bottom <= area.bottom()) {
            break;
        }
    }
    return layout;
}
