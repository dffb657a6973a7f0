// The header's column collection: adding, removing and clearing columns,
// the position map and its renumbering, lookups by point and by position,
// navigation, widths and the animated resize.
#include "widgets/tree/data_tree_columns.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/device_context.h"
#include "platform/canvas/gdi_constants.h"
#include "platform/canvas/gdi_objects.h"
#include "platform/controls/window_paint.h"
#include "platform/controls/window_styles.h"
#include "platform/object_list.h"
#include "widgets/tree/base_data_tree.h"
#include "widgets/tree/clock_wait.h"
#include "widgets/tree/dt_header.h"
#include "widgets/tree/try_finally.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace qel {

// The item class comes from the tree's GetColumnClass, so Add creates columns of that class. The
// header bitmap starts empty, at 32 bits per pixel.
TDataTreeColumns::TDataTreeColumns(TDTHeader* header)
    : plat::TOwnedCollection(header, header->Treeview()->GetColumnClass()), FHeader(header),
      FHeaderBitmap(std::make_unique<plat::TBitmap>(0, 0, plat::pf32bit))
{
}

TDataTreeColumns::~TDataTreeColumns()
{
    // The collection frees the columns quietly.
    FClearing = true;
}

TBaseDataTree* TDataTreeColumns::TreeView() const
{
    return FHeader->Treeview();
}

bool TDataTreeColumns::TreeLoading() const
{
    return TreeView()->Loading();
}

bool TDataTreeColumns::TreeHasWindow() const
{
    return TreeView()->HandleAllocated();
}

TDataTreeColumn* TDataTreeColumns::Items(TColumnIndex index) const
{
    return static_cast<TDataTreeColumn*>(plat::TCollection::Items(index));
}

TDataTreeColumn* TDataTreeColumns::Add()
{
    // Adding is allowed only on the UI thread, which CheckUIThread checks.
    TreeView()->CheckUIThread("UI controls may only be changed in UI thread.");
    return static_cast<TDataTreeColumn*>(plat::TCollection::Add());
}

void TDataTreeColumns::Notify(plat::TCollectionItem* item, plat::TCollectionNotification action)
{
    auto* column = static_cast<TDataTreeColumn*>(item);
    if (action == plat::cnAdded) {
        // The column is already in the collection here, so JoinedCollection can use Count() - 1 as
        // its index.
        column->JoinedCollection(this);
        return;
    }
    // The column is about to leave: the ones after it move up an index.
    const TColumnIndex index = column->FIndex;
    // The leaving column is still counted. For example, removing index 1 of 4 turns indices 2 and
    // 3 into 1 and 2.
    for (TColumnIndex i = index + 1; i < Count(); ++i) {
        --Items(i)->FIndex;
    }
    column->FIndex = NoColumn;
    // Clearing and destruction skip the map and the saved-index renumbering, because Clear resets
    // them itself.
    if (FClearing) {
        return;
    }
    TreeView()->CancelEditNode();
    // The index saved before the reset is used, since FIndex now reads NoColumn.
    RemoveColumnIndex(index);
    if (UpdateCount() > 0 || TreeLoading()) {
        // Positions set during the update stay what they were asked to be,
        // closed up over the gap; EndUpdate rebuilds the map from them.
        for (TColumnIndex i = 0; i < Count(); ++i) {
            TDataTreeColumn* other = Items(i);
            // For example, removing the column at position 1 turns requested positions 2 and 3
            // into 1 and 2, so FixPositions sees no gap.
            if (other != column && other->FPosition > column->FPosition) {
                --other->FPosition;
            }
        }
    }
    // Otherwise Update, once the column has left, renumbers the positions
    // from the map.
}
void TDataTreeColumns::RemoveColumnIndex(TColumnIndex index)
{
    // One pass: the removed index leaves the map, larger ones close up, so
    // the map stays a compact permutation of the remaining indices.
    std::erase(FPositionToIndex, index);
    for (TColumnIndex& entry : FPositionToIndex) {
        if (entry > index) {
            --entry;
        }
    }
    // With index 2 removed, a saved 2 becomes -1, 4 becomes 3 and 1 stays as it is. The main
    // column instead falls back to 0.
    const auto renumber = [index](int& value) {
        if (value == index) {
            value = -1;
        } else if (value > index) {
            --value;
        }
    };
    renumber(FHoverIndex);
    renumber(FDownIndex);
    renumber(FTrackIndex);
    renumber(FClickIndex);
    renumber(FHeader->FAutoSizeIndex);
    renumber(FHeader->FSortColumn);
    if (FHeader->FMainColumn == index) {
        FHeader->FMainColumn = 0;
    } else if (FHeader->FMainColumn > index) {
        --FHeader->FMainColumn;
    }
    TBaseDataTree* tree = TreeView();
    // The focused column is left alone while loading, because the form may still set it.
    if (!TreeLoading()) {
        TColumnIndex focused = tree->FFocusedColumn;
        renumber(focused);
        tree->FFocusedColumn = focused;
    }
}

