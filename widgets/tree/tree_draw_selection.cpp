// Selecting by drawing a rubber band in a multi-selection data tree: the
// band follows the mouse, and every row whose text box (or, simply, whose
// row) the band meets is selected, every row it leaves unselected again;
// with Ctrl held at the start the rows toggle instead.
#include "widgets/tree/base_data_tree.h"

#include "platform/canvas/image_list.h"
#include "widgets/tree/tree_drawing_utils.h"

#include <algorithm>

namespace qel {

namespace {

// Whether the box [left, right] x [top, bottom) meets r: touching edges count
// horizontally, not vertically.
bool Meets(std::int64_t left, std::int64_t right, std::int64_t top, std::int64_t bottom, const plat::TRect& r)
{
    return left <= r.Right && r.Left <= right && top < r.Bottom && r.Top < bottom;
}

} // namespace

// Moves only the band's free corner (Right, Bottom); Left and Top keep their values. The old
// corner is saved into FLastSelRect only while tsDrawSelecting is set, so before that state the
// previous last rect stays. Mouse coordinates become content coordinates by adding
// FEffectiveOffsetX and subtracting FOffsetY, then are clamped to 0..max(client size, scroll
// range). For example, y = 100 with FOffsetY = -40 gives Bottom 140 if the range allows it. The
// result tells the caller whether the band actually moved.
bool TBaseDataTree::UpdateDrawSelectionRect(int x, int y)
{
    if (FStates.Contains(tsDrawSelecting)) {
        FLastSelRect = FNewSelRect;
    }
    const std::int64_t maxX = std::max<std::int64_t>(ClientWidth(), FRangeX);
    const std::int64_t maxY = std::max<std::int64_t>(ClientHeight(), RangeY());
    FNewSelRect.Right = plat::SaturateInt(std::clamp<std::int64_t>(std::int64_t{x} + FEffectiveOffsetX, 0, maxX));
    FNewSelRect.Bottom = plat::SaturateInt(std::clamp<std::int64_t>(std::int64_t{y} - FOffsetY, 0, maxY));
    return FNewSelRect != FLastSelRect;
}

// Finds the horizontal strip the main column's text lives in, walks the rows the old or new band
// touches, and applies the selection changes. Nothing happens unless a band is being drawn and the
// root's TotalCount exceeds 2.
bool TBaseDataTree::HandleDrawSelection()
{
    if (FRoot->TotalCount <= 2 || !FStates.Contains(tsDrawSelecting)) {
        return false;
    }
    const plat::TRect oldRect = OrderRect(FLastSelRect);
    const plat::TRect newRect = OrderRect(FNewSelRect);
    // Empties the temp cache first, so it holds only the nodes this pass adds.
    ClearTempCache();
    const TColumnIndex mainColumn = HeaderMainColumn();
    const TDataTreeColumns& columns = FHeader->Columns();
    TBiDiMode bidi = BiDiMode();
    TAlignment alignment = FAlignment;
    // Without columns, the strip spans the whole client width starting at the horizontal scroll
    // offset.
    std::int64_t nodeLeft = FEffectiveOffsetX;
    std::int64_t nodeRight = nodeLeft + ClientWidth();
    // The main column's direction and alignment apply whenever it is valid. Its left and width
    // replace the strip only when the header uses columns.
    if (mainColumn >= 0 && columns.IsValidColumn(mainColumn)) {
        const TDataTreeColumn* column = columns.Items(mainColumn);
        bidi = column->BiDiMode();
        alignment = column->Alignment();
    }
    if (FHeader->UseColumns() && columns.IsValidColumn(mainColumn)) {
        const TDataTreeColumn* column = columns.Items(mainColumn);
        nodeLeft = std::int64_t{column->Left()} + FEffectiveOffsetX;
        nodeRight = nodeLeft + column->Width();
    }
    const int left = plat::SaturateInt(nodeLeft);
    const int right = plat::SaturateInt(nodeRight);
    // The right-to-left walk mirrors the left-to-right one. Both fill the temp cache with rows to
    // add and remove rows straight from the selection.
    const bool result = bidi == bdLeftToRight
                            ? CollectSelectedNodesLTR(mainColumn, left, right, alignment, oldRect, newRect)
                            : CollectSelectedNodesRTL(mainColumn, left, right, alignment, oldRect, newRect);
    if (result) {
        // PackSelection runs after the removals, before the cached nodes are added.
        PackSelection();
        if (FTempNodeCount > 0) {
            // The flag is dropped before clearing, so the old selection is cleared only on the
            // first pass that adds rows. Later passes in the same band keep what earlier passes
            // added.
            if (FStates.Contains(tsClearOnNewSelection)) {
                DoStateChange({}, {tsClearOnNewSelection});
                ClearSelection(false);
            }
            AddToSelection(FTempNodeCache, static_cast<int>(FTempNodeCount), false);
            ClearTempCache();
        }
        // Change(nullptr) is called only when some row's state differed between the two bands.
        Change(nullptr);
    }
    return result;
}

// Walks visible rows from the one under the higher top of the two bands until a row starts below
// their lower bottom. Each row's text box is tested against both bands, and only rows whose state
// differs between them are touched.
bool TBaseDataTree::CollectSelectedNodesLTR(TColumnIndex mainColumn, int nodeLeft, int nodeRight,
                                            TAlignment alignment, const plat::TRect& oldRect,
                                            const plat::TRect& newRect)
{
    const bool withCtrl = FDrawSelShiftState.Contains(plat::ssCtrl);
    const TDataTreeColumns& columns = FHeader->Columns();
    // Auto-spanning widens a row's box over empty neighbouring columns. It needs the header to use
    // columns.
    const bool autoSpan = FHeader->UseColumns() && FOptions->AutoOptions().Contains(toAutoSpanColumns);
    const bool simple = FOptions->SelectionOptions().Contains(toSimpleDrawSelection) ||
                        FOptions->SelectionOptions().Contains(toFullRowSelect);
    int top = 0;
    // Starting from the union's top lets rows the band has just left be found too, not only rows
    // it now covers.
    PDataNode run = GetNodeAt(0, std::min(oldRect.Top, newRect.Top), false, top);
    if (run == nullptr) {
        return false;
    }
    TDTOffsets offsets{};
    // The label offset is taken once for the first row. Later rows get it by shifting with their
    // level.
    GetOffsets(run, offsets, ofsLabel, mainColumn);
    const std::int64_t bottomLimit = std::max(oldRect.Bottom, newRect.Bottom);
    std::int64_t currentTop = top;
    std::int64_t labelLeft = offsets[ofsLabel];
    bool result = false;
    while (run != nullptr) {
        const std::int64_t currentBottom = currentTop + run->fNodeHeight;
        std::int64_t textLeft = nodeLeft + labelLeft;
        bool inOld = false;
        bool inNew = false;
        // In simple mode the box runs from the text start to the right without limit. A row counts
        // when the band overlaps it vertically and reaches past the text start.
        if (simple) {
            const int total = columns.TotalWidth();
            inOld = oldRect.Top < currentBottom && currentTop < oldRect.Bottom && textLeft < oldRect.Right &&
                    (!FHeader->UseColumns() || oldRect.Left < total);
            inNew = newRect.Top < currentBottom && currentTop < newRect.Bottom && textLeft < newRect.Right &&
                    (!FHeader->UseColumns() || newRect.Left < total);
        } else {
            std::int64_t currentRight = nodeRight;
            if (autoSpan && columns.IsValidColumn(mainColumn)) {
                // Extends the box across following visible left-to-right columns for as long as
                // this row's cell there is empty.
                for (TColumnIndex next = columns.GetNextVisibleColumn(mainColumn);
                     next >= 0 && columns.Items(next)->BiDiMode() == bdLeftToRight && DoGetCellIsEmpty(run, next);
                     next = columns.GetNextVisibleColumn(next)) {
                    currentRight += columns.Items(next)->Width();
                }
            }
            // When both bands start at or left of the text start and the text is left-justified,
            // the band meets the box exactly when it reaches textLeft. The node width is then not
            // needed, and its call is skipped.
            if (textLeft < oldRect.Left || textLeft < newRect.Left || alignment != taLeftJustify) {
                const std::int64_t nodeWidth = DoGetNodeWidth(run, mainColumn);
                if (nodeWidth < currentRight - textLeft) {
                    // The box shrinks to the node width inside textLeft..currentRight. For
                    // example, textLeft 100, currentRight 300 and width 80 give 160..240 when
                    // centred, and 220..300 when right-aligned.
                    switch (alignment) {
                    case taLeftJustify:
                        currentRight = textLeft + nodeWidth;
                        break;
                    case taCenter:
                        textLeft = (textLeft + currentRight - nodeWidth) / 2;
                        currentRight = textLeft + nodeWidth;
                        break;
                    default:
                        textLeft = currentRight - nodeWidth;
                        break;
                    }
                }
            }
            inOld = Meets(textLeft, currentRight, currentTop, currentBottom, oldRect);
            inNew = Meets(textLeft, currentRight, currentTop, currentBottom, newRect);
        }
        // A row is touched only when it entered or left the band. With Ctrl from the start, it
        // flips: selected rows are removed now, and unselected rows are cached to be added.
        // Without Ctrl, entering adds and leaving removes.
        if (inOld != inNew) {
            result = true;
            if (withCtrl) {
                if (run->States.Contains(vsSelected)) {
                    InternalRemoveFromSelection(run);
                } else {
                    AddToTempCache(run);
                }
            } else if (inNew) {
                AddToTempCache(run);
            } else {
                InternalRemoveFromSelection(run);
            }
        }
        currentTop = currentBottom;
        const PDataNode next = GetNextVisible(run, true);
        if (next == nullptr) {
            break;
        }
        // The next row's label start moves by FIndent for each level of depth difference between
        // the two rows.
        labelLeft += std::int64_t{GetLevelDifference(run, next)} * FIndent;
        run = next;
        // This test comes after advancing, so a row starting exactly at the bottom limit is still
        // visited.
        if (currentTop > bottomLimit) {
            break;
        }
    }
    return result;
}

// Mirror of the left-to-right walk. Text ends at a right edge computed from the row's depth, and
// auto-span grows the box leftwards.
bool TBaseDataTree::CollectSelectedNodesRTL(TColumnIndex mainColumn, int nodeLeft, int nodeRight,
                                            TAlignment alignment, const plat::TRect& oldRect,
                                            const plat::TRect& newRect)
{
    // Left and right alignment swap so the cases below read in the visual sense.
    alignment = alignment == taLeftJustify ? taRightJustify : alignment == taRightJustify ? taLeftJustify : alignment;
    const bool withCtrl = FDrawSelShiftState.Contains(plat::ssCtrl);
    const TDataTreeColumns& columns = FHeader->Columns();
    const bool autoSpan = FHeader->UseColumns() && FOptions->AutoOptions().Contains(toAutoSpanColumns);
    // Here only toSimpleDrawSelection selects the simple test. That test is purely vertical.
    const bool simple = FOptions->SelectionOptions().Contains(toSimpleDrawSelection);
    int top = 0;
    PDataNode run = GetNodeAt(0, std::min(oldRect.Top, newRect.Top), false, top);
    if (run == nullptr) {
        return false;
    }
    const std::int64_t bottomLimit = std::max(oldRect.Bottom, newRect.Bottom);
    std::int64_t currentTop = top;
    const std::int64_t level =
        std::int64_t{GetNodeLevel(run)} + (FOptions->PaintOptions().Contains(toShowRoot) ? 1 : 0);
    // Right end of the text area for the first row. For example, nodeRight 400, FMargin 4, level 2
    // and FIndent 18 give 400 - (4 + 36) = 364.
    std::int64_t textRightBase = nodeRight - (FMargin + level * FIndent);
    bool result = false;
    while (run != nullptr) {
        const std::int64_t currentBottom = currentTop + run->fNodeHeight;
        bool inOld = false;
        bool inNew = false;
        if (simple) {
            inOld = oldRect.Top < currentBottom && currentTop < oldRect.Bottom;
            inNew = newRect.Top < currentBottom && currentTop < newRect.Bottom;
        } else {
            std::int64_t textRight = textRightBase;
            // The check image, the normal image and, if any can appear, the state image all sit
            // right of the text and are subtracted in turn.
            if (FOptions->MiscOptions().Contains(toCheckSupport) && FCheckImages != nullptr &&
                run->CheckType != ctNone) {
                textRight -= std::int64_t{FCheckImages->Width()} + FImagesMargin;
            }
            textRight -= GetImageSize(run, ikNormal, mainColumn, true).cx;
            if (FStateImages != nullptr || OnGetImageEx) {
                textRight -= GetImageSize(run, ikState, mainColumn, true).cx;
            }
            std::int64_t currentLeft = nodeLeft;
            if (autoSpan && columns.IsValidColumn(mainColumn)) {
                // Extends left across previous visible right-to-left columns whose cells in this
                // row are empty.
                for (TColumnIndex previous = columns.GetPreviousVisibleColumn(mainColumn);
                     previous >= 0 && columns.Items(previous)->BiDiMode() != bdLeftToRight &&
                     DoGetCellIsEmpty(run, previous);
                     previous = columns.GetPreviousVisibleColumn(previous)) {
                    currentLeft -= columns.Items(previous)->Width();
                }
            }
            // When both bands reach the text's right end and the text is right-justified, the node
            // width cannot change the outcome, so its call is skipped.
            const bool bothReach = textRight <= oldRect.Right && textRight <= newRect.Right;
            if (!(bothReach && alignment == taRightJustify)) {
                const std::int64_t nodeWidth = DoGetNodeWidth(run, mainColumn);
                if (nodeWidth < textRight - currentLeft) {
                    switch (alignment) {
                    case taRightJustify:
                        currentLeft = textRight - nodeWidth;
                        break;
                    case taCenter:
                        currentLeft = (currentLeft + textRight - nodeWidth) / 2;
                        textRight = currentLeft + nodeWidth;
                        break;
                    default:
                        textRight = currentLeft + nodeWidth;
                        break;
                    }
                }
            }
            inOld = Meets(currentLeft, textRight, currentTop, currentBottom, oldRect);
            inNew = Meets(currentLeft, textRight, currentTop, currentBottom, newRect);
        }
        if (inOld != inNew) {
            result = true;
            if (withCtrl) {
                if (run->States.Contains(vsSelected)) {
                    InternalRemoveFromSelection(run);
                } else {
                    AddToTempCache(run);
                }
            } else if (inNew) {
                AddToTempCache(run);
            } else {
                InternalRemoveFromSelection(run);
            }
        }
        currentTop = currentBottom;
        const PDataNode next = GetNextVisible(run, true);
        if (next == nullptr) {
            break;
        }
        // Deeper rows end further left, by FIndent per level of difference.
        textRightBase -= std::int64_t{GetLevelDifference(run, next)} * FIndent;
        run = next;
        if (currentTop > bottomLimit) {
            break;
        }
    }
    return result;
}

} // namespace qel
