// The record page's header under the mouse, with input injected into the
// headless host: the splitter zones of column borders, width tracking and
// its limits, the auto-size border moving its neighbour, presses that stay
// clicks, drops that do not move a column, the header timer, and Escape or
// focus loss ending a drag.
#include "tests/widgets/tree/record_tree_fixture.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/recording_dc.h"
#include "platform/controls/window.h"
#include "platform/controls/window_input.h"
#include "platform/controls/standard/popup_menu.h"
#include "platform/controls/window_messages.h"
#include "platform/controls/screen.h"
#include "tests/widgets/tree/wait_recording_clock.h"
#include "widgets/tree/dt_drag_image.h"
#include "widgets/tree/tree_edit_links.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qel::tree_test {
namespace {

// Fixture for the header mouse tests. It uses a 720 by 420 headless screen, a 700 by 400 form and
// a 660 by 330 tree that shows the record page filled with SerialsABA. Input is injected in screen
// coordinates through the host.
class HeaderMouse : public RecordTreeTest {
protected:
    // makeTree lets a derived fixture put a tree of its own class in place of the plain test tree.
    // Everything else about the page stays the same.
    explicit HeaderMouse(const TTreeMaker& makeTree = {})
        : RecordTreeTest(plat::THeadlessOptions{plat::Rect(0, 0, 720, 420)}, makeTree)
    {
        Form->SetBounds(0, 0, 700, 400);
        // The form is shown before the tree is sized and the page is set up, so the tree already
        // has a window by then. The pump at the end of the constructor lets the resulting messages
        // settle before any test begins.
        ShowForm();
        Tree->SetBounds(0, 0, 660, 330);
        SetUpAsRecordPage();
        Fill(SerialsABA);
        Host.PumpUntilIdle();
    }

