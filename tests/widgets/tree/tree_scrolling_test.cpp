// Scrolling of the data tree: clamped offsets, the vertical range and its
// bar, TopNode and BottomSpace, the wheel with and without modifiers, bars
// that stay visible, centred ScrollIntoView, auto scrolling on the manual
// clock and wheel panning with the middle button.
#include "tests/widgets/tree/tree_fixture.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/pixel_surface.h"
#include "platform/controls/scroll_bars.h"
#include "platform/controls/virtual_keys.h"
#include "platform/controls/window.h"
#include "platform/controls/window_manager.h"
#include "platform/controls/window_paint.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel::tree_test {
namespace {

class TreeScrolling : public TreeTest {
protected:
    // Shows the form, sets the root count and pumps messages until idle so the rows are laid out.
    // Only then is Row taken from the tree's default node height, so a test that reads Row before
    // calling this sees the field's 18.
    void ShowRows(std::uint32_t rows)
    {
        ShowForm();
        Tree->SetRootNodeCount(rows);
        Host.PumpUntilIdle();
        Row = Tree->DefaultNodeHeight();
    }

    // ClientToScreen converts the copy passed by value in place, so the caller's point is left as
    // it was. The host's mouse and wheel calls take screen coordinates, which is why every client
    // point goes through here.
    plat::TPoint ScreenOf(plat::TPoint client)
    {
        plat::ClientToScreen(Tree->Handle(), client);
        return client;
    }

    // Both bar getters return a reference into the window manager's record for the tree's handle,
    // so a read after a scroll sees the bar's current Max, Page, Pos and arrow state.
    const plat::TScrollBarState& VerticalBar() { return plat::TWindowManager::RecordOf(Tree->Handle())->VertScroll; }
    const plat::TScrollBarState& HorizontalBar()
    {
        return plat::TWindowManager::RecordOf(Tree->Handle())->HorzScroll;
    }

    // Walks the sibling chain from the root's first child, so index 0 is the first top-level node
    // and index n takes n steps.
    PDataNode RootChild(int index)
    {
        PDataNode node = Tree->RootNode()->FirstChild;
        for (int i = 0; i < index; ++i) {
            node = node->fNextSibling;
        }
        return node;
    }

    // Each added column gets the given width, so twelve columns of 50 pixels make a header 600
    // pixels wide.
    void AddColumns(int count, int width)
    {
        for (int i = 0; i < count; ++i) {
            Tree->Header()->Columns().Add()->SetWidth(width);
        }
    }