void TDataTreeColumns::Clear()
{
    TBaseDataTree* tree = TreeView();
    // FClearing keeps Notify and Update quiet while the base Clear frees each column. The finally
    // part resets it even if a step throws.
    FClearing = true;
    TryFinally(
        [&] {
            tree->CancelEditNode();
            FHoverIndex = FDownIndex = FTrackIndex = FClickIndex = -1;
            FCheckBoxHit = false;
            // A form names the header's indices before its columns.
            if (!FHeader->FStates.Contains(hsLoading) && !TreeLoading()) {
                FHeader->FAutoSizeIndex = -1;
                FHeader->SetMainColumn(-1);
                FHeader->FSortColumn = -1;
            }
            if (!TreeLoading()) {
                tree->FFocusedColumn = -1;
            }
            plat::TCollection::Clear();
            // The map is emptied after the items, since Notify leaves it untouched while clearing.
            FPositionToIndex.clear();
        },
        [&] { FClearing = false; });
    // Inside an outer update, the repaint waits for EndUpdate; otherwise one Update covers the
    // whole clear.
    if (UpdateCount() == 0) {
        Update(nullptr);
    }
}

void TDataTreeColumns::EndUpdate()
{
    // A call without a matching BeginUpdate is ignored.
    if (UpdateCount() == 0) {
        return;
    }
    if (!FClearing) {
        // The map is sized to Count() first. FixPositions then sorts it by the positions requested
        // during the update, before the base EndUpdate runs.
        InitializePositionArray();
        FixPositions();
    }
    plat::TCollection::EndUpdate();
}

void TDataTreeColumns::Assign(const TDataTreeColumns& source)
{
    BeginUpdate();
    TryFinally(
        [&] {
            FClearing = true;
            // Clearing quietly removes the columns without renumbering indices that are about to
            // be replaced.
            TryFinally([&] { plat::TCollection::Clear(); }, [&] { FClearing = false; });
            // Each column takes its source through its own Assign.
            for (TColumnIndex i = 0; i < source.Count(); ++i) {
                Add()->Assign(static_cast<const plat::TPersistent*>(source.Items(i)));
            }
            // The source's map and raw positions replace whatever the added copies' SetPosition
            // calls stored during the update.
            FPositionToIndex = source.FPositionToIndex;
            for (TColumnIndex i = 0; i < source.Count(); ++i) {
                Items(i)->FPosition = source.Items(i)->FPosition;
            }
        },
        [&] { EndUpdate(); });
    // UpdatePositions(true) lays the columns out from the copied map even if an outer update is
    // still running.
    FNeedPositionsFix = false;
    UpdatePositions(true);
}