    TDataTreeColumns& Columns() { return Tree->Header()->Columns(); }
    // Gives the right edge of a column in unscrolled header coordinates, because AbsoluteLeft
    // ignores the horizontal offset. It matches client x only while the tree is not scrolled to
    // the side.
    int Border(TColumnIndex column) { return Columns()[column]->AbsoluteLeft() + Columns()[column]->Width(); }
    // Turns a point in the tree's client coordinates into a screen point, which is what the host's
    // injected mouse input expects.
    plat::TPoint Screen(int x, int y)
    {
        plat::TPoint p = plat::Point(x, y);
        plat::ClientToScreen(Tree->Handle(), p);
        return p;
    }
    // Returns a negative y because client coordinates start below the header. Half the header
    // height above zero lands on the header band's middle row; a header 20 high gives -10.
    int HeaderY() const { return -Tree->Header()->Height() / 2; }
    // Adds coAllowClick to every column. Without it a header click reports NoColumn and
    // hhiNoWhere, as APressMovedWithinTheThresholdIsAClickWithoutSorting checks.
    void AllowClicks()
    {
        for (TColumnIndex i = 0; i < Columns().Count(); ++i) {
            Columns()[i]->SetOptions(Columns()[i]->Options() + TDTColumnOptions{coAllowClick});
        }
    }
    // A press and release without moving, then enough time for the next
    // press not to count as a double click.
    void ClickAt(plat::TPoint screen)
    {
        Host.MouseDown(screen);
        Host.MouseUp(screen);
        Host.PumpUntilIdle();
        Host.AdvanceClock(1000);
    }
};

TEST_F(HeaderMouse, SplitterZonesOfColumnBorders)
{
    const int border = Border(1);
    struct TCase {
        int dx;
        bool tracks;
    };
    // The splitter zone around a border is uneven: from 3 px left to 4 px right of it. So 4 px
    // left and 5 px right do not start width tracking.
    for (const TCase& c : {TCase{-4, false}, TCase{-3, true}, TCase{0, true}, TCase{4, true}, TCase{5, false}}) {
        EXPECT_EQ(Tree->Header()->DetermineSplitterIndex(plat::Point(border + c.dx, HeaderY())), c.tracks) << c.dx;
    }
    // A column without coResizable offers no splitter, even with the pointer right on its border.
    Columns()[1]->SetOptions(Columns()[1]->Options() - TDTColumnOptions{coResizable});
    EXPECT_FALSE(Tree->Header()->DetermineSplitterIndex(plat::Point(border, HeaderY()))) << "not resizable";
    Columns()[1]->SetOptions(Columns()[1]->Options() + TDTColumnOptions{coResizable});
    // This handler leaves any earlier refusal in place and refuses only column 1. The leading +
    // turns the captureless lambda into a plain function pointer.
    Tree->OnCanSplitterResizeColumn = +[](TDTHeader*, plat::TPoint, TColumnIndex column, bool& allowed) {
        allowed = allowed && column != 1;
    };
    EXPECT_FALSE(Tree->Header()->DetermineSplitterIndex(plat::Point(border, HeaderY()))) << "refused";
}

TEST_F(HeaderMouse, TrackingAWidthFollowsTheMouseFromTheSecondMoveWithinTheLimits)
{
    const int border = Border(1);
    const int left = Columns()[1]->AbsoluteLeft();
    const int width = Columns()[1]->Width();
    // The press is 1 px left of the border, inside the splitter zone. It only marks tracking as
    // pending.
    Host.MouseDown(Screen(border - 1, HeaderY()));
    Host.PumpUntilIdle();
    EXPECT_TRUE(Tree->Header()->States().Contains(hsColumnWidthTrackPending));
    // The first move turns pending into tracking without changing the width, so a press that
    // jitters does not resize.
    Host.MouseMove(Screen(border + 20, HeaderY()));
    Host.PumpUntilIdle();
    EXPECT_EQ(Columns()[1]->Width(), width) << "the first move changes nothing";
    EXPECT_TRUE(Tree->Header()->States().Contains(hsColumnWidthTracking));
    Host.MouseMove(Screen(border + 30, HeaderY()));
    Host.PumpUntilIdle();
    // From the second move on, the width is the pointer's x minus the column's left. With left 100
    // and border 250, a move to 280 gives a width of 180.
    EXPECT_EQ(Columns()[1]->Width(), border + 30 - left);
    // Dragging almost onto the column's own left edge stops at 150, the lower limit the record
    // page gives column 1.
    Host.MouseMove(Screen(left + 5, HeaderY()));
    Host.PumpUntilIdle();
    EXPECT_EQ(Columns()[1]->Width(), 150) << "not below MinWidth";
    int after = -1;
    // The handler is assigned only after the moves, so the release's notification is the only one
    // it can record.
    Tree->OnAfterColumnWidthTracking = [&after](TDTHeader*, TColumnIndex column) { after = column; };
    Host.MouseUp(Screen(left + 5, HeaderY()));
    Host.PumpUntilIdle();
    // Releasing clears every header state and gives the mouse capture back; GetCapture returning 0
    // shows no window holds it.
    EXPECT_TRUE(Tree->Header()->States().Empty());
    EXPECT_EQ(after, 1);
    EXPECT_EQ(plat::GetCapture(), 0);
}

TEST_F(HeaderMouse, TheAutoSizeColumnsBorderMovesItsNeighbour)
{
    // Column 1 becomes the auto-size column, which takes up whatever width the other columns leave
    // in the client.
    Tree->Header()->SetAutoSizeIndex(1);
    Columns()[3]->SetWidth(80);   // no longer auto-sized: room for column 1
    const int border = Border(1);
    const int next = Columns()[2]->Width();
    // Starts just inside the splitter zone; the move to border + 1 only starts tracking, as in the
    // test above.
    Host.MouseDown(Screen(border - 1, HeaderY()));
    Host.MouseMove(Screen(border + 1, HeaderY()));
    // The border moves 20 px left. The auto-size column hands the 20 px to its right neighbour,
    // column 2, so the four widths still add up to the client width.
    Host.MouseMove(Screen(border - 20, HeaderY()));
    Host.MouseUp(Screen(border - 20, HeaderY()));
    Host.PumpUntilIdle();
    EXPECT_EQ(Columns()[2]->Width(), next + 20) << "the neighbour takes the change (widths count from the left border)";
    EXPECT_EQ(Columns()[1]->Width() + Columns()[0]->Width() + Columns()[2]->Width() + Columns()[3]->Width(),
              Tree->ClientWidth())
        << "the auto-size column still fills the client";
}

TEST_F(HeaderMouse, APressMovedWithinTheThresholdIsAClickWithoutSorting)
{
    std::vector<TDTHeaderHitInfo> clicks;
    Tree->OnHeaderClick = [&clicks](TDTHeader*, const TDTHeaderHitInfo& hit) { clicks.push_back(hit); };
    const int middle = Columns()[1]->AbsoluteLeft() + Columns()[1]->Width() / 2;
    // Pressing in the middle of a column, away from any border, gives hsDragPending, a column drag
    // that has not started yet.
    Host.MouseDown(Screen(middle, HeaderY()));
    Host.PumpUntilIdle();
    EXPECT_TRUE(Tree->Header()->States().Contains(hsDragPending));
    // A 3 px move stays within the drag threshold, so the release still counts as a click.
    Host.MouseMove(Screen(middle + 3, HeaderY()));
    Host.MouseUp(Screen(middle + 3, HeaderY()));
    Host.PumpUntilIdle();
    EXPECT_TRUE(Tree->Header()->States().Empty());
    ASSERT_EQ(clicks.size(), 1u);
    // The columns lack coAllowClick in this fixture, so the click names no column and no hit
    // position. No sort column is set and the column keeps its position.
    EXPECT_EQ(clicks[0].Column, NoColumn) << "the columns take no clicks";
    EXPECT_EQ(clicks[0].HitPosition, TDTHeaderHitPositions{hhiNoWhere});
    EXPECT_EQ(Tree->Header()->SortColumn(), NoColumn);
    EXPECT_EQ(Columns()[1]->Position(), 1u);
}

TEST_F(HeaderMouse, DroppingOnTheNeighboursLeftHalfMovesNothingAndShowsNoMark)
{
    std::vector<int> dragged;
    Tree->OnHeaderDragged = [&dragged](TDTHeader*, TColumnIndex column, int) { dragged.push_back(column); };
    // The drag starts 20 px into column 1. Its target is 10 px into column 2, the column right
    // after it.
    const int start = Columns()[1]->AbsoluteLeft() + 20;
    const int neighbourLeftHalf = Columns()[2]->AbsoluteLeft() + 10;
    Host.MouseDown(Screen(start, HeaderY()));
    // The first 10 px move passes the threshold and starts the drag. The second move picks the
    // drop target.
    Host.MouseMove(Screen(start + 10, HeaderY()));
    Host.MouseMove(Screen(neighbourLeftHalf, HeaderY()));
    Host.PumpUntilIdle();
    ASSERT_TRUE(Tree->Header()->States().Contains(hsDragging));
    EXPECT_EQ(Columns().DropTarget(), 2);
    // Dropping before the next column is the dragged column's own place. The mark is therefore not
    // painted and the position stays 1, but OnHeaderDragged still fires once.
    EXPECT_TRUE(Columns().DropBefore());
    // The recording DC keeps every drawing call made through the canvas. A Polygon call among them
    // is taken as the painted drop mark.
    plat::TRecordingDC recorder(nullptr, 800, 40);
    plat::TCanvas canvas(&recorder);
    Columns().PaintHeader(canvas, plat::Rect(0, 0, Columns().TotalWidth(), 15), plat::Point(0, 0));
    EXPECT_TRUE(recorder.CallsNamed("Polygon").empty()) << "no drop mark";
    Host.MouseUp(Screen(neighbourLeftHalf, HeaderY()));
    Host.PumpUntilIdle();
    EXPECT_EQ(Columns()[1]->Position(), 1u);
    EXPECT_EQ(dragged, std::vector<int>{1});

    // Onto the right half of the last column: it moves there.
    Host.AdvanceClock(1000);   // not a double click
    // 10 px inside the last column's right edge is its right half, so the dragged column lands
    // after column 3 at position 3.
    const int lastRightHalf = Columns()[3]->AbsoluteLeft() + Columns()[3]->Width() - 10;
    Host.MouseDown(Screen(start, HeaderY()));
    Host.MouseMove(Screen(start + 10, HeaderY()));
    Host.MouseMove(Screen(lastRightHalf, HeaderY()));
    Host.PumpUntilIdle();
    // This paints again onto the same recorder. The first paint drew no Polygon, so any Polygon
    // found now comes from this paint.
    Columns().PaintHeader(canvas, plat::Rect(0, 0, Columns().TotalWidth(), 15), plat::Point(0, 0));
    EXPECT_FALSE(recorder.CallsNamed("Polygon").empty()) << "a mark where it lands";
    Host.MouseUp(Screen(lastRightHalf, HeaderY()));
    Host.PumpUntilIdle();
    EXPECT_EQ(Columns()[1]->Position(), 3u);
    // After the drop the drag picture is hidden and has left its in-drag state.
    EXPECT_FALSE(Tree->Header()->DragImage()->Visible()) << "the picture is gone";
    EXPECT_FALSE(Tree->Header()->DragImage()->States().Contains(disInDrag));
}

// A dropped column lands after the drag picture has had 50 ms to go.
TEST_F(HeaderMouse, ADropWaitsFiftyMillisecondsBeforeTheColumnMoves)
{
    const int start = Columns()[1]->AbsoluteLeft() + 20;
    const int lastRightHalf = Columns()[3]->AbsoluteLeft() + Columns()[3]->Width() - 10;
    Host.MouseDown(Screen(start, HeaderY()));
    Host.MouseMove(Screen(start + 10, HeaderY()));
    Host.MouseMove(Screen(lastRightHalf, HeaderY()));
    Host.PumpUntilIdle();
    ASSERT_TRUE(Tree->Header()->States().Contains(hsDragging));
    std::vector<std::int64_t> waits;
    {
        // Waits made while this object is in scope are recorded, so only the waits caused by the
        // release below are collected.
        TScopedWaitRecording clock;
        // The release is sent straight to the tree in client coordinates instead of going through
        // the host. Its handling therefore finishes inside the recording scope; the header is not
        // scrolled, so absolute and shown x agree.
        plat::SendMessage(Tree->Handle(), plat::WM_LBUTTONUP, 0, plat::PointToLParam(lastRightHalf, HeaderY()));
        waits = clock.Waits();
    }
    // The drop makes exactly one wait of 50 ms, and the column has moved once the message returns.
    EXPECT_EQ(waits, std::vector<std::int64_t>{50});
    EXPECT_EQ(Columns()[1]->Position(), 3u);
}

// With hoHeaderClickAutoSort a click makes the column the sort column in
// its default direction and sorts the tree; a second click turns the
// direction.
TEST_F(HeaderMouse, AClickSortsByTheColumnAndASecondTurnsTheDirection)
{
    AllowClicks();
    // Expands the whole tree before sorting, so the records under each logger are created and
    // shown.
    Tree->FullExpand();
    Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoHeaderClickAutoSort});
    Columns()[1]->SetDefaultSortDirection(sdDescending);
    // Compares the Pages text as a number for column 2 and counts empty text as 0. Any other
    // column compares as equal. "42" against "7" gives 35, so ascending puts 7 before 42, where a
    // text compare would not.
    Tree->OnCompareNodes = [this](plat::TObject*, PDataNode a, PDataNode b, TColumnIndex column, int& result) {
        const auto pages = [this](PDataNode node) {
            const std::string& text = Tree->GetNodeData<TRecordNodeData>(node)->Pages;
            return text.empty() ? 0 : std::stoi(text);
        };
        result = column == 2 ? pages(a) - pages(b) : 0;
    };
    // Reads the Pages text of the records under the first logger, in their current sibling order,
    // so the order shows the effect of each sort.
    const auto pagesOfFirstLogger = [this] {
        std::vector<std::string> pages;
        for (PDataNode record : Records(0)) {
            pages.push_back(Tree->GetNodeData<TRecordNodeData>(record)->Pages);
        }
        return pages;
    };
    const plat::TPoint pagesColumn = Screen(Columns()[2]->AbsoluteLeft() + 20, HeaderY());
    // This checks the starting order, so the ascending result below can only come from the click.
    ASSERT_EQ(pagesOfFirstLogger(), (std::vector<std::string>{"42", "7", "3"}));
    // The first click on column 2 makes it the sort column, ascending by default, and sorts at
    // once.
    ClickAt(pagesColumn);
    EXPECT_EQ(Tree->Header()->SortColumn(), 2);
    EXPECT_EQ(Tree->Header()->SortDirection(), sdAscending);
    EXPECT_EQ(pagesOfFirstLogger(), (std::vector<std::string>{"3", "7", "42"}));
    ClickAt(pagesColumn);
    EXPECT_EQ(Tree->Header()->SortDirection(), sdDescending) << "turned";
    EXPECT_EQ(pagesOfFirstLogger(), (std::vector<std::string>{"42", "7", "3"}));
    // Switching to column 1 starts from the descending default set for it above, not from the
    // direction column 2 was left in.
    ClickAt(Screen(Columns()[1]->AbsoluteLeft() + 20, HeaderY()));
    EXPECT_EQ(Tree->Header()->SortColumn(), 1);
    EXPECT_EQ(Tree->Header()->SortDirection(), sdDescending) << "the column's default direction";
    // OnCompareNodes is not among the handlers DropHandlers clears in TearDown, so the test clears
    // the sort column and the handler itself.
    Tree->Header()->SetSortColumn(NoColumn);
    Tree->OnCompareNodes = nullptr;
}

