#include "round_button.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "theme_colours.h"

namespace {

double Clamp(double value, double low, double high) {
    return std::min(std::max(value, low), high);
}

int Channel(double background, double ring, double face, double F, double Z, double A) {
    const double value = background * F + ring * Z + face * A;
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

}  // namespace

CRoundButtonStyle::CRoundButtonStyle() {
    const QRgb face = theme::kButtonFaceRgb;
    const QRgb shadow = theme::kShadowRgb;
    colours[kDisabled] = {face, face, face};
    colours[kNormal] = {face, qRgb(255, 255, 255), qRgb(255, 255, 255)};
    colours[kLatched] = {face, qRgb(0, 255, 0), shadow};
    // Never shown; kept flat like the disabled row.
    colours[kUnused] = {face, face, face};
    colours[kPressed] = {face, qRgb(164, 128, 128), qRgb(64, 64, 64)};
    colours[kHover] = {face, qRgb(164, 128, 128), qRgb(192, 192, 192)};
    halfSizeX = halfSizeY = HalfSize();
}

int CRoundButtonStyle::HalfSize() const {
    return static_cast<int>(std::ceil(outerRadius + ringWidth * 0.5));
}

void CRoundButtonStyle::RenderSprite() {
    rendered = true;
    const double R = outerRadius;
    const double bw = ringWidth;
    const double ri = Clamp((1.0 - ringFraction) * R, 0.0, R);
    const int r = HalfSize();
    halfSizeX = halfSizeY = r;
    const int cell = 2 * r + 1;
    sprite = QImage(cell, kRows * cell, QImage::Format_RGB32);
    if (sprite.isNull()) {
        return;
    }
    const double J = ringDepth;
    const double O = faceShading;
    const double k = O > 0 ? 1.0 : 1.0 + O;
    for (int i = -r; i <= r; ++i) {
        for (int j = -r; j <= r; ++j) {
            const double d = std::sqrt(static_cast<double>(i * i + j * j));
            const double D = 2.0 * (d - R) / bw;
            const double E = 2.0 * (d - ri) / bw;
            const double F = Clamp(D + 0.5, 0.0, 1.0);
            const double depth = (R + ri - 2.0 * d) / (R - ri);
            const double Z =
                (1.0 - J * depth * depth) * Clamp(0.5 - D, 0.0, 1.0) * Clamp(E + 0.5, 0.0, 1.0);
            const double l = std::sqrt((j - lightY) * (j - lightY) + (i - lightX) * (i - lightX));
            const double U = Clamp(1.0 - O * l / highlightRadius, -1.0, 1.0);
            const double A = (k - O * (d / ri) * (d / ri)) * Clamp(0.5 - E, 0.0, 1.0) *
                             (1.0 + highlightStrength * U);
            for (int n = 0; n < kRows; ++n) {
                const Colours& c = colours[n];
                const int red = Channel(qRed(c.background), qRed(c.ring), qRed(c.face), F, Z, A);
                const int green =
                    Channel(qGreen(c.background), qGreen(c.ring), qGreen(c.face), F, Z, A);
                const int blue =
                    Channel(qBlue(c.background), qBlue(c.ring), qBlue(c.face), F, Z, A);
                sprite.setPixel(r + i, r + j + n * cell, qRgb(red, green, blue));
            }
        }
    }
}

CRoundButton::CRoundButton(CRoundButtonStyle* style, QWidget* parent)
    : CRoundButton(style, QString(), parent) {}

CRoundButton::CRoundButton(CRoundButtonStyle* buttonStyle, const QString& caption, QWidget* parent)
    : QAbstractButton(parent) {
    textColors[0] = qRgb(128, 128, 128);
    for (int row = 1; row < CRoundButtonStyle::kRows; ++row) {
        textColors[row] = qRgb(0, 0, 0);
    }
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
}

int CRoundButton::StateRow() const {
    if (!isEnabled()) {
        return CRoundButtonStyle::kDisabled;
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
        ComposeStateImages();
        DrawCaptions();
        ++renderCount;
    }
    const int h = item.height();
    QPainter painter(this);
    painter.drawImage(item.topLeft(), stateImages, QRect(0, StateRow() * h, item.width(), h));
}

void CRoundButton::ComposeStateImages() {
    // Without a style there is no face; what the image held is cleared for the captions.
    stateImages.fill(theme::kButtonFaceRgb);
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
    const int w = cachedRect.width();
    const int h = cachedRect.height();
    const int k = std::min({r, w / 2, h / 2});
    for (int s = 0; s < CRoundButtonStyle::kRows; ++s) {
        const int sy = s * (2 * r + 1);
        const int ty = s * h;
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
}

void CRoundButton::DrawCaptions() {
    QPainter painter(&stateImages);
    painter.setFont(buttonFont);
    painter.setBackgroundMode(Qt::TransparentMode);
    const int h = cachedRect.height();
    for (int s = 0; s < CRoundButtonStyle::kRows; ++s) {
        painter.setPen(QColor(textColors[s]));
        const QRect line(0, s * h, cachedRect.width(), h);
        painter.drawText(line, Qt::AlignCenter | Qt::TextSingleLine, cachedCaption);
    }
}
