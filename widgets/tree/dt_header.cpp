// The data tree's header: height and its limits, options, main and sort
// column, font and scaling, and the header band's place above the client
// area.
#include "widgets/tree/dt_header.h"

#include "widgets/tree/dt_drag_image.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphics_objects.h"
#include "platform/canvas/image_list.h"
#include "platform/controls/standard/popup_menu.h"
#include "platform/controls/window.h"
#include "platform/controls/window_paint.h"
#include "platform/controls/window_styles.h"
#include "widgets/tree/base_data_tree.h"

#include <algorithm>

namespace qel {

// Keeps the tree header's state and turns each change into the follow-up the tree needs. Height
// goes through LimitHeight, then reaches the window frame through UpdateNonClientArea; until the
// tree has a window, values are stored raw and hsNeedScaling is marked. Main and sort columns are
// clamped to the current column count. A sort change may re-sort the tree through SortIfAutomatic.
// Font, image list and fixed-area constraints report their changes through handlers set in the
// constructor. Invalidate maps a column's rectangle into client coordinates so that only the
// needed part of the header band is redrawn.
TDTHeader::TDTHeader(TBaseDataTree* owner)
    : FOwner(owner), FFont(std::make_unique<plat::TFont>()), FImageChangeLink(std::make_unique<plat::TChangeLink>())
{
    CreateColumns();
    // The font is copied before its OnChange handler is set, so this first copy does not run
    // FontChanged and AutoScale while the header is still being built.
    FFont->Assign(owner->Font());
    FFont->OnChange = [this](plat::TObject*) { FontChanged(); };
    FImageChangeLink->OnChange = [this](plat::TObject*) { ImageListChange(); };
    FDragImage = std::make_unique<TDTDragImage>(owner);
    FDragImage->SetFade(false);
    FDragImage->SetPreBlendBias(-50);
    FDragImage->SetTransparency(140);
    FFixedAreaConstraints.OnChange = [this] { FixedAreaConstraintsChanged(); };
}

void TDTHeader::CreateColumns()
{
    FColumns.reset(GetColumnsClass()->CreateAs<TDataTreeColumns>(this));
}

TDTHeader::~TDTHeader()
{
    // The handlers capture this, so they are cleared before members are destroyed; a change fired
    // during teardown then cannot call back into a half-destroyed header.
    FFont->OnChange = nullptr;
    FFixedAreaConstraints.OnChange = nullptr;
}

plat::TPersistent* TDTHeader::GetOwner() const
{
    return FOwner;
}

bool TDTHeader::TreeLoading() const
{
    return FOwner->Loading();
}

bool TDTHeader::TreeHasWindow() const
{
    return FOwner->HandleAllocated();
}

bool TDTHeader::AllowFocus(TColumnIndex column) const
{
    return FColumns->IsValidColumn(column) && FColumns->Items(column)->Options().Contains(coAllowFocus);
}

int TDTHeader::LimitHeight(int value) const
{
    // Total is the client height plus the current header height. It is widened to long long so
    // that multiplying by a percent cannot overflow.
    const long long total = static_cast<long long>(FOwner->ClientHeight()) + FHeight;
    const int maxPercent = FFixedAreaConstraints.MaxHeightPercent();
    const int minPercent = FFixedAreaConstraints.MinHeightPercent();
    const int heightMax = static_cast<int>(total * maxPercent / 100);
    const int heightMin = static_cast<int>(total * minPercent / 100);
    // A percent maximum may pull the lower bound below FMinHeight, and a percent minimum may push
    // the upper bound above FMaxHeight, so the percent limits win over the absolute ones.
    const int lower = maxPercent > 0 ? std::min(heightMax, FMinHeight) : FMinHeight;
    const int upper = minPercent > 0 ? std::max(heightMin, FMaxHeight) : FMaxHeight;
    int height = std::min(std::max(value, lower), upper);
    // For example, client 180 and header 20 give a total of 200; with maxPercent 10, heightMax is
    // 20, so a value of 50 stays 50 after the first clamp and ends as 20 here. When both percents
    // are set and conflict, the maximum is applied last and wins.
    if (minPercent > 0) {
        height = std::max(height, heightMin);
    }
    if (maxPercent > 0) {
        height = std::min(height, heightMax);
    }
    return height;
}

void TDTHeader::SetHeight(int value)
{
    // Without a window the client height is unknown, so the raw value is kept and hsNeedScaling
    // marks that the limits are still to be applied.
    if (!TreeHasWindow()) {
        FHeight = value;
        FStates.Include(hsNeedScaling);
        return;
    }
    const int height = LimitHeight(value);
    if (height == FHeight) {
        return;
    }
    FHeight = height;
    // During loading or while hsScaling is set, the frame update is left out; only the repaint
    // happens.
    if (!TreeLoading() && !FStates.Contains(hsScaling)) {
        UpdateNonClientArea();
    }
    FOwner->Invalidate();
}

void TDTHeader::SetMinHeight(int value)
{
    // The new minimum is kept within 0 .. FMaxHeight. Calling SetHeight with the current height
    // then re-applies the limits, so a header now below the minimum grows.
    FMinHeight = std::min(std::max(value, 0), FMaxHeight);
    SetHeight(FHeight);
}

void TDTHeader::SetMaxHeight(int value)
{
    FMaxHeight = std::max(value, FMinHeight);
    SetHeight(FHeight);
}

void TDTHeader::SetDefaultHeight(int value)
{
    // A header still at its old default height follows the new default. The test must run before
    // FDefaultHeight is overwritten.
    value = std::clamp(value, FMinHeight, FMaxHeight);
    if (FHeight == FDefaultHeight) {
        SetHeight(value);
    }
    FDefaultHeight = value;
}

void TDTHeader::UpdateNonClientArea()
{
    if (!TreeHasWindow()) {
        return;
    }
    FOwner->UpdateHeaderRect();
    // Moving, sizing, z-order and activation are all suppressed; only SWP_FRAMECHANGED takes
    // effect. It makes the window system recompute the non-client area, which holds the header
    // band.
    plat::SetWindowPos(FOwner->Handle(), 0, 0, 0, 0, 0,
                       plat::SWP_NOSIZE | plat::SWP_NOMOVE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE |
                           plat::SWP_FRAMECHANGED | plat::SWP_NOOWNERZORDER | plat::SWP_NOSENDCHANGING);
}

void TDTHeader::SetOptions(TDTHeaderOptions value)
{
    if (value == FOptions) {
        return;
    }
    const TDTHeaderOptions old = FOptions;
    FOptions = value;
    const bool autoResizeChanged = old.Contains(hoAutoResize) != value.Contains(hoAutoResize);
    // Switching hoAutoResize on or off changes column widths at once, so the horizontal scroll bar
    // is updated as well.
    if (autoResizeChanged && FColumns->Count() > 0) {
        FColumns->AdjustAutoSize(InvalidColumn, false);
        if (TreeHasWindow()) {
            FOwner->UpdateHorizontalScrollBar(false);
            if (value.Contains(hoAutoResize)) {
                FOwner->Invalidate();
            }
        }
    }
    // Only the auto-size part above runs while loading or without a window; the frame and repaint
    // work waits.
    if (TreeLoading() || !TreeHasWindow()) {
        return;
    }
    // Showing or hiding the header changes the height of the non-client band, so the frame must be
    // recomputed.
    if (old.Contains(hoVisible) != value.Contains(hoVisible)) {
        UpdateNonClientArea();
    }
    Invalidate();
    FOwner->Invalidate();
}

void TDTHeader::SetStyle(TDTHeaderStyle value)
{
    if (value == FStyle) {
        return;
    }
    FStyle = value;
    if (!TreeLoading()) {
        StyleChanged();
        Invalidate();
    }
}

void TDTHeader::SetBackground(plat::TColor value)
{
    if (value != FBackgroundColor) {
        FBackgroundColor = value;
        Invalidate();
    }
}

void TDTHeader::SetAutoSizeIndex(int value)
{
    if (value == FAutoSizeIndex) {
        return;
    }
    FAutoSizeIndex = value;
    if (FOptions.Contains(hoAutoResize)) {
        FColumns->AdjustAutoSize(InvalidColumn, false);
    }
}

TColumnIndex TDTHeader::MainColumn() const
{
    return FColumns->Count() == 0 ? NoColumn : FMainColumn;
}

void TDTHeader::SetMainColumn(TColumnIndex value)
{
    // While loading or destroying, the value is stored unclamped, because the columns may not
    // exist yet.
    if (TreeLoading() || FOwner->IsDestroying()) {
        FMainColumn = value;
        return;
    }
    value = std::max(value, 0);
    // With no columns, the clamp gives min(0, -1) = -1.
    value = std::min(value, FColumns->Count() - 1);
    if (value == FMainColumn) {
        return;
    }
    FMainColumn = value;
    FOwner->MainColumnChanged();
    // Without toExtendedFocus, the focused column follows the main column.
    if (!FOwner->TreeOptions()->SelectionOptions().Contains(toExtendedFocus)) {
        FOwner->SetFocusedColumn(FMainColumn);
    }
    FOwner->Invalidate();
}

void TDTHeader::UpdateMainColumn()
{
    if (FMainColumn < 0) {
        FMainColumn = 0;
    }
    // With zero columns, the steps give 0 first and then -1.
    if (FMainColumn > FColumns->Count() - 1) {
        FMainColumn = FColumns->Count() - 1;
    }
    if (FColumns->IsValidColumn(FMainColumn) && !FColumns->Items(FMainColumn)->IsVisible()) {
        const TColumnIndex first = FColumns->GetFirstVisibleColumn();
        // When no column is visible, the current value is passed back; SetMainColumn then finds it
        // unchanged and returns early.
        SetMainColumn(first == InvalidColumn ? FMainColumn : first);
    }
}

void TDTHeader::SetSortColumn(TColumnIndex value)
{
    if (TreeLoading()) {
        FSortColumn = value;
        return;
    }
    DoSetSortColumn(value, FSortDirection);
}

void TDTHeader::DoSetSortColumn(TColumnIndex value, TSortDirection direction)
{
    value = std::max(value, -1);
    value = std::min(value, FColumns->Count() - 1);
    // Choosing the same column again returns here, so the direction argument is ignored and the
    // old direction stays.
    if (value == FSortColumn) {
        return;
    }
    // The old sort column is repainted to remove its sort mark, and the new one below to show it.
    if (FSortColumn >= 0) {
        Invalidate(FSortColumn);
    }
    FSortColumn = value;
    FSortDirection = direction;
    if (FSortColumn >= 0) {
        Invalidate(FSortColumn);
    }
    SortIfAutomatic();
}

void TDTHeader::SetSortDirection(TSortDirection value)
{
    if (value == FSortDirection) {
        return;
    }
    FSortDirection = value;
    // The whole header is repainted, since the sort mark belongs to the current sort column.
    Invalidate();
    SortIfAutomatic();
}

void TDTHeader::SortIfAutomatic()
{
    const bool automatic = FOwner->TreeOptions()->AutoOptions().Contains(toAutoSort) ||
                           FOptions.Contains(hoHeaderClickAutoSort);
    // Sorting waits while the tree is inside an update.
    if (automatic && !FOwner->IsUpdating()) {
        FOwner->SortTree(FSortColumn, FSortDirection, true);
    }
}

void TDTHeader::ToggleSortDirection()
{
    // Any direction other than sdDescending becomes sdDescending.
    SetSortDirection(FSortDirection == sdDescending ? sdAscending : sdDescending);
}

int TDTHeader::RestoreSelectionColumnIndex() const
{
    return FRestoreSelectionColumnIndex < 0 ? MainColumn() : FRestoreSelectionColumnIndex;
}

void TDTHeader::SetFont(const plat::TFont* value)
{
    FFont->Assign(value);
    // An explicitly set font detaches the header from the tree's font.
    FParentFont = false;
}

void TDTHeader::SetParentFont(bool value)
{
    if (value == FParentFont) {
        return;
    }
    FParentFont = value;
    if (value) {
        FFont->Assign(FOwner->Font());
    }
}

void TDTHeader::FontChanged()
{
    AutoScale();
}

void TDTHeader::AutoScale()
{
    if (!FOwner->TreeOptions()->AutoOptions().Contains(toAutoChangeScale)) {
        return;
    }
    int spacing = 0;
    // For example, a largest spacing of 4 and a "Q" 13 pixels high give 4 + 2 + 13 = 19.
    for (int i = 0; i < FColumns->Count(); ++i) {
        spacing = std::max(spacing, FColumns->Items(i)->Spacing());
    }
    // A 1×1 bitmap serves only as a canvas for measuring text in the header font.
    plat::TBitmap measure(1, 1);
    measure.Canvas()->Font()->Assign(FFont.get());
    const int textHeight = measure.Canvas()->TextHeight("Q");
    SetHeight(spacing + spacing / 2 + textHeight);
}

void TDTHeader::ChangeScale(int m, int d)
{
    FMinHeight = plat::MulDiv(FMinHeight, m, d);
    // The maximum is scaled but kept at least at the new minimum, so the invariant FMinHeight <=
    // FMaxHeight holds. For example, m = 3 and d = 2 turn 10 .. 10000 into 15 .. 15000.
    FMaxHeight = std::max(plat::MulDiv(FMaxHeight, m, d), FMinHeight);
    SetHeight(plat::MulDiv(FHeight, m, d));
    for (int i = 0; i < FColumns->Count(); ++i) {
        FColumns->Items(i)->ChangeScale(m, d);
    }
    // A header that uses the parent font keeps the tree's font as it is; only its own font is
    // rescaled here.
    if (!FParentFont) {
        FFont->SetHeight(plat::MulDiv(FFont->Height(), m, d));
    }
}

void TDTHeader::SetImages(plat::TCustomImageList* value)
{
    if (value == FImages) {
        return;
    }
    plat::TCustomImageList* const old = FImages;
    if (old != nullptr) {
        old->UnRegisterChanges(FImageChangeLink.get());
    }
    FImages = value;
    // The tree hears of the list's end (and drops it from the header); a
    // list the tree itself still shows stays followed.
    if (old != nullptr && !FOwner->HoldsImageList(old)) {
        old->RemoveFreeNotification(FOwner);
    }
    if (value != nullptr) {
        value->RegisterChanges(FImageChangeLink.get());
        // The free notification goes to the tree, not the header, so the tree learns when the list
        // is freed.
        value->FreeNotification(FOwner);
    }
    if (!TreeLoading()) {
        Invalidate();
    }
}

void TDTHeader::SetPopupMenu(plat::TPopupMenu* value)
{
    FPopupMenu = value;
    if (value != nullptr) {
        value->FreeNotification(FOwner);
    }
}

void TDTHeader::ImageListChange()
{
    if (!FOwner->IsDestroying()) {
        Invalidate();
    }
}

void TDTHeader::ComponentRemoved(const plat::TComponent* component)
{
    // The two checks are independent; each clears only its own matching reference.
    if (component == FImages) {
        FImages = nullptr;
    }
    if (component == FPopupMenu) {
        FPopupMenu = nullptr;
    }
}

void TDTHeader::FixedAreaConstraintsChanged()
{
    if (TreeHasWindow()) {
        RecalculateHeader();
    } else {
        // Recalculating needs the client size, so it waits until a window exists.
        FStates.Include(hsNeedScaling);
    }
}

void TDTHeader::RestoreColumns()
{
    const std::vector<TColumnIndex> order = FColumns->PositionToIndex();
    // The visual positions are walked from last to first, and only visible, resizable columns get
    // their last width back.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        TDataTreeColumn* column = FColumns->Items(*it);
        if (column->IsVisible() && column->Options().Contains(coResizable)) {
            column->RestoreLastWidth();
        }
    }
}

