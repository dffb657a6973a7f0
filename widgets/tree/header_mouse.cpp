// The data tree header's mouse: column borders and the bottom border under
// the mouse, resizing columns and the header by dragging, dragging a column
// to another place with a drag picture and drop marks, hot and pressed
// columns watched by the header timer, clicks with automatic sorting, column
// check boxes, and the right-click menu.
#include "widgets/tree/base_data_tree.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphics_objects.h"
#include "platform/controls/application.h"
#include "platform/controls/screen.h"
#include "platform/controls/standard/popup_menu.h"
#include "platform/controls/system_metrics.h"
#include "platform/controls/virtual_keys.h"
#include "platform/controls/window.h"
#include "platform/controls/window_input.h"
#include "platform/controls/window_messages.h"
#include "platform/controls/window_paint.h"
#include "widgets/tree/clock_wait.h"
#include "widgets/tree/dt_drag_image.h"
#include "widgets/tree/header_popup_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qel {

namespace {

// Unpacks the x and y halves of a mouse message's lParam into a point. Client messages carry
// client coordinates here and non-client ones carry screen coordinates, so callers decide which
// they have.
plat::TPoint LParamPoint(plat::LPARAM lParam)
{
    return plat::Point(plat::GET_X_LPARAM(lParam), plat::GET_Y_LPARAM(lParam));
}

// Reads the current key flags and keeps only Shift, Ctrl and Alt, so mouse-button flags never
// reach the header events.
plat::TShiftState CurrentShift()
{
    return plat::KeysToShiftState(plat::CurrentKeyFlags()) * plat::TShiftState{plat::ssShift, plat::ssCtrl, plat::ssAlt};
}

// Inner and outer parts of the splitter zone: T x 0.6 rounded, halves to even.
void SplitterZone(int tolerance, int& inner, int& outer)
{
    // Example: a tolerance of 8 gives 4.8, so inner is 5 and outer is 3. A tolerance of 0 gives
    // two empty parts, so no border can ever be hit.
    inner = static_cast<int>(std::nearbyint(tolerance * 0.6));
    // Outer is the remainder, so the two parts always add up to the tolerance.
    outer = tolerance - inner;
}

} // namespace

// ---- the column collection's part ----

bool TDataTreeColumns::CanSplitterResize(plat::TPoint p, TColumnIndex column)
{
    // The default verdict is worked out here and handed to DoCanSplitterResize, and the value held
    // afterwards is returned. The default needs a valid, resizable and visible column.
    bool allowed = IsValidColumn(column) && Items(column)->Options().Contains(coResizable) && Items(column)->IsVisible();
    DoCanSplitterResize(p, column, allowed);
    return allowed;
}

bool TDataTreeColumns::UpdateHoverIndex(plat::TPoint p)
{
    // Points arrive with the header's top at Y = -Height, because the header lies above the client
    // area. Adding the height gives ColumnFromPosition header rows; for example, height 20 and Y
    // -5 give 15.
    const TColumnIndex column = ColumnFromPosition(plat::Point(p.X, p.Y + FHeader->Height()), true);
    // Any negative result from ColumnFromPosition is treated the same and becomes -1.
    const int hover = column >= 0 ? column : -1;
    // No change means no repaint, and the caller starts no timer.
    if (hover == FHoverIndex) {
        return false;
    }
    const int old = FHoverIndex;
    FHoverIndex = hover;
    // Both the old and the new hot columns are repainted, so the hot look moves from one to the
    // other.
    if (old >= 0) {
        FHeader->Invalidate(old, false, true);
    }
    if (hover >= 0) {
        FHeader->Invalidate(hover, false, true);
    }
    return true;
}

// Returns the column under the point even when it is not taken as the pressed one. Only a
// clickable, enabled column other than the current pressed one replaces FDownIndex.
TColumnIndex TDataTreeColumns::AdjustDownColumn(plat::TPoint p)
{
    const plat::TPoint q = plat::Point(p.X, p.Y + FHeader->Height());
    const TColumnIndex column = ColumnFromPosition(q, true);
    if (column >= 0 && column != FDownIndex && Items(column)->Options().Contains(coAllowClick) &&
        Items(column)->Options().Contains(coEnabled)) {
        if (FDownIndex >= 0) {
            FHeader->Invalidate(FDownIndex);
        }
        FDownIndex = column;
        const TDataTreeColumn* item = Items(column);
        // Remembers whether the press landed on the column's check box image, so it can be painted
        // as pressed.
        FCheckBoxHit = item->HasImage() && ImageHit(*item, q) && item->CheckBox();
        FHeader->Invalidate(column);
    }
    return column;
}

