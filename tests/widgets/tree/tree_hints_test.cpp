// The data tree's timers, focus loss, hint decisions and pop-up menus:
// no change timer without a change delay, what losing the focus ends,
// tooltips for cut-off cells only, no new hint inside the current one's
// area, no hints while the mouse is held, the header's cut captions, and
// menus asked of a node and its ancestors.
#include "tests/widgets/tree/record_tree_fixture.h"

#include "platform/controls/clipboard.h"
#include "platform/controls/control_messages.h"
#include "platform/controls/hint_window.h"
#include "platform/controls/window.h"
#include "platform/controls/window_input.h"
#include "platform/timers.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/pixel_surface.h"
#include "platform/controls/virtual_keys.h"
#include "widgets/tree/data_tree_errors.h"
#include "widgets/tree/tree_hint_window.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <vector>

namespace qel::tree_test {
namespace {

// Fixture with a 660 by 330 tree on a 700 by 400 form, set up as the record page and filled with
// SerialsABA. It expands logger 0 and SelectAll(0), so the records under it have rows, turns hints
// on and focuses the tree.
class TreeHints : public RecordTreeTest {
protected:
    TreeHints()
    {
        Form->SetBounds(0, 0, 700, 400);
        ShowForm();
        Tree->SetBounds(0, 0, 660, 330);
        SetUpAsRecordPage();
        Fill(SerialsABA);
        Tree->SetExpanded(Loggers[0], true);
        Tree->SetExpanded(SelectAll(0), true);
        Tree->SetShowHint(true);
        // The tree takes the focus, so typed keys reach it and WM_KILLFOCUS later has something to
        // end.
        Tree->SetFocus();
        Host.PumpUntilIdle();
    }

