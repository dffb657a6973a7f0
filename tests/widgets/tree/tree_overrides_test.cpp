// Tree operations a descendant overrides, reached from the tree's own code:
// the selected count (deleting the selection, keeping a node selected, a
// check click on a selected node), the source tree of a data object (paste,
// drop and the drag manager), in-place editing moving on with Tab, node
// height dragging and its dispatcher, visible children and the hidden
// children flag, the border and the header band, the anchor of range
// selection and the next node to select, and the window theme.
#include "tests/widgets/tree/tree_fixture.h"

#include "platform/controls/clipboard.h"
#include "platform/controls/virtual_keys.h"
#include "platform/controls/window.h"
#include "platform/controls/window_input.h"
#include "platform/streams.h"
#include "widgets/tree/data_tree_column.h"
#include "widgets/tree/data_tree_columns.h"
#include "widgets/tree/dt_header.h"
#include "widgets/tree/tree_drag_manager.h"
#include "widgets/tree/tree_options.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel::tree_test {
namespace {

// A tree that notes each overridden operation the tree's code reaches and
// answers as a test tells it.
class TProbeTree : public TTestTree {
public:
    using TTestTree::TTestTree;

    // The operations reached, by name, in order.
    mutable std::vector<std::string> Calls;
    int CallsOf(const std::string& name) const
    {
        return static_cast<int>(std::count(Calls.begin(), Calls.end(), name));
    }

    // When set, the selected count the tree answers.
    std::optional<int> SelectedCountAnswer;
    // When set, the source tree of every data object.
    std::optional<TBaseDataTree*> SourceAnswer;
    // Whether node heights may be dragged (the dispatcher's answer).
    bool HeightDragAllowed = true;
    // Whether the hidden children flag is worked out (else left alone).
    bool DetermineHiddenChildren = true;
    // Pixels of border added on each side.
    int ExtraBorder = 0;

    bool EditNode(PDataNode node, TColumnIndex column) override
    {
        Calls.push_back("EditNode");
        return TTestTree::EditNode(node, column);
    }
    void SetWindowTheme(const std::string& theme) override
    {
        Calls.push_back("SetWindowTheme " + theme);
        TTestTree::SetWindowTheme(theme);
    }
    void UpdateHeaderRect() override
    {
        Calls.push_back("UpdateHeaderRect");
        TTestTree::UpdateHeaderRect();
    }

protected:
    int GetSelectedCount() const override
    {
        return SelectedCountAnswer ? *SelectedCountAnswer : TTestTree::GetSelectedCount();
    }
    TBaseDataTree* GetTreeFromDataObject(const std::shared_ptr<plat::IDataObject>& dataObject) override
    {
        Calls.push_back("GetTreeFromDataObject");
        return SourceAnswer ? *SourceAnswer : TTestTree::GetTreeFromDataObject(dataObject);
    }
    bool CanSplitterResizeNode(plat::TPoint p, PDataNode node, TColumnIndex column) override
    {
        Calls.push_back("CanSplitterResizeNode");
        return TTestTree::CanSplitterResizeNode(p, node, column);
    }
    void DoCanSplitterResizeNode(plat::TPoint p, PDataNode node, TColumnIndex column, bool& allowed) override
    {
        Calls.push_back("DoCanSplitterResizeNode");
        TTestTree::DoCanSplitterResizeNode(p, node, column, allowed);
        allowed = allowed && HeightDragAllowed;
    }
    std::uint32_t CountVisibleChildren(PDataNode node) const override
    {
        Calls.push_back("CountVisibleChildren");
        return TTestTree::CountVisibleChildren(node);
    }
    void DetermineHiddenChildrenFlag(PDataNode node) override
    {
        Calls.push_back("DetermineHiddenChildrenFlag");
        if (DetermineHiddenChildren) {
            TTestTree::DetermineHiddenChildrenFlag(node);
        }
    }
    void DetermineHiddenChildrenFlagAllNodes() override
    {
        Calls.push_back("DetermineHiddenChildrenFlagAllNodes");
        TTestTree::DetermineHiddenChildrenFlagAllNodes();
    }
    plat::TSize GetBorderDimensions() override
    {
        Calls.push_back("GetBorderDimensions");
        const plat::TSize size = TTestTree::GetBorderDimensions();
        return plat::TSize{size.cx - ExtraBorder, size.cy - ExtraBorder};
    }
    // No code of the tree asks it today; the override states that it is
    // virtual (it would not compile otherwise).
    plat::TSize GetNodeImageSize(PDataNode node) override
    {
        Calls.push_back("GetNodeImageSize");
        return TTestTree::GetNodeImageSize(node);
    }
    void UpdateNextNodeToSelect(PDataNode node) override
    {
        Calls.push_back("UpdateNextNodeToSelect");
        TTestTree::UpdateNextNodeToSelect(node);
    }
    void ResetRangeAnchor() override
    {
        Calls.push_back("ResetRangeAnchor");
        TTestTree::ResetRangeAnchor();
    }
};

class TreeOverrides : public TreeTest {
protected:
    TreeOverrides() : TreeTest({}, [](plat::TComponent* owner) { return new TProbeTree(owner); })
    {
        Probe = static_cast<TProbeTree*>(Tree);
    }