// With force set, the release may land on any clickable column; without it, it must be the pressed
// one. Returns true only when the click sorted or showed a menu. At design time it does nothing
// and returns false.
bool TDataTreeColumns::HandleClick(plat::TPoint p, plat::TMouseButton button, bool force, bool dblClick)
{
    TBaseDataTree* tree = TreeView();
    if (tree->ComponentState().Contains(plat::csDesigning)) {
        return false;
    }
    const plat::TPoint q = plat::Point(p.X, p.Y + FHeader->Height());
    const TColumnIndex index = ColumnFromPosition(q, true);
    TDTHeaderHitInfo hitInfo;
    hitInfo.X = q.X;
    hitInfo.Y = q.Y;
    hitInfo.Shift = CurrentShift();
    if (dblClick) {
        hitInfo.Shift.Include(plat::ssDouble);
    }
    hitInfo.Button = button;
    // An unclickable column, or a release away from the pressed column without force, reports
    // hhiNoWhere with NoColumn.
    if (index >= 0 && Items(index)->Options().Contains(coAllowClick) && (force || index == FDownIndex)) {
        FClickIndex = index;
        hitInfo.Column = index;
        hitInfo.HitPosition = {hhiOnColumn};
        const TDataTreeColumn* item = Items(index);
        if (item->HasImage() && ImageHit(*item, q)) {
            hitInfo.HitPosition.Include(hhiOnIcon);
            if (item->CheckBox()) {
                hitInfo.HitPosition.Include(hhiOnCheckbox);
                // Only the left button toggles a column's check state; other buttons just report
                // the check box hit.
                if (button == plat::mbLeft) {
                    tree->UpdateColumnCheckState(index);
                }
            }
        }
    } else {
        FClickIndex = -1;
        hitInfo.Column = NoColumn;
        hitInfo.HitPosition = {hhiNoWhere};
    }
    bool result = false;
    // A double click only raises DoHeaderDblClick: no sorting, no menu and no DoHeaderClick.
    if (dblClick) {
        tree->DoHeaderDblClick(hitInfo);
    } else {
        // Auto sort skips check box hits so that toggling a check box does not also re-sort.
        if (FHeader->Options().Contains(hoHeaderClickAutoSort) && button == plat::mbLeft &&
            !hitInfo.HitPosition.Contains(hhiOnCheckbox) && hitInfo.Column >= 0) {
            // Clicking the current sort column flips its direction. Any other column becomes the
            // sort column with its own default direction.
            if (hitInfo.Column == FHeader->SortColumn()) {
                FHeader->ToggleSortDirection();
            } else {
                FHeader->DoSetSortColumn(hitInfo.Column, Items(hitInfo.Column)->DefaultSortDirection());
            }
            result = true;
        }
        if (button == plat::mbRight) {
            // A right click ends any press or width tracking. The menu built for the previous
            // right click is freed here.
            FDownIndex = -1;
            FTrackIndex = -1;
            FCheckBoxHit = false;
            delete FColumnPopupMenu;
            FColumnPopupMenu = nullptr;
            plat::IPopupMenu* popup =
                dynamic_cast<plat::IPopupMenu*>(FHeader->DoGetPopupMenu(ColumnFromPosition(q, true), p));
            if (popup == nullptr && FHeader->Options().Contains(hoAutoColumnPopupMenu)) {
                // The column menu, made anew for every right click.
                FColumnPopupMenu = TDTHeaderPopupMenu::CreateAutoMenu(tree);
                popup = FColumnPopupMenu;
            }
            if (popup != nullptr) {
                // Timers, hover and scrolling states are stopped before the menu shows, so none of
                // them carries on underneath it.
                tree->StopTimer(ScrollTimer);
                tree->StopTimer(HeaderTimer);
                FHoverIndex = -1;
                tree->DoStateChange({}, {tsScrolling, tsScrollPending});
                // PopupFor takes screen coordinates, hence the conversion from the tree's client
                // point.
                popup->PopupFor(tree, tree->ClientToScreen(p));
                result = true;
            }
        }
        // DoHeaderClick fires for every single click, after any sorting or menu.
        tree->DoHeaderClick(hitInfo);
    }
    if (hitInfo.Column >= 0) {
        FHeader->Invalidate(hitInfo.Column);
    }
    if (FClickIndex >= 0 && FClickIndex != index) {
        FHeader->Invalidate(FClickIndex);
    }
    return result;
}

bool TDataTreeColumns::ImageHit(const TDataTreeColumn& column, plat::TPoint q) const
{
    // The header band is painted in window coordinates: the band's corner
    // lies at the header rectangle's top left.
    const plat::TRect& band = TreeView()->HeaderRect();
    // q is the header-relative point built by callers, with Y already shifted down by the header
    // height.
    return column.ImageRect().Contains(q.X + band.Left, q.Y + band.Top);
}

// ---- the header's part ----

plat::TComponent* TDTHeader::DoGetPopupMenu(TColumnIndex column, plat::TPoint p)
{
    // Starts from the header's own menu. When OnGetPopupMenu is assigned, it receives that menu,
    // and whatever menu holds afterwards is returned. askParent is not read after the call.
    plat::TComponent* menu = FPopupMenu;
    if (FOwner->OnGetPopupMenu) {
        bool askParent = true;
        FOwner->OnGetPopupMenu(FOwner, nullptr, column, p, askParent, menu);
    }
    return menu;
}

bool TDTHeader::CanSplitterResize(plat::TPoint p)
{
    // Height resizing is allowed only by hoHeightResize; the hook then sees that verdict before it
    // is returned.
    bool allowed = FOptions.Contains(hoHeightResize);
    DoCanSplitterResize(p, allowed);
    return allowed;
}

