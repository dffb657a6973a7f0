// Option sets of the data tree: their defaults, the option classes per tree
// class, what each setter does beyond storing, assignment between option
// objects, and the scroll-bar options that remake the window.
#include "tests/widgets/tree/tree_fixture.h"

#include <functional>

namespace qel::tree_test {
namespace {

using TreeOptions = TreeTest;

// Checks the default option sets as raw bit values, then checks that the class of the options
// object depends on the class of the tree.
TEST_F(TreeOptions, DefaultsAndTheOptionClassOfEachTree)
{
    const TStringTreeOptions* options = Tree->TreeOptions();
    EXPECT_EQ(options->PaintOptions().Bits(), 23392u);
    EXPECT_TRUE(options->AnimationOptions().Empty());
    EXPECT_EQ(options->AutoOptions().Bits(), 1497u);
    EXPECT_EQ(options->SelectionOptions().Bits(), 8192u);
    EXPECT_EQ(options->MiscOptions().Bits(), 16809u);
    EXPECT_EQ(options->StringOptions().Bits(), 5u);
    EXPECT_EQ(options->ExportMode(), emAll);
    EXPECT_EQ(options->EditOptions(), toDefaultEdit);
    // The options object reports the fixture's tree as its owner.
    EXPECT_EQ(options->Owner(), Tree);
    EXPECT_EQ(options->ClassType(), TStringTreeOptions::StaticClass());

    TCustomDataStringTree custom(nullptr);
    EXPECT_EQ(custom.TreeOptions()->ClassType(), TCustomStringTreeOptions::StaticClass());
    TBaseDataTree base(nullptr);
    EXPECT_EQ(base.TreeOptions()->ClassType(), TCustomDataTreeOptions::StaticClass());
    // A base tree reserves no internal data per node.
    EXPECT_EQ(base.TotalInternalDataSize(), 0u);
}

// Adds one option to each of three sets; only the misc bits change from 16809 to 16811, so
// toAutoHideButtons and toShowTreeLines are already in the default sets.
TEST_F(TreeOptions, TheRecordTreeAsTheProgramSetsItUp)
{
    ShowForm();
    TStringTreeOptions* options = Tree->TreeOptions();
    options->SetMiscOptions(options->MiscOptions() + TDTMiscOptions{toCheckSupport});
    options->SetAutoOptions(options->AutoOptions() + TDTAutoOptions{toAutoHideButtons});
    options->SetPaintOptions(options->PaintOptions() + TDTPaintOptions{toShowTreeLines});
    EXPECT_EQ(options->MiscOptions().Bits(), 16811u);
    EXPECT_EQ(options->AutoOptions().Bits(), 1497u);
    EXPECT_EQ(options->PaintOptions().Bits(), 23392u);
}

// Assigning each set back to itself must not invalidate the window, so setters act only on a real
// change.
TEST_F(TreeOptions, AssigningTheSameSetDoesNothing)
{
    ShowForm();
    TStringTreeOptions* options = Tree->TreeOptions();
    const std::vector<std::pair<const char*, std::function<void()>>> setters = {
        {"paint", [&] { options->SetPaintOptions(options->PaintOptions()); }},
        {"auto", [&] { options->SetAutoOptions(options->AutoOptions()); }},
        {"misc", [&] { options->SetMiscOptions(options->MiscOptions()); }},
        {"selection", [&] { options->SetSelectionOptions(options->SelectionOptions()); }},
        {"string", [&] { options->SetStringOptions(options->StringOptions()); }},
    };
    for (const auto& [name, assign] : setters) {
        SCOPED_TRACE(name);
        // Invalidations is a counter on the test tree, read before and after each setter.
        const int before = Tree->Invalidations;
        assign();
        EXPECT_EQ(Tree->Invalidations, before);
    }
}

// One row per setter side effect: change alters the options, check verifies the result, and
// invalidates says whether a repaint is expected.
struct TSideEffectCase {
    const char* name;
    std::function<void(TStringTreeOptions&)> change;
    std::function<void(const TStringTreeOptions&, const TTestTree&)> check;
    bool invalidates;
};

TEST_F(TreeOptions, SetterSideEffects)
{
    ShowForm();
    const std::vector<TSideEffectCase> cases = {
        {"toFixedIndent brings toShowRoot",
         [](TStringTreeOptions& o) {
             // Removes toShowRoot while adding toFixedIndent; the setter puts toShowRoot back.
             o.SetPaintOptions(o.PaintOptions() - TDTPaintOptions{toShowRoot} + TDTPaintOptions{toFixedIndent});
         },
         [](const TStringTreeOptions& o, const TTestTree&) { EXPECT_TRUE(o.PaintOptions().Contains(toShowRoot)); },
         true},
        {"removing toFixedIndent keeps toShowRoot",
         [](TStringTreeOptions& o) {
             // Two separate calls, so toShowRoot is restored first and then survives the removal
             // of toFixedIndent.
             o.SetPaintOptions(o.PaintOptions() + TDTPaintOptions{toFixedIndent});
             o.SetPaintOptions(o.PaintOptions() - TDTPaintOptions{toFixedIndent});
         },
         [](const TStringTreeOptions& o, const TTestTree&) { EXPECT_TRUE(o.PaintOptions().Contains(toShowRoot)); },
         true},
        {"toEditOnDblClick drops toToggleOnDblClick",
         [](TStringTreeOptions& o) { o.SetMiscOptions(o.MiscOptions() + TDTMiscOptions{toEditOnDblClick}); },
         [](const TStringTreeOptions& o, const TTestTree&) {
             // With a window, turning on edit on double click turns toggling on double click off.
             EXPECT_FALSE(o.MiscOptions().Contains(toToggleOnDblClick));
             EXPECT_TRUE(o.MiscOptions().Contains(toEditOnDblClick));
         },
         false},
        {"toCheckSupport repaints",
         [](TStringTreeOptions& o) { o.SetMiscOptions(o.MiscOptions() + TDTMiscOptions{toCheckSupport}); },
         [](const TStringTreeOptions&, const TTestTree&) {}, true},
        {"toFullRepaintOnResize remakes the window",
         [](TStringTreeOptions& o) { o.SetMiscOptions(o.MiscOptions() - TDTMiscOptions{toFullRepaintOnResize}); },
         [](const TStringTreeOptions&, const TTestTree& tree) { EXPECT_EQ(tree.WindowsMade, 2); }, false},
        {"toAutoSpanColumns repaints",
         [](TStringTreeOptions& o) { o.SetAutoOptions(o.AutoOptions() + TDTAutoOptions{toAutoSpanColumns}); },
         [](const TStringTreeOptions&, const TTestTree&) {}, true},
        {"other auto options do not",
         [](TStringTreeOptions& o) { o.SetAutoOptions(o.AutoOptions() + TDTAutoOptions{toAutoExpand}); },
         [](const TStringTreeOptions&, const TTestTree&) {}, false},
        {"toShowStaticText repaints",
         [](TStringTreeOptions& o) { o.SetStringOptions(o.StringOptions() + TDTStringOptions{toShowStaticText}); },
         [](const TStringTreeOptions&, const TTestTree&) {}, true},
        {"toSaveCaptions does not",
         [](TStringTreeOptions& o) { o.SetStringOptions(o.StringOptions() - TDTStringOptions{toSaveCaptions}); },
         [](const TStringTreeOptions&, const TTestTree&) {}, false},
    };
    for (const TSideEffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh tree with a window, so it starts from the default options and
        // exactly one window made.
        auto* tree = new TTestTree(Form);
        tree->SetParent(Form);
        tree->HandleNeeded();
        ASSERT_EQ(tree->WindowsMade, 1);
        const int before = tree->Invalidations;
        c.change(*tree->TreeOptions());
        c.check(*tree->TreeOptions(), *tree);
        // Only whether any invalidation happened is compared, not how many.
        EXPECT_EQ(tree->Invalidations > before, c.invalidates);
        delete tree;
    }
}

// Without a window, or while loading, the setters store the set as given and skip the side effects
// that other cases show.
TEST_F(TreeOptions, WithoutAWindowOrWhileLoadingTheSettersOnlyStore)
{
    TStringTreeOptions* options = Tree->TreeOptions();
    options->SetMiscOptions(options->MiscOptions() + TDTMiscOptions{toEditOnDblClick});
    // The fixture's tree has no window here because ShowForm is not called.
    EXPECT_TRUE(options->MiscOptions().Contains(toToggleOnDblClick)) << "no window: both stay";

    plat::BeginLoading();
    auto* loading = new TTestTree(Form);
    loading->SetParent(Form);
    // A window exists, but the loading state still keeps both options.
    loading->HandleNeeded();
    TStringTreeOptions* loadingOptions = loading->TreeOptions();
    loadingOptions->SetMiscOptions(loadingOptions->MiscOptions() + TDTMiscOptions{toEditOnDblClick});
    EXPECT_TRUE(loadingOptions->MiscOptions().Contains(toToggleOnDblClick)) << "loading: both stay";
    plat::EndLoading();
}

TEST_F(TreeOptions, VariableNodeHeightReinitialisesTheInitialisedNodes)
{
    ShowForm();
    Tree->TreeOptions()->SetAutoOptions(Tree->TreeOptions()->AutoOptions() - TDTAutoOptions{toAutoSort});
    // The rows on screen are initialised as the horizontal range is taken;
    // those below wait, but for the last one.
    Tree->SetRootNodeCount(100);
    // Validating the last child without its subtree takes the horizontal range and initialises
    // nodes along the way.
    Tree->ValidateNode(Tree->RootNode()->fLastChild, false);
    std::size_t initialised = 0;
    for (PDataNode node : Children(*Tree)) {
        initialised += node->States.Contains(vsInitialized) ? 1 : 0;
    }
    // Some but not all nodes are initialised, so the check below can tell initialised nodes apart
    // from the rest.
    ASSERT_GT(initialised, 1u);
    ASSERT_LT(initialised, 100u);
    std::vector<bool> reinit;
    // Records whether each init call is a reinitialisation.
    Tree->OnInitNode = [&reinit](plat::TObject*, PDataNode, PDataNode, TDataNodeInitStates& states) {
        reinit.push_back(states.Contains(ivsReInit));
    };
    std::vector<TDTUpdateState> phases;
    Tree->OnUpdating = [&phases](plat::TObject*, TDTUpdateState state) { phases.push_back(state); };
    Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + TDTMiscOptions{toVariableNodeHeight});
    // One call per previously initialised node, each one marked ivsReInit.
    EXPECT_EQ(reinit, std::vector<bool>(initialised, true)) << "only the initialised nodes";
    // The reinitialisation is wrapped in exactly one begin and end of update.
    EXPECT_EQ(phases, (std::vector<TDTUpdateState>{usBegin, usEnd}));
}

TEST_F(TreeOptions, ShowingFilteredNodesGivesThemTheirRowsBack)
{
    Tree->TreeOptions()->SetAutoOptions(Tree->TreeOptions()->AutoOptions() - TDTAutoOptions{toAutoSort});
    // Unary + turns the captureless lambda into a plain function pointer. Only nodes passed with a
    // parent are filtered; the visible count of 1 shows that top itself is not.
    Tree->OnInitNode = +[](plat::TObject*, PDataNode parent, PDataNode, TDataNodeInitStates& states) {
        if (parent != nullptr) {
            states.Include(ivsFiltered);
        }
    };
    const PDataNode top = Tree->AddChild(nullptr);
    Tree->SetChildCount(top, 2);
    Tree->SetExpanded(top, true);
    Tree->ValidateNode(top, true);
    EXPECT_EQ(Tree->VisibleCount(), 1u);
    TStringTreeOptions* options = Tree->TreeOptions();
    // On, off, then on again, to test both directions and a repeated switch.
    for (bool shown : {true, false, true}) {
        SCOPED_TRACE(shown);
        TDTPaintOptions paint = options->PaintOptions();
        if (shown) {
            paint.Include(toShowFilteredNodes);
        } else {
            paint.Exclude(toShowFilteredNodes);
        }
        options->SetPaintOptions(paint);
        EXPECT_EQ(Tree->VisibleCount(), shown ? 3u : 1u);
        // Worked: 18 for the root plus 18 for top, plus 2 times 18 = 36 for the two children only
        // while filtered nodes are shown.
        EXPECT_EQ(Tree->RootNode()->TotalHeight, 18 + 18 + (shown ? 36 : 0));
        // With filtered nodes hidden, top is marked as having all of its children hidden.
        EXPECT_EQ(top->States.Contains(vsAllChildrenHidden), !shown);
        EXPECT_EQ(CheckInvariants(*Tree), "");
    }
}

TEST_F(TreeOptions, StringTreeOptionsAssignStringAndEditOptionsFirst)
{
    // Every set in the source is given a value different from the default, so each copied set is
    // visible in the target.
    TTestTree source(nullptr);
    TStringTreeOptions* from = source.TreeOptions();
    from->SetStringOptions({toShowStaticText});
    from->SetEditOptions(toVerticalEdit);
    from->SetExportMode(emChecked);
    from->SetPaintOptions({toHotTrack});
    from->SetAutoOptions({toAutoScroll});
    from->SetSelectionOptions({toMultiSelect});
    from->SetMiscOptions({toReadOnly});
    from->SetAnimationOptions({toAnimatedToggle});
    Tree->SetTreeOptions(from);
    const TStringTreeOptions* to = Tree->TreeOptions();
    EXPECT_EQ(to->StringOptions(), TDTStringOptions{toShowStaticText});
    EXPECT_EQ(to->EditOptions(), toVerticalEdit);
    // ExportMode stays at the target's emAll even though the source has emChecked.
    EXPECT_EQ(to->ExportMode(), emAll) << "never copied";
    EXPECT_EQ(to->PaintOptions(), TDTPaintOptions{toHotTrack});
    EXPECT_EQ(to->AutoOptions(), TDTAutoOptions{toAutoScroll});
    EXPECT_EQ(to->SelectionOptions(), TDTSelectionOptions{toMultiSelect});
    EXPECT_EQ(to->MiscOptions(), TDTMiscOptions{toReadOnly});
    EXPECT_EQ(to->AnimationOptions(), TDTAnimationOptions{toAnimatedToggle});

    // Into a base options object: the five sets only.
    TBaseDataTree base(nullptr);
    // A base options object takes the shared sets, but has no string options, and its EditOptions
    // stays at the default.
    base.SetTreeOptions(from);
    EXPECT_EQ(base.TreeOptions()->PaintOptions(), TDTPaintOptions{toHotTrack});
    EXPECT_EQ(base.TreeOptions()->EditOptions(), toDefaultEdit);
    // Scroll-bar options are not tree options, so Assign rejects them.
    EXPECT_THROW(base.TreeOptions()->Assign(source.ScrollBarOptions()), plat::EAssignError);
}

TEST_F(TreeOptions, ScrollBarOptionsRemakeTheWindowOncePerChangedStyle)
{
    ShowForm();
    ASSERT_EQ(Tree->WindowsMade, 1);
    // A standalone options object with no owner, used only as the source of the values.
    TScrollBarOptions given(nullptr);
    given.SetAlwaysVisible(true);
    given.SetScrollBars(ssVertical);
    given.SetScrollBarStyle(sbm3D);
    given.SetHorizontalIncrement(7);
    // 20000 lies above the allowed range and is clamped when assigned.
    given.SetVerticalIncrement(20000);
    Tree->SetScrollBarOptions(&given);
    Host.PumpUntilIdle();
    // Worked: the window count goes from 1 to 3, so the style and the increments changed without
    // remaking the window.
    EXPECT_EQ(Tree->WindowsMade, 3) << "once for AlwaysVisible, once for ScrollBars";
    const TScrollBarOptions* options = Tree->ScrollBarOptions();
    EXPECT_TRUE(options->AlwaysVisible());
    EXPECT_EQ(options->ScrollBars(), ssVertical);
    EXPECT_EQ(options->ScrollBarStyle(), sbm3D);
    EXPECT_EQ(options->HorizontalIncrement(), 7);
    EXPECT_EQ(options->VerticalIncrement(), MaxScrollIncrement) << "brought into 1 .. 10000";
    // Assigning the same values again leaves the count at 3.
    Tree->SetScrollBarOptions(&given);
    Host.PumpUntilIdle();
    EXPECT_EQ(Tree->WindowsMade, 3) << "nothing changed";
}

TEST_F(TreeOptions, SelectionOptionsEndASelectionMadeUnderOtherRules)
{
    ShowForm();
    TDataTreeColumns& columns = Tree->Header()->Columns();
    for (int i = 0; i < 3; ++i) {
        columns.Add();
    }
    Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoVisible});
    Tree->Header()->SetMainColumn(1);
    Tree->SetRootNodeCount(3);
    // Default selection options plus multi-select and extended focus are the starting point for
    // most cases.
    const TDTSelectionOptions base = DefaultSelectionOptions + TDTSelectionOptions{toMultiSelect, toExtendedFocus};
    struct TCase {
        const char* name;
        TDTSelectionOptions before;
        TDTSelectionOptions after;
        bool clears;
        TColumnIndex focusedColumn;   // afterwards, from column 2
    };
    const TCase cases[] = {
        {"toMultiSelect off", base, base - TDTSelectionOptions{toMultiSelect}, true, 2},
        {"toMultiSelect on", base - TDTSelectionOptions{toMultiSelect}, base, true, 2},
        {"level constraint added", base, base + TDTSelectionOptions{toLevelSelectConstraint}, true, 2},
        {"sibling constraint added", base, base + TDTSelectionOptions{toSiblingSelectConstraint}, true, 2},
        {"level constraint removed", base + TDTSelectionOptions{toLevelSelectConstraint}, base, false, 2},
        {"other options", base, base + TDTSelectionOptions{toCenterScrollIntoView}, false, 2},
        {"toExtendedFocus removed", base, base - TDTSelectionOptions{toExtendedFocus}, false, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tree->TreeOptions()->SetSelectionOptions(c.before);
        // Each case starts with column 2 focused and the first node selected.
        Tree->SetFocusedColumn(2);
        Tree->SetSelected(Tree->GetFirst(), true);
        ASSERT_EQ(Tree->SelectedCount(), 1);
        int changes = 0;
        Tree->OnChange = [&changes](plat::TObject*, PDataNode) { ++changes; };
        Tree->TreeOptions()->SetSelectionOptions(c.after);
        // The handler captures a per-iteration local, so it is removed before that local ends.
        Tree->OnChange = nullptr;
        // Switching multi-select either way or adding a constraint clears the selection; removing
        // a constraint or changing other options does not.
        EXPECT_EQ(Tree->SelectedCount(), c.clears ? 0 : 1);
        EXPECT_EQ(changes > 0, c.clears) << "the clearing is announced";
        // Without extended focus, focus falls back from column 2 to the main column 1.
        EXPECT_EQ(Tree->FocusedColumn(), c.focusedColumn);
        // Clears any selection that is left, so the next case starts from a known state.
        Tree->ClearSelection();
    }
}