void TDataTreeColumns::Assign(const plat::TPersistent* source)
{
    if (const auto* columns = dynamic_cast<const TDataTreeColumns*>(source)) {
        Assign(*columns);
        return;
    }
    plat::TOwnedCollection::Assign(source);
}

bool TDataTreeColumns::Equals(const TDataTreeColumns& other) const
{
    // Two collections with the same columns in a different display order are not equal.
    if (other.Count() != Count() || other.FPositionToIndex != FPositionToIndex) {
        return false;
    }
    for (TColumnIndex i = 0; i < Count(); ++i) {
        if (!Items(i)->Equals(*other.Items(i))) {
            return false;
        }
    }
    return true;
}

void TDataTreeColumns::InitializePositionArray()
{
    const auto count = static_cast<std::size_t>(Count());
    if (FPositionToIndex.size() == count) {
        return;
    }
    // When the map grows, new indices are appended in order. For example, [2,0,1] with 5 columns
    // becomes [2,0,1,3,4].
    if (FPositionToIndex.size() < count) {
        for (std::size_t slot = FPositionToIndex.size(); slot < count; ++slot) {
            FPositionToIndex.push_back(static_cast<TColumnIndex>(slot));
        }
        return;
    }
    // Shrinking: keep the surviving indices in their order, once each, and
    // append the ones that went missing.
    std::vector<bool> seen(count, false);
    std::vector<TColumnIndex> compact;
    compact.reserve(count);
    for (TColumnIndex entry : FPositionToIndex) {
        if (entry >= 0 && static_cast<std::size_t>(entry) < count && !seen[static_cast<std::size_t>(entry)]) {
            seen[static_cast<std::size_t>(entry)] = true;
            compact.push_back(entry);
        }
    }
    for (std::size_t index = 0; index < count; ++index) {
        if (!seen[index]) {
            compact.push_back(static_cast<TColumnIndex>(index));
        }
    }
    FPositionToIndex = std::move(compact);
}

void TDataTreeColumns::MovePosition(TDataTreeColumn* column, TColumnPosition position)
{
    const TColumnPosition old = column->FPosition;
    // Out-of-range positions leave the map unchanged. FPosition itself is not updated here.
    if (position == old || old >= FPositionToIndex.size() || position >= FPositionToIndex.size()) {
        return;
    }
    const auto first = FPositionToIndex.begin();
    if (old < position) {
        // Moving right: [a,b,c,d] with b going from 1 to 3 becomes [a,c,d,b]. Moving left, d going
        // from 3 to 1 gives [a,d,b,c].
        std::rotate(first + old, first + old + 1, first + position + 1);
    } else {
        std::rotate(first + position, first + old, first + old + 1);
    }
    FPositionToIndex[position] = column->FIndex;
}

void TDataTreeColumns::UpdatePositions(bool force)
{
    TBaseDataTree* tree = TreeView();
    // Nothing runs while the tree is destroyed or a fix is pending. Inside an update it also
    // waits, unless forced.
    if (tree->IsDestroying() || FNeedPositionsFix || (!force && UpdateCount() > 0)) {
        return;
    }
    // Lefts stop at the largest int rather than wrap past it.
    std::int64_t left = 0;
    for (std::size_t slot = 0; slot < FPositionToIndex.size(); ++slot) {
        const TColumnIndex index = FPositionToIndex[slot];
        if (!IsValidColumn(index)) {
            continue;
        }
        TDataTreeColumn* column = Items(index);
        column->FPosition = static_cast<TColumnPosition>(slot);
        column->FLeft = static_cast<int>(left);
        // Hidden columns take no width, so they share the left of the next column. For example,
        // visible 100, hidden 80 and visible 50 get lefts 0, 100 and 100.
        if (column->IsVisible()) {
            left = std::min<std::int64_t>(left + column->FWidth, std::numeric_limits<int>::max());
        }
    }
    tree->UpdateHorizontalScrollBar(false);
}

