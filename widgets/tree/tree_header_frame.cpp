// The data tree's side of its header: the header band above the client
// area (non-client size and hit test), the header's view of the columns for
// the selection rules, the column events and what a width change repaints.
#include "widgets/tree/base_data_tree.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/gdi_constants.h"
#include "platform/canvas/graphics_objects.h"
#include "platform/controls/control_messages.h"
#include "platform/controls/window.h"
#include "platform/controls/window_messages.h"
#include "platform/controls/window_paint.h"
#include "platform/controls/window_styles.h"
#include "widgets/tree/try_finally.h"

#include <algorithm>

namespace qel {

void TBaseDataTree::UpdateHeaderRect()
{
    // The header band in window coordinates. It is the window rectangle grown by the border
    // dimensions, then narrowed by the border width and the left and top bevels.
    const plat::TSize border = GetBorderDimensions();
    plat::TRect r = plat::Rect(0, 0, Width(), Height());
    r = plat::InflateRect(r, border.cx, border.cy);
    // The border width, and the bevels where the left (top) edge has them.
    const int sides = FBorderWidth + BevelSize(beLeft);
    const int ends = FBorderWidth + BevelSize(beTop);
    r = plat::InflateRect(r, -sides, -ends);
    if (!FHeader->Options().Contains(hoVisible)) {
        // A hidden header keeps a zero-height band at the top. A band narrower than nothing
        // becomes empty.
        r.Bottom = r.Top;
    } else if (r.Right < r.Left) {
        r = plat::TRect{};
    } else {
        r.Bottom = r.Top + FHeader->Height();
    }
    FHeaderRect = r;
}

void TBaseDataTree::CMBiDiModeChanged(plat::TMessage& message)
{
    Inherited(message);
    // The same scroll position, measured from the other edge.
    FEffectiveOffsetX = std::max(ComputeEffectiveOffsetX(), 0);
    TDataTreeColumns& columns = FHeader->Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        columns.Items(i)->ParentBiDiModeChanged();
    }
    if (FOptions->AutoOptions().Contains(toAutoBidiColumnOrdering)) {
        columns.ReorderColumns(UseRightToLeftAlignment());
    }
    FHeader->Invalidate();
}

TColumnIndex TBaseDataTree::HeaderSortColumn() const
{
    return FHeader->SortColumn();
}

TSortDirection TBaseDataTree::HeaderSortDirection() const
{
    return FHeader->SortDirection();
}

TColumnIndex TBaseDataTree::HeaderMainColumn() const
{
    return FHeader->MainColumn();
}

bool TBaseDataTree::HeaderUsesColumns() const
{
    return FHeader->UseColumns();
}

bool TBaseDataTree::HeaderAllowsFocus(TColumnIndex column) const
{
    return FHeader->AllowFocus(column);
}

bool TBaseDataTree::ColumnIsVisible(TColumnIndex column) const
{
    const TDataTreeColumns& columns = FHeader->Columns();
    // An invalid index yields false before Items is touched.
    return columns.IsValidColumn(column) && columns.Items(column)->IsVisible();
}

TColumnIndex TBaseDataTree::FirstFocusableColumn() const
{
    return FHeader->Columns().GetFirstVisibleColumn(true);
}

void TBaseDataTree::DoColumnResize(TColumnIndex column)
{
    // Skipped while loading or before the window exists.
    if (Loading() || !HandleAllocated()) {
        return;
    }
    // Only multi-line rows depend on the width; without any there is
    // nothing to walk.
    for (PDataNode node = FMultilineSeen ? GetFirstInitialized() : nullptr; node != nullptr;
         node = GetNextInitialized(node)) {
        if (node->States.Contains(vsMultiline)) {
            // Multi-line rows are measured again at the next use, since their height depends on
            // the width.
            node->States.Exclude(vsHeightMeasured);
        }
    }
    TDataTreeColumns& columns = FHeader->Columns();
    if (columns.UpdateCount() == 0) {
        // The horizontal scroll bar is recomputed only when no column update is running.
        UpdateHorizontalScrollBar(true);
    }
    if (columns.IsValidColumn(column)) {
        plat::TRect r = ClientRect();
        // Repaints from the column's edge to the end of the client area; with spanned columns, the
        // whole client. Right to left, the right bound is moved by the RTL offset.
        if (!FOptions->AutoOptions().Contains(toAutoSpanColumns)) {
            int left = 0;
            int right = 0;
            columns.GetColumnBounds(column, left, right);
            if (UseRightToLeftAlignment()) {
                r.Right = std::min(r.Right, right + ComputeRTLOffset(false));
            } else {
                r.Left = std::max(r.Left, left);
            }
        }
        plat::InvalidateRect(Handle(), &r, false);
        FHeader->Invalidate(column, true);
    }
    const THeaderStates states = FHeader->States();
    if (states.Contains(hsColumnWidthTracking) && !states.Contains(hsResizing)) {
        // During width tracking without a resize, the window is painted at once.
        plat::UpdateWindow(Handle());
    }
    // No resize event is sent while the header reports a resize in progress.
    if (!states.Contains(hsResizing) && OnColumnResize) {
        OnColumnResize(FHeader.get(), column);
    }
    if (FStates.Contains(tsEditing)) {
        UpdateEditBounds();
    }
}

void TBaseDataTree::DoColumnVisibilityChanged(TColumnIndex column, bool visible)
{
    if (OnColumnVisibilityChanged) {
        OnColumnVisibilityChanged(this, column, visible);
    }
}