    // Asks the tree for a hint at a client point; true when it shows one.
    bool AskHint(plat::TPoint client, plat::THintInfo& info)
    {
        // info is reset on every ask, so a HintStr from a previous call cannot make a refused ask
        // look answered.
        info = plat::THintInfo{};
        info.HintControl = Tree;
        info.CursorPos = client;
        info.HintPos = Tree->ClientToScreen(client);
        // CM_HINTSHOW returns 0 when the tree accepts the hint. Any other result means it
        // declined.
        return plat::SendMessage(Tree->Handle(), plat::CM_HINTSHOW, 0, reinterpret_cast<plat::LPARAM>(&info)) == 0;
    }
    plat::TPoint CellPoint(PDataNode node, TColumnIndex column)
    {
        // The point lies 3 pixels inside the left of the cell's text rect, at its vertical middle.
        const plat::TRect r = Tree->GetDisplayRect(node, column, true);
        return plat::Point(static_cast<int>(r.Left) + 3, static_cast<int>((r.Top + r.Bottom) / 2));
    }
};

// Tooltips of a tree that shows hints appear without the usual pause.
TEST_F(TreeHints, TooltipsAppearWithoutAPause)
{
    // Only a tree that shows hints in hmTooltip mode sets the pause to 0. Every other combination
    // leaves the 500 untouched.
    struct TCase {
        bool showHint;
        TDTHintMode mode;
        int pause;
    };
    const TCase cases[] = {
        {true, hmTooltip, 0}, {false, hmTooltip, 500}, {true, hmHint, 500}, {true, hmHintAndDefault, 500}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.showHint);
        Tree->SetShowHint(c.showHint);
        Tree->SetHintMode(c.mode);
        // The pause starts at 500 in each case, so an untouched value reads back as 500.
        int pause = 500;
        // Perform delivers the message straight to the control, which writes the pause through the
        // pointer in lParam.
        Tree->Perform(plat::CM_HINTSHOWPAUSE, 0, reinterpret_cast<plat::LPARAM>(&pause));
        EXPECT_EQ(pause, c.pause);
    }
}

TEST_F(TreeHints, NoChangeTimerWithoutADelayAndFocusLossEndsWhatIsPending)
{
    int changes = 0;
    Tree->OnChange = [&changes](plat::TObject*, PDataNode) { ++changes; };
    Tree->SetSelected(Records(0)[0], true);
    EXPECT_GE(changes, 1) << "at once";
    // KillTimer returns false when no timer with that ID exists, which shows OnChange fired
    // without a change timer.
    EXPECT_FALSE(plat::KillTimer(Tree->Handle(), ChangeTimer)) << "timer 5 never ran";

    // With isAll, typing a letter starts an incremental search and its timer.
    Tree->SetIncrementalSearch(isAll);
    Tree->SetFocusedNode(Loggers[0]);
    Host.TypeText("Q");
    Host.PumpUntilIdle();
    ASSERT_TRUE(Tree->TreeStates().Contains(tsIncrementalSearching));
    // Two more pending states are set directly, so the test shows that losing the focus clears
    // them as well.
    Tree->DoStateChange({tsEditPending, tsNodeHeightTracking});
    // The message is sent directly, so the focus loss happens at once without moving the focus
    // elsewhere.
    plat::SendMessage(Tree->Handle(), plat::WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(Tree->TreeStates().Contains(tsIncrementalSearching));
    EXPECT_FALSE(Tree->TreeStates().Contains(tsEditPending));
    EXPECT_FALSE(Tree->TreeStates().Contains(tsNodeHeightTracking));
    EXPECT_EQ(Tree->SearchBuffer(), "");
    EXPECT_FALSE(plat::KillTimer(Tree->Handle(), SearchTimer)) << "the search timer is stopped";
}

TEST_F(TreeHints, TooltipsShowOnlyForCutCellsAndNotAgainInsideTheirArea)
{
    Tree->SetHintMode(hmTooltip);
    plat::THintInfo info;
    EXPECT_FALSE(AskHint(CellPoint(Records(0)[0], 1), info)) << "the start time fits its column";
    TDataTreeColumn* time = Tree->Header()->Columns()[1];
    // The minimum width is lowered first, so the column can really be cut down to 60 pixels.
    time->SetMinWidth(10);
    time->SetWidth(60);
    ASSERT_TRUE(AskHint(CellPoint(Records(0)[0], 1), info));
    EXPECT_EQ(info.HintStr, "17.05.2024 08:30:00") << "the whole text";
    // This is the rect the hint is placed at and that the tree keeps as its last hint rect.
    const plat::TRect text = Tree->GetDisplayRect(Records(0)[0], 1, true, true, true);
    EXPECT_EQ(info.HintPos, Tree->ClientToScreen(plat::Point(text.Left, text.Top)));
    EXPECT_EQ(Tree->LastHintRect(), text);
    // tsHint stays set while the hint is up. A later ask inside LastHintRect is then refused.
    EXPECT_TRUE(Tree->TreeStates().Contains(tsHint));

    plat::THintInfo again;
    plat::TPoint inside = CellPoint(Records(0)[0], 1);
    // One pixel to the right is still inside the last hint rect.
    ++inside.X;
    EXPECT_FALSE(AskHint(inside, again)) << "the current hint stays";
    EXPECT_TRUE(again.HintStr.empty()) << "and no new one is made";
}

// A left content margin the application gives pushes a text that fits out
// of its cell: the tooltip shows it whole.
TEST_F(TreeHints, ContentMarginsCountInWhetherATextIsCut)
{
    Tree->SetHintMode(hmTooltip);
    plat::THintInfo info;
    const PDataNode record = Records(0)[0];
    ASSERT_FALSE(AskHint(CellPoint(record, 1), info)) << "the start time fits its column";
    const int width = Tree->Header()->Columns()[1]->Width();
    // For column 1 only, and only when the margin is asked for, the text's left edge is moved
    // right by half the column width.
    Tree->OnBeforeCellPaint = [width](plat::TObject*, plat::TCanvas*, PDataNode, TColumnIndex column,
                                      TDTCellPaintMode mode, const plat::TRect&, plat::TRect& content) {
        if (mode == cpmGetContentMargin && column == 1) {
            content.Left += width / 2;
        }
    };
    // The rect is taken after the handler is installed, so it already includes the moved margin.
    const plat::TRect text = Tree->GetDisplayRect(record, 1, true, true, true);
    // The point is picked from the shifted text rect, since the original cell point may now lie in
    // the margin.
    ASSERT_TRUE(AskHint(plat::Point(static_cast<int>(text.Left) + 2, static_cast<int>(text.Top) + 3), info));
    EXPECT_EQ(info.HintStr, "17.05.2024 08:30:00");
    EXPECT_EQ(Tree->LastHintRect(), text);
    // The handler is removed, so the fixture's tree paints normally after this test.
    Tree->OnBeforeCellPaint = nullptr;
}

TEST_F(TreeHints, NoHintWhileTheMouseIsHeldAndCutHeaderCaptionsShowWhole)
{
    Tree->SetHintMode(hmTooltip);
    TDataTreeColumn* time = Tree->Header()->Columns()[1];
    time->SetMinWidth(10);
    time->SetWidth(60);
    // Capturing the mouse stands for a held button, and the tree gives no cell hint while it holds
    // the capture.
    plat::SetCapture(Tree->Handle());
    plat::THintInfo info;
    EXPECT_FALSE(AskHint(CellPoint(Records(0)[0], 1), info));
    plat::ReleaseCapture();

    // hoShowHint lets the header answer hint asks, here for a caption that its 60-pixel column
    // cuts.
    Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoShowHint});
    time->SetText("A start time caption far too long");
    // A negative y lies above the client area, in the header band. Half the header height puts the
    // point in its middle.
    const plat::TPoint header = plat::Point(time->Left() + 10, -Tree->Header()->Height() / 2);
    ASSERT_TRUE(AskHint(header, info));
    EXPECT_EQ(info.HintStr, "A start time caption far too long");
    time->SetHint("The time the recording began");
    // The column's hint is set now, but the ask still falls inside the caption's last hint area,
    // so nothing new is shown.
    EXPECT_FALSE(AskHint(plat::Point(header.X + 1, header.Y), info)) << "still inside the last hint's area";
    // Asking below the rows gives no hint and also leaves the last area, so the next ask at the
    // header is answered again.
    EXPECT_FALSE(AskHint(plat::Point(5, Tree->ClientHeight() - 2), info)) << "below the rows: none, area left";
    ASSERT_TRUE(AskHint(plat::Point(header.X + 1, header.Y), info));
    EXPECT_EQ(info.HintStr, "The time the recording began") << "a column's own hint first";
}

