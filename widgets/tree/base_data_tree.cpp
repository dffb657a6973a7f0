// The data tree control's frame: construction with its defaults,
// destruction, assignment from another tree, the loading fix-ups and the
// stream properties of older form descriptions, window creation, the change
// timers, the thread check and the settings with a reaction of their own.
#include "widgets/tree/base_data_tree.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/image_list.h"
#include "platform/controls/application.h"
#include "platform/controls/control_messages.h"
#include "platform/controls/window_messages.h"
#include "platform/objects/reader.h"
#include "widgets/tree/dt_data_object.h"
#include "widgets/tree/tree_worker_thread.h"
#include "widgets/tree/try_finally.h"

#include <algorithm>
#include <cstdlib>

namespace qel {

PLAT_DEFINE_CLASS(TBaseDataTree, plat::TCustomControl)

PLAT_BEGIN_MESSAGES(TBaseDataTree, plat::TCustomControl)
    PLAT_MESSAGE(plat::WM_TIMER, WMTimer)
    PLAT_MESSAGE(WM_DTSYNCCALLS, WMSyncCalls)
    PLAT_MESSAGE(plat::WM_NCCALCSIZE, WMNCCalcSize)
    PLAT_MESSAGE(plat::WM_NCHITTEST, WMNCHitTest)
    PLAT_MESSAGE(plat::WM_NCPAINT, WMNCPaint)
    PLAT_MESSAGE(plat::WM_ERASEBKGND, WMEraseBkgnd)
    PLAT_MESSAGE(plat::WM_PAINT, WMPaint)
    PLAT_MESSAGE(plat::CM_COLORCHANGED, CMColorChanged)
    PLAT_MESSAGE(plat::CM_SYSCOLORCHANGE, CMSysColorChange)
    PLAT_MESSAGE(plat::CM_CTL3DCHANGED, CMCtl3DChanged)
    PLAT_MESSAGE(plat::WM_THEMECHANGED, WMThemeChanged)
    PLAT_MESSAGE(plat::WM_PRINT, WMPrint)
    PLAT_MESSAGE(plat::WM_GETOBJECT, WMGetObject)
    PLAT_MESSAGE(TVM_GETITEMRECT, TVMGetItemRect)
    PLAT_MESSAGE(TVM_GETNEXTITEM, TVMGetNextItem)
    PLAT_MESSAGE(TVM_GETITEMW, TVMGetItem)
    PLAT_MESSAGE(plat::WM_SIZE, WMSize)
    PLAT_MESSAGE(plat::WM_VSCROLL, WMVScroll)
    PLAT_MESSAGE(plat::WM_HSCROLL, WMHScroll)
    PLAT_MESSAGE(plat::WM_MBUTTONDOWN, WMMButtonDown)
    PLAT_MESSAGE(plat::WM_MBUTTONUP, WMMButtonUp)
    PLAT_MESSAGE(plat::WM_MBUTTONDBLCLK, WMMButtonDblClk)
    PLAT_MESSAGE(plat::WM_MOUSEMOVE, WMMouseMove)
    PLAT_MESSAGE(plat::WM_LBUTTONDOWN, WMLButtonDown)
    PLAT_MESSAGE(plat::WM_LBUTTONUP, WMLButtonUp)
    PLAT_MESSAGE(plat::WM_LBUTTONDBLCLK, WMLButtonDblClk)
    PLAT_MESSAGE(plat::WM_RBUTTONDOWN, WMRButtonDown)
    PLAT_MESSAGE(plat::WM_RBUTTONUP, WMRButtonUp)
    PLAT_MESSAGE(plat::WM_RBUTTONDBLCLK, WMRButtonDblClk)
    PLAT_MESSAGE(plat::WM_SETCURSOR, WMSetCursor)
    PLAT_MESSAGE(plat::CM_MOUSELEAVE, CMMouseLeave)
    PLAT_MESSAGE(plat::WM_GETDLGCODE, WMGetDlgCode)
    PLAT_MESSAGE(plat::WM_KEYDOWN, WMKeyDown)
    PLAT_MESSAGE(plat::WM_KEYUP, WMKeyUp)
    PLAT_MESSAGE(plat::WM_CHAR, WMChar)
    PLAT_MESSAGE(plat::WM_SETFOCUS, WMSetFocus)
    PLAT_MESSAGE(plat::WM_KILLFOCUS, WMKillFocus)
    PLAT_MESSAGE(plat::WM_ENABLE, WMEnable)
    PLAT_MESSAGE(plat::WM_CANCELMODE, WMCancelMode)
    PLAT_MESSAGE(plat::WM_CUT, WMCut)
    PLAT_MESSAGE(plat::WM_COPY, WMCopy)
    PLAT_MESSAGE(plat::WM_PASTE, WMPaste)
    PLAT_MESSAGE(plat::WM_CONTEXTMENU, WMContextMenu)
    PLAT_MESSAGE(plat::WM_NCDESTROY, WMNCDestroy)
    PLAT_MESSAGE(plat::CM_HINTSHOW, CMHintShow)
    PLAT_MESSAGE(plat::CM_HINTSHOWPAUSE, CMHintShowPause)
    PLAT_MESSAGE(plat::CM_MOUSEWHEEL, CMMouseWheel)
    PLAT_MESSAGE(plat::CM_FONTCHANGED, CMFontChanged)
    PLAT_MESSAGE(plat::CM_BIDIMODECHANGED, CMBiDiModeChanged)
PLAT_END_MESSAGES

TBaseDataTree::TBaseDataTree(plat::TComponent* owner)
    : plat::TCustomControl(owner), FScrollBarOptions(std::make_unique<TScrollBarOptions>(this))
{
    RegisterBaseTreeFormats();
    FClipboardFormats = std::make_unique<TClipboardFormats>(this);
    CreateHeader();
    FColors = std::make_unique<TDTColors>(this);
    FPlusBM = std::make_unique<plat::TBitmap>();
    FMinusBM = std::make_unique<plat::TBitmap>();
    FHotPlusBM = std::make_unique<plat::TBitmap>();
    FHotMinusBM = std::make_unique<plat::TBitmap>();
    FSelectedHotPlusBM = std::make_unique<plat::TBitmap>();
    FSelectedHotMinusBM = std::make_unique<plat::TBitmap>();
    FBackground = std::make_unique<plat::TPicture>();
    CreateImageChangeLinks();
    plat::TControlStyle style = ControlStyle();
    style.Exclude(plat::csSetCaption);
    style += {plat::csCaptureMouse, plat::csOpaque, plat::csReplicatable, plat::csDisplayDragImage,
              plat::csReflector};
    SetControlStyle(style);
    SetBounds(Left(), Top(), 200, 100);
    SetTabStop(true);
    SetParentColor(false);
    CreateOptions();
    InitRootNode(0);
    if (!Designing()) {
        TWorkerThread::AddThreadReference();
        FHoldsWorkerReference = true;
    }
}

TBaseDataTree::~TBaseDataTree()
{
    // plat::TComponent::Destroying is called directly, skipping any override in between, so the
    // component counts as being destroyed before any of the teardown below runs.
    plat::TComponent::Destroying();
    // Data objects on the clipboard or in a drag may outlive the tree.
    for (const std::weak_ptr<TDTDataObject>& each : FDataObjects) {
        // Only data objects still alive are detached; a weak pointer that has already expired is
        // skipped.
        if (const std::shared_ptr<TDTDataObject> object = each.lock()) {
            object->Detach();
        }
    }
    // So may the drag manager the platform keeps as drop target.
    if (auto* manager = dynamic_cast<TDTDragManager*>(FDragManager.get())) {
        manager->Detach();
    }
    // A handler that raises now cannot pass its error on; the nodes are
    // freed all the same.
    try {
        InterruptValidation();
    } catch (...) {
    }
    // The worker has left the tree; a call it queued no longer runs.
    FSyncCalls.AbandonAll();
    // toReadOnly is cleared through InternalSetMiscOptions before the edit is cancelled and the
    // nodes are cleared, as MakeLoadedRootNodes does around SetChildCount.
    FOptions->InternalSetMiscOptions(FOptions->MiscOptions() - TDTMiscOptions{toReadOnly});
    try {
        CancelEditNode();
    } catch (...) {
    }
    // Paired with the constructor: the flag is set only when a worker reference was taken outside
    // design mode, so exactly that reference is released.
    if (FHoldsWorkerReference) {
        TWorkerThread::ReleaseThreadReference(false);
    }
    try {
        Clear();
    } catch (...) {
    }
    // FRoot is released with std::free, so it has to come from malloc, calloc or realloc;
    // releasing it with delete would not match.
    std::free(FRoot);
    DetachImageLists();
}

// Subclasses return their own options class here; CreateOptions instantiates whatever class this
// yields.
plat::TClass TBaseDataTree::GetOptionsClass() const
{
    return TCustomDataTreeOptions::StaticClass();
}

void TBaseDataTree::CreateOptions()
{
    // reset makes FOptions the owner of the new options object and frees any earlier one.
    FOptions.reset(GetOptionsClass()->CreateAs<TCustomDataTreeOptions>(this));
}

// The class CreateHeader instantiates; the tree owns the result through FHeader.
plat::TClass TBaseDataTree::GetHeaderClass() const
{
    return TDTHeader::StaticClass();
}

plat::TClass TBaseDataTree::GetColumnClass() const
{
    return TDataTreeColumn::StaticClass();
}

void TBaseDataTree::CreateHeader()
{
    FHeader.reset(GetHeaderClass()->CreateAs<TDTHeader>(this));
}

void TBaseDataTree::Assign(const plat::TPersistent* source)
{
    const auto* tree = dynamic_cast<const TBaseDataTree*>(source);
    // Any source that is not a data tree, and any assignment into a read-only tree, goes to
    // plat::TCustomControl::Assign, so a read-only tree takes none of the properties listed below.
    if (tree == nullptr || ReadOnly()) {
        plat::TCustomControl::Assign(source);
        return;
    }
    // The properties in the order the tree takes them; the nodes and their
    // data stay behind (only the count of top-level nodes comes along).
    SetAlign(tree->Align());
    SetAnchors(tree->Anchors());
    SetAutoScrollDelay(tree->AutoScrollDelay());
    SetAutoScrollInterval(tree->AutoScrollInterval());
    SetAutoSize(tree->AutoSize());
    SetBackground(tree->Background());
    SetBevelEdges(tree->BevelEdges());
    SetBevelInner(tree->BevelInner());
    SetBevelKind(tree->BevelKind());
    SetBevelOuter(tree->BevelOuter());
    SetBevelWidth(tree->BevelWidth());
    SetBiDiMode(tree->BiDiMode());
    SetBorderStyle(tree->BorderStyle());
    SetBorderWidth(tree->BorderWidth());
    SetChangeDelay(tree->ChangeDelay());
    SetCheckImageKind(tree->CheckImageKind());
    SetColor(tree->Color());
    // The colours are copied into the tree's own TDTColors object rather than shared with the
    // source tree.
    FColors->Assign(*tree->Colors());
    SetConstraints(tree->Constraints());
    SetCtl3D(tree->Ctl3D());
    SetDefaultNodeHeight(tree->DefaultNodeHeight());
    SetDefaultPasteMode(tree->DefaultPasteMode());
    SetDragImageKind(tree->DragImageKind());
    SetEnabled(tree->Enabled());
    SetFont(tree->Font());
    SetHeader(tree->Header());
    SetHintMode(tree->HintMode());
    SetHotCursor(tree->HotCursor());
    SetImages(tree->Images());
    SetImeMode(tree->ImeMode());
    SetIndent(tree->Indent());
    SetMargin(tree->Margin());
    SetNodeAlignment(tree->NodeAlignment());
    SetNodeDataSize(tree->NodeDataSize());
    SetTreeOptions(tree->TreeOptions());
    SetParentBiDiMode(tree->ParentBiDiMode());
    SetParentColor(tree->ParentColor());
    SetParentFont(tree->ParentFont());
    SetParentShowHint(tree->ParentShowHint());
    SetPopupMenu(tree->PopupMenu());
    SetRootNodeCount(tree->RootNodeCount());
    SetScrollBarOptions(tree->ScrollBarOptions());
    SetShowHint(tree->ShowHint());
    SetStateImages(tree->StateImages());
    SetTabOrder(tree->TabOrder());
    SetTabStop(tree->TabStop());
    SetVisible(tree->Visible());
    SetSelectionCurveRadius(tree->SelectionCurveRadius());
    SetSelectionBlendFactor(tree->SelectionBlendFactor());
    SetEmptyListMessage(tree->EmptyListMessage());
}

void TBaseDataTree::Loaded()
{
    plat::TCustomControl::Loaded();
    UpdateDropTarget();
    // A stream can set the root's child count without creating nodes; tsNeedRootCountUpdate marks
    // that, and the nodes are built only when the stored count is above zero.
    if (FStates.Contains(tsNeedRootCountUpdate) && FRoot->fChildCount > 0) {
        MakeLoadedRootNodes();
    }
    // The header finishes its loading while the tree counts as updating.
    Updating();
    TryFinally(
        [&] {
            FHeader->UpdateMainColumn();
            TDataTreeColumns& columns = FHeader->Columns();
            columns.FixPositions();
            // Columns are put in right-to-left order only when toAutoBidiColumnOrdering is among
            // the auto options.
            if (FOptions->AutoOptions().Contains(toAutoBidiColumnOrdering)) {
                columns.ReorderColumns(UseRightToLeftAlignment());
            }
            // A header that needs scaling is recalculated in full; otherwise only its non-client
            // area is refreshed.
            if (FHeader->States().Contains(hsNeedScaling)) {
                FHeader->RecalculateHeader();
            } else {
                FHeader->UpdateNonClientArea();
            }
            if (FHeader->Options().Contains(hoAutoResize)) {
                columns.AdjustAutoSize(InvalidColumn, true);
            }
        },
        [&] { Updated(); });
}

void TBaseDataTree::MakeLoadedRootNodes()
{
    // The flag is cleared first, so a later Loaded does not build the root nodes a second time.
    DoStateChange({}, {tsNeedRootCountUpdate});
    const bool wasReadOnly = ReadOnly();
    FOptions->InternalSetMiscOptions(FOptions->MiscOptions() - TDTMiscOptions{toReadOnly});
    // The stored count is saved and the root's count zeroed, so SetChildCount sees a real change:
    // a stored 5 becomes 0 and then SetChildCount(FRoot, 5).
    const std::uint32_t count = FRoot->fChildCount;
    FRoot->fChildCount = 0;
    TryFinally(
        [&] {
            BeginUpdate();
            // Nested TryFinally: EndUpdate runs even when SetChildCount raises, and the outer
            // block then restores the read-only option.
            TryFinally([&] { SetChildCount(FRoot, count); }, [&] { EndUpdate(); });
        },
        [&] {
            // Read-only is restored only when it was set before, so a tree that was not read-only
            // stays writable.
            if (wasReadOnly) {
                FOptions->InternalSetMiscOptions(FOptions->MiscOptions() + TDTMiscOptions{toReadOnly});
            }
        });
}

void TBaseDataTree::DefineProperties(plat::TFiler& filer)
{
    plat::TCustomControl::DefineProperties(filer);
    // Columns are streamed through the header's own reader and writer, and are written only when
    // CanWriteColumns is true.
    filer.DefineProperty(
        "Columns", [this](plat::TReader& reader) { FHeader->ReadColumns(reader); },
        [this](plat::TWriter& writer) { FHeader->WriteColumns(writer); }, FHeader->CanWriteColumns());
    // Read from older form descriptions and dropped.
    const plat::TReaderProc dropIdent = [this](plat::TReader& reader) { ReadLegacyIdent(reader); };
    // These entries have no writer and are never written: older descriptions are read and their
    // values thrown away.
    filer.DefineProperty("CheckImageKind", dropIdent, {}, false);
    filer.DefineProperty("HintAnimation", dropIdent, {}, false);
}

void TBaseDataTree::ReadLegacyIdent(plat::TReader& reader)
{
    // The legacy value has to be an identifier; any other value type raises EAssertionFailed
    // instead of being skipped. ReadIdent then consumes the identifier so the reader stays in step
    // with the stream.
    if (reader.NextValue() != plat::TValueType::vaIdent) {
        throw EAssertionFailed("Assertion fehlgeschlagen");
    }
    reader.ReadIdent();
}

void TBaseDataTree::CreateWnd()
{
    // tsWindowCreating is set only while the base class builds the window, and it is removed even
    // when that raises.
    DoStateChange({tsWindowCreating});
    TryFinally([&] { plat::TCustomControl::CreateWnd(); }, [&] { DoStateChange({}, {tsWindowCreating}); });
    // The platform draws no visual styles, so the theme states stay off.
    DoStateChange({}, {tsUseThemes, tsUseExplorerTheme});
    // System check images are built only when none are assigned and the kind is ckSystemDefault;
    // FSystemCheckImages owns them, while FCheckImages only points at them.
    if (FCheckImages == nullptr && FCheckImageKind == ckSystemDefault) {
        FSystemCheckImages = CreateSystemCheckImages();
        FCheckImages = FSystemCheckImages.get();
    }
    // Queued calls are tied to the new handle; DestroyWnd sets it back to 0.
    FSyncCalls.SetWindow(Handle());
    UpdateHeaderRect();
    if (FHeader->States().Contains(hsNeedScaling)) {
        FHeader->RecalculateHeader();
    }
    if (FHeader->Options().Contains(hoAutoResize)) {
        FHeader->Columns().AdjustAutoSize(InvalidColumn, true);
    }
    AutoScale();
    // The plus and minus bitmaps, empty since construction, are prepared here after AutoScale has
    // run.
    PrepareBitmaps(true, true);
    UpdateDropTarget();
    UpdateScrollBars(true);
}

void TBaseDataTree::DestroyWnd()
{
    // Without a window the worker's calls cannot reach the tree.
    InterruptValidation();
    // Pairs with SetWindow(Handle()) in CreateWnd: once the window goes, the calls no longer have
    // a handle to go to.
    FSyncCalls.SetWindow(0);
    // The drop target is revoked only when it was registered, and the flag is reset so it is never
    // revoked twice.
    if (FDropTargetRegistered) {
        plat::RevokeDragDrop(Handle());
        FDropTargetRegistered = false;
    }
    plat::TCustomControl::DestroyWnd();
}

void TBaseDataTree::WMTimer(plat::TMessage& message)
{
    // WParam carries the id of the timer that fired.
    switch (message.WParam) {
    case ChangeTimer:
        // The change timer delivers OnChange only while a change is still pending; a tick after
        // the change has been handled does nothing.
        if (FStates.Contains(tsChangePending)) {
            DoChange(FLastChangedNode);
        }
        break;
    case StructureChangeTimer:
        DoStructureChange(FLastStructureChangeNode, FLastStructureChangeReason);
        break;
    case ScrollTimer:
        // A showing hint is cancelled before a pending scroll, and only when an Application object
        // exists to do it.
        if (FStates.Contains(tsScrollPending) && FStates.Contains(tsHint) && plat::Application != nullptr) {
            plat::Application->CancelHint();
        }
        ScrollTimerFired();
        break;
    case EditTimer:
        // The edit timer, like the search and theme timers, is one-shot: it is stopped on its
        // first tick.
        StopTimer(EditTimer);
        DoStateChange({}, {tsEditPending});
        DoEdit();
        break;
    case SearchTimer:
        // When incremental search times out, the buffer and the last matched node are cleared, so
        // the next key press starts a new search.
        DoStateChange({}, {tsIncrementalSearching});
        StopTimer(SearchTimer);
        FSearchBuffer.clear();
        FLastSearchNode = nullptr;
        break;
    case ThemeChangedTimer:
        StopTimer(ThemeChangedTimer);
        RecreateWnd();
        break;
    case HeaderTimer:
        break;
    case ExpandTimer:
        DoDragExpand();
        break;
    default:
        // Timer ids this tree does not know go to the inherited handler.
        Inherited(message);
    }
}

void TBaseDataTree::KillTreeTimer(plat::UINT_PTR id)
{
    // Without a window there are no timers to kill, so this can be called before the window exists
    // or after it is gone.
    if (HandleAllocated()) {
        plat::KillTimer(Handle(), id);
    }
}

void TBaseDataTree::SetRedraw(bool redraw)
{
    // A hidden or windowless tree gets no WM_SETREDRAW; the call then does nothing.
    if (Visible() && HandleAllocated()) {
        plat::SendMessage(Handle(), plat::WM_SETREDRAW, redraw ? 1 : 0, 0);
    }
}

bool TBaseDataTree::InUIThread() const
{
    // The UI thread is the one that owns the Application's queue; without an Application it is the
    // thread that created the tree.
    const std::thread::id uiThread =
        plat::Application != nullptr ? plat::Application->Queue().OwnerThread() : FCreatorThread;
    return std::this_thread::get_id() == uiThread;
}

void TBaseDataTree::CheckUIThread(const char* message) const
{
    // TreeAssert reports message whenever the call is not made on the UI thread.
    TreeAssert(InUIThread(), message);
}

void TBaseDataTree::SetDefaultNodeHeight(int value)
{
    // A value of 0 stands for the default height of 18.
    if (value == 0) {
        value = 18;
    }
    if (value == FDefaultNodeHeight) {
        return;
    }
    // The change is applied as a signed 64-bit difference, so lowering the height works too. For
    // example, going from 18 to 24 adds 6 to the root's TotalHeight and fNodeHeight.
    const std::int64_t difference = std::int64_t{value} - FDefaultNodeHeight;
    FRoot->TotalHeight += difference;
    FRoot->fNodeHeight += difference;
    FDefaultNodeHeight = value;
    InvalidateCache();
    // The cache is rebuilt and the tree repainted only with a window, outside updates and outside
    // loading; otherwise the cache just stays invalid.
    if (HandleAllocated() && !IsUpdating() && !Loading()) {
        ValidateCache();
        UpdateScrollBars(true);
        if (FFocusedNode != nullptr) {
            ScrollIntoView(FFocusedNode, FOptions->SelectionOptions().Contains(toCenterScrollIntoView), true);
        }
        Invalidate();
    }
}

void TBaseDataTree::SetAnimationDuration(unsigned value)
{
    FAnimationDuration = value;
    TDTAnimationOptions animation = FOptions->AnimationOptions();
    // Any nonzero duration switches toAnimatedToggle on, and 0 switches it off, so the option
    // follows the duration.
    if (value != 0) {
        animation.Include(toAnimatedToggle);
    } else {
        animation.Exclude(toAnimatedToggle);
    }
    FOptions->SetAnimationOptions(animation);
}

void TBaseDataTree::SetAutoScrollInterval(TAutoScrollInterval value)
{
    // The interval is clamped to 1 .. 1000: 0 becomes 1 and 5000 becomes 1000.
    FAutoScrollInterval = std::clamp<TAutoScrollInterval>(value, 1, 1000);
}

} // namespace qel
