// The data tree's columns: the record tree's four columns, display
// positions and their map under moves, removals and rebuilds, width limits,
// lookups by point and position, navigation and the fixed-area limits.
#include "tests/widgets/tree/tree_fixture.h"
#include "tests/widgets/tree/wait_recording_clock.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/pixel_surface.h"
#include "platform/object_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qel::tree_test {
namespace {

// Empty when the position map is a permutation, each column's Position is
// its slot, each left border is the sum of the visible widths before it
// and every width lies within its limits; else what breaks first.
std::string ColumnInvariants(const TDataTreeColumns& columns)
{
    // Walks the map slot by slot; `seen` marks each index met so a duplicate is caught, and `left`
    // grows only by visible widths, so a hidden column must report the same left border as the
    // column after it.
    const std::vector<TColumnIndex>& map = columns.PositionToIndex();
    // The length is checked first because `seen` is sized from the map, and any other length makes
    // the slot count disagree with the collection's count.
    if (map.size() != static_cast<std::size_t>(columns.Count())) {
        return "map length " + std::to_string(map.size());
    }
    std::vector<bool> seen(map.size(), false);
    int left = 0;
    for (std::size_t slot = 0; slot < map.size(); ++slot) {
        const TColumnIndex index = map[slot];
        // The range test comes before `seen` is indexed, so an index outside 0..Count-1 is
        // reported instead of being used as a subscript.
        if (index < 0 || index >= columns.Count() || seen[static_cast<std::size_t>(index)]) {
            return "slot " + std::to_string(slot) + " holds " + std::to_string(index);
        }
        seen[static_cast<std::size_t>(index)] = true;
        const TDataTreeColumn* column = columns.Items(index);
        if (column->Position() != slot) {
            return "column " + std::to_string(index) + " has position " + std::to_string(column->Position());
        }
        // Hidden columns are checked here too, before `left` is advanced. With widths 50, hidden
        // 40 and 60, the expected lefts are 0, 50 and 50.
        if (column->AbsoluteLeft() != left) {
            return "column " + std::to_string(index) + " starts at " + std::to_string(column->AbsoluteLeft());
        }
        if (column->MinWidth() > column->MaxWidth() || column->Width() < column->MinWidth() ||
            column->Width() > column->MaxWidth()) {
            return "column " + std::to_string(index) + " width out of its limits";
        }
        // Only visible columns advance the running border, matching TotalWidth, which the lookup
        // test expects to end at the last visible column's right border.
        if (column->IsVisible()) {
            left += column->Width();
        }
    }
    // An empty result means every check held, so tests compare the result with "" and get the
    // first broken rule as the failure text.
    return {};
}

std::vector<TColumnIndex> Order(const TDataTreeColumns& columns)
{
    // Returns a copy of the map so EXPECT_EQ can compare whole orders and print both vectors when
    // they differ.
    return columns.PositionToIndex();
}

class TreeColumns : public TreeTest {
protected:
    // Shorthand for the header's column collection. Every test below works on this collection.
    TDataTreeColumns& Columns() { return Tree->Header()->Columns(); }

    // The record tree's set-up: four columns added inside one update.
    void AddRecordColumns()
    {
        // Clear runs inside the update bracket, so the four new columns are laid out once at
        // EndUpdate, where the test expects widths already raised to their minimums.
        Columns().BeginUpdate();
        Columns().Clear();
        // The minimums 200, 150, 80 and 80 lie above the default width of 50, so each Add is
        // followed by a width raise that LastWidth records.
        for (int minWidth : {200, 150, 80, 80}) {
            Columns().Add()->SetMinWidth(minWidth);
        }
        Columns().EndUpdate();
    }

