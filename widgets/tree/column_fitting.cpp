// Column widths the data tree works out itself: the auto-size column that
// takes the client width the others leave, fitting columns to their content,
// spring columns sharing a change of the header's width, and the
// proportional resize that keeps the fixed columns within their share.
#include "widgets/tree/base_data_tree.h"

#include "platform/canvas/canvas.h"
#include "widgets/tree/try_finally.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qel {

// ---- the auto-size column ----

void TDataTreeColumns::AdjustAutoSize(TColumnIndex, bool force)
{
    if (Count() == 0) {
        return;
    }
    // A stored auto-size index outside 0..Count()-1 falls back to the last column; the first
    // parameter is not used, so the column is always the one picked here.
    TColumnIndex index = FHeader->FAutoSizeIndex;
    if (index < 0 || index >= Count()) {
        index = Count() - 1;
    }
    TDataTreeColumn* column = Items(index);
    TBaseDataTree* tree = TreeView();
    // Before a window handle exists the whole control width stands in for the client width.
    long long width = tree->HandleAllocated() ? tree->ClientWidth() : tree->Width();
    // Every visible column but the chosen one gives up its width, so the chosen one gets the rest;
    // for example a client width of 500 with other visible columns of 120 and 180 leaves 200,
    // before the limits apply.
    for (TColumnIndex i = 0; i < Count(); ++i) {
        const TDataTreeColumn* each = Items(i);
        if (each != column && each->IsVisible()) {
            width -= each->FWidth;
        }
    }
    // MinWidth wins when the two limits conflict.
    width = std::max<long long>(std::min<long long>(width, column->FMaxWidth), column->FMinWidth);
    // Without force, an unchanged width ends here and no resize handling or notification runs.
    if (!force && width == column->FWidth) {
        return;
    }
    column->FLastWidth = column->FWidth;
    column->FWidth = static_cast<int>(width);
    // Positions are refreshed before DoColumnResize runs, so the resize handling already sees the
    // new layout.
    UpdatePositions(false);
    // Updating/Updated are paired only when this call began the update, so an outer update that is
    // already running is not ended here.
    const bool wasUpdating = tree->ComponentState().Contains(plat::csUpdating);
    if (!wasUpdating) {
        tree->Updating();
    }
    TryFinally([&] { tree->DoColumnResize(index); },
               [&] {
                   if (!wasUpdating) {
                       tree->Updated();
                   }
               });
}

// ---- fitting to the content ----

void TDTHeader::AutoFitColumns()
{
    // Animation is used only while the tree is not updating; the fit kind follows each column's
    // option and the range covers every position.
    AutoFitColumns(!FOwner->IsUpdating(), smaUseColumnOption, -1, -1);
}