// A column's check box is hit where the header painted it: a press there
// does not press the button, and the click toggles the box through
// OnColumnChecking and OnColumnChecked; a refusal keeps the state.
TEST_F(HeaderMouse, AClickOnAColumnsCheckBoxTogglesIt)
{
    AllowClicks();
    // With hoShowImages the header shows column images; the assertion below shows that the check
    // box then counts as the column's image.
    Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoShowImages});
    TDataTreeColumn* column = Columns()[1];
    column->SetCheckBox(true);
    // The pump lets the header lay out again after the check box was added, before ImageRect is
    // read.
    Host.PumpUntilIdle();
    ASSERT_TRUE(column->HasImage());
    std::vector<std::string> events;
    bool allow = true;
    Tree->OnColumnChecking = [&](TDTHeader*, TColumnIndex index, TCheckState& state, bool& allowed) {
        events.push_back("checking " + std::to_string(index) + " to " + std::to_string(state));
        allowed = allow;
    };
    Tree->OnColumnChecked = [&](TDTHeader*, TColumnIndex index) { events.push_back("checked " + std::to_string(index)); };
    std::vector<TDTHeaderHitPositions> hits;
    Tree->OnHeaderClick = [&hits](TDTHeader*, const TDTHeaderHitInfo& hit) { hits.push_back(hit.HitPosition); };
    // The box's middle, from the header band's window coordinates.
    const plat::TRect box = column->ImageRect();
    const plat::TRect band = Tree->HeaderRect();
    // ImageRect is in the header band's window coordinates. Subtracting the band's origin makes it
    // header-local, and subtracting the header height moves it into client coordinates. A box from
    // 4 to 18 with band top 0 and height 20 gives y = 11 - 20 = -9.
    const plat::TPoint onBox = Screen(static_cast<int>((box.Left + box.Right) / 2 - band.Left),
                                      static_cast<int>((box.Top + box.Bottom) / 2 - band.Top) - Tree->Header()->Height());
    Host.MouseDown(onBox);
    Host.PumpUntilIdle();
    // The columns note at the press that it landed on the check box. That note is what keeps the
    // column from being pressed as a button.
    EXPECT_TRUE(Columns().CheckBoxHit()) << "the press is on the box";
    Host.MouseUp(onBox);
    Host.PumpUntilIdle();
    Host.AdvanceClock(1000);
    EXPECT_EQ(column->CheckState(), csCheckedNormal);
    // OnColumnChecking reports the state the box is about to get, and OnColumnChecked follows only
    // when the change was allowed.
    EXPECT_EQ(events, (std::vector<std::string>{"checking 1 to " + std::to_string(csCheckedNormal), "checked 1"}));
    ASSERT_EQ(hits.size(), 1u);
    // One click on the box reports that it is on the column, its icon and its check box at once.
    EXPECT_EQ(hits[0], (TDTHeaderHitPositions{hhiOnColumn, hhiOnIcon, hhiOnCheckbox}));

    // With the refusal, OnColumnChecking is still asked, but no Checked event follows and the
    // state stays checked.
    allow = false;
    events.clear();
    ClickAt(onBox);
    EXPECT_EQ(column->CheckState(), csCheckedNormal) << "refused";
    EXPECT_EQ(events.size(), 1u);

    // Beside the box the column is clicked, not its box.
    events.clear();
    // 20 px left of the column's right edge is off the box. That click reports only hhiOnColumn
    // and asks no check events.
    ClickAt(Screen(column->AbsoluteLeft() + column->Width() - 20, HeaderY()));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(hits.back(), TDTHeaderHitPositions{hhiOnColumn});
    // These handlers capture the test's locals and are not cleared by DropHandlers, so they are
    // unassigned here.
    Tree->OnColumnChecking = nullptr;
    Tree->OnColumnChecked = nullptr;
    Tree->OnHeaderClick = nullptr;
}

