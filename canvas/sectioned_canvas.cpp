/*
 * Draws the still backdrop of a canvas split into sections: a raised panel, a grid of black dots,
 * and a white dotted frame with dividers and S labels. SetSections and SetFrameSize only store
 * their values and repaint nothing. LayerSignature appends those values to the base class's
 * signature, so that a change in one of them makes the signature differ. Dots and dotted lines are
 * collected as small squares and handed to FillSolidRects in batches.
 */
#include "sectioned_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QLine>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "diagram_button.h"
#include "direct_pixels.h"

namespace {

constexpr int kDotEvery = 5;  // one dot every five grid steps
const QColor kSectionTextColour(169, 169, 169);

// A 2-pixel line at coordinate c covers c - 1 and c. The white dotted pattern is two pixels
// on, two off: squares, far cheaper to fill than a wide dashed pen is to stroke.
void AddDottedLine(std::vector<QRect>& squares, int x1, int y1, int x2, int y2) {
    // Lines must be horizontal or vertical: when the y values differ, the line is drawn upright at
    // x1 and x2 is ignored.
    if (y1 == y2) {
        // Ordered ends let the frame pass its edges in either direction, and the pattern starts at
        // the smaller coordinate both ways.
        const int from = std::min(x1, x2);
        const int to = std::max(x1, x2);
        squares.reserve(squares.size() + static_cast<size_t>((to - from) / 4 + 1));
        for (int x = from; x < to; x += 4) {
            // The last square is cut at the end of the line: a length of 9 gives squares at 0, 4
            // and 8, the third 1 pixel wide. As x < to, the width is at least 1, as FillSolidRects
            // needs.
            squares.emplace_back(x, y1 - 1, std::min(2, to - x), 2);
        }
    } else {
        const int from = std::min(y1, y2);
        const int to = std::max(y1, y2);
        squares.reserve(squares.size() + static_cast<size_t>((to - from) / 4 + 1));
        for (int y = from; y < to; y += 4) {
            squares.emplace_back(x1 - 1, y, 2, std::min(2, to - y));
        }
    }
}

// Grey text, top-left corner at (x, y), transparent background.
void DrawSectionText(QPainter& painter, int x, int y, const QString& text) {
    painter.setPen(kSectionTextColour);
    // drawText places the baseline, so the ascent is added to bring the top of the text to y.
    painter.drawText(x, y + painter.fontMetrics().ascent(), text);
}

}  // namespace

// Counts must lie in 0..255, as the casts keep only the low 8 bits.
void CDEditor::SetSections(int columns, int rows) {
    sectionColumns = static_cast<std::uint8_t>(columns);
    sectionRows = static_cast<std::uint8_t>(rows);
}

void CDEditor::SetFrameSize(int width, int height) {
    frameWidth = width;
    frameHeight = height;
}

QByteArray CDEditor::LayerSignature() const {
    QByteArray signature = CDiagramEditor::LayerSignature();
    // Each value is widened to 4 bytes, so that it has a fixed place in the 16 bytes added.
    // Anything new that DrawGrid depends on belongs here too.
    for (const std::int32_t value :
         {std::int32_t{sectionColumns}, std::int32_t{sectionRows}, frameWidth, frameHeight}) {
        signature.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    return signature;
}

void CDEditor::DrawBackground(QPainter& painter, const DiagramRect& paper) {
    CDiagramButton::DrawRaisedPanel(painter, paper.left, paper.top, paper.right, paper.bottom);
}

void CDEditor::DrawGrid(QPainter& painter, const DiagramRect&, double zoom) {
    const QSize paper = GetPaperSize();
    std::vector<QRect> dots;
    // Counted in unzoomed paper units, with zoom applied to the positions only: a width of 800 and
    // a grid step of 8 give 100 steps and 20 columns.
    const int columns = (paper.width() / gridSizeX) / kDotEvery;
    const int rows = (paper.height() / gridSizeY) / kDotEvery;
    dots.reserve(static_cast<size_t>(std::max(columns * rows, 0)));
    for (int i = 1; i <= columns; ++i) {
        // Rounded afresh from the index, so that errors don't add up. With zoom 0.75 and a step of
        // 5, dots fall at 19, 38 and 56, where adding 19 each time would reach 57.
        const int x = Round(zoom * kDotEvery * i * gridSizeX);
        for (int j = 1; j <= rows; ++j) {
            const int y = Round(zoom * kDotEvery * j * gridSizeY);
            // The short 2-pixel line from (x, y) to (x, y + 1).
            dots.emplace_back(x - 1, y, 2, 2);
        }
    }
    FillSolidRects(painter, dots, Qt::black);

    // The pieces go down in the order listed here: a section label lies under the line drawn
    // after it.
    auto dotted = [&painter](std::initializer_list<QLine> lines) {
        std::vector<QRect> squares;
        for (const QLine& line : lines) {
            AddDottedLine(squares, line.x1(), line.y1(), line.x2(), line.y2());
        }
        FillSolidRects(painter, squares, Qt::white);
    };
    dotted({QLine(0, 0, frameWidth, 0), QLine(frameWidth, 0, frameWidth, frameHeight),
            QLine(frameWidth, frameHeight, 0, frameHeight), QLine(0, frameHeight, 0, 0)});

    QFont font = painter.font();
    // setPixelSize accepts only positive sizes, hence the absolute value.
    font.setPixelSize(std::abs(theme::kDefaultGuiFontHeight));
    painter.setFont(font);
    DrawSectionText(painter, 1, 1, QStringLiteral("S1"));

    const double cellWidth = static_cast<double>(frameWidth) / sectionColumns;
    const double cellHeight = static_cast<double>(frameHeight) / sectionRows;
    // Four cells are numbered across and then down, S1 to S4. The loops below number columns and
    // rows each from S2, which suits a split in one direction.
    if (sectionColumns == 2 && sectionRows == 2) {
        const int x = static_cast<int>(cellWidth);
        const int y = static_cast<int>(cellHeight);
        DrawSectionText(painter, x, 0, QStringLiteral("S2"));
        DrawSectionText(painter, 0, y, QStringLiteral("S3"));
        DrawSectionText(painter, x, y, QStringLiteral("S4"));
        dotted({QLine(x, 0, x, frameHeight), QLine(0, y, frameWidth, y)});
        return;
    }
    for (int k = 1; k < sectionColumns; ++k) {
        // Multiplied as a double and cut once, so the remainder is spread: a width of 100 in 3
        // columns puts dividers at 33 and 66.
        const int x = static_cast<int>(k * cellWidth);
        DrawSectionText(painter, x, 0, QStringLiteral("S%1").arg(k + 1));
        dotted({QLine(x, 0, x, frameHeight)});
    }
    for (int k = 1; k < sectionRows; ++k) {
        const int y = static_cast<int>(k * cellHeight);
        DrawSectionText(painter, 0, y, QStringLiteral("S%1").arg(k + 1));
        dotted({QLine(0, y, frameWidth, y)});
    }
}