TEST_F(TreeHints, PopupMenusAreAskedOfTheNodeAndItsAncestors)
{
    std::vector<PDataNode> asked;
    PDataNode stopAt = nullptr;
    // Every node asked is recorded. The walk goes on to the parent unless the node is stopAt,
    // which is null for the first click, so the walk climbs to the top.
    Tree->OnGetPopupMenu = [&](plat::TObject*, PDataNode node, TColumnIndex, const plat::TPoint&, bool& askParent,
                               plat::TComponent*&) {
        asked.push_back(node);
        askParent = node != stopAt;
    };
    // The record's ancestors here are SelectAll(0) and then Loggers[0], as the expected list
    // shows.
    const PDataNode record = Records(0)[1];
    Host.Click(LabelPoint(record), plat::THostButton::Right);
    Host.PumpUntilIdle();
    EXPECT_EQ(asked, (std::vector<PDataNode>{record, SelectAll(0), Loggers[0]}));
    asked.clear();
    stopAt = SelectAll(0);
    Host.AdvanceClock(1000);
    Host.Click(LabelPoint(record), plat::THostButton::Right);
    Host.PumpUntilIdle();
    EXPECT_EQ(asked, (std::vector<PDataNode>{record, SelectAll(0)})) << "cleared askParent stops the walk";
}

// ---- the tree's hint window ----

