/*
 * Checks how the canvas keeps points, rectangles and the offset of a selected group inside its
 * bounds, and that Invalidate defers painting to the event loop. The fixture creates a 300 x 200
 * paper with margins; the restraint mode then decides whether the margins, the paper or nothing
 * limits a position. The canvas methods change their arguments in place, so the tests pass copies
 * and compare those.
 */
#include <gtest/gtest.h>

#include "canvas_fixture.h"

namespace {

// Equality is exact, without a tolerance; the cases use whole numbers, which doubles hold exactly.
struct Rect {
    double l, t, r, b;
    bool operator==(const Rect&) const = default;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Rect.
void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "(" << rect.l << ", " << rect.t << ", " << rect.r << ", " << rect.b << ")";
}

class Restraint : public CanvasFixture {
protected:
    Restraint() {
        Create(300, 200);
        canvas.SetMargins(10, 20, 30, 40);  // bounds x 10..270, y 20..160
    }

    Rect RestrainRect(Rect rect) {
        canvas.RestrainRect(rect.l, rect.t, rect.r, rect.b);
        return rect;
    }
};

// A rectangle that sticks out is shifted, not cut: 260..300 passes the right bound 270 by 30 and
// becomes 230..270.
TEST_F(Restraint, RectKeepsItsSizeWithinTheMargins) {
    const struct {
        Rect given, expected;
    } cases[] = {
        {{0, 0, 50, 50}, {10, 20, 60, 70}},           {{260, 150, 300, 190}, {230, 120, 270, 160}},
        {{100, 50, 150, 90}, {100, 50, 150, 90}},     {{-500, 30, -450, 60}, {10, 30, 60, 60}},
        {{5, 30, -45, 60}, {10, 30, 60, 60}},  // flipped: the left edge comes first
        {{280, 170, 320, 210}, {230, 120, 270, 160}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RestrainRect(c.given), c.expected);
    }
}

TEST_F(Restraint, PointIsClampedAndModesChooseTheBounds) {
    double x = -5, y = 500;
    canvas.RestrainPoint(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 160);
    canvas.SetRestraint(CDiagramEditor::RestraintPaper);  // the paper, margins ignored
    x = 295, y = -3;
    canvas.RestrainPoint(x, y);
    EXPECT_EQ(x, 295);
    EXPECT_EQ(y, 0);
    // The paper ends at 300 and 200, so the overhang of 20 and 10 is taken off both edges of each
    // axis.
    EXPECT_EQ(RestrainRect({280, 190, 320, 210}), (Rect{260, 180, 300, 200}));
    canvas.SetRestraint(CDiagramEditor::RestraintNone);
    x = -5, y = 500;
    canvas.RestrainPoint(x, y);
    EXPECT_EQ(x, -5);
    EXPECT_EQ(RestrainRect({-10, -10, 500, 500}), (Rect{-10, -10, 500, 500}));
}

TEST_F(Restraint, OffsetHoldsTheSelectedGroup) {
    CDiagramButton* a = AddTile(20, 30, 60, 70);
    CDiagramButton* b = AddTile(100, 100, 200, 150);
    CDiagramButton* other = AddTile(0, 0, 5, 5);  // unselected: outside the bounds, ignored
    a->Select(true);
    b->Select(true);
    // The two selected tiles together span x 20..200 and y 30..150, which leaves 10 to the left,
    // 70 to the right and 10 above and below.
    const struct {
        double dx, dy, ex, ey;
    } cases[] = {{5, 5, 5, 5}, {-50, 0, -10, 0}, {100, 0, 70, 0}, {0, -50, 0, -10}, {0, 30, 0, 10}};
    for (const auto& c : cases) {
        double dx = c.dx, dy = c.dy;
        canvas.RestrainOffset(dx, dy);
        EXPECT_EQ(dx, c.ex) << c.dx << "," << c.dy;
        EXPECT_EQ(dy, c.ey) << c.dx << "," << c.dy;
    }
    // A group wider than the bounds, moved right, ends flush with the right bound.
    b->SetRect(100.0, 100.0, 300.0, 150.0);
    double dx = 10, dy = 0;
    canvas.RestrainOffset(dx, dy);
    // The group is 280 wide and the bounds 260, so the requested 10 turns into -30 and the left
    // edge ends at -10, beyond its bound.
    EXPECT_EQ(300 + dx, 270);
    (void)other;
}

TEST_F(Restraint, InvalidatePaintsFromTheEventLoop) {
    CDiagramButton* tile = AddTile(20, 30, 60, 70);
    // Works off paints still pending from the setup, which would otherwise raise the count after
    // it is read.
    QCoreApplication::processEvents();
    const int before = tile->drawCount;
    canvas.Invalidate();
    EXPECT_EQ(tile->drawCount, before);
    for (int i = 0; i < 20 && tile->drawCount == before; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_GT(tile->drawCount, before);
}

}  // namespace
