// In-place editing: the tree's flow with a fake link (order of the link's
// calls, refusals, a link that will not end, OnEdited after end and cancel,
// the edit timer after a click and at once after a double click, the
// editor's bounds) and the string tree's own editor driven by keys (typing,
// Return, Escape, Tab, the Return modes, multi-line nodes, focus loss, the
// least editor width).
#include "tests/widgets/tree/tree_fixture.h"

#include "platform/canvas/pixel_surface.h"
#include "platform/controls/clipboard.h"
#include "platform/controls/standard/custom_edit.h"
#include "platform/controls/standard/edit_messages.h"
#include "platform/controls/window_styles.h"
#include "platform/controls/virtual_keys.h"
#include "platform/controls/window.h"
#include "platform/controls/window_input.h"
#include "platform/timers.h"
#include "widgets/tree/data_tree_column.h"
#include "widgets/tree/data_tree_columns.h"
#include "widgets/tree/dt_header.h"
#include "widgets/tree/tree_edit_links.h"
#include "widgets/tree/tree_options.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace qel::tree_test {
namespace {

// A link that records what the tree asks of it and answers as told.
class TFakeLink : public IDTEditLink {
public:
    // Each of the four link calls adds its name to Calls before it answers, so a test can compare
    // the tree's order of calls with a plain list of names. The answer comes from the matching
    // public flag, which a test clears to make the link refuse that one step.
    bool BeginEdit() override { return Answer("begin", Begins); }
    bool CancelEdit() override { return Answer("cancel", Cancels); }
    bool EndEdit() override { return Answer("end", Ends); }
    // Keeps the cell the tree asked to edit, so a test can check that the node and column reached
    // the link unchanged; the tree pointer is not used.
    bool PrepareEdit(TBaseDataTree*, PDataNode node, TColumnIndex column) override
    {
        Node = node;
        Column = column;
        return Answer("prepare", Prepares);
    }
    // Messages are only logged as "message" and go nowhere else, so keys sent to the tree do not
    // reach any real editor while this link is in use.
    void ProcessMessage(plat::TMessage&) override { Calls.push_back("message"); }
    // Keeps the last rectangle the tree gave, so tests can compare it with the cell's display
    // rectangle after rows, columns or the window change.
    void SetBounds(plat::TRect r) override
    {
        Bounds = r;
        Calls.push_back("bounds");
    }

    // All four answers start as true, so a fresh link takes every step; the refusal test puts a
    // default-built link back over the shared one after each case to restore them and empty the
    // log.
    bool Prepares = true;
    bool Begins = true;
    bool Ends = true;
    bool Cancels = true;
    std::vector<std::string> Calls;
    PDataNode Node = nullptr;
    // Stays InvalidColumn until the tree calls PrepareEdit.
    TColumnIndex Column = InvalidColumn;
    plat::TRect Bounds;

private:
    // Logs first and then returns the flag, so a refused call is logged too. A refused prepare or
    // begin therefore still shows up in Calls.
    bool Answer(const char* call, bool answer)
    {
        Calls.push_back(call);
        return answer;
    }
};

// Builds a 460 by 240 tree with a visible header of three columns, each 120 pixels wide, and four
// root nodes. Cell texts live in the Texts map under CellKey, so whatever the editor stores is
// read back on the next paint and can be checked directly.
class TreeEditing : public TreeTest {
protected:
    TreeEditing()
    {
        // The form is 500 by 300 and the tree is 240 tall, which leaves the strip below the tree
        // free for the second edit control that the focus-loss test places at y 250.
        Form->SetBounds(0, 0, 500, 300);
        ShowForm();
        Tree->SetBounds(0, 0, 460, 240);
        for (int i = 0; i < 3; ++i) {
            Columns().Add()->SetWidth(120);
        }
        // The header is shown, so cells are addressed by real column indexes; EditNode accepts -1
        // only when no header is shown.
        Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoVisible});
        // Reads through map operator[], so a cell with no entry yields an empty text and gains an
        // empty entry.
        Tree->OnGetText = [this](plat::TObject*, PDataNode node, TColumnIndex column, TDSTTextType,
                                 std::string& text) { text = Texts[CellKey(node, column)]; };
        // Stored logs every text the tree accepts, in order. Tests compare it with an empty list
        // to prove that a cancelled or refused edit stored nothing.
        Tree->OnNewText = [this](plat::TObject*, PDataNode node, TColumnIndex column, const std::string& text) {
            Texts[CellKey(node, column)] = text;
            Stored.push_back(text);
        };
        // Logs the node and column of each finished edit. The first test shows that this fires
        // after both an end and a cancel.
        Tree->OnEdited = [this](plat::TObject*, PDataNode node, TColumnIndex column) {
            Edited.emplace_back(node, column);
        };
        // Counts OnEditCancelled. The first test expects it to stay at zero even after a cancel.
        Tree->OnEditCancelled = [this](plat::TObject*, TColumnIndex) { ++Cancelled; };
        Tree->SetRootNodeCount(4);
        // The nodes are all root nodes with no children, so GetNext visits them in index order.
        // Nodes.size() - 1 right after push_back is the new node's index, so the second node gets
        // "r1c0", "r1c1" and "r1c2".
        for (PDataNode node = Tree->GetFirst(); node != nullptr; node = Tree->GetNext(node)) {
            Nodes.push_back(node);
            for (int c = 0; c < 3; ++c) {
                Texts[CellKey(node, c)] = "r" + std::to_string(Nodes.size() - 1) + "c" + std::to_string(c);
            }
        }
        // Editing is on by default. Each refusal case turns off one condition, and the loop turns
        // it back on afterwards.
        Misc(TDTMiscOptions{toEditable}, {});
        Tree->SetFocus();
        // Lets the shown form and the focus change settle before a test sends input.
        Host.PumpUntilIdle();
    }

    void TearDown() override
    {
        // Several of these handlers capture this fixture, so they are cleared before the base
        // teardown destroys the tree and can no longer call into a fixture that is going away.
        Tree->OnEdited = nullptr;
        Tree->OnEditCancelled = nullptr;
        Tree->OnCreateEditor = nullptr;
        Tree->OnEditing = nullptr;
        Tree->OnNewText = nullptr;
        TreeTest::TearDown();
    }

    TDataTreeColumns& Columns() { return Tree->Header()->Columns(); }
    std::string CellKey(PDataNode node, TColumnIndex column)
    {
        // The key is the node's absolute index, a colon and the column; for example, the second
        // node's third column gives "1:2".
        return std::to_string(Tree->AbsoluteIndex(node)) + ":" + std::to_string(column);
    }
    void Misc(TDTMiscOptions add, TDTMiscOptions remove)
    {
        TCustomDataTreeOptions* options = Tree->TreeOptions();
        // The additions are applied before the removals, so an option given in both sets ends up
        // removed.
        options->SetMiscOptions((options->MiscOptions() + add) - remove);
    }
    // The tree's editors come from the fake link from now on.
    void UseFakeLink()
    {
        // Every request hands out the same shared Fake and bumps LinksAsked. While an edit runs,
        // the tree holds a second owner of the fake, which the first test checks with use_count.
        Tree->OnCreateEditor = [this](plat::TObject*, PDataNode, TColumnIndex, PDTEditLink& link) {
            ++LinksAsked;
            link = Fake;
        };
    }
    plat::TPoint LabelPoint(PDataNode node, TColumnIndex column)
    {
        // Aims 4 pixels inside the left edge of the cell's text, halfway down, and turns the point
        // into screen coordinates for the host's mouse input.
        const plat::TRect r = Tree->GetDisplayRect(node, column, true);
        return Tree->ClientToScreen(
            plat::Point(static_cast<int>(r.Left) + 4, static_cast<int>((r.Top + r.Bottom) / 2)));
    }
    void Key(plat::TVirtualKey key, std::uint8_t modifiers = 0)
    {
        // Pumps after each key so that posted messages, such as the editor asking the tree to end
        // or to move the edit, are handled before the next assertion.
        Host.Key(key, modifiers);
        Host.PumpUntilIdle();
    }
    void Type(const std::string& text)
    {
        Host.TypeText(text);
        Host.PumpUntilIdle();
    }
    // The string tree's editor of the running edit.
    TDTEdit* Editor()
    {
        // Gives nullptr when no edit is running or the link is not a TStringEditLink, as is the
        // case with the fake link.
        auto link = std::dynamic_pointer_cast<TStringEditLink>(Tree->EditLink());
        return link ? link->Edit() : nullptr;
    }

    // The fixture keeps one owner of the fake, so a use_count of 1 proves the tree has let go of
    // its own reference.
    std::shared_ptr<TFakeLink> Fake = std::make_shared<TFakeLink>();
    int LinksAsked = 0;
    std::vector<PDataNode> Nodes;
    std::map<std::string, std::string> Texts;
    std::vector<std::string> Stored;
    std::vector<std::pair<PDataNode, TColumnIndex>> Edited;
    int Cancelled = 0;
};