void TDTHeader::AutoFitColumns(bool animated, TSmartAutoFitType smartAutoFitType, int rangeStartCol,
                               int rangeEndCol)
{
    // A negative start becomes 0 and a negative end means the last position; with 5 columns a
    // range of 2..9 becomes 2..4, and with no columns the end is -1, so the next check returns.
    const int count = FColumns->Count();
    rangeStartCol = std::max(rangeStartCol, 0);
    rangeEndCol = rangeEndCol < 0 ? count - 1 : std::min(rangeEndCol, count - 1);
    if (rangeEndCol < rangeStartCol) {
        return;
    }
    TBaseDataTree* tree = FOwner;
    // The operation and FDoingAutoFitColumns stay set for the whole run and are cleared in the
    // finally part even if a handler throws.
    tree->BeginOperation(okAutoFitColumns);
    FDoingAutoFitColumns = true;
    TryFinally(
        [&] {
            if (tree->OnBeforeAutoFitColumns) {
                tree->OnBeforeAutoFitColumns(this, smartAutoFitType);
            }
            for (int position = rangeStartCol; position <= rangeEndCol; ++position) {
                // The range is walked in display positions, each mapped back to a column index.
                const TColumnIndex index = FColumns->ColumnFromPosition(static_cast<TColumnPosition>(position));
                if (!FColumns->IsValidColumn(index)) {
                    continue;
                }
                TDataTreeColumn* column = FColumns->Items(index);
                const TDTColumnOptions options = column->Options();
                // Hidden columns and columns that may not be resized keep their width.
                if (!options.Contains(coVisible) || !options.Contains(coResizable)) {
                    continue;
                }
                // The run's fit kind measures; what the handler makes of its
                // copy stays with it.
                TSmartAutoFitType columnType = smartAutoFitType;
                // A veto skips only this column; once the operation is canceled, every later
                // column is skipped too, but the loop and the after-handler still run.
                if (!DoBeforeAutoFitColumn(index, columnType) || tree->OperationCanceled()) {
                    continue;
                }
                const bool smart = smartAutoFitType == smaAllColumns ||
                                   (smartAutoFitType == smaUseColumnOption && options.Contains(coSmartResize));
                const int width = tree->GetMaxColumnWidth(index, smart);
                // The animated path hands the target to AnimatedResize; the other path sets the
                // width at once.
                if (animated) {
                    FColumns->AnimatedResize(index, width);
                } else {
                    column->SetWidth(width);
                }
                DoAfterAutoFitColumn(index);
            }
            if (tree->OnAfterAutoFitColumns) {
                tree->OnAfterAutoFitColumns(this);
            }
        },
        [&] {
            // Invalidate repaints the tree after all widths are applied, whether the run finished
            // or threw.
            tree->EndOperation(okAutoFitColumns);
            tree->Invalidate();
            FDoingAutoFitColumns = false;
        });
}

int TBaseDataTree::GetMaxColumnWidth(TColumnIndex column, bool useSmartColumnWidth)
{
    const TDataTreeColumns& columns = FHeader->Columns();
    // A canceled operation measures nothing and reports the column's current width, or 0 for an
    // invalid column.
    if (OperationCanceled()) {
        return columns.IsValidColumn(column) ? columns.Items(column)->Width() : 0;
    }
    int result = 0;
    BeginOperation(okGetMaxColumnWidth);
    TryFinally(
        [&] {
            if (OnBeforeGetMaxColumnWidth) {
                OnBeforeGetMaxColumnWidth(FHeader.get(), column, useSmartColumnWidth);
            }
            PDataNode node = nullptr;
            PDataNode stop = nullptr;
            // Smart fitting measures only the nodes from TopNode through BottomNode; otherwise
            // every visible node from the first one is measured.
            if (useSmartColumnWidth) {
                node = TopNode();
                const PDataNode bottom = BottomNode();
                // With no bottom node the stop stays null and the walk runs to the last visible
                // node.
                stop = bottom != nullptr ? GetNextVisible(bottom) : nullptr;
            } else {
                node = GetFirstVisible();
            }
            // Summed in 64 bits; the width keeps the nearest 32-bit value.
            std::int64_t widest = 0;
            // The caption counts as a candidate: 2 × margin + caption width + 2, for example
            // margin 4 and caption 60 give 70.
            if (FHeader->Options().Contains(hoAutoResizeInclCaption) && columns.IsValidColumn(column)) {
                const TDataTreeColumn* item = columns.Items(column);
                widest = 2 * std::int64_t{item->Margin()} + item->CaptionWidth() + 2;
            }
            TDTOffsets offsets{};
            while (node != nullptr && node != stop && !OperationCanceled()) {
                // The label offset places the node's text inside the column and is added to the
                // text width below.
                GetOffsets(node, offsets, ofsLabel, column);
                const std::int64_t textWidth = std::int64_t{DoGetNodeWidth(node, column)} +
                                               DoGetNodeExtraWidth(node, column) +
                                               DoGetCellContentMargin(node, column).X;
                // A multi-line node's width is the column's own width: it
                // replaces what was found so far.
                if (column >= 0 && node->States.Contains(vsMultiline)) {
                    widest = textWidth;
                } else {
                    // For example a label offset of 40 and a text width of 100 make a candidate of
                    // 140.
                    widest = std::max(widest, offsets[ofsLabel] + textWidth);
                }
                node = GetNextVisible(node);
            }
            // One extra pixel leaves room for the vertical grid line.
            if (FOptions->PaintOptions().Contains(toShowVertGridLines)) {
                ++widest;
            }
            result = plat::SaturateInt(widest);
            // The after-handler receives the result once it has been clamped to 32 bits.
            if (OnAfterGetMaxColumnWidth) {
                OnAfterGetMaxColumnWidth(FHeader.get(), column, result);
            }
        },
        [&] { EndOperation(okGetMaxColumnWidth); });
    return result;
}

