/*
 * Tests the diagram entities and the container that holds them, without a canvas. The entity tests
 * set a rectangle and then check size limits, truncation, hit codes, overlap and cloning. The
 * container tests start from three tiles in a known order and check restacking, selection, the
 * modified flag and the bounded list of undo snapshots. The position in the list is the stacking
 * order, with index 0 at the bottom.
 */
#include <gtest/gtest.h>

#include <QCursor>

#include "diagram_button.h"
#include "diagram_entity_container.h"

namespace {

// One call of SetRect with the limits in force and the rectangle expected from it. A limit of -1
// switches that limit off.
struct RectCase {
    const char* name;
    double l, t, r, b;
    int minW, minH, maxW, maxH;
    DiagramRect expected;
};

// The overload for doubles does not swap flipped edges. With left 300 and right 0 the width is
// below the minimum of 1, so right becomes 301 and left stays. Truncation goes toward zero, so
// -5.7 becomes -5 and not -6.
TEST(EntityRect, SetRectEnforcesSizeLimitsAndTruncates) {
    const RectCase cases[] = {
        {"zero width gets the minimum", 100, 100, 100, 300, 1, 1, -1, -1, {100, 100, 101, 300}},
        {"edges truncate toward zero", 5.7, 0, 20.2, 10, 1, 1, -1, -1, {5, 0, 20, 10}},
        {"flipped doubles keep left", 300, 0, 0, 0, 1, 1, -1, -1, {300, 0, 301, 1}},
        {"maximum clips right and bottom", 0, 0, 80, 90, 1, 1, 50, 60, {0, 0, 50, 60}},
        {"no limits keep a flipped rect", 30, 40, 10, 20, -1, -1, -1, -1, {30, 40, 10, 20}},
        {"negative edges truncate toward zero", -5.7, -0.5, 10, 10, 1, 1, -1, -1, {-5, 0, 10, 10}},
    };
    for (const RectCase& c : cases) {
        CDiagramButton tile;
        // The limits come first because SetRect applies them to the edges it is given.
        tile.SetMinimumSize(c.minW, c.minH);
        tile.SetMaximumSize(c.maxW, c.maxH);
        tile.SetRect(c.l, c.t, c.r, c.b);
        EXPECT_EQ(tile.GetRect(), c.expected) << c.name;
    }
}

// The integer overload swaps flipped edges before it applies the limits: 310, 0, 0, 0 becomes 0,
// 0, 310, 0, and the minimum height then moves the bottom to 1. The same numbers as doubles would
// keep 310 as the left edge.
TEST(EntityRect, IntegerSetRectNormalisesFirst) {
    CDiagramButton tile;
    tile.SetRect(310, 0, 0, 0);
    EXPECT_EQ(tile.GetRect(), (DiagramRect{0, 0, 310, 1}));
    tile.MoveRect(2.5, 3);
    // The entity keeps the fraction and GetRect truncates a copy: the right edge of 312.5 is
    // reported as 312.
    EXPECT_DOUBLE_EQ(tile.GetLeft(), 2.5);
    EXPECT_EQ(tile.GetRect(), (DiagramRect{2, 3, 312, 4}));
}

// The body takes in its left and top edges but not its right and bottom ones. A handle reaches
// four units to either side of its edge, with the far end left out: around the right edge at 200,
// x 196 gives code 9 while 195 is still body, and y 154 below the bottom edge at 150 hits nothing.
// Where areas overlap, the handle wins over the body.
TEST(EntityHitCode, EdgesAndHandles) {
    CDiagramButton tile;
    tile.SetRect(100, 100, 200, 150);
    struct Case {
        int x, y, code;
    } cases[] = {
        {150, 125, 1},  // body
        {200, 125, 9},  // exactly on the right edge: outside, but in the right-edge handle
        {96, 96, 2},    // (l - 4, t - 4)
        {96, 101, 8},   // (l - 4, t + 1)
        {100, 100, 8},  // the left-edge handle, later than the corner, wins
        {104, 100, 3},  // top edge past the corner handle
        {150, 96, 3},  {203, 96, 4}, {96, 150, 5},  {150, 153, 6}, {203, 153, 7}, {195, 125, 1},
        {196, 125, 9}, {95, 125, 0}, {150, 154, 0}, {205, 125, 0}, {300, 300, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tile.GetHitCode(c.x, c.y), c.code) << c.x << "," << c.y;
    }
}

// Opposite corners share a diagonal cursor, 2 with 7 and 4 with 5, and opposite edges share a
// straight one. Codes outside 1 to 9 give an empty optional, so a caller has to check before using
// the value.
TEST(EntityHitCode, CursorsByCode) {
    CDiagramEntity entity;
    const struct {
        int code;
        Qt::CursorShape shape;
    } cases[] = {{1, Qt::SizeAllCursor},   {2, Qt::SizeFDiagCursor}, {7, Qt::SizeFDiagCursor},
                 {3, Qt::SizeVerCursor},   {6, Qt::SizeVerCursor},   {4, Qt::SizeBDiagCursor},
                 {5, Qt::SizeBDiagCursor}, {8, Qt::SizeHorCursor},   {9, Qt::SizeHorCursor}};
    for (const auto& c : cases) {
        ASSERT_TRUE(entity.GetCursor(c.code).has_value()) << c.code;
        EXPECT_EQ(entity.GetCursor(c.code)->shape(), c.shape) << c.code;
    }
    EXPECT_FALSE(entity.GetCursor(0).has_value());
    EXPECT_FALSE(entity.GetCursor(10).has_value());
}

// Rectangles that only share an edge have no area in common and do not count as overlapping. The
// canvas's rubber band selects by the same rule.
TEST(EntityBody, TouchingAnEdgeDoesNotIntersect) {
    CDiagramButton tile;
    tile.SetRect(100, 100, 200, 150);
    EXPECT_FALSE(tile.BodyInRect({200, 100, 250, 150}));  // touches the right edge
    EXPECT_TRUE(tile.BodyInRect({199, 100, 250, 150}));   // overlaps by one unit
    EXPECT_FALSE(tile.BodyInRect({100, 150, 200, 180}));  // touches the bottom edge
    EXPECT_TRUE(tile.BodyInRect({250, 160, 150, 120}));   // a flipped rect is normalised
}

TEST(EntityCopy, CloneKeepsClassGeometryAndDisplayFields) {
    CDiagramButton tile;
    tile.scaleX = 2.5;
    tile.deviceX = 64;
    tile.channel = 3;
    tile.labelStyle = 4;
    tile.inputName = "DVI";
    tile.boards = {1, 2, 3, 4};
    tile.SetMaximumSize(500, 400);
    // Doubles are used so that the left edge has a fraction. A clone built from the truncated
    // GetRect would start at 10 and fail the check below.
    tile.SetRect(10.5, 20.0, 110.0, 220.0);
    tile.Select(true);
    const auto clone = tile.Clone();
    // Clone hands back a base class pointer. The cast shows that the copy is still a button and
    // was not cut down to the base class.
    ASSERT_NE(dynamic_cast<CDiagramButton*>(clone.get()), nullptr);
    EXPECT_EQ(clone->GetType(), "button");
    EXPECT_EQ(clone->GetName(), "button");
    EXPECT_DOUBLE_EQ(clone->GetLeft(), 10.5);
    EXPECT_EQ(clone->GetRect(), tile.GetRect());
    EXPECT_TRUE(clone->IsSelected());
    EXPECT_DOUBLE_EQ(clone->scaleX, 2.5);
    EXPECT_EQ(clone->deviceX, 64);
    EXPECT_EQ(clone->channel, 3);
    EXPECT_EQ(clone->inputName, "DVI");
    EXPECT_EQ(clone->boards, tile.boards);
    int w = 0, h = 0;
    clone->GetMaximumSize(w, h);
    EXPECT_EQ(w, 500);
    EXPECT_EQ(h, 400);
}

// Fills a container with three tiles and keeps plain pointers to them for comparison. The tiles
// are not deleted here after Add. The modified flag is cleared last, so that a test sees the
// changes it makes itself and not those of the setup.
class ContainerOrder : public testing::Test {
protected:
    ContainerOrder() {
        for (auto*& entity : entities) {
            entity = new CDiagramButton;
            container.Add(entity);
        }
        container.modified = false;
    }