// ---- the flow, with a fake link ----

TEST_F(TreeEditing, AnEditRunsPrepareBoundsBeginAndEndsOnceWithOnEditedAfterEndAndCancel)
{
    UseFakeLink();
    // The default link is not used here, so the whole flow runs only through the fake's log and
    // answers.
    ASSERT_TRUE(Tree->EditNode(Nodes[1], 1));
    EXPECT_TRUE(Tree->IsEditing());
    EXPECT_EQ(Tree->FocusedNode(), Nodes[1]) << "the edited node takes the focus";
    EXPECT_EQ(Fake->Calls, (std::vector<std::string>{"prepare", "bounds", "begin"}));
    EXPECT_EQ(Fake->Node, Nodes[1]);
    EXPECT_EQ(Fake->Column, 1);
    EXPECT_EQ(Tree->EditLink(), Fake);
    EXPECT_TRUE(Edited.empty());

    // A second request during an edit reports true, because editing is on, but it neither moves
    // the edit nor asks for another link.
    EXPECT_TRUE(Tree->EditNode(Nodes[2], 2)) << "while editing the answer is whether editing is on";
    EXPECT_EQ(LinksAsked, 1) << "and no second editor is made";

    EXPECT_TRUE(Tree->EndEditNode());
    EXPECT_FALSE(Tree->IsEditing());
    EXPECT_EQ(Tree->EditLink(), nullptr);
    // The fixture's pointer is the only one left.
    EXPECT_EQ(Fake.use_count(), 1) << "the tree dropped the link";
    EXPECT_EQ(Fake->Calls.back(), "end");
    EXPECT_EQ(Edited, (std::vector<std::pair<PDataNode, TColumnIndex>>{{Nodes[1], 1}}));
    // Ending with no edit running reports success rather than failure.
    EXPECT_TRUE(Tree->EndEditNode()) << "nothing to end";

    // The log is emptied so the check after the cancel only sees calls made by the second edit.
    Fake->Calls.clear();
    ASSERT_TRUE(Tree->EditNode(Nodes[2], 0));
    EXPECT_TRUE(Tree->CancelEditNode());
    EXPECT_EQ(Fake->Calls.back(), "cancel");
    EXPECT_FALSE(Tree->IsEditing());
    // The cancel is reported through OnEdited with the cancelled cell, not through
    // OnEditCancelled.
    ASSERT_EQ(Edited.size(), 2u) << "OnEdited follows a cancellation too";
    EXPECT_EQ(Edited[1], std::make_pair(Nodes[2], TColumnIndex{0}));
    EXPECT_EQ(Cancelled, 0) << "OnEditCancelled never fires";
    EXPECT_TRUE(Tree->Focused()) << "the tree takes the focus back";
}