// With hoHeightResize the header's bottom border drags the header's
// height; the first move only starts the tracking.
TEST_F(HeaderMouse, DraggingTheBottomBorderChangesTheHeight)
{
    Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoHeightResize});
    const int height = Tree->Header()->Height();
    // Client y -1 is the row just above the client area, which is the header's bottom border.
    const plat::TPoint border = Screen(100, -1);
    int after = 0;
    Tree->OnAfterHeaderHeightTracking = [&after](TDTHeader*) { ++after; };
    Host.MouseDown(border);
    Host.PumpUntilIdle();
    EXPECT_TRUE(Tree->Header()->States().Contains(hsHeightTrackPending));
    // As with column widths, the first move only turns pending into tracking.
    Host.MouseMove(plat::Point(border.X, border.Y + 3));
    Host.PumpUntilIdle();
    EXPECT_EQ(Tree->Header()->Height(), height) << "the first move changes nothing";
    EXPECT_TRUE(Tree->Header()->States().Contains(hsHeightTracking));
    // The pointer is now at client y 8 (-1 + 9), so the header grows by 8.
    Host.MouseMove(plat::Point(border.X, border.Y + 9));
    Host.PumpUntilIdle();
    EXPECT_EQ(Tree->Header()->Height(), height + 8) << "by the pointer's distance below the client's top";
    // The same screen point again: the client area has moved down 8 with the grown header, so the
    // pointer sits on the border and the height stays the same.
    Host.MouseMove(plat::Point(border.X, border.Y + 9));
    Host.PumpUntilIdle();
    EXPECT_EQ(Tree->Header()->Height(), height + 8) << "the client moved down with the border";
    Host.MouseUp(plat::Point(border.X, border.Y + 9));
    Host.PumpUntilIdle();
    // OnAfterHeaderHeightTracking fires once, at the release; it is cleared below because
    // DropHandlers does not unassign it.
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(Tree->Header()->States().Empty());
    Tree->OnAfterHeaderHeightTracking = nullptr;
}

// In a header scrolled to the side the drop goes to the side of the drop
// target the pointer is on.
TEST_F(HeaderMouse, ADropOnAScrolledHeaderGoesToThePointersSide)
{
    // Without hoAutoResize the column widths stay as set. A 300 px last column then makes the
    // header wider than the client, which lets it scroll to the side.
    Tree->Header()->SetOptions(Tree->Header()->Options() - TDTHeaderOptions{hoAutoResize});
    Columns()[3]->SetWidth(300);
    Host.PumpUntilIdle();
    // The offset is given as a negative x. The test reads the resulting offset back as a positive
    // EffectiveOffsetX instead of assuming 100.
    Tree->SetOffsetX(-100);
    Host.PumpUntilIdle();
    const int offset = Tree->EffectiveOffsetX();
    // More than half of column 2 must be scrolled off, so its shown halves and its unscrolled
    // halves give different answers.
    ASSERT_GT(offset, Columns()[2]->Width() / 2) << "scrolled by more than half the drop target";
    // Left is where the column is shown, after scrolling. Points for the mouse are taken from it,
    // not from AbsoluteLeft.
    const int shownLeft = Columns()[2]->Left();   // scrolled
    ASSERT_EQ(shownLeft, Columns()[2]->AbsoluteLeft() - offset);
    const int start = Columns()[1]->Left() + 20;
    const int leftHalf = shownLeft + 10;
    Host.MouseDown(Screen(start, HeaderY()));
    Host.MouseMove(Screen(start + 10, HeaderY()));
    Host.MouseMove(Screen(leftHalf, HeaderY()));
    Host.PumpUntilIdle();
    ASSERT_TRUE(Tree->Header()->States().Contains(hsDragging));
    EXPECT_EQ(Columns().DropTarget(), 2);
    // The pointer is 10 px into column 2 as shown, so the drop goes before it.
    EXPECT_TRUE(Columns().DropBefore()) << "the left half as shown";
    const int rightHalf = shownLeft + Columns()[2]->Width() - 10;
    Host.MouseMove(Screen(rightHalf, HeaderY()));
    Host.PumpUntilIdle();
    EXPECT_FALSE(Columns().DropBefore());
    Host.MouseUp(Screen(rightHalf, HeaderY()));
    Host.PumpUntilIdle();
    // Dropping after column 2 swaps the two columns' positions.
    EXPECT_EQ(Columns()[1]->Position(), 2u) << "after the drop target";
    EXPECT_EQ(Columns()[2]->Position(), 1u);
}

// The header's menu: PopupMenu unless the tree's OnGetPopupMenu names
// another (asked for the column under the pointer, without a node).
TEST_F(HeaderMouse, TheHeaderMenuIsAskedOfTheTree)
{
    // Both menus are owned by the form, so the form frees whichever one the test does not delete
    // itself.
    auto* own = new plat::TPopupMenu(Form);
    auto* asked = new plat::TPopupMenu(Form);
    int ownOpened = 0;
    int askedOpened = 0;
    own->OnPopup = [&ownOpened](plat::TObject*) { ++ownOpened; };
    asked->OnPopup = [&askedOpened](plat::TObject*) { ++askedOpened; };
    Tree->Header()->SetPopupMenu(own);
    std::vector<TColumnIndex> columns;
    // The handler checks that the header asks without a node and passes in the header's own menu.
    // It records the column and hands back the other menu.
    Tree->OnGetPopupMenu = [&](plat::TObject*, PDataNode node, TColumnIndex column, plat::TPoint, bool&,
                               plat::TComponent*& menu) {
        EXPECT_EQ(node, nullptr);
        EXPECT_EQ(menu, own) << "it comes in as the header's menu";
        columns.push_back(column);
        menu = asked;
    };
    Host.Script([this] { Host.Key(plat::VK_ESCAPE); });
    Host.Click(Screen(Columns()[2]->AbsoluteLeft() + 20, HeaderY()), plat::THostButton::Right);
    Host.PumpUntilIdle();
    // The right click over column 2 asks once for that column, and only the menu handed back is
    // opened.
    EXPECT_EQ(columns, std::vector<TColumnIndex>{2});
    EXPECT_EQ(askedOpened, 1);
    EXPECT_EQ(ownOpened, 0);
    Tree->OnGetPopupMenu = nullptr;

    // A menu freed elsewhere is dropped from the header.
    delete own;
    // Deleting the header's menu elsewhere leaves the header without a menu instead of holding on
    // to the freed one.
    EXPECT_EQ(Tree->Header()->PopupMenu(), nullptr);
}