// Looks for a visible column whose resizing border lies within the splitter zone around p.X. On a
// hit it sets FTrackIndex to that column and FTrackPoint to the column's opposite edge, which
// stays fixed while dragging. FTrackIndex is cleared first, so a miss leaves no column tracked.
bool TDTHeader::DetermineSplitterIndex(plat::TPoint p)
{
    TDataTreeColumns& columns = *FColumns;
    if (columns.Count() == 0) {
        return false;
    }
    columns.FTrackIndex = -1;
    // A scrolled border hidden under the fixed columns must not be grabbed, so non-fixed columns
    // count only right of the fixed width.
    const int fixedWidth = columns.GetVisibleFixedWidth();
    int inner = 0;
    int outer = 0;
    SplitterZone(FSplitterHitTolerance, inner, outer);
    // The horizontal scroll offset moves every column except fixed ones, which get the offset
    // added back when their border is computed.
    const int offset = FOwner->EffectiveOffsetX();
    const std::vector<TColumnIndex>& order = columns.PositionToIndex();
    // Borders in 64 bits: the columns' widths may add up past the 32-bit limits.
    if (FOwner->UseRightToLeftAlignment()) {
        std::int64_t x = -offset;
        const int total = columns.TotalWidth();
        // When the columns are narrower than the client, they sit against the right side. Example:
        // client 500 and total 300 start the scan at 200 minus the offset.
        if (total < FOwner->ClientWidth()) {
            x += FOwner->ClientWidth() - total;
        }
        for (TColumnIndex index : order) {
            TDataTreeColumn* column = columns.Items(index);
            if (!column->IsVisible()) {
                continue;
            }
            // In this layout a column's left edge is its resizing border. Example: tolerance 8
            // gives inner 5 and outer 3, so a border at 200 is hit for X from 195 to 202.
            const std::int64_t border = column->IsFixed() ? x + offset : x;
            if (border - inner <= p.X && p.X < border + outer && (column->IsFixed() || p.X > fixedWidth) &&
                columns.CanSplitterResize(p, index)) {
                columns.FTrackIndex = index;
                // The right edge is kept as the fixed end, so the new width becomes FTrackPoint.X
                // minus the mouse X.
                FTrackPoint = plat::Point(plat::SaturateInt(border + column->Width()), p.Y);
                return true;
            }
            x += column->Width();
        }
        return false;
    }
    // The scan runs from the last position backwards, with x starting at the right edge of all
    // columns. Each column's right edge is its border.
    std::int64_t x = std::int64_t{columns.TotalWidth()} - offset;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        TDataTreeColumn* column = columns.Items(*it);
        if (!column->IsVisible()) {
            continue;
        }
        const std::int64_t border = column->IsFixed() ? x + offset : x;
        // Outer pixels inside the column, inner ones from the border on.
        if (border - outer <= p.X && p.X < border + inner && (column->IsFixed() || p.X > fixedWidth) &&
            columns.CanSplitterResize(p, *it)) {
            columns.FTrackIndex = *it;
            // The left edge is kept, so the new width is the mouse X minus this X. Example: border
            // 300 and width 120 give a track point of 180.
            FTrackPoint = plat::Point(plat::SaturateInt(border - column->Width()), p.Y);
            return true;
        }
        // Hidden columns are skipped without moving x, since they take no room.
        x -= column->Width();
    }
    return false;
}

bool TDTHeader::Tracking() const
{
    // Covers both pending (pressed, not yet moved) and active states of width tracking, height
    // tracking and column dragging.
    return FStates.Contains(hsColumnWidthTracking) || FStates.Contains(hsColumnWidthTrackPending) ||
           FStates.Contains(hsHeightTracking) || FStates.Contains(hsHeightTrackPending) ||
           FStates.Contains(hsDragging) || FStates.Contains(hsDragPending);
}

// Clears only the width and height states; the drag states are cleared by their own callers. The
// after events fire only for tracking that had really started, which is why the states are read
// before they are cleared.
void TDTHeader::EndTracking(bool fireAfterEvents)
{
    const bool columnTracking = FStates.Contains(hsColumnWidthTracking);
    const bool heightTracking = FStates.Contains(hsHeightTracking);
    FStates.Exclude(hsColumnWidthTracking);
    FStates.Exclude(hsColumnWidthTrackPending);
    FStates.Exclude(hsHeightTracking);
    FStates.Exclude(hsHeightTrackPending);
    if (!fireAfterEvents) {
        return;
    }
    if (columnTracking) {
        DoAfterColumnWidthTracking(FColumns->FTrackIndex);
    }
    if (heightTracking) {
        DoAfterHeightTracking();
    }
}