TEST_F(TreeEditing, RefusedEditsAnswerFalseAndLeaveTheTreeIdle)
{
    UseFakeLink();
    // Each case arranges one reason to refuse the edit. linksAsked is 0 when the tree refuses
    // before it asks OnCreateEditor, and 1 when the link itself refuses during prepare or begin.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        TColumnIndex column;
        int linksAsked;
    };
    const Case cases[] = {
        {"not editable", [&] { Misc({}, TDTMiscOptions{toEditable}); }, 0, 0},
        {"read-only", [&] { Misc(TDTMiscOptions{toReadOnly}, {}); }, 0, 0},
        {"disabled tree", [&] { Tree->SetEnabled(false); }, 0, 0},
        {"column without coEditable",
         [&] { Columns()[1]->SetOptions(Columns()[1]->Options() - TDTColumnOptions{coEditable}); }, 1, 0},
        {"OnEditing refuses",
         [&] { Tree->OnEditing = +[](plat::TObject*, PDataNode, TColumnIndex, bool& allowed) { allowed = false; }; },
         0, 0},
        {"focus change refused",
         [&] {
             Tree->OnFocusChanging = +[](plat::TObject*, PDataNode, PDataNode, TColumnIndex, TColumnIndex,
                                        bool& allowed) { allowed = false; };
         },
         0, 0},
        {"prepare refuses", [&] { Fake->Prepares = false; }, 0, 1},
        {"begin refuses", [&] { Fake->Begins = false; }, 0, 1},
    };
    for (const Case& c : cases) {
        // The focus is put on another node first, so editing Nodes[2] needs a focus change, which
        // the "focus change refused" case then blocks.
        Tree->SetFocusedNode(Nodes[0]);
        c.arrange();
        LinksAsked = 0;
        // Column 1 is edited only in the coEditable case; every other case edits column 0.
        EXPECT_FALSE(Tree->EditNode(Nodes[2], c.column)) << c.name;
        EXPECT_FALSE(Tree->IsEditing()) << c.name;
        EXPECT_EQ(Tree->EditLink(), nullptr) << c.name;
        EXPECT_EQ(LinksAsked, c.linksAsked) << c.name;
        // Back to an editable tree.
        Misc(TDTMiscOptions{toEditable}, TDTMiscOptions{toReadOnly});
        Tree->SetEnabled(true);
        Columns()[1]->SetOptions(Columns()[1]->Options() + TDTColumnOptions{coEditable});
        Tree->OnEditing = nullptr;
        Tree->OnFocusChanging = nullptr;
        *Fake = TFakeLink{};
    }
    // A disabled node is checked after the loop, because nothing in the loop's reset would enable
    // it again.
    Tree->SetDisabled(Nodes[3], true);
    EXPECT_FALSE(Tree->EditNode(Nodes[3], 0)) << "a disabled node";
    EXPECT_FALSE(Tree->IsEditing());
}

TEST_F(TreeEditing, ALinkThatWillNotEndKeepsTheEditAndTheClickIsIgnored)
{
    UseFakeLink();
    ASSERT_TRUE(Tree->EditNode(Nodes[0], 0));
    // Both end and cancel are refused from here on, so neither call can close the edit.
    Fake->Ends = false;
    Fake->Cancels = false;
    EXPECT_FALSE(Tree->EndEditNode());
    EXPECT_FALSE(Tree->CancelEditNode());
    EXPECT_TRUE(Tree->IsEditing());
    // Moving the focus would first have to end the edit. Since the link refuses, the click changes
    // nothing, and OnEdited does not fire.
    Host.Click(LabelPoint(Nodes[2], 0));
    Host.PumpUntilIdle();
    EXPECT_EQ(Tree->FocusedNode(), Nodes[0]) << "the click that could not end the edit did nothing";
    EXPECT_TRUE(Edited.empty());
    // Cancelling is allowed again, so the test leaves the tree idle.
    Fake->Cancels = true;
    EXPECT_TRUE(Tree->CancelEditNode());
    EXPECT_FALSE(Tree->IsEditing());
}

TEST_F(TreeEditing, EditNodeAssertsANodeAndAValidColumn)
{
    // Returns the text of the assertion that EditNode throws, or "no assertion" when none is
    // thrown, so each bad argument can be compared with its exact message.
    const auto message = [&](PDataNode node, TColumnIndex column) -> std::string {
        try {
            Tree->EditNode(node, column);
        } catch (const EAssertionFailed& e) {
            return e.what();
        }
        return "no assertion";
    };
    EXPECT_EQ(message(nullptr, 0), "Node must not be nil.");
    const std::string column = "Column must be a valid column index (-1 if no header is shown).";
    EXPECT_EQ(message(Nodes[0], -2), column);
    // With three columns the valid indexes are 0 to 2, so both -2 and 3 fail the same check.
    EXPECT_EQ(message(Nodes[0], 3), column);
    EXPECT_FALSE(Tree->IsEditing());
}

