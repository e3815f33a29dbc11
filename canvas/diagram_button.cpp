#include "diagram_button.h"
#include "tile_kinds.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>
#include <cstdlib>

#include "look.h"

namespace {

constexpr int kTitleBandHeight = 20;
const QColor kTitleBandColour(196, 196, 196);
constexpr ColourRef kChannelColour = Rgb(255, 0, 0);

// The title line's colour in the look the program was started with.
ColourRef ChannelColour() {
    if (!HighContrastLook()) {
        return kChannelColour;
    }
    const QRgb dark = look::kHighContrastTileTitle;
    return Rgb(qRed(dark), qGreen(dark), qBlue(dark));
}

QString PositionLabel(const CDiagramEntity& tile) {
    return QStringLiteral("X_Y:[%1,%2]")
        .arg(tile.deviceX - tile.originX)
        .arg(tile.deviceY - tile.originY);
}

QString SizeLabel(const CDiagramEntity& tile) {
    return QStringLiteral("W_H:[%1,%2]").arg(tile.deviceWidth).arg(tile.deviceHeight);
}

QString RoleWord(int role) {
    switch (role) {
        case kTileRoleOutput:
            return QStringLiteral("Out");
        case kTileRoleImage:
            return QStringLiteral("IMG");
        default:
            return {};
    }
}

}  // namespace

CDiagramButton::CDiagramButton() {
    SetType(QStringLiteral("button"));
    SetName(QStringLiteral("button"));
    SetMinimumSize(1, 1);
    SetMaximumSize(-1, -1);
}

std::unique_ptr<CDiagramEntity> CDiagramButton::Clone() const {
    auto clone = std::make_unique<CDiagramButton>();
    clone->Copy(*this);
    return clone;
}

int CDiagramButton::Even(double value) {
    int result = static_cast<int>(value);
    if (result % 2 != 0) {
        result -= 1;
    }
    return result;
}

int CDiagramButton::FontPixelSize(double zoom) {
    const int height = static_cast<int>(theme::kDefaultGuiFontHeight * zoom + 0.5);
    // A height of 0 asks for the font's default size.
    return height == 0 ? std::abs(theme::kDefaultGuiFontHeight) : std::abs(height);
}

void CDiagramButton::DrawRaisedPanel(QPainter& painter, int l, int t, int r, int b) {
    static const QColor face = ToQColor(theme::kButtonFace);
    static const QColor darkShadow = ToQColor(theme::kDarkShadow);
    static const QColor highlight = ToQColor(theme::kHighlight);
    static const QColor shadow = ToQColor(theme::kShadow);
    const DiagramRect rect = DiagramRect{l, t, r, b}.Normalized();
    const int w = rect.Width();
    const int h = rect.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    // Each pixel is filled once: the panel can cover the whole largest paper.
    painter.fillRect(rect.left, rect.top, w, 1, darkShadow);
    painter.fillRect(rect.left, rect.bottom - 1, w, 1, darkShadow);
    painter.fillRect(rect.left, rect.top, 1, h, darkShadow);
    painter.fillRect(rect.right - 1, rect.top, 1, h, darkShadow);
    if (w <= 2 || h <= 2) {
        return;
    }
    painter.fillRect(rect.left + 1, rect.top + 1, w - 2, h - 2, face);
    painter.fillRect(rect.left + 1, rect.top + 1, 1, h - 2, highlight);
    painter.fillRect(rect.left + 1, rect.top + 1, w - 2, 1, highlight);
    painter.fillRect(rect.right - 2, rect.top + 1, 1, h - 2, shadow);
    painter.fillRect(rect.left + 1, rect.bottom - 2, w - 2, 1, shadow);
}

void CDiagramButton::NotePaint(double zoom) {
    CDiagramEntity::NotePaint(zoom);
    // A record of the paint only: the device values never follow the zoom or a paint.
    lastDrawnRect = DrawnRect(zoom);
    drawCount += 1;
}