bool TDTHeader::HandleMessage(plat::TMessage& message)
{
    // Without a window handle, nothing is handled. A false result lets the tree process the
    // message as usual.
    if (!FOwner->HandleAllocated()) {
        return false;
    }
    switch (message.Msg) {
    case plat::WM_KILLFOCUS:
        return HandleCancel(message);
    case plat::WM_KEYDOWN:
        return message.WParam == plat::VK_ESCAPE && HandleCancel(message);
    case plat::WM_SETCURSOR:
        return HandleSetCursor(message);
    case plat::WM_NCMOUSEMOVE:
        // Non-client moves and right or middle presses are always passed on to the tree as well.
        HandleNCMouseMove(message);
        return false;
    case plat::WM_LBUTTONDOWN:
    case plat::WM_NCLBUTTONDOWN:
        return HandleLeftButtonDown(message);
    case plat::WM_LBUTTONUP:
    case plat::WM_NCLBUTTONUP:
        return HandleLeftButtonUp(message);
    case plat::WM_LBUTTONDBLCLK:
    case plat::WM_NCLBUTTONDBLCLK:
    case plat::WM_NCRBUTTONDBLCLK:
    case plat::WM_NCMBUTTONDBLCLK:
        return HandleDoubleClick(message);
    case plat::WM_NCRBUTTONDOWN:
    case plat::WM_NCMBUTTONDOWN:
        HandleNCButtonDown(message);
        return false;
    case plat::WM_NCRBUTTONUP:
        return HandleNCRightButtonUp(message);
    case plat::WM_NCMBUTTONUP:
        HandleNCMiddleButtonUp(message);
        return false;
    case plat::WM_TIMER:
        // Only the header's own timer is taken; other timers go to the tree.
        return message.WParam == HeaderTimer && HandleHeaderTimer(message);
    case plat::WM_MOUSEMOVE:
        return HandleHeaderMouseMove(message);
    default:
        return false;
    }
}

plat::TPoint TDTHeader::MessagePoint(const plat::TMessage& message, bool client) const
{
    const plat::TPoint raw = LParamPoint(message.LParam);
    // Non-client mouse messages carry screen coordinates, which are turned into client ones here.
    return client ? raw : FOwner->ScreenToClient(raw);
}

bool TDTHeader::Designing() const
{
    return FOwner->ComponentState().Contains(plat::csDesigning);
}

bool TDTHeader::OnColumnBorder(plat::TPoint p)
{
    // DetermineSplitterIndex runs before InHeader and sets FTrackIndex as a side effect. The press
    // and double-click handlers rely on that value after a true result.
    return FOptions.Contains(hoColumnResize) && DetermineSplitterIndex(p) && InHeader(p);
}

bool TDTHeader::OnHeightBorder(plat::TPoint p)
{
    // At design time the height border is always active; otherwise hoHeightResize and the hook
    // decide.
    return InHeaderSplitterArea(p) && (Designing() || CanSplitterResize(p));
}

void TDTHeader::CancelTreeHint() const
{
    if (FOwner->FStates.Contains(tsHint) && plat::Application != nullptr) {
        plat::Application->CancelHint();
    }
}

// Escape or losing focus ends a drag without moving the column and without after events. Width and
// height tracking end with their after events. This method restores no width or height set during
// the moves.
bool TDTHeader::HandleCancel(plat::TMessage& message)
{
    if (FStates.Contains(hsDragging)) {
        plat::ReleaseCapture();
        FDragImage->EndDrag();
        FStates.Exclude(hsDragging);
        FColumns->FDropTarget = -1;
        Invalidate();
        EndTracking(false);
        message.Result = 0;
        return true;
    }
    if (FStates.Contains(hsColumnWidthTracking) || FStates.Contains(hsHeightTracking)) {
        plat::ReleaseCapture();
        EndTracking(true);
        message.Result = 0;
        return true;
    }
    // For anything else, pending states are dropped and the message still goes to the tree.
    EndTracking(false);
    return false;
}

bool TDTHeader::HandleSetCursor(plat::TMessage& message)
{
    // While tracking or dragging, the current cursor is kept, and a result of 1 stops the default
    // cursor from being set.
    if (Tracking()) {
        message.Result = 1;
        return true;
    }
    plat::TPoint p;
    plat::GetCursorPos(p);
    p = FOwner->ScreenToClient(p);
    const bool columnBorder = OnColumnBorder(p);
    const bool heightBorder = OnHeightBorder(p);
    if (!columnBorder && !heightBorder) {
        return false;
    }
    plat::TCursor cursor = FOwner->Cursor();
    // The height border takes precedence when the point is on both borders.
    if (heightBorder && (FOptions.Contains(hoHeightResize) || Designing())) {
        cursor = plat::crVSplit;
    } else if (columnBorder) {
        cursor = plat::crHSplit;
    }
    // The cursor hook is asked only at run time, and it may change the cursor it is given.
    if (!Designing()) {
        FOwner->DoGetHeaderCursor(cursor);
    }
    // A default cursor leaves the choice to the tree's normal handling.
    if (cursor == plat::crDefault) {
        return false;
    }
    FCursorName = cursor == plat::crHSplit ? "col-resize" : cursor == plat::crVSplit ? "row-resize" : "";
    plat::SetCursor(plat::Screen->Cursors(cursor));
    message.Result = 1;
    return true;
}