TEST_F(TreeHints, ACutCellsTooltipShowsInTheTreesWindowOverTheCellAndArrowKeysKeepIt)
{
    Tree->SetHintMode(hmTooltip);
    TDataTreeColumn* time = Tree->Header()->Columns()[1];
    time->SetMinWidth(10);
    time->SetWidth(60);
    const PDataNode record = Records(0)[0];
    const plat::TRect text = Tree->GetDisplayRect(record, 1, true, true, true);
    // In tooltip mode the pause is 0, so moving the mouse and advancing by the timer minimum is
    // enough to bring the hint up.
    Host.MouseMove(Tree->ClientToScreen(CellPoint(record, 1)));
    Host.AdvanceClock(plat::USER_TIMER_MINIMUM);
    // App.HintWindow is whatever hint window is showing. The cast yields null for any other class.
    auto* window = dynamic_cast<TDataTreeHintWindow*>(App.HintWindow());
    ASSERT_NE(window, nullptr) << "the tree's own hint window shows";
    EXPECT_EQ(window->HintData().Node, record);
    EXPECT_EQ(window->HintData().Column, 1);
    EXPECT_EQ(window->HintData().LineBreakStyle, hlbForceSingleLine);
    const plat::TPoint topLeft = Tree->ClientToScreen(plat::Point(text.Left, text.Top));
    const plat::TRect bounds = Host.HostWindowBounds(window->Handle());
    // The window is one pixel larger than the text rect on each side, which gives the height of
    // text plus 2 below.
    EXPECT_EQ(bounds.Left, topLeft.X - 1) << "one pixel left of the text";
    EXPECT_EQ(bounds.Top, topLeft.Y - 1);
    EXPECT_EQ(bounds.Height(), text.Height() + 2);
    EXPECT_GT(bounds.Width(), time->Width()) << "wide enough for the whole text";
    // Screenshots are saved only when the environment names a folder.
    if (const char* folder = std::getenv("QEL_TREE_SCREENSHOTS")) {
        Host.SaveScreenshot(Form->Handle(), std::string(folder) + "/tree_hint_form.png");
        Host.SaveScreenshot(window->Handle(), std::string(folder) + "/tree_hint.png");
    }

    // Each arrow key is sent after the hint is showing, and the hint must survive all four in
    // turn.
    for (const plat::TVirtualKey arrow : {plat::VK_LEFT, plat::VK_UP, plat::VK_RIGHT, plat::VK_DOWN}) {
        Host.Key(arrow);
        Host.PumpUntilIdle();
        EXPECT_NE(App.HintWindow(), nullptr) << "arrow " << arrow << " keeps the hint";
    }
    Host.Key(plat::VK_HOME);
    Host.PumpUntilIdle();
    EXPECT_EQ(App.HintWindow(), nullptr) << "another key closes it";
}

TEST_F(TreeHints, HintRectanglesOfTheTreesWindow)
{
    // The window is never shown, so CalcHintRect is tested on its own.
    TDataTreeHintWindow window(nullptr);
    // Without hint data the rect is empty, whatever the text.
    EXPECT_TRUE(window.CalcHintRect(300, "text", nullptr).IsEmpty()) << "no data";
    const PDataNode record = Records(0)[0];
    TDTHintData data;
    data.Tree = Tree;
    data.Node = record;
    data.Column = 0;
    data.HintRect = plat::Rect(3, 4, 50, 60);
    // Right-to-left is set first, so the test can show that CalcHintRect puts the window back to
    // left-to-right.
    window.SetBiDiMode(plat::bdRightToLeft);
    EXPECT_EQ(window.CalcHintRect(300, "text", &data), data.HintRect) << "a rectangle given is taken";
    EXPECT_EQ(window.BiDiMode(), plat::bdLeftToRight) << "the window reads left to right";
    // Both the given rect and the text are cleared, so the empty result below comes from the
    // missing text.
    data.HintRect = plat::TRect{};
    data.HintText = "";
    EXPECT_TRUE(window.CalcHintRect(300, "", &data).IsEmpty()) << "no text";

    // A plain hint: the wrapped text with the tree's margins.
    Tree->SetHintMode(hmHint);
    data.HintText = "A hint for the record";
    const plat::TRect hint = window.CalcHintRect(300, data.HintText, &data);
    plat::TCanvas* canvas = window.Canvas();
    canvas->Font()->Assign(window.Font());
    const int width = canvas->TextWidth(data.HintText);
    // The width is text plus TextMargin plus Margin plus 4, and the height is text height plus 2.
    // For example, text 100 with margins 4 and 4 gives 112 by TextHeight + 2.
    EXPECT_EQ(hint, plat::Rect(0, 0, width + Tree->TextMargin() + Tree->Margin() + 4, window.TextHeight() + 2));

    // Tooltips with a carriage return are laid out on several lines, and
    // need no window when they fit the cell.
    Tree->SetHintMode(hmTooltip);
    struct Case {
        const char* text;
        bool multilineNode;
        bool empty;
    };
    // "ab" on a multiline node fits its cell and needs no window. The three carriage-returned
    // lines of "a\rb\rc" do not.
    for (const Case& c : {Case{"ab", true, true}, Case{"a\rb\rc", false, false}}) {
        Tree->SetMultiline(record, c.multilineNode);
        data.HintText = c.text;
        const plat::TRect r = window.CalcHintRect(300, c.text, &data);
        // Both cases report hlbForceMultiLine, whether the node is multiline or the text has
        // carriage returns.
        EXPECT_EQ(window.HintData().LineBreakStyle, hlbForceMultiLine) << c.text;
        EXPECT_EQ(r.IsEmpty(), c.empty) << c.text;
        if (!c.empty) {
            EXPECT_EQ(r.Left, -1) << c.text;
            EXPECT_EQ(r.Top, -1) << c.text;
            EXPECT_GE(r.Height(), 3 * window.TextHeight()) << "three lines";
        }
    }
}

