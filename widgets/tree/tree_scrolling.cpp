// Scrolling of the data tree: the offsets into the virtual area and its
// ranges, the one operation that moves the view, the scroll bars, the
// scroll-bar and wheel messages, and bringing nodes and columns into view.
#include "widgets/tree/base_data_tree.h"

#include "platform/controls/application.h"
#include "platform/controls/control_messages.h"
#include "platform/controls/scroll_bars.h"
#include "platform/controls/system_metrics.h"
#include "platform/controls/virtual_keys.h"
#include "platform/controls/window.h"
#include "platform/controls/window_input.h"
#include "platform/controls/window_messages.h"
#include "platform/controls/window_paint.h"
#include "platform/controls/window_styles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qel {

namespace {

// True when the style shows the given bar alone or both bars.
bool HasBar(TScrollStyle style, TScrollStyle bar)
{
    return style == bar || style == ssBoth;
}

// A 64-bit range as a scroll-bar maximum.
int BarMaximum(std::int64_t range)
{
    // Negative ranges become 0 and ranges beyond the int limit become INT32_MAX.
    return static_cast<int>(std::clamp<std::int64_t>(range, 0, INT32_MAX));
}

// An offset of the view into a range: from the view's far edge at the
// reachable end of the range up to 0 (so the offset's negation is a 32-bit
// value too).
int ClampOffset(std::int64_t value, std::int64_t client, std::int64_t range)
{
    // Example: client 400 with a reachable range of 1000 gives lowest -600, so -700 clamps to -600
    // and 50 clamps to 0. When the reachable range fits in the client, the only offset is 0.
    const std::int64_t lowest = std::min<std::int64_t>(client - ReachableRange(range), 0);
    return static_cast<int>(std::clamp<std::int64_t>(value, lowest, 0));
}

} // namespace

// ---- offsets ----

void TBaseDataTree::SetOffsetX(int value)
{
    // Each setter keeps the other axis and goes through DoSetOffsetXY with the default flags.
    DoSetOffsetXY(plat::Point(value, FOffsetY), DefaultScrollUpdateFlags);
}

void TBaseDataTree::SetOffsetY(int value)
{
    DoSetOffsetXY(plat::Point(FOffsetX, value), DefaultScrollUpdateFlags);
}

void TBaseDataTree::SetOffsetXY(plat::TPoint value)
{
    DoSetOffsetXY(value, DefaultScrollUpdateFlags);
}

int TBaseDataTree::ComputeEffectiveOffsetX() const
{
    // Returns the scroll-bar position for the X offset. Left to right it is -FOffsetX (offset -150
    // → 150). Right to left it counts from the other end: range 1000, client 400, offset 0 → 600;
    // offset -600 → 0.
    return UseRightToLeftAlignment() ? plat::SaturateInt(FRangeX + FOffsetX - ClientWidth()) : -FOffsetX;
}