void TDTHeader::HandleNCMouseMove(const plat::TMessage& message)
{
    TDataTreeColumns& columns = *FColumns;
    const plat::TPoint p = MessagePoint(message, false);
    // Header events get Y from 0 at the header's top, since the header lies above the client area.
    FOwner->DoHeaderMouseMove(CurrentShift(), p.X, p.Y + FHeight);
    if (InHeader(p)) {
        const bool changed = columns.UpdateHoverIndex(p);
        // The 50 ms header timer is started when the hover moves, or when a pressed column is no
        // longer under the mouse. The timer then clears the hot and pressed looks once the mouse
        // leaves.
        if (changed || (columns.FDownIndex >= 0 && columns.FDownIndex != columns.FHoverIndex)) {
            plat::SetTimer(FOwner->Handle(), HeaderTimer, 50);
        }
    }
}

bool TDTHeader::HandleLeftButtonDown(plat::TMessage& message)
{
    TDataTreeColumns& columns = *FColumns;
    const bool client = message.Msg == plat::WM_LBUTTONDOWN;
    const plat::TPoint p = MessagePoint(message, client);
    // A client press counts only in the header or its splitter area. Non-client presses go on
    // regardless.
    if (client && !InHeader(p) && !InHeaderSplitterArea(p)) {
        return false;
    }
    CancelTreeHint();
    if (!Designing()) {
        // Stopping the edit timer keeps a pending node edit from starting because of this press.
        FOwner->StopTimer(ScrollTimer);
        FOwner->StopTimer(EditTimer);
        FOwner->DoStateChange({}, {tsScrolling, tsScrollPending, tsEditPending});
    }
    // The press point is kept in screen coordinates for the drag threshold and for building the
    // drag picture.
    FDragStart = FOwner->ClientToScreen(p);
    const plat::TShiftState shift = CurrentShift();
    const bool heightBorder = OnHeightBorder(p);
    const bool columnBorder = OnColumnBorder(p);
    if (heightBorder || columnBorder) {
        FTrackStart = p;
        columns.FHoverIndex = -1;
        if (heightBorder) {
            if (!Designing()) {
                DoBeforeHeightTracking(shift);
            }
            FStates.Include(hsHeightTrackPending);
        } else {
            if (!Designing()) {
                DoBeforeColumnWidthTracking(columns.FTrackIndex, shift);
            }
            FStates.Include(hsColumnWidthTrackPending);
        }
        // Capturing the mouse makes the following moves and the release arrive even outside the
        // header.
        plat::SetCapture(FOwner->Handle());
        message.Result = 0;
        return true;
    }
    if (!InHeader(p)) {
        return false;
    }
    const TColumnIndex column = columns.AdjustDownColumn(p);
    // At design time any column above NoColumn can be dragged. At run time the header needs hoDrag
    // and the column needs coDraggable.
    if ((Designing() && column > NoColumn) ||
        (FOptions.Contains(hoDrag) && column >= 0 && columns.Items(column)->Options().Contains(coDraggable))) {
        FStates.Include(hsDragPending);
        plat::SetCapture(FOwner->Handle());
        message.Result = 0;
        return true;
    }
    if (!Designing()) {
        // Presses that start no tracking or drag raise the mouse-down event, with header-relative
        // Y.
        FOwner->DoHeaderMouseDown(plat::mbLeft, shift, p.X, p.Y + FHeight);
    }
    return false;
}

void TDTHeader::DropDraggedColumn(plat::TPoint drop)
{
    TDataTreeColumns& columns = *FColumns;
    FDragImage->EndDrag();
    // A short pause lets the drag picture leave the screen first.
    SleepFor(50);
    plat::TRect window;
    plat::GetWindowRect(FOwner->Handle(), window);
    const int dragIndex = columns.FDragIndex;
    if (columns.FDropTarget >= 0 && columns.FDropTarget != dragIndex && window.Contains(drop.X, drop.Y)) {
        TDataTreeColumn* dragged = columns.Items(dragIndex);
        const TColumnPosition oldPosition = dragged->Position();
        const TColumnPosition target = columns.Items(columns.FDropTarget)->Position();
        if (columns.FDropBefore) {
            // The target's position shifts down by one once the dragged column leaves a lower
            // position. Example: dragging position 1 before position 3 gives 2, and after it gives
            // 3. Dragging position 4 before position 2 gives 2, and after it gives 3.
            dragged->SetPosition(oldPosition < target ? target - 1 : target);
        } else {
            dragged->SetPosition(oldPosition < target ? target : target + 1);
        }
        // The dragged event gets the old position; the new one can be read from the column.
        FOwner->DoHeaderDragged(dragIndex, static_cast<int>(oldPosition));
    } else {
        FOwner->DoHeaderDraggedOut(dragIndex, drop);
    }
    columns.FDropTarget = -1;
    Invalidate();
}