    // No update bracket here: each Add and SetWidth takes effect at once, and callers that need
    // raw positions open their own BeginUpdate.
    void AddColumns(int count, int width)
    {
        for (int i = 0; i < count; ++i) {
            Columns().Add()->SetWidth(width);
        }
    }
};

TEST_F(TreeColumns, RecordTreeSetUpMakesColumnZeroMainAndRaisesWidthsToTheirMinimum)
{
    // Before any column exists the header has no main column, which is the state in which the
    // first added column is made main.
    ASSERT_EQ(Tree->Header()->MainColumn(), NoColumn);
    AddRecordColumns();
    EXPECT_EQ(Tree->Header()->MainColumn(), 0) << "the first column became main although MainColumn was -1";
    const int expectedWidths[] = {200, 150, 80, 80};
    // The lefts are running sums of the widths: 0, then 200, then 200+150 = 350, then 350+80 =
    // 430. The total 510 is 430+80.
    const int expectedLefts[] = {0, 200, 350, 430};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Columns()[i]->Width(), expectedWidths[i]) << i;
        EXPECT_EQ(Columns()[i]->AbsoluteLeft(), expectedLefts[i]) << i;
        EXPECT_EQ(Columns()[i]->Options(), DefaultColumnOptions);
        // LastWidth keeps the width that a column had before its last change, here the default 50
        // that SetMinWidth replaced.
        EXPECT_EQ(Columns()[i]->LastWidth(), 50) << "the default width before MinWidth raised it";
    }
    EXPECT_EQ(Columns().TotalWidth(), 510);
    EXPECT_EQ(ColumnInvariants(Columns()), "");
}

TEST_F(TreeColumns, PositionMovesKeepTheMapAPermutationAndFixedColumnsTogether)
{
    AddColumns(4, 50);
    // Each step works on the order that the previous step left, so the table must be read in
    // sequence.
    struct TStep {
        const char* name;
        TColumnIndex column;
        TColumnPosition position;
        std::vector<TColumnIndex> order;
        std::vector<bool> fixed; // by index
    };
    // Traced from the order 0,1,2,3: column 0 past the end gives 1,2,3,0; column 1 to 17 gives
    // 2,3,0,1; column 1 to 0 gives 1,2,3,0; column 2 already sits at position 1, so nothing moves;
    // column 3 from position 2 to 1 gives 1,3,2,0.
    const std::vector<TStep> steps = {
        {"to the end by the largest position", 0, 4294967295u, {1, 2, 3, 0}, {false, false, false, false}},
        {"past the count", 1, 17, {2, 3, 0, 1}, {false, false, false, false}},
        {"to the front", 1, 0, {1, 2, 3, 0}, {false, false, false, false}},
        {"the same position changes nothing", 2, 1, {1, 2, 3, 0}, {false, false, false, false}},
        {"middle to middle", 3, 1, {1, 3, 2, 0}, {false, false, false, false}},
    };
    // After every step the lambda checks three things: the exact order, the map's invariants, and
    // each column's coFixed flag by index.
    const auto run = [this](const std::vector<TStep>& list) {
        for (const TStep& step : list) {
            SCOPED_TRACE(step.name);
            Columns()[step.column]->SetPosition(step.position);
            EXPECT_EQ(Order(Columns()), step.order);
            EXPECT_EQ(ColumnInvariants(Columns()), "");
            for (TColumnIndex i = 0; i < 4; ++i) {
                EXPECT_EQ(Columns()[i]->IsFixed(), step.fixed[static_cast<std::size_t>(i)]) << i;
            }
        }
    };
    run(steps);

    // Fixed neighbour rule: column 1 (at position 0) is fixed; a column
    // moved to its right takes over coFixed from the column after it, a
    // fixed one moved away looks at the column before it.
    Columns()[1]->SetOptions(Columns()[1]->Options() + TDTColumnOptions{coFixed});
    // Column 0 goes to position 0, and column 1 (fixed) follows it, so column 0 becomes fixed.
    // Fixed column 1 then moves to position 3, behind column 2 (not fixed), so it loses the flag.
    // Finally column 2 goes to position 0, ahead of fixed column 0, and gains the flag.
    const std::vector<TStep> fixedSteps = {
        {"moved in front of the fixed column", 0, 0, {0, 1, 3, 2}, {true, true, false, false}},
        {"fixed column moved behind a scrolling one", 1, 3, {0, 3, 2, 1}, {true, false, false, false}},
        {"scrolling column moved before a fixed one", 2, 0, {2, 0, 3, 1}, {true, false, true, false}},
    };
    run(fixedSteps);
}