TEST_F(TreeEditing, TheEditTimerStartsAnEditAfterTheDelayOrAtOnceAfterADoubleClick)
{
    UseFakeLink();
    // Both click and double-click editing are on, so the test can cover both the delayed start and
    // the immediate one.
    Misc(TDTMiscOptions{toEditOnClick, toEditOnDblClick}, {});
    // A click schedules an edit only on the label of a node that is already focused and selected.
    Tree->SetFocusedNode(Nodes[1]);
    Tree->SetSelected(Nodes[1], true);
    Host.PumpUntilIdle();
    // The timing steps below rely on this 1000 ms delay.
    ASSERT_EQ(Tree->EditDelay(), 1000u);

    Host.Click(LabelPoint(Nodes[1], 0));
    Host.PumpUntilIdle();
    EXPECT_TRUE(Tree->TreeStates().Contains(tsEditPending)) << "a click on the focused, selected label";
    // At 999 ms the timer has not yet run out; one more millisecond reaches the 1000 ms delay and
    // the edit starts.
    Host.AdvanceClock(999);
    Host.PumpUntilIdle();
    EXPECT_FALSE(Tree->IsEditing()) << "999 ms after the click";
    Host.AdvanceClock(1);
    Host.PumpUntilIdle();
    EXPECT_TRUE(Tree->IsEditing()) << "1000 ms after the click";
    EXPECT_FALSE(Tree->TreeStates().Contains(tsEditPending));
    EXPECT_EQ(Fake->Node, Nodes[1]);
    EXPECT_TRUE(Tree->EndEditNode());

    // A click on another node selects it and schedules nothing.
    Host.AdvanceClock(2000);
    Host.Click(LabelPoint(Nodes[2], 0));
    Host.PumpUntilIdle();
    Host.AdvanceClock(2000);
    Host.PumpUntilIdle();
    EXPECT_FALSE(Tree->IsEditing());
    EXPECT_EQ(Tree->FocusedNode(), Nodes[2]);

    // The second press of a double click, before its release.
    const plat::TPoint point = LabelPoint(Nodes[2], 0);
    // A click followed at once by a press at the same point makes the second press of a double
    // click. The edit starts before the mouse is released.
    Host.Click(point);
    Host.MouseDown(point);
    // The clock advances only by the least timer interval, with no pump in between, so the edit
    // must already have started by then.
    Host.AdvanceClock(plat::USER_TIMER_MINIMUM);
    EXPECT_TRUE(Tree->IsEditing()) << "at once (the least timer interval) after a double click";
    EXPECT_EQ(Fake->Node, Nodes[2]);
    Host.MouseUp(point);
    Host.PumpUntilIdle();
    EXPECT_TRUE(Tree->IsEditing());
}

TEST_F(TreeEditing, TheEditorIsKeptOnTheTextOrTheWholeCellWithGridExtensions)
{
    UseFakeLink();
    ASSERT_TRUE(Tree->EditNode(Nodes[1], 1));
    // The fourth argument asks for the text rectangle without clipping, so the editor covers the
    // whole text even where the cell cuts it off.
    EXPECT_EQ(Fake->Bounds, Tree->GetDisplayRect(Nodes[1], 1, true, true)) << "the text, unclipped";
    EXPECT_TRUE(Tree->EndEditNode());

    Misc(TDTMiscOptions{toGridExtensions}, {});
    TCustomDataTreeOptions* options = Tree->TreeOptions();
    // The horizontal grid lines are shown together with grid extensions, so the cell's last pixel
    // row is grid line and lies outside the editor.
    options->SetPaintOptions(options->PaintOptions() + TDTPaintOptions{toShowHorzGridLines});
    ASSERT_TRUE(Tree->EditNode(Nodes[1], 1));
    plat::TRect cell = Tree->GetDisplayRect(Nodes[1], 1, false);
    cell.Bottom -= 1;
    // Column 1 is not the main column, so with grid extensions the editor fills the whole cell
    // apart from that bottom line.
    EXPECT_EQ(Fake->Bounds, cell) << "the whole cell of a column that is not the main one, less the grid line";
}

TEST_F(TreeEditing, TheEditorFollowsItsTextWhenRowsChangeHeightOrTheWindowItsSize)
{
    UseFakeLink();
    ASSERT_TRUE(Tree->EditNode(Nodes[2], 1));
    // Resizing a row above the edited one must move the editor. Nodes[2] then starts below the
    // first row's new 40 pixels and the second row's 18, at 58.
    Tree->SetNodeHeight(Nodes[0], 40);
    EXPECT_EQ(Fake->Bounds, Tree->GetDisplayRect(Nodes[2], 1, true, true)) << "moved down with the row";
    EXPECT_EQ(Fake->Bounds.Top, 40 + 18);
    EXPECT_TRUE(Tree->EndEditNode());

    // Without columns a right-aligned text moves with the width.
    Columns().Clear();
    Tree->SetAlignment(taRightJustify);
    ASSERT_TRUE(Tree->EditNode(Nodes[1], NoColumn));
    const plat::TRect before = Fake->Bounds;
    Tree->SetBounds(0, 0, 400, 240);
    Host.PumpUntilIdle();
    EXPECT_EQ(Fake->Bounds, Tree->GetDisplayRect(Nodes[1], NoColumn, true, true));
    // The tree shrinks from 460 to 400 pixels, so the right-aligned text, and the editor with it,
    // moves 60 pixels to the left.
    EXPECT_EQ(Fake->Bounds.Right, before.Right - 60);

    // A window without height is not worked on.
    bool sized = false;
    // The handler captures the local flag by reference and is cleared before the flag goes out of
    // scope.
    Tree->OnStateChange = [&sized](plat::TObject*, const TDataTreeStates& enter, const TDataTreeStates&) {
        sized = sized || enter.Contains(tsSizing);
    };
    // A height of zero never enters tsSizing; giving the window a height of 100 does.
    Tree->SetBounds(0, 0, 300, 0);
    Host.PumpUntilIdle();
    EXPECT_FALSE(sized);
    Tree->SetBounds(0, 0, 300, 100);
    Host.PumpUntilIdle();
    EXPECT_TRUE(sized);
    Tree->OnStateChange = nullptr;
}

// A column changing its width moves the editor at once.
TEST_F(TreeEditing, TheEditorFollowsAColumnResize)
{
    UseFakeLink();
    ASSERT_TRUE(Tree->EditNode(Nodes[1], 1));
    // The first column grows to 200, so column 1 now starts at 200 and the editor's left edge
    // moves past it.
    Columns()[0]->SetWidth(200);
    EXPECT_EQ(Fake->Bounds, Tree->GetDisplayRect(Nodes[1], 1, true, true));
    EXPECT_GT(Fake->Bounds.Left, 200) << "right of the wider first column";
}