    // Row height in pixels for the expected offsets; the 18 given here holds until ShowRows reads
    // the tree's own value.
    int Row = 18;
};

TEST_F(TreeScrolling, OffsetsAreClampedIntoTheVirtualArea)
{
    ShowRows(50);
    // The far end of the virtual area: with 50 rows, offsets run from 0 down to the client height
    // less all rows, for example 200 - 50 * 18 = -700 on a 200-pixel client.
    const int lowest = Tree->ClientHeight() - 50 * Row;
    struct TCase {
        int requested;
        int expected;
    };
    // A positive request clamps to 0 and an in-range one is kept. Both int extremes must land on
    // the matching end instead of overflowing past it.
    const TCase cases[] = {{10, 0}, {-50, -50}, {-100000, lowest}, {INT32_MIN, lowest}, {INT32_MAX, 0}};
    for (const TCase& each : cases) {
        Tree->SetOffsetY(each.requested);
        EXPECT_EQ(Tree->OffsetY(), each.expected) << each.requested;
    }
    Tree->SetOffsetX(-30);
    EXPECT_EQ(Tree->OffsetX(), 0) << "nothing to scroll horizontally";

    // With two rows the tree fits the client, so the offset kept from before snaps back to 0 and a
    // new negative one is refused.
    Tree->SetRootNodeCount(2);
    EXPECT_EQ(Tree->OffsetY(), 0) << "a short tree does not scroll";
    Tree->SetOffsetY(-20);
    EXPECT_EQ(Tree->OffsetY(), 0);
}

TEST_F(TreeScrolling, VerticalBarShowsTheRangeAndFollowsTheOffset)
{
    ShowRows(50);
    EXPECT_EQ(Tree->RangeY(), 50 * Row);
    EXPECT_EQ(VerticalBar().Max, 50 * Row);
    // The page the bar is given is one more than the client height.
    EXPECT_EQ(VerticalBar().Page, static_cast<unsigned>(Tree->ClientHeight() + 1));
    EXPECT_FALSE(plat::WindowScrollBarRect(Tree->Handle(), plat::SB_VERT).IsEmpty());
    Tree->SetOffsetY(-70);
    EXPECT_EQ(VerticalBar().Pos, 70);

    struct TCase {
        int code;
        int expected;
    };
    // Page steps move by the client height, while the expected -90 and -70 show that a line step
    // moves 20 pixels here. The cases run in order, each starting from the offset the previous one
    // left.
    const int page = Tree->ClientHeight();
    const TCase cases[] = {
        {plat::SB_LINEDOWN, -90}, {plat::SB_LINEUP, -70}, {plat::SB_PAGEDOWN, -70 - page},
        {plat::SB_PAGEUP, -70},   {plat::SB_BOTTOM, page - 50 * Row}, {plat::SB_TOP, 0},
    };
    for (const TCase& each : cases) {
        plat::SendMessage(Tree->Handle(), plat::WM_VSCROLL, static_cast<plat::WPARAM>(each.code), 0);
        EXPECT_EQ(Tree->OffsetY(), each.expected) << "code " << each.code;
    }
}

// Without columns the horizontal range is the widest row on screen, taken
// as soon as the rows are there: rows not initialised yet are initialised
// for it, those below the screen are not.
TEST_F(TreeScrolling, AFilledTreeWithoutColumnsHasItsHorizontalRangeAtOnce)
{
    Tree->TreeOptions()->SetAutoOptions(Tree->TreeOptions()->AutoOptions() - TDTAutoOptions{toAutoSort});
    ShowForm();
    const int wide = Tree->ClientWidth() + 200;
    // Only the row with index 2 is wider than the client, by 200 pixels, so that row alone sets
    // the horizontal range; every other row is 40 wide.
    Tree->NodeWidth = [wide](PDataNode node, TColumnIndex) { return node->fIndex == 2 ? wide : 40; };
    Tree->SetRootNodeCount(100);
    const PDataNode widest = RootChild(2);
    EXPECT_TRUE(widest->States.Contains(vsInitialized));
    // The range ends at the right edge of that row's text, which needs the row to be initialised.
    // RootChild(99) lies below the screen and stays uninitialised.
    EXPECT_EQ(Tree->RangeX(), Tree->GetOffset(ofsRightOfText, widest));
    EXPECT_EQ(HorizontalBar().Max, Tree->RangeX()) << "the bar shows the range";
    EXPECT_FALSE(plat::WindowScrollBarRect(Tree->Handle(), plat::SB_HORZ).IsEmpty());
    const PDataNode below = RootChild(99);
    EXPECT_FALSE(below->States.Contains(vsInitialized)) << "only rows on screen count";

    // Scrolled down, the wide row is gone from the screen and so from the range.
    Tree->SetOffsetY(-50 * Tree->DefaultNodeHeight());
    // After scrolling 50 rows down, the range is worked out again from the rows now on screen, and
    // row 50, now at the top, has been initialised for it.
    EXPECT_EQ(Tree->RangeX(), Tree->GetOffset(ofsRightOfText, RootChild(50)));
    EXPECT_TRUE(RootChild(50)->States.Contains(vsInitialized));
}

// Rows measured by a paint change the vertical range at once, so a scroll
// to the end reaches the last row's bottom.
TEST_F(TreeScrolling, HeightsMeasuredByAPaintReachTheVerticalRangeAtOnce)
{
    Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + TDTMiscOptions{toVariableNodeHeight});
    // Every measured row reports 40 pixels, more than the default Row, so once the first paint has
    // measured the rows on screen, the root's total height is larger than 50 default rows.
    Tree->OnMeasureItem = +[](plat::TObject*, plat::TCanvas*, PDataNode, TDimension& height) { height = 40; };
    ShowRows(50);
    // The root's total height includes the root's own node height, which is taken off so that
    // total holds the rows alone.
    const std::int64_t total = Tree->RootNode()->TotalHeight - Tree->RootNode()->fNodeHeight;
    ASSERT_GT(total, 50 * Row) << "the rows the paint showed are taller now";
    Tree->SetOffsetY(INT32_MIN);
    // A scroll to the far end must already use the new total: the offset is the client height less
    // total.
    EXPECT_EQ(Tree->OffsetY(), Tree->ClientHeight() - total);
}