TEST_F(TreeOptions, ThemeOptionsRebuildTheButtonPictures)
{
    ShowForm();
    int prepared = 0;
    Tree->SetOnPrepareButtonBitmaps([&prepared](plat::TObject*, plat::TBitmap*, plat::TBitmap*, plat::TBitmap*,
                                                plat::TBitmap*, plat::TBitmap*, plat::TBitmap*,
                                                plat::TSize&) { ++prepared; });
    TStringTreeOptions* options = Tree->TreeOptions();
    struct TCase {
        const char* name;
        TDTPaintOptions change;
        int prepared;
    };
    for (const TCase& c : {TCase{"toThemeAware", TDTPaintOptions{toThemeAware}, 1},
                           TCase{"toUseExplorerTheme", TDTPaintOptions{toUseExplorerTheme}, 1},
                           TCase{"toHotTrack", TDTPaintOptions{toHotTrack}, 0}}) {
        SCOPED_TRACE(c.name);
        prepared = 0;
        const TDTPaintOptions before = options->PaintOptions();
        // Toggles the option: if before holds it, the first part drops it and the second part is
        // empty; if it does not, the second part adds it.
        options->SetPaintOptions((before - c.change) + (c.change - before));
        // Switching either theme option rebuilds the button pictures once; hot tracking does not
        // rebuild them.
        EXPECT_EQ(prepared, c.prepared);
    }
    // The handler captures the local counter, so it is removed before that counter ends.
    Tree->SetOnPrepareButtonBitmaps(nullptr);
}

TEST_F(TreeOptions, AnimationDurationSwitchesTheToggleAnimation)
{
    // A duration of zero turns the toggle animation off, and a positive duration turns it back on
    // while storing the value.
    Tree->SetAnimationDuration(0);
    EXPECT_FALSE(Tree->TreeOptions()->AnimationOptions().Contains(toAnimatedToggle));
    Tree->SetAnimationDuration(150);
    EXPECT_TRUE(Tree->TreeOptions()->AnimationOptions().Contains(toAnimatedToggle));
    EXPECT_EQ(Tree->AnimationDuration(), 150u);
}

} // namespace
} // namespace qel::tree_test