// The hint's width adds the tree's margins as they are stored, at the ends
// of the 32-bit range too: the sum saturates rather than wraps. A tooltip
// that shows starts at (-1, -1); with margins this wide it shows.
TEST_F(TreeHints, HintRectanglesWithTheMarginsAtTheLimits)
{
    TDataTreeHintWindow window(nullptr);
    const PDataNode record = Records(0)[0];
    TDTHintData data;
    data.Tree = Tree;
    data.Node = record;
    data.Column = 0;
    data.HintText = "A hint for the record";
    // The test runs at both 32-bit limits and at an ordinary margin of 4.
    for (const int margin : {INT32_MIN, 4, INT32_MAX}) {
        SCOPED_TRACE(margin);
        Tree->SetTextMargin(margin);
        Tree->SetMargin(margin);
        Tree->SetHintMode(hmHint);
        const plat::TRect hint = window.CalcHintRect(300, data.HintText, &data);
        plat::TCanvas* canvas = window.Canvas();
        canvas->Font()->Assign(window.Font());
        const std::int64_t width = canvas->TextWidth(data.HintText);
        // The sum is done in 64 bits and then clamped to int range. At INT32_MAX, width + 2 *
        // 2147483647 + 4 overflows and clamps to INT32_MAX. At INT32_MIN it clamps to INT32_MIN.
        EXPECT_EQ(hint, plat::Rect(0, 0, plat::SaturateInt(width + 2 * std::int64_t{margin} + 4),
                                   window.TextHeight() + 2));

        Tree->SetHintMode(hmTooltip);
        // The tooltip works on a copy, so the plain hint data stays as it was for the next margin.
        TDTHintData lines = data;
        lines.HintText = "a\rb\rc";
        const plat::TRect tip = window.CalcHintRect(300, lines.HintText, &lines);
        // At INT32_MIN the tooltip may come out empty, so it is only checked to be non-empty for
        // the other two margins.
        if (margin != INT32_MIN) {
            ASSERT_FALSE(tip.IsEmpty());
            EXPECT_GE(tip.Height(), 3 * window.TextHeight()) << "three lines";
        }
        if (!tip.IsEmpty()) {
            EXPECT_EQ(tip.Left, -1);
            EXPECT_EQ(tip.Top, -1);
        }
    }
}

TEST_F(TreeHints, PastingIntoAReadOnlyTreeTakesNothing)
{
    const PDataNode record = Records(0)[0];
    Tree->SetSelected(record, true);
    Tree->CutToClipboard();
    ASSERT_TRUE(Tree->TreeStates().Contains(tsCutPending));
    const std::uint32_t before = Tree->TotalCount();
    // The cut is still pending when the tree turns read-only. Pasting must then take nothing and
    // leave the cut waiting.
    Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + TDTMiscOptions{toReadOnly});
    EXPECT_FALSE(Tree->PasteFromClipboard());
    EXPECT_EQ(Tree->TotalCount(), before);
    EXPECT_TRUE(Tree->TreeStates().Contains(tsCutPending)) << "the cut waits on";
    Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() - TDTMiscOptions{toReadOnly});
    // The cut is cancelled and the OLE clipboard emptied, so no later test sees this test's data.
    Tree->CancelCutOrCopy();
    plat::OleSetClipboard(nullptr);
}

