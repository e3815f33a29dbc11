// Draws the main window's four pictures and the program icon (bitmaps and a scalable one). Run
// once after a change and commit the images: vuz460-draw-artwork <resources folder>.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgGenerator>
#include <cmath>
#include <cstdio>

namespace {

// Paints the pictures and icons with fixed coordinates and writes them into the `images` subfolder
// of the folder given on the command line. The four pictures start from a transparent Canvas, get
// the shaded Tile as background and then their own motif, where later shapes cover earlier ones.
// The bitmap icons and the SVG share PaintIcon, so they cannot drift apart. `main` saves one image
// after another and stops at the first failure, which becomes the exit code.
constexpr int kSize = 150;

QImage Canvas(int size = kSize) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared; this also keeps the corners
    // outside the rounded tile transparent.
    image.fill(Qt::transparent);
    return image;
}

// The rounded tile every picture sits on, shaded from `top` to `bottom`.
void Tile(QPainter& p, QColor top, QColor bottom) {
    // The gradient uses absolute canvas coordinates, so the tile fits only a canvas of kSize. Its
    // 2-wide outline is centred on the edge at 3 and covers 2 to 4, clear of the border.
    QLinearGradient shade(0, 0, 0, kSize);
    shade.setColorAt(0, top);
    shade.setColorAt(1, bottom);
    p.setPen(QPen(bottom.darker(140), 2));
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(3, 3, kSize - 6, kSize - 6), 22, 22);
    // A soft gloss over the upper half.
    QLinearGradient gloss(0, 3, 0, kSize / 2);
    gloss.setColorAt(0, QColor(255, 255, 255, 110));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawRoundedRect(QRectF(6, 6, kSize - 12, kSize / 2 - 6), 19, 19);
}

// `screen` is the lit area alone. The casing reaches 5 beyond it on each side and the stand 18
// below it, so callers must leave that room.
void Monitor(QPainter& p, QRectF screen, QColor glow) {
    p.setPen(QPen(QColor(40, 44, 52), 2));
    p.setBrush(QColor(58, 64, 76));
    p.drawRoundedRect(screen.adjusted(-5, -5, 5, 5), 4, 4);
    QLinearGradient light(screen.topLeft(), screen.bottomRight());
    light.setColorAt(0, glow.lighter(150));
    light.setColorAt(1, glow.darker(130));
    p.setBrush(light);
    // Without a pen the glow fills exactly `screen` and leaves the casing's rim untouched.
    p.setPen(Qt::NoPen);
    p.drawRect(screen);
    const QPointF foot(screen.center().x(), screen.bottom() + 5);
    p.setBrush(QColor(58, 64, 76));
    p.drawRect(QRectF(foot.x() - 4, foot.y(), 8, 9));
    p.drawRoundedRect(QRectF(foot.x() - 16, foot.y() + 8, 32, 5), 2, 2);
}

void ProcessorBox(QPainter& p, QRectF box) {
    QLinearGradient metal(box.topLeft(), box.bottomLeft());
    metal.setColorAt(0, QColor(96, 104, 118));
    metal.setColorAt(1, QColor(46, 50, 60));
    p.setPen(QPen(QColor(30, 32, 38), 2));
    p.setBrush(metal);
    p.drawRoundedRect(box, 5, 5);
    // Front-panel keys and a power light.
    p.setPen(Qt::NoPen);
    // The keys are 8 wide at a pitch of 11, so the last ends 49 from the left edge; the box must
    // be wider than that.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i == 1 ? QColor(255, 170, 40) : QColor(200, 206, 216));
        p.drawRoundedRect(QRectF(box.left() + 8 + i * 11, box.bottom() - 12, 8, 6), 2, 2);
    }
    p.setBrush(QColor(80, 240, 110));
    p.drawEllipse(QPointF(box.right() - 10, box.top() + 9), 3.5, 3.5);
}

QImage Communication() {
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Tile(p, QColor(120, 190, 250), QColor(24, 92, 180));
    Monitor(p, QRectF(20, 26, 56, 38), QColor(90, 170, 255));
    ProcessorBox(p, QRectF(74, 92, 58, 34));
    // The cable, carrying a few frames from the computer to the processor.
    QPainterPath cable(QPointF(48, 84));
    // The curve starts just below the monitor's base, which ends at y = 82, and lands on the top
    // edge of the box at y = 92. The two control points pull it first down and then up, which
    // gives the S shape.
    cable.cubicTo(QPointF(48, 118), QPointF(70, 70), QPointF(104, 92));
    // drawPath also fills an open path, and ProcessorBox has left its green brush set, so the
    // brush must be removed.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(250, 250, 250), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cable);
    // The same path again, with a thinner dotted pen, leaves a white rim of the first stroke on
    // both sides.
    p.setPen(QPen(QColor(255, 196, 60), 3, Qt::DotLine, Qt::RoundCap));
    p.drawPath(cable);
    // Radio waves for the network link.
    p.setPen(QPen(QColor(255, 255, 255, 230), 4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const double r = 10 + i * 9;
        // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. The arcs run
        // from 20 to 90 degrees, up and to the right, with radii 10, 19 and 28 around the white
        // dot.
        p.drawArc(QRectF(112 - r, 50 - r, 2 * r, 2 * r), 20 * 16, 70 * 16);
    }
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(112, 50), 4, 4);
    return image;
}

