// One header column: its setters with their width limits, the fixed-column
// rules, and its place in the header and client area.
#include "widgets/tree/data_tree_column.h"

#include "widgets/tree/base_data_tree.h"
#include "widgets/tree/data_tree_columns.h"
#include "widgets/tree/dt_header.h"

#include <algorithm>

namespace qel {

// A column built with a null collection, or whose class does not yet match the collection's item
// class, stays detached; it has no owner, and Header() and Tree() must not be called on it until
// it joins.
TDataTreeColumn::TDataTreeColumn(plat::TCollection* collection) : plat::TCollectionItem(nullptr)
{
    // A column of a derived class is not yet of the collection's item class
    // here: the collection's Add takes it in once it is built.
    if (collection != nullptr && InheritsFrom(collection->ItemClass())) {
        // Joining goes through the SetCollection override below. The collection's Notify with
        // cnAdded then calls JoinedCollection, which sets the owner, index, width and position.
        SetCollection(collection);
    }
}

TDataTreeColumn::~TDataTreeColumn()
{
    // The collection's Notify reads FIndex to shift the indices of the later columns, and
    // FPosition to close up the positions. So this must run while both fields still hold the
    // column's values.
    LeaveCollectionForFree();
}

void TDataTreeColumn::SetCollection(plat::TCollection* collection)
{
    plat::TCollectionItem::SetCollection(collection);
    // Only a detach clears the links here. Joining sets FOwner and FIndex in JoinedCollection,
    // once the item is already in the collection.
    if (collection == nullptr) {
        FOwner = nullptr;
        FIndex = NoColumn;
    }
}

// Runs when the column is already the collection's last item, so Count() - 1 is both its index and
// its first position. For example, the third column added gets index 2 and position 2. FLastWidth
// equals the default width, so RestoreLastWidth makes no change before the first resize.
void TDataTreeColumn::JoinedCollection(TDataTreeColumns* owner)
{
    FOwner = owner;
    FIndex = owner->Count() - 1;
    FWidth = owner->DefaultWidth();
    FLastWidth = FWidth;
    FPosition = static_cast<TColumnPosition>(FIndex);
    FColor = Tree()->Color();
    // These two calls only act with coParentBidiMode and coParentColor set, and each calls Changed
    // only when the tree's value differs.
    ParentBiDiModeChanged();
    ParentColorChanged();
}

TDTHeader* TDataTreeColumn::Header() const
{
    // FOwner is null before JoinedCollection and after a detach, so this and Tree() need a column
    // that is in a collection.
    return FOwner->Header();
}

TBaseDataTree* TDataTreeColumn::Tree() const
{
    return FOwner->TreeView();
}

void TDataTreeColumn::Changed()
{
    plat::TCollectionItem::Changed(false);
}

int TDataTreeColumn::Left() const
{
    // A visible fixed column ignores horizontal scrolling; every other column moves with it. For
    // example, FLeft 200 with an effective offset of 50 gives 150.
    if (IsVisible() && IsFixed()) {
        return FLeft;
    }
    return FLeft - Tree()->EffectiveOffsetX();
}

void TDataTreeColumn::GetAbsoluteBounds(int& left, int& right) const
{
    // Unlike Left(), no scroll offset is applied: both bounds are in the columns' own coordinates.
    left = FLeft;
    right = plat::Plus(FLeft, FWidth);
}

plat::TRect TDataTreeColumn::GetRect() const
{
    plat::TRect r = Tree()->HeaderRect();
    // For example, HeaderRect.Left 2, FLeft 100 and FWidth 60 give Left 102 and Right 162. The
    // scroll offset is not applied.
    r.Left = plat::Plus(r.Left, FLeft);
    r.Right = plat::Plus(r.Left, FWidth);
    return r;
}

plat::TColor TDataTreeColumn::GetEffectiveColor() const
{
    // Visual styles are never active, so coStyleColor alone does not count.
    if (FOptions.Contains(coParentColor)) {
        return Tree()->Color();
    }
    return FColor;
}

void TDataTreeColumn::ParentBiDiModeChanged()
{
    if (FOptions.Contains(coParentBidiMode) && Tree()->BiDiMode() != FBiDiMode) {
        FBiDiMode = Tree()->BiDiMode();
        Changed();
    }
}

void TDataTreeColumn::ParentColorChanged()
{
    if (FOptions.Contains(coParentColor) && Tree()->Color() != FColor) {
        FColor = Tree()->Color();
        Changed();
    }
}

void TDataTreeColumn::RestoreLastWidth()
{
    // Going through the collection lets the change be animated. Its final SetWidth stores the
    // current width as FLastWidth, so calling this twice switches back and forth between two
    // widths.
    FOwner->AnimatedResize(FIndex, FLastWidth);
}

void TDataTreeColumn::ChangeScale(int m, int d)
{
    // The minimum is scaled first so that the maximum can be kept at or above it. For example, m 3
    // and d 2 turn 10, 10000 and 50 into 15, 15000 and 75. The width goes through SetWidth so its
    // clamping and events still apply.
    FMinWidth = plat::MulDiv(FMinWidth, m, d);
    FMaxWidth = std::max(plat::MulDiv(FMaxWidth, m, d), FMinWidth);
    FSpacing = plat::MulDiv(FSpacing, m, d);
    SetWidth(plat::MulDiv(FWidth, m, d));
}

int TDataTreeColumn::LimitFixedWidth(int value) const
{
    const TBaseDataTree* tree = Tree();
    const TDTFixedAreaConstraints& limits = Header()->FixedAreaConstraints();
    long long sumMax = 0;
    long long sumMin = 0;
    // Sums the limits of every visible fixed column, this one included, in display order.
    for (TDataTreeColumn* column : FOwner->GetVisibleColumns()) {
        if (column->IsFixed()) {
            sumMax += column->FMaxWidth;
            sumMin += column->FMinWidth;
        }
    }
    const long long fixedWidth = FOwner->GetVisibleFixedWidth();
    const long long clientWidth = tree->ClientWidth();
    // The total fixed width includes this column, so own is minus the other fixed columns' widths.
    // Adding own to a total for the whole fixed area gives this column's share, while the others
    // keep their widths.
    const long long own = FWidth - fixedWidth;
    if (limits.MaxWidthPercent() > 0) {
        // A nonzero maximum share caps the summed minimums, and a nonzero minimum share raises the
        // summed maximums. This keeps lo and hi from shutting out the percentage range.
        sumMin = std::min(sumMin, clientWidth * limits.MaxWidthPercent() / 100);
    }
    if (limits.MinWidthPercent() > 0) {
        sumMax = std::max(sumMax, clientWidth * limits.MinWidthPercent() / 100);
    }
    const long long hi = std::min<long long>(FMaxWidth, sumMax + own);
    const long long lo = std::max<long long>(FMinWidth, sumMin + own);
    // Worked case: client 1000, MaxWidthPercent 30, this column 100 and one other fixed column
    // 150. Then own is -150, and a request of 400 clamps first to 400. The cap below then gives
    // min(400, 300 - 150) = 150, so the fixed area totals 300.
    long long v = std::min(std::max(lo, static_cast<long long>(value)), hi);
    if (limits.MinWidthPercent() > 0) {
        v = std::max(v, clientWidth * limits.MinWidthPercent() / 100 + own);
    }
    if (limits.MaxWidthPercent() > 0) {
        v = std::min(v, clientWidth * limits.MaxWidthPercent() / 100 + own);
    }
    // The percentages come last: a minimum share may take the column past
    // its MaxWidth, a maximum share below its MinWidth.
    return static_cast<int>(v);
}

void TDataTreeColumn::SetWidth(int value)
{
    TDTHeader* header = Header();
    TBaseDataTree* tree = Tree();
    // While the header scales, the value is taken as is, with no clamping, because ChangeScale has
    // already scaled the limits with it.
    if (!header->States().Contains(hsScaling)) {
        if (IsVisible() && IsFixed() && tree->HandleAllocated()) {
            value = LimitFixedWidth(value);
        } else {
            // std::clamp needs FMinWidth <= FMaxWidth, which SetMinWidth and SetMaxWidth keep.
            value = std::clamp(value, FMinWidth, FMaxWidth);
        }
    }
    if (value == FWidth) {
        return;
    }
    // FLastWidth is updated even when the auto-size column keeps its width below.
    FLastWidth = FWidth;
    if (!header->States().Contains(hsResizing)) {
        // The bonus pixel survives only during an interactive resize.
        FBonusPixel = false;
    }
    // The auto-size column's width is left to AdjustAutoSize. Here its FWidth stays as it was, but
    // the resize event below still fires.
    const bool autoSized = header->Options().Contains(hoAutoResize) && FIndex == header->AutoSizeIndex();
    if (!autoSized) {
        FWidth = value;
        FOwner->UpdatePositions(false);
    }
    // During loading or an update neither auto-sizing nor OnColumnResize runs.
    if (tree->Loading() || tree->IsUpdating()) {
        return;
    }
    if (header->Options().Contains(hoAutoResize)) {
        FOwner->AdjustAutoSize(FIndex, false);
    }
    tree->DoColumnResize(FIndex);
}

void TDataTreeColumn::SetMinWidth(int value)
{
    // Negative values become 0 and values above FMaxWidth become FMaxWidth. SetWidth then pulls
    // the current width into the new range. For example, width 50 with a new minimum of 80 becomes
    // 80.
    value = std::min(std::max(value, 0), FMaxWidth);
    if (value == FMinWidth) {
        return;
    }
    FMinWidth = value;
    SetWidth(FWidth);
}

void TDataTreeColumn::SetMaxWidth(int value)
{
    // For example, 100000 becomes MaxColumnExtent (65536); a value below FMinWidth becomes
    // FMinWidth.
    value = std::max(std::min(value, MaxColumnExtent), FMinWidth);
    if (value == FMaxWidth) {
        return;
    }
    FMaxWidth = value;
    SetWidth(FWidth);
}

void TDataTreeColumn::SetPosition(TColumnPosition value)
{
    TBaseDataTree* tree = Tree();
    // While loading or inside an update the raw value is only stored; EndUpdate's FixPositions
    // later sorts the columns by it.
    if (tree->Loading() || FOwner->UpdateCount() > 0) {
        FPosition = value;
        return;
    }
    const auto count = static_cast<TColumnPosition>(FOwner->Count());
    // With 4 columns a request of 9 becomes 3.
    if (value >= count) {
        value = count - 1;
    }
    if (value == FPosition) {
        return;
    }
    // The map must cover every column before MovePosition rotates it.
    FOwner->InitializePositionArray();
    // Any open editor is closed, because the columns under it are about to move.
    tree->CancelEditNode();
    FOwner->MovePosition(this, value);
    // MovePosition only rotates the map. Through the collection's Update, UpdatePositions then
    // rewrites FPosition and FLeft from it, unless a positions fix is pending.
    Changed();
    if (FOwner->UpdateCount() == 0 && tree->HandleAllocated()) {
        Header()->Invalidate(FIndex);
        tree->Invalidate();
    }
    // Fixed columns stay together at the start: a fixed column looks left,
    // any other right, and takes its deciding neighbour's coFixed.
    const TColumnIndex neighbour = IsFixed() && FPosition > 0 ? FOwner->ColumnFromPosition(FPosition - 1)
                                                               : FOwner->ColumnFromPosition(FPosition + 1);
    // At the last position the right-hand neighbour is NoColumn, so the options stay as they are.
    // A fixed column at position 0 also looks right.
    if (FOwner->IsValidColumn(neighbour)) {
        TDTColumnOptions options = FOptions;
        if (FOwner->Items(neighbour)->IsFixed()) {
            options.Include(coFixed);
        } else {
            options.Exclude(coFixed);
        }
        SetOptions(options);
    }
}

void TDataTreeColumn::SetOptions(TDTColumnOptions value)
{
    if (value == FOptions) {
        return;
    }
    const TDTColumnOptions old = FOptions;
    // The set differences let each reaction below run only for flags that actually change.
    const TDTColumnOptions added = value - old;
    const TDTColumnOptions removed = old - value;
    FOptions = value;
    if (added.Contains(coParentBidiMode)) {
        ParentBiDiModeChanged();
    }
    if (added.Contains(coParentColor)) {
        // Taking the parent's colour also turns coStyleColor back on.
        FOptions.Include(coStyleColor);
        ParentColorChanged();
    }
    if (added.Contains(coAutoSpring)) {
        FSpringRest = 0;
    }
    TDTHeader* header = Header();
    if (removed.Contains(coVisible)) {
        // Hiding a column may leave the main column hidden, so the header picks it again.
        header->UpdateMainColumn();
    }
    // Fixing or unfixing a visible column changes the fixed area, so the header layout is
    // recalculated. For a hidden column this is skipped.
    if ((added.Contains(coFixed) || removed.Contains(coFixed)) && IsVisible()) {
        header->RecalculateHeader();
    }
    Changed();
    TBaseDataTree* tree = Tree();
    // While loading, nothing is repainted and no visibility event fires.
    if (tree->Loading()) {
        return;
    }
    const bool visibilityChanged = added.Contains(coVisible) || removed.Contains(coVisible);
    if ((visibilityChanged || added.Contains(coParentColor)) && FOwner->UpdateCount() == 0 && tree->HandleAllocated()) {
        tree->Invalidate();
        if (visibilityChanged) {
            // The second argument is true when the column was shown and false when it was hidden.
            tree->DoColumnVisibilityChanged(FIndex, added.Contains(coVisible));
            tree->UpdateHorizontalScrollBar(false);
        }
    }
}

void TDataTreeColumn::SetText(const std::string& value)
{
    if (value == FText) {
        return;
    }
    FText = value;
    // The cached caption text is dropped so that no stale copy of the old text is drawn.
    FCaptionText.clear();
    Changed();
}

void TDataTreeColumn::SetStyle(TDataTreeColumnStyle value)
{
    if (value != FStyle) {
        FStyle = value;
        Changed();
    }
}

void TDataTreeColumn::SetImageIndex(int value)
{
    if (value != FImageIndex) {
        FImageIndex = value;
        Changed();
    }
}

void TDataTreeColumn::SetBiDiMode(TBiDiMode value)
{
    if (value == FBiDiMode) {
        return;
    }
    FBiDiMode = value;
    // An explicit mode detaches the column from the tree's mode. ParentBiDiModeChanged then no
    // longer overrides it.
    FOptions.Exclude(coParentBidiMode);
    Changed();
    Tree()->Invalidate();
}

void TDataTreeColumn::SetLayout(TDTHeaderColumnLayout value)
{
    if (value != FLayout) {
        FLayout = value;
        Changed();
    }
}

void TDataTreeColumn::SetMargin(int value)
{
    if (value < 0) {
        // A negative margin falls back to 4 rather than being clamped to 0.
        value = 4;
    }
    value = std::min(value, MaxColumnExtent);
    if (value != FMargin) {
        FMargin = value;
        Changed();
    }
}

void TDataTreeColumn::SetSpacing(int value)
{
    // Spacing may be negative; only its magnitude is capped.
    value = std::clamp(value, -MaxColumnExtent, MaxColumnExtent);
    if (value != FSpacing) {
        FSpacing = value;
        Changed();
    }
}

void TDataTreeColumn::SetAlignment(TAlignment value)
{
    if (value == FAlignment) {
        return;
    }
    FAlignment = value;
    Changed();
    Tree()->Invalidate();
}

TAlignment TDataTreeColumn::CaptionAlignment() const
{
    return FOptions.Contains(coUseCaptionAlignment) ? FCaptionAlignment : FAlignment;
}

void TDataTreeColumn::SetCaptionAlignment(TAlignment value)
{
    // This returns early only when the column already uses its own alignment. A value equal to
    // Alignment still switches the column to its own caption alignment. Only the header cell is
    // repainted, with no Changed.
    if (FOptions.Contains(coUseCaptionAlignment) && value == FCaptionAlignment) {
        return;
    }
    FCaptionAlignment = value;
    FOptions.Include(coUseCaptionAlignment);
    Header()->Invalidate(FIndex);
}

void TDataTreeColumn::SetColor(plat::TColor value)
{
    if (value == FColor) {
        return;
    }
    FColor = value;
    // An explicit colour drops both parent-colour flags, so later tree colour changes leave it
    // alone.
    FOptions.Exclude(coParentColor);
    FOptions.Exclude(coStyleColor);
    Changed();
    Tree()->Invalidate();
}

void TDataTreeColumn::SetCheckBox(bool value)
{
    if (value != FCheckBox) {
        FCheckBox = value;
        Changed();
    }
}

void TDataTreeColumn::SetCheckType(TCheckType value)
{
    if (value != FCheckType) {
        FCheckType = value;
        Changed();
    }
}

void TDataTreeColumn::SetCheckState(TCheckState value)
{
    if (value != FCheckState) {
        FCheckState = value;
        Changed();
    }
}

void TDataTreeColumn::Assign(const TDataTreeColumn& source)
{
    const TDTColumnOptions own = FOptions;
    // Clearing the options makes SetWidth use the plain clamp, since the column is now neither
    // visible nor fixed. It also keeps the setters' flag changes out of the final result.
    FOptions = {};
    SetBiDiMode(source.FBiDiMode);
    SetImageIndex(source.FImageIndex);
    SetLayout(source.FLayout);
    SetMargin(source.FMargin);
    // The maximum comes before the minimum, so a larger source minimum is not capped by the old
    // maximum. For example, min 10 and max 100 taking min 200 and max 500 works in this order.
    SetMaxWidth(source.FMaxWidth);
    SetMinWidth(source.FMinWidth);
    SetPosition(source.FPosition);
    SetSpacing(source.FSpacing);
    SetStyle(source.FStyle);
    SetText(source.Text());
    FHint = source.FHint;
    SetWidth(source.FWidth);
    SetAlignment(source.FAlignment);
    SetCaptionAlignment(source.CaptionAlignment());
    SetColor(source.FColor);
    FTag = source.FTag;
    FEditNextColumn = source.FEditNextColumn;
    FEditOptions = source.FEditOptions;
    // Restoring the old options first lets SetOptions react to the real difference, refreshing the
    // parent colour and mode or recalculating the header.
    FOptions = own;
    SetOptions(source.FOptions);
    Changed();
}

void TDataTreeColumn::Assign(const plat::TPersistent* source)
{
    // Any other source falls back to the base Assign.
    if (const auto* column = dynamic_cast<const TDataTreeColumn*>(source)) {
        Assign(*column);
        return;
    }
    plat::TCollectionItem::Assign(source);
}

bool TDataTreeColumn::Equals(const TDataTreeColumn& other) const
{
    // Check-box, edit and sort-direction settings are not compared; Text() is compared through the
    // virtual reader.
    return FBiDiMode == other.FBiDiMode && FImageIndex == other.FImageIndex && FLayout == other.FLayout &&
           FMargin == other.FMargin && FMaxWidth == other.FMaxWidth && FMinWidth == other.FMinWidth &&
           FPosition == other.FPosition && FSpacing == other.FSpacing && FStyle == other.FStyle &&
           Text() == other.Text() && FHint == other.FHint && FWidth == other.FWidth &&
           FAlignment == other.FAlignment && CaptionAlignment() == other.CaptionAlignment() &&
           FColor == other.FColor && FTag == other.FTag && FOptions == other.FOptions;
}

} // namespace qel