// One picture of it all: a header scrolled to the side with column check
// boxes, an editor that followed a column resize, and a column dragged
// with its drop mark.
TEST_F(HeaderMouse, APictureOfAScrolledHeaderWithCheckBoxesAnEditorAndADrag)
{
    AllowClicks();
    Tree->Header()->SetOptions(Tree->Header()->Options() - TDTHeaderOptions{hoAutoResize} +
                               TDTHeaderOptions{hoShowImages});
    Columns()[1]->SetCheckBox(true);
    Columns()[2]->SetCheckBox(true);
    Columns()[2]->SetCheckState(csCheckedNormal);
    Columns()[3]->SetWidth(300);
    Tree->FullExpand();
    // toEditable lets EditNode open the string editor on a cell.
    Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + TDTMiscOptions{toEditable});
    Host.PumpUntilIdle();
    // Takes the second record under the first logger; the whole tree was expanded just above.
    const PDataNode record = Records(0)[1];
    ASSERT_TRUE(Tree->EditNode(record, 2));
    // The header is scrolled 60 px before column 1 grows by 30, which pushes the edited cell in
    // column 2 to the right.
    Tree->SetOffsetX(-60);
    ASSERT_EQ(Tree->EffectiveOffsetX(), 60);
    Columns()[1]->SetWidth(Columns()[1]->Width() + 30);
    Host.PumpUntilIdle();
    const auto link = std::dynamic_pointer_cast<TStringEditLink>(Tree->EditLink());
    ASSERT_TRUE(link && link->Edit());
    // The editor's left is the cell's display rect left, clamped at 0 for a cell that is partly
    // scrolled off the left edge.
    EXPECT_EQ(link->Edit()->Left(), std::max<int>(0, static_cast<int>(Tree->GetDisplayRect(record, 2, true, true).Left)))
        << "the editor followed its cell";

    // Column 3 is dragged leftward, in shown coordinates, onto the right half of column 1, so it
    // is to land after column 1.
    const int start = Columns()[3]->Left() + 40;
    const int target = Columns()[1]->Left() + Columns()[1]->Width() - 10;
    Host.MouseDown(Screen(start, HeaderY()));
    Host.MouseMove(Screen(start - 10, HeaderY()));
    Host.MouseMove(Screen(target, HeaderY()));
    Host.PumpUntilIdle();
    ASSERT_TRUE(Tree->Header()->States().Contains(hsDragging));
    EXPECT_EQ(Columns().DropTarget(), 1);
    EXPECT_FALSE(Columns().DropBefore());
    // The screen is captured while the drag is still going, so the picture holds the drop mark.
    // SaveShot writes it only when QEL_SCREENSHOT_DIR names a folder.
    const auto screen = Host.CaptureScreen();
    SaveShot(*screen, "tree_scrolled_header_checks_editor_drag");
    Host.MouseUp(Screen(target, HeaderY()));
    Host.PumpUntilIdle();
    // The release completes the drag, and the edit is cancelled so no editor stays open when the
    // fixture tears down.
    Tree->CancelEditNode();
}

TEST_F(HeaderMouse, TheHeaderTimerResetsHotAndPressedColumns)
{
    // With hoHotTrack the header keeps track of the column under the pointer.
    Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoHotTrack});
    const int middle = Columns()[1]->AbsoluteLeft() + 30;
    Host.MouseMove(Screen(middle, HeaderY()));
    Host.PumpUntilIdle();
    EXPECT_EQ(Columns().HoverIndex(), 1);
    // Moving into the rows (client y 60) leaves the header, but the hot column is reset by the
    // header timer, not by the move.
    Host.MouseMove(Screen(middle, 60));
    Host.PumpUntilIdle();
    // At 49 ms the column is still hot. One more millisecond clears both the hot and the pressed
    // column index to -1.
    Host.AdvanceClock(49);
    EXPECT_EQ(Columns().HoverIndex(), 1);
    Host.AdvanceClock(1);
    EXPECT_EQ(Columns().HoverIndex(), -1);
    EXPECT_EQ(Columns().DownIndex(), -1);
}

TEST_F(HeaderMouse, EscapeAndFocusLossEndTrackingAndReleaseTheMouse)
{
    // The tree takes the focus so the Escape key goes to it, and so losing the focus can be tested
    // below.
    Tree->SetFocus();
    int after = 0;
    Tree->OnAfterColumnWidthTracking = [&after](TDTHeader*, TColumnIndex) { ++after; };
    const int border = Border(0);
    Host.MouseDown(Screen(border - 1, HeaderY()));
    Host.MouseMove(Screen(border + 2, HeaderY()));
    Host.MouseMove(Screen(border + 9, HeaderY()));
    Host.PumpUntilIdle();
    ASSERT_TRUE(Tree->Header()->States().Contains(hsColumnWidthTracking));
    // Escape during width tracking ends it at once. States are cleared, capture is released, and
    // the after-tracking notification comes once.
    Host.KeyDown(plat::VK_ESCAPE);
    Host.PumpUntilIdle();
    EXPECT_TRUE(Tree->Header()->States().Empty());
    EXPECT_EQ(plat::GetCapture(), 0);
    EXPECT_EQ(after, 1);
    // The key and the button are released so the host holds nothing pressed when the next gesture
    // starts.
    Host.KeyUp(plat::VK_ESCAPE);
    Host.MouseUp(Screen(border + 9, HeaderY()));
    Host.PumpUntilIdle();

    // A drag ended by the focus going elsewhere.
    const int start = Columns()[2]->AbsoluteLeft() + 20;
    Host.MouseDown(Screen(start, HeaderY()));
    Host.MouseMove(Screen(start + 10, HeaderY()));
    Host.MouseMove(Screen(start + 30, HeaderY()));
    Host.PumpUntilIdle();
    ASSERT_TRUE(Tree->Header()->States().Contains(hsDragging));
    // Sent straight to the tree, WM_KILLFOCUS is handled before the call returns, so no pump is
    // needed. The drag ends, capture goes and the drop target falls back to -1.
    plat::SendMessage(Tree->Handle(), plat::WM_KILLFOCUS, 0, 0);
    EXPECT_TRUE(Tree->Header()->States().Empty());
    EXPECT_EQ(plat::GetCapture(), 0);
    EXPECT_EQ(Columns().DropTarget(), -1);
}

// ---- a tree whose header operations are its own ----