QImage Control() {
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Tile(p, QColor(140, 230, 160), QColor(24, 140, 70));
    // An LED wall of panels with a picture in picture.
    const QRectF wall(22, 22, 106, 66);
    p.setPen(QPen(QColor(20, 24, 30), 3));
    p.setBrush(QColor(26, 30, 40));
    p.drawRect(wall.adjusted(-3, -3, 3, 3));
    QLinearGradient sky(wall.topLeft(), wall.bottomLeft());
    sky.setColorAt(0, QColor(60, 150, 255));
    // Two stops 0.01 apart make a nearly sharp horizon: on the 66-high wall the change from sky to
    // grass takes about 0.7 pixels.
    sky.setColorAt(0.65, QColor(150, 210, 255));
    sky.setColorAt(0.66, QColor(60, 170, 80));
    sky.setColorAt(1, QColor(30, 110, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(wall);
    p.setBrush(QColor(255, 220, 80));
    p.drawEllipse(QPointF(48, 44), 9, 9);
    p.setPen(QPen(QColor(255, 255, 255), 2));
    p.setBrush(QColor(240, 90, 70));
    p.drawRect(QRectF(88, 30, 32, 22));
    // The panel seams of the wall.
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    // Three vertical seams at x = 48.5, 75 and 101.5 and one horizontal seam divide the wall into
    // four by two panels.
    for (int i = 1; i < 4; ++i) {
        p.drawLine(QPointF(wall.left() + i * wall.width() / 4, wall.top()),
                   QPointF(wall.left() + i * wall.width() / 4, wall.bottom()));
    }
    p.drawLine(QPointF(wall.left(), wall.center().y()), QPointF(wall.right(), wall.center().y()));
    // The input keys, one of them lit.
    for (int i = 0; i < 6; ++i) {
        // Six keys of 15 at a pitch of 19 run from x = 20 to 130, which centres the row on the
        // canvas.
        const QRectF key(20 + i * 19, 102, 15, 15);
        p.setPen(QPen(QColor(20, 60, 30), 1.5));
        p.setBrush(i == 2 ? QColor(255, 200, 50) : QColor(245, 245, 245));
        p.drawRoundedRect(key, 4, 4);
    }
    p.setBrush(QColor(240, 70, 60));
    p.setPen(QPen(QColor(120, 20, 20), 1.5));
    p.drawRoundedRect(QRectF(54, 122, 42, 12), 5, 5);
    return image;
}

QImage Colour() {
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Tile(p, QColor(255, 200, 120), QColor(200, 90, 20));
    // A bordered picture with the three primaries mixed by light.
    const QRectF frame(20, 20, 110, 110);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(frame, 8, 8);
    p.setBrush(QColor(20, 22, 30));
    p.drawRoundedRect(frame.adjusted(7, 7, -7, -7), 4, 4);
    // The discs get a transparent layer of their own, because the additive mode would otherwise
    // also add the colours of the backdrop.
    QImage light(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    light.fill(Qt::transparent);
    {
        // The block ends this painter before `light` is drawn into the picture.
        QPainter q(&light);
        q.setRenderHint(QPainter::Antialiasing);
        // Plus adds the channels where discs overlap: red and green give yellow, and the three
        // together white.
        q.setCompositionMode(QPainter::CompositionMode_Plus);
        q.setPen(Qt::NoPen);
        const double r = 26;
        const QPointF centre(75, 78);
        const QColor primaries[3] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
        for (int i = 0; i < 3; ++i) {
            // The angles are -90, 30 and 150 degrees; as y grows downwards, red sits at the top.
            // The centres lie 15 from the middle, less than the radius 26, so the three discs
            // share a white core.
            const double angle = -M_PI / 2 + i * 2 * M_PI / 3;
            q.setBrush(primaries[i]);
            q.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * 15, r, r);
        }
    }
    p.drawImage(0, 0, light);
    // A brightness sun in the corner.
    p.setBrush(QColor(255, 230, 90));
    p.setPen(QPen(QColor(255, 230, 90), 2.5, Qt::SolidLine, Qt::RoundCap));
    const QPointF sun(118, 32);
    p.drawEllipse(sun, 7, 7);
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4;
        const QPointF dir(std::cos(angle), std::sin(angle));
        // The rays start at 10, outside the disc of radius 7 and its outline, so a gap stays
        // between them.
        p.drawLine(sun + dir * 10, sun + dir * 14);
    }
    return image;
}

// Builds a gear outline from four points per tooth: up from the inner radius, across the tip and
// down again. With 10 teeth the step is 36 degrees, so a tooth is 21.6 degrees wide at its base
// and about 11.5 at its tip. The straight line to the next tooth's first point forms the gap.
QPainterPath Gear(QPointF centre, double outer, double inner, double hole, int teeth) {
    QPainterPath path;
    const double step = 2 * M_PI / teeth;
    for (int i = 0; i < teeth; ++i) {
        const double a = i * step;
        const QPointF points[4] = {
            centre + QPointF(std::cos(a - step * 0.30), std::sin(a - step * 0.30)) * inner,
            centre + QPointF(std::cos(a - step * 0.16), std::sin(a - step * 0.16)) * outer,
            centre + QPointF(std::cos(a + step * 0.16), std::sin(a + step * 0.16)) * outer,
            centre + QPointF(std::cos(a + step * 0.30), std::sin(a + step * 0.30)) * inner,
        };
        if (i == 0) {
            path.moveTo(points[0]);
        } else {
            path.lineTo(points[0]);
        }
        for (int k = 1; k < 4; ++k) {
            path.lineTo(points[k]);
        }
    }
    path.closeSubpath();
    path.addEllipse(centre, hole, hole);
    // Under the odd-even rule the circle inside the closed outline is left unfilled, so the tile
    // shows through the hole.
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

QImage Advanced() {
    QImage image = Canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Tile(p, QColor(200, 170, 250), QColor(90, 50, 170));
    QLinearGradient steel(0, 30, 0, 130);
    steel.setColorAt(0, QColor(250, 250, 252));
    steel.setColorAt(1, QColor(170, 176, 190));
    p.setPen(QPen(QColor(50, 40, 80), 2));
    p.setBrush(steel);
    p.drawPath(Gear(QPointF(62, 66), 40, 31, 12, 10));
    p.setBrush(QColor(255, 200, 70));
    // The centres are about 59 apart and the outer radii add up to 65, so the teeth overlap
    // slightly; drawn second, the small gear lies in front.
    p.drawPath(Gear(QPointF(106, 106), 25, 19, 7, 8));
    return image;
}

// The icon on a 64 x 64 grid, so that the bitmaps and the scalable icon are one drawing.
void PaintIcon(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, 64);
    body.setColorAt(0, QColor(40, 110, 210));
    body.setColorAt(1, QColor(14, 40, 100));
    p.setPen(QPen(QColor(10, 24, 60), 1.5));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    // An LED wall of four by three lit pixels.
    const QColor leds[3] = {QColor(255, 80, 70), QColor(80, 230, 100), QColor(90, 170, 255)};
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Adding row and column shifts the colours by one per row, so equal colours form
            // diagonals: row 1 starts with green, row 2 with blue.
            p.setBrush(leds[(row + col) % 3]);
            p.drawEllipse(QPointF(14 + col * 12, 16 + row * 11), 4, 4);
        }
    }
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(QRectF(10, 48, 44, 7), 3, 3);
}