TEST_F(TreeColumns, RemovalsRenumberPositionsAndEveryKeptIndexOnce)
{
    struct TCase {
        const char* name;
        // The positions are requested per index. For {3, 0, 2, 1} the resulting map is 1, 3, 2, 0.
        std::vector<TColumnPosition> positions; // per index, set before the removal
        TColumnIndex mainColumn;
        TColumnIndex sortColumn;
        TColumnIndex removed;
        std::vector<TColumnIndex> order;
        TColumnIndex mainAfter;
        TColumnIndex sortAfter;
    };
    // Traces: removing index 1 of four shifts main 2 to 1 and sort 3 to 2. Removing the sort
    // column leaves no sort column (-1) and renumbers the map 1,3,2,0 to 1,2,0. Removing main
    // column 3, at the last index, makes column 0 main.
    const std::vector<TCase> cases = {
        {"main column 0 of two", {0, 1}, 0, -1, 0, {0}, 0, -1},
        {"a column left of the main one", {0, 1, 2, 3}, 2, 3, 1, {0, 1, 2}, 1, 2},
        {"the sort column, positions reordered", {3, 0, 2, 1}, 0, 2, 2, {1, 2, 0}, 0, -1},
        {"the last index at the first position", {1, 2, 3, 0}, 3, 0, 3, {0, 1, 2}, 0, 0},
    };
    // A column goes through the collection's Delete or frees itself.
    for (const bool freeItself : {false, true}) {
        for (const TCase& each : cases) {
            SCOPED_TRACE(std::string(each.name) + (freeItself ? ", freed" : ", deleted"));
            // Clear at the start of each case makes the cases independent, even though all of them
            // share one tree.
            Columns().Clear();
            AddColumns(static_cast<int>(each.positions.size()), 40);
            // The positions are set inside an update, so the rebuild at EndUpdate orders columns
            // by their requested positions. Set one by one outside an update, each call would
            // first shift the others.
            Columns().BeginUpdate();
            for (std::size_t i = 0; i < each.positions.size(); ++i) {
                Columns()[static_cast<TColumnIndex>(i)]->SetPosition(each.positions[i]);
            }
            Columns().EndUpdate();
            Tree->Header()->SetMainColumn(each.mainColumn);
            Tree->Header()->SetSortColumn(each.sortColumn);
            // ASSERT rather than EXPECT: a broken set-up would make every removal check below
            // meaningless.
            ASSERT_EQ(ColumnInvariants(Columns()), "");
            if (freeItself) {
                delete Columns()[each.removed];
            } else {
                Columns().Delete(each.removed);
            }
            EXPECT_EQ(Order(Columns()), each.order);
            EXPECT_EQ(ColumnInvariants(Columns()), "");
            EXPECT_EQ(Tree->Header()->MainColumn(), each.mainAfter);
            EXPECT_EQ(Tree->Header()->SortColumn(), each.sortAfter);
            // Index must equal the collection slot after the removal, so the indices stay
            // contiguous from 0.
            for (TColumnIndex i = 0; i < Columns().Count(); ++i) {
                EXPECT_EQ(Columns()[i]->Index(), i);
            }
        }
    }
}

TEST_F(TreeColumns, RemovalsInsideAnUpdateAndFixPositionsLeaveACompactMap)
{
    AddColumns(5, 30);
    // The positions are set and the deletes made inside one update, so the map is built only once,
    // at EndUpdate, from what is left.
    Columns().BeginUpdate();
    // Duplicate and oversized positions: the rebuild orders by position,
    // then by index.
    const TColumnPosition positions[] = {7, 2, 2, 0, 4000000000u};
    for (TColumnIndex i = 0; i < 5; ++i) {
        Columns()[i]->SetPosition(positions[i]);
    }
    // Delete(1) shifts former indices 2, 3 and 4 down by one, so Delete(3) removes the former
    // index 4, whose position was the oversized one.
    Columns().Delete(1);
    Columns().Delete(3);
    // Inside the update the count already drops to 3, which shows that deletes are not deferred,
    // only the map rebuild is.
    EXPECT_EQ(Columns().Count(), 3);
    Columns().EndUpdate();
    // Left: the former 0 (7), 2 (2), 3 (0) as indices 0, 1, 2.
    EXPECT_EQ(Order(Columns()), (std::vector<TColumnIndex>{2, 1, 0}));
    EXPECT_EQ(ColumnInvariants(Columns()), "");
}