    // Top-level nodes, multi-select on.
    std::vector<PDataNode> Fill(int count)
    {
        Tree->TreeOptions()->SetSelectionOptions(Tree->TreeOptions()->SelectionOptions() +
                                                 TDTSelectionOptions{toMultiSelect});
        std::vector<PDataNode> nodes;
        for (int i = 0; i < count; ++i) {
            nodes.push_back(Tree->AddChild(nullptr));
        }
        Tree->ValidateNode(nullptr, true);
        return nodes;
    }

    TProbeTree* Probe = nullptr;
};

// ---- the selected count ----

TEST_F(TreeOverrides, DeletingTheSelectionAsksTheSelectedCount)
{
    const std::vector<PDataNode> nodes = Fill(3);
    Tree->SetSelected(nodes[1], true);
    Probe->SelectedCountAnswer = 0;
    Probe->DeleteSelectedNodes();
    EXPECT_EQ(Tree->RootNodeCount(), 3u) << "nothing selected, as the tree answers";
    Probe->SelectedCountAnswer.reset();
    Probe->DeleteSelectedNodes();
    EXPECT_EQ(Children(*Tree), (std::vector<PDataNode>{nodes[0], nodes[2]}));
}

TEST_F(TreeOverrides, KeepingANodeSelectedAsksTheSelectedCount)
{
    const std::vector<PDataNode> nodes = Fill(3);
    Tree->TreeOptions()->SetSelectionOptions(Tree->TreeOptions()->SelectionOptions() +
                                             TDTSelectionOptions{toAlwaysSelectNode});
    Tree->ClearSelection();
    Probe->SelectedCountAnswer = 1;
    Tree->EnsureNodeSelected(false);
    EXPECT_FALSE(nodes[0]->States.Contains(vsSelected)) << "one node selected, as the tree answers";
    Probe->SelectedCountAnswer.reset();
    Tree->EnsureNodeSelected(false);
    EXPECT_TRUE(nodes[0]->States.Contains(vsSelected));
}

TEST_F(TreeOverrides, ACheckClickOnASelectedNodeAsksTheSelectedCount)
{
    const std::vector<PDataNode> nodes = Fill(2);
    for (PDataNode node : nodes) {
        node->CheckType = ctCheckBox;
        Tree->SetSelected(node, true);
    }
    Probe->SelectedCountAnswer = 1;
    Tree->HandleCheckClick(nodes[0], plat::MK_LBUTTON);
    EXPECT_EQ(nodes[0]->CheckState, csCheckedNormal);
    EXPECT_EQ(nodes[1]->CheckState, csUncheckedNormal) << "one node selected: only the clicked one";
    Probe->SelectedCountAnswer.reset();
    Tree->HandleCheckClick(nodes[1], plat::MK_LBUTTON);
    EXPECT_EQ(nodes[0]->CheckState, csCheckedNormal);
    EXPECT_EQ(nodes[1]->CheckState, csCheckedNormal) << "both selected: both set";
}

// ---- the source tree of a data object ----

// A source tree beside the probe; both keep a number per node and move it
// through the clipboard's tree data.
class SourceTreeOverrides : public TreeOverrides {
protected:
    SourceTreeOverrides()
    {
        Source = new TTestTree(Form);
        Source->SetParent(Form);
        Prepare(*Source);
        Prepare(*Tree);
        ShowForm();
        for (std::int64_t key : {1, 2}) {
            const PDataNode node = Source->AddChild(nullptr);
            *static_cast<std::int64_t*>(Source->GetNodeData(node)) = key;
            Source->SetSelected(node, true);
        }
    }