bool TDTHeader::HandleLeftButtonUp(plat::TMessage& message)
{
    TDataTreeColumns& columns = *FColumns;
    const bool client = message.Msg == plat::WM_LBUTTONUP;
    const plat::TPoint p = MessagePoint(message, client);
    const bool anyState = Tracking();
    // A press on a draggable column that never moved far enough is a click.
    const bool pressOnly = FStates.Contains(hsDragPending);
    // A client release with no tracking and no pressed column was not begun in the header.
    if (client && !anyState && columns.FDownIndex < 0) {
        return false;
    }
    CancelTreeHint();
    bool handled = false;
    if (anyState) {
        // Capture is released for any pending or active state, and an active drag is dropped at
        // the release point in screen coordinates.
        plat::ReleaseCapture();
        if (FStates.Contains(hsDragging)) {
            DropDraggedColumn(FOwner->ClientToScreen(p));
        }
        message.Result = 0;
        handled = true;
    }
    if (!client) {
        // A non-client release is forced into a click, unless it ends a double click that was
        // already reported.
        if (!FWasDoubleClick) {
            columns.HandleClick(p, plat::mbLeft, true, false);
        }
        FOwner->DoHeaderMouseUp(plat::mbLeft, CurrentShift(), p.X, p.Y + FHeight);
        handled = true;
    } else {
        // A client release clicks only for a real press or an unfinished drag. A finished drag is
        // never a click.
        if ((columns.FDownIndex >= 0 || pressOnly) && !FStates.Contains(hsDragging)) {
            columns.HandleClick(p, plat::mbLeft, false, false);
        }
        if (anyState) {
            FOwner->DoHeaderMouseUp(plat::mbLeft, plat::KeysToShiftState(static_cast<std::uint32_t>(message.WParam)),
                                    p.X, p.Y + FHeight);
        }
    }
    FWasDoubleClick = false;
    // Width after events fire here, and EndTracking is then called with false, so they never fire
    // twice.
    if (columns.FTrackIndex >= 0) {
        if (FStates.Contains(hsColumnWidthTracking)) {
            DoAfterColumnWidthTracking(columns.FTrackIndex);
        }
        Invalidate(columns.FTrackIndex);
        columns.FTrackIndex = -1;
    }
    if (columns.FDownIndex >= 0) {
        Invalidate(columns.FDownIndex);
        columns.FDownIndex = -1;
    }
    if (FStates.Contains(hsHeightTracking)) {
        DoAfterHeightTracking();
    }
    // Drag states are cleared here because EndTracking leaves them alone.
    FStates.Exclude(hsDragging);
    FStates.Exclude(hsDragPending);
    EndTracking(false);
    return handled;
}

bool TDTHeader::HandleDoubleClick(plat::TMessage& message)
{
    TDataTreeColumns& columns = *FColumns;
    const bool client = message.Msg == plat::WM_LBUTTONDBLCLK;
    const plat::TPoint p = MessagePoint(message, client);
    if (client && !InHeader(p) && !InHeaderSplitterArea(p)) {
        return false;
    }
    // Marks the double click so that the following release does not report one more single click.
    FWasDoubleClick = true;
    const plat::TShiftState shift = CurrentShift();
    if (FOptions.Contains(hoHeightDblClickResize) && InHeaderSplitterArea(p) && FDefaultHeight > 0) {
        plat::TPoint q = p;
        // The hook sees a copy of the point. The message is taken even when the hook refuses, and
        // the height then stays as it is.
        if (DoHeightDblClickResize(q, shift)) {
            SetHeight(FDefaultHeight);
        }
        return true;
    }
    const bool left = message.Msg == plat::WM_LBUTTONDBLCLK || message.Msg == plat::WM_NCLBUTTONDBLCLK;
    // A left double click on a column border fits only that column, by giving AutoFitColumns the
    // same position as its first and last.
    if (left && OnColumnBorder(p) && FOptions.Contains(hoDblClickResize) && columns.FTrackIndex >= 0) {
        if (DoColumnWidthDblClickResize(columns.FTrackIndex, p, shift)) {
            const int position = static_cast<int>(columns.Items(columns.FTrackIndex)->Position());
            AutoFitColumns(true, smaUseColumnOption, position, position);
        }
        message.Result = 0;
        return true;
    }
    // Non-client double clicks in the header become clicks with the double flag. Only the left
    // button also marks the pressed column first.
    if (!client && InHeader(p)) {
        plat::TMouseButton button = plat::mbLeft;
        if (message.Msg == plat::WM_NCRBUTTONDBLCLK) {
            button = plat::mbRight;
        } else if (message.Msg == plat::WM_NCMBUTTONDBLCLK) {
            button = plat::mbMiddle;
        } else {
            columns.AdjustDownColumn(p);
        }
        columns.HandleClick(p, button, true, true);
    }
    return false;
}

void TDTHeader::HandleNCButtonDown(const plat::TMessage& message)
{
    const plat::TPoint p = MessagePoint(message, false);
    if (InHeader(p)) {
        // Right and middle presses only raise the mouse-down event; they mark no pressed column.
        FOwner->DoHeaderMouseDown(message.Msg == plat::WM_NCRBUTTONDOWN ? plat::mbRight : plat::mbMiddle,
                                  CurrentShift(), p.X, p.Y + FHeight);
    }
}

bool TDTHeader::HandleNCRightButtonUp(const plat::TMessage& message)
{
    if (Designing()) {
        return false;
    }
    CancelTreeHint();
    const plat::TPoint p = MessagePoint(message, false);
    bool handled = false;
    if (InHeader(p)) {
        // For the right button, HandleClick is true only when a menu was shown, since sorting
        // needs the left button.
        handled = FColumns->HandleClick(p, plat::mbRight, true, false);
        FOwner->DoHeaderMouseUp(plat::mbRight, CurrentShift(), p.X, p.Y + FHeight);
    }
    FWasDoubleClick = false;
    return handled;
}