bool TDTHeader::InHeader(plat::TPoint point) const
{
    if (!TreeHasWindow()) {
        return false;
    }
    const plat::TRect client = plat::GetClientAreaInWindow(FOwner->Handle());
    // HeaderRect is in window coordinates; shifting it by the client origin gives client
    // coordinates, where the header lies at negative y.
    const plat::TRect header = plat::OffsetRect(FOwner->HeaderRect(), -client.Left, -client.Top);
    return header.Contains(point.X, point.Y);
}

bool TDTHeader::InHeaderSplitterArea(plat::TPoint point) const
{
    // Only points within 2 pixels of the client top, where the header's bottom border sits, can
    // count as being on the splitter.
    if (!FOptions.Contains(hoVisible) || point.Y < -2 || point.Y > 2 || !TreeHasWindow()) {
        return false;
    }
    const plat::TRect client = plat::GetClientAreaInWindow(FOwner->Handle());
    plat::TRect header = plat::OffsetRect(FOwner->HeaderRect(), -client.Left, -client.Top);
    header.Bottom += 2;
    return header.Contains(point.X, point.Y);
}

void TDTHeader::Invalidate(TColumnIndex column, bool expandToBorder, bool updateNowFlag)
{
    if (!FOptions.Contains(hoVisible) || !TreeHasWindow()) {
        return;
    }
    const plat::TRect headerRect = FOwner->HeaderRect();
    plat::TRect r = headerRect;
    const bool rightToLeft = FOwner->UseRightToLeftAlignment();
    if (FColumns->IsValidColumn(column)) {
        const TDataTreeColumn* item = FColumns->Items(column);
        r = item->GetRect();
        if (!item->IsFixed()) {
            // Scrollable columns move with the horizontal offset; fixed columns stay in place.
            r = plat::OffsetRect(r, -FOwner->EffectiveOffsetX(), 0);
        }
        if (rightToLeft) {
            r = plat::OffsetRect(r, FOwner->ComputeRTLOffset(false), 0);
        }
        // The rectangle is widened toward the header's trailing edge, which is the right for
        // left-to-right layout and the left for right-to-left; hoFullRepaintOnResize widens it to
        // both edges.
        if (expandToBorder) {
            if (FOptions.Contains(hoFullRepaintOnResize)) {
                r.Left = headerRect.Left;
                r.Right = headerRect.Right;
            } else if (rightToLeft) {
                r.Left = headerRect.Left;
            } else {
                r.Right = headerRect.Right;
            }
        }
    }
    const plat::TRect client = plat::GetClientAreaInWindow(FOwner->Handle());
    // The bottom is set in window coordinates first and then shifted with the rest.
    r.Bottom = client.Top + FOwner->ClientHeight();
    r = plat::OffsetRect(r, -client.Left, -client.Top);
    // Validating as well would take back the client part just marked here.
    std::uint32_t flags = plat::RDW_INVALIDATE | plat::RDW_FRAME | plat::RDW_NOERASE | plat::RDW_NOCHILDREN |
                          plat::RDW_NOINTERNALPAINT;
    if (updateNowFlag) {
        flags |= plat::RDW_UPDATENOW;
    }
    // RDW_FRAME is needed because the header band lies in the non-client area.
    plat::RedrawWindow(FOwner->Handle(), &r, nullptr, flags);
}