QImage Icon(int size) {
    QImage image = Canvas(size);
    QPainter p(&image);
    // Maps the 64-unit grid onto the bitmap, so size 16 scales by 0.25. The divisor must stay
    // floating point, since 16 / 64 in integers would be 0.
    p.scale(size / 64.0, size / 64.0);
    PaintIcon(p);
    return image;
}

bool SaveScalableIcon(const QString& folder) {
    const QString path = folder + QStringLiteral("/icon.svg");
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(64, 64));
    svg.setViewBox(QRect(0, 0, 64, 64));
    svg.setTitle(QStringLiteral("VUZ460"));
    QPainter p;
    // begin fails when the file cannot be opened for writing, so this is where a wrong folder
    // shows up.
    if (!p.begin(&svg)) {
        std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
        return false;
    }
    PaintIcon(p);
    // Ending the painter completes the SVG, so its result, and not that of the drawing, decides
    // success.
    return p.end();
}

// QImage::save does not create folders; `folder` must exist already. A failure is reported with
// the full path.
bool Save(const QImage& image, const QString& folder, const char* name) {
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/images");
    // The && chain skips the drawing and saving of everything after the first failure; files
    // already written stay.
    bool ok = Save(Communication(), folder, "communication.png") &&
              Save(Control(), folder, "control.png") && Save(Colour(), folder, "colour.png") &&
              Save(Advanced(), folder, "advanced.png");
    // Sizes and names must match those the Artwork class loads, listed in kIconSizes of
    // resources/artwork.cpp.
    for (int size : {16, 32, 48, 256}) {
        const QByteArray name = "icon_" + QByteArray::number(size) + ".png";
        ok = ok && Save(Icon(size), folder, name.constData());
    }
    ok = ok && SaveScalableIcon(folder);
    // A failed write gives 1, a wrong call 2, so a calling script can tell them apart.
    return ok ? 0 : 1;
}
