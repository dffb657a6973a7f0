// The data tree's header events: the operations through which the header's
// mouse handling, its column fitting and the tree's client clicks report
// what happened or ask for permission. Each fires its event only when one
// is assigned; a descendant overrides them to react without events.
#include "widgets/tree/base_data_tree.h"

#include <utility>

namespace qel {

namespace {

// Holds the dispatch operations of the tree, its header and its columns, which the mouse handling
// and column fitting call. Each operation forwards its arguments to the matching event property of
// the tree, through Fire or Allowed. The tree's own operations pass the tree or its header as the
// sender, and the header's operations pass the header itself. Permission-style operations answer
// true unless an assigned handler sets the trailing bool to false. Handlers get some values by
// reference, such as the cursor, the fit kind and the track point, and can change them for the
// caller.
template <class Event, class... Args>
void Fire(const Event& event, Args&&... args)
{
    if (event) {
        // Arguments are forwarded unchanged, so parameters taken by reference reach the handler,
        // which can write back to them.
        event(std::forward<Args>(args)...);
    }
}

// Asks an event whose last argument is the permission; allowed unless the
// handler says otherwise.
template <class Event, class... Args>
bool Allowed(const Event& event, Args&&... args)
{
    // The flag starts as true, so with no handler assigned the answer is "allowed".
    bool allowed = true;
    // The flag is passed as an lvalue after the caller's arguments, so the handler's bool
    // reference binds to this local.
    Fire(event, std::forward<Args>(args)..., allowed);
    return allowed;
}

} // namespace

// ---- the tree's ----

void TBaseDataTree::DoColumnClick(TColumnIndex column, plat::TShiftState shift)
{
    Fire(OnColumnClick, this, column, shift);
}

void TBaseDataTree::DoColumnDblClick(TColumnIndex column, plat::TShiftState shift)
{
    Fire(OnColumnDblClick, this, column, shift);
}

void TBaseDataTree::DoGetHeaderCursor(plat::TCursor& cursor)
{
    // The cursor is passed by reference, so a handler can replace the cursor the header is about
    // to use.
    Fire(OnGetHeaderCursor, FHeader.get(), cursor);
}

void TBaseDataTree::DoHeaderClick(const TDTHeaderHitInfo& hitInfo)
{
    Fire(OnHeaderClick, FHeader.get(), hitInfo);
}

void TBaseDataTree::DoHeaderDblClick(const TDTHeaderHitInfo& hitInfo)
{
    Fire(OnHeaderDblClick, FHeader.get(), hitInfo);
}

void TBaseDataTree::DoHeaderDragged(TColumnIndex column, int oldPosition)
{
    Fire(OnHeaderDragged, FHeader.get(), column, oldPosition);
}

void TBaseDataTree::DoHeaderDraggedOut(TColumnIndex column, plat::TPoint dropPosition)
{
    Fire(OnHeaderDraggedOut, FHeader.get(), column, dropPosition);
}

bool TBaseDataTree::DoHeaderDragging(TColumnIndex column)
{
    return Allowed(OnHeaderDragging, FHeader.get(), column);
}

void TBaseDataTree::DoHeaderMouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y)
{
    Fire(OnHeaderMouseDown, FHeader.get(), button, shift, x, y);
}

void TBaseDataTree::DoHeaderMouseMove(plat::TShiftState shift, int x, int y)
{
    Fire(OnHeaderMouseMove, FHeader.get(), shift, x, y);
}

void TBaseDataTree::DoHeaderMouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y)
{
    Fire(OnHeaderMouseUp, FHeader.get(), button, shift, x, y);
}

// ---- the header's ----

void TDTHeader::DoAfterAutoFitColumn(TColumnIndex column)
{
    Fire(FOwner->OnAfterAutoFitColumn, this, column);
}

void TDTHeader::DoAfterColumnWidthTracking(TColumnIndex column)
{
    Fire(FOwner->OnAfterColumnWidthTracking, this, column);
}

void TDTHeader::DoAfterHeightTracking()
{
    Fire(FOwner->OnAfterHeaderHeightTracking, this);
}

bool TDTHeader::DoBeforeAutoFitColumn(TColumnIndex column, TSmartAutoFitType& smartAutoFitType)
{
    // Besides refusing, the handler can change smartAutoFitType, and the caller uses the changed
    // value.
    return Allowed(FOwner->OnBeforeAutoFitColumn, this, column, smartAutoFitType);
}

void TDTHeader::DoBeforeColumnWidthTracking(TColumnIndex column, plat::TShiftState shift)
{
    Fire(FOwner->OnBeforeColumnWidthTracking, this, column, shift);
}

void TDTHeader::DoBeforeHeightTracking(plat::TShiftState shift)
{
    Fire(FOwner->OnBeforeHeaderHeightTracking, this, shift);
}

void TDTHeader::DoCanSplitterResize(plat::TPoint p, bool& allowed)
{
    // Unlike Allowed, the caller's flag is passed through as it came in, so without a handler it
    // keeps the caller's value.
    Fire(FOwner->OnCanSplitterResizeHeader, this, p, allowed);
}

bool TDTHeader::DoColumnWidthDblClickResize(TColumnIndex column, plat::TPoint p, plat::TShiftState shift)
{
    return Allowed(FOwner->OnColumnWidthDblClickResize, this, column, shift, p);
}

bool TDTHeader::DoColumnWidthTracking(TColumnIndex column, plat::TShiftState shift, plat::TPoint& trackPoint,
                                      plat::TPoint p)
{
    // trackPoint is passed by reference, so a handler can move the point that width tracking
    // measures from.
    return Allowed(FOwner->OnColumnWidthTracking, this, column, shift, trackPoint, p);
}

bool TDTHeader::DoHeightTracking(plat::TPoint& p, plat::TShiftState shift)
{
    return Allowed(FOwner->OnHeaderHeightTracking, this, p, shift);
}

bool TDTHeader::DoHeightDblClickResize(plat::TPoint& p, plat::TShiftState shift)
{
    return Allowed(FOwner->OnHeaderHeightDblClickResize, this, p, shift);
}

// ---- the columns' ----

void TDataTreeColumns::DoCanSplitterResize(plat::TPoint p, TColumnIndex column, bool& allowed)
{
    // The sender is the header the columns belong to, and the handler can overwrite allowed.
    Fire(TreeView()->OnCanSplitterResizeColumn, FHeader, p, column, allowed);
}

} // namespace qel