// Clamps both offsets and returns false without side effects if neither moved. Otherwise it stores
// them, cancels a showing hint, scrolls or repaints the client and updates the bars (only with a
// handle and outside an update), refreshes hot tracking, fires OnScroll and returns true.
bool TBaseDataTree::DoSetOffsetXY(plat::TPoint value, TScrollUpdateOptions options, const plat::TRect* clipRect)
{
    const int x = ClampOffset(value.X, ClientWidth(), FRangeX);
    const int y = ClampOffset(value.Y, ClientHeight(), FRangeY);
    int deltaX = x - FOffsetX;
    if (UseRightToLeftAlignment()) {
        // Right to left, pixels move opposite to the offset, so the X delta is negated for
        // scrolling and for OnScroll.
        deltaX = -deltaX;
    }
    const int deltaY = y - FOffsetY;
    if (deltaX == 0 && deltaY == 0) {
        return false;
    }
    FOffsetX = x;
    FOffsetY = y;
    FEffectiveOffsetX = ComputeEffectiveOffsetX();
    if (FStates.Contains(tsHint) && plat::Application != nullptr) {
        plat::Application->CancelHint();
    }
    if (!IsUpdating() && HandleAllocated()) {
        // No pixels move while tsToggling is set.
        if (options.Contains(suoScrollClientArea) && !FStates.Contains(tsToggling)) {
            const int fixedWidth = FHeader->UseColumns() ? FHeader->Columns().GetVisibleFixedWidth() : 0;
            if (UsesBackground(TDTInternalPaintOptions{poBackground})) {
                // The picture does not travel with the rows' pixels: paint the
                // whole client area anew instead of moving it.
                Invalidate();
            } else if (deltaX != 0 && fixedWidth > 0) {
                plat::TRect scrolling = ClientRect();
                scrolling.Left = fixedWidth;
                plat::ScrollWindowEx(Handle(), deltaX, 0, &scrolling, &scrolling, nullptr, nullptr,
                                     plat::SW_INVALIDATE);
                if (deltaY != 0) {
                    plat::ScrollWindowEx(Handle(), 0, deltaY, clipRect, clipRect, nullptr, nullptr,
                                         plat::SW_INVALIDATE);
                }
            } else {
                plat::ScrollWindowEx(Handle(), deltaX, deltaY, clipRect, clipRect, nullptr, nullptr,
                                     plat::SW_INVALIDATE);
            }
            if (FStates.Contains(tsWheelPanning) || FStates.Contains(tsWheelScrolling)) {
                // The panning mark stays put: repaint it and its moved copy.
                const plat::TRect mark = PanningMarkRect();
                const plat::TRect moved = plat::OffsetRect(mark, deltaX, deltaY);
                plat::InvalidateRect(Handle(), &mark, false);
                plat::InvalidateRect(Handle(), &moved, false);
            }
        }
        // The vertical bar is left alone while its thumb is dragged or the control is sized. A
        // vertical move without columns also updates the horizontal bar, because that range
        // depends on the rows on screen.
        if (options.Contains(suoUpdateNCArea)) {
            const bool doRepaint = options.Contains(suoRepaintScrollBars);
            const TScrollStyle bars = FScrollBarOptions->ScrollBars();
            if (deltaX != 0) {
                UpdateHorizontalScrollBar(doRepaint);
                if (options.Contains(suoRepaintHeader) && FHeader->Options().Contains(hoVisible)) {
                    FHeader->Invalidate();
                }
                if (!FStates.Contains(tsSizing) && HasBar(bars, ssHorizontal)) {
                    UpdateVerticalScrollBar(doRepaint);
                }
            }
            if (deltaY != 0 && !FStates.Contains(tsThumbTracking) && !FStates.Contains(tsSizing)) {
                UpdateVerticalScrollBar(doRepaint);
                if (!FHeader->UseColumns() && !FStates.Contains(tsDrawSelecting) && HasBar(bars, ssHorizontal)) {
                    UpdateHorizontalScrollBar(doRepaint);
                }
            }
        }
    }
    if (HandleAllocated()) {
        // The row under the mouse changed with the view.
        plat::TPoint cursor;
        plat::GetCursorPos(cursor);
        const plat::TPoint p = ScreenToClient(cursor);
        if (ClientRect().Contains(p.X, p.Y)) {
            HandleHotTrack(p.X, p.Y);
        }
    }
    DoScroll(deltaX, deltaY);
    return true;
}

void TBaseDataTree::DoScroll(int deltaX, int deltaY)
{
    if (OnScroll) {
        OnScroll(this, deltaX, deltaY);
    }
}

// The event fires even without a window handle.
void TBaseDataTree::DoShowScrollBar(int bar, bool show)
{
    if (HandleAllocated()) {
        plat::ShowScrollBar(Handle(), bar, show);
    }
    if (OnShowScrollBar) {
        OnShowScrollBar(this, bar, show);
    }
}

// Only a changed value updates the vertical bar.
void TBaseDataTree::SetBottomSpace(int value)
{
    if (value != FBottomSpace) {
        FBottomSpace = value;
        UpdateVerticalScrollBar(true);
    }
}

// ---- ranges and bars ----

void TBaseDataTree::UpdateVerticalRange()
{
    FRangeY = RangeY();
}

void TBaseDataTree::UpdateHorizontalRange()
{
    // With columns the range is their total width; without columns it is the widest text among the
    // rows on screen.
    FRangeX = FHeader->UseColumns() ? FHeader->Columns().TotalWidth() : GetMaxRightExtend();
}