    void TearDown() override
    {
        plat::OleSetClipboard(nullptr);
        DropHandlers(*Source);
        TreeOverrides::TearDown();
    }

    static void Prepare(TTestTree& tree)
    {
        tree.SetNodeDataSize(8);
        tree.TreeOptions()->SetSelectionOptions(tree.TreeOptions()->SelectionOptions() +
                                                TDTSelectionOptions{toMultiSelect});
        tree.ClipboardFormats()->Add("Data Tree Data");
        tree.OnSaveNode = +[](plat::TObject* sender, PDataNode node, plat::TStream& stream) {
            stream.WriteBuffer(static_cast<TBaseDataTree*>(sender)->GetNodeData(node), 8);
        };
        tree.OnLoadNode = +[](plat::TObject* sender, PDataNode node, plat::TStream& stream) {
            stream.ReadBuffer(static_cast<TBaseDataTree*>(sender)->GetNodeData(node), 8);
        };
    }

    static std::vector<std::int64_t> Keys(TBaseDataTree& tree)
    {
        std::vector<std::int64_t> keys;
        for (PDataNode node : Children(tree)) {
            keys.push_back(*static_cast<std::int64_t*>(tree.GetNodeData(node)));
        }
        return keys;
    }

    TTestTree* Source = nullptr;
};

// A paste of a cut moves the nodes from the source the tree finds; a tree
// that finds no source copies them from the data and leaves the cut alone.
TEST_F(SourceTreeOverrides, PasteAsksTheTreeForTheSourceTree)
{
    Source->CutToClipboard();
    Probe->SourceAnswer = nullptr;
    ASSERT_TRUE(Tree->PasteFromClipboard());
    EXPECT_EQ(Probe->CallsOf("GetTreeFromDataObject"), 1);
    EXPECT_EQ(Keys(*Tree), (std::vector<std::int64_t>{1, 2})) << "copied from the data";
    EXPECT_EQ(Keys(*Source), (std::vector<std::int64_t>{1, 2})) << "the source keeps its nodes";
    EXPECT_TRUE(Source->TreeStates().Contains(tsCutPending));

    Tree->Clear();
    Probe->SourceAnswer.reset();
    ASSERT_TRUE(Tree->PasteFromClipboard());
    EXPECT_EQ(Probe->CallsOf("GetTreeFromDataObject"), 2);
    EXPECT_EQ(Keys(*Tree), (std::vector<std::int64_t>{1, 2}));
    EXPECT_TRUE(Keys(*Source).empty()) << "moved from the source the tree found";
}

// A drop that moves takes the nodes from the source the tree finds; a
// tree that finds none copies them.
TEST_F(SourceTreeOverrides, ADropAsksTheTreeForTheSourceTree)
{
    Source->CopyToClipboard();
    const std::shared_ptr<plat::IDataObject> data = ClipboardObject();
    ASSERT_TRUE(data);

    Probe->SourceAnswer = nullptr;
    plat::DWORD effect = plat::DROPEFFECT_MOVE;
    ASSERT_TRUE(Tree->ProcessDrop(data, nullptr, effect, amAddChildLast));
    EXPECT_EQ(Probe->CallsOf("GetTreeFromDataObject"), 1);
    EXPECT_EQ(Keys(*Tree), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(Keys(*Source), (std::vector<std::int64_t>{1, 2})) << "copied: no source to move from";

    Tree->Clear();
    Probe->SourceAnswer.reset();
    effect = plat::DROPEFFECT_MOVE;
    ASSERT_TRUE(Tree->ProcessDrop(data, nullptr, effect, amAddChildLast));
    EXPECT_EQ(Probe->CallsOf("GetTreeFromDataObject"), 2);
    EXPECT_EQ(Keys(*Tree), (std::vector<std::int64_t>{1, 2}));
    EXPECT_TRUE(Keys(*Source).empty()) << "moved from the source the tree found";
}

// The drag manager takes the drag source from the tree it serves.
TEST_F(SourceTreeOverrides, TheDragManagerAsksItsTreeForTheDragSource)
{
    Source->CopyToClipboard();
    const std::shared_ptr<plat::IDataObject> data = ClipboardObject();
    ASSERT_TRUE(data);
    auto* stranger = new TTestTree(Form);
    for (const std::optional<TBaseDataTree*> answer :
         {std::optional<TBaseDataTree*>{}, std::optional<TBaseDataTree*>{stranger}}) {
        Probe->SourceAnswer = answer;
        TDTDragManager manager(Tree);
        plat::DWORD effect = plat::DROPEFFECT_COPY;
        manager.DragEnter(data, 0, Tree->ClientToScreen(plat::Point(10, 10)), effect);
        EXPECT_EQ(manager.GetDragSource(), answer ? *answer : Source);
        manager.DragLeave();
    }
    EXPECT_EQ(Probe->CallsOf("GetTreeFromDataObject"), 2);
}

// ---- editing, node heights, visibility ----

TEST_F(TreeOverrides, TabMovesTheEditOnThroughTheTreesEditNode)
{
    ShowForm();
    Tree->SetBounds(0, 0, 300, 200);
    Tree->Header()->Columns().Add()->SetWidth(150);
    Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoVisible});
    Tree->OnGetText = +[](plat::TObject*, PDataNode, TColumnIndex, TDSTTextType, std::string& text) { text = "cell"; };
    Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + TDTMiscOptions{toEditable});
    Tree->SetRootNodeCount(3);
    Tree->SetFocus();
    Host.PumpUntilIdle();
    const PDataNode first = Tree->GetFirst();
    ASSERT_TRUE(Tree->EditNode(first, 0));
    Probe->Calls.clear();
    Host.Key(plat::VK_TAB);
    Host.PumpUntilIdle();
    EXPECT_EQ(Probe->CallsOf("EditNode"), 1) << "the editor's Tab";
    EXPECT_EQ(Tree->FocusedNode(), Tree->GetNext(first));
    EXPECT_TRUE(Tree->IsEditing());
    Host.Key(plat::VK_ESCAPE);
    Host.PumpUntilIdle();
}