TEST_F(TreeScrolling, TopNodeOpensACollapsedBranchAndTakesTheTopRow)
{
    ShowRows(10);
    const PDataNode branch = RootChild(3);
    // Row 3 gets five children but stays collapsed; target is the third of them.
    Tree->SetChildCount(branch, 5);
    ASSERT_FALSE(Tree->GetExpanded(branch));
    const PDataNode target = Tree->GetFirstChild(branch)->fNextSibling->fNextSibling;
    Tree->SetTopNode(target);
    EXPECT_TRUE(Tree->GetExpanded(branch));
    EXPECT_EQ(Tree->TopNode(), target);
    EXPECT_EQ(Tree->GetDisplayRect(target, NoColumn, false).Top, 0);
    // Above target lie root rows 0 to 3 and target's two older siblings, six rows in all. Putting
    // its top at 0 therefore needs an offset of -(4 + 2) * Row.
    EXPECT_EQ(Tree->OffsetY(), -(4 + 2) * Row);

    // Too short to scroll that far: the view ends at the last row.
    const PDataNode last = Tree->GetLast();
    Tree->SetTopNode(last);
    // Ten top-level rows plus the five children make 15 rows. The last row cannot reach the top,
    // so the offset stops at the far end, the client height less 15 rows, with the last row at the
    // bottom.
    EXPECT_EQ(Tree->OffsetY(), Tree->ClientHeight() - 15 * Row);
    EXPECT_EQ(Tree->BottomNode(), last);
    Tree->SetTopNode(nullptr);
    EXPECT_EQ(Tree->BottomNode(), last) << "nil changes nothing";
}

// The bottom space is added to the virtual height as it is given: a
// positive one lets the last row rise above the bottom edge, a negative one
// keeps the last pixels of the rows out of reach, and one that takes more
// than the rows leaves nothing to scroll.
TEST_F(TreeScrolling, BottomSpaceAddsToTheVirtualHeightAsGiven)
{
    ShowRows(50);
    // rows is the height of all 50 rows; each case adds its bottom space to it unchanged.
    const int rows = 50 * Row;
    const int client = Tree->ClientHeight();
    struct TCase {
        int space;
        int lowestOffset;   // the offset of a scroll to the far end
        bool bar;           // the vertical bar shows
    };
    // A space of -(rows - client) shrinks the range to exactly the client height, so nothing
    // scrolls and the bar hides. Larger negative spaces, down to INT32_MIN, likewise leave the
    // offset at 0.
    const TCase cases[] = {
        {100, client - (rows + 100), true},
        {0, client - rows, true},
        {-5, client - (rows - 5), true},
        {-(rows - client), 0, false},
        {-(rows + 500), 0, false},
        {INT32_MIN, 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.space);
        Tree->SetBottomSpace(c.space);
        EXPECT_EQ(Tree->BottomSpace(), c.space);
        // The expected range is built in 64 bits, so rows plus INT32_MIN does not overflow.
        EXPECT_EQ(Tree->RangeY(), std::int64_t{rows} + c.space);
        Tree->SetOffsetY(INT32_MIN);
        EXPECT_EQ(Tree->OffsetY(), c.lowestOffset);
        // The last row's bottom is rows + lowestOffset. A positive space lifts it above the
        // client's bottom edge, and a negative one leaves part of it below that edge.
        EXPECT_EQ(Tree->GetDisplayRect(Tree->GetLast(), NoColumn, false).Bottom, c.lowestOffset + rows);
        EXPECT_EQ(!plat::WindowScrollBarRect(Tree->Handle(), plat::SB_VERT).IsEmpty(), c.bar);
        if (c.bar) {
            EXPECT_EQ(VerticalBar().Max, rows + c.space);
        }
        // SB_BOTTOM sent through the bar's message must land on the same end as
        // SetOffsetY(INT32_MIN).
        plat::SendMessage(Tree->Handle(), plat::WM_VSCROLL, static_cast<plat::WPARAM>(plat::SB_BOTTOM), 0);
        EXPECT_EQ(Tree->OffsetY(), c.lowestOffset) << "the bar's far end";
        // Resetting to 0 keeps the next case's far-end scroll from starting at this case's offset.
        Tree->SetOffsetY(0);
    }
}