void TDTHeader::HandleNCMiddleButtonUp(const plat::TMessage& message)
{
    const plat::TPoint p = MessagePoint(message, false);
    if (InHeader(p)) {
        FColumns->HandleClick(p, plat::mbMiddle, true, false);
        FOwner->DoHeaderMouseUp(plat::mbMiddle, CurrentShift(), p.X, p.Y + FHeight);
        // The press state is cleared after a middle click, like after the other buttons.
        FColumns->FDownIndex = -1;
        FColumns->FCheckBoxHit = false;
    }
    FWasDoubleClick = false;
}

bool TDTHeader::HandleHeaderTimer(plat::TMessage& message)
{
    TDataTreeColumns& columns = *FColumns;
    plat::TPoint p;
    plat::GetCursorPos(p);
    p = FOwner->ScreenToClient(p);
    // The timer keeps running while the mouse is in the header, as long as no column is pressed or
    // the pressed column is still under it.
    if (InHeader(p) && (columns.FDownIndex < 0 || columns.FHoverIndex == columns.FDownIndex)) {
        return true;
    }
    // Once the mouse leaves, or moves off the pressed column, the timer stops and every hot,
    // clicked and pressed mark is dropped with one repaint.
    FOwner->StopTimer(HeaderTimer);
    columns.FHoverIndex = -1;
    columns.FClickIndex = -1;
    columns.FDownIndex = -1;
    columns.FCheckBoxHit = false;
    Invalidate();
    message.Result = 0;
    return true;
}

bool TDTHeader::HandleHeaderMouseMove(plat::TMessage& message)
{
    TBaseDataTree* tree = FOwner;
    TDataTreeColumns& columns = *FColumns;
    // With the capture set, this point is in client coordinates, where the header lies at negative
    // Y.
    const plat::TPoint p = LParamPoint(message.LParam);
    // The first move after a press on a border only switches from pending to active tracking;
    // resizing starts with the next move.
    if (FStates.Contains(hsColumnWidthTrackPending)) {
        tree->StopTimer(HeaderTimer);
        FStates.Exclude(hsColumnWidthTrackPending);
        FStates.Include(hsColumnWidthTracking);
        message.Result = 0;
        return true;
    }
    if (FStates.Contains(hsHeightTrackPending)) {
        tree->StopTimer(HeaderTimer);
        FStates.Exclude(hsHeightTrackPending);
        FStates.Include(hsHeightTracking);
        message.Result = 0;
        return true;
    }
    const plat::TShiftState shift = plat::KeysToShiftState(static_cast<std::uint32_t>(message.WParam));
    if (FStates.Contains(hsColumnWidthTracking)) {
        const TColumnIndex track = columns.FTrackIndex;
        if (DoColumnWidthTracking(track, shift, FTrackPoint, p) && columns.IsValidColumn(track)) {
            const bool rtl = tree->UseRightToLeftAlignment();
            // Example: a track point at 100 and the mouse at 180 give a width of 80; in
            // right-to-left layout it is the fixed right edge minus the mouse X.
            const int newWidth = rtl ? FTrackPoint.X - p.X : p.X - FTrackPoint.X;
            const TColumnIndex next = rtl ? columns.GetPreviousVisibleColumn(track) : columns.GetNextVisibleColumn(track);
            const int oldOffset = tree->EffectiveOffsetX();
            TDataTreeColumn* tracked = columns.Items(track);
            // When the tracked column is the auto-size column, its neighbour absorbs the change
            // instead, as long as the new width lies strictly between the tracked column's limits.
            // Example: tracked 80 wanting 100 turns a neighbour of 150 into 130.
            if (FOptions.Contains(hoAutoResize) && track == FAutoSizeIndex && next >= 0 &&
                columns.Items(next)->Options().Contains(coResizable) && tracked->MinWidth() < newWidth &&
                newWidth < tracked->MaxWidth()) {
                TDataTreeColumn* neighbour = columns.Items(next);
                neighbour->SetWidth(neighbour->Width() + tracked->Width() - newWidth);
            } else {
                tracked->SetWidth(newWidth);
            }
            // If the resize changed the scroll offset, the track point shifts by the difference so
            // the edge stays under the mouse. Example: an offset going from 50 to 30 moves it 20
            // to the right.
            if (oldOffset > 0 && tree->EffectiveOffsetX() != oldOffset) {
                FTrackPoint.X += oldOffset - tree->EffectiveOffsetX();
            }
        }
        message.Result = 0;
        return true;
    }
    if (FStates.Contains(hsHeightTracking)) {
        plat::TPoint q = p;
        if (DoHeightTracking(q, shift)) {
            // The client top is the header's bottom border, so the height changes by the mouse's
            // distance from it. Example: height 20 and Y 6 give 26.
            SetHeight(FHeight + q.Y);
        }
        message.Result = 0;
        return true;
    }
    if (FStates.Contains(hsDragging)) {
        DragTo(tree->ClientToScreen(p));
        message.Result = 0;
        return true;
    }
    if (FStates.Contains(hsDragPending)) {
        const plat::TPoint screen = tree->ClientToScreen(p);
        // The drag starts only when hoDrag is set, the tree allows dragging the pressed column,
        // and the mouse has moved past the threshold on either axis. Below that, the release still
        // counts as a click.
        const bool allowed = FOptions.Contains(hoDrag) && tree->DoHeaderDragging(columns.FDownIndex);
        if (!allowed || (std::abs(FDragStart.X - screen.X) <= plat::DragThreshold &&
                         std::abs(FDragStart.Y - screen.Y) <= plat::DragThreshold)) {
            return false;
        }
        tree->StopTimer(HeaderTimer);
        const int pressed = columns.FDownIndex;
        columns.FDownIndex = -1;
        columns.FHoverIndex = -1;
        if (pressed >= 0) {
            Invalidate(pressed, false, true);
        }
        // The picture is built from the press point, so the column that was pressed is the one
        // dragged, wherever the mouse is now.
        PrepareDrag(screen, FDragStart);
        FStates.Exclude(hsDragPending);
        FStates.Include(hsDragging);
        message.Result = 0;
        return true;
    }
    return false;
}

