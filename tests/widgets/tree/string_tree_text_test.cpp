// The string tree's texts: the default text, the order of the text events,
// static texts, paths, a cell's text information, the measured width and
// the cache of the main column's width with every point that clears it.
#include "tests/widgets/tree/tree_fixture.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphics_objects.h"

#include <string>
#include <vector>

namespace qel::tree_test {
namespace {

// Every text request goes through one OnGetText handler, which counts the call in Requests. The
// Texts flag switches the handler between a computed text and leaving the text untouched.
class StringTreeText : public TreeTest {
protected:
    StringTreeText()
    {
        // Static requests always get "static". Normal requests get "n<absolute index>c<column>"
        // while Texts is true. When Texts is false the handler leaves text as the tree passed it
        // in, so the tree's default text shows through.
        Tree->OnGetText = [this](plat::TObject*, PDataNode node, TColumnIndex column, TDSTTextType type,
                                 std::string& text) {
            // The count includes static requests, so a zero count proves no OnGetText call at all.
            ++Requests;
            if (type == ttStatic) {
                text = "static";
            } else if (Texts) {
                // The first node asked for NoColumn (-1) gets "n0c-1".
                text = "n" + std::to_string(Tree->AbsoluteIndex(node)) + "c" + std::to_string(column);
            }
        };
    }

    // The width is measured on a 1×1 bitmap canvas set to the tree's font, which is the text width
    // the tree should cache before adding the margins.
    int MeasuredWidth(const std::string& text)
    {
        plat::TBitmap bitmap(1, 1);
        bitmap.Canvas()->Font()->Assign(Tree->Font());
        return bitmap.Canvas()->TextWidth(text);
    }