// The colour at a point of a top-level window's picture.
plat::COLORREF PixelOf(plat::THeadlessHost& host, plat::HWND window, int x, int y)
{
    auto capture = host.Capture(window);
    // Each pixel takes 4 bytes stored blue, green, red, so the colour is rebuilt from bytes 2, 1
    // and 0.
    const std::uint8_t* p = capture->ScanLine(y) + 4 * x;
    return plat::RGB(p[2], p[1], p[0]);
}

TEST_F(TreeHints, AnOwnerDrawnHintTakesTheSizeTheTreeGivesAndOnlyTheEventPaintsIt)
{
    Tree->SetHintMode(hmHint);
    const PDataNode record = Records(0)[0];
    // Both handlers are captureless lambdas turned into plain function pointers. They supply the
    // text and make every hint owner-drawn.
    Tree->OnGetHint = +[](plat::TObject*, PDataNode, TColumnIndex, TDTTooltipLineBreakStyle&, std::string& text) {
        text = "drawn by the page";
    };
    Tree->OnGetHintKind = +[](plat::TObject*, PDataNode, TColumnIndex, TDTHintKind& kind) { kind = vhkOwnerDraw; };
    // The size starts empty, which is the case the first ask tests.
    plat::TRect size;
    Tree->OnGetHintSize = [&size](plat::TObject*, PDataNode, TColumnIndex, plat::TRect& r) { r = size; };
    struct Drawn {
        plat::TCanvas* canvas;
        PDataNode node;
        plat::TRect r;
        TColumnIndex column;
    };
    std::vector<Drawn> drawn;
    Tree->OnDrawHint = [&drawn](plat::TObject*, plat::TCanvas* canvas, PDataNode node, const plat::TRect& r,
                                TColumnIndex column) {
        drawn.push_back({canvas, node, r, column});
        canvas->Brush()->SetColor(plat::clLime);
        canvas->FillRect(r);
    };

    plat::THintInfo info;
    EXPECT_FALSE(AskHint(CellPoint(record, 1), info)) << "no size, no owner-drawn hint";
    EXPECT_TRUE(Tree->LastHintRect().IsEmpty());

    size = plat::Rect(0, 0, 120, 40);
    Host.MouseMove(Tree->ClientToScreen(CellPoint(record, 1)));
    // hmHint uses the application's usual pause, unlike the tooltip tests that only advance by the
    // timer minimum.
    Host.AdvanceClock(App.HintPause());
    Host.PumpUntilIdle();
    auto* window = dynamic_cast<TDataTreeHintWindow*>(App.HintWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->HintData().HintRect, size) << "the tree's size travels in the hint data";
    const plat::TRect bounds = Host.HostWindowBounds(window->Handle());
    EXPECT_EQ(bounds.Width(), 120);
    EXPECT_EQ(bounds.Height(), 40);
    ASSERT_FALSE(drawn.empty()) << "OnDrawHint paints the window";
    EXPECT_EQ(drawn.back().canvas, window->Canvas());
    EXPECT_EQ(drawn.back().node, record);
    EXPECT_EQ(drawn.back().column, 1);
    // The event gets the whole window as its rect, starting at the origin.
    EXPECT_EQ(drawn.back().r, plat::Rect(0, 0, 120, 40));
    const plat::COLORREF lime = plat::ToColorRef(plat::clLime);
    // The window was filled lime by the event alone. A corner pixel and a pixel inside it staying
    // lime shows the window painted nothing of its own.
    EXPECT_EQ(PixelOf(Host, window->Handle(), 0, 0), lime) << "no frame drawn over the event's picture";
    EXPECT_EQ(PixelOf(Host, window->Handle(), 8, 20), lime) << "no text drawn over it";
    if (const char* folder = std::getenv("QEL_TREE_SCREENSHOTS")) {
        Host.SaveScreenshot(window->Handle(), std::string(folder) + "/tree_owner_drawn_hint.png");
    }
}