// ---- the string tree's editor ----

TEST_F(TreeEditing, TypingReplacesTheSelectedTextAndReturnStoresIt)
{
    ASSERT_TRUE(Tree->EditNode(Nodes[1], 1));
    TDTEdit* edit = Editor();
    ASSERT_NE(edit, nullptr);
    // The default string link is used here, so the real editor can be checked.
    EXPECT_TRUE(edit->Visible());
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(edit->Text(), "r1c1");
    // "r1c1" has 4 characters, so a selection length of 4 means the whole text is selected and
    // typing will replace it.
    EXPECT_EQ(edit->SelLength(), 4) << "the whole text is selected";

    // The key-down of A is the editor's own (Ctrl+A), its character is typed.
    Type("banana");
    EXPECT_EQ(edit->Text(), "banana");
    // A screenshot is taken only when the environment variable names a folder to save it in.
    if (const char* folder = std::getenv("QEL_TREE_SCREENSHOTS")) {
        Host.SaveScreenshot(Form->Handle(), std::string(folder) + "/tree_edit.png");
    }
    // Left first collapses the selection, so the selection length of 6 that follows can only come
    // from Ctrl+A.
    Key(plat::VK_LEFT);
    Key('A', plat::ModControl);
    EXPECT_EQ(edit->SelLength(), 6) << "Ctrl+A selects all";
    EXPECT_EQ(edit->Text(), "banana");

    // Return ends the edit, hands "banana" to OnNewText, and gives the focus back to the tree.
    Key(plat::VK_RETURN);
    EXPECT_FALSE(Tree->IsEditing());
    EXPECT_EQ(Stored, (std::vector<std::string>{"banana"}));
    EXPECT_EQ(Texts[CellKey(Nodes[1], 1)], "banana");
    EXPECT_TRUE(Tree->Focused());
    EXPECT_EQ(Edited.size(), 1u);
}

// The cell editor is the platform's edit: its letter case and its OEM
// conversion reach the stored text, and with a password character it shows
// the text masked and copies nothing out, yet stores the text whole.
TEST_F(TreeEditing, TheCellEditorsLetterCaseOemConversionAndPasswordCharacterReachTheStoredText)
{
    // Each case sets the editor's letter case, OEM conversion and password character, and gives
    // the typed text and the text expected in storage.
    struct TCase {
        plat::TEditCharCase CharCase;
        bool OEMConvert;
        char16_t PasswordChar;
        const char* Typed;
        const char* Stored;
    };
    // In the OEM case the text is expected back unchanged apart from one character, which comes
    // back as "?".
    const TCase cases[] = {
        {plat::ecUpperCase, false, 0, "Banana Split", "BANANA SPLIT"},
        {plat::ecLowerCase, false, 0, "Banana Split", "banana split"},
        {plat::ecNormal, true, 0, "Gr\u00F6\u00DFe 5 \u20AC \u03A9", "Gr\u00F6\u00DFe 5 ? \u03A9"},
        {plat::ecNormal, false, u'*', "Banana Split", "Banana Split"},
    };
    // Ensures the editor class publishes OEMConvert as a property before the cases use it.
    ASSERT_NE(TDTEdit::StaticClass()->FindProperty("OEMConvert"), nullptr);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Stored);
        Stored.clear();
        ASSERT_TRUE(Tree->EditNode(Nodes[1], 1));
        TDTEdit* edit = Editor();
        ASSERT_NE(edit, nullptr);
        edit->SetCharCase(c.CharCase);
        edit->SetOEMConvert(c.OEMConvert);
        edit->SetPasswordChar(c.PasswordChar);
        Type(c.Typed);
        // The clipboard is seeded first, so a masked editor that copies nothing leaves "before"
        // behind, while the other cases replace it with the stored text.
        plat::SetClipboardText("before");
        Key('A', plat::ModControl);
        Key('C', plat::ModControl);
        // Ctrl+A and Ctrl+C go to the editor, so the clipboard shows what the editor itself lets
        // out.
        EXPECT_EQ(plat::GetClipboardText(), c.PasswordChar != 0 ? "before" : c.Stored);
        if (c.PasswordChar != 0) {
            SaveShot(*Host.Capture(Form->Handle()), "tree_edit_password");
        }
        // Return stores the text and ends the edit, so the next case can start a new one.
        Key(plat::VK_RETURN);
        EXPECT_EQ(Stored, std::vector<std::string>{c.Stored});
    }
}

TEST_F(TreeEditing, OnlyTheEditedCellLeavesItsTextToTheEditor)
{
    ASSERT_TRUE(Tree->EditNode(Nodes[1], 1));
    // The edit is in column 1 while the focus stays in column 0, so the check covers a focused
    // cell next to the editor.
    ASSERT_EQ(Tree->FocusedColumn(), 0) << "the focus stays in the first column";
    // The tree is repainted in full and the screen captured afterwards, so every cell in the row
    // is painted afresh under the open editor.
    static_cast<TBaseDataTree*>(Tree)->Invalidate();
    Host.PumpUntilIdle();
    const auto capture = Host.CaptureScreen();
    // The colours inside a cell's text rectangle: one alone means no text.
    const auto colours = [&](TColumnIndex column) {
        const plat::TRect text = Tree->GetDisplayRect(Nodes[1], column, true);
        const plat::TPoint origin = Tree->ClientToScreen(plat::Point(text.Left, text.Top));
        std::vector<std::uint32_t> seen;
        for (int y = 0; y < text.Height(); ++y) {
            const std::uint8_t* row = capture->ScanLine(origin.Y + y);
            for (int x = 0; x < text.Width(); ++x) {
                const std::uint8_t* p = row + 4 * (origin.X + x);
                const std::uint32_t colour = p[0] | (p[1] << 8) | (p[2] << 16);
                if (std::find(seen.begin(), seen.end(), colour) == seen.end()) {
                    seen.push_back(colour);
                }
            }
        }
        return seen.size();
    };
    // Only columns 0 and 2 are checked; column 1 is covered by the editor.
    EXPECT_GT(colours(0), 1u) << "the focused cell beside the editor keeps its text";
    EXPECT_GT(colours(2), 1u);
}