// What the overriding tree, header and columns noted, and what they are
// told to decide.
struct TDispatchLog {
    // Each overridden operation adds its name, with its column where it has one, in the order the
    // header's handling calls it.
    std::vector<std::string> Calls;
    int HeaderClicks = 0;
    // Set by a test to make the tree's DoHeaderDragging refuse after the base has been asked.
    bool RefuseColumnDrag = false;
    // Set by a test to make the header's DoColumnWidthTracking refuse after the base has been
    // asked.
    bool RefuseWidthTracking = false;
    // The column whose border the columns refuse as a splitter; NoColumn refuses none.
    TColumnIndex RefusedBorder = NoColumn;
    std::optional<plat::TCursor> HeaderCursor;   // unset: the header's choice stays

    void Note(const std::string& call) { Calls.push_back(call); }
    // Formats a call as name and value joined by a space, such as "dragging 1", which are the
    // strings the tests expect.
    void Note(const std::string& call, int value) { Calls.push_back(call + " " + std::to_string(value)); }
};

// Declared ahead so the columns and header classes can reach the log of the tree that owns them,
// before that tree class is defined.
TDispatchLog& LogOf(TBaseDataTree* tree);

// Any button other than left or right is reported as "middle".
const char* ButtonName(plat::TMouseButton button)
{
    return button == plat::mbLeft ? "left" : button == plat::mbRight ? "right" : "middle";
}

// Columns whose splitter check writes to the log and can refuse one chosen border.
class TDispatchColumns : public TDataTreeColumns {
    PLAT_CLASS(TDispatchColumns, TDataTreeColumns)
public:
    explicit TDispatchColumns(TDTHeader* header) : TDataTreeColumns(header) {}

protected:
    void DoCanSplitterResize(plat::TPoint p, TColumnIndex column, bool& allowed) override
    {
        TDispatchLog& log = LogOf(TreeView());
        log.Note("column border", column);
        TDataTreeColumns::DoCanSplitterResize(p, column, allowed);
        // The base's answer stays in force, and RefusedBorder can only turn an allowed border into
        // a refused one.
        allowed = allowed && column != log.RefusedBorder;
    }
};

class TDispatchHeader : public TDTHeader {
    PLAT_CLASS(TDispatchHeader, TDTHeader)
public:
    // CreateColumns is called from this constructor, where GetColumnsClass already resolves to
    // this class's override. During TDTHeader's own construction a virtual call would resolve to
    // the base's.
    explicit TDispatchHeader(TBaseDataTree* owner) : TDTHeader(owner) { CreateColumns(); }
    plat::TClass GetColumnsClass() const override { return TDispatchColumns::StaticClass(); }

protected:
    // Each override below notes its call and then defers to TDTHeader. Results pass through
    // unchanged, except where the log asks for a refusal.
    TDispatchLog& Log() const { return LogOf(Treeview()); }
    void DoAfterAutoFitColumn(TColumnIndex column) override
    {
        Log().Note("after auto fit", column);
        TDTHeader::DoAfterAutoFitColumn(column);
    }
    void DoAfterColumnWidthTracking(TColumnIndex column) override
    {
        Log().Note("after width tracking", column);
        TDTHeader::DoAfterColumnWidthTracking(column);
    }
    void DoAfterHeightTracking() override
    {
        Log().Note("after height tracking");
        TDTHeader::DoAfterHeightTracking();
    }
    bool DoBeforeAutoFitColumn(TColumnIndex column, TSmartAutoFitType& smartAutoFitType) override
    {
        Log().Note("before auto fit", column);
        return TDTHeader::DoBeforeAutoFitColumn(column, smartAutoFitType);
    }
    void DoBeforeColumnWidthTracking(TColumnIndex column, plat::TShiftState shift) override
    {
        Log().Note("before width tracking", column);
        TDTHeader::DoBeforeColumnWidthTracking(column, shift);
    }
    void DoBeforeHeightTracking(plat::TShiftState shift) override
    {
        Log().Note("before height tracking");
        TDTHeader::DoBeforeHeightTracking(shift);
    }
    void DoCanSplitterResize(plat::TPoint p, bool& allowed) override
    {
        Log().Note("header border");
        TDTHeader::DoCanSplitterResize(p, allowed);
    }
    bool DoColumnWidthDblClickResize(TColumnIndex column, plat::TPoint p, plat::TShiftState shift) override
    {
        Log().Note("width double click", column);
        return TDTHeader::DoColumnWidthDblClickResize(column, p, shift);
    }
    bool DoColumnWidthTracking(TColumnIndex column, plat::TShiftState shift, plat::TPoint& trackPoint,
                               plat::TPoint p) override
    {
        Log().Note("width tracking", column);
        // The base runs and returns first, and the refusal is combined afterwards, so the base's
        // tracking work is still done but its answer is overruled.
        return TDTHeader::DoColumnWidthTracking(column, shift, trackPoint, p) && !Log().RefuseWidthTracking;
    }
    bool DoHeightTracking(plat::TPoint& p, plat::TShiftState shift) override
    {
        Log().Note("height tracking");
        return TDTHeader::DoHeightTracking(p, shift);
    }
    bool DoHeightDblClickResize(plat::TPoint& p, plat::TShiftState shift) override
    {
        Log().Note("height double click");
        return TDTHeader::DoHeightDblClickResize(p, shift);
    }
    bool DragTo(plat::TPoint p) override
    {
        // The drop target is read after the base has moved the drag; "drag to -1" means the
        // pointer is over no column.
        const bool drawn = TDTHeader::DragTo(p);
        Log().Note("drag to", Columns().DropTarget());
        return drawn;
    }
};

class TDispatchTree : public TTestTree {
public:
    // Creates the header from this constructor so that GetHeaderClass resolves to this class's
    // override, for the same reason as CreateColumns above.
    explicit TDispatchTree(plat::TComponent* owner) : TTestTree(owner) { CreateHeader(); }
    plat::TClass GetHeaderClass() const override { return TDispatchHeader::StaticClass(); }