TEST_F(TreeHints, TheLineBreakStyleOnGetHintAnswersReachesTheHintWindow)
{
    std::vector<TDTTooltipLineBreakStyle> seen;
    TDTTooltipLineBreakStyle answer = hlbForceMultiLine;
    Tree->OnGetHint = [&](plat::TObject*, PDataNode, TColumnIndex, TDTTooltipLineBreakStyle& style,
                          std::string& text) {
        // The style the tree passes in is recorded before the handler overwrites it with answer.
        seen.push_back(style);
        style = answer;
        // The text is filled in only when the tree passes none, so a text the tree already has is
        // kept.
        if (text.empty()) {
            text = "17.05.2024 08:30:00";
        }
    };
    // A tooltip the event forces onto several lines wraps inside its
    // narrow cell, where it would otherwise be one line.
    Tree->SetHintMode(hmTooltip);
    TDataTreeColumn* time = Tree->Header()->Columns()[1];
    time->SetMinWidth(10);
    time->SetWidth(60);
    const PDataNode record = Records(0)[0];
    Host.MouseMove(Tree->ClientToScreen(CellPoint(record, 1)));
    Host.AdvanceClock(plat::USER_TIMER_MINIMUM);
    auto* window = dynamic_cast<TDataTreeHintWindow*>(App.HintWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), hlbDefault) << "the event starts from the default";
    EXPECT_EQ(window->HintData().LineBreakStyle, hlbForceMultiLine);
    // A 60-pixel cell is far narrower than the text, so a forced multi-line hint wraps to at least
    // two lines.
    EXPECT_GE(Host.HostWindowBounds(window->Handle()).Height(), 2 * window->TextHeight()) << "two lines or more";
    // Home closes the tooltip before the mode changes, so the plain hint below starts with no hint
    // showing.
    Host.Key(plat::VK_HOME);
    Host.PumpUntilIdle();

    // A plain hint keeps the style in the tree's hint data too.
    Tree->SetHintMode(hmHint);
    answer = hlbForceSingleLine;
    plat::THintInfo info;
    ASSERT_TRUE(AskHint(CellPoint(Records(0)[1], 0), info));
    // In hint mode the style the event answered is kept in the tree's own hint data.
    EXPECT_EQ(Tree->HintData().LineBreakStyle, hlbForceSingleLine);
}

// A tree whose clipboard cannot be opened.
class TNoClipboardTree : public TTestTree {
public:
    using TTestTree::TTestTree;
    // Every read of the clipboard fails with CLIPBRD_E_CANT_OPEN, so PasteFromClipboard meets the
    // failure on its first try.
    plat::HRESULT ReadClipboard(std::shared_ptr<plat::IDataObject>&) override { return plat::CLIPBRD_E_CANT_OPEN; }
};

TEST_F(TreeHints, PastingRaisesWhenTheClipboardCannotBeRead)
{
    // The tree has no owner and is never shown; the paste is expected to fail before any node is
    // touched.
    TNoClipboardTree tree(nullptr);
    try {
        tree.PasteFromClipboard();
        ADD_FAILURE() << "no error raised";
    } catch (const EDataTreeError& e) {
        // Only EDataTreeError is caught. Any other exception escapes and fails the test.
        EXPECT_STREQ(e.what(), "Clipboard operation failed.");
        EXPECT_EQ(e.HelpContext(), 2007);
    }
}

TEST_F(TreeHints, APasteIntoTheCuttingTreeMovesTheNodesAndEndsTheCut)
{
    const PDataNode record = Records(0)[0];
    const PDataNode target = Loggers.back();
    // The tree's own format is registered, so the paste recognises the data its cut put on the
    // clipboard.
    Tree->ClipboardFormats()->Add("Data Tree Data");
    Tree->SetSelected(record, true);
    Tree->CutToClipboard();
    ASSERT_TRUE(Tree->TreeStates().Contains(tsCutPending));
    const std::uint32_t before = Tree->TotalCount();
    // The focused node is the target the pasted nodes are moved under.
    Tree->SetFocusedNode(target);
    EXPECT_TRUE(Tree->PasteFromClipboard());
    // The record's parent is now the last logger, so the nodes were moved rather than copied.
    EXPECT_EQ(record->fParent, target) << "moved";
    EXPECT_EQ(Tree->TotalCount(), before) << "and neither copied nor deleted";
    EXPECT_FALSE(Tree->TreeStates().Contains(tsCutPending)) << "nothing is left to cut";
    plat::OleSetClipboard(nullptr);
}

} // namespace
} // namespace qel::tree_test