TEST_F(TreeColumns, WidthsAndLimitsAreClampedAndNeverCross)
{
    TDataTreeColumn* column = Columns().Add();
    struct TStep {
        const char* name;
        void (*apply)(TDataTreeColumn*);
        int minWidth;
        int maxWidth;
        int width;
    };
    // The steps accumulate on one column. Each step shows which limit gives way: the width is
    // clamped into [min, max], a minimum above the maximum is cut to it, a maximum below the
    // minimum is raised to it, and a negative minimum becomes 0.
    const std::vector<TStep> steps = {
        {"default", [](TDataTreeColumn*) {}, 10, 10000, 50},
        {"width below the minimum", [](TDataTreeColumn* c) { c->SetWidth(-5); }, 10, 10000, 10},
        {"width above the maximum", [](TDataTreeColumn* c) { c->SetWidth(20000); }, 10, 10000, 10000},
        {"maximum below the width", [](TDataTreeColumn* c) { c->SetMaxWidth(300); }, 10, 300, 300},
        {"minimum above the maximum is cut", [](TDataTreeColumn* c) { c->SetMinWidth(500); }, 300, 300, 300},
        {"maximum below the minimum is raised", [](TDataTreeColumn* c) { c->SetMaxWidth(5); }, 300, 300, 300},
        {"negative minimum", [](TDataTreeColumn* c) { c->SetMinWidth(-7); }, 0, 300, 300},
        {"width 0 allowed now", [](TDataTreeColumn* c) { c->SetWidth(0); }, 0, 300, 0},
        {"minimum raises the width", [](TDataTreeColumn* c) { c->SetMinWidth(120); }, 120, 300, 120},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.apply(column);
        EXPECT_EQ(column->MinWidth(), step.minWidth);
        EXPECT_EQ(column->MaxWidth(), step.maxWidth);
        EXPECT_EQ(column->Width(), step.width);
    }
}

TEST_F(TreeColumns, LookupsByPointAndPositionAndNavigation)
{
    ShowForm();
    AddColumns(3, 60);
    // With each column 60 wide and the order 1, 0, 2, column 1 spans x 0..59, column 0 spans
    // 60..119, column 2 spans 120..179, and x 180 lies past the total width.
    Columns()[1]->SetPosition(0); // order 1, 0, 2
    struct TCase {
        plat::TPoint point;
        TColumnIndex expected;
    };
    // Points left of x 0, above the client area or below its height get InvalidColumn, as does x
    // 180 at the right edge.
    const TCase cases[] = {
        {{0, 0}, 1},     {{59, 5}, 1},   {{60, 5}, 0},     {{179, 5}, 2},
        {{180, 5}, InvalidColumn},       {{-1, 5}, InvalidColumn},
        {{10, -1}, InvalidColumn},       {{10, Tree->Height() + 1}, InvalidColumn},
    };
    for (const TCase& each : cases) {
        EXPECT_EQ(Columns().ColumnFromPosition(each.point), each.expected)
            << each.point.X << "," << each.point.Y;
    }
    // The overload taking a TColumnPosition returns NoColumn for position 3, one past the last,
    // rather than InvalidColumn.
    EXPECT_EQ(Columns().ColumnFromPosition(TColumnPosition{3}), NoColumn);
    EXPECT_EQ(Columns().ColumnFromPosition(TColumnPosition{2}), 2);
    // Navigation follows positions, not indices: column 2 sits at the last position and column 1
    // at the first, so neither has a neighbour on that side.
    EXPECT_EQ(Columns().GetNextColumn(2), InvalidColumn) << "last position";
    EXPECT_EQ(Columns().GetNextColumn(1), 0);
    EXPECT_EQ(Columns().GetPreviousColumn(1), InvalidColumn) << "first position";
    EXPECT_EQ(Columns().GetPreviousColumn(-1), InvalidColumn);
    EXPECT_EQ(Columns().GetFirstColumn(), 1);

    // With column 0 hidden, the visible order is 1, 2 and column 2 moves left to start at x 60.
    // That is why x 70 now hits column 2.
    Columns()[0]->SetOptions(Columns()[0]->Options() - TDTColumnOptions{coVisible});
    EXPECT_EQ(Columns().GetNextVisibleColumn(1), 2) << "hidden column skipped";
    EXPECT_EQ(Columns().ColumnFromPosition(plat::Point(70, 0)), 2);
    Columns()[2]->SetOptions(Columns()[2]->Options() - TDTColumnOptions{coVisible});
    EXPECT_EQ(Columns().GetLastVisibleColumn(), 1);
    // Only column 1 remains visible, so the total width is its right border, 60, even though
    // hidden columns still have widths.
    EXPECT_EQ(Columns().TotalWidth(), 60) << "the right border of the last visible column";
    Columns()[1]->SetOptions(Columns()[1]->Options() - TDTColumnOptions{coAllowFocus});
    // After column 1, the only visible column, loses coAllowFocus, the call with true finds no
    // column.
    EXPECT_EQ(Columns().GetFirstVisibleColumn(true), InvalidColumn);
    // Items checks its index and throws, unlike the lookups above, which answer InvalidColumn.
    EXPECT_THROW(Columns().Items(3), plat::EListError);
}