TEST_F(TreeScrolling, OneWheelNotchScrollsThreeRowsCtrlAPageShiftSideways)
{
    ShowRows(50);
    AddColumns(12, 50); // 600 pixels: room to scroll sideways
    // The tree takes the focus before any wheel message is sent, and the pump lets the focus
    // change settle.
    Tree->SetFocus();
    Host.PumpUntilIdle();
    const plat::TPoint centre = ScreenOf(plat::Point(40, 40));

    // A delta of -120 is one notch downwards and scrolls three default rows; +120 scrolls them
    // back to 0.
    Host.Wheel(centre, -120);
    Host.PumpUntilIdle();
    EXPECT_EQ(Tree->OffsetY(), -3 * Tree->DefaultNodeHeight());
    Host.Wheel(centre, 120);
    Host.PumpUntilIdle();
    EXPECT_EQ(Tree->OffsetY(), 0);

    // Control is held only around this notch and released before the check, so the later notches
    // run without it.
    Host.KeyDown(plat::VK_CONTROL);
    Host.Wheel(centre, -120);
    Host.PumpUntilIdle();
    Host.KeyUp(plat::VK_CONTROL);
    EXPECT_EQ(Tree->OffsetY(), -Tree->ClientHeight()) << "Ctrl: a page";

    Host.KeyDown(plat::VK_SHIFT);
    Host.Wheel(centre, -120);
    Host.PumpUntilIdle();
    Host.KeyUp(plat::VK_SHIFT);
    // With Shift, one notch moves sideways by three 50-pixel column steps, 150 pixels. OffsetX is
    // negative, while the effective offset and the bar's position read positive.
    EXPECT_EQ(Tree->OffsetX(), -3 * 50) << "Shift: three column steps sideways";
    EXPECT_EQ(Tree->EffectiveOffsetX(), 150);
    EXPECT_EQ(HorizontalBar().Pos, 150);

    // Two rows leave no vertical range, so the two-notch delta of -240 turns into a sideways move
    // of 2 * 150 = 300 pixels, even without Shift.
    Tree->SetRootNodeCount(2);
    Tree->SetOffsetX(0);
    Host.Wheel(centre, -240);
    Host.PumpUntilIdle();
    EXPECT_EQ(Tree->OffsetX(), -300) << "without a vertical range the wheel goes sideways";
}

// Scrolling moves the painted rows and leaves only the uncovered strip to
// paint; a background picture stays where it is, so everything is painted.
TEST_F(TreeScrolling, ScrollingRepaintsOnlyTheUncoveredStripUnlessAPictureIsBehind)
{
    ShowRows(50);
    Host.PumpUntilIdle();
    const int width = Tree->ClientWidth();
    const int height = Tree->ClientHeight();
    // Pumps first so that no update region is left, asserts that, then scrolls and returns the
    // region the scroll left to paint. A region left over from before would otherwise be counted
    // as the scroll's.
    const auto updateAfter = [this](int offsetY) {
        Host.PumpUntilIdle();
        plat::TRect update;
        EXPECT_FALSE(plat::GetUpdateRect(Tree->Handle(), &update, false)) << "painted before the scroll";
        Tree->SetOffsetY(offsetY);
        plat::GetUpdateRect(Tree->Handle(), &update, false);
        return update;
    };
    // From 0 to -2 rows the content moves up and a strip two rows high opens at the bottom. From
    // -2 rows to -1 row it moves down one row, and the strip is at the top.
    EXPECT_EQ(updateAfter(-2 * Row), plat::Rect(0, height - 2 * Row, width, height)) << "down: the bottom strip";
    EXPECT_EQ(updateAfter(-Row), plat::Rect(0, 0, width, Row)) << "up: the top strip";

    // A 10 by 4 bitmap becomes the background picture, shown once toShowBackground joins the paint
    // options.
    plat::TBitmap stripes(10, 4, plat::pf32bit);
    plat::TPicture picture;
    picture.SetGraphic(&stripes);
    Tree->SetBackground(&picture);
    Tree->TreeOptions()->SetPaintOptions(Tree->TreeOptions()->PaintOptions() + TDTPaintOptions{toShowBackground});
    EXPECT_EQ(updateAfter(-3 * Row), plat::Rect(0, 0, width, height)) << "the whole client area";
}

// The node under a resting mouse changes when the rows move beneath it.
TEST_F(TreeScrolling, TheHotNodeFollowsTheRowsUnderTheMouse)
{
    ShowRows(50);
    const PDataNode first = RootChild(0);
    // A point 2 pixels into the first row's label and half a row down, so the mouse rests on that
    // row.
    const plat::TPoint label = plat::Point(Tree->GetOffset(ofsLabel, first) + 2, Row / 2);
    Host.MouseMove(ScreenOf(label));
    Host.PumpUntilIdle();
    ASSERT_EQ(Tree->HotNode(), first);
    // The mouse stays where it is. After a scroll of five rows the same point lies over row 5, and
    // HotNode must follow without any mouse move.
    Tree->SetOffsetY(-5 * Row);
    EXPECT_EQ(Tree->HotNode(), RootChild(5));
}