void TDataTreeColumns::FixPositions()
{
    std::vector<TDataTreeColumn*> sorted;
    sorted.reserve(static_cast<std::size_t>(Count()));
    for (TColumnIndex i = 0; i < Count(); ++i) {
        sorted.push_back(Items(i));
    }
    // Ties on a requested position go to the lower index. For example, two columns both asking for
    // 0 keep their index order, and the ranks then become positions 0..n-1.
    std::stable_sort(sorted.begin(), sorted.end(), [](const TDataTreeColumn* a, const TDataTreeColumn* b) {
        return a->FPosition != b->FPosition ? a->FPosition < b->FPosition : a->FIndex < b->FIndex;
    });
    FPositionToIndex.resize(sorted.size());
    for (std::size_t rank = 0; rank < sorted.size(); ++rank) {
        FPositionToIndex[rank] = sorted[rank]->FIndex;
        sorted[rank]->FPosition = static_cast<TColumnPosition>(rank);
    }
    FNeedPositionsFix = false;
    UpdatePositions(true);
}

void TDataTreeColumns::ReorderColumns(bool reverse)
{
    FPositionToIndex.resize(static_cast<std::size_t>(Count()));
    for (int i = 0; i < Count(); ++i) {
        // With 3 columns, reverse gives [2,1,0]; otherwise the display order matches the index
        // order.
        FPositionToIndex[static_cast<std::size_t>(i)] = reverse ? Count() - i - 1 : i;
    }
    UpdatePositions(true);
}

void TDataTreeColumns::Update(plat::TCollectionItem* item)
{
    // Set during Clear, Assign and destruction, so item changes made then cause no layout work.
    if (FClearing) {
        return;
    }
    InitializePositionArray();
    // While loading, layout waits for FixPositions, which sorts by the stored positions.
    if (TreeLoading()) {
        FNeedPositionsFix = true;
    } else {
        UpdatePositions(false);
    }
    // A collection with columns always gets a main column, defaulting to 0.
    if (Count() > 0 && FHeader->FMainColumn < 0) {
        FHeader->SetMainColumn(0);
    }
    if (TreeLoading() || FHeader->FStates.Contains(hsLoading)) {
        return;
    }
    if (FHeader->FOptions.Contains(hoAutoResize)) {
        AdjustAutoSize(InvalidColumn, false);
    }
    // A change to one column repaints only its header cell. A change to the whole collection
    // updates the scroll bar and repaints the header and the tree.
    if (item != nullptr) {
        FHeader->Invalidate(static_cast<TDataTreeColumn*>(item)->FIndex);
    } else if (TreeHasWindow()) {
        TBaseDataTree* tree = TreeView();
        tree->UpdateHorizontalScrollBar(false);
        FHeader->Invalidate();
        tree->Invalidate();
    }
}

int TDataTreeColumns::WalkStart(plat::TPoint point, bool relative) const
{
    const TBaseDataTree* tree = TreeView();
    int start = 0;
    // A point inside the fixed area is walked unscrolled; any other relative point is shifted by
    // the scroll offset.
    if (relative && point.X >= GetVisibleFixedWidth()) {
        start = -tree->EffectiveOffsetX();
    }
    if (tree->UseRightToLeftAlignment()) {
        start += tree->ComputeRTLOffset(true);
    }
    return start;
}

TColumnIndex TDataTreeColumns::ColumnFromPosition(plat::TPoint point, bool relative) const
{
    // Points left of the control or outside its height give InvalidColumn.
    if (point.X < 0 || point.Y < 0 || point.Y > TreeView()->Height()) {
        return InvalidColumn;
    }
    std::int64_t right = WalkStart(point, relative);
    // Visible columns are walked in display order. For example, from a start of 0 with widths 100
    // and 50, X 120 gives the second column.
    for (TColumnIndex index : FPositionToIndex) {
        const TDataTreeColumn* column = Items(index);
        if (!column->IsVisible()) {
            continue;
        }
        right += column->FWidth;
        if (point.X < right) {
            return index;
        }
    }
    return InvalidColumn;
}