// Left of the column at position 0 no column is hit; behind a hidden
// column at position 0 the first visible column takes such a point.
TEST_F(TreeColumns, APointLeftOfTheFirstPositionHitsNoColumn)
{
    ShowForm();
    AddColumns(3, 60);
    // The order is 2, 0, 1, so column 2 owns x 0..59 and column 0 owns x 60..119.
    Columns()[2]->SetPosition(0); // order 2, 0, 1
    struct TCase {
        const char* name;
        bool firstHidden;
        int x;
        TColumnIndex column;
        int left;
        int right;
    };
    // A point left of the first column still gets that column's bounds 0..60 written out, even
    // though it hits no column.
    const TCase cases[] = {
        {"in the first column", false, 10, 2, 0, 60},
        {"in the second column", false, 70, 0, 60, 120},
        {"left of the first column", false, -5, InvalidColumn, 0, 60},
        {"left of a hidden first column", true, -5, 0, 0, 60},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets column 2's visibility explicitly from an option set without coVisible, so
        // a case does not inherit the previous case's state.
        const TDTColumnOptions options = Columns()[2]->Options() - TDTColumnOptions{coVisible};
        Columns()[2]->SetOptions(c.firstHidden ? options : options + TDTColumnOptions{coVisible});
        // Left and right start at -1, so the test shows that the bounds are written even when the
        // result is InvalidColumn.
        int left = -1;
        int right = -1;
        EXPECT_EQ(Columns().GetColumnAndBounds(plat::Point(c.x, 5), left, right, false), c.column);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
    }
}

TEST_F(TreeColumns, WidthChangesReportResizeOnlyOutsideUpdates)
{
    ShowForm();
    AddColumns(3, 50);
    std::vector<TColumnIndex> resized;
    // The handler records each column index it is given, so the vector shows both which resizes
    // were reported and in what order.
    Tree->OnColumnResize = [&resized](TDTHeader*, TColumnIndex column) { resized.push_back(column); };
    Columns()[1]->SetWidth(70);
    EXPECT_EQ(resized, std::vector<TColumnIndex>{1});
    Tree->BeginUpdate();
    Columns()[0]->SetWidth(90);
    // Inside the tree's update the layout still follows at once: column 1's left is 90, the new
    // width of column 0.
    EXPECT_EQ(Columns()[1]->AbsoluteLeft(), 90) << "lefts follow inside the update";
    Tree->EndUpdate();
    // The resize of column 0 made inside the update is not reported, not even at EndUpdate, so the
    // list still holds only column 1.
    EXPECT_EQ(resized, std::vector<TColumnIndex>{1}) << "no event inside BeginUpdate";

    // A resize to the current width changes nothing; without animation the
    // width is set at once.
    Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoDisableAnimatedResize});
    // Column 2 already has width 50, so this call changes nothing and LastWidth stays at 50.
    Columns().AnimatedResize(2, 50);
    EXPECT_EQ(Columns()[2]->LastWidth(), 50);
    Columns().AnimatedResize(2, 120);
    EXPECT_EQ(Columns()[2]->Width(), 120);
    EXPECT_EQ(resized, (std::vector<TColumnIndex>{1, 2}));
    // RestoreLastWidth returns to the width held before the last change, 50, because the resize to
    // 120 stored 50 as LastWidth.
    Columns()[2]->RestoreLastWidth();
    EXPECT_EQ(Columns()[2]->Width(), 50);
}