TEST_F(TreeScrolling, AlwaysVisibleKeepsBothBarsShownButDisabled)
{
    ShowRows(2);
    // Two rows fit the client, so by default there is no vertical bar.
    EXPECT_TRUE(plat::WindowScrollBarRect(Tree->Handle(), plat::SB_VERT).IsEmpty());
    Tree->ScrollBarOptions()->SetAlwaysVisible(true);
    Host.PumpUntilIdle();
    // The bars are updated after the option change so the checks read their new state.
    Tree->UpdateScrollBars(true);
    for (int bar : {plat::SB_VERT, plat::SB_HORZ}) {
        EXPECT_FALSE(plat::WindowScrollBarRect(Tree->Handle(), bar).IsEmpty()) << bar;
    }
    // Shown without a range, both bars have their arrows disabled, and the offset stays 0.
    EXPECT_TRUE(VerticalBar().ArrowsDisabled);
    EXPECT_TRUE(HorizontalBar().ArrowsDisabled);
    EXPECT_EQ(Tree->OffsetY(), 0);
}

TEST_F(TreeScrolling, CentredScrollIntoViewPutsTheRowAtTheMiddle)
{
    ShowRows(50);
    const PDataNode node = RootChild(30);
    EXPECT_TRUE(Tree->ScrollIntoView(node, true));
    // Centring puts the row's bottom edge on the middle of the client, at half the client height.
    EXPECT_EQ(Tree->GetDisplayRect(node, NoColumn, false).Bottom, Tree->ClientHeight() / 2);
    // The second call finds the row already in its place, scrolls nothing and returns false.
    EXPECT_FALSE(Tree->ScrollIntoView(node, true)) << "already there";

    const PDataNode above = RootChild(2);
    // Row 2 lies above the centred view, so an uncentred scroll puts it at the top. Row 40 lies
    // below and comes to the bottom edge, and a nil node scrolls nothing and answers false.
    EXPECT_TRUE(Tree->ScrollIntoView(above, false));
    EXPECT_EQ(Tree->GetDisplayRect(above, NoColumn, false).Top, 0);
    const PDataNode below = RootChild(40);
    EXPECT_TRUE(Tree->ScrollIntoView(below, false));
    EXPECT_EQ(Tree->GetDisplayRect(below, NoColumn, false).Bottom, Tree->ClientHeight());
    EXPECT_FALSE(Tree->ScrollIntoView(nullptr, false));
}

TEST_F(TreeScrolling, ColumnsComeIntoViewSideways)
{
    ShowRows(5);
    // Six columns of 100 pixels make the header 600 wide. Column 4 is brought in until its right
    // edge meets the client's right edge, and column 0 takes the offset back to 0.
    AddColumns(6, 100);
    Tree->SetFocusedColumn(4);
    EXPECT_TRUE(Tree->ScrollIntoView(4, false));
    const TDataTreeColumn* column = Tree->Header()->Columns()[4];
    EXPECT_EQ(column->Left() + column->Width(), Tree->ClientWidth()) << "right edge at the client's right edge";
    EXPECT_TRUE(Tree->ScrollIntoView(0, false));
    EXPECT_EQ(Tree->OffsetX(), 0);
}