void TBaseDataTree::UpdateRanges()
{
    UpdateVerticalRange();
    UpdateHorizontalRange();
}

void TBaseDataTree::UpdateScrollBars(bool doRepaint)
{
    if (!HandleAllocated()) {
        return;
    }
    UpdateVerticalScrollBar(doRepaint);
    UpdateHorizontalScrollBar(doRepaint);
}

// Hides the bar and returns false when the content fits and the bar is not always visible.
// SIF_DISABLENOSCROLL instead disables an always-visible bar that has nothing to scroll. Example:
// client 400, range 1000 → maximum 1000, page 401.
bool TBaseDataTree::SetScrollBar(int bar, int clientExtent, std::int64_t range, int position, bool doRepaint)
{
    const bool alwaysVisible = FScrollBarOptions->AlwaysVisible();
    plat::TScrollInfo info;
    info.fMask = plat::SIF_ALL;
    if (clientExtent >= range && !alwaysVisible) {
        plat::SetScrollInfo(Handle(), bar, info, false);
        DoShowScrollBar(bar, false);
        return false;
    }
    DoShowScrollBar(bar, true);
    if (alwaysVisible) {
        info.fMask |= plat::SIF_DISABLENOSCROLL;
    }
    info.nMax = BarMaximum(range);
    info.nPos = position;
    info.nPage = static_cast<unsigned>(std::max(clientExtent + 1, 0));
    plat::SetScrollInfo(Handle(), bar, info, doRepaint);
    return true;
}

// The range is refreshed even during an update. The bar may adjust the position it is given, so
// the position is read back and turned into an offset, which SetOffsetX then clamps. Without a
// horizontal bar, the current offset is only clamped again.
void TBaseDataTree::UpdateHorizontalScrollBar(bool doRepaint)
{
    UpdateHorizontalRange();
    if (IsUpdating() || !HandleAllocated()) {
        return;
    }
    const bool rightToLeft = UseRightToLeftAlignment();
    FEffectiveOffsetX = ComputeEffectiveOffsetX();
    int wanted = FOffsetX;
    if (HasBar(FScrollBarOptions->ScrollBars(), ssHorizontal)) {
        if (SetScrollBar(plat::SB_HORZ, ClientWidth(), FRangeX, FEffectiveOffsetX, doRepaint) && doRepaint) {
            plat::RedrawWindow(Handle(), nullptr, nullptr,
                               plat::RDW_FRAME | plat::RDW_INVALIDATE | plat::RDW_NOERASE | plat::RDW_NOCHILDREN);
        }
        FEffectiveOffsetX = plat::GetScrollPos(Handle(), plat::SB_HORZ);
        // Example right to left: client 400, bar position 0, range 1000 → offset -600, the far
        // end.
        wanted = rightToLeft ? plat::SaturateInt(ClientWidth() + std::int64_t{FEffectiveOffsetX} - FRangeX)
                             : -FEffectiveOffsetX;
    } else {
        DoShowScrollBar(plat::SB_HORZ, false);
    }
    SetOffsetX(wanted);
}

// Works like the horizontal version: the bar gets -FOffsetY and the offset is read back from it.
// Without a handle or a vertical bar, the offset is only clamped to the new range.
void TBaseDataTree::UpdateVerticalScrollBar(bool doRepaint)
{
    UpdateVerticalRange();
    if (IsUpdating()) {
        return;
    }
    const std::string message = std::string("UI controls like ") + std::string(ClassType()->ClassName()) +
                                " and its scrollbars should only be manipulated through the main thread.";
    TreeAssert(InUIThread(), message.c_str());
    if (!HandleAllocated()) {
        SetOffsetY(FOffsetY);
        return;
    }
    if (!HasBar(FScrollBarOptions->ScrollBars(), ssVertical)) {
        DoShowScrollBar(plat::SB_VERT, false);
        SetOffsetY(FOffsetY);
        return;
    }
    SetScrollBar(plat::SB_VERT, ClientHeight(), FRangeY, -FOffsetY, doRepaint);
    SetOffsetY(-plat::GetScrollPos(Handle(), plat::SB_VERT));
}