    // The one log that this tree and its header and columns all write to, through LogOf.
    TDispatchLog Log;

protected:
    void DoColumnClick(TColumnIndex column, plat::TShiftState shift) override
    {
        Log.Note("column click", column);
        TTestTree::DoColumnClick(column, shift);
    }
    void DoColumnDblClick(TColumnIndex column, plat::TShiftState shift) override
    {
        Log.Note("column double click", column);
        TTestTree::DoColumnDblClick(column, shift);
    }
    void DoGetHeaderCursor(plat::TCursor& cursor) override
    {
        Log.Note("header cursor");
        TTestTree::DoGetHeaderCursor(cursor);
        // An unset HeaderCursor keeps the cursor the base chose; a set one replaces it, crDefault
        // included.
        cursor = Log.HeaderCursor.value_or(cursor);
    }
    void DoHeaderClick(const TDTHeaderHitInfo& hitInfo) override
    {
        // Header clicks are counted apart from the call list, so a test can check the count
        // without matching strings.
        ++Log.HeaderClicks;
        Log.Note("header click", hitInfo.Column);
        TTestTree::DoHeaderClick(hitInfo);
    }
    void DoHeaderDblClick(const TDTHeaderHitInfo& hitInfo) override
    {
        Log.Note("header double click", hitInfo.Column);
        TTestTree::DoHeaderDblClick(hitInfo);
    }
    void DoHeaderDragged(TColumnIndex column, int oldPosition) override
    {
        Log.Note("dragged", column);
        TTestTree::DoHeaderDragged(column, oldPosition);
    }
    void DoHeaderDraggedOut(TColumnIndex column, plat::TPoint dropPosition) override
    {
        Log.Note("dragged out", column);
        TTestTree::DoHeaderDraggedOut(column, dropPosition);
    }
    bool DoHeaderDragging(TColumnIndex column) override
    {
        Log.Note("dragging", column);
        // The base is asked first, and the refusal can only turn its yes into a no.
        return TTestTree::DoHeaderDragging(column) && !Log.RefuseColumnDrag;
    }
    void DoHeaderMouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override
    {
        Log.Note(std::string("mouse down ") + ButtonName(button));
        TTestTree::DoHeaderMouseDown(button, shift, x, y);
    }
    void DoHeaderMouseMove(plat::TShiftState shift, int x, int y) override
    {
        Log.Note("mouse move");
        TTestTree::DoHeaderMouseMove(shift, x, y);
    }
    void DoHeaderMouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override
    {
        Log.Note(std::string("mouse up ") + ButtonName(button));
        TTestTree::DoHeaderMouseUp(button, shift, x, y);
    }
};

TDispatchLog& LogOf(TBaseDataTree* tree)
{
    // dynamic_cast to a reference throws std::bad_cast when the tree is not a TDispatchTree, so
    // the dispatch classes work only inside this tree.
    return dynamic_cast<TDispatchTree&>(*tree).Log;
}

// These pair with the PLAT_CLASS declarations in the two classes, which provide the StaticClass
// and ClassType values the tests compare.
PLAT_DEFINE_CLASS(TDispatchColumns, TDataTreeColumns)
PLAT_DEFINE_CLASS(TDispatchHeader, TDTHeader)

// Empty when every expected call shows in calls in this order; else which
// one is missing, and the calls.
std::string MissingInOrder(const std::vector<std::string>& calls, const std::vector<std::string>& expected)
{
    // Checks whether the expected calls appear as a subsequence of the calls, in order; other
    // calls may come in between.
    auto at = calls.begin();
    for (const std::string& call : expected) {
        // The search resumes after the previous match, so order matters and a repeated expectation
        // needs its own later match. Calls {a, b, a} satisfy {a, a} but not {b, b}.
        at = std::find(at, calls.end(), call);
        if (at == calls.end()) {
            std::string all;
            for (const std::string& each : calls) {
                all += "\n  " + each;
            }
            // The message lists every recorded call on its own indented line after the missing
            // one's name.
            return "missing \"" + call + "\" in" + all;
        }
        ++at;
    }
    return {};
}

// The record page on a tree, header and columns that override the header
// operations; its columns take clicks.
class HeaderDispatch : public HeaderMouse {
protected:
    // The maker makes the fixture build a TDispatchTree, and that tree in turn builds the dispatch
    // header and columns.
    HeaderDispatch() : HeaderMouse([](plat::TComponent* owner) { return new TDispatchTree(owner); })
    {
        // The columns take clicks, so clicks report the column under the pointer instead of
        // NoColumn.
        AllowClicks();
    }

    // The static_cast holds because the constructor only ever makes a TDispatchTree.
    TDispatchLog& Log() { return static_cast<TDispatchTree*>(Tree)->Log; }
    int Middle(TColumnIndex column) { return Columns()[column]->AbsoluteLeft() + Columns()[column]->Width() / 2; }
    // The 10 px first move passes the drag threshold, which a 3 px move does not, so the move to
    // the target already carries the column along.
    void Drag(plat::TPoint from, plat::TPoint to)
    {
        Host.MouseDown(from);
        Host.MouseMove(plat::Point(from.X + 10, from.Y));
        Host.MouseMove(to);
        Host.MouseUp(to);
        Host.PumpUntilIdle();
    }
    // Presses 1 px inside the splitter zone, makes the starting move, and then moves the border by
    // dx from where it was.
    void DragBorder(TColumnIndex column, int dx)
    {
        const int border = Border(column);
        Host.MouseDown(Screen(border - 1, HeaderY()));
        Host.MouseMove(Screen(border + 1, HeaderY()));
        Host.MouseMove(Screen(border + dx, HeaderY()));
        Host.MouseUp(Screen(border + dx, HeaderY()));
        Host.PumpUntilIdle();
    }
};

TEST_F(HeaderDispatch, TheTreeAndTheHeaderMadeThroughItsClassAreTheOverridingOnes)
{
    EXPECT_EQ(Tree->Header()->ClassType(), TDispatchHeader::StaticClass());
    EXPECT_EQ(Columns().ClassType(), TDispatchColumns::StaticClass());
}

