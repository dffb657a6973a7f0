// The data tree's mouse: what lies under a point, the three buttons' press,
// release and double click (selection, focus, expand buttons, check boxes,
// node-height dragging, pending edits and drags), mouse moves with hot
// tracking and the cursor, and the window procedure that lets the header
// see every message first.
#include "widgets/tree/base_data_tree.h"

#include "platform/canvas/image_list.h"
#include "platform/controls/application.h"
#include "widgets/tree/tree_drawing_utils.h"
#include "platform/controls/control_messages.h"
#include "platform/controls/cursors.h"
#include "platform/controls/screen.h"
#include "platform/controls/system_metrics.h"
#include "platform/controls/window.h"
#include "platform/controls/window_input.h"
#include "platform/controls/window_messages.h"
#include "platform/controls/window_paint.h"
#include "widgets/tree/try_finally.h"

#include <algorithm>
#include <cstdlib>

namespace qel {

namespace {

// Reads the client point from LParam with the signed GET_X_LPARAM and GET_Y_LPARAM, so a point
// left of or above the window (possible while the mouse is captured) keeps its negative
// coordinate.
plat::TPoint MessagePoint(const plat::TMessage& message)
{
    return plat::Point(plat::GET_X_LPARAM(message.LParam), plat::GET_Y_LPARAM(message.LParam));
}

// Shift, Ctrl and Alt of a mouse message's key flags.
plat::TShiftState ModifierKeys(std::uint32_t keys)
{
    // Keeps only Shift, Ctrl and Alt from the key flags. Alt is then added from GetKeyState, whose
    // negative result means the key is down.
    plat::TShiftState shift = plat::KeysToShiftState(keys) * plat::TShiftState{plat::ssShift, plat::ssCtrl, plat::ssAlt};
    if (plat::GetKeyState(plat::VK_MENU) < 0) {
        shift.Include(plat::ssAlt);
    }
    return shift;
}

} // namespace

// ---- hit test ----

void TBaseDataTree::GetHitTestInfoAt(int x, int y, bool relative, THitInfo& hitInfo, plat::TShiftState shift)
{
    // Every field starts from its default, so an early return leaves HitNode empty and HitColumn
    // at its default value.
    hitInfo = THitInfo{};
    // An empty shift means the caller passed none, so the keys held right now are used instead.
    if (shift.Empty()) {
        shift = plat::KeysToShiftState(plat::CurrentKeyFlags()) *
                plat::TShiftState{plat::ssShift, plat::ssCtrl, plat::ssAlt};
    }
    hitInfo.ShiftState = shift;
    // Outside the larger of the client size and the scroll range, the point gets only a direction
    // flag. The early return below then skips the node lookup entirely.
    if (x < 0) {
        hitInfo.HitPositions.Include(hiToLeft);
    } else if (x > std::max<std::int64_t>(ClientWidth(), FRangeX)) {
        hitInfo.HitPositions.Include(hiToRight);
    }
    if (y < 0) {
        hitInfo.HitPositions.Include(hiAbove);
    } else if (y > std::max<std::int64_t>(ClientHeight(), RangeY())) {
        hitInfo.HitPositions.Include(hiBelow);
    }
    const TDataTreeColumns& columns = FHeader->Columns();
    // Tree coordinates in 64 bits; HitPoint keeps the nearest 32-bit point.
    std::int64_t treeX = x;
    std::int64_t treeY = y;
    // Relative points are client coordinates. A point over the visible fixed columns is not moved
    // by the horizontal scroll, and the vertical offset is subtracted. For example, with FOffsetY
    // of -40, y = 10 becomes treeY = 50.
    if (relative) {
        if (x >= (FHeader->UseColumns() ? columns.GetVisibleFixedWidth() : 0)) {
            treeX += FEffectiveOffsetX;
        }
        treeY -= FOffsetY;
    }
    hitInfo.HitPoint = plat::Point(plat::SaturateInt(treeX), plat::SaturateInt(treeY));
    if (!hitInfo.HitPositions.Empty()) {
        return;
    }
    int nodeTop = 0;
    // The node's top that GetNodeAt returns is not used here. Splitter tests use GetNodeTop
    // instead.
    PDataNode node = GetNodeAt(x, y, relative, nodeTop);
    if (node == nullptr) {
        hitInfo.HitPositions.Include(hiNowhere);
        return;
    }
    // A node is initialized lazily before its cells, images or size are looked at.
    if (!node->States.Contains(vsInitialized)) {
        InitNode(node);
    }
    hitInfo.HitNode = node;
    TColumnIndex column = NoColumn;
    // Without columns, the span below runs from 0 to the full width in tree coordinates, so the
    // point stays in those coordinates too.
    std::int64_t pointX = treeX; // in the coordinates of left and right
    std::int64_t left = 0;
    std::int64_t right = 0;
    TAlignment alignment = FAlignment;
    TBiDiMode bidi = BiDiMode();
    if (FHeader->UseColumns()) {
        // Looked up at the given point, so that no saturated coordinate
        // moves it; the bounds come in the same coordinates.
        int columnLeft = 0;
        int columnRight = 0;
        column = columns.GetColumnAndBounds(plat::Point(x, 0), columnLeft, columnRight, relative);
        pointX = x;
        left = columnLeft;
        right = columnRight;
        // Spanning widens the cell's bounds over neighbouring empty cells. Example: column 0
        // covers [0,100) and column 1 covers [100,180). A click at x = 130 on an empty cell 1
        // moves to column 0 with left = 100 - 100 = 0 and right = 180, so the offset is 130 in a
        // span 180 wide.
        if (FOptions->AutoOptions().Contains(toAutoSpanColumns)) {
            // An empty cell belongs to the text of a column to its left;
            // with none left of it the point is in no column.
            while (column >= 0 && DoGetCellIsEmpty(node, column)) {
                column = columns.GetPreviousVisibleColumn(column);
                if (column >= 0) {
                    left -= columns.Items(column)->Width();
                } else {
                    // There is no visible column to the left to carry the text, so the point ends
                    // up in no column and is reported as hiNowhere below.
                    column = InvalidColumn;
                }
            }
            if (column >= 0) {
                for (TColumnIndex next = columns.GetNextVisibleColumn(column);
                     next >= 0 && DoGetCellIsEmpty(node, next); next = columns.GetNextVisibleColumn(next)) {
                    right += columns.Items(next)->Width();
                }
            }
        }
        // Alignment and reading direction come from the column when it is valid. Otherwise the
        // tree's own settings are kept.
        if (columns.IsValidColumn(column)) {
            alignment = columns.Items(column)->Alignment();
            bidi = columns.Items(column)->BiDiMode();
        }
    } else {
        right = std::max<std::int64_t>(ClientWidth(), FRangeX);
    }
    hitInfo.HitColumn = column;
    // Only InvalidColumn stops the test here. NoColumn, which is used when there are no columns,
    // goes on to the position checks.
    if (column == InvalidColumn) {
        hitInfo.HitPositions.Include(hiNowhere);
        return;
    }
    hitInfo.HitPositions.Include(hiOnItem);
    // The splitter zones are the node's top two and bottom three pixels, in tree coordinates. For
    // a node with top 100 and height 20, treeY 100..101 counts as upper and 117..119 as lower.
    if (FOptions->MiscOptions().Contains(toNodeHeightResize)) {
        const std::int64_t top = GetNodeTop(node);
        const std::int64_t bottom = top + GetNodeHeight(node);
        if (treeY <= top + 1) {
            hitInfo.HitPositions.Include(hiUpperSplitter);
        } else if (treeY >= bottom - 3) {
            hitInfo.HitPositions.Include(hiLowerSplitter);
        }
    }
    // The offset within the span and the span's width let the LTR or RTL routine decide whether
    // the point lies on the button, check box, images, label or outside them.
    const int offset = plat::SaturateInt(pointX - left);
    const int width = plat::SaturateInt(right - left);
    if (bidi == bdLeftToRight) {
        DetermineHitPositionLTR(hitInfo, offset, width, alignment);
    } else {
        DetermineHitPositionRTL(hitInfo, offset, width, alignment);
    }
}

THitInfo TBaseDataTree::HitTestMessage(const plat::TMessage& message)
{
    THitInfo hitInfo;
    const plat::TPoint p = MessagePoint(message);
    // In a mouse message, WParam carries the key flags, so the modifiers come from the message and
    // not from the current keyboard.
    GetHitTestInfoAt(p.X, p.Y, true, hitInfo, ModifierKeys(static_cast<std::uint32_t>(message.WParam)));
    return hitInfo;
}

bool TBaseDataTree::HasImage(PDataNode node, TDTImageKind kind, TColumnIndex column)
{
    // The node must be initialized before its image index is asked for.
    if (!node->States.Contains(vsInitialized)) {
        InitNode(node);
    }
    bool ghosted = false;
    int index = -1;
    DoGetImageIndex(node, kind, column, ghosted, index);
    // A negative index from DoGetImageIndex means the node has no image of that kind in that
    // column.
    return index >= 0;
}

bool TBaseDataTree::HasPopupMenu(PDataNode node, TColumnIndex column, plat::TPoint pos)
{
    // A control-wide popup menu counts for every node. Otherwise the per-node event decides.
    return PopupMenu() != nullptr || DoGetPopupMenu(node, column, pos) != nullptr;
}

// ---- node-height dragging, drags and edits ----

bool TBaseDataTree::CanSplitterResizeNode(plat::TPoint p, PDataNode node, TColumnIndex column)
{
    const TDataTreeColumns& columns = FHeader->Columns();
    // Resizing by default needs toNodeHeightResize, a real node other than the root, and a valid
    // fixed column. The OnCanSplitterResizeNode handler receives this result and may overrule it
    // either way.
    bool allowed = FOptions->MiscOptions().Contains(toNodeHeightResize) && node != nullptr && node != FRoot &&
                   column > NoColumn && columns.IsValidColumn(column) && columns.Items(column)->IsFixed();
    DoCanSplitterResizeNode(p, node, column, allowed);
    return allowed;
}

void TBaseDataTree::DoCanSplitterResizeNode(plat::TPoint p, PDataNode node, TColumnIndex column, bool& allowed)
{
    if (OnCanSplitterResizeNode) {
        OnCanSplitterResizeNode(this, p, node, column, allowed);
    }
}

bool TBaseDataTree::DoNodeHeightTracking(PDataNode node, TColumnIndex column, plat::TShiftState shift,
                                         plat::TPoint& trackPoint, plat::TPoint p)
{
    // Tracking is allowed when no handler is set. The handler may also move trackPoint, whose Y is
    // used as the node's top in WMMouseMove.
    bool allowed = true;
    if (OnNodeHeightTracking) {
        OnNodeHeightTracking(this, node, column, shift, trackPoint, p, allowed);
    }
    return allowed;
}

bool TBaseDataTree::DoNodeHeightDblClickResize(PDataNode node, TColumnIndex column, plat::TShiftState shift,
                                               plat::TPoint p)
{
    bool allowed = true;
    if (OnNodeHeightDblClickResize) {
        OnNodeHeightDblClickResize(this, node, column, shift, p, allowed);
    }
    return allowed;
}

bool TBaseDataTree::DoDragAllowed(PDataNode node, TColumnIndex column)
{
    // With no OnDragAllowed handler, no drag is allowed, so node drags only start where the
    // application says yes.
    bool allowed = false;
    if (OnDragAllowed) {
        OnDragAllowed(this, node, column, allowed);
    }
    return allowed;
}

void TBaseDataTree::BeginNodeDrag()
{
    // Only marks the drag as pending. WMMouseMove starts it once the mouse has moved
    // FDragThreshold away from FLastClickPos.
    DoStateChange({tsOLEDragPending});
}

// ---- the window procedure ----

void TBaseDataTree::WndProc(plat::TMessage& message)
{
    // The header sees each message first, except at design time. A message it handles never
    // reaches the tree's own processing.
    if (!Designing() && FHeader->HandleMessage(message)) {
        return;
    }
    // A button press in the non-client area also moves the focus into the tree when the tree is
    // able to take it.
    const bool ncButtonDown = message.Msg == plat::WM_NCLBUTTONDOWN || message.Msg == plat::WM_NCRBUTTONDOWN ||
                              message.Msg == plat::WM_NCMBUTTONDOWN;
    if (ncButtonDown && HandleAllocated() && !Focused() && Visible() && CanFocus()) {
        SetFocus();
    }
    plat::TCustomControl::WndProc(message);
}

// ---- buttons ----

void TBaseDataTree::WMLButtonDown(plat::TMessage& message)
{
    // The state is set before the hit test, so HandleMouseDown sees tsLeftButtonDown when it
    // decides whether to begin a node drag.
    DoStateChange({tsLeftButtonDown});
    Inherited(message);
    THitInfo hitInfo = HitTestMessage(message);
    HandleMouseDown(message, hitInfo);
}

void TBaseDataTree::WMLButtonUp(plat::TMessage& message)
{
    // Releasing the left button ends node-height tracking, whether it was pending or active,
    // before the release is handled.
    DoStateChange({}, {tsLeftButtonDown, tsNodeHeightTracking, tsNodeHeightTrackPending});
    const THitInfo hitInfo = HitTestMessage(message);
    HandleMouseUp(static_cast<std::uint32_t>(message.WParam), hitInfo);
    Inherited(message);
}

void TBaseDataTree::WMLButtonDblClk(plat::TMessage& message)
{
    DoStateChange({tsLeftDblClick});
    // TryFinally clears the double-click state even if a handler throws. The capture taken for the
    // click is released afterwards.
    TryFinally(
        [&] {
            const THitInfo hitInfo = HitTestMessage(message);
            HandleMouseDblClick(message, hitInfo);
            Inherited(message);
            if (ControlStyle().Contains(plat::csCaptureMouse)) {
                SetMouseCapture(false);
            }
        },
        [&] { DoStateChange({}, {tsLeftDblClick}); });
}

void TBaseDataTree::WMMButtonDblClk(plat::TMessage& message)
{
    DoStateChange({tsMiddleDblClick});
    TryFinally(
        [&] {
            Inherited(message);
            // Middle double clicks only act on nodes when toMiddleClickSelect is set.
            if (FOptions->SelectionOptions().Contains(toMiddleClickSelect)) {
                const THitInfo hitInfo = HitTestMessage(message);
                HandleMouseDblClick(message, hitInfo);
            }
        },
        [&] { DoStateChange({}, {tsMiddleDblClick}); });
}

void TBaseDataTree::WMRButtonDown(plat::TMessage& message)
{
    DoStateChange({tsRightButtonDown});
    // While the header is busy, the press is left to it. tsRightButtonDown stays set until
    // WMRButtonUp clears it.
    if (!FHeader->States().Empty()) {
        return;
    }
    Inherited(message);
    if (!FOptions->SelectionOptions().Contains(toRightClickSelect)) {
        return;
    }
    THitInfo hitInfo = HitTestMessage(message);
    // Synch mode is switched on only for the length of this press, and it is switched off again
    // only if this call was the one that switched it on.
    const bool wasSynch = FStates.Contains(tsSynchMode);
    if (!wasSynch) {
        DoStateChange({tsSynchMode});
    }
    TryFinally([&] { HandleMouseDown(message, hitInfo); },
               [&] {
                   if (!wasSynch) {
                       DoStateChange({}, {tsSynchMode});
                   }
               });
}

void TBaseDataTree::WMRButtonUp(plat::TMessage& message)
{
    // These states are cleared first, so they are off even when the header takes the release
    // below.
    DoStateChange({}, {tsRightButtonDown, tsPopupMenuShown});
    if (!FHeader->States().Empty()) {
        return;
    }
    if (FStates.Contains(tsHint)) {
        plat::Application->CancelHint();
    }
    // With a control-wide popup menu, a rubber band that was being drawn is dropped and repainted
    // away on release.
    if (IsMouseSelecting() && PopupMenu() != nullptr) {
        DoStateChange({}, {tsDrawSelPending, tsDrawSelecting});
        Invalidate();
    }
    Inherited(message);
    const THitInfo hitInfo = HitTestMessage(message);
    if (FOptions->SelectionOptions().Contains(toRightClickSelect)) {
        HandleMouseUp(static_cast<std::uint32_t>(message.WParam), hitInfo);
    }
    // Without a control-wide menu, a node's own menu is asked for at the client point of the
    // release.
    if (PopupMenu() == nullptr) {
        DoPopupMenu(hitInfo.HitNode, hitInfo.HitColumn, MessagePoint(message));
    }
}

void TBaseDataTree::WMRButtonDblClk(plat::TMessage& message)
{
    DoStateChange({tsRightDblClick});
    TryFinally(
        [&] {
            Inherited(message);
            if (FOptions->SelectionOptions().Contains(toRightClickSelect)) {
                const THitInfo hitInfo = HitTestMessage(message);
                HandleMouseDblClick(message, hitInfo);
            }
        },
        [&] { DoStateChange({}, {tsRightDblClick}); });
}

// ---- press ----

void TBaseDataTree::HandleMouseDown(plat::TMessage& message, THitInfo& hitInfo)
{
    // A press during wheel panning or wheel scrolling only stops it and is not used as a click.
    if (FStates.Contains(tsWheelPanning) || FStates.Contains(tsWheelScrolling)) {
        StopWheelPanning();
        return;
    }
    if (FStates.Contains(tsEditPending)) {
        StopTimer(EditTimer);
        DoStateChange({}, {tsEditPending});
    }
    // The press's hit info is kept for HandleMouseUp, which reports the node click using the node
    // that was pressed.
    FLastHitInfo = hitInfo;
    const plat::TPoint point = MessagePoint(message);
    // After an edit ends or the focus moves, the same point is hit tested again, so hitInfo
    // matches the tree after those steps.
    const auto hitAgain = [&] {
        GetHitTestInfoAt(point.X, point.Y, true, hitInfo, ModifierKeys(static_cast<std::uint32_t>(message.WParam)));
        FLastHitInfo = hitInfo;
    };
    if (FStates.Contains(tsEditing)) {
        // If the running edit cannot be ended, the press is dropped.
        if (!EndEditNode()) {
            return;
        }
        hitAgain();
    }
    if (!Focused() && CanFocus()) {
        SetFocus();
        hitAgain();
    }
    // In an empty tree there is nothing to select, focus or drag.
    if (FRoot->fChildCount == 0) {
        return;
    }
    TDataTreeColumns& columns = FHeader->Columns();
    // The column is recorded so that HandleMouseUp reports a column click only when the release
    // lands in the same column.
    columns.SetClickIndex(hitInfo.HitColumn);
    const TDTSelectionOptions selection = FOptions->SelectionOptions();
    const TDTMiscOptions misc = FOptions->MiscOptions();
    const THitPositions hits = hitInfo.HitPositions;
    PDataNode hitNode = hitInfo.HitNode;

    bool newColumn = false;
    TColumnIndex targetColumn = FFocusedColumn;
    // The focused column changes only for label hits, full-row select or grid extensions. It moves
    // to the hit column with toExtendedFocus and to the main column otherwise, and it stays put if
    // the header refuses focus for the target.
    if (hits.Contains(hiOnItemLabel) || selection.Contains(toFullRowSelect) || misc.Contains(toGridExtensions)) {
        newColumn = FFocusedColumn != hitInfo.HitColumn;
        targetColumn = selection.Contains(toExtendedFocus) ? hitInfo.HitColumn : HeaderMainColumn();
        if (newColumn && !FHeader->AllowFocus(targetColumn)) {
            newColumn = false;
            targetColumn = FFocusedColumn;
        }
    }
    const bool newNode = FFocusedNode != hitNode;
    plat::TShiftState shift = ModifierKeys(static_cast<std::uint32_t>(message.WParam));
    const bool altPressed = shift.Contains(plat::ssAlt);
    // Alt is removed from the shift used for selection. It still blocks label hits and allows the
    // direct Alt selection further down.
    shift.Exclude(plat::ssAlt);

    const bool isLabelHit = !altPressed && !selection.Contains(toSimpleDrawSelection) &&
                            (hits.Contains(hiOnItemLabel) || hits.Contains(hiOnNormalIcon));
    // A cell hit is a press on the node but off its button and check box, in full-row select or in
    // a real column with grid extensions. It never counts when the press is already a label hit.
    const bool isCellHit = !isLabelHit && hitNode != nullptr && !hits.Contains(hiNowhere) &&
                           !hits.Contains(hiOnItemButton) && !hits.Contains(hiOnItemCheckbox) &&
                           (selection.Contains(toFullRowSelect) || (misc.Contains(toGridExtensions) && hitInfo.HitColumn > NoColumn));
    const bool isAnyHit = isLabelHit || isCellHit;
    const bool multiSelect = selection.Contains(toMultiSelect);
    const bool shiftEmpty = shift.Empty();
    const bool nodeSelected = isAnyHit && hitNode->States.Contains(vsSelected);

    bool fullRowDrag = false;
    // In multi-select with rubber bands enabled, a full-row drag also needs a cell hit on a
    // selected node or on its label or image. Otherwise a press off the label would start a rubber
    // band instead.
    if (!multiSelect || selection.Contains(toDisableDrawSelection)) {
        fullRowDrag = misc.Contains(toFullRowDrag);
    } else {
        fullRowDrag = isCellHit && misc.Contains(toFullRowDrag) && !hits.Contains(hiNowhere) &&
                      (nodeSelected || hits.Contains(hiOnItemLabel) || hits.Contains(hiOnNormalIcon));
    }
    // Drags start only where the application allows them (manual drag mode).
    bool autoDrag = FStates.Contains(tsOLEDragging);
    if (hitNode != nullptr && !autoDrag) {
        autoDrag = DoDragAllowed(hitNode, hitInfo.HitColumn) && (fullRowDrag || isLabelHit);
    }

    // Only the left button starts a height resize. The upper splitter belongs to the previous
    // visible node. Tracking stays pending until the first move, and the return skips all
    // selection handling.
    if (message.Msg == plat::WM_LBUTTONDOWN && hits.Contains(hiOnItem) &&
        (hits.Contains(hiUpperSplitter) || hits.Contains(hiLowerSplitter))) {
        PDataNode tracked = hits.Contains(hiUpperSplitter) ? GetPreviousVisible(hitNode) : hitNode;
        if (CanSplitterResizeNode(point, tracked, hitInfo.HitColumn)) {
            FHeightTrackColumn = hitInfo.HitColumn;
            FHeightTrackNode = tracked;
            const plat::TRect r = GetDisplayRect(tracked, FHeightTrackColumn, false);
            FHeightTrackPoint = plat::Point(static_cast<int>(r.Left), static_cast<int>(r.Top));
            DoStateChange({tsNodeHeightTrackPending});
            return;
        }
    }
    // The expand button toggles only nodes that have children. A press on a button without
    // children falls through to selection.
    if (hits.Contains(hiOnItemButton) && hitNode != nullptr && hitNode->States.Contains(vsHasChildren)) {
        ToggleNode(hitNode);
        return;
    }
    if (hits.Contains(hiOnItemCheckbox) && hitNode != nullptr) {
        HandleCheckClick(hitNode, static_cast<std::uint32_t>(message.WParam));
        return;
    }
    // The level used by the selection constraint is taken anew for each unmodified click or when
    // nothing is selected. With no node under the point, the last visible node is used.
    if (shiftEmpty || SelectedCount() == 0) {
        FLastSelectionLevel = GetNodeLevelForSelectConstraint(hitNode != nullptr ? hitNode : GetLastVisible());
    }
    // A press that may start a drag does not select at once. A right press does not select when a
    // popup menu would open.
    bool selectNow = true;
    if (autoDrag) {
        selectNow = false;
    } else if (FStates.Contains(tsRightButtonDown)) {
        selectNow = !HasPopupMenu(hitNode, hitInfo.HitColumn, point);
    }
    // The press is on a selected node that may be dragged, so clearing the other selected nodes
    // waits for the release. HandleMouseUp then keeps only the focused node if it was selected.
    if (multiSelect && shiftEmpty && !hits.Contains(hiOnItemCheckbox) && isAnyHit && autoDrag && nodeSelected &&
        !FSelectionLocked) {
        DoStateChange({tsClearPending});
    }
    // A rubber band starts pending at the press point in tree coordinates, with a zero-size
    // rectangle. WMMouseMove turns it into a real selection once the mouse has moved far enough.
    if (!selection.Contains(toDisableDrawSelection) && !fullRowDrag && !isLabelHit && multiSelect) {
        SetMouseCapture(true);
        DoStateChange({tsDrawSelPending});
        FDrawSelShiftState = shift;
        const int x = plat::Plus(point.X, FEffectiveOffsetX);
        const int y = plat::Minus(point.Y, FOffsetY);
        FNewSelRect = plat::Rect(x, y, x, y);
        FLastSelRect = plat::TRect{};
    }
    const bool wasSelected = SelectedCount() > 0;
    if (!FSelectionLocked) {
        // Clear directly after an unmodified press on empty space in multi-select, or after a
        // press on an item that is unselected or selects now. The second case holds only without
        // modifiers, in single select or with the right button.
        const bool clearNow = (!isAnyHit && !fullRowDrag && multiSelect && shiftEmpty) ||
                              (isAnyHit && (!nodeSelected || selectNow) &&
                               (shiftEmpty || !multiSelect || FStates.Contains(tsRightButtonDown)));
        if (clearNow) {
            // The pending clearance set above needs autoDrag and nodeSelected. autoDrag makes
            // selectNow false, so the item branch of clearNow cannot hold at the same time.
            TreeAssert(!FStates.Contains(tsClearPending), "Pending and direct clearance are mutual exclusive!");
            // A press on a selected node, or an Alt press on the main column of any node, replaces
            // the whole selection with that node. Change is reported only if something was
            // selected before.
            if (nodeSelected || (altPressed && hitNode != nullptr && hitInfo.HitColumn == HeaderMainColumn() &&
                                 !hits.Contains(hiNowhere))) {
                InternalClearSelection();
                InternalAddToSelection(hitNode, true);
                if (wasSelected) {
                    Invalidate();
                    Change(nullptr);
                }
            } else if (selection.Contains(toAlwaysSelectNode) && hits.Contains(hiNowhere)) {
                if (!shift.Contains(plat::ssCtrl)) {
                    DoStateChange({tsClearOnNewSelection});
                }
            } else {
                ClearSelection(false);
            }
        }
    }
    // A second press on the label of the only selected node, in the same column and without
    // modifiers, arms a pending edit. HandleMouseUp starts the edit timer for it with
    // toEditOnClick.
    if (Focused() && (hits.Contains(hiOnItemLabel) || (misc.Contains(toGridExtensions) && hits.Contains(hiOnItem))) &&
        nodeSelected && !newColumn && shiftEmpty && SelectedCount() == 1) {
        DoStateChange({tsEditPending});
    }
    if (selection.Contains(toDisableDrawSelection) || isLabelHit || fullRowDrag || isCellHit ||
        (!multiSelect && !hits.Contains(hiNowhere))) {
        FLastClickPos = point;
        // DoFocusChanging can veto the move. In that case the focus, the anchor and the selection
        // by click all stay as they were.
        if ((isLabelHit || isCellHit) && DoFocusChanging(FFocusedNode, hitNode, FFocusedColumn, targetColumn)) {
            if (newColumn) {
                InvalidateColumn(FFocusedColumn);
                InvalidateColumn(targetColumn);
                FFocusedColumn = targetColumn;
            }
            // The node focused before this press is kept, so HandleClickSelection can extend or
            // toggle from it once the focus has moved.
            const PDataNode lastFocused = FFocusedNode;
            if (newNode) {
                DoFocusNode(hitNode, false);
            }
            if (multiSelect && !shiftEmpty && !FStates.Contains(tsRightButtonDown)) {
                HandleClickSelection(lastFocused, hitNode, shift, autoDrag);
            } else {
                // An unmodified click makes the clicked node the anchor for later Shift ranges.
                if (shiftEmpty) {
                    FRangeAnchor = hitNode;
                }
                if (!nodeSelected) {
                    AddToSelection(hitNode, true);
                }
            }
            if (newNode || newColumn) {
                ScrollIntoView(FFocusedNode, false,
                               !FOptions->AutoOptions().Contains(toDisableAutoscrollOnFocus) &&
                                   !selection.Contains(toFullRowSelect));
                DoFocusChange(FFocusedNode, FFocusedColumn);
            }
        }
        // The direct clearance may have emptied the selection without selecting anything new, so
        // the change is reported here.
        if (wasSelected && SelectedCount() == 0) {
            Change(nullptr);
        }
        // A drag is armed only while one of the three button states is set for this press.
        if (autoDrag && isAnyHit &&
            (FStates.Contains(tsLeftButtonDown) || FStates.Contains(tsMiddleButtonDown) ||
             FStates.Contains(tsRightButtonDown))) {
            BeginNodeDrag();
        }
    } else if (wasSelected) {
        Change(nullptr);
    }
}

// ---- release ----

void TBaseDataTree::HandleMouseUp(std::uint32_t keys, const THitInfo& hitInfo)
{
    SetMouseCapture(false);
    // While a VCL drag is pending, the release leaves every other state, including a pending edit,
    // untouched.
    if (FStates.Contains(tsVCLDragPending)) {
        return;
    }
    if (IsMouseSelecting()) {
        DoStateChange({}, {tsToggleFocusedSelection, tsClearOnNewSelection, tsDrawSelPending, tsDrawSelecting});
        Invalidate();
    }
    // This is the deferred clearance from HandleMouseDown. Only the focused node survives, and
    // only if it was selected.
    if (FStates.Contains(tsClearPending)) {
        const bool focusedSelected = FFocusedNode != nullptr && FFocusedNode->States.Contains(vsSelected);
        ClearSelection();
        if (focusedSelected) {
            AddToSelection(FFocusedNode, false);
        }
    }
    // Toggling happens only when the release is on the focused node. Removing the node is refused
    // when toAlwaysSelectNode would otherwise leave nothing selected.
    if (FStates.Contains(tsToggleFocusedSelection) && hitInfo.HitNode != nullptr && hitInfo.HitNode == FFocusedNode) {
        if (!FFocusedNode->States.Contains(vsSelected)) {
            AddToSelection(FFocusedNode, false);
        } else if (!(FOptions->SelectionOptions().Contains(toAlwaysSelectNode) && SelectedCount() == 1)) {
            RemoveFromSelection(FFocusedNode);
        }
    }
    DoStateChange({}, {tsToggleFocusedSelection, tsClearPending, tsDrawSelPending, tsOLEDragging, tsOLEDragPending,
                       tsScrolling, tsScrollPending});
    StopTimer(ScrollTimer);
    TDataTreeColumns& columns = FHeader->Columns();
    // A column click needs both the press and the release in the same valid column.
    if (columns.ClickIndex() >= 0 && columns.ClickIndex() == hitInfo.HitColumn) {
        DoColumnClick(hitInfo.HitColumn, plat::KeysToShiftState(keys));
    }
    // The click is reported with the node that was pressed. The node is checked again after the
    // handler runs, and then cleared, so a later release without a press reports nothing.
    if (FLastHitInfo.HitNode != nullptr) {
        DoNodeClick(FLastHitInfo);
        if (FLastHitInfo.HitNode != nullptr) {
            InvalidateNode(FLastHitInfo.HitNode);
        }
        FLastHitInfo.HitNode = nullptr;
    }
    // A click edit starts only if the release is still on the focused node and column and the cell
    // can be edited. It begins after FEditDelay, and a double click before then cancels it.
    if (FStates.Contains(tsEditPending)) {
        if (FFocusedNode == hitInfo.HitNode && hitInfo.HitPositions.Contains(hiOnItem) &&
            FOptions->MiscOptions().Contains(toEditOnClick) && FFocusedColumn == hitInfo.HitColumn &&
            CanEdit(FFocusedNode, FFocusedColumn)) {
            FEditColumn = FFocusedColumn;
            plat::SetTimer(Handle(), EditTimer, FEditDelay);
        } else {
            DoStateChange({}, {tsEditPending});
        }
    }
}

// ---- double click ----

void TBaseDataTree::HandleMouseDblClick(plat::TMessage& message, const THitInfo& hitInfo)
{
    // Computed before a running edit is ended, so a double click that ends an edit never starts a
    // new one.
    bool doEdit = !FStates.Contains(tsEditing) && FOptions->MiscOptions().Contains(toEditOnDblClick);
    if (FStates.Contains(tsEditPending)) {
        StopTimer(EditTimer);
        DoStateChange({}, {tsEditPending});
    }
    if (FStates.Contains(tsEditing) && !EndEditNode()) {
        return;
    }
    const THitPositions hits = hitInfo.HitPositions;
    PDataNode hitNode = hitInfo.HitNode;
    const TDataTreeColumns& columns = FHeader->Columns();
    // ClickIndex was set by the press that began this double click, so the column double click
    // needs both clicks in the same column.
    if (hitInfo.HitColumn == columns.ClickIndex()) {
        DoColumnDblClick(hitInfo.HitColumn, hitInfo.ShiftState);
    }
    if (hitNode != nullptr) {
        DoNodeDblClick(hitInfo);
    }
    // A double-click resize works only in valid fixed columns, on the same splitter zones as the
    // press.
    const bool fixedColumn = hitInfo.HitColumn > NoColumn && columns.IsValidColumn(hitInfo.HitColumn) &&
                             columns.Items(hitInfo.HitColumn)->IsFixed();
    PDataNode splitterNode = nullptr;
    if (hits.Contains(hiOnItem) && fixedColumn) {
        if (hits.Contains(hiUpperSplitter)) {
            splitterNode = GetPreviousVisible(hitNode);
        } else if (hits.Contains(hiLowerSplitter)) {
            splitterNode = hitNode;
        }
    }
    const TDTMiscOptions misc = FOptions->MiscOptions();
    if (splitterNode != nullptr && splitterNode != FRoot && misc.Contains(toNodeHeightDblClickResize)) {
        if (DoNodeHeightDblClickResize(splitterNode, hitInfo.HitColumn, hitInfo.ShiftState, MessagePoint(message))) {
            // The node goes back to the default height and is repainted at once. Editing is then
            // skipped.
            SetNodeHeight(splitterNode, FDefaultNodeHeight);
            plat::UpdateWindow(Handle());
            doEdit = false;
        }
    } else if (hits.Contains(hiOnItemCheckbox) && hitNode != nullptr) {
        HandleCheckClick(hitNode, static_cast<std::uint32_t>(message.WParam));
        doEdit = false;
    } else if (hitNode != nullptr &&
               (hits.Contains(hiOnItemButton) ||
                (misc.Contains(toToggleOnDblClick) &&
                 (hits.Contains(hiOnItemLabel) || hits.Contains(hiOnNormalIcon) || hits.Contains(hiOnStateIcon))) ||
                (misc.Contains(toToggleOnDblClick) && FOptions->SelectionOptions().Contains(toFullRowSelect)))) {
        ToggleNode(hitNode);
        doEdit = false;
    }
    if (doEdit && hitNode != nullptr && FFocusedNode == hitNode && FFocusedColumn == hitInfo.HitColumn &&
        CanEdit(FFocusedNode, FFocusedColumn)) {
        DoStateChange({tsEditPending});
        FEditColumn = FFocusedColumn;
        // A zero delay lets the edit begin on the next timer message, without the click delay.
        plat::SetTimer(Handle(), EditTimer, 0);
    }
}

// ---- moving ----

void TBaseDataTree::WMMouseMove(plat::TMessage& message)
{
    const int x = plat::GET_X_LPARAM(message.LParam);
    const int y = plat::GET_Y_LPARAM(message.LParam);
    const plat::TShiftState shift = plat::KeysToShiftState(static_cast<std::uint32_t>(message.WParam));
    // The first move after a splitter press turns it into tracking. Hints, wheel panning, every
    // timer, incremental search and the other pending actions are stopped so they cannot run
    // during the resize.
    if (FStates.Contains(tsNodeHeightTrackPending)) {
        if (FStates.Contains(tsHint)) {
            plat::Application->CancelHint();
        }
        StopWheelPanning();
        for (plat::UINT_PTR id : {ExpandTimer, EditTimer, HeaderTimer, ScrollTimer, SearchTimer}) {
            StopTimer(id);
        }
        FSearchBuffer.clear();
        FLastSearchNode = nullptr;
        DoStateChange({tsNodeHeightTracking}, {tsNodeHeightTrackPending, tsEditPending, tsIncrementalSearching,
                                               tsOLEDragPending, tsVCLDragPending, tsScrolling, tsScrollPending});
    }
    // A pending rubber band becomes a real selection once either side of the rectangle exceeds
    // plat::DragThreshold. The deferred clearance also happens then. Every move returns here while
    // the band is pending, so no hot tracking happens.
    if (FStates.Contains(tsDrawSelPending)) {
        if (UpdateDrawSelectionRect(x, y)) {
            Invalidate();
            plat::UpdateWindow(Handle());
            const plat::TRect r = OrderRect(FNewSelRect);
            if (r.Width() > plat::DragThreshold || r.Height() > plat::DragThreshold) {
                if (FStates.Contains(tsClearPending)) {
                    DoStateChange({}, {tsClearPending});
                    ClearSelection();
                }
                DoStateChange({tsDrawSelecting}, {tsDrawSelPending});
                FFocusedColumn = HeaderMainColumn();
                if (HandleDrawSelection()) {
                    Invalidate();
                }
            }
        }
        return;
    }
    if (FStates.Contains(tsNodeHeightTracking)) {
        plat::TPoint p = plat::Point(x, y);
        if (FHeightTrackNode != nullptr &&
            DoNodeHeightTracking(FHeightTrackNode, FHeightTrackColumn, shift, FHeightTrackPoint, p)) {
            // The handler may have moved FHeightTrackPoint, so its Y is read after the call. For
            // example, with top 100, y = 130 gives height 30, while y = 90 gives (101 - 100) = 1,
            // the smallest height.
            const std::int64_t top = FHeightTrackPoint.Y;
            const std::int64_t height = std::max<std::int64_t>((y > top ? y : top + 1) - top, 1);
            SetNodeHeight(FHeightTrackNode, height);
            plat::UpdateWindow(Handle());
        }
        return;
    }
    const bool panning = FStates.Contains(tsWheelPanning) || FStates.Contains(tsWheelScrolling);
    if (FStates.Contains(tsWheelPanning) && FStates.Contains(tsWheelScrolling) &&
        (std::abs(x - FLastClickPos.X) >= plat::DragThreshold || std::abs(y - FLastClickPos.Y) >= plat::DragThreshold)) {
        // Held and moved: the middle button now scrolls only while held.
        DoStateChange({}, {tsWheelScrolling});
    }
    if (FStates.Contains(tsOLEDragPending)) {
        // A pending drag starts once the mouse moves FDragThreshold from the press along either
        // axis to a positive coordinate. Until then the move is swallowed.
        if ((std::abs(FLastClickPos.X - x) >= FDragThreshold && x > 0) ||
            (std::abs(FLastClickPos.Y - y) >= FDragThreshold && y > 0)) {
            DoDragging(FLastClickPos);
        }
        return;
    }
    // Auto-scrolling runs during panning, rubber-band selection, and drags with toAutoScroll.
    if (panning || FStates.Contains(tsDrawSelecting) ||
        (FOptions->AutoOptions().Contains(toAutoScroll) && FStates.Contains(tsOLEDragging))) {
        DoAutoScroll(x, y);
    }
    if (panning) {
        AdjustPanningCursor(x, y);
    }
    if (FStates.Contains(tsDrawSelecting)) {
        // While the scroll states are set, the band is not updated from this move.
        if (!FStates.Contains(tsScrolling) && UpdateDrawSelectionRect(x, y)) {
            HandleDrawSelection();
            Invalidate();
            plat::UpdateWindow(Handle());
        }
        return;
    }
    // Hot tracking is reached only when no panning, band, tracking or pending drag took the move.
    HandleHotTrack(x, y);
    Inherited(message);
}

void TBaseDataTree::HandleHotTrack(int x, int y)
{
    // The platform's pointer is always shown, so there is no hidden-cursor case.
    THitInfo hitInfo;
    GetHitTestInfoAt(x, y, true, hitInfo);
    const THitPositions hits = hitInfo.HitPositions;
    PDataNode newHot = nullptr;
    // A node becomes hot only on its check box or label, or anywhere on the row in full-row
    // select.
    if (hits.Contains(hiOnItemCheckbox) || hits.Contains(hiOnItemLabel) ||
        (FOptions->SelectionOptions().Contains(toFullRowSelect) && !hits.Contains(hiNowhere))) {
        newHot = hitInfo.HitNode;
    }
    bool invalidated = false;
    if (newHot != FHotNode || hitInfo.HitColumn != FCurrentHotColumn) {
        const PDataNode oldHot = FHotNode;
        // The handler receives the node under the point even when that node does not become hot.
        DoHotChange(oldHot, hitInfo.HitNode);
        const TDTPaintOptions paint = FOptions->PaintOptions();
        // The old hot node is repainted when hot tracking or check support draws it differently,
        // or when the hot node itself changed.
        if (oldHot != nullptr &&
            (paint.Contains(toHotTrack) || FOptions->MiscOptions().Contains(toCheckSupport) || newHot != oldHot)) {
            InvalidateNode(oldHot);
            invalidated = true;
        }
        FHotNode = newHot;
        FCurrentHotColumn = hitInfo.HitColumn;
    }
    const bool buttonHit = hits.Contains(hiOnItemButtonExact);
    if (hitInfo.HitNode != nullptr) {
        // The node under the point is repainted when its button hover changes, when it is not the
        // hot node, or when the old hot node was just repainted.
        if (buttonHit != FHotNodeButtonHit || newHot != hitInfo.HitNode || invalidated) {
            FHotNodeButtonHit = buttonHit;
            InvalidateNode(hitInfo.HitNode);
        }
    } else {
        FHotNodeButtonHit = false;
    }
}

// ---- cursor, enter, leave ----

void TBaseDataTree::WMSetCursor(plat::TMessage& message)
{
    const bool panning = FStates.Contains(tsWheelPanning) || FStates.Contains(tsWheelScrolling);
    // WParam names the window under the cursor. Other windows, and panning, which sets its own
    // cursor, are left to the base handling.
    if (static_cast<plat::HWND>(message.WParam) != Handle() || panning) {
        Inherited(message);
        return;
    }
    // A screen-wide cursor set by the application takes priority over the tree's own cursor.
    if (plat::Screen->Cursor() != plat::crDefault) {
        Inherited(message);
        return;
    }
    plat::TCursor cursor = plat::crDefault;
    if (Designing()) {
        cursor = Cursor();
    } else {
        // The splitter cursor appears only where a press would actually start a resize, so it uses
        // the same node choice and check as HandleMouseDown.
        if (FOptions->MiscOptions().Contains(toNodeHeightResize)) {
            plat::TPoint p;
            plat::GetCursorPos(p);
            p = ScreenToClient(p);
            THitInfo hitInfo;
            GetHitTestInfoAt(p.X, p.Y, true, hitInfo);
            if (hitInfo.HitPositions.Contains(hiUpperSplitter) || hitInfo.HitPositions.Contains(hiLowerSplitter)) {
                PDataNode node = hitInfo.HitPositions.Contains(hiUpperSplitter) ? GetPreviousVisible(hitInfo.HitNode)
                                                                                : hitInfo.HitNode;
                if (CanSplitterResizeNode(p, node, hitInfo.HitColumn)) {
                    cursor = plat::crVSplit;
                }
            }
        }
        if (cursor == plat::crDefault) {
            if (FOptions->PaintOptions().Contains(toHotTrack) && FHotNode != nullptr && FHotCursor != plat::crDefault) {
                cursor = FHotCursor;
            } else {
                cursor = Cursor();
            }
        }
        // The OnGetCursor handler has the last word over the chosen cursor.
        DoGetCursor(cursor);
    }
    plat::SetCursor(plat::Screen->Cursors(cursor));
    // A result of 1 marks WM_SETCURSOR as handled, so the cursor just set is not replaced.
    message.Result = 1;
}

void TBaseDataTree::DoGetCursor(plat::TCursor& cursor)
{
    if (OnGetCursor) {
        OnGetCursor(this, cursor);
    }
}

void TBaseDataTree::CMMouseLeave(plat::TMessage& message)
{
    // The last hint rectangle is cleared, so a hint can show again after the mouse comes back.
    FLastHintRect = plat::TRect{};
    // While panning, the scroll states are left running. Otherwise auto-scrolling stops when the
    // mouse leaves.
    if (FStates.Contains(tsWheelPanning) || FStates.Contains(tsWheelScrolling)) {
        DoStateChange({}, {tsHint});
    } else {
        StopTimer(ScrollTimer);
        DoStateChange({}, {tsHint, tsScrolling, tsScrollPending});
    }
    // The hot node is reported as left, cleared, and repainted if hot tracking or check boxes draw
    // it differently.
    if (FHotNode != nullptr) {
        DoHotChange(FHotNode, nullptr);
        const PDataNode old = FHotNode;
        FHotNode = nullptr;
        if (FOptions->PaintOptions().Contains(toHotTrack) || FOptions->MiscOptions().Contains(toCheckSupport)) {
            InvalidateNode(old);
        }
    }
    TDataTreeColumns& columns = FHeader->Columns();
    // The header's pressed, hovered and check-box states are reset, since the mouse is no longer
    // over any column.
    columns.SetDownIndex(-1);
    columns.SetHoverIndex(-1);
    columns.SetCheckBoxHit(false);
    Inherited(message);   // OnMouseLeave
}

void TBaseDataTree::DoHotChange(PDataNode oldNode, PDataNode newNode)
{
    if (OnHotChange) {
        OnHotChange(this, oldNode, newNode);
    }
}

void TBaseDataTree::DoNodeClick(const THitInfo& hitInfo)
{
    if (OnNodeClick) {
        OnNodeClick(this, hitInfo);
    }
}

void TBaseDataTree::DoNodeDblClick(const THitInfo& hitInfo)
{
    if (OnNodeDblClick) {
        OnNodeDblClick(this, hitInfo);
    }
}

} // namespace qel