TEST_F(TreeEditing, EscapeCancelsAndTheTextIsLost)
{
    ASSERT_TRUE(Tree->EditNode(Nodes[0], 0));
    // "gone" replaces the selected text but is never stored.
    Type("gone");
    Key(plat::VK_ESCAPE);
    EXPECT_FALSE(Tree->IsEditing());
    EXPECT_TRUE(Stored.empty());
    EXPECT_EQ(Texts[CellKey(Nodes[0], 0)], "r0c0");
    EXPECT_EQ(Edited.size(), 1u) << "OnEdited after the cancellation";
    // The child count is taken before pumping. The released editor is removed later, while pending
    // messages are handled, so the count must not grow.
    const auto children = Tree->ControlCount();
    Host.PumpUntilIdle();
    EXPECT_LE(Tree->ControlCount(), children) << "the released editor frees itself";
}

TEST_F(TreeEditing, LeavingTheEditorStoresTheTextOnlyWithAutoAccept)
{
    // A second control below the tree, at y 250, takes the focus away from the editor.
    auto* other = new plat::TEdit(Form);
    other->SetParent(Form);
    other->SetBounds(0, 250, 100, 24);
    // The loop runs with auto-accept first on and then off, each time on a fresh edit with an
    // empty Stored list.
    for (const bool autoAccept : {true, false}) {
        auto* options = Tree->TreeOptions();
        auto* stringOptions = dynamic_cast<TCustomStringTreeOptions*>(options);
        ASSERT_NE(stringOptions, nullptr);
        // Sets or clears toAutoAcceptEditChange on the string tree's own options; the cast fails
        // unless the tree's options are string options.
        stringOptions->SetStringOptions(autoAccept ? stringOptions->StringOptions() + TDTStringOptions{toAutoAcceptEditChange}
                                                   : stringOptions->StringOptions() - TDTStringOptions{toAutoAcceptEditChange});
        Stored.clear();
        Tree->SetFocus();
        ASSERT_TRUE(Tree->EditNode(Nodes[2], 0)) << autoAccept;
        Type("moved");
        // Losing the focus ends the edit in both modes, but the typed text is stored only with
        // auto-accept.
        other->SetFocus();
        Host.PumpUntilIdle();
        EXPECT_FALSE(Tree->IsEditing()) << autoAccept;
        EXPECT_EQ(Stored, autoAccept ? std::vector<std::string>{"moved"} : std::vector<std::string>{})
            << autoAccept;
    }
}

TEST_F(TreeEditing, TabMovesTheEditToTheNextNodeAndEndsOnTheLast)
{
    ASSERT_TRUE(Tree->EditNode(Nodes[2], 0));
    Type("x");
    // Tab stores "x" and then opens a new edit on the next node, with that node's own text
    // selected.
    Key(plat::VK_TAB);
    EXPECT_EQ(Stored, (std::vector<std::string>{"x"}));
    EXPECT_TRUE(Tree->IsEditing());
    EXPECT_EQ(Tree->FocusedNode(), Nodes[3]);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->Text(), "r3c0");

    Key(plat::VK_TAB, plat::ModShift);
    EXPECT_EQ(Tree->FocusedNode(), Nodes[2]) << "Shift+Tab goes back";
    EXPECT_TRUE(Tree->IsEditing());
    // The first Tab moves the edit from Nodes[2] to Nodes[3]. The second finds no node after the
    // last one, so the edit ends and the focus stays on Nodes[3].
    Key(plat::VK_TAB);
    Key(plat::VK_TAB);
    EXPECT_FALSE(Tree->IsEditing()) << "Tab on the last visible node starts no new edit";
    EXPECT_EQ(Tree->FocusedNode(), Nodes[3]);
}

TEST_F(TreeEditing, TabOrReturnAfterAnEndTheLinkRefusesStartNoSecondEditor)
{
    // Every editor is a string link whose end step always refuses, so neither Tab nor Return can
    // close it and move on.
    Tree->OnCreateEditor = +[](plat::TObject*, PDataNode, TColumnIndex, PDTEditLink& link) {
        auto stubborn = std::make_shared<TStringEditLink>();
        stubborn->OnEndEdit = +[](TBaseEditLink*, bool& result) { result = false; };
        link = stubborn;
    };
    // With vertical editing, Return would move the edit down, so both keys are checked for not
    // starting a second edit.
    Tree->TreeOptions()->SetEditOptions(toVerticalEdit);
    for (const plat::TVirtualKey key : {plat::VK_TAB, plat::VK_RETURN}) {
        ASSERT_TRUE(Tree->EditNode(Nodes[1], 0));
        const PDTEditLink link = Tree->EditLink();
        TDTEdit* edit = Editor();
        ASSERT_NE(edit, nullptr);
        Type("x");
        Key(key);
        EXPECT_TRUE(Tree->IsEditing()) << key;
        EXPECT_EQ(Tree->FocusedNode(), Nodes[1]) << key;
        EXPECT_EQ(Tree->EditLink(), link) << key;
        EXPECT_EQ(Editor(), edit) << key << ": the refused edit keeps its editor";
        EXPECT_EQ(edit->Text(), "x") << key;
        EXPECT_TRUE(Stored.empty()) << key;
        // Cancelling is not refused, so each round leaves the tree idle for the next key.
        Tree->CancelEditNode();
        EXPECT_FALSE(Tree->IsEditing()) << key;
    }
}