// Every gesture over the header goes through the tree's, the header's and
// the columns' operations, in the order the handling reaches them.
TEST_F(HeaderDispatch, EveryGestureGoesThroughTheOperations)
{
    // Each case adds and removes header options relative to the options the fixture started with,
    // runs one gesture, and lists calls that must appear in order.
    struct TCase {
        const char* name;
        TDTHeaderOptions added;
        TDTHeaderOptions removed;
        std::function<void()> gesture;
        std::vector<std::string> calls;
    };
    const TDTHeaderOptions initial = Tree->Header()->Options();
    const std::vector<TCase> cases = {
        {"moving over the header", {}, {},
         [&] { Host.MouseMove(Screen(Middle(1), HeaderY())); },
         {"mouse move"}},
        {"pointing at a column border", {}, {},
         [&] { Host.MouseMove(Screen(Border(1), HeaderY())); },
         {"column border 1", "header cursor"}},
        {"dragging a column border", {}, {},
         [&] { DragBorder(1, 20); },
         {"column border 1", "before width tracking 1", "width tracking 1", "mouse up left",
          "after width tracking 1"}},
        {"dragging the bottom border", {hoHeightResize}, {},
         [&] { Drag(Screen(100, -1), Screen(100, 8)); },
         {"header border", "before height tracking", "height tracking", "mouse up left", "after height tracking"}},
        {"a click on a column", {}, {},
         [&] { ClickAt(Screen(Middle(2), HeaderY())); },
         {"header click 2", "mouse up left"}},
        {"a press where nothing drags", {}, {hoDrag},
         [&] { ClickAt(Screen(Middle(2), HeaderY())); },
         {"mouse down left", "header click 2", "mouse up left"}},
        {"a right click", {}, {},
         [&] { Host.Click(Screen(Middle(2), HeaderY()), plat::THostButton::Right); },
         {"mouse down right", "header click 2", "mouse up right"}},
        {"a double click on a column", {}, {},
         [&] { Host.DoubleClick(Screen(Middle(2), HeaderY())); },
         {"header click 2", "header double click 2"}},
        {"a double click on a column border", {hoDblClickResize}, {},
         [&] { Host.DoubleClick(Screen(Border(1), HeaderY())); },
         {"width double click 1", "before auto fit 1", "after auto fit 1"}},
        {"a double click on the bottom border", {hoHeightDblClickResize}, {},
         [&] { Host.DoubleClick(Screen(100, -1)); },
         {"height double click"}},
        {"dropping a column on another", {}, {},
         [&] { Drag(Screen(Middle(1), HeaderY()), Screen(Border(3) - 10, HeaderY())); },
         {"dragging 1", "drag to 3", "dragged 1", "mouse up left"}},
        {"dropping a column beside the tree", {}, {},
         [&] { Drag(Screen(Middle(0), HeaderY()), Screen(Middle(0), Tree->ClientHeight() + 40)); },
         {"dragging 0", "drag to -1", "dragged out 0", "mouse up left"}},
        {"a click, then a click and a double click in the clicked column's cells", {}, {},
         [&] {
             // A plain click on column 0's header, without ClickAt's wait afterwards.
             Host.MouseDown(Screen(Middle(0), HeaderY()));
             Host.MouseUp(Screen(Middle(0), HeaderY()));
             Host.PumpUntilIdle();
             // ClickAt's 1000 ms advance keeps the double click that follows from pairing with
             // this click on the cell.
             ClickAt(ScreenPointOf(Loggers[0], 40));
             Host.DoubleClick(ScreenPointOf(Loggers[1], 40));
         },
         {"header click 0", "column click 0", "column double click 0"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Options are reset from the starting set for every case, so options added by one case do
        // not carry into the next.
        Tree->Header()->SetOptions(initial + c.added - c.removed);
        Host.AdvanceClock(1000);   // no double click with the case before
        Log().Calls.clear();
        c.gesture();
        Host.PumpUntilIdle();
        // Only the order of the listed calls is checked; other calls, such as header cursor or
        // mouse move, may come between them.
        EXPECT_EQ(MissingInOrder(Log().Calls, c.calls), "");
        // Every gesture must leave the header with no state behind.
        EXPECT_TRUE(Tree->Header()->States().Empty());
    }
}

TEST_F(HeaderDispatch, ARefusedColumnDragStaysAPressAndMovesNothing)
{
    // With the drag refused, the header stays in hsDragPending and no drag picture is shown.
    Log().RefuseColumnDrag = true;
    const plat::TPoint target = Screen(Border(3) - 10, HeaderY());
    Host.MouseDown(Screen(Middle(1), HeaderY()));
    Host.MouseMove(Screen(Middle(1) + 10, HeaderY()));
    Host.MouseMove(target);
    Host.PumpUntilIdle();
    EXPECT_EQ(Tree->Header()->States(), THeaderStates{hsDragPending});
    EXPECT_FALSE(Tree->Header()->DragImage()->Visible());
    Host.MouseUp(target);
    Host.PumpUntilIdle();
    EXPECT_EQ(Columns()[1]->Position(), 1u);
    // The release over another place still ends as a header click, but one that names no column.
    EXPECT_EQ(MissingInOrder(Log().Calls, {"dragging 1", "header click -1"}), "") << "released elsewhere: no column";
    // A refused drag never reports that the column was dragged.
    EXPECT_EQ(std::count(Log().Calls.begin(), Log().Calls.end(), "dragged 1"), 0);
}

TEST_F(HeaderDispatch, ARefusedWidthTrackingKeepsTheWidth)
{
    // The refusal keeps the width, yet the before and after notifications still come around the
    // refused tracking.
    Log().RefuseWidthTracking = true;
    const int width = Columns()[1]->Width();
    DragBorder(1, 30);
    EXPECT_EQ(Columns()[1]->Width(), width);
    EXPECT_EQ(MissingInOrder(Log().Calls, {"before width tracking 1", "width tracking 1", "after width tracking 1"}),
              "");
    Log().RefuseWidthTracking = false;
    // The clock is advanced so the second press on the border does not pair with the first as a
    // double click.
    Host.AdvanceClock(1000);
    DragBorder(1, 30);
    EXPECT_EQ(Columns()[1]->Width(), width + 30) << "allowed again";
}

TEST_F(HeaderDispatch, ABorderTheColumnsRefuseIsPressedAsAColumn)
{
    // With border 1 refused as a splitter, a press inside its zone starts a column drag instead of
    // width tracking.
    Log().RefusedBorder = 1;
    Host.MouseDown(Screen(Border(1) - 1, HeaderY()));
    Host.PumpUntilIdle();
    EXPECT_EQ(Tree->Header()->States(), THeaderStates{hsDragPending});
    EXPECT_EQ(MissingInOrder(Log().Calls, {"column border 1"}), "");
    Host.MouseUp(Screen(Border(1) - 1, HeaderY()));
    Host.PumpUntilIdle();
}

// Only the first press of a double click counts as a click.
TEST_F(HeaderDispatch, TheTreeCountsTheHeaderClicks)
{
    // Three single clicks with ClickAt's wait between them count three clicks.
    for (TColumnIndex column : {0, 2, 3}) {
        ClickAt(Screen(Middle(column), HeaderY()));
    }
    EXPECT_EQ(Log().HeaderClicks, 3);
    // The double click adds one click, for its first press only.
    Host.DoubleClick(Screen(Middle(1), HeaderY()));
    Host.PumpUntilIdle();
    EXPECT_EQ(Log().HeaderClicks, 4);
}

TEST_F(HeaderDispatch, TheTreeChoosesTheCursorOverAColumnBorder)
{
    struct TCase {
        const char* name;
        std::optional<plat::TCursor> chosen;
        plat::TCursor shown;
    };
    const TCase cases[] = {
        {"the header's own", std::nullopt, plat::crHSplit},
        {"a hand", plat::crHandPoint, plat::crHandPoint},
        {"the default: left to the tree", plat::crDefault, plat::crDefault},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Log().HeaderCursor = c.chosen;
        // The pointer first goes into the rows so that each case moves onto the border afresh from
        // outside the header.
        Host.MouseMove(Screen(Middle(1), 60));
        Host.MouseMove(Screen(Border(1), HeaderY()));
        Host.PumpUntilIdle();
        // The host's cursor is compared with the screen's cursor for the expected kind. A chosen
        // crDefault shows as the default, and nothing chosen shows the header's split cursor.
        EXPECT_EQ(Host.Cursor(), plat::Screen->Cursors(c.shown));
    }
}

} // namespace
} // namespace qel::tree_test