// The animation moves what lies right of the column's border, in the
// header band as in the rows, by 32 steps of (new - old) div 32 pixels;
// the rows' uncovered strip takes the tree's colour. The header paints
// through a 32-bit picture.
TEST_F(TreeColumns, AnAnimatedResizeMovesHeaderAndRowsRightOfTheBorder)
{
    ShowForm();
    // The tree is made wider than the three 60-pixel columns, so the pixels that move right of the
    // border are still inside the client area.
    Tree->SetBounds(0, 0, 380, 200);
    AddColumns(3, 60);
    Columns()[1]->SetText("Middle");
    Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoVisible});
    Tree->SetColor(0x40C0FF);
    Tree->SetRootNodeCount(5);
    Host.PumpUntilIdle();
    EXPECT_EQ(Columns().HeaderBitmap()->PixelFormat(), plat::pf32bit);
    const plat::TPoint origin = ClientOriginInCapture(*Tree, *Form);
    const std::unique_ptr<plat::TPixelSurface> before = Host.Capture(Form->Handle());
    // The new width is 60 + 64, so each of the 32 steps moves by 64 div 32 = 2 pixels and the
    // total shift is exactly 64.
    Columns().AnimatedResize(0, 60 + 32 * 2);
    const std::unique_ptr<plat::TPixelSurface> after = Host.Capture(Form->Handle());
    EXPECT_EQ(Columns()[0]->Width(), 124);
    // The sample row lies 8 pixels below the top of the first node's display rect. Together with
    // the header sample this puts one test line in each band.
    const int rowY = static_cast<int>(Tree->GetDisplayRect(Tree->GetFirst(), NoColumn, false).Top) + 8;
    // A negative y reaches into the header band, half a header height above the client origin that
    // the captures are measured from.
    for (const int y : {-Tree->Header()->Height() / 2, rowY}) {
        for (int x = 60; x < 120; ++x) {
            ASSERT_EQ(CapturePixel(*after, origin, x + 64, y), CapturePixel(*before, origin, x, y))
                << "moved by 64 at y " << y << ", x " << x;
        }
    }
    // Only the first step's 2-pixel strip is checked for the tree's colour, because later steps'
    // strips are covered by moved content.
    for (int x = 60; x < 62; ++x) {
        EXPECT_EQ(CapturePixel(*after, origin, x, rowY), 0x40C0FFu) << "the first step's strip, x " << x;
    }
}