// A press on a node's lower border asks whether the height may be dragged,
// and the dispatcher's answer decides.
TEST_F(TreeOverrides, DraggingANodesHeightAsksTheTreeAndItsDispatcher)
{
    ShowForm();
    Tree->SetBounds(0, 0, 300, 200);
    TDataTreeColumn* column = Tree->Header()->Columns().Add();
    column->SetWidth(200);
    column->SetOptions(column->Options() + TDTColumnOptions{coFixed});
    Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoVisible});
    Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + TDTMiscOptions{toNodeHeightResize});
    int asked = 0;
    Tree->OnCanSplitterResizeNode = [&](plat::TObject*, plat::TPoint, PDataNode, TColumnIndex, bool&) { ++asked; };
    Tree->SetRootNodeCount(3);
    Host.PumpUntilIdle();
    const PDataNode node = Tree->GetFirst();
    const plat::TRect row = Tree->GetDisplayRect(node, 0, false);
    const plat::TPoint press = Tree->ClientToScreen(plat::Point(100, static_cast<int>(row.Bottom) - 2));

    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "allowed" : "refused");
        Probe->HeightDragAllowed = allowed;
        Probe->Calls.clear();
        Host.AdvanceClock(1000);   // a press of its own, not a double click
        Host.MouseDown(press);
        Host.PumpUntilIdle();
        EXPECT_GE(Probe->CallsOf("CanSplitterResizeNode"), 1);
        EXPECT_EQ(Probe->CallsOf("DoCanSplitterResizeNode"), Probe->CallsOf("CanSplitterResizeNode"));
        EXPECT_EQ(Tree->TreeStates().Contains(tsNodeHeightTrackPending), allowed);
        Host.MouseUp(press);
        Host.PumpUntilIdle();
    }
    EXPECT_GE(asked, 2) << "the event through the dispatcher";
}