TColumnIndex TDataTreeColumns::ColumnFromPosition(TColumnPosition positionIndex) const
{
    // A position past the map's end gives NoColumn.
    return positionIndex < FPositionToIndex.size() ? FPositionToIndex[positionIndex] : NoColumn;
}

TColumnIndex TDataTreeColumns::GetColumnAndBounds(plat::TPoint point, int& left, int& right, bool relative) const
{
    // The walk runs in 64 bits; the bounds keep the nearest 32-bit values.
    std::int64_t columnLeft = WalkStart(point, relative);
    std::int64_t columnRight = columnLeft;
    TColumnIndex result = InvalidColumn;
    for (TColumnIndex index : FPositionToIndex) {
        const TDataTreeColumn* column = Items(index);
        if (!column->IsVisible()) {
            continue;
        }
        columnRight = columnLeft + column->FWidth;
        // Left of the column at position 0: no column. Behind a hidden first
        // column the first visible one takes such a point.
        if (index == FPositionToIndex.front() && point.X < columnLeft) {
            break;
        }
        if (point.X < columnRight) {
            result = index;
            break;
        }
        columnLeft = columnRight;
    }
    // With no column hit, the bounds hold the walk's end. For example, widths 100 and 50 with X
    // 200 give left and right both 150.
    left = plat::SaturateInt(columnLeft);
    right = plat::SaturateInt(columnRight);
    return result;
}

void TDataTreeColumns::GetColumnBounds(TColumnIndex column, int& left, int& right) const
{
    const TBaseDataTree* tree = TreeView();
    // A negative column stands for the whole client width.
    if (column < 0) {
        left = 0;
        right = tree->ClientWidth();
        return;
    }
    const TDataTreeColumn* item = Items(column);
    // Left() applies the scroll offset unless the column is visible and fixed.
    std::int64_t columnLeft = item->Left();
    std::int64_t columnRight = columnLeft + item->FWidth;
    if (tree->UseRightToLeftAlignment()) {
        const int offset = tree->ComputeRTLOffset(true);
        columnLeft += offset;
        columnRight += offset;
    }
    left = plat::SaturateInt(columnLeft);
    right = plat::SaturateInt(columnRight);
}

TColumnIndex TDataTreeColumns::GetFirstColumn() const
{
    // This is the column at position 0, whether visible or not.
    return FPositionToIndex.empty() ? InvalidColumn : FPositionToIndex.front();
}

TColumnIndex TDataTreeColumns::GetFirstVisibleColumn(bool considerAllowFocus) const
{
    // During an update or while loading, no visible column is reported.
    if (UpdateCount() > 0 || TreeLoading()) {
        return InvalidColumn;
    }
    for (TColumnIndex index : FPositionToIndex) {
        const TDataTreeColumn* column = Items(index);
        if (column->IsVisible() && (!considerAllowFocus || column->FOptions.Contains(coAllowFocus))) {
            return index;
        }
    }
    return InvalidColumn;
}

TColumnIndex TDataTreeColumns::GetLastVisibleColumn(bool considerAllowFocus) const
{
    if (UpdateCount() > 0 || TreeLoading()) {
        return InvalidColumn;
    }
    for (auto it = FPositionToIndex.rbegin(); it != FPositionToIndex.rend(); ++it) {
        const TDataTreeColumn* column = Items(*it);
        if (column->IsVisible() && (!considerAllowFocus || column->FOptions.Contains(coAllowFocus))) {
            return *it;
        }
    }
    return InvalidColumn;
}

TColumnIndex TDataTreeColumns::GetNextColumn(TColumnIndex column) const
{
    if (column < 0 || !IsValidColumn(column)) {
        return InvalidColumn;
    }
    const TColumnPosition position = Items(column)->FPosition;
    // Visibility is not checked: this is simply the column at the next position.
    if (position + 1 >= FPositionToIndex.size()) {
        return InvalidColumn;
    }
    return FPositionToIndex[position + 1];
}

