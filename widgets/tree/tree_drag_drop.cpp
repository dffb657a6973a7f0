// Drag and drop of the data tree: the drag manager that stands for the
// tree as drop target and drop source, the node drag through the
// platform's drag loop with its picture, and the tree as drop target:
// drop modes, suggested effects, expanding the node under the mouse on
// timer 1, scrolling at the edges after AutoScrollDelay, drops and moving
// or copying the dropped nodes.
#include "widgets/tree/base_data_tree.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/region.h"
#include "platform/clock.h"
#include "platform/controls/application.h"
#include "platform/controls/window.h"
#include "platform/controls/window_input.h"
#include "platform/controls/window_messages.h"
#include "platform/controls/window_paint.h"
#include "widgets/tree/dt_data_object.h"
#include "widgets/tree/dt_drag_image.h"
#include "widgets/tree/try_finally.h"

#include <algorithm>

namespace qel {

namespace {

// The shift state of a drag's key state (Alt comes as MK_ALT).
plat::TShiftState DragShiftState(plat::DWORD keyState)
{
    // KeysToShiftState is applied first, and the Alt key is then added from its own flag.
    plat::TShiftState shift = plat::KeysToShiftState(keyState);
    if (keyState & plat::MK_ALT) {
        shift.Include(plat::ssAlt);
    }
    return shift;
}

// 0 stands for "not yet" in FDragScrollStart.
std::int64_t DragClockNow()
{
    // Example: a clock reading of 0 gives 1.
    return std::max<std::int64_t>(plat::Clock().NowMs(), 1);
}

} // namespace

plat::DWORD AllowedDropEffects(TDragOperations operations)
{
    // An empty set means no restriction: copy, move and link are all allowed. Example: {doCopy,
    // doMove} gives COPY | MOVE.
    if (operations.Empty()) {
        return plat::DROPEFFECT_COPY | plat::DROPEFFECT_MOVE | plat::DROPEFFECT_LINK;
    }
    plat::DWORD effects = 0;
    if (operations.Contains(doCopy)) {
        effects |= plat::DROPEFFECT_COPY;
    }
    if (operations.Contains(doMove)) {
        effects |= plat::DROPEFFECT_MOVE;
    }
    if (operations.Contains(doLink)) {
        effects |= plat::DROPEFFECT_LINK;
    }
    return effects;
}

// ---- the drag manager ----

TDTDragManager::TDTDragManager(TBaseDataTree* owner) : FOwner(owner)
{
}

TDTDragManager::~TDTDragManager() = default;

void TDTDragManager::ForceDragLeave()
{
    // The platform's drag picture needs no telling: it ends with the loop.
}

std::shared_ptr<plat::IDataObject> TDTDragManager::GetDataObject()
{
    // While a drop is over the tree, the data object received in DragEnter is returned; otherwise
    // a new one is made for the tree as drag source.
    if (FIsDropTarget) {
        return FDataObject;
    }
    if (FOwner == nullptr) {
        return nullptr;
    }
    std::shared_ptr<plat::IDataObject> data = FOwner->DoCreateDataObject();
    // The tree's own object is made only when no creation handler is assigned, so a handler that
    // leaves the data empty yields no data object.
    if (!data && !FOwner->OnCreateDataObject) {
        data = FOwner->MakeDataObject(false);
    }
    return data;
}

plat::HRESULT TDTDragManager::DragEnter(const std::shared_ptr<plat::IDataObject>& data, plat::DWORD keyState,
                                        plat::TPoint screenPoint, plat::DWORD& effect)
{
    // Without an owner the drop is refused.
    if (FOwner == nullptr) {
        effect = plat::DROPEFFECT_NONE;
        return plat::E_UNEXPECTED;
    }
    FDataObject = data;
    FIsDropTarget = true;
    // The source tree is resolved once here and kept for DragOver; it is null for data from
    // another process or data without a tree reference.
    FDragSource = FOwner->GetTreeFromDataObject(data);
    return FOwner->DragEnter(keyState, screenPoint, effect);
}

plat::HRESULT TDTDragManager::DragOver(plat::DWORD keyState, plat::TPoint screenPoint, plat::DWORD& effect)
{
    if (FOwner == nullptr) {
        effect = plat::DROPEFFECT_NONE;
        return plat::E_UNEXPECTED;
    }
    // Every move reports dsDragMove; the entry itself is reported by the tree's DragEnter.
    return FOwner->DragOver(FDragSource, keyState, dsDragMove, screenPoint, effect);
}

plat::HRESULT TDTDragManager::DragLeave()
{
    if (FOwner != nullptr) {
        FOwner->DragLeave();
    }
    // The drop target state is cleared only after the owner has been told.
    FIsDropTarget = false;
    FDragSource = nullptr;
    FDataObject.reset();
    return plat::S_OK;
}

plat::HRESULT TDTDragManager::Drop(const std::shared_ptr<plat::IDataObject>& data, plat::DWORD keyState,
                                   plat::TPoint screenPoint, plat::DWORD& effect)
{
    plat::HRESULT result = plat::E_UNEXPECTED;
    if (FOwner != nullptr) {
        result = FOwner->DragDrop(data, keyState, screenPoint, effect);
    }
    // The data object is released whether or not the owner handled the drop.
    FIsDropTarget = false;
    FDataObject.reset();
    return result;
}

plat::HRESULT TDTDragManager::QueryContinueDrag(bool escapePressed, plat::DWORD keyState)
{
    const bool left = (keyState & plat::MK_LBUTTON) != 0;
    const bool right = (keyState & plat::MK_RBUTTON) != 0;
    // Example: Escape, or left and right held together, cancels; one button still held continues;
    // no button held drops.
    if (escapePressed || (left && right)) {
        return plat::DRAGDROP_S_CANCEL;
    }
    return left || right ? plat::S_OK : plat::DRAGDROP_S_DROP;
}

plat::HRESULT TDTDragManager::GiveFeedback(plat::DWORD)
{
    // The platform's default drag cursors are used.
    return plat::DRAGDROP_S_USEDEFAULTCURSORS;
}

// ---- the tree as drag source ----

std::shared_ptr<IDTDragManager> TBaseDataTree::DragManager()
{
    // The manager is created on first use: the handler's if it gives one, otherwise the tree's
    // own.
    if (!FDragManager) {
        FDragManager = DoCreateDragManager();
        if (!FDragManager) {
            FDragManager = std::make_shared<TDTDragManager>(this);
        }
    }
    return FDragManager;
}

std::shared_ptr<IDTDragManager> TBaseDataTree::DoCreateDragManager()
{
    std::shared_ptr<IDTDragManager> manager;
    if (OnCreateDragManager) {
        OnCreateDragManager(this, manager);
    }
    return manager;
}

std::shared_ptr<plat::IDataObject> TBaseDataTree::DoCreateDataObject()
{
    std::shared_ptr<plat::IDataObject> data;
    if (OnCreateDataObject) {
        OnCreateDataObject(this, data);
    }
    return data;
}

void TBaseDataTree::UpdateDropTarget()
{
    // Registration is wanted only for a tree with a window, not designing, not loading and not
    // being destroyed, whose options include toAcceptOLEDrop.
    const bool wanted = HandleAllocated() && !Designing() && !Loading() &&
                        FOptions->MiscOptions().Contains(toAcceptOLEDrop) && !IsDestroying();
    // Nothing changes while the wanted state matches the recorded one; a failed registration
    // leaves the flag false, so the next call tries again.
    if (wanted == FDropTargetRegistered) {
        return;
    }
    if (wanted) {
        FDropTargetRegistered = plat::RegisterDragDrop(Handle(), DragManager()) == plat::S_OK;
    } else {
        if (HandleAllocated()) {
            // Without a handle there is nothing to revoke; the flag is cleared either way.
            plat::RevokeDragDrop(Handle());
        }
        FDropTargetRegistered = false;
    }
}

void TBaseDataTree::BeginDrag(bool immediate, int threshold)
{
    if (FDragType != dtOLE) {
        // The in-library drag type has no drag of its own here.
        return;
    }
    // A drag that is already pending or running is not started again.
    if (FStates.Contains(tsOLEDragPending) || FStates.Contains(tsOLEDragging)) {
        return;
    }
    // A negative threshold takes the platform's default.
    FDragThreshold = threshold < 0 ? plat::DragThreshold : threshold;
    if (immediate) {
        // An immediate drag starts from the last click position; otherwise only the pending flag
        // is set.
        DoDragging(FLastClickPos);
    } else {
        DoStateChange({tsOLEDragPending});
    }
}

bool TBaseDataTree::Dragging() const
{
    // A pending drag already counts as dragging.
    return FStates.Contains(tsOLEDragPending) || FStates.Contains(tsOLEDragging);
}

void TBaseDataTree::DoStartDrag()
{
    if (OnStartDrag) {
        OnStartDrag(this);
    }
}

void TBaseDataTree::DoEndDrag(plat::TObject* target, int x, int y)
{
    if (OnEndDrag) {
        OnEndDrag(this, target, x, y);
    }
    // The handler runs before the drag flags are cleared.
    DragFinished();
}

void TBaseDataTree::DragFinished()
{
    // tsOLEDragging is not cleared here; DoDragging clears it once its own end handling is done.
    if (!FStates.Contains(tsOLEDragging) && !FStates.Contains(tsVCLDragging) &&
        !FStates.Contains(tsVCLDragPending) && !FStates.Contains(tsVCLDragFinished)) {
        return;
    }
    DoStateChange({}, {tsVCLDragPending, tsVCLDragging, tsUserDragObject, tsVCLDragFinished});
    if (!HandleAllocated()) {
        return;
    }
    // The drag loop took the button's release: the mouse logic hears of it now.
    plat::TPoint cursor;
    plat::GetCursorPos(cursor);
    const plat::TPoint p = ScreenToClient(cursor);
    // X goes into the low 16 bits and Y into the high 16. Example: the point (10, 20) gives 10 +
    // 20 × 65536 = 1310730; a negative X such as -1 becomes 65535.
    const plat::LPARAM position = static_cast<plat::LPARAM>((p.X & 0xFFFF) | ((p.Y & 0xFFFF) << 16));
    plat::UINT message = plat::WM_LBUTTONUP;
    // The right button wins over the middle one, and left is the default.
    if (FStates.Contains(tsRightButtonDown)) {
        message = plat::WM_RBUTTONUP;
    } else if (FStates.Contains(tsMiddleButtonDown)) {
        message = plat::WM_MBUTTONUP;
    }
    plat::SendMessage(Handle(), message, 0, position);
}

plat::DWORD TBaseDataTree::RunOLEDragLoop(plat::DWORD allowedEffects,
                                          const std::shared_ptr<plat::IDataObject>& dataObject,
                                          plat::DWORD& dragEffect)
{
    // The platform's own source: Escape or both buttons cancel, release drops.
    dragEffect = plat::DROPEFFECT_NONE;
    // The effect the drop target reported is written to dragEffect and also returned.
    plat::DoDragDrop(dataObject, std::make_shared<plat::TDefaultDropSource>(), allowedEffects, dragEffect);
    return dragEffect;
}

void TBaseDataTree::DoDragging(plat::TPoint p)
{
    // Editing stops and the hot node is cleared, so neither shows in the drag picture.
    CancelEditNode();
    if (FHotNode != nullptr) {
        InvalidateNode(FHotNode);
        FHotNode = nullptr;
    }
    // The focused node joins the selection so that it is part of what is dragged.
    if (FFocusedNode != nullptr && !FFocusedNode->States.Contains(vsSelected)) {
        AddToSelection(FFocusedNode, false);
        InvalidateNode(FFocusedNode);
    }
    if (HandleAllocated()) {
        // Pending paints run now, before the drag loop begins.
        plat::UpdateWindow(Handle());
    }
    // The selection is captured for the whole drag; ProcessOLEData moves these nodes on an
    // optimized drop, and the outer finally part clears the list.
    FDragSelection = GetSortedSelection(true);
    TryFinally(
        [&] {
            // The running flag replaces the pending one, and a pending clear of the selection is
            // dropped.
            DoStateChange({tsOLEDragging}, {tsOLEDragPending, tsClearPending});
            DoStartDrag();
            const std::shared_ptr<plat::IDataObject> dataObject = DragManager()->GetDataObject();
            PrepareDragImage(p, dataObject);
            // The drop mode and the last effect are reset for this drag before the loop starts.
            FLastDropMode = dmOnNode;
            FLastDragEffect = 0;
            TryFinally(
                [&] {
                    plat::DWORD effect = plat::DROPEFFECT_NONE;
                    RunOLEDragLoop(AllowedDropEffects(FDragOperations), dataObject, effect);
                    FLastDragEffect = static_cast<int>(effect);
                    DragManager()->ForceDragLeave();
                },
                [&] {
                    plat::TPoint cursor;
                    plat::GetCursorPos(cursor);
                    // Client coordinates when the tree has a window, screen coordinates otherwise.
                    const plat::TPoint at = HandleAllocated() ? ScreenToClient(cursor) : cursor;
                    DoEndDrag(this, at.X, at.Y);
                    // A drag that ended in a move removes the selected nodes from this tree when
                    // toAutoDeleteMovedNodes is set.
                    if (FLastDragEffect == static_cast<int>(plat::DROPEFFECT_MOVE) &&
                        FOptions->AutoOptions().Contains(toAutoDeleteMovedNodes)) {
                        DeleteSelectedNodes();
                    }
                    DoStateChange({}, {tsOLEDragging});
                });
        },
        [&] { FDragSelection.clear(); });
}

void TBaseDataTree::DeleteSelectedNodes()
{
    // Only with a selection and a writable tree.
    if (SelectedCount() > 0 && !ReadOnly()) {
        DeleteNodes(GetSortedSelection(true));
    }
}

// ---- the tree as drop target ----

plat::DWORD TBaseDataTree::SuggestDropEffect(plat::TObject* source, plat::TShiftState shift, plat::TPoint,
                                             plat::DWORD allowedEffects)
{
    plat::DWORD result = allowedEffects;
    // By default a drop onto the same tree moves and one from elsewhere copies, each only if
    // allowed; when neither applies, all allowed effects are kept.
    if (source == this) {
        if (allowedEffects & plat::DROPEFFECT_MOVE) {
            result = plat::DROPEFFECT_MOVE;
        }
    } else if (allowedEffects & plat::DROPEFFECT_COPY) {
        result = plat::DROPEFFECT_COPY;
    }
    const bool ctrl = shift.Contains(plat::ssCtrl);
    const bool shiftKey = shift.Contains(plat::ssShift);
    plat::DWORD wanted = plat::DROPEFFECT_NONE;
    // Keys override the default if the effect they ask for is allowed: Ctrl+Shift link, Ctrl copy,
    // Shift move, Alt link. Example: with COPY | MOVE allowed and the same tree, Ctrl turns the
    // default MOVE into COPY, while Alt asks for LINK, which is not allowed, so MOVE stays.
    if (ctrl && shiftKey) {
        wanted = plat::DROPEFFECT_LINK;
    } else if (ctrl) {
        wanted = plat::DROPEFFECT_COPY;
    } else if (shiftKey) {
        wanted = plat::DROPEFFECT_MOVE;
    } else if (shift.Contains(plat::ssAlt)) {
        wanted = plat::DROPEFFECT_LINK;
    }
    if (wanted != plat::DROPEFFECT_NONE && (allowedEffects & wanted) != 0) {
        result = wanted;
    }
    return result;
}

bool TBaseDataTree::DoDragOver(plat::TObject* source, plat::TShiftState shift, TDragState state, plat::TPoint pt,
                               TDropMode mode, plat::DWORD& effect)
{
    // Without a handler, or if the handler does not accept, the drop is refused.
    bool accept = false;
    if (OnDragOver) {
        OnDragOver(this, source, shift, state, pt, mode, effect, accept);
    }
    return accept;
}

void TBaseDataTree::DoDragDrop(plat::TObject* source, const std::shared_ptr<plat::IDataObject>& dataObject,
                               const TFormatArray& formats, plat::TShiftState shift, plat::TPoint pt,
                               plat::DWORD& effect, TDropMode mode)
{
    if (OnDragDrop) {
        OnDragDrop(this, source, dataObject, formats, shift, pt, effect, mode);
    }
}

namespace {

// The buttons the tree saw go down, for the drag's shift state.
plat::TShiftState WithButtons(plat::TShiftState shift, const TDataTreeStates& states)
{
    if (states.Contains(tsLeftButtonDown)) {
        shift.Include(plat::ssLeft);
    }
    if (states.Contains(tsMiddleButtonDown)) {
        shift.Include(plat::ssMiddle);
    }
    if (states.Contains(tsRightButtonDown)) {
        shift.Include(plat::ssRight);
    }
    return shift;
}

} // namespace

plat::HRESULT TBaseDataTree::DragEnter(plat::DWORD keyState, plat::TPoint screenPoint, plat::DWORD& effect)
{
    try {
        // The scroll delay starts again for each drag that enters.
        FDragScrollStart = 0;
        const plat::TShiftState shift = WithButtons(DragShiftState(keyState), FStates);
        const plat::TPoint pt = ScreenToClient(screenPoint);
        TBaseDataTree* source = FDragManager ? FDragManager->GetDragSource() : nullptr;
        effect = SuggestDropEffect(source, shift, pt, effect);
        // A refused entry gets no effect and no drop target node.
        if (!DoDragOver(source, shift, dsDragEnter, pt, FLastDropMode, effect)) {
            effect = plat::DROPEFFECT_NONE;
            return plat::S_OK;
        }
        THitInfo hitInfo;
        GetHitTestInfoAt(pt.X, pt.Y, true, hitInfo, shift);
        if (hitInfo.HitNode != nullptr) {
            FDropTargetNode = hitInfo.HitNode;
            const plat::TRect r = GetDisplayRect(hitInfo.HitNode, HeaderMainColumn(), false);
            // On the label, or anywhere on the item with full-row drag, the drop goes onto the
            // node; elsewhere the half of the row decides.
            if (hitInfo.HitPositions.Contains(hiOnItemLabel) ||
                (hitInfo.HitPositions.Contains(hiOnItem) && FOptions->MiscOptions().Contains(toFullRowDrag))) {
                FLastDropMode = dmOnNode;
            } else {
                // Example: a row from Top 40 to Bottom 60 has its middle at 50, so the mouse at Y
                // 45 gives dmAbove and at Y 55 gives dmBelow. The sum is taken in 64 bits so it
                // cannot overflow.
                FLastDropMode = (std::int64_t{r.Top} + r.Bottom) / 2 > pt.Y ? dmAbove : dmBelow;
            }
        } else {
            FLastDropMode = dmNowhere;
        }
        return plat::S_OK;
    } catch (...) {
        return plat::E_UNEXPECTED;
    }
}

plat::HRESULT TBaseDataTree::DragOver(plat::TObject* source, plat::DWORD keyState, TDragState state,
                                      plat::TPoint screenPoint, plat::DWORD& effect)
{
    try {
        const plat::TPoint pt = ScreenToClient(screenPoint);
        // Edge scrolling is checked on every move; an empty set of directions means no scrolling.
        FScrollDirections = CanAutoScroll() ? DetermineScrollDirections(pt.X, pt.Y) : TScrollDirections{};
        bool scrolled = false;
        if (!FScrollDirections.Empty()) {
            const int clientHeight = ClientHeight();
            const int clientWidth = ClientWidth();
            int deltaX = 0;
            int deltaY = 0;
            if (FScrollDirections.Contains(sdUp)) {
                // Up adds a positive step of one vertical increment, never more than the client
                // height, and is dropped when the vertical offset is already 0.
                deltaY = std::min<int>(FScrollBarOptions->VerticalIncrement(), clientHeight);
                if (FOffsetY == 0) {
                    FScrollDirections.Exclude(sdUp);
                }
            }
            if (FScrollDirections.Contains(sdDown)) {
                deltaY = -std::min<int>(FScrollBarOptions->VerticalIncrement(), clientHeight);
                // Down is dropped once the client height minus the vertical offset equals the
                // reachable range, so scrolling stops at the bottom.
                if (clientHeight - std::int64_t{FOffsetY} == ReachableRange(FRangeY)) {
                    FScrollDirections.Exclude(sdDown);
                }
            }
            if (FScrollDirections.Contains(sdLeft)) {
                // Left and right use the horizontal increment and the effective offset in the same
                // way, without a cap.
                deltaX = FScrollBarOptions->HorizontalIncrement();
                if (FEffectiveOffsetX == 0) {
                    FScrollDirections.Exclude(sdLeft);
                }
            }
            if (FScrollDirections.Contains(sdRight)) {
                deltaX = -FScrollBarOptions->HorizontalIncrement();
                if (clientWidth + std::int64_t{FEffectiveOffsetX} == ReachableRange(FRangeX)) {
                    FScrollDirections.Exclude(sdRight);
                }
            }
            // Right to left, the horizontal offset counts from the other end.
            if (UseRightToLeftAlignment()) {
                deltaX = -deltaX;
            }
            scrolled = DoSetOffsetXY(plat::Point(plat::Plus(FOffsetX, deltaX), plat::Plus(FOffsetY, deltaY)),
                                     DefaultScrollUpdateFlags);
        }
        const plat::TShiftState shift = WithButtons(DragShiftState(keyState), FStates);
        THitInfo hitInfo;
        GetHitTestInfoAt(pt.X, pt.Y, true, hitInfo, shift);
        const plat::TRect r =
            hitInfo.HitNode != nullptr ? GetDisplayRect(hitInfo.HitNode, NoColumn, false) : plat::TRect{};
        // The node's rectangle is taken without a column, so the whole row decides the mode.
        const TDropMode newMode = DetermineDropMode(pt, hitInfo, r);
        // Nothing is repainted while the mouse stays on the same node in the same mode.
        if (hitInfo.HitNode != FDropTargetNode || newMode != FLastDropMode) {
            FLastDropMode = newMode;
            if (hitInfo.HitNode != FDropTargetNode) {
                // A new target restarts the expand delay: the old timer stops and, with
                // toAutoDropExpand, a node with children gets a fresh one of FAutoExpandDelay.
                StopTimer(ExpandTimer);
                const PDataNode oldTarget = FDropTargetNode;
                FDropTargetNode = hitInfo.HitNode;
                // With no focused column, the main column becomes the focused one.
                if (FFocusedColumn < 0) {
                    FFocusedColumn = HeaderMainColumn();
                }
                if (oldTarget != nullptr) {
                    InvalidateNode(oldTarget);
                }
                if (FDropTargetNode != nullptr) {
                    InvalidateNode(FDropTargetNode);
                    if (FOptions->AutoOptions().Contains(toAutoDropExpand) &&
                        FDropTargetNode->States.Contains(vsHasChildren) && HandleAllocated()) {
                        plat::SetTimer(Handle(), ExpandTimer, FAutoExpandDelay);
                    }
                }
            } else if (FDropTargetNode != nullptr) {
                InvalidateNode(FDropTargetNode);
            }
        }
        // The invalidated rows are painted at once.
        if (HandleAllocated()) {
            plat::UpdateWindow(Handle());
        }
        // The effect is suggested afresh from the effects the caller allows, then the handler may
        // change or refuse it.
        effect = SuggestDropEffect(source, shift, pt, effect);
        if (!DoDragOver(source, shift, state, pt, FLastDropMode, effect)) {
            effect = plat::DROPEFFECT_NONE;
        }
        // The scroll bit is added even to a refused effect.
        if (scrolled) {
            effect |= plat::DROPEFFECT_SCROLL;
        }
        return plat::S_OK;
    } catch (...) {
        return plat::E_UNEXPECTED;
    }
}

void TBaseDataTree::DragLeave()
{
    StopTimer(ExpandTimer);
    if (FDropTargetNode != nullptr) {
        InvalidateNode(FDropTargetNode);
        FDropTargetNode = nullptr;
    }
    if (HandleAllocated()) {
        plat::UpdateWindow(Handle());
    }
    plat::DWORD effect = 0;
    // The handler hears of the leave with no source, no keys and the point (0, 0).
    DoDragOver(nullptr, {}, dsDragLeave, plat::Point(0, 0), FLastDropMode, effect);
}

plat::HRESULT TBaseDataTree::DragDrop(const std::shared_ptr<plat::IDataObject>& dataObject, plat::DWORD keyState,
                                      plat::TPoint screenPoint, plat::DWORD& effect)
{
    // Both timers stop and the scroll states are cleared first, so no expand or scroll runs during
    // the drop.
    StopTimer(ExpandTimer);
    StopTimer(ScrollTimer);
    DoStateChange({}, {tsScrollPending, tsScrolling});
    TBaseDataTree* source = FDragManager ? FDragManager->GetDragSource() : nullptr;
    // A last DragOver settles the target node, the drop mode and the effect at the drop point.
    plat::HRESULT result = DragOver(source, keyState, dsDragMove, screenPoint, effect);
    // An effect that holds nothing but the scroll bit means nothing may be dropped.
    if (result != plat::S_OK || (effect & ~plat::DROPEFFECT_SCROLL) == 0) {
        result = plat::E_FAIL;
    } else {
        try {
            plat::TShiftState shift = DragShiftState(keyState);
            // The buttons reported by the drag are replaced by the one the tree saw go down: right
            // before middle, left by default.
            shift.Exclude(plat::ssLeft);
            shift.Exclude(plat::ssMiddle);
            shift.Exclude(plat::ssRight);
            if (FStates.Contains(tsRightButtonDown)) {
                shift.Include(plat::ssRight);
            } else if (FStates.Contains(tsMiddleButtonDown)) {
                shift.Include(plat::ssMiddle);
            } else {
                shift.Include(plat::ssLeft);
            }
            const plat::TPoint pt = ScreenToClient(screenPoint);
            TFormatArray formats;
            // The handler runs only when the formats of the data object can be listed, and it gets
            // the effect without the scroll bit.
            if (dataObject && plat::DataObjectFormats(*dataObject, formats)) {
                effect &= ~plat::DROPEFFECT_SCROLL;
                DoDragDrop(source, dataObject, formats, shift, pt, effect, FLastDropMode);
            } else {
                effect = plat::DROPEFFECT_NONE;
            }
        } catch (...) {
            // The application reports it; the drop did nothing.
            if (plat::Application != nullptr) {
                plat::Application->HandleException(this);
            }
            effect = plat::DROPEFFECT_NONE;
            result = plat::E_UNEXPECTED;
        }
    }
    // The target mark is removed on every path, whether the drop worked or not.
    if (FDropTargetNode != nullptr) {
        InvalidateNode(FDropTargetNode);
        FDropTargetNode = nullptr;
    }
    return result;
}

void TBaseDataTree::DoDragExpand()
{
    // The timer fires only once; the node expands only if it still has children and is collapsed.
    StopTimer(ExpandTimer);
    if (FDropTargetNode != nullptr && FDropTargetNode->States.Contains(vsHasChildren) &&
        !FDropTargetNode->States.Contains(vsExpanded)) {
        ToggleNode(FDropTargetNode);
        if (HandleAllocated()) {
            plat::UpdateWindow(Handle());
        }
    }
}

bool TBaseDataTree::ProcessDrop(const std::shared_ptr<plat::IDataObject>& dataObject, PDataNode targetNode,
                                plat::DWORD& effect, TDTNodeAttachMode mode)
{
    // A drop nowhere does nothing and reports no effect.
    if (mode == amNoWhere) {
        effect = plat::DROPEFFECT_NONE;
        return false;
    }
    bool result = false;
    try {
        TBaseDataTree* source = GetTreeFromDataObject(dataObject);
        BeginUpdate();
        // Both trees stay locked for updates during the transfer, and the finally part undoes both
        // locks.
        if (source != nullptr) {
            source->BeginUpdate();
        }
        TryFinally(
            [&] {
                // A move from a tree in this process moves the nodes directly only when copy is
                // not also set; with copy also set, they are read from the data.
                if ((effect & plat::DROPEFFECT_MOVE) != 0 && source != nullptr) {
                    result = ProcessOLEData(source, dataObject, targetNode, mode,
                                            (effect & plat::DROPEFFECT_COPY) == 0);
                    // The nodes were moved: the source must not delete them again.
                    effect = plat::DROPEFFECT_NONE;
                } else if ((effect & (plat::DROPEFFECT_COPY | plat::DROPEFFECT_MOVE)) != 0) {
                    // A copy, or a move of foreign data, reads the nodes from the data object.
                    result = ProcessOLEData(source, dataObject, targetNode, mode, false);
                }
            },
            [&] {
                if (source != nullptr) {
                    source->EndUpdate();
                }
                EndUpdate();
            });
    } catch (...) {
        // Any exception ends the drop with no effect and false.
        effect = plat::DROPEFFECT_NONE;
        result = false;
    }
    return result;
}

// ---- scrolling at the edges while a drag is over the tree ----

bool TBaseDataTree::CanAutoScroll() const
{
    const bool panning = FStates.Contains(tsWheelPanning) || FStates.Contains(tsWheelScrolling);
    const bool dropTarget = FDragManager && FDragManager->GetIsDropTarget();
    // Auto-scroll needs toAutoScroll or wheel panning, no header state, and something that
    // scrolls: a selection rectangle, a drop over the tree, an in-library drag or the panning
    // itself.
    return (FOptions->AutoOptions().Contains(toAutoScroll) || panning) && FHeader->States().Empty() &&
           (FStates.Contains(tsDrawSelPending) || FStates.Contains(tsDrawSelecting) || dropTarget ||
            FStates.Contains(tsVCLDragging) || panning);
}

bool TBaseDataTree::DragScrollWaits(int x, int y) const
{
    // A drop over this tree always waits; otherwise only a running drag whose point lies over this
    // tree's window does.
    bool delayed = FDragManager && FDragManager->GetIsDropTarget();
    if (!delayed) {
        // Only a drag waits; the mouse's own edge scrolling has its timer.
        if (!FStates.Contains(tsOLEDragging) && !FStates.Contains(tsVCLDragging)) {
            return false;
        }
        // Whether the drag is over this tree: the window under the point,
        // asked in screen coordinates.
        delayed = HandleAllocated() && plat::WindowFromPoint(ClientToScreen(plat::Point(x, y))) ==
                                           const_cast<TBaseDataTree*>(this)->Handle();
    }
    if (!delayed) {
        return false;
    }
    if (FDragScrollStart == 0) {
        // The start is stamped on the first waiting call and reset by DragEnter; scrolling waits
        // until FAutoScrollDelay milliseconds have passed. Example: with a delay of 300 and a
        // start of 1000, a call at 1200 still waits and one at 1300 scrolls.
        FDragScrollStart = DragClockNow();
    }
    return DragClockNow() - FDragScrollStart < static_cast<std::int64_t>(FAutoScrollDelay);
}

// ---- the drag picture ----

bool TBaseDataTree::CanShowDragImage() const
{
    // Any kind other than diNoImage shows a picture.
    return FDragImageKind != diNoImage;
}

void TBaseDataTree::PrepareDragImage(plat::TPoint hotSpot, const std::shared_ptr<plat::IDataObject>& dataObject)
{
    if (!CanShowDragImage()) {
        return;
    }
    TDTDragImage image(this);
    image.SetFade(true);
    image.SetPreBlendBias(0);
    image.SetTransparency(200);
    // The hot spot is moved into tree coordinates by the horizontal and vertical offsets.
    const std::int64_t x = std::int64_t{hotSpot.X} + FEffectiveOffsetX;
    const std::int64_t y = std::int64_t{hotSpot.Y} - FOffsetY;
    // The rectangle is FDragWidth by FDragHeight, centred on the hot spot and saturated to int.
    // Example: width 350, height 200, hot spot (100, 50) and zero offsets give (-75, -50, 275,
    // 150).
    plat::TRect treeRect = plat::Rect(plat::SaturateInt(x - FDragWidth / 2), plat::SaturateInt(y - FDragHeight / 2),
                                      plat::SaturateInt(x + FDragWidth / 2), plat::SaturateInt(y + FDragHeight / 2));
    // A zero or negative size gives no picture.
    if (treeRect.Width() <= 0 || treeRect.Height() <= 0) {
        return;
    }
    plat::TRect paintRect = treeRect;
    plat::TPoint paintTarget = plat::Point(0, 0);
    // Parts left of or above the tree's origin are not painted: painting starts at 0 and lands
    // shifted in the bitmap. Example: a Left of -75 paints from 0 into bitmap column 75.
    if (treeRect.Left < 0) {
        paintTarget.X = -treeRect.Left;
        paintRect.Left = 0;
    }
    if (treeRect.Top < 0) {
        paintTarget.Y = -treeRect.Top;
        paintRect.Top = 0;
    }
    plat::TBitmap bitmap(static_cast<int>(treeRect.Width()), static_cast<int>(treeRect.Height()), plat::pf32bit);
    const plat::TColor background = FColors->BackGroundColor();
    bitmap.Canvas()->Brush()->SetColor(background);
    // The bitmap is filled with the background color, which then becomes the image's colour key,
    // so the parts left unpainted do not show.
    bitmap.Canvas()->FillRect(plat::Rect(0, 0, bitmap.Width(), bitmap.Height()));
    // Only selected nodes are drawn, with their selection; diMainColumnOnly limits them to the
    // main column.
    TDTInternalPaintOptions options{poDrawSelection, poSelectedOnly};
    if (FDragImageKind == diMainColumnOnly) {
        options.Include(poMainOnly);
    }
    PaintTree(*bitmap.Canvas(), paintRect, paintTarget, options);
    // The rectangle goes back to client coordinates, then to screen coordinates for the image
    // position and the hot spot.
    treeRect = plat::OffsetRect(treeRect, -FEffectiveOffsetX, FOffsetY);
    const plat::TPoint imagePosition =
        HandleAllocated() ? ClientToScreen(plat::Point(static_cast<int>(treeRect.Left), static_cast<int>(treeRect.Top)))
                          : plat::Point(static_cast<int>(treeRect.Left), static_cast<int>(treeRect.Top));
    const plat::TPoint screenHotSpot = HandleAllocated() ? ClientToScreen(hotSpot) : hotSpot;
    image.SetColorKey(background);
    image.PrepareDrag(bitmap, imagePosition, screenHotSpot, dataObject);
}

void TBaseDataTree::UpdateWindowAndDragImage(TBaseDataTree* tree, plat::TRect treeRect, bool updateNCArea,
                                             bool reshowDragImage)
{
    // Only the part inside the client area counts; an empty part, no window or no tree stops here.
    treeRect = plat::IntersectRect(treeRect, ClientRect());
    if (treeRect.IsEmpty() || !HandleAllocated() || tree == nullptr) {
        return;
    }
    TDTDragImage* image = tree->Header()->DragImage();
    // The picture belongs to the given tree's header; without a visible one nothing is done.
    if (image == nullptr || !image->Visible()) {
        return;
    }
    plat::TRegion visible;
    plat::GetWindowVisibleRegion(Handle(), visible);
    // The picture's stored background is captured again for the changed rectangle, within the
    // window's visible region.
    image->RecaptureBackground(this, treeRect, &visible, updateNCArea, false);
    // Everything else repaints; the picture's place keeps the picture.
    const plat::TRect screenImage = image->GetDragImageRect();
    // The picture's screen rectangle is moved by the client origin into client coordinates.
    const plat::TPoint origin = ClientToScreen(plat::Point(0, 0));
    const plat::TRegion picture(plat::OffsetRect(screenImage, -origin.X, -origin.Y));
    // The update region is marked without validating it again, which would
    // take back what was just marked.
    constexpr std::uint32_t redraw =
        plat::RDW_INVALIDATE | plat::RDW_NOERASE | plat::RDW_NOCHILDREN | plat::RDW_UPDATENOW;
    if (updateNCArea) {
        plat::TRegion frame(plat::Rect(0, 0, 0, 0));
        // An empty client region with the frame flag repaints only the frame.
        plat::RedrawWindow(Handle(), nullptr, &frame, redraw | plat::RDW_FRAME);
    }
    plat::TRegion rows(treeRect);
    rows.Combine(rows, picture, plat::RGN_DIFF);
    plat::RedrawWindow(Handle(), nullptr, &rows, redraw);
    // A frame paint reaches under the picture as well: it is drawn again.
    if (reshowDragImage) {
        image->ReshowDragImage();
    }
}

} // namespace qel