void TDTHeader::PrepareDrag(plat::TPoint p, plat::TPoint start)
{
    TBaseDataTree* tree = FOwner;
    TDataTreeColumns& columns = *FColumns;
    columns.FDropTarget = -1;
    const plat::TPoint startClient = tree->ScreenToClient(start);
    // The dragged column is taken at the press point. With no valid column there, no picture is
    // prepared.
    columns.FDragIndex = columns.ColumnFromPosition(plat::Point(startClient.X, startClient.Y + FHeight), true);
    if (!columns.IsValidColumn(columns.FDragIndex)) {
        return;
    }
    const TDataTreeColumn* column = columns.Items(columns.FDragIndex);
    const int rtlOffset = tree->UseRightToLeftAlignment() ? tree->ComputeRTLOffset(false) : 0;
    // The picture is the column's width by the header's height, filled with the button face colour
    // before the header paints only that column into it.
    plat::TBitmap image(column->Width(), FHeight, plat::pf32bit);
    image.Canvas()->Brush()->SetColor(plat::clBtnFace);
    image.Canvas()->FillRect(plat::Rect(0, 0, column->Width(), FHeight));
    const int left = column->AbsoluteLeft();
    columns.PaintHeader(*image.Canvas(), plat::Rect(left, 0, left + column->Width(), FHeight),
                        plat::Point(-rtlOffset, 0), rtlOffset);
    int screenLeft = column->Left();
    if (tree->UseRightToLeftAlignment()) {
        screenLeft += tree->ComputeRTLOffset(true);
    }
    // The picture starts over the column's spot in the header, whose top lies at -FHeight in
    // client coordinates.
    const plat::TPoint position = tree->ClientToScreen(plat::Point(screenLeft, -FHeight));
    FDragImage->SetMoveRestriction(FOptions.Contains(hoRestrictDrag) ? dmrHorizontalOnly : dmrNone);
    FDragImage->PrepareDrag(image, position, p);
    FDragImage->ShowDragImage();
}

bool TDTHeader::DragTo(plat::TPoint p)
{
    TBaseDataTree* tree = FOwner;
    TDataTreeColumns& columns = *FColumns;
    const plat::TPoint client = tree->ScreenToClient(p);
    const plat::TPoint q = plat::Point(client.X, client.Y + FHeight);
    const TColumnIndex column = columns.ColumnFromPosition(q, true);
    // A move onto another column, or to a point outside every column, repaints the drop marks. An
    // invalid position changes nothing.
    bool repaint = column != InvalidColumn && column != columns.FDropTarget;
    if (column >= 0) {
        // The bounds are where the column shows, scrolled already.
        int left = 0;
        int right = 0;
        columns.GetColumnBounds(column, left, right);
        // The left half of a column means dropping before it. Example: bounds 100 to 180 split at
        // 140, so X 130 drops before.
        const bool before = q.X < (left + right) / 2;
        if (before != columns.FDropBefore) {
            columns.FDropBefore = before;
            repaint = true;
        }
    }
    if (repaint) {
        if (columns.FDropTarget >= 0) {
            Invalidate(columns.FDropTarget);
            columns.FDropTarget = -1;
        }
        if (column >= 0) {
            Invalidate(column);
            columns.FDropTarget = column;
        }
        // The drop marks moved: a header under the picture is painted into
        // the picture's kept copy, the rest of it on the screen.
        const plat::TPoint last = tree->ScreenToClient(FDragImage->LastPosition());
        // If either the picture's last spot or the mouse is in the header, the window and the
        // picture are updated together. The picture then needs no repaint of its own.
        if (InHeader(last) || InHeader(client)) {
            tree->UpdateWindowAndDragImage(tree, tree->HeaderRect(), true, true);
            repaint = false;
        } else {
            plat::UpdateWindow(tree->Handle());
        }
    }
    return FDragImage->DragTo(p, repaint);
}

TDTDragImage* TDTHeader::DragImage() const
{
    // The header keeps ownership of the drag picture; callers get a plain pointer to it.
    return FDragImage.get();
}

} // namespace qel