int TBaseDataTree::GetMaxRightExtend()
{
    // Only rows on screen count, down to the first one that reaches below
    // the control. Rows not initialised yet are initialised on the way, so
    // a tree without columns has its range as soon as it shows rows.
    // Heights are taken as they stand: measuring them is the paint's and
    // the position cache's business.
    const std::int64_t viewTop = -std::int64_t{FOffsetY};
    std::int64_t top = 0;
    PDataNode node = FStates.Contains(tsUseCache) ? FindInPositionCache(viewTop, top) : nullptr;
    if (node == nullptr) {
        node = GetFirstVisibleNoInit(nullptr, true, false);
        top = 0;
    }
    // Skips rows that lie wholly above the view. The walk starts from the position cache when
    // tsUseCache is set, otherwise from the first visible row.
    while (node != nullptr && top + node->fNodeHeight <= viewTop) {
        top += node->fNodeHeight;
        node = GetNextVisibleNoInit(node, true);
    }
    // bottom starts at the first row's top relative to the client, which is zero or negative.
    std::int64_t bottom = top - viewTop;
    int result = 0;
    TDTOffsets offsets{};
    while (node != nullptr) {
        // Initialising first makes sure a new row is measured too.
        Initialized(node);
        GetOffsets(node, offsets, ofsRightOfText, NoColumn);
        result = std::max(result, offsets[ofsRightOfText]);
        bottom += node->fNodeHeight;
        // Example: Height 300, first row at -10, rows of 20 → 16 rows are measured, the last one
        // spanning 290–310.
        if (bottom > Height()) {
            break;
        }
        node = GetNextVisible(node, true);
    }
    return result;
}

// Returns 0 left to right. Otherwise it returns the scroll-bar size when the vertical bar shows.
// If the header is at least as wide as the range plus that size, it returns the header's excess
// over the range instead. Example: header 500, range 300 → 200, minus the bar size when
// excludeScrollBar is set and the bar shows.
int TBaseDataTree::ComputeRTLOffset(bool excludeScrollBar) const
{
    if (!UseRightToLeftAlignment()) {
        return 0;
    }
    const bool barShows = ClientHeight() < FRangeY && HasBar(FScrollBarOptions->ScrollBars(), ssVertical);
    int result = barShows ? plat::ScrollBarSize : 0;
    const std::int64_t headerWidth = FHeaderRect.Width();
    if (headerWidth >= FRangeX + result) {
        result = static_cast<int>(headerWidth - FRangeX);
    }
    if (excludeScrollBar && barShows) {
        result -= plat::ScrollBarSize;
    }
    return result;
}

// Sums the frame sizes for border, thick frame and client edge as negative values. Both are 0
// without a handle.
plat::TSize TBaseDataTree::GetBorderDimensions()
{
    plat::TSize result{0, 0};
    if (!HandleAllocated()) {
        return result;
    }
    const plat::DWORD style = plat::GetWindowStyle(Handle());
    const plat::DWORD exStyle = plat::GetWindowExStyle(Handle());
    if (style & plat::WS_BORDER) {
        result.cx -= plat::BorderSize;
        result.cy -= plat::BorderSize;
    }
    if (style & plat::WS_THICKFRAME) {
        result.cx -= plat::FixedFrameSize;
        result.cy -= plat::FixedFrameSize;
    }
    if (exStyle & plat::WS_EX_CLIENTEDGE) {
        result.cx -= plat::EdgeSize;
        result.cy -= plat::EdgeSize;
    }
    return result;
}

// ---- top and bottom node ----

PDataNode TBaseDataTree::TopNode()
{
    // The node at the client's top-left, i.e. the row at the top of the view.
    int nodeTop = 0;
    return GetNodeAt(0, 0, true, nodeTop);
}