// On a horizontally scrolled tree the animation still starts at the
// column's unscrolled border: what shows between the scrolled border and
// the unscrolled one stays, the rows from the unscrolled border take the
// tree's colour, and what lay there moves 64 pixels on (in the rows, from
// the first step's 2 pixels on, which that step's colour covered).
TEST_F(TreeColumns, AnAnimatedResizeOfAScrolledTreeStartsAtTheUnscrolledBorder)
{
    ShowForm();
    Tree->SetBounds(0, 0, 380, 200);
    // Distinct column colours make a moved pixel distinguishable from the strip painted in the
    // tree's colour.
    const plat::TColor colours[] = {0x2080FF, 0x20FF80, 0xFF8020, 0x8020FF, 0x80FF20};
    for (const plat::TColor colour : colours) {
        TDataTreeColumn* column = Columns().Add();
        column->SetWidth(120);
        column->SetOptions(column->Options() - TDTColumnOptions{coParentColor});
        column->SetColor(colour);
    }
    Columns()[2]->SetText("Third");
    Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoVisible});
    Tree->SetColor(0x40C0FF);
    Tree->SetRootNodeCount(5);
    Host.PumpUntilIdle();
    const plat::TPoint origin = ClientOriginInCapture(*Tree, *Form);
    const int rowY = static_cast<int>(Tree->GetDisplayRect(Tree->GetFirst(), NoColumn, false).Top) + 8;
    const int headerY = -Tree->Header()->Height() / 2;
    // Columns 0 and 1 are 120 wide each, so the border of column 1 lies at 240 before scrolling.
    // Scrolled by -40, it shows at 200.
    const int border = 2 * 120;   // the second column's right border, unscrolled
    for (const int offset : {0, -40, -100}) {
        SCOPED_TRACE(offset);
        // Column 1 is reset to 120 on each pass, because the previous pass widened it to 184.
        Columns()[1]->SetWidth(120);
        Tree->SetOffsetX(offset);
        Host.PumpUntilIdle();
        ASSERT_EQ(Tree->OffsetX(), offset);
        const std::unique_ptr<plat::TPixelSurface> before = Host.Capture(Form->Handle());
        Columns().AnimatedResize(1, 120 + 32 * 2);
        const std::unique_ptr<plat::TPixelSurface> after = Host.Capture(Form->Handle());
        for (const int y : {headerY, rowY}) {
            // The range runs from the scrolled border to the unscrolled one and is empty when the
            // offset is 0. With -100 it covers 140..239.
            for (int x = border + offset; x < border; ++x) {
                ASSERT_EQ(CapturePixel(*after, origin, x, y), CapturePixel(*before, origin, x, y))
                    << "left of the unscrolled border, y " << y << ", x " << x;
            }
            // The check starts 2 pixels past the border, because those 2 pixels were covered by
            // the first step's strip before they moved.
            for (int x = border + 2; x < border + 40; ++x) {
                ASSERT_EQ(CapturePixel(*after, origin, x + 64, y), CapturePixel(*before, origin, x, y))
                    << "moved by 64, y " << y << ", x " << x;
            }
        }
        // The uncovered rows span the 64 moved pixels plus the first step's 2, so 66 pixels from
        // the unscrolled border show the tree's colour.
        for (int x = border; x < border + 64 + 2; ++x) {
            ASSERT_EQ(CapturePixel(*after, origin, x, rowY), 0x40C0FFu) << "the uncovered rows, x " << x;
        }
    }
}