TColumnIndex TDataTreeColumns::GetPreviousColumn(TColumnIndex column) const
{
    if (column < 0 || !IsValidColumn(column)) {
        return InvalidColumn;
    }
    const TColumnPosition position = Items(column)->FPosition;
    // Position 0 has no previous column.
    if (position == 0 || position > FPositionToIndex.size()) {
        return InvalidColumn;
    }
    const TColumnIndex result = FPositionToIndex[position - 1];
    TreeAssert(result != column, "The previous column must not have the same position as the given column.");
    return result;
}

TColumnIndex TDataTreeColumns::GetNextVisibleColumn(TColumnIndex column, bool considerAllowFocus) const
{
    // Stepping goes by position, skipping hidden and, when asked, unfocusable columns, until none
    // remain.
    for (column = GetNextColumn(column); column != InvalidColumn; column = GetNextColumn(column)) {
        const TDataTreeColumn* item = Items(column);
        if (item->IsVisible() && (!considerAllowFocus || item->FOptions.Contains(coAllowFocus))) {
            break;
        }
    }
    return column;
}

TColumnIndex TDataTreeColumns::GetPreviousVisibleColumn(TColumnIndex column, bool considerAllowFocus) const
{
    for (column = GetPreviousColumn(column); column != InvalidColumn; column = GetPreviousColumn(column)) {
        const TDataTreeColumn* item = Items(column);
        if (item->IsVisible() && (!considerAllowFocus || item->FOptions.Contains(coAllowFocus))) {
            break;
        }
    }
    return column;
}

TColumnsArray TDataTreeColumns::GetVisibleColumns() const
{
    TColumnsArray visible;
    for (TColumnIndex index : FPositionToIndex) {
        if (IsValidColumn(index) && Items(index)->IsVisible()) {
            visible.push_back(Items(index));
        }
    }
    return visible;
}

int TDataTreeColumns::GetVisibleFixedWidth() const
{
    std::int64_t width = 0;
    for (TColumnIndex i = 0; i < Count(); ++i) {
        const TDataTreeColumn* column = Items(i);
        if (column->IsVisible() && column->IsFixed()) {
            // The sum runs in 64 bits and is saturated to an int.
            width += column->FWidth;
        }
    }
    return plat::SaturateInt(width);
}

int TDataTreeColumns::GetScrollWidth() const
{
    long long sum = 0;
    int count = 0;
    for (TColumnIndex i = 0; i < Count(); ++i) {
        const TDataTreeColumn* column = Items(i);
        if (column->IsVisible() && !column->IsFixed()) {
            sum += column->FWidth;
            ++count;
        }
    }
    // With no visible scrolling column, the tree's indent is the step.
    if (count == 0) {
        return TreeView()->Indent();
    }
    // Halves round to even.
    return static_cast<int>(std::nearbyint(static_cast<double>(sum) / count));
}

int TDataTreeColumns::TotalWidth() const
{
    if (Count() == 0 || FPositionToIndex.empty()) {
        return 0;
    }
    TColumnIndex last = FPositionToIndex.back();
    if (!IsValidColumn(last)) {
        return 0;
    }
    // A hidden last column does not count; the last visible one before it ends the total.
    if (!Items(last)->IsVisible()) {
        last = GetPreviousVisibleColumn(last);
        if (last == InvalidColumn) {
            return 0;
        }
    }
    const TDataTreeColumn* column = Items(last);
    // FLeft already sums the visible widths before this column, so its right edge is the total
    // width.
    return plat::Plus(column->FLeft, column->FWidth);
}