plat::TPoint TBaseDataTree::DoGetCellContentMargin(PDataNode node, TColumnIndex column, int marginType,
                                                   plat::TCanvas* canvas)
{
    // Margins come only from the before-cell-paint handler; without one there is none.
    if (!OnBeforeCellPaint) {
        return plat::Point(0, 0);
    }
    if (canvas == nullptr) {
        canvas = Canvas();
    }
    const plat::TRect cell = GetDisplayRect(node, column, true);
    plat::TRect content = cell;
    // The handler shrinks the content rectangle in the content-margin mode, and each margin is how
    // far a content edge moved in from the cell edge.
    DoBeforeCellPaint(canvas, node, column, cpmGetContentMargin, cell, content);
    const int left = content.Left - cell.Left;
    const int top = content.Top - cell.Top;
    const int right = cell.Right - content.Right;
    const int bottom = cell.Bottom - content.Bottom;
    // For example, a cell spanning 0..100 with content at 5..90 gives left 5 and right 10; type 1
    // returns left/top, type 2 right/bottom, any other type the sums, here 15.
    switch (marginType) {
    case 1:
        return plat::Point(left, top);
    case 2:
        return plat::Point(right, bottom);
    default:
        return plat::Point(left + right, top + bottom);
    }
}

// ---- spreading a width change ----