// A change of reading direction measures the same offset from the other
// edge at once, with or without columns; never below 0 when the rows are
// narrower than the window.
TEST_F(TreeScrolling, AChangedReadingDirectionMeasuresTheOffsetFromTheOtherEdge)
{
    ShowRows(5);
    struct TCase {
        const char* name;
        std::function<void()> widen;
    };
    // Each case makes the content wider than the client in its own way: an indent twice the client
    // width, or six 100-pixel columns. The cases run in order, so the second one starts with the
    // first one's indent still set.
    const TCase cases[] = {
        {"rows wider than the window", [&] { Tree->SetIndent(Tree->ClientWidth() * 2); }},
        {"columns wider than the window", [&] { AddColumns(6, 100); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.widen();
        Host.PumpUntilIdle();
        ASSERT_GT(Tree->RangeX(), Tree->ClientWidth() + 50);
        Tree->SetOffsetX(-50);
        ASSERT_EQ(Tree->EffectiveOffsetX(), 50);
        Tree->SetBiDiMode(bdRightToLeft);
        // Right to left, the effective offset counts from the other end: with a range of 800 and a
        // client of 300 it is 800 - 50 - 300 = 450. Switching back restores 50.
        EXPECT_EQ(Tree->EffectiveOffsetX(), Tree->RangeX() - 50 - Tree->ClientWidth());
        Tree->SetBiDiMode(bdLeftToRight);
        EXPECT_EQ(Tree->EffectiveOffsetX(), 50);
    }

    // Clearing the columns and setting the indent back to 18 make the range narrower than the
    // client. The right-to-left offset must then be 0, not negative.
    Tree->Header()->Columns().Clear();
    Tree->SetIndent(18);
    Host.PumpUntilIdle();
    ASSERT_LT(Tree->RangeX(), Tree->ClientWidth());
    Tree->SetBiDiMode(bdRightToLeft);
    EXPECT_EQ(Tree->EffectiveOffsetX(), 0);
}

TEST_F(TreeScrolling, AutoScrollWaitsTheDelayThenStepsEveryInterval)
{
    ShowRows(50);
    Tree->SetAutoScrollDelay(100);
    Tree->SetAutoScrollInterval(5); // the platform's timers raise it to 10 ms
    // One auto-scroll step is the vertical bar's increment, capped at the client height.
    const int step = std::min<int>(Tree->ScrollBarOptions()->VerticalIncrement(), Tree->ClientHeight());
    // Three pixels above the client's bottom edge. From here DoAutoScroll picks the downward
    // direction and marks a scroll as pending.
    const plat::TPoint nearBottom = plat::Point(50, Tree->ClientHeight() - 3);
    Host.MouseMove(ScreenOf(nearBottom));
    Host.PumpUntilIdle();
    Tree->DoAutoScroll(nearBottom.X, nearBottom.Y);
    EXPECT_EQ(Tree->ScrollDirections(), TScrollDirections{sdDown});
    EXPECT_TRUE(Tree->TreeStates().Contains(tsScrollPending));

    // The manual clock moves only when it is advanced. At 99 ms the 100 ms delay has not passed;
    // the next millisecond brings the first step and the tsScrolling state.
    Host.AdvanceClock(99);
    EXPECT_EQ(Tree->OffsetY(), 0) << "still waiting for the delay";
    Host.AdvanceClock(1);
    EXPECT_EQ(Tree->OffsetY(), -step);
    EXPECT_TRUE(Tree->TreeStates().Contains(tsScrolling));
    // Later steps come every 10 ms: 9 ms bring nothing, and the tenth millisecond brings the
    // second step.
    Host.AdvanceClock(9);
    EXPECT_EQ(Tree->OffsetY(), -step);
    Host.AdvanceClock(1);
    EXPECT_EQ(Tree->OffsetY(), -2 * step);

    const plat::TPoint middle = plat::Point(50, Tree->ClientHeight() / 2);
    // From the middle of the client no direction applies, so the scrolling state ends and further
    // clock time moves nothing.
    Tree->DoAutoScroll(middle.X, middle.Y);
    EXPECT_FALSE(Tree->TreeStates().Contains(tsScrolling));
    Host.AdvanceClock(50);
    EXPECT_EQ(Tree->OffsetY(), -2 * step) << "stopped away from the edge";
}

// A range beyond the largest int ends, for the offsets, where the view's
// far edge reaches the largest int: auto scrolling goes down to there and
// no further, so it neither starts at that end nor keeps its timer going.
TEST_F(TreeScrolling, AutoScrollEndsAtTheReachableEndOfAVastRange)
{
    ShowRows(50);
    Tree->SetAutoScrollDelay(0);
    // A bottom space of INT32_MAX pushes the range past the largest int. The lowest reachable
    // offset is the client height less INT32_MAX.
    Tree->SetBottomSpace(INT32_MAX);
    const int lowest = Tree->ClientHeight() - INT32_MAX;
    const plat::TPoint nearBottom = plat::Point(50, Tree->ClientHeight() - 3);
    Host.MouseMove(ScreenOf(nearBottom));
    Host.PumpUntilIdle();

    // INT32_MIN clamps to that reachable end. From there DoAutoScroll finds nothing below, so it
    // sets neither a direction nor a pending scroll.
    Tree->SetOffsetY(INT32_MIN);
    ASSERT_EQ(Tree->OffsetY(), lowest);
    Tree->DoAutoScroll(nearBottom.X, nearBottom.Y);
    EXPECT_TRUE(Tree->ScrollDirections().Empty()) << "at the end already";
    EXPECT_FALSE(Tree->TreeStates().Contains(tsScrollPending));

    // One pixel above the end the downward direction is set. With no delay, 200 ms of clock run
    // the offset to the end, and reaching the end clears both the directions and the scrolling
    // state.
    Tree->SetOffsetY(lowest + 1);
    Tree->DoAutoScroll(nearBottom.X, nearBottom.Y);
    EXPECT_EQ(Tree->ScrollDirections(), TScrollDirections{sdDown});
    Host.AdvanceClock(200);
    EXPECT_EQ(Tree->OffsetY(), lowest);
    EXPECT_TRUE(Tree->ScrollDirections().Empty()) << "the end reached ends the scrolling";
    EXPECT_FALSE(Tree->TreeStates().Contains(tsScrolling));
}

TEST_F(TreeScrolling, PanningByClickAndReleaseGoesOnUntilTheNextClick)
{
    ShowRows(50);
    // Middle-button panning only happens with toWheelPanning in the misc options.
    Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + TDTMiscOptions{toWheelPanning});
    const plat::TPoint centre = plat::Point(50, 40);
    // A press and release without moving start click panning: tsWheelScrolling is set and
    // tsWheelPanning is not. The cursor shows only up and down, since a tree without columns has
    // nothing to scroll sideways.
    Host.MouseDown(ScreenOf(centre), plat::THostButton::Middle);
    Host.MouseUp(ScreenOf(centre), plat::THostButton::Middle);
    Host.PumpUntilIdle();
    EXPECT_TRUE(Tree->TreeStates().Contains(tsWheelScrolling));
    EXPECT_FALSE(Tree->TreeStates().Contains(tsWheelPanning));
    EXPECT_EQ(Tree->PanningCursorName(), "DT_MOVENS");

    // A mouse 50 pixels below the centre turns the cursor to the downward name. Each 20 ms of
    // clock then scrolls by that distance less 8 pixels, 40 - 90 + 8 = -42, and by twice that
    // after 40 ms.
    Host.MouseMove(ScreenOf(plat::Point(50, 90)));
    Host.PumpUntilIdle();
    EXPECT_EQ(Tree->PanningCursorName(), "DT_MOVES");
    Host.AdvanceClock(20);
    EXPECT_EQ(Tree->OffsetY(), 40 - 90 + 8);
    Host.AdvanceClock(20);
    EXPECT_EQ(Tree->OffsetY(), 2 * (40 - 90 + 8));

    // The next middle press ends click panning and clears the cursor name, after which clock time
    // leaves the offset alone. The release then follows the press.
    Host.MouseDown(ScreenOf(plat::Point(50, 90)), plat::THostButton::Middle);
    Host.PumpUntilIdle();
    EXPECT_FALSE(Tree->TreeStates().Contains(tsWheelScrolling));
    EXPECT_EQ(Tree->PanningCursorName(), "");
    const int stopped = Tree->OffsetY();
    Host.AdvanceClock(100);
    EXPECT_EQ(Tree->OffsetY(), stopped);
    Host.MouseUp(ScreenOf(plat::Point(50, 90)), plat::THostButton::Middle);
    Host.PumpUntilIdle();
}

TEST_F(TreeScrolling, PanningByHoldingAndMovingEndsAtTheRelease)
{
    ShowRows(50);
    Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + TDTMiscOptions{toWheelPanning});
    const plat::TPoint centre = plat::Point(50, 40);
    // Holding the button and moving 20 pixels passes the drag threshold, so this is hold panning.
    // One 20 ms tick scrolls 40 - 60 + 8 = -12.
    Host.MouseDown(ScreenOf(centre), plat::THostButton::Middle);
    Host.MouseMove(ScreenOf(plat::Point(50, 60)));
    Host.PumpUntilIdle();
    EXPECT_TRUE(Tree->TreeStates().Contains(tsWheelPanning));
    EXPECT_FALSE(Tree->TreeStates().Contains(tsWheelScrolling)) << "moved past the drag threshold";
    Host.AdvanceClock(20);
    EXPECT_EQ(Tree->OffsetY(), 40 - 60 + 8);
    // Releasing the button ends hold panning, so the offset no longer changes as time passes.
    Host.MouseUp(ScreenOf(plat::Point(50, 60)), plat::THostButton::Middle);
    Host.PumpUntilIdle();
    EXPECT_FALSE(Tree->TreeStates().Contains(tsWheelPanning));
    const int stopped = Tree->OffsetY();
    Host.AdvanceClock(100);
    EXPECT_EQ(Tree->OffsetY(), stopped);
}