namespace {

// Moves the pixels of strip (window coordinates) dx to the side, within strip.
void ScrollStrip(plat::TDeviceContext* dc, const plat::TRect& strip, int dx)
{
    const int width = static_cast<int>(strip.Width()) - std::abs(dx);
    if (dx == 0 || width <= 0 || strip.IsEmpty()) {
        return;
    }
    // For strip 0..100 and dx 5, 95 pixels are copied from 0 to 5. For dx -5 they are copied from
    // 5 to 0.
    const int from = dx > 0 ? static_cast<int>(strip.Left) : static_cast<int>(strip.Left) - dx;
    dc->BitBlt(from + dx, static_cast<int>(strip.Top), width, static_cast<int>(strip.Height()), dc, from,
               static_cast<int>(strip.Top), plat::SRCCOPY);
}

} // namespace

void TDataTreeColumns::AnimatedResize(TColumnIndex column, int newWidth)
{
    if (!IsValidColumn(column)) {
        return;
    }
    TDataTreeColumn* item = Items(column);
    // Only the column's own limits apply here; SetWidth below applies the fixed-area rule.
    newWidth = std::min(std::max(newWidth, item->FMinWidth), item->FMaxWidth);
    if (newWidth == item->FWidth) {
        return;
    }
    TBaseDataTree* tree = TreeView();
    const bool animated = !FHeader->FOptions.Contains(hoDisableAnimatedResize) &&
                          !item->FOptions.Contains(coDisableAnimatedResize) && tree->HandleAllocated();
    // Without animation there is no DC, and only the final SetWidth runs.
    plat::HDC dc = animated ? plat::GetWindowDC(tree->Handle()) : nullptr;
    if (dc != nullptr) {
        TryFinally(
            [&] {
                // What lies right of the column's border, in the header band
                // and in the client area, follows the border in 32 steps. The
                // border is taken unscrolled, where it lies in the columns'
                // own coordinates.
                constexpr int steps = 32;
                // Integer division: a change of 64 gives 2 per step, and any change below 32 gives
                // 0, so nothing moves before SetWidth.
                const int stepSize = (newWidth - item->FWidth) / steps;
                const plat::TRect headerRect = tree->HeaderRect();
                const plat::TRect client = plat::GetClientAreaInWindow(tree->Handle());
                const int border =
                    plat::SaturateInt(std::int64_t{headerRect.Left} + item->FLeft + item->FWidth);
                const int end = static_cast<int>(headerRect.Left) + tree->ClientWidth();
                plat::TRect headerStrip = plat::Rect(border, headerRect.Top, end, headerRect.Bottom);
                plat::TRect clientStrip = plat::Rect(border, client.Top, end, client.Top + tree->ClientHeight());
                // When growing, the first stepSize pixels right of the border are painted in the
                // tree's colour.
                if (stepSize > 0) {
                    plat::TLogBrush brush;
                    brush.Color = plat::ToColorRef(plat::ColorToRGB(tree->Color()));
                    dc->FillRect(plat::Rect(border, clientStrip.Top, border + stepSize, clientStrip.Bottom), brush);
                } else {
                    // When shrinking, the strips start |stepSize| left of the border, so the
                    // content on the right is drawn over the column's end.
                    headerStrip.Left += stepSize;
                    clientStrip.Left += stepSize;
                }
                for (int step = 0; step < steps; ++step) {
                    ScrollStrip(dc, headerStrip, stepSize);
                    // The strip's start follows the moving border but never passes its right end.
                    headerStrip.Left = std::min(headerStrip.Left + stepSize, headerStrip.Right);
                    ScrollStrip(dc, clientStrip, stepSize);
                    clientStrip.Left = std::min(clientStrip.Left + stepSize, clientStrip.Right);
                    // Each of the 32 steps pauses through SleepFor(1).
                    SleepFor(1);
                }
            },
            [&] { plat::ReleaseDC(tree->Handle(), dc); });
    }
    // The real width is set through SetWidth whether or not the animation ran, so its rules and
    // events apply.
    item->SetWidth(newWidth);
}

} // namespace qel