TEST_F(TreeEditing, ReturnFollowsTheEditMode)
{
    TCustomDataTreeOptions* options = Tree->TreeOptions();
    // The tree's mode is vertical and the focus is set to column 1, so the first Return moves the
    // edit to the next node in the same column.
    options->SetEditOptions(toVerticalEdit);
    Tree->SetFocusedColumn(1);
    ASSERT_TRUE(Tree->EditNode(Nodes[0], 1));
    Key(plat::VK_RETURN);
    EXPECT_TRUE(Tree->IsEditing()) << "vertical: the edit goes on below";
    EXPECT_EQ(Tree->FocusedNode(), Nodes[1]);
    EXPECT_EQ(Tree->EditColumn(), 1);

    // The column's own horizontal mode replaces the tree's vertical one, so Return moves the edit
    // right, to column 2, on the same node.
    Columns()[1]->SetEditOptions(toHorizontalEdit);
    Key(plat::VK_RETURN);
    EXPECT_TRUE(Tree->IsEditing()) << "the column's mode replaces the tree's";
    EXPECT_EQ(Tree->FocusedNode(), Nodes[1]);
    EXPECT_EQ(Tree->FocusedColumn(), 2);
    EXPECT_EQ(Tree->EditColumn(), 2);

    // Column 2 now follows the tree's horizontal mode and has no column to its right.
    options->SetEditOptions(toHorizontalEdit);
    Key(plat::VK_RETURN);
    EXPECT_FALSE(Tree->IsEditing()) << "no editable column to the right: the edit just ends";

    Columns()[0]->SetEditOptions(toHorizontalEdit);
    // Column 0 names column 2 as the next one to edit, but column 2 loses coEditable, so Return
    // ends the edit instead of skipping ahead to some other column.
    Columns()[0]->SetEditNextColumn(2);
    Columns()[2]->SetOptions(Columns()[2]->Options() - TDTColumnOptions{coEditable});
    Tree->SetFocusedColumn(0);
    ASSERT_TRUE(Tree->EditNode(Nodes[1], 0));
    Key(plat::VK_RETURN);
    EXPECT_FALSE(Tree->IsEditing()) << "a next column that cannot be edited means none";
}

TEST_F(TreeEditing, ReturnInAMultilineNodeBreaksTheLineUnlessCtrlIsHeld)
{
    Tree->SetMultiline(Nodes[1], true);
    ASSERT_TRUE(Tree->EditNode(Nodes[1], 0));
    // "one" replaces the selected text. Return then breaks the line, because the node is
    // multi-line.
    Type("one");
    Key(plat::VK_RETURN);
    Type("two");
    EXPECT_TRUE(Tree->IsEditing());
    ASSERT_NE(Editor(), nullptr);
    EXPECT_NE(Editor()->Text().find("one"), std::string::npos);
    EXPECT_NE(Editor()->Text().find('\n'), std::string::npos) << Editor()->Text();
    // Ctrl+Return ends even a multi-line edit, and the stored text begins with the first line.
    Key(plat::VK_RETURN, plat::ModControl);
    EXPECT_FALSE(Tree->IsEditing());
    ASSERT_EQ(Stored.size(), 1u);
    EXPECT_EQ(Stored[0].substr(0, 3), "one");
}

TEST_F(TreeEditing, UpAndDownMoveTheCaretInOneLine)
{
    ASSERT_TRUE(Tree->EditNode(Nodes[0], 0));
    // Home puts the caret at 0. In a one-line editor, Down then moves it to 1 and Up brings it
    // back to 0.
    Key(plat::VK_HOME);
    Key(plat::VK_DOWN);
    EXPECT_EQ(Editor()->CaretPosition(), 1) << "Down acts as Right";
    Key(plat::VK_UP);
    EXPECT_EQ(Editor()->CaretPosition(), 0) << "Up acts as Left";
    EXPECT_TRUE(Tree->IsEditing());
}

// The editor reads in its cell's order: the column's own mode, or for a
// column that follows the tree the tree's (here its form's); a cell that
// reads right to left mirrors the link's alignment.
TEST_F(TreeEditing, TheEditorReadsInItsCellsOrder)
{
    // Each case gives the form's mode, whether the column follows its parent, the column's own
    // mode, and the mode and alignment expected on the link and the editor.
    struct TCase {
        const char* name;
        plat::TBiDiMode form;
        bool columnFollows;
        plat::TBiDiMode column;    // the column's own mode, when it does not follow
        plat::TBiDiMode editor;
        TAlignment alignment;
    };
    const TCase cases[] = {
        {"left to right", plat::bdLeftToRight, true, plat::bdLeftToRight, plat::bdLeftToRight, taLeftJustify},
        {"the form's mode", plat::bdRightToLeft, true, plat::bdLeftToRight, plat::bdRightToLeft, taRightJustify},
        {"a left-to-right column on a right-to-left form", plat::bdRightToLeft, false, plat::bdLeftToRight,
         plat::bdLeftToRight, taLeftJustify},
        {"a column that reads right to left", plat::bdLeftToRight, false, plat::bdRightToLeftReadingOnly,
         plat::bdRightToLeftReadingOnly, taRightJustify},
    };
    TDataTreeColumn* column = Columns()[1];
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Form->SetBiDiMode(c.form);
        // Either the column is set to follow the tree's mode, which the tree here takes from its
        // form, or it is given a mode of its own.
        if (c.columnFollows) {
            column->SetOptions(column->Options() + TDTColumnOptions{coParentBidiMode});
        } else {
            column->SetBiDiMode(c.column);
        }
        ASSERT_TRUE(Tree->EditNode(Nodes[1], 1));
        ASSERT_NE(Editor(), nullptr);
        const auto link = std::dynamic_pointer_cast<TStringEditLink>(Tree->EditLink());
        EXPECT_EQ(link->BiDiMode(), c.editor);
        EXPECT_EQ(link->Alignment(), c.alignment);
        EXPECT_EQ(Editor()->BiDiMode(), c.editor);
        // Cancelling and pumping removes this case's editor before the next case edits the same
        // cell.
        EXPECT_TRUE(Tree->CancelEditNode());
        Host.PumpUntilIdle();
    }
}