void TDTHeader::SetColumns(const TDataTreeColumns* value)
{
    FColumns->Assign(value);
}

void TDTHeader::Assign(const plat::TPersistent* source)
{
    if (const auto* header = dynamic_cast<const TDTHeader*>(source)) {
        Assign(*header);
        return;
    }
    plat::TPersistent::Assign(source);
}

void TDTHeader::Assign(const TDTHeader& source)
{
    SetAutoSizeIndex(source.FAutoSizeIndex);
    SetBackground(source.FBackgroundColor);
    // Through the collection's own Assign (the header's columns class may have one).
    FColumns->Assign(static_cast<const plat::TPersistent*>(source.FColumns.get()));
    // SetFont clears FParentFont, and the SetParentFont call below restores the source's setting;
    // when that setting is true, the tree's font is copied back.
    SetFont(source.FFont.get());
    FFixedAreaConstraints.Assign(source.FFixedAreaConstraints);
    SetHeight(source.FHeight);
    SetImages(source.FImages);
    // The columns are assigned first, so the main and sort columns are clamped against the new
    // column count.
    SetMainColumn(source.FMainColumn);
    SetOptions(source.FOptions);
    SetParentFont(source.FParentFont);
    SetPopupMenu(source.FPopupMenu);
    SetSortColumn(source.FSortColumn);
    SetSortDirection(source.FSortDirection);
    SetStyle(source.FStyle);
    // The height limits are re-applied once all fields are in place.
    RecalculateHeader();
}

} // namespace qel