bool TBaseDataTree::DoColumnChecking(TColumnIndex column, TCheckState& newState)
{
    // Allowed unless the handler says otherwise. The handler may also change newState.
    bool allowed = true;
    if (OnColumnChecking) {
        OnColumnChecking(FHeader.get(), column, newState, allowed);
    }
    return allowed;
}

void TBaseDataTree::DoColumnChecked(TColumnIndex column)
{
    if (OnColumnChecked) {
        OnColumnChecked(FHeader.get(), column);
    }
}

void TBaseDataTree::UpdateColumnCheckState(TColumnIndex column)
{
    TDataTreeColumn* item = FHeader->Columns().Items(column);
    TCheckState newState = DetermineNextCheckState(item->CheckType(), item->CheckState());
    // A next state equal to the current one sends no events.
    if (newState == item->CheckState()) {
        return;
    }
    if (DoColumnChecking(column, newState)) {
        // Stores the state as the handler left it.
        item->SetCheckState(newState);
        DoColumnChecked(column);
    }
}

void TBaseDataTree::MainColumnChanged()
{
    // An open editor is cancelled, and the accessibility state change follows.
    CancelEditNode();
    NotifyAccessibleEvent(EVENT_OBJECT_STATECHANGE);
}

void TBaseDataTree::WMNCCalcSize(plat::TMessage& message)
{
    Inherited(message);
    // LParam 0 leaves the default result alone.
    if (message.LParam == 0) {
        return;
    }
    auto* proposed = reinterpret_cast<plat::TRect*>(message.LParam);
    // Border width and bevels lie inside the frame, around header and client.
    proposed->Left += FBorderWidth + BevelSize(beLeft);
    proposed->Top += FBorderWidth + BevelSize(beTop);
    // The max and min calls keep the rectangle from inverting. Example: 0 to 100 with border 1, no
    // bevels and a 20-pixel header leaves 21 to 99.
    proposed->Right = std::max(proposed->Right - FBorderWidth - BevelSize(beRight), proposed->Left);
    proposed->Bottom = std::max(proposed->Bottom - FBorderWidth - BevelSize(beBottom), proposed->Top);
    if (FHeader->Options().Contains(hoVisible)) {
        proposed->Top = std::min(proposed->Top + FHeader->Height(), proposed->Bottom);
    }
}

void TBaseDataTree::WMNCHitTest(plat::TMessage& message)
{
    Inherited(message);
    if (!FHeader->Options().Contains(hoVisible) || !HandleAllocated()) {
        return;
    }
    plat::TPoint point = plat::Point(plat::GET_X_LPARAM(message.LParam), plat::GET_Y_LPARAM(message.LParam));
    plat::ScreenToClient(Handle(), point);
    if (FHeader->InHeader(point)) {
        // Points in the header are reported as border, so the system treats them as part of the
        // frame.
        message.Result = plat::HTBORDER;
    }
}

void TBaseDataTree::WMNCPaint(plat::TMessage& message)
{
    Inherited(message);
    if (!HandleAllocated()) {
        return;
    }
    plat::HDC dc = plat::GetWindowDC(Handle());
    if (dc == nullptr) {
        return;
    }
    PaintBorder(dc);
    // The header band belongs to the non-client area: it is painted
    // whenever the frame is, which every header invalidation asks for.
    if (FHeader->Options().Contains(hoVisible) && !FHeaderRect.IsEmpty()) {
        // The header is shifted by the horizontal offset so it scrolls with the columns.
        FHeader->Columns().PaintHeader(dc, FHeaderRect, -FEffectiveOffsetX);
    }
    plat::ReleaseDC(Handle(), dc);
}

void TBaseDataTree::WMSize(plat::TMessage& message)
{
    Inherited(message);
    // Skipped without a window, during a sizing pass or while the window is being created. The
    // tsSizing check stops nested size messages.
    if (!HandleAllocated() || FStates.Contains(tsSizing) || FStates.Contains(tsWindowCreating)) {
        return;
    }
    // A scroll bar shown or hidden meanwhile changes the client size again;
    // that size is worked on once the running pass is done.
    for (int pass = 0; pass < 3 && ClientHeight() >= 1; ++pass) {
        const plat::TRect client = ClientRect();
        // The flag is cleared even if a step throws.
        DoStateChange({tsSizing});
        TryFinally(
            [&] {
                HeaderSizeChanged();
                UpdateScrollBars(true);
                // Without columns the text, and so the editor, may move with the width.
                if (FStates.Contains(tsEditing) && !FHeader->UseColumns()) {
                    UpdateEditBounds();
                }
            },
            [&] { DoStateChange({}, {tsSizing}); });
        if (ClientRect() == client) {
            break;
        }
    }
}

void TBaseDataTree::HeaderSizeChanged()
{
    UpdateHeaderRect();
    // Auto resize fits the auto-size column. Otherwise the header is recalculated, except while it
    // is scaling. Spring columns are updated in every case.
    if (FHeader->Options().Contains(hoAutoResize)) {
        FHeader->Columns().AdjustAutoSize(InvalidColumn, false);
        FHeader->Invalidate();
    } else if (!FHeader->States().Contains(hsScaling)) {
        FHeader->RecalculateHeader();
        FHeader->Invalidate();
    }
    FHeader->UpdateSpringColumns();
}

void TBaseDataTree::CMFontChanged(plat::TMessage& message)
{
    Inherited(message);
    if (FHeader->ParentFont()) {
        // A header that follows the parent's font takes the new font, and AutoScale runs before
        // FontSet.
        FHeader->Font()->Assign(Font());
    }
    AutoScale();
    FontSet();
}

} // namespace qel