void TBaseDataTree::SetTopNode(PDataNode node)
{
    if (node == nullptr || node == FRoot) {
        return;
    }
    SetVisiblePath(node, true);
    UpdateVerticalRange();
    const plat::TRect row = GetDisplayRect(node, NoColumn, false);
    if (!GetEffectivelyVisible(node) || !GetVisiblePath(node)) {
        return;
    }
    // Brings the row's top to the client top: row top 120, offset -40 → -160. DoSetOffsetXY may
    // clamp this, so a row near the end can stay lower.
    SetOffsetY(plat::Minus(FOffsetY, row.Top));
}

PDataNode TBaseDataTree::BottomNode()
{
    int nodeTop = 0;
    return GetNodeAt(0, ClientHeight() - 1, true, nodeTop);
}

void TBaseDataTree::SetBottomNode(PDataNode node)
{
    if (node == nullptr || node == FRoot) {
        return;
    }
    SetVisiblePath(node, true);
    UpdateVerticalRange();
    if (!GetEffectivelyVisible(node) || !GetVisiblePath(node)) {
        return;
    }
    const plat::TRect row = GetDisplayRect(node, NoColumn, false);
    // Puts the row's bottom on the client bottom: client 300, offset 0, row top 500, height 20 →
    // -220, so the row covers 280–300. These flags leave out suoScrollClientArea, so no pixels are
    // moved by the call itself.
    const std::int64_t y = std::int64_t{ClientHeight()} + FOffsetY - row.Top - GetNodeHeight(node);
    DoSetOffsetXY(plat::Point(FOffsetX, plat::SaturateInt(y)), {suoRepaintScrollBars, suoUpdateNCArea});
}

// ---- bringing into view ----

bool TBaseDataTree::ScrollIntoView(PDataNode node, bool center, bool horizontally)
{
    // Returns whether any offset changed, and false without a handle. The rect covers only the
    // text unless grid extensions are on, and uses the focused column when columns are used.
    if (node == nullptr || node == FRoot || !HandleAllocated()) {
        return false;
    }
    SetVisiblePath(node, true);
    UpdateVerticalRange();
    const bool textOnly = !FOptions->MiscOptions().Contains(toGridExtensions);
    const TDataTreeColumns& columns = FHeader->Columns();
    const bool inColumn = FHeader->UseColumns() && columns.IsValidColumn(FFocusedColumn);
    const plat::TRect r = GetDisplayRect(node, inColumn ? FFocusedColumn : NoColumn, textOnly);
    const int oldOffsetY = FOffsetY;
    const int clientHeight = ClientHeight();
    if (r.Top < 0) {
        // Example: row top -50, offset -200, not centred → -150.
        SetOffsetY(plat::Plus(FOffsetY, (center ? clientHeight / 2 : 0) - std::int64_t{r.Top}));
    } else if (r.Bottom > clientHeight || center) {
        // Example: client 300, row bottom 400, offset 0 → -100; centred it is -250.
        const int h = center ? clientHeight / 2 : clientHeight;
        std::int64_t y = std::int64_t{FOffsetY} + h - r.Bottom;
        const TScrollStyle bars = FScrollBarOptions->ScrollBars();
        const bool barShows = HasBar(bars, ssHorizontal) &&
                              (FScrollBarOptions->AlwaysVisible() || ClientWidth() < FRangeX);
        // Without columns, when the content is wider but no horizontal bar shows yet, room for the
        // bar is kept free.
        if (!FHeader->UseColumns() && !barShows && ClientWidth() < FRangeX) {
            y -= plat::ScrollBarSize;
        }
        SetOffsetY(plat::SaturateInt(y));
    }
    bool result = FOffsetY != oldOffsetY;
    if (horizontally) {
        const int fixedWidth = columns.GetVisibleFixedWidth();
        const bool fits = ClientWidth() - fixedWidth >= r.Width();
        // Centres horizontally only if the rect fits beside the fixed columns.
        result = ScrollIntoView(FFocusedColumn, center && fits, node) || result;
    }
    return result;
}