// Each of the 32 steps of an animated resize ends with a pause of one
// millisecond on the platform's clock, also when the steps are too small
// to move anything; a resize without animation does not pause.
TEST_F(TreeColumns, AnAnimatedResizePausesAMillisecondAfterEachStep)
{
    ShowForm();
    AddColumns(3, 60);
    struct TCase {
        const char* name;
        int newWidth;
        bool disabled;
        std::size_t pauses;
    };
    // Width carries over between cases: 60 to 124 gives steps of 2, and 124 to 129 gives 5 div 32
    // = 0. Every case still expects 32 pauses, and the final width is set exactly, whatever the
    // remainder.
    const TCase cases[] = {
        {"64 pixels in steps of 2", 124, false, 32},
        {"5 pixels in steps of 0", 129, false, 32},
        {"narrower", 70, false, 32},
        {"hoDisableAnimatedResize", 160, true, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // hoDisableAnimatedResize is cleared first and set again only for the disabled case, so
        // each case starts from a known option set.
        const TDTHeaderOptions options = Tree->Header()->Options() - TDTHeaderOptions{hoDisableAnimatedResize};
        Tree->Header()->SetOptions(c.disabled ? options + TDTHeaderOptions{hoDisableAnimatedResize} : options);
        // A recorder is built inside each pass, so each case counts only the pauses made during
        // its own resize.
        TScopedWaitRecording clock;
        Columns().AnimatedResize(0, c.newWidth);
        EXPECT_EQ(clock.Waits(), std::vector<std::int64_t>(c.pauses, 1));
        EXPECT_EQ(Columns()[0]->Width(), c.newWidth);
    }
}

TEST_F(TreeColumns, FixedColumnsKeepWithinTheirShareOfTheClientWidth)
{
    ShowForm();
    AddColumns(3, 50);
    Columns()[0]->SetOptions(Columns()[0]->Options() + TDTColumnOptions{coFixed});
    TDTFixedAreaConstraints& limits = Tree->Header()->FixedAreaConstraints();
    limits.SetMaxWidthPercent(50);
    // The fixed share is computed with integer division, as the column width is expected to be.
    const int half = Tree->ClientWidth() * 50 / 100;
    Columns()[0]->SetWidth(5000);
    EXPECT_EQ(Columns()[0]->Width(), half);
    // Column 0 is the only fixed column, so the visible fixed width equals its capped width.
    EXPECT_EQ(Columns().GetVisibleFixedWidth(), half);
    Columns()[2]->SetWidth(5000);
    // Column 2 is not fixed, so only its own maximum applies; 5000 lies under the default 10000.
    EXPECT_EQ(Columns()[2]->Width(), 5000) << "scrolling columns are not limited by the fixed share";
}

// The share of the client width applies after the column's own limits: a
// minimum share takes a fixed column past its MaxWidth, a maximum share
// below its MinWidth.
TEST_F(TreeColumns, TheFixedShareOutranksTheColumnsOwnLimits)
{
    ShowForm();
    // The bounds add the tree's non-client extra to 196, so the client width is exactly 196 and
    // the percentages give whole numbers of pixels after truncation.
    Tree->SetBounds(0, 0, 196 + Tree->Width() - Tree->ClientWidth(), 150);
    ASSERT_EQ(Tree->ClientWidth(), 196);
    struct TCase {
        const char* name;
        int minWidth;
        int maxWidth;
        int minPercent;
        int maxPercent;
        int asked;
        int width;
    };
    // 70 % of 196 is 137.2, truncated to 137, which lies above MaxWidth 100. 50 % is 98, which
    // lies below MinWidth 150. In the third case, 20 % (39) and 95 % (186) leave the asked 60
    // untouched.
    const TCase cases[] = {
        {"70 % of 196 past MaxWidth 100", 10, 100, 70, 95, 60, 137},
        {"50 % of 196 below MinWidth 150", 150, 10000, 0, 50, 200, 98},
        {"within every limit", 10, 100, 20, 95, 60, 60},
    };
    TDTFixedAreaConstraints& limits = Tree->Header()->FixedAreaConstraints();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Columns().Clear();
        TDataTreeColumn* column = Columns().Add();
        column->SetOptions(column->Options() + TDTColumnOptions{coFixed});
        column->SetMinWidth(c.minWidth);
        column->SetMaxWidth(c.maxWidth);
        // The minimum is zeroed before the maximum is set, so raising or lowering the maximum
        // never has to push against the previous case's minimum.
        limits.SetMinWidthPercent(0);
        limits.SetMaxWidthPercent(c.maxPercent);
        limits.SetMinWidthPercent(c.minPercent);
        column->SetWidth(c.asked);
        EXPECT_EQ(column->Width(), c.width);
    }
}

TEST(FixedAreaConstraints, PercentSettersKeepMinimumAtMostMaximum)
{
    TDTFixedAreaConstraints limits;
    int changes = 0;
    limits.OnChange = [&changes] { ++changes; };
    // The maximum width share starts at 95 on a new object.
    EXPECT_EQ(limits.MaxWidthPercent(), 95);
    limits.SetMinWidthPercent(97);
    // Raising the minimum above the maximum pushes the maximum up to 97 instead of rejecting the
    // value.
    EXPECT_EQ(limits.MaxWidthPercent(), 97) << "maximum pushed up";
    limits.SetMaxWidthPercent(40);
    EXPECT_EQ(limits.MinWidthPercent(), 40) << "minimum pulled down";
    limits.SetMaxWidthPercent(0);
    limits.SetMinWidthPercent(60);
    // A maximum of 0 is exempt from the pushing, so a minimum of 60 leaves it at 0.
    EXPECT_EQ(limits.MaxWidthPercent(), 0) << "0 means no limit and stays";
    limits.SetMinHeightPercent(30);
    limits.SetMaxHeightPercent(20);
    // The height pair follows the same rule: a maximum of 20 pulls the minimum 30 down to 20.
    EXPECT_EQ(limits.MinHeightPercent(), 20);
    limits.SetMaxHeightPercent(250);
    EXPECT_EQ(limits.MaxHeightPercent(), 100) << "percentages end at 100";
    const int before = changes;
    // The maximum is already 100 after the clamp, so setting 100 again must not fire OnChange.
    limits.SetMaxHeightPercent(100);
    EXPECT_EQ(changes, before) << "no change, no notification";
}

} // namespace
} // namespace qel::tree_test