// The mark at the panning centre is painted over the rows and stays where
// it is while they move beneath it; it goes with the end of panning.
TEST_F(TreeScrolling, ThePanningMarkStaysAtTheCentreWhileTheRowsMove)
{
    // An empty default text leaves the rows without captions, so the pixels checked around the
    // mark are white unless the mark covers them.
    Tree->SetDefaultText("");
    ShowRows(50);
    // The position of the tree's client area inside a capture of the whole form, used to turn
    // client coordinates into capture pixels.
    const plat::TPoint origin = ClientOriginInCapture(*Tree, *Form);
    std::unique_ptr<plat::TPixelSurface> shot;
    const auto capture = [&] {
        Host.PumpUntilIdle();
        shot = Host.Capture(Form->Handle());
    };
    const auto pixel = [&](int x, int y) { return CapturePixel(*shot, origin, x, y); };
    const plat::COLORREF black = 0x000000;
    const plat::COLORREF white = 0xFFFFFF;
    const int cx = 60;
    const int cy = 60;
    // The mark is checked 9 pixels from its centre: black above and below, and white to either
    // side, since a tree without columns has no horizontal range.
    const auto expectMark = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(pixel(cx, cy), black) << "the centre dot";
        EXPECT_EQ(pixel(cx, cy - 9), black) << "the arrow up";
        EXPECT_EQ(pixel(cx, cy + 9), black) << "the arrow down";
        EXPECT_EQ(pixel(cx - 9, cy), white) << "no arrow sideways: nothing to scroll there";
        EXPECT_EQ(pixel(cx + 9, cy), white);
    };

    Host.MouseDown(ScreenOf(plat::Point(cx, cy)), plat::THostButton::Middle);
    Host.MouseUp(ScreenOf(plat::Point(cx, cy)), plat::THostButton::Middle);
    capture();
    ASSERT_TRUE(Tree->TreeStates().Contains(tsWheelScrolling));
    expectMark("panning starts");
    // The first capture is also kept as an image under the given name.
    SaveShot(*shot, "panning_mark");

    // Moving 50 pixels down and advancing 20 ms scrolls the rows. moved is negative, so cy + moved
    // is where the dot would be if it had moved up with the rows.
    Host.MouseMove(ScreenOf(plat::Point(cx, cy + 50)));
    Host.AdvanceClock(20);
    const int moved = Tree->OffsetY();
    ASSERT_LT(moved, 0);
    capture();
    expectMark("the rows moved up");
    EXPECT_NE(pixel(cx, cy + moved), black) << "no copy of the mark travels with the rows";

    // A second click ends panning, and the next capture must show white where the centre dot was.
    Host.MouseDown(ScreenOf(plat::Point(cx, cy + 50)), plat::THostButton::Middle);
    Host.MouseUp(ScreenOf(plat::Point(cx, cy + 50)), plat::THostButton::Middle);
    capture();
    EXPECT_EQ(pixel(cx, cy), white) << "gone with the end of panning";
}