// Works in scroll-bar positions. A valid column uses its header bounds. Without columns, it acts
// only if toCenterScrollIntoView is set and a node is given, and it never centres. A fixed column
// moves nothing unless centring is asked. Returns whether FOffsetX changed.
bool TBaseDataTree::ScrollIntoView(TColumnIndex column, bool center, PDataNode node)
{
    const TDataTreeColumns& columns = FHeader->Columns();
    std::int64_t left = 0;
    std::int64_t right = 0;
    bool fixed = false;
    if (FHeader->UseColumns() && columns.IsValidColumn(column)) {
        left = columns.Items(column)->Left();
        right = left + columns.Items(column)->Width();
        fixed = columns.Items(column)->IsFixed();
    } else {
        if (node == nullptr || !FOptions->SelectionOptions().Contains(toCenterScrollIntoView)) {
            return false;
        }
        const plat::TRect r =
            GetDisplayRect(node, NoColumn, !FOptions->MiscOptions().Contains(toGridExtensions));
        left = r.Left;
        right = r.Right;
        center = false;
    }
    const std::int64_t fixedWidth = columns.GetVisibleFixedWidth();
    const std::int64_t clientWidth = ClientWidth();
    std::int64_t wanted = FEffectiveOffsetX;
    if (fixed || center) {
        if (center) {
            // Example: left 300, right 500, no fixed width, client 400, position 0 → 300 + 100 −
            // 200 = 200.
            wanted = left + FEffectiveOffsetX + (right - left) / 2 - fixedWidth / 2 - clientWidth / 2;
        }
    } else if (right > clientWidth) {
        // Scrolls the right edge flush, without pushing the left edge under the fixed columns.
        // Example: left 450, right 700, client 500, fixed 100 → min(200, 350) = 200.
        wanted = std::min(right - clientWidth, left - fixedWidth) + FEffectiveOffsetX;
    } else if (left < fixedWidth) {
        // Brings a left edge hidden under the fixed columns to their right edge.
        wanted = FEffectiveOffsetX + left - fixedWidth;
    }
    const int oldOffsetX = FOffsetX;
    if (wanted != FEffectiveOffsetX) {
        // Converts the position back into an offset, as UpdateHorizontalScrollBar does.
        const std::int64_t x = UseRightToLeftAlignment() ? clientWidth + wanted - FRangeX : -wanted;
        SetOffsetX(plat::SaturateInt(x));
    }
    return FOffsetX != oldOffsetX;
}

// ---- messages ----

void TBaseDataTree::WMVScroll(plat::TMessage& message)
{
    // Offsets are 0 or negative, so scrolling up adds to the offset. DoSetOffsetXY clamps every
    // target, so SB_BOTTOM may ask for -TotalHeight.
    const int code = plat::LOWORD(message.WParam);
    const int increment = FScrollBarOptions->VerticalIncrement();
    switch (code) {
    case plat::SB_LINEUP:
        SetOffsetY(plat::Plus(FOffsetY, increment));
        break;
    case plat::SB_LINEDOWN:
        SetOffsetY(plat::Minus(FOffsetY, increment));
        break;
    case plat::SB_PAGEUP:
        SetOffsetY(plat::Plus(FOffsetY, ClientHeight()));
        break;
    case plat::SB_PAGEDOWN:
        SetOffsetY(plat::Minus(FOffsetY, ClientHeight()));
        break;
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK: {
        // tsThumbTracking keeps DoSetOffsetXY from updating the vertical bar during the drag.
        // SB_ENDSCROLL clears the flag and then updates the bars and the frame.
        DoStateChange({tsThumbTracking});
        plat::TScrollInfo info;
        info.fMask = plat::SIF_TRACKPOS;
        plat::GetScrollInfo(Handle(), plat::SB_VERT, info);
        SetOffsetY(plat::Negated(info.nTrackPos));
        break;
    }
    case plat::SB_TOP:
        SetOffsetY(0);
        break;
    case plat::SB_BOTTOM:
        SetOffsetY(plat::SaturateInt(-FRoot->TotalHeight));
        break;
    case plat::SB_ENDSCROLL:
        DoStateChange({}, {tsThumbTracking});
        UpdateScrollBars(true);
        plat::RedrawWindow(Handle(), nullptr, nullptr,
                           plat::RDW_FRAME | plat::RDW_INVALIDATE | plat::RDW_NOCHILDREN | plat::RDW_NOERASE);
        break;
    default:
        break;
    }
    message.Result = 0;
}

