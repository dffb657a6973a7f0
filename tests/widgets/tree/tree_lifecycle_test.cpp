// The data tree control's life: the constructor's settings, assignment from
// another tree, streaming with the form description (the count of top-level
// nodes made in Loaded, properties of older descriptions read and dropped)
// and window creation.
#include "platform/canvas/bitmap.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/image_list.h"
#include "platform/objects/class_registry.h"
#include "tests/widgets/tree/form_stream.h"
#include "tests/widgets/tree/tree_fixture.h"

#include <memory>

namespace qel::tree_test {
namespace {

using TreeLifecycle = TreeTest;

// Builds a bare TBaseDataTree and checks each constructor default against one table, so a changed
// default shows up by its name in the failure.
TEST_F(TreeLifecycle, ConstructorDefaults)
{
    // The owner is null, so this tree is an automatic variable that ends with the test body and is
    // not the fixture's tree.
    TBaseDataTree tree(nullptr);
    const TScrollBarOptions& scroll = *tree.ScrollBarOptions();
    const plat::TControlStyle style = tree.ControlStyle();
    const PDataNode root = tree.RootNode();
    // Each row pairs a readable name with the value read and the value expected; booleans, enums
    // and bit sets are all widened to std::int64_t so one EXPECT_EQ covers every kind.
    struct TDefault {
        const char* name;
        std::int64_t actual;
        std::int64_t expected;
    };
    // The root rows describe the hidden root: it starts initialised, expanded, visible and marked
    // as having children, counts only itself (TotalCount 1), has the 18-pixel default as its
    // TotalHeight, and is its own next and previous sibling because it has none. VisibleCount is
    // 0, so the root itself is not counted.
    const std::vector<TDefault> defaults = {
        {"TotalInternalDataSize", tree.TotalInternalDataSize(), 0},
        {"NodeDataSize", tree.NodeDataSize(), -1},
        {"Width", tree.Width(), 200},
        {"Height", tree.Height(), 100},
        {"TabStop", tree.TabStop(), 1},
        {"ParentColor", tree.ParentColor(), 0},
        {"DefaultNodeHeight", tree.DefaultNodeHeight(), 18},
        {"DragOperations", static_cast<std::int64_t>(tree.DragOperations().Bits()), 3},
        {"HotCursor", tree.HotCursor(), plat::crDefault},
        {"ScrollBarOptions.AlwaysVisible", scroll.AlwaysVisible(), 0},
        {"ScrollBarOptions.ScrollBars", scroll.ScrollBars(), ssBoth},
        {"ScrollBarOptions.ScrollBarStyle", scroll.ScrollBarStyle(), sbmRegular},
        {"ScrollBarOptions.HorizontalIncrement", scroll.HorizontalIncrement(), 20},
        {"ScrollBarOptions.VerticalIncrement", scroll.VerticalIncrement(), 20},
        {"FocusedColumn", tree.FocusedColumn(), -1},
        {"DragImageKind", tree.DragImageKind(), diComplete},
        {"SelectionBlendFactor", tree.SelectionBlendFactor(), 128},
        {"Indent", tree.Indent(), 18},
        {"BorderStyle", tree.BorderStyle(), bsSingle},
        {"ButtonStyle", tree.ButtonStyle(), bsRectangle},
        {"ButtonFillMode", tree.ButtonFillMode(), fmTreeColor},
        {"CheckImageKind", tree.CheckImageKind(), ckSystemDefault},
        {"AutoExpandDelay", tree.AutoExpandDelay(), 1000},
        {"AutoScrollDelay", tree.AutoScrollDelay(), 1000},
        {"AutoScrollInterval", tree.AutoScrollInterval(), 1},
        {"BackGroundImageTransparent", tree.BackGroundImageTransparent(), 0},
        {"DefaultPasteMode", tree.DefaultPasteMode(), amAddChildLast},
        {"Margin", tree.Margin(), 4},
        {"TextMargin", tree.TextMargin(), 4},
        {"ImagesMargin", tree.ImagesMargin(), 2},
        {"LastDragEffect", tree.LastDragEffect(), 0},
        {"DragType", tree.DragType(), dtOLE},
        {"DragHeight", tree.DragHeight(), 350},
        {"DragWidth", tree.DragWidth(), 200},
        {"EditDelay", tree.EditDelay(), 1000},
        {"AnimationDuration", tree.AnimationDuration(), 200},
        {"IncrementalSearchTimeout", tree.IncrementalSearchTimeout(), 1000},
        {"IncrementalSearchStart", tree.IncrementalSearchStart(), ssFocusedNode},
        {"NodeAlignment", tree.NodeAlignment(), naProportional},
        {"LineStyle", tree.LineStyle(), lsDotted},
        {"IncrementalSearch", tree.IncrementalSearch(), isNone},
        {"ChangeDelay", tree.ChangeDelay(), 0},
        {"TreeStates", static_cast<std::int64_t>(tree.TreeStates().Bits()), 0},
        {"UpdateCount", tree.UpdateCount(), 0},
        {"csSetCaption", style.Contains(plat::csSetCaption), 0},
        {"csCaptureMouse", style.Contains(plat::csCaptureMouse), 1},
        {"csOpaque", style.Contains(plat::csOpaque), 1},
        {"csReplicatable", style.Contains(plat::csReplicatable), 1},
        {"csDisplayDragImage", style.Contains(plat::csDisplayDragImage), 1},
        {"csReflector", style.Contains(plat::csReflector), 1},
        {"root states", root->States.Bits(),
         TDataNodeStates{vsInitialized, vsExpanded, vsHasChildren, vsVisible}.Bits()},
        {"root TotalCount", root->TotalCount, 1},
        {"root TotalHeight", root->TotalHeight, 18},
        {"root Align", root->Align, 50},
        {"root is its own sibling", root->fNextSibling == root && root->fPrevSibling == root, 1},
        {"VisibleCount", tree.VisibleCount(), 0},
    };
    // The row name goes into the failure message, since the rows share one line of code and would
    // otherwise be indistinguishable.
    for (const TDefault& d : defaults) {
        EXPECT_EQ(d.actual, d.expected) << d.name;
    }
}

// Changing DefaultNodeHeight resizes the root at once, but nodes that already exist keep their old
// height; only nodes made afterwards take the new one.
TEST_F(TreeLifecycle, DefaultNodeHeightMovesTheRootOnly)
{
    // Made while the default is still 18, so this node stays at 18 for the whole test.
    const PDataNode node = Tree->AddChild(nullptr);
    Tree->SetDefaultNodeHeight(19);
    EXPECT_EQ(Tree->RootNode()->fNodeHeight, 19);
    // Worked: the root's new own height of 19 plus the one existing child's 18 gives 37, so the
    // root total follows its own height without the child being resized.
    EXPECT_EQ(Tree->RootNode()->TotalHeight, 19 + 18) << "existing nodes keep their height";
    // A second top-level node, added after the change, takes the new 19.
    EXPECT_EQ(Tree->AddChild(nullptr)->fNodeHeight, 19);
    EXPECT_EQ(node->fNodeHeight, 18);
    Tree->SetDefaultNodeHeight(0);
    EXPECT_EQ(Tree->DefaultNodeHeight(), 18) << "0 stands for 18";
    // An empty report from CheckInvariants is the expected result, so any text it returns fails
    // the check and is shown.
    EXPECT_EQ(CheckInvariants(*Tree), "");
}

// Assign copies another tree's settings and, for the nodes, only the top-level count: the ten
// top-level nodes come back uninitialised even though the source validated all of them.
TEST_F(TreeLifecycle, AssignTakesSettingsAndTheTopLevelCount)
{
    TTestTree source(nullptr);
    // Without auto sort, whose end of update initialises the top level.
    Tree->TreeOptions()->SetAutoOptions(Tree->TreeOptions()->AutoOptions() - TDTAutoOptions{toAutoSort});
    // The source gets the target's auto options, so neither tree sorts.
    source.TreeOptions()->SetAutoOptions(Tree->TreeOptions()->AutoOptions());
    source.SetNodeDataSize(40);
    source.SetRootNodeCount(10);
    // Initialises every node in the source, so the target's later uninitialised nodes show that
    // the nodes themselves are not carried over.
    source.ValidateNode(nullptr, true);
    source.SetChangeDelay(70);
    source.SetIndent(25);
    // This is set after the root count, yet every recreated node in the target has 22, so the
    // target applies the default height before it makes its top-level nodes.
    source.SetDefaultNodeHeight(22);
    source.TreeOptions()->SetMiscOptions(source.TreeOptions()->MiscOptions() + TDTMiscOptions{toCheckSupport});
    source.ScrollBarOptions()->SetScrollBars(ssVertical);
    // The image lists are locals; the target is expected to hold the same addresses afterwards,
    // not copies.
    plat::TCustomImageList images(nullptr);
    plat::TCustomImageList states(nullptr);
    source.SetImages(&images);
    source.SetStateImages(&states);
    source.SetHintMode(hmTooltip);
    source.SetEmptyListMessage("Nothing read yet");
    source.SetSelectionCurveRadius(6);
    source.SetBiDiMode(bdRightToLeft);
    source.SetAnchors(plat::TAnchors{plat::akLeft, plat::akBottom});
    source.SetAutoSize(true);
    plat::TSizeConstraints constraints;
    constraints.MinHeight = 40;
    source.SetConstraints(constraints);
    source.Colors()->SetByIndex(ciGridLineColor, plat::clRed);
    source.Header()->Columns().Add()->SetText("Name");
    // A 4 by 4 bitmap, whose width of 4 is read back through the target's background graphic.
    plat::TBitmap picture(4, 4, plat::pf32bit);
    source.Background()->Assign(&picture);
    source.SetBevelKind(bkFlat);
    source.SetBevelInner(bvRaised);
    source.SetBevelOuter(bvSpace);
    source.SetBevelEdges(TBevelEdges{beTop, beBottom});
    source.SetBevelWidth(3);
    source.SetBorderWidth(2);
    source.SetCtl3D(false);
    source.SetImeMode(plat::imHira);
    // One Assign call carries all of the settings below at once; the checks follow in the same
    // order as the setters above.
    Tree->Assign(&source);
    EXPECT_EQ(Tree->Images(), &images);
    EXPECT_EQ(Tree->StateImages(), &states);
    EXPECT_EQ(Tree->HintMode(), hmTooltip);
    EXPECT_EQ(Tree->EmptyListMessage(), "Nothing read yet");
    EXPECT_EQ(Tree->SelectionCurveRadius(), 6);
    EXPECT_EQ(Tree->BiDiMode(), bdRightToLeft);
    // The source set an explicit BiDiMode, so the target keeps ParentBiDiMode off as well.
    EXPECT_FALSE(Tree->ParentBiDiMode()) << "a mode of its own, as the source's";
    EXPECT_EQ(Tree->Anchors(), (plat::TAnchors{plat::akLeft, plat::akBottom}));
    EXPECT_TRUE(Tree->AutoSize());
    EXPECT_EQ(Tree->Constraints().MinHeight, 40);
    EXPECT_EQ(Tree->Colors()->GridLineColor(), plat::clRed);
    ASSERT_EQ(Tree->Header()->Columns().Count(), 1);
    EXPECT_EQ(Tree->Header()->Columns()[0]->Text(), "Name");
    ASSERT_NE(Tree->Background()->Graphic(), nullptr);
    EXPECT_EQ(Tree->Background()->Graphic()->Width(), 4);
    EXPECT_EQ(Tree->BevelKind(), bkFlat);
    EXPECT_EQ(Tree->BevelInner(), bvRaised);
    EXPECT_EQ(Tree->BevelOuter(), bvSpace);
    EXPECT_EQ(Tree->BevelEdges(), (TBevelEdges{beTop, beBottom}));
    EXPECT_EQ(Tree->BevelWidth(), 3);
    EXPECT_EQ(Tree->BorderWidth(), 2);
    EXPECT_FALSE(Tree->Ctl3D());
    EXPECT_EQ(Tree->ImeMode(), plat::imHira);
    EXPECT_EQ(Tree->RootNodeCount(), 10u);
    // Each recreated top-level node is still uninitialised and already has the source's 22-pixel
    // height.
    for (PDataNode node : Children(*Tree)) {
        EXPECT_FALSE(node->States.Contains(vsInitialized));
        EXPECT_EQ(node->fNodeHeight, 22);
    }
    EXPECT_EQ(Tree->NodeDataSize(), 40);
    EXPECT_EQ(Tree->ChangeDelay(), 70u);
    EXPECT_EQ(Tree->Indent(), 25);
    EXPECT_TRUE(Tree->TreeOptions()->MiscOptions().Contains(toCheckSupport));
    EXPECT_EQ(Tree->ScrollBarOptions()->ScrollBars(), ssVertical);
    EXPECT_EQ(CheckInvariants(*Tree), "");

    // A source that follows its parent makes the tree follow its own form.
    Form->SetBiDiMode(plat::bdRightToLeftNoAlign);
    // Worked: the form is set to bdRightToLeftNoAlign while the source still holds bdRightToLeft,
    // and the target ends with the form's value, not the source's.
    source.SetParentBiDiMode(true);
    Tree->Assign(&source);
    EXPECT_TRUE(Tree->ParentBiDiMode());
    EXPECT_EQ(Tree->BiDiMode(), plat::bdRightToLeftNoAlign);

    // The fixture's tree outlives this body's local image lists, so its pointers to them are
    // cleared before those lists are destroyed.
    Tree->SetImages(nullptr);
    Tree->SetStateImages(nullptr);
    plat::TComponent other(nullptr);
    // A plain component is not a tree, so Assign rejects it with EAssignError.
    EXPECT_THROW(Tree->Assign(&other), plat::EAssignError);
}

// Fixture for round trips through a form description.
class TreeStreaming : public TreeTest {
protected:
    // Registers the string-tree class so that reading a description can create an object from the
    // class name written in it.
    TreeStreaming() { plat::RegisterClass(TDataStringTree::StaticClass()); }
};

// Configures a tree, writes it out, reads it back as a new component and compares the settings.
TEST_F(TreeStreaming, PropertiesSurviveTheFormDescription)
{
    TDataStringTree tree(nullptr);
    tree.SetName("DT");
    tree.SetRootNodeCount(5);
    tree.SetDefaultNodeHeight(19);
    tree.SetNodeDataSize(48);
    tree.SetChangeDelay(30);
    tree.SetLineStyle(lsSolid);
    tree.TreeOptions()->SetMiscOptions(tree.TreeOptions()->MiscOptions() + TDTMiscOptions{toCheckSupport, toReadOnly});
    tree.TreeOptions()->SetStringOptions({toShowStaticText});
    tree.ScrollBarOptions()->SetVerticalIncrement(40);
    // WriteTree gives the description as a byte string, and ReadTree builds a component from it;
    // the unique_ptr owns what was read.
    const std::unique_ptr<plat::TComponent> read = ReadTree(WriteTree(&tree));
    // dynamic_cast gives null if another class came back; the ASSERT stops the test before any
    // dereference.
    auto* loaded = dynamic_cast<TDataStringTree*>(read.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->RootNodeCount(), 5u) << "made in Loaded, although the tree is read-only";
    EXPECT_EQ(CheckInvariants(*loaded), "");
    // After loading, no root-count update is left pending.
    EXPECT_FALSE(loaded->TreeStates().Contains(tsNeedRootCountUpdate));
    EXPECT_EQ(loaded->DefaultNodeHeight(), 19);
    // The first top-level node made during loading already has 19, so the default height is in
    // place before the nodes are made.
    EXPECT_EQ(loaded->RootNode()->FirstChild->fNodeHeight, 19);
    EXPECT_EQ(loaded->NodeDataSize(), 48);
    EXPECT_EQ(loaded->ChangeDelay(), 30u);
    EXPECT_EQ(loaded->LineStyle(), lsSolid);
    // The misc set is compared as a raw bit value that includes the toReadOnly bit, so any option
    // that is dropped or added on the way changes the number.
    EXPECT_EQ(loaded->TreeOptions()->MiscOptions().Bits(), 16811u + (1u << toReadOnly));
    EXPECT_EQ(loaded->TreeOptions()->StringOptions(), TDTStringOptions{toShowStaticText});
    EXPECT_EQ(loaded->ScrollBarOptions()->VerticalIncrement(), 40);
}

TEST_F(TreeStreaming, ColumnsTravelWithTheFormDescription)
{
    TDataStringTree tree(nullptr);
    tree.SetName("DT");
    const char* const texts[] = {"Name", "Start", "Length", "Rate"};
    const int minimum[] = {200, 150, 80, 80};
    for (int i = 0; i < 4; ++i) {
        TDataTreeColumn* column = tree.Header()->Columns().Add();
        column->SetText(texts[i]);
        column->SetMinWidth(minimum[i]);
    }
    // Moves the last column to display position 0; only the display order changes, not the index
    // order.
    tree.Header()->Columns()[3]->SetPosition(0);
    const std::unique_ptr<plat::TComponent> read = ReadTree(WriteTree(&tree));
    auto* loaded = dynamic_cast<TDataStringTree*>(read.get());
    ASSERT_NE(loaded, nullptr);
    TDataTreeColumns& columns = loaded->Header()->Columns();
    ASSERT_EQ(columns.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(columns[i]->Text(), texts[i]);
        EXPECT_EQ(columns[i]->MinWidth(), minimum[i]);
        // Each width reads back equal to its minimum width.
        EXPECT_EQ(columns[i]->Width(), minimum[i]);
    }
    EXPECT_EQ(columns.GetFirstVisibleColumn(), 3) << "the order comes back";
    // Worked: column 3 (Rate, 80 wide) is drawn first at 0, so column 0 starts at 80.
    EXPECT_EQ(columns[0]->AbsoluteLeft(), 80);
    EXPECT_EQ(loaded->Header()->MainColumn(), 0) << "set when the tree has loaded";
    // The header has left its loading state once the tree has loaded.
    EXPECT_FALSE(loaded->Header()->States().Contains(hsLoading));

    // A tree without columns reads none; columns in any form but a stored
    // collection are refused.
    TDataStringTree bare(nullptr);
    bare.SetName("DT");
    const std::unique_ptr<plat::TComponent> none = ReadTree(WriteTree(&bare));
    EXPECT_EQ(dynamic_cast<TDataStringTree*>(none.get())->Header()->Columns().Count(), 0);
    // Hand-built description: the header, the class name and the component name "DT". The later
    // hand-built descriptions reuse this same prefix.
    const std::string header = std::string("QCF1") + Str("TDataStringTree") + Str("DT");
    const std::string binary = header + Str("Columns") + '\x0C' + std::string("\x04\0\0\0", 4) +
                               std::string("\x06\0\0\0", 4) + '\0' + '\0';
    // Here the Columns value is not a stored collection, so reading stops with EReadError.
    EXPECT_THROW(ReadTree(binary), plat::EReadError);
}

// Once loaded, the tree lets its header finish: the main column moves off a
// hidden column and the auto-size column fills the client width.
TEST_F(TreeStreaming, LoadingEndsWithTheHeaderFinishingItsLoading)
{
    // The form is shown first, so the tree has a shown parent when loading ends and the header can
    // measure its client width.
    ShowForm();
    // Controls made between BeginLoading and EndLoading stay in the loading state, so the header
    // settings below are only stored for now.
    plat::BeginLoading();
    auto* loading = new TTestTree(Form);
    loading->SetParent(Form);
    loading->SetBounds(0, 0, 300, 100);
    TDataTreeColumns& columns = loading->Header()->Columns();
    for (int i = 0; i < 3; ++i) {
        columns.Add()->SetWidth(60);
    }
    // Hides column 0 while it is still going to be the main column.
    columns[0]->SetOptions(columns[0]->Options() - TDTColumnOptions{coVisible});
    loading->Header()->SetMainColumn(0);
    // Column 2 is the column that takes up spare width once hoAutoResize is on.
    loading->Header()->SetAutoSizeIndex(2);
    loading->Header()->SetOptions(loading->Header()->Options() + TDTHeaderOptions{hoVisible, hoAutoResize});
    plat::EndLoading();
    // Pumping runs the work queued when loading ended, so the header has finished before the
    // checks.
    Host.PumpUntilIdle();
    // The main column has moved from the hidden column 0 to the next one, column 1.
    EXPECT_EQ(loading->Header()->MainColumn(), 1);
    // Column 0 is hidden, so the two visible columns together fill the whole client width.
    EXPECT_EQ(columns[1]->Width() + columns[2]->Width(), loading->ClientWidth());
    // The tree is deleted before the fixture's form, which is its owner.
    delete loading;
}

TEST_F(TreeStreaming, OlderDescriptionsNameIdentifiersThatAreDropped)
{
    const std::string header = std::string("QCF1") + Str("TDataStringTree") + Str("DT");
    // CheckImageKind and HintAnimation are given identifier values, followed by a small integer
    // for RootNodeCount.
    const std::string good = header + Str("CheckImageKind") + '\x0A' + Str("ckDarkCheck") + Str("HintAnimation") +
                             '\x0A' + Str("hatFade") + Str("RootNodeCount") + '\x02' + '\x03' + '\0' + '\0';
    const std::unique_ptr<plat::TComponent> read = ReadTree(good);
    auto* loaded = dynamic_cast<TDataStringTree*>(read.get());
    ASSERT_NE(loaded, nullptr);
    // RootNodeCount is still applied after the two older properties, so reading went on past them.
    EXPECT_EQ(loaded->RootNodeCount(), 3u);
    // ckDarkCheck was read but dropped, so the default stays in place.
    EXPECT_EQ(loaded->CheckImageKind(), ckSystemDefault);

    // HintAnimation is given a value that is not an identifier.
    const std::string bad = header + Str("HintAnimation") + '\x02' + '\x01' + '\0' + '\0';
    // try/catch is used instead of EXPECT_THROW so that the exception's message text can be
    // compared.
    try {
        ReadTree(bad);
        FAIL() << "a value that is no identifier must be refused";
    } catch (const std::exception& error) {
        // Any exception derived from std::exception is caught, but its message must match this
        // text exactly.
        EXPECT_STREQ(error.what(), "Assertion fehlgeschlagen");
    }
}

// DefaultText travels only when it is not "Node"; older descriptions name
// it "WideDefaultText" and keep string options in the old set.
TEST_F(TreeStreaming, DefaultTextAndTheOlderStringProperties)
{
    TDataStringTree tree(nullptr);
    tree.SetName("DT");
    // With the default text unchanged, the property name does not appear anywhere in the written
    // bytes.
    EXPECT_EQ(WriteTree(&tree).find("DefaultText"), std::string::npos) << "\"Node\" is not written";
    tree.SetDefaultText("Entry");
    const std::string bytes = WriteTree(&tree);
    // The name followed by this marker byte is searched for directly in the written bytes.
    EXPECT_NE(bytes.find(Str("DefaultText") + '\x07'), std::string::npos) << "written as a string";
    const std::unique_ptr<plat::TComponent> read = ReadTree(bytes);
    EXPECT_EQ(dynamic_cast<TDataStringTree*>(read.get())->DefaultText(), "Entry");

    const std::string header = std::string("QCF1") + Str("TDataStringTree") + Str("DT");
    // Uses the older property name, then an old string-option set that names one known and one
    // unknown member.
    const std::string older = header + Str("WideDefaultText") + '\x07' + std::string("\x03\0\0\0", 4) + "Alt" +
                              Str("StringOptions") + '\x0B' + Str("soShowStaticText") + Str("soUnknown") + '\0' +
                              '\0' + '\0';
    const std::unique_ptr<plat::TComponent> old = ReadTree(older);
    auto* loaded = dynamic_cast<TDataStringTree*>(old.get());
    ASSERT_NE(loaded, nullptr);
    // The value stored under the older name arrives in DefaultText.
    EXPECT_EQ(loaded->DefaultText(), "Alt");
    // The defaults' string set (bits 5 in the options tests) is replaced entirely, not merged.
    EXPECT_EQ(loaded->TreeOptions()->StringOptions(), TDTStringOptions{toShowStaticText})
        << "the old set replaces the defaults; unknown names are dropped";
}

TEST_F(TreeLifecycle, WindowCreationLeavesTheThemeStatesOff)
{
    std::vector<std::pair<TDataTreeStates, TDataTreeStates>> changes;
    // Each state change is recorded as the pair of states entered and states left, in the order
    // they happen.
    Tree->OnStateChange = [&changes](plat::TObject*, const TDataTreeStates& enter, const TDataTreeStates& leave) {
        changes.emplace_back(enter, leave);
    };
    ShowForm();
    ASSERT_TRUE(Tree->HandleAllocated());
    // At least two changes are needed before the first two can be indexed.
    ASSERT_GE(changes.size(), 2u);
    // The first change enters tsWindowCreating and the second leaves it, so the state brackets
    // window creation.
    EXPECT_EQ(changes[0].first, TDataTreeStates{tsWindowCreating});
    EXPECT_EQ(changes[1].second, TDataTreeStates{tsWindowCreating});
    EXPECT_FALSE(Tree->TreeStates().Contains(tsWindowCreating));
    // After the window exists, tsUseThemes is still off.
    EXPECT_FALSE(Tree->TreeStates().Contains(tsUseThemes));
}

} // namespace
} // namespace qel::tree_test