TEST_F(TreeOverrides, ExpandingAndHidingCountVisibleChildrenAndWorkOutTheHiddenChildrenFlag)
{
    const PDataNode parent = Tree->AddChild(nullptr);
    const PDataNode child = Tree->AddChild(parent);
    Tree->ValidateNode(nullptr, true);
    Tree->SetExpanded(parent, true);
    EXPECT_GE(Probe->CallsOf("CountVisibleChildren"), 1) << "expanding";

    Probe->Calls.clear();
    Tree->SetVisible(child, false);
    EXPECT_GE(Probe->CallsOf("CountVisibleChildren"), 1) << "hiding";
    EXPECT_EQ(Probe->CallsOf("DetermineHiddenChildrenFlag"), 1);
    EXPECT_TRUE(parent->States.Contains(vsAllChildrenHidden));

    // Inside an update the flags are worked out for all nodes at its end,
    // each through the operation (which here leaves them alone).
    Tree->SetVisible(child, true);
    EXPECT_FALSE(parent->States.Contains(vsAllChildrenHidden));
    Probe->Calls.clear();
    Probe->DetermineHiddenChildren = false;
    Tree->BeginUpdate();
    Tree->SetVisible(child, false);
    Tree->EndUpdate();
    EXPECT_EQ(Probe->CallsOf("DetermineHiddenChildrenFlagAllNodes"), 1);
    EXPECT_EQ(Probe->CallsOf("DetermineHiddenChildrenFlag"), 2) << "parent and child";
    EXPECT_FALSE(parent->States.Contains(vsAllChildrenHidden)) << "as the tree's operation left it";
}

// ---- frame, selection anchors, theme ----

// The header band follows a new header height through the tree's
// UpdateHeaderRect, which takes the border the tree answers.
TEST_F(TreeOverrides, TheHeaderBandAsksTheTreeForItsRectangleAndBorder)
{
    ShowForm();
    Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoVisible});
    Host.PumpUntilIdle();
    const plat::TRect before = Tree->HeaderRect();
    Probe->Calls.clear();
    Probe->ExtraBorder = 3;
    Tree->Header()->SetHeight(Tree->Header()->Height() + 4);
    EXPECT_GE(Probe->CallsOf("UpdateHeaderRect"), 1);
    EXPECT_GE(Probe->CallsOf("GetBorderDimensions"), 1);
    EXPECT_EQ(Tree->HeaderRect().Left, before.Left + 3);
    EXPECT_EQ(Tree->HeaderRect().Top, before.Top + 3);
    EXPECT_EQ(Tree->HeaderRect().Right, before.Right - 3);
}

TEST_F(TreeOverrides, SelectingAndClearingGoThroughTheNextNodeAndTheRangeAnchor)
{
    const std::vector<PDataNode> nodes = Fill(3);
    Probe->Calls.clear();
    Tree->SetSelected(nodes[1], true);
    EXPECT_EQ(Probe->CallsOf("UpdateNextNodeToSelect"), 1);
    Tree->ClearSelection();
    EXPECT_GE(Probe->CallsOf("ResetRangeAnchor"), 1);
}

TEST_F(TreeOverrides, TheWindowThemeIsSetThroughTheTreesOwnOperation)
{
    ShowForm();
    Probe->Calls.clear();
    TBaseDataTree& base = *Tree;
    base.SetWindowTheme("explorer");
    EXPECT_EQ(Probe->Calls, std::vector<std::string>{"SetWindowTheme explorer"});
    EXPECT_EQ(Tree->WindowTheme(), "explorer");
}

} // namespace
} // namespace qel::tree_test