void TBaseDataTree::WMHScroll(plat::TMessage& message)
{
    const int code = plat::LOWORD(message.WParam);
    // Right to left, left and right swap. A page is the width beside the fixed columns.
    const int sign = UseRightToLeftAlignment() ? -1 : 1;
    const int increment = FScrollBarOptions->HorizontalIncrement();
    const std::int64_t page = std::int64_t{ClientWidth()} - FHeader->Columns().GetVisibleFixedWidth();
    switch (code) {
    case plat::SB_LINELEFT:
        SetOffsetX(plat::Plus(FOffsetX, sign * increment));
        break;
    case plat::SB_LINERIGHT:
        SetOffsetX(plat::Minus(FOffsetX, sign * increment));
        break;
    case plat::SB_PAGELEFT:
        SetOffsetX(plat::Plus(FOffsetX, sign * page));
        break;
    case plat::SB_PAGERIGHT:
        SetOffsetX(plat::Minus(FOffsetX, sign * page));
        break;
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK: {
        DoStateChange({tsThumbTracking});
        plat::TScrollInfo info;
        info.fMask = plat::SIF_TRACKPOS;
        plat::GetScrollInfo(Handle(), plat::SB_HORZ, info);
        const std::int64_t x =
            UseRightToLeftAlignment() ? ClientWidth() + std::int64_t{info.nTrackPos} - FRangeX : -info.nTrackPos;
        SetOffsetX(plat::SaturateInt(x));
        break;
    }
    case plat::SB_LEFT:
        SetOffsetX(0);
        break;
    case plat::SB_RIGHT:
        // Clamped to the reachable end by DoSetOffsetXY.
        SetOffsetX(plat::SaturateInt(-FRangeX));
        break;
    case plat::SB_ENDSCROLL:
        DoStateChange({}, {tsThumbTracking});
        UpdateHorizontalScrollBar(false);
        break;
    default:
        break;
    }
    message.Result = 0;
}

void TBaseDataTree::CMMouseWheel(plat::TMessage& message)
{
    // The result is 1 whether or not DoMouseWheel took the message.
    StopWheelPanning();
    const int delta = plat::GET_WHEEL_DELTA_WPARAM(message.WParam);
    const plat::TShiftState shift = plat::KeysToShiftState(plat::LOWORD(message.WParam));
    const plat::TPoint point = plat::Point(plat::GET_X_LPARAM(message.LParam), plat::GET_Y_LPARAM(message.LParam));
    if (DoMouseWheel(shift, delta, point)) {
        message.Result = 1;
        return;
    }
    message.Result = 1;
    unsigned lines = plat::WheelScrollLines;
    plat::SystemParametersInfo(plat::SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // WHEEL_PAGESCROLL means each notch scrolls a page.
    const bool pageWise = lines == plat::WHEEL_PAGESCROLL;
    // One notch of 120 gives a factor of 1. Negative deltas push the offset further below 0.
    const double factor = delta / 120.0;
    const bool ctrl = shift.Contains(plat::ssCtrl);
    // Scrolls horizontally when the rows fit vertically or Shift is held. Ctrl or page-wise
    // scrolling moves by the width beside the fixed columns; otherwise by lines times the column
    // scroll width.
    if (ClientHeight() >= FRangeY || shift.Contains(plat::ssShift)) {
        const int page = ClientWidth() - FHeader->Columns().GetVisibleFixedWidth();
        const double amount =
            ctrl || pageWise ? factor * page : factor * lines * FHeader->Columns().GetScrollWidth();
        const int sign = UseRightToLeftAlignment() ? -1 : 1;
        SetOffsetX(static_cast<int>(std::clamp<double>(FOffsetX + sign * std::trunc(amount), INT32_MIN, INT32_MAX)));
    } else {
        // Example: delta -240, 3 lines, node height 18 → -108 pixels.
        const double amount = ctrl || pageWise ? factor * ClientHeight() : factor * lines * DefaultNodeHeight();
        // The value is truncated and clamped to the int range as a double before the cast.
        SetOffsetY(static_cast<int>(std::clamp<double>(FOffsetY + std::trunc(amount), INT32_MIN, INT32_MAX)));
    }
}

} // namespace qel