TEST_F(TreeEditing, AnEditorForANarrowColumnIsThirtyPixelsWide)
{
    // The low minimum width lets the column shrink to 10 pixels, and the empty text leaves the
    // editor nothing of its own to size to.
    Columns()[1]->SetMinWidth(1);
    Columns()[1]->SetWidth(10);
    Texts[CellKey(Nodes[0], 1)] = "";
    ASSERT_TRUE(Tree->EditNode(Nodes[0], 1));
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->Width(), 30);
    // The height may fall short of the editor's computed minimum by at most one pixel.
    EXPECT_GE(Editor()->Height(), Editor()->CalcMinHeight() - 1);
}

// The editor is a multi-line edit box with a plain line as its frame
// (the tree draws no themes); its text stands in a formatting rectangle
// two pixels outside its client area vertically and the text margin less
// two inside it horizontally, moved down to the cell text's top, further
// right by the text's offset in a grid-extended column.
TEST_F(TreeEditing, TheEditorsFrameAndFormattingRectangle)
{
    ASSERT_TRUE(Tree->EditNode(Nodes[1], 1));
    TDTEdit* edit = Editor();
    ASSERT_NE(edit, nullptr);
    // The frame must be a plain border, not a client edge, and the edit must be multi-line for its
    // formatting rectangle to apply.
    const plat::DWORD style = plat::GetWindowStyle(edit->Handle());
    EXPECT_NE(style & plat::WS_BORDER, 0u);
    EXPECT_NE(style & plat::ES_MULTILINE, 0u);
    EXPECT_EQ(plat::GetWindowExStyle(edit->Handle()) & plat::WS_EX_CLIENTEDGE, 0u);
    // Builds the expected formatting rectangle. It starts from the client rectangle, adds the
    // offset to the left edge, and inflates by 2 minus TextMargin across and by 2 down. With a
    // text margin of 4, for example, the left edge moves in by 2 and the top out by 2. The result
    // moves down when the text starts below the editor's top, and its top and left are kept at -1
    // or more.
    const auto expected = [&](int offset) {
        auto link = std::dynamic_pointer_cast<TStringEditLink>(Tree->EditLink());
        plat::TRect r = edit->ClientRect();
        r.Left += offset;
        r = plat::InflateRect(r, 2 - Tree->TextMargin(), 2);
        if (link->TextBounds().Top > edit->Top()) {
            r = plat::OffsetRect(r, 0, static_cast<int>(link->TextBounds().Top) - edit->Top());
        }
        r.Top = std::max<decltype(r.Top)>(r.Top, -1);
        r.Left = std::max<decltype(r.Left)>(r.Left, -1);
        return r;
    };
    const auto formatting = [&] {
        plat::TRect r;
        // EM_GETRECT fills the rectangle with the editor's current formatting rectangle.
        plat::SendMessage(edit->Handle(), plat::EM_GETRECT, 0, reinterpret_cast<plat::LPARAM>(&r));
        return r;
    };
    EXPECT_EQ(formatting(), expected(0));
    EXPECT_TRUE(Tree->EndEditNode());

    Misc(TDTMiscOptions{toGridExtensions}, {});
    ASSERT_TRUE(Tree->EditNode(Nodes[1], 1));
    edit = Editor();
    ASSERT_NE(edit, nullptr);
    TDTOffsets offsets{};
    // With grid extensions, the text's offset from the margin, plus one, is added on the left.
    Tree->GetOffsets(Nodes[1], offsets, ofsText, 1);
    EXPECT_EQ(formatting(), expected(offsets[ofsText] - offsets[ofsMargin] + 1)) << "grid extensions";
}

// The editor's bounds and its text rectangle add the tree's margins as they
// are stored, at the ends of the 32-bit range too: the editor takes the
// typed text, keeps a place at or right of the window's left edge and a
// size of zero or more, and its text rectangle starts at (-1, -1) or right
// of it.
TEST_F(TreeEditing, TheEditorKeepsItsPlaceWithTheMarginsAtTheLimits)
{
    for (const bool grid : {false, true}) {
        // Both margins are set to each end of the 32-bit range, with and without grid extensions.
        // The editor must still take typed text and keep a non-negative place and size.
        for (const int margin : {INT32_MIN, INT32_MAX}) {
            SCOPED_TRACE(std::string(grid ? "grid extensions, " : "") + std::to_string(margin));
            // Grid extensions are added in one pass and removed in the other, so each pass sets
            // the option explicitly.
            Misc(grid ? TDTMiscOptions{toGridExtensions} : TDTMiscOptions{}, grid ? TDTMiscOptions{} : TDTMiscOptions{toGridExtensions});
            Tree->SetTextMargin(margin);
            Tree->SetMargin(margin);
            ASSERT_TRUE(Tree->EditNode(Nodes[1], 1));
            TDTEdit* edit = Editor();
            ASSERT_NE(edit, nullptr);
            Type("typed");
            EXPECT_EQ(edit->Text(), "typed");
            EXPECT_GE(edit->Left(), 0);
            EXPECT_GE(edit->Width(), 0);
            EXPECT_GE(edit->Height(), 0);
            plat::TRect text;
            plat::SendMessage(edit->Handle(), plat::EM_GETRECT, 0, reinterpret_cast<plat::LPARAM>(&text));
            EXPECT_GE(text.Left, -1);
            EXPECT_GE(text.Top, -1);
            EXPECT_TRUE(Tree->EndEditNode());
        }
    }
}

TEST_F(TreeEditing, AnEditorNeedsALink)
{
    // Building the editor without a link throws std::invalid_argument.
    EXPECT_THROW(TDTEdit(nullptr), std::invalid_argument);
}

} // namespace
} // namespace qel::tree_test