void CDiagramButton::Draw(QPainter& painter, int l, int t, int r, int b) {
    DrawRaisedPanel(painter, l, t, r, b);
    if (l < r) {
        DrawTitleBand(painter, l, t, r);
    }
    if (l < r && t < b) {
        // The 1-pixel outline on the first and last columns and rows of the tile, as four fills.
        const QColor pen = ToQColor(penColor);
        painter.fillRect(l, t, r - l, 1, pen);
        painter.fillRect(l, b - 1, r - l, 1, pen);
        painter.fillRect(l, t, 1, b - t, pen);
        painter.fillRect(r - 1, t, 1, b - t, pen);
    }
    DrawLabels(painter, l, t);
}

int CDiagramButton::DeviceStep(double paper, double scale) {
    // A rectangle moved by whole units can arrive a hair short of them.
    constexpr double kSlack = 1e-6;
    const double device = std::abs(paper * scale);
    // No scale (a resolution not known) maps no travel to the device.
    if (std::abs(paper) + kSlack < 1.0 || scale <= 0) {
        return 0;
    }
    const int step = std::max(2, Even(device + kSlack));
    return paper < 0 ? -step : step;
}

void CDiagramButton::RectChanged() {
    const std::optional<EditStart>& start = Edit();
    if (!start) {
        return;
    }
    // Each edge moves from where the edit found it by a step of its own: the tiles of a group
    // move alike, and pulling one edge leaves the opposite one in place.
    const int left = start->deviceX + DeviceStep(GetLeft() - start->left, scaleX);
    const int top = start->deviceY + DeviceStep(GetTop() - start->top, scaleY);
    deviceX = left;
    deviceY = top;
    if (start->resizing) {
        deviceWidth = start->deviceX + start->deviceWidth +
                      DeviceStep(GetRight() - start->right, scaleX) - left;
        deviceHeight = start->deviceY + start->deviceHeight +
                       DeviceStep(GetBottom() - start->bottom, scaleY) - top;
    }
}

void CDiagramButton::DrawTitleBand(QPainter& painter, int l, int t, int r) {
    painter.fillRect(l, t, r - l, kTitleBandHeight - 1, kTitleBandColour);
    painter.fillRect(l, t + kTitleBandHeight - 1, r - l, 1, Qt::black);
}

std::vector<CDiagramButton::Label> CDiagramButton::Labels(int l, int t) const {
    if (splitMode > 1) {
        return {};  // split tiles name their cells instead; no page splits a tile
    }
    const QString word = RoleWord(role);
    switch (labelStyle) {
        case kLabelsLayer: {
            std::vector<Label> lines;
            if (!word.isEmpty()) {
                const int number = (channel == 2 || channel == 4) ? 2 : 1;
                lines.push_back({l + 5, t + 5, ChannelColour(),
                                 QStringLiteral("%1:[%2]").arg(word).arg(number)});
            }
            lines.push_back({l + 5, t + 20, 0, SizeLabel(*this)});
            lines.push_back({l + 5, t + 35, 0, PositionLabel(*this)});
            return lines;
        }
        case kLabelsBoard: {
            const QChar board(static_cast<char16_t>(u'K' + boards[0]));
            return {{l, t + 5, ChannelColour(),
                     QStringLiteral("Board:[%1],CH:[%2]").arg(board).arg(channel)},
                    {l, t + 20, 0, SizeLabel(*this)},
                    {l, t + 35, 0, PositionLabel(*this)},
                    {l, t + 50, 0, QStringLiteral("Input:%1").arg(inputName)}};
        }
        case kLabelsWindow:
        case kLabelsWindowAlike: {
            std::vector<Label> lines;
            if (!word.isEmpty()) {
                lines.push_back(
                    {l, t + 5, ChannelColour(), QStringLiteral("%1:[%2]").arg(word).arg(channel)});
            }
            lines.push_back({l, t + 20, 0, SizeLabel(*this)});
            lines.push_back({l, t + 35, 0, PositionLabel(*this)});
            return lines;
        }
        default:
            return {};
    }
}

void CDiagramButton::DrawLabels(QPainter& painter, int l, int t) const {
    const std::vector<Label> lines = Labels(l, t);
    if (lines.empty()) {
        return;
    }
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(FontPixelSize(GetZoom()));
    painter.setFont(font);
    const int ascent = QFontMetrics(font).ascent();
    for (const Label& line : lines) {
        painter.setPen(ToQColor(line.colour));
        // Nothing is clipped to the tile: a narrow tile still shows its whole text.
        painter.drawText(line.x, line.y + ascent, line.text);
    }
}