int TDTHeader::ResizeColumns(int changeBy, TColumnIndex rangeStartCol, TColumnIndex rangeEndCol,
                             TDTColumnOptions options)
{
    // A zero change, a negative end or an empty column list changes nothing and returns 0.
    if (changeBy == 0 || rangeEndCol < 0 || FColumns->Count() == 0) {
        return 0;
    }
    rangeStartCol = std::max(rangeStartCol, 0);
    rangeEndCol = std::min(rangeEndCol, FColumns->Count() - 1);
    if (rangeEndCol < rangeStartCol) {
        return 0;
    }
    // Growing moves each width toward MaxWidth and shrinking toward MinWidth, so each limit holds
    // the bound for the direction in play.
    const bool grow = changeBy > 0;
    const int sign = grow ? 1 : -1;
    // Odd pixels are handed out from the range's start when growing and from its end when
    // shrinking.
    const TColumnIndex startCol = grow ? rangeStartCol : rangeEndCol;
    const std::size_t count = static_cast<std::size_t>(rangeEndCol - rangeStartCol + 1);
    std::vector<int> widths(count);
    std::vector<int> limits(count);
    std::vector<TDataTreeColumn*> items(count);
    std::vector<bool> takesPart(count);
    for (std::size_t i = 0; i < count; ++i) {
        items[i] = FColumns->Items(rangeStartCol + static_cast<TColumnIndex>(i));
        widths[i] = items[i]->Width();
        limits[i] = grow ? items[i]->MaxWidth() : items[i]->MinWidth();
        // A column takes part only if its options contain every option passed in.
        takesPart[i] = (options * items[i]->Options()) == options;
    }
    const auto room = [&](std::size_t i) { return grow ? limits[i] - widths[i] : widths[i] - limits[i]; };
    const auto canChange = [&](std::size_t i) { return takesPart[i] && room(i) > 0; };
    int remaining = std::abs(changeBy);
    for (;;) {
        long long available = 0;
        int changeable = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (canChange(i)) {
                available += room(i);
                ++changeable;
            }
        }
        // Only when shrinking during header scaling and the room is short of the change: the
        // widest participating column's limit is lowered by a tenth, for example 50 to 45, and the
        // room is counted again, until that limit is 10 or less.
        if (available < std::abs(changeBy) && !grow && FStates.Contains(hsScaling)) {
            // Lower the widest column's limit by a tenth and look again.
            std::size_t widest = count;
            for (std::size_t i = 0; i < count; ++i) {
                if (takesPart[i] && (widest == count || widths[i] > widths[widest])) {
                    widest = i;
                }
            }
            if (widest != count && limits[widest] > 10) {
                limits[widest] -= limits[widest] / 10;
                continue;
            }
        }
        if (changeable == 0) {
            break;
        }
        // The change never exceeds the room left; for example 10 pixels over 3 changeable columns
        // give each 3 and leave 1 odd pixel, and a column with less room takes less, so the
        // shortfall stays in remaining for the next round.
        remaining = static_cast<int>(std::min<long long>(remaining, available));
        const int share = remaining / changeable;
        int rest = remaining % changeable;
        if (share > 0) {
            for (std::size_t i = 0; i < count; ++i) {
                if (canChange(i)) {
                    const int given = std::min(share, room(i));
                    widths[i] += sign * given;
                    remaining -= given;
                }
            }
        }
        // The odd pixels go one by one to columns that had no bonus pixel
        // the last time, so that repeated changes spread them.
        bool handedOut = true;
        while (rest > 0 && handedOut) {
            handedOut = false;
            // When a pass leaves pixels, every participating column's bonus flag flips, so on the
            // second pass columns that were passed over now qualify.
            for (int pass = 0; pass < 2 && rest > 0; ++pass) {
                for (TColumnIndex c = startCol; c >= rangeStartCol && c <= rangeEndCol && rest > 0; c += sign) {
                    const std::size_t i = static_cast<std::size_t>(c - rangeStartCol);
                    if (canChange(i) && items[i]->BonusPixel() != grow) {
                        widths[i] += sign;
                        items[i]->SetBonusPixel(grow);
                        --rest;
                        --remaining;
                        handedOut = true;
                    }
                }
                if (rest > 0) {
                    for (std::size_t i = 0; i < count; ++i) {
                        if (takesPart[i]) {
                            items[i]->SetBonusPixel(!items[i]->BonusPixel());
                        }
                    }
                }
            }
        }
        if (remaining <= 0) {
            break;
        }
        // The loop ends when a round gives no even share and hands out no odd pixel, so it cannot
        // spin.
        if (share == 0 && !handedOut) {
            break;
        }
    }
    int result = 0;
    // hsResizing is set only while the new widths are applied and is cleared even if SetWidth
    // throws.
    FStates.Include(hsResizing);
    TryFinally(
        [&] {
            for (std::size_t i = 0; i < count; ++i) {
                if (takesPart[i]) {
                    // The result is the signed total actually applied, which can be less than
                    // changeBy when the limits stop it.
                    result += widths[i] - items[i]->Width();
                    items[i]->SetWidth(widths[i]);
                }
            }
        },
        [&] { FStates.Exclude(hsResizing); });
    return result;
}