    std::vector<CDiagramEntity*> Order() const {
        std::vector<CDiagramEntity*> order;
        for (int i = 0; i < container.GetSize(); ++i) {
            order.push_back(container.GetAt(i));
        }
        return order;
    }

    CDiagramEntityContainer container;
    CDiagramEntity* entities[3] = {};
};

TEST_F(ContainerOrder, RestackingCases) {
    CDiagramEntity* a = entities[0];
    CDiagramEntity* b = entities[1];
    CDiagramEntity* c = entities[2];
    // Never added to the container. Restacking it must leave both the order and the flag alone.
    CDiagramButton stranger;
    using Op = void (CDiagramEntityContainer::*)(CDiagramEntity*);
    const struct {
        const char* name;
        Op op;
        CDiagramEntity* entity;
        std::vector<CDiagramEntity*> order;
        bool modified;
    } cases[] = {
        {"Up of the last", &CDiagramEntityContainer::Up, c, {a, b, c}, false},
        {"Down of the first", &CDiagramEntityContainer::Down, a, {a, b, c}, false},
        {"Up of the first", &CDiagramEntityContainer::Up, a, {b, a, c}, true},
        {"Down of the last", &CDiagramEntityContainer::Down, c, {a, c, b}, true},
        {"Front of index 0", &CDiagramEntityContainer::Front, a, {b, c, a}, true},
        {"Front of the last", &CDiagramEntityContainer::Front, c, {a, b, c}, false},
        {"Bottom of the last", &CDiagramEntityContainer::Bottom, c, {c, a, b}, true},
        {"Bottom of the first", &CDiagramEntityContainer::Bottom, a, {a, b, c}, false},
        {"Up of an absent entity", &CDiagramEntityContainer::Up, &stranger, {a, b, c}, false},
        {"Front of an absent entity", &CDiagramEntityContainer::Front, &stranger, {a, b, c}, false},
    };
    for (const auto& test : cases) {
        // Back to a, b, c.
        container.Front(a);
        // Front moves an entity to the end of the list, so the three calls in this order rebuild
        // a, b, c from any order. From b, c, a they give b, c, a, then c, a, b, then a, b, c.
        container.Front(b);
        container.Front(c);
        // The calls above may have set the flag themselves, so it is cleared just before the
        // operation under test.
        container.modified = false;
        (container.*test.op)(test.entity);
        EXPECT_EQ(Order(), test.order) << test.name;
        EXPECT_EQ(container.modified, test.modified) << test.name;
    }
}

TEST_F(ContainerOrder, ListAndSelection) {
    EXPECT_EQ(container.GetSize(), 3);
    // An index outside the list gives a null pointer, on either side.
    EXPECT_EQ(container.GetAt(-1), nullptr);
    EXPECT_EQ(container.GetAt(3), nullptr);
    entities[0]->Select(true);
    entities[2]->Select(true);
    EXPECT_EQ(container.GetSelectCount(), 2);
    container.UnselectAll();
    EXPECT_EQ(container.GetSelectCount(), 0);
    container.SelectAll();
    EXPECT_EQ(container.GetSelectCount(), 3);
}

// The left edge records the number of the pass, so each snapshot can be told from the others. With
// a limit of 4, for example, 12 snapshots would be taken and numbers 8 to 11 kept: the newest is 3
// * 4 - 1 and the oldest 2 * 4.
TEST_F(ContainerOrder, SnapshotsStayBoundedAndHoldCopies) {
    for (int i = 0; i < 3 * CDiagramEntityContainer::kDefaultUndoLimit; ++i) {
        entities[0]->SetRect(i, 0, i + 10, 10);
        container.Snapshot();
    }
    ASSERT_EQ(container.GetUndoCount(), CDiagramEntityContainer::kDefaultUndoLimit);
    const CUndoItem* newest = container.GetUndoItem(container.GetUndoCount() - 1);
    ASSERT_NE(newest, nullptr);
    ASSERT_EQ(newest->objects.size(), 3u);
    EXPECT_EQ(newest->objects[0]->GetRect().left,
              3 * CDiagramEntityContainer::kDefaultUndoLimit - 1);
    // Copies, not the live entities.
    EXPECT_NE(newest->objects[0].get(), entities[0]);
    // Moves the live tile after the snapshot was taken. The stored rectangle must not follow it,
    // or an undo would have nothing to go back to.
    entities[0]->SetRect(500, 0, 510, 10);
    EXPECT_NE(newest->objects[0]->GetRect().left, 500);
    const CUndoItem* oldest = container.GetUndoItem(0);
    EXPECT_EQ(oldest->objects[0]->GetRect().left, 2 * CDiagramEntityContainer::kDefaultUndoLimit);
    // Both item pointers lead into the container's undo list, so they are not used after this
    // call.
    container.ClearUndo();
    EXPECT_EQ(container.GetUndoCount(), 0);
}

}  // namespace