TEST_F(TreeScrolling, PanningCursorFollowsTheDirectionFromTheCentre)
{
    ShowRows(50);
    // Twelve 50-pixel columns give a horizontal range, so the sideways and diagonal names can be
    // reached.
    AddColumns(12, 50);
    // Panning starts at client point (100, 50); each case places the cursor dx, dy away from
    // there.
    Tree->StartWheelPanning(plat::Point(100, 50));
    struct TCase {
        int dx;
        int dy;
        const char* name;
    };
    // Moves of 20 pixels in the eight directions give the eight compass names, while 3 right and 4
    // up is expected to give DT_MOVEALL.
    const TCase cases[] = {
        {-20, -20, "DT_MOVENW"}, {-20, 0, "DT_MOVEW"}, {-20, 20, "DT_MOVESW"}, {0, -20, "DT_MOVEN"},
        {0, 20, "DT_MOVES"},     {20, -20, "DT_MOVENE"}, {20, 0, "DT_MOVEE"}, {20, 20, "DT_MOVESE"},
        {3, -4, "DT_MOVEALL"},
    };
    for (const TCase& each : cases) {
        Tree->AdjustPanningCursor(100 + each.dx, 50 + each.dy);
        EXPECT_EQ(Tree->PanningCursorName(), each.name) << each.dx << "," << each.dy;
    }
    // Stopping the panning clears the cursor name.
    Tree->StopWheelPanning();
    EXPECT_EQ(Tree->PanningCursorName(), "");
}

} // namespace
} // namespace qel::tree_test