void TDTHeader::UpdateSpringColumns()
{
    const plat::TRect& headerRect = FOwner->HeaderRect();
    const int headerWidth = static_cast<int>(headerRect.Right - headerRect.Left);
    // Springs work only with hoAutoSpring set; while FLastWidth is 0 the call just records the
    // width.
    if (FOptions.Contains(hoAutoSpring) && FLastWidth != 0) {
        const float change = static_cast<float>(headerWidth - FLastWidth);
        if (change != 0) {
            float rest = std::fabs(change);
            int springs = 0;
            for (int i = 0; i < FColumns->Count(); ++i) {
                const TDTColumnOptions options = FColumns->Items(i)->Options();
                if (options.Contains(coVisible) && options.Contains(coAutoSpring)) {
                    ++springs;
                }
            }
            if (springs > 0) {
                // Each visible spring column gets an equal share of the change's size, and the
                // direction comes from its sign.
                const float part = rest / static_cast<float>(springs);
                for (int i = 0; i < FColumns->Count() && rest >= 0; ++i) {
                    TDataTreeColumn* column = FColumns->Items(i);
                    const TDTColumnOptions options = column->Options();
                    if (!options.Contains(coVisible) || !options.Contains(coAutoSpring)) {
                        continue;
                    }
                    // Fractions collect in each column's SpringRest: a change of 5 over 2 springs
                    // gives 2.5, so a column moves by 2 and keeps 0.5, which with the next share
                    // of 2.5 makes 3.
                    const float value = column->SpringRest() + part;
                    if (value >= 1) {
                        const int whole = static_cast<int>(std::trunc(value));
                        column->SetWidth(column->Width() + (change > 0 ? whole : -whole));
                    }
                    column->SetSpringRest(value - std::trunc(value));
                    rest -= part;
                }
            }
        }
    }
    // The header width is stored on every call, so the next call sees only the change since this
    // one.
    FLastWidth = headerWidth;
}

// ---- the header's limits ----

void TDTHeader::RecalculateHeader()
{
    // Nothing is recalculated while the tree or header loads or the tree is being destroyed.
    if (TreeLoading() || FOwner->IsDestroying() || FStates.Contains(hsLoading)) {
        return;
    }
    // Without a window the work is marked as needed through hsNeedScaling and returns.
    if (!TreeHasWindow()) {
        FStates.Include(hsNeedScaling);
        return;
    }
    // hsScaling lets ResizeColumns lower MinWidth limits while fixed columns are shrunk.
    FStates.Include(hsScaling);
    TryFinally(
        [&] {
            const int height = LimitHeight(FHeight);
            if (height != FHeight) {
                FHeight = height;
                FOwner->Invalidate();
            }
            UpdateNonClientArea();
            const TDTFixedAreaConstraints& limits = FFixedAreaConstraints;
            // When all four percentages are 0, only the height and non-client area are updated;
            // the finally part still clears both flags.
            if (limits.MinHeightPercent() == 0 && limits.MaxHeightPercent() == 0 &&
                limits.MinWidthPercent() == 0 && limits.MaxWidthPercent() == 0) {
                return;
            }
            for (TDataTreeColumn* column : FColumns->GetVisibleColumns()) {
                // Fixed columns below their MinWidth are first raised to it, so the fixed width
                // below counts at least their minimums.
                if (column->IsFixed() && column->FWidth < column->FMinWidth) {
                    column->FWidth = column->FMinWidth;
                }
            }
            const int fixedWidth = FColumns->GetVisibleFixedWidth();
            const int clientWidth = FOwner->ClientWidth();
            // For example a client width of 800 with a 25% maximum allows 200; fixed columns
            // totalling 260 give a target of 200, so they shrink by 60, and the maximum is checked
            // before the minimum.
            const int minFixed = clientWidth * limits.MinWidthPercent() / 100;
            const int maxFixed = clientWidth * limits.MaxWidthPercent() / 100;
            int target = -1;
            if (limits.MaxWidthPercent() > 0 && maxFixed < fixedWidth) {
                target = maxFixed;
            } else if (limits.MinWidthPercent() > 0 && fixedWidth < minFixed) {
                target = minFixed;
            }
            if (target >= 0) {
                // Only columns that are both visible and fixed take part in the resize.
                ResizeColumns(target - fixedWidth, 0, FColumns->Count() - 1, {coVisible, coFixed});
            }
            FColumns->UpdatePositions(false);
        },
        [&] {
            FStates.Exclude(hsScaling);
            FStates.Exclude(hsNeedScaling);
        });
}

} // namespace qel