    bool Texts = true;
    int Requests = 0;
};

TEST_F(StringTreeText, DefaultTextUnlessTheApplicationSetsOne)
{
    Tree->SetRootNodeCount(2);
    const PDataNode first = Tree->GetFirst();
    // NoColumn is -1, so the column part of the computed text reads "c-1".
    EXPECT_EQ(Tree->GetText(first, NoColumn), "n0c-1");
    Texts = false;
    // With Texts off the handler adds nothing, so GetText returns DefaultText. After
    // SetDefaultText("") it returns an empty string.
    EXPECT_EQ(Tree->DefaultText(), "Node");
    EXPECT_EQ(Tree->GetText(first, 0), "Node");
    Tree->SetDefaultText("");
    EXPECT_EQ(Tree->GetText(first, 0), "");
    // A null node is refused with an assertion error rather than an empty text.
    EXPECT_THROW(Tree->GetText(nullptr, 0), EAssertionFailed);

    // The cell text event goes first and alone.
    Tree->OnGetCellText = +[](plat::TObject*, TDSTGetCellTextEventArgs& e) { e.CellText = "cell"; };
    // Requests is reset so the next check can show that OnGetText was not asked once OnGetCellText
    // had answered.
    Requests = 0;
    EXPECT_EQ(Tree->GetText(first, 0), "cell");
    EXPECT_EQ(Requests, 0);
}

TEST_F(StringTreeText, StaticTextOnlyWithItsOption)
{
    Tree->SetRootNodeCount(1);
    const PDataNode node = Tree->GetFirst();
    // The handler would answer "static", but without toShowStaticText the tree never asks it.
    EXPECT_EQ(Tree->GetStaticText(node, 0), "");
    Tree->TreeOptions()->SetStringOptions(Tree->TreeOptions()->StringOptions() + TDTStringOptions{toShowStaticText});
    EXPECT_EQ(Tree->GetStaticText(node, 0), "static");
}

TEST_F(StringTreeText, ImageTextComesFromItsEventOnAnInitialisedNode)
{
    Tree->SetRootNodeCount(1);
    const PDataNode node = Tree->RootNode()->FirstChild;
    // The node starts uninitialised, and asking for its image text initialises it even when no
    // handler is set.
    ASSERT_FALSE(node->States.Contains(vsInitialized));
    EXPECT_EQ(Tree->GetImageText(node, ikNormal, 0), "") << "no handler, no text";
    EXPECT_TRUE(node->States.Contains(vsInitialized));
    Tree->OnGetImageText = +[](plat::TObject*, PDataNode, TDTImageKind kind, TColumnIndex column, std::string& text) {
        // The handler is handed an empty text to fill.
        EXPECT_EQ(text, "");
        text = (kind == ikState ? "state " : "image ") + std::to_string(column);
    };
    EXPECT_EQ(Tree->GetImageText(node, ikState, 2), "state 2");
    EXPECT_EQ(Tree->GetImageText(node, ikNormal, -1), "image -1");
    EXPECT_THROW(Tree->GetImageText(nullptr, ikNormal, 0), EAssertionFailed);
}

// The selection kept across a refill finds its nodes by their texts,
// whatever their letter case, beyond ASCII too.
TEST_F(StringTreeText, RestoredSelectionMatchesTextsWithoutCase)
{
    // The node texts come from names by sibling index, so swapping the vector between fills
    // renames the nodes without touching them.
    std::vector<std::string> names = {"\xC3\x84pfel", "Birne"};
    Tree->OnGetText = [&names](plat::TObject*, PDataNode node, TColumnIndex, TDSTTextType, std::string& text) {
        text = names[node->fIndex];
    };
    Tree->TreeOptions()->SetSelectionOptions(Tree->TreeOptions()->SelectionOptions() +
                                             TDTSelectionOptions{toRestoreSelection});
    Tree->AddChild(nullptr);
    Tree->AddChild(nullptr);
    // The first node is selected before Clear. With toRestoreSelection, the refill selects the new
    // node whose text matches it apart from letter case, which is the second one here.
    Tree->SetSelected(Tree->GetFirst(), true);
    Tree->Clear();
    names = {"Birne", "\xC3\xA4PFEL"};
    const PDataNode first = Tree->AddChild(nullptr);
    const PDataNode second = Tree->AddChild(nullptr);
    EXPECT_FALSE(Tree->GetSelected(first));
    EXPECT_TRUE(Tree->GetSelected(second));
}

TEST_F(StringTreeText, PathJoinsTheTextsFromTheTopLevelDown)
{
    Tree->SetRootNodeCount(2);
    const PDataNode second = Tree->GetFirst()->fNextSibling;
    Tree->SetChildCount(second, 1);
    const PDataNode child = Tree->GetFirstChild(second);
    // A path is each level's column-0 text followed by the delimiter, from the top level down. The
    // second top-level node has absolute index 1, and its child, index 2, gives "n1c0/n2c0/".
    EXPECT_EQ(Tree->Path(second, 0, '/'), "n1c0/");
    EXPECT_EQ(Tree->Path(child, 0, '/'), "n1c0/n2c0/");
    // A null node gives just the delimiter.
    EXPECT_EQ(Tree->Path(nullptr, 0, '\\'), "\\");
}

// Asked through the base tree, a tree without texts answers its font and
// nothing else; the string tree answers the cell's text, its text
// rectangle centred on the text's height, and the font OnPaintText paints
// it in.
TEST_F(StringTreeText, TextInfoIsTheCellsTextRectangleAndFont)
{
    plat::TFont font;
    font.SetSize(30);
    plat::TRect r = plat::Rect(1, 2, 3, 4);
    std::string text = "stale";
    // A base tree with no texts resets the rectangle to empty, clears the text and copies its own
    // font, size 11, into the font passed in.
    TBaseDataTree plain(nullptr);
    plain.Font()->SetSize(11);
    plain.SetRootNodeCount(1);
    plain.GetTextInfo(plain.GetFirst(), NoColumn, &font, r, text);
    EXPECT_EQ(r, plat::Rect(0, 0, 0, 0));
    EXPECT_EQ(text, "");
    EXPECT_EQ(font.Size(), 11) << "the tree's font";
    text = "stale";
    // With no font to fill, the text is still emptied.
    plain.GetTextInfo(plain.GetFirst(), NoColumn, nullptr, r, text);
    EXPECT_EQ(text, "") << "without a font to fill";

    ShowForm();
    Tree->SetRootNodeCount(2);
    const PDataNode node = Tree->GetFirst()->fNextSibling;
    // The call goes through a TBaseDataTree reference, so it is the string tree's version reached
    // by dispatch that is tested.
    TBaseDataTree& base = *Tree;
    font.Assign(Tree->Font());
    // The second top-level node has absolute index 1, and NoColumn gives "n1c-1".
    base.GetTextInfo(node, NoColumn, &font, r, text);
    EXPECT_EQ(text, "n1c-1");
    const plat::TRect textRect = Tree->GetDisplayRect(node, NoColumn, true, true);
    EXPECT_EQ(r.Left, textRect.Left);
    EXPECT_EQ(r.Right, textRect.Right);
    // Equal sums of top and bottom mean both rectangles share the same vertical centre.
    EXPECT_EQ(r.Top + r.Bottom, textRect.Top + textRect.Bottom) << "centred in the row";
    // The rectangle is the text's height, allowing one pixel for the centring to round.
    EXPECT_LE(r.Height() - Tree->TextHeight(), 1);

    // Bold is applied only when the node being painted is the one under test, so the font that
    // GetTextInfo reports must come from this paint event.
    Tree->OnPaintText = [node](plat::TObject*, plat::TCanvas* canvas, PDataNode painted, TColumnIndex, TDSTTextType) {
        if (painted == node) {
            canvas->Font()->SetStyle(plat::TFontStyles{plat::fsBold});
        }
    };
    base.GetTextInfo(node, NoColumn, &font, r, text);
    EXPECT_EQ(font.Style(), plat::TFontStyles{plat::fsBold}) << "the font the text is painted in";
    EXPECT_EQ(font.Size(), Tree->Font()->Size());
}

TEST_F(StringTreeText, NodeWidthIsTheMeasuredTextAndTheMarginsCachedForTheMainColumn)
{
    ShowForm();
    Tree->SetRootNodeCount(3);
    const PDataNode node = Tree->GetFirst();
    // The expected width is the measured text plus a text margin on each side.
    const int expected = MeasuredWidth("n0c-1") + 2 * Tree->TextMargin();
    // Showing the form already measured the rows on screen, so the cache is filled before the test
    // asks for anything.
    EXPECT_EQ(Tree->CachedTextWidth(node), expected) << "the horizontal range measured the rows on screen";
    Requests = 0;
    EXPECT_EQ(Tree->GetDisplayRect(node, NoColumn, true).Width(), expected);
    EXPECT_EQ(Requests, 0) << "the cached width asks for no text";
    Texts = false;
    // Texts is turned off first, so after the cache is cleared the width is measured again from
    // the default text "Node".
    Tree->SetText(node, 0, "ignored");
    EXPECT_EQ(Tree->CachedTextWidth(node), 0) << "a new text clears the cache";
    const int renamed = MeasuredWidth("Node") + 2 * Tree->TextMargin();
    EXPECT_EQ(Tree->GetDisplayRect(node, NoColumn, true).Width(), renamed);
    EXPECT_EQ(Tree->CachedTextWidth(node), renamed) << "measured again when asked";
}

TEST_F(StringTreeText, WidthCacheIsClearedWhereverTheTextMayChange)
{
    ShowForm();
    // Two columns make index 1 a valid main column for the "main column" case.
    Tree->Header()->Columns().Add();
    Tree->Header()->Columns().Add();
    Tree->SetRootNodeCount(3);
    struct TCase {
        const char* name;
        void (*apply)(TTestTree&, PDataNode);
        bool allNodes; // the change clears every node's cache
    };
    // The first three cases should clear only the node they touch. Changing the main column or the
    // font should clear every node's cached width.
    const std::vector<TCase> cases = {
        {"InvalidateNode", [](TTestTree& t, PDataNode n) { t.InvalidateNode(n); }, false},
        {"ReinitNode", [](TTestTree& t, PDataNode n) { t.ReinitNode(n, false); }, false},
        {"child count", [](TTestTree& t, PDataNode n) { t.SetChildCount(n, 2); }, false},
        {"main column", [](TTestTree& t, PDataNode) { t.Header()->SetMainColumn(1); }, true},
        {"font", [](TTestTree& t, PDataNode) { t.Font()->SetHeight(t.Font()->Height() - 3); }, true},
    };
    // Each case fills both nodes' caches again first, because the previous case may have left them
    // cleared.
    for (const TCase& each : cases) {
        SCOPED_TRACE(each.name);
        const PDataNode node = Tree->GetFirst();
        const PDataNode other = node->fNextSibling;
        for (PDataNode run : {node, other}) {
            // Asking for the text rectangle in the main column is what fills the cache.
            Tree->GetDisplayRect(run, Tree->Header()->MainColumn(), true);
            ASSERT_NE(Tree->CachedTextWidth(run), 0);
        }
        each.apply(*Tree, node);
        EXPECT_EQ(Tree->CachedTextWidth(node), 0);
        // The sibling is cleared only by the cases that affect the whole tree.
        EXPECT_EQ(Tree->CachedTextWidth(other) == 0, each.allNodes);
    }
}

TEST_F(StringTreeText, OtherColumnsAreMeasuredEachTime)
{
    ShowForm();
    Tree->Header()->Columns().Add();
    Tree->Header()->Columns().Add();
    Tree->SetRootNodeCount(1);
    const PDataNode node = Tree->GetFirst();
    Requests = 0;
    // Column 1 is not the main column, so each rectangle asks for its text again: two calls make
    // two requests and leave no cached width.
    Tree->GetDisplayRect(node, 1, true);
    Tree->GetDisplayRect(node, 1, true);
    EXPECT_EQ(Requests, 2);
    EXPECT_EQ(Tree->CachedTextWidth(node), 0) << "only the main column is cached";
}

} // namespace
} // namespace qel::tree_test
