// The data tree's remaining window messages: focus in and out, enabling,
// cancel mode, the context menu, the window's end, the hint decision for a
// mouse position, node pop-up menus asked of the node and its ancestors,
// and what a lost focus or cancelled mode ends.
#include "widgets/tree/base_data_tree.h"

#include "platform/controls/application.h"
#include "platform/controls/control_messages.h"
#include "platform/controls/form.h"
#include "platform/controls/hint_window.h"
#include "platform/controls/standard/popup_menu.h"
#include "platform/controls/window.h"
#include "platform/controls/window_input.h"
#include "platform/controls/window_messages.h"
#include "platform/controls/window_paint.h"
#include "platform/controls/window_styles.h"

#include <algorithm>

namespace qel {

bool TBaseDataTree::StopTimer(plat::UINT_PTR id)
{
    // HandleAllocated is tested first, so Handle() is never used while no window exists. The
    // result is false then, and also when KillTimer fails, for example for a timer that was never
    // set.
    return HandleAllocated() && plat::KillTimer(Handle(), id);
}

// Ends work that waits on a timer or on typed keys. It stops the five input timers and drops
// incremental search's typed text and last matched node, so the next keystroke starts a new
// search. WMKillFocus and WMCancelMode both call it.
void TBaseDataTree::CancelPendingInput()
{
    // Each id is stopped whether it is running or not, and StopTimer's result is ignored.
    for (plat::UINT_PTR id : {ExpandTimer, EditTimer, HeaderTimer, ScrollTimer, SearchTimer}) {
        StopTimer(id);
    }
    FSearchBuffer.clear();
    FLastSearchNode = nullptr;
}

void TBaseDataTree::WMSetFocus(plat::TMessage& message)
{
    Inherited(message);
    // When nothing is selected and toGhostedIfUnfocused is set, gaining focus repaints nothing. In
    // every other case the whole client is invalidated.
    if (!(SelectedCount() == 0 && FOptions->PaintOptions().Contains(toGhostedIfUnfocused))) {
        Invalidate();
    }
}

void TBaseDataTree::WMKillFocus(plat::TMessage& message)
{
    Inherited(message);
    // A hint the tree has shown (tsHint) is cancelled through the application object, and only if
    // that object exists.
    if (FStates.Contains(tsHint) && plat::Application != nullptr) {
        plat::Application->CancelHint();
    }
    StopWheelPanning();
    CancelPendingInput();
    // Clears every button, edit, search, drag and scroll state that a focus change interrupts, so
    // input after focus returns begins with no half-started action.
    DoStateChange({}, {tsEditPending, tsNodeHeightTracking, tsNodeHeightTrackPending, tsIncrementalSearching,
                       tsLeftButtonDown, tsMiddleButtonDown, tsRightButtonDown, tsOLEDragPending, tsVCLDragPending,
                       tsScrolling, tsScrollPending});
    // Mirrors WMSetFocus. In ghosted mode with an empty selection only the focused node is
    // repainted, if there is one; otherwise the whole client is.
    if (SelectedCount() == 0 && FOptions->PaintOptions().Contains(toGhostedIfUnfocused)) {
        if (FFocusedNode != nullptr) {
            InvalidateNode(FFocusedNode);
        }
    } else {
        Invalidate();
    }
}

void TBaseDataTree::WMEnable(plat::TMessage& message)
{
    Inherited(message);
    // The empty rectangle adds nothing of the client to the update. RDW_FRAME together with
    // RDW_INVALIDATE asks for the non-client frame to be redrawn without erasing.
    const plat::TRect none{};
    plat::RedrawWindow(Handle(), &none, nullptr,
                       plat::RDW_FRAME | plat::RDW_NOCHILDREN | plat::RDW_NOERASE | plat::RDW_INVALIDATE);
}

void TBaseDataTree::WMCancelMode(plat::TMessage& message)
{
    // The tree's own cleanup runs before the inherited handler. It covers the input timers, the
    // theme-change timer started by WMThemeChanged, and the pending clear, selection-drawing,
    // edit, search and drag states.
    CancelPendingInput();
    StopTimer(ThemeChangedTimer);
    DoStateChange({}, {tsClearPending, tsDrawSelPending, tsDrawSelecting, tsEditPending, tsIncrementalSearching,
                       tsOLEDragPending, tsVCLDragPending});
    Inherited(message);
}

void TBaseDataTree::WMCut(plat::TMessage&)
{
    CutToClipboard();
}

void TBaseDataTree::WMCopy(plat::TMessage&)
{
    CopyToClipboard();
}

void TBaseDataTree::WMPaste(plat::TMessage&)
{
    PasteFromClipboard();
}

void TBaseDataTree::WMContextMenu(plat::TMessage& message)
{
    // Opening a context menu ends a pending click-clear, edit or drag.
    DoStateChange({}, {tsClearPending, tsEditPending, tsOLEDragPending, tsVCLDragPending});
    // When DoPopupMenu has already shown a node's pop-up menu (tsPopupMenuShown), the inherited
    // handling is skipped.
    if (!FStates.Contains(tsPopupMenuShown)) {
        Inherited(message);
    }
}

void TBaseDataTree::WMNCDestroy(plat::TMessage& message)
{
    // Validation is interrupted and the change timers are stopped before the inherited handler
    // runs. StopTimer does nothing once HandleAllocated is false.
    InterruptValidation(true);
    StopTimer(ChangeTimer);
    StopTimer(StructureChangeTimer);
    Inherited(message);
}

void TBaseDataTree::DoEnter()
{
    plat::TCustomControl::DoEnter();
    // Runs after the base DoEnter has finished.
    EnsureNodeSelected(false);
}

bool TBaseDataTree::CanFocus() const
{
    if (!plat::TCustomControl::CanFocus()) {
        return false;
    }
    // Outside design time, a disabled or hidden parent form refuses focus. A tree with no parent
    // form depends on the base check alone.
    if (!Designing()) {
        const plat::TCustomForm* form = plat::GetParentForm(this);
        if (form != nullptr && (!form->Enabled() || !form->Visible())) {
            return false;
        }
    }
    return true;
}

// ---- pop-up menus ----

plat::TComponent* TBaseDataTree::DoGetPopupMenu(PDataNode node, TColumnIndex column, plat::TPoint position)
{
    // With no OnGetPopupMenu handler there is never a menu.
    if (!OnGetPopupMenu) {
        return nullptr;
    }
    plat::TComponent* menu = nullptr;
    bool askParent = true;
    // A position off every node asks the handler once, with NoColumn; any askParent it returns is
    // ignored.
    if (node == nullptr) {
        OnGetPopupMenu(this, nullptr, NoColumn, position, askParent, menu);
        return menu;
    }
    // Walks from the node up through fParent, asking each node with the same column. The walk
    // stops when a menu is returned, when the handler clears askParent, or at FRoot, which is
    // never asked. Example: a child that gets no menu while its parent returns one yields the
    // parent's menu.
    for (PDataNode run = node; run != nullptr && run != FRoot && menu == nullptr && askParent; run = run->fParent) {
        OnGetPopupMenu(this, run, column, position, askParent, menu);
    }
    return menu;
}

void TBaseDataTree::DoPopupMenu(PDataNode node, TColumnIndex column, plat::TPoint position)
{
    plat::TComponent* menu = DoGetPopupMenu(node, column, position);
    // Only a component that implements IPopupMenu is shown; a null or any other component shows
    // nothing.
    auto* popup = dynamic_cast<plat::IPopupMenu*>(menu);
    if (popup == nullptr) {
        return;
    }
    // The state is set before the menu appears so WMContextMenu skips its inherited handling.
    // EditTimer is stopped so a pending edit does not start behind the menu.
    DoStateChange({tsPopupMenuShown});
    StopTimer(EditTimer);
    // position is in client coordinates and is converted to screen coordinates for the menu.
    popup->PopupFor(this, ClientToScreen(position));
}

// ---- hints ----

std::string TBaseDataTree::DoGetNodeHint(PDataNode, TColumnIndex, TDTTooltipLineBreakStyle&)
{
    // By default every node and column gets the control's own Hint, and the line break style is
    // left as the caller set it.
    return Hint();
}

std::string TBaseDataTree::DoGetNodeTooltip(PDataNode, TColumnIndex, TDTTooltipLineBreakStyle&)
{
    return Hint();
}

void TBaseDataTree::CMHintShowPause(plat::TMessage& message)
{
    Inherited(message);
    // In tooltip mode the int that LParam points to is set to 0, so the tooltip shows with no
    // pause.
    if (ShowHint() && FHintMode == hmTooltip && message.LParam != 0) {
        *reinterpret_cast<int*>(message.LParam) = 0;
    }
}

void TBaseDataTree::CMHintShow(plat::TMessage& message)
{
    // Result 1 refuses the hint and 0 lets it show; refusal is the default until every check
    // passes.
    message.Result = 1;
    auto* info = reinterpret_cast<plat::THintInfo*>(message.LParam);
    if (info == nullptr) {
        return;
    }
    const plat::TPoint cursor = info->CursorPos;
    // While the cursor stays inside the last hint's area, the method returns at once, before any
    // hit testing.
    if (FLastHintRect.Contains(cursor.X, cursor.Y)) {
        return;
    }
    THitInfo hitInfo;
    GetHitTestInfoAt(cursor.X, cursor.Y, true, hitInfo);
    bool showOK = false;
    // While editing, any node but the edited one may show a hint. Otherwise a hint needs the tree
    // focused, its form active or the application active.
    if (FStates.Contains(tsEditing)) {
        showOK = hitInfo.HitNode != FFocusedNode;
    } else {
        const plat::TCustomForm* form = plat::GetParentForm(this);
        showOK = Focused() || (form != nullptr && form->Active()) ||
                 (plat::Application != nullptr && plat::Application->Active());
    }
    const bool captured = plat::GetCapture() != 0;
    // If the mouse is captured, hints are off, an OLE drag, mouse selection or scroll is running,
    // any header state is set, or showOK is false, the hint is refused. FLastHintRect is cleared
    // so the next message hit-tests again.
    if (captured || !ShowHint() || FStates.Contains(tsOLEDragging) || IsMouseSelecting() ||
        FStates.Contains(tsScrolling) || !FHeader->States().Empty() || !showOK) {
        FLastHintRect = plat::TRect{};
        DoStateChange({}, {tsHint});
        return;
    }
    message.Result = 0;
    std::string text;
    plat::TRect cursorRect;
    PDataNode hintNode = nullptr;
    TColumnIndex hintColumn = NoColumn;
    TDTTooltipLineBreakStyle lineBreakStyle = hlbDefault;
    plat::TRect ownerDrawRect;
    bool treeHint = false;
    const TDataTreeColumns& columns = FHeader->Columns();
    // Refuses the hint and forgets the last area, so the next message starts afresh.
    const auto noHint = [&] {
        message.Result = 1;
        FLastHintRect = plat::TRect{};
        DoStateChange({}, {tsHint});
    };
    if (FHeader->UseColumns() && FHeader->Options().Contains(hoShowHint) && FHeader->InHeader(cursor)) {
        // The header lies above client Y 0. Adding its height gives header coordinates: with a
        // header 20 high, a cursor Y of -5 becomes 15.
        const plat::TPoint headerPoint = plat::Point(cursor.X, cursor.Y + FHeader->Height());
        int left = 0;
        int right = 0;
        const TColumnIndex column = columns.GetColumnAndBounds(headerPoint, left, right);
        // GetKeyState is negative while the left button is held, so no header hint shows during a
        // header click or drag.
        if (column < 0 || plat::GetKeyState(plat::VK_LBUTTON) < 0) {
            noHint();
            return;
        }
        const TDataTreeColumn* item = columns.Items(column);
        hintColumn = column;
        treeHint = true;
        text = item->Hint();
        // A column with no hint of its own shows its caption only when the caption does not fit.
        // For example, margin 4, caption 90 and width 98 give 8+90+1=99≥98, so the caption shows.
        // int64 keeps the sum from overflowing.
        if (text.empty() && 2 * std::int64_t{FMargin} + item->CaptionWidth() + 1 >= item->Width()) {
            text = item->Text();
        }
        if (text.empty()) {
            noHint();
            return;
        }
        // The area is the column's header cell, from -height to 0 in client coordinates.
        cursorRect = plat::Rect(left, -FHeader->Height(), right, 0);
        plat::TPoint bottom = ClientToScreen(plat::Point(0, 0));
        // The hint is kept no higher than the client's top edge in screen coordinates, that is,
        // below the header.
        info->HintPos.Y = std::max(info->HintPos.Y, bottom.Y);
    } else if (FHintMode == hmDefault || ((FHintMode == hmHintAndDefault) &&
                                          (hitInfo.HitNode == nullptr || hitInfo.HitColumn < NoColumn))) {
        // This branch covers hmDefault always, and hmHintAndDefault when no node was hit or
        // HitColumn is below NoColumn.
        text = plat::GetShortHint(Hint());
        if (FHintMode == hmDefault) {
            // hmDefault hands the text to standard hint handling with no CursorRect, and tsHint
            // stays cleared. Empty text refuses the hint.
            info->HintStr = text;
            FLastHintRect = plat::TRect{};
            DoStateChange({}, {tsHint});
            message.Result = text.empty() ? 1 : 0;
            return;
        }
        // The area is the client part beside the columns. For example, a client 0..500 wide with
        // columns totalling 300 gives 300..500, or 0..200 in right-to-left layout.
        cursorRect = ClientRect();
        const int total = columns.TotalWidth();
        if (UseRightToLeftAlignment()) {
            cursorRect.Right -= total;
        } else {
            cursorRect.Left = total;
        }
        if (text.empty()) {
            noHint();
            return;
        }
    } else if (hitInfo.HitNode != nullptr && hitInfo.HitColumn >= NoColumn) {
        PDataNode node = hitInfo.HitNode;
        const TColumnIndex column = hitInfo.HitColumn;
        hintNode = node;
        hintColumn = column;
        treeHint = true;
        // Both getters may change lineBreakStyle, which is stored in FHintData below.
        text = FHintMode == hmTooltip ? DoGetNodeTooltip(node, column, lineBreakStyle)
                                      : DoGetNodeHint(node, column, lineBreakStyle);
        // An owner-drawn hint shows only with the size the application gives.
        if (DoGetHintKind(node, column) == vhkOwnerDraw) {
            // An empty size from DoGetHintSize refuses the hint.
            DoGetHintSize(node, column, ownerDrawRect);
            if (ownerDrawRect.IsEmpty()) {
                noHint();
                return;
            }
        }
        // The range starts as the whole client width. For a valid column it becomes the column's
        // bounds, moved by the horizontal scroll offset FEffectiveOffsetX.
        int left = 0;
        int right = ClientWidth();
        if (column >= 0 && columns.IsValidColumn(column)) {
            columns.GetColumnBounds(column, left, right);
            left -= FEffectiveOffsetX;
            right -= FEffectiveOffsetX;
            // With toAutoSpanColumns the range grows over each following visible column whose cell
            // is empty. For example, a column at 100..200 followed by an empty column 80 wide
            // gives right = 280.
            if (FOptions->AutoOptions().Contains(toAutoSpanColumns)) {
                for (TColumnIndex next = columns.GetNextVisibleColumn(column);
                     next >= 0 && DoGetCellIsEmpty(node, next); next = columns.GetNextVisibleColumn(next)) {
                    right += columns.Items(next)->Width();
                }
            }
        }
        if (FHintMode == hmTooltip) {
            // A multiline node gets a tooltip only over its label, covering its display rectangle.
            if (node->States.Contains(vsMultiline)) {
                if (!hitInfo.HitPositions.Contains(hiOnItemLabel)) {
                    noHint();
                    return;
                }
                cursorRect = GetDisplayRect(node, column, true);
            } else {
                const plat::TRect r = GetDisplayRect(node, column, true, true, true);
                const plat::TPoint margin = DoGetCellContentMargin(node, column, 2);
                // A tooltip needs the cursor on the text inside the column range, and the text
                // must be cut off. Text is cut when it plus its margin runs past the range's right
                // end or the client width, starts left of the range, or crosses the client's
                // bottom or top. Example: text right 250 + margin 2 > 199 counts as cut. Text that
                // fits fully gets no tooltip.
                const bool inside = r.Contains(cursor.X, cursor.Y) && cursor.X >= left && cursor.X < right;
                const bool cut = r.Right + margin.X > std::min(right - 1, ClientWidth()) ||
                                 r.Left < (left < 1 ? 0 : std::max(left, 0)) ||
                                 r.Bottom + margin.Y > ClientHeight() || r.Top < 0;
                if (!inside || !cut) {
                    noHint();
                    return;
                }
                // The tooltip is placed over the text itself.
                info->HintPos = ClientToScreen(plat::Point(r.Left, r.Top));
                cursorRect = r;
            }
        } else {
            // For hints, the area is the node's row across the column range, and the hint is
            // placed at least 2 scaled pixels below that row.
            cursorRect = GetDisplayRect(node, column, false);
            cursorRect.Left = left;
            cursorRect.Right = right;
            const plat::TPoint bottom = ClientToScreen(plat::Point(0, static_cast<int>(cursorRect.Bottom)));
            info->HintPos.Y = std::max(info->HintPos.Y, bottom.Y + ScaledPixels(2));
        }
        if (text.empty()) {
            noHint();
            return;
        }
    } else {
        noHint();
        return;
    }
    if (treeHint) {
        // Node and header hints show in the tree's own window, from its data.
        FHintData = TDTHintData{};
        // FHintData is a member, so info->HintData stays valid after this method returns.
        FHintData.Tree = this;
        FHintData.Node = hintNode;
        FHintData.Column = hintColumn;
        FHintData.HintText = text;
        FHintData.LineBreakStyle = lineBreakStyle;
        FHintData.HintRect = ownerDrawRect;
        info->HintWindowClass = GetHintWindowClass();
        info->HintData = &FHintData;
    }
    info->HintStr = text;
    info->CursorRect = cursorRect;
    // The area is remembered so moves inside it return early at the check above.
    FLastHintRect = cursorRect;
    DoStateChange({tsHint});
}

} // namespace qel
