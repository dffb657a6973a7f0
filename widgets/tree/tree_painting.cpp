// The data tree's painting pipeline: the window paint, the row walk that
// paints each visible row into a row bitmap cell by cell and copies it to
// the target, the row erase, the cell preparation (column colour,
// selection, focus mark), grid lines, the drop mark, the strip below the
// last row and the empty-list message, with the paint events around them.
#include "widgets/tree/base_data_tree.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/device_context.h"
#include "platform/canvas/gdi_constants.h"
#include "platform/canvas/graphics_objects.h"
#include "platform/canvas/image_list.h"
#include "platform/canvas/region.h"
#include "platform/controls/virtual_keys.h"
#include "platform/controls/window_input.h"
#include "platform/controls/window_paint.h"
#include "widgets/tree/tree_drawing_utils.h"
#include "widgets/tree/try_finally.h"

#include <algorithm>
#include <cmath>

namespace qel {

// Paint turns the canvas clip into one or two windows in the tree's virtual coordinates and hands
// each to PaintTree: one for the fixed columns and one for the scrolled rest. PaintTree walks the
// visible nodes from the one under the window's top. It erases each row through EraseNodeRow and
// paints it through PaintRowCells, which cuts the row into column cells for PaintCell. PaintCell
// lays out offsets and images, draws grid lines, and lets PrepareCell fill colour, selection and
// focus before the main-column parts, images and node are drawn. Row state that cell code reads
// lives in FRowOrigin, FRowClip, FTargetClip and FLineImage; these are set during the walk and
// cleared after it. Below the rows PaintBelowRows fills the rest, the empty-list message comes
// last, and the Do methods forward to the optional event handlers.
void TDTPaintInfo::AdjustImageCoordinates()
{
    // Copying the cell first keeps three edges of the content rect on the cell; only its leading
    // edge moves to the label offset.
    ContentRect = CellRect;
    // Positions far off the cell keep the nearest 32-bit value.
    if (BidiMode == bdLeftToRight) {
        // Left to right, each element sits at its own offset from the cell's left edge.
        ContentRect.Left = plat::Plus(CellRect.Left, Offsets[ofsLabel]);
        ImageInfo[iiNormal].XPos = plat::Plus(CellRect.Left, Offsets[ofsImage]);
        ImageInfo[iiState].XPos = plat::Plus(CellRect.Left, Offsets[ofsStateImage]);
        ImageInfo[iiCheck].XPos = plat::Plus(CellRect.Left, Offsets[ofsCheckBox]);
    } else {
        // Right to left, the label ends the label offset back from the cell's right edge, and each
        // image starts at its right-hand neighbour's offset from that edge. For example, Right 200
        // with image offset 20 and label offset 36 puts the normal image at 164, so it ends at
        // 180.
        ContentRect.Right = plat::Minus(CellRect.Right, Offsets[ofsLabel]);
        ImageInfo[iiNormal].XPos = plat::Minus(CellRect.Right, Offsets[ofsLabel]);
        ImageInfo[iiState].XPos = plat::Minus(CellRect.Right, Offsets[ofsImage]);
        ImageInfo[iiCheck].XPos = plat::Minus(CellRect.Right, Offsets[ofsStateImage]);
    }
    // Only images with both an index and a list get a vertical position, centred on VAlign. For
    // example, VAlign 10 with 16-pixel images puts the image top 2 pixels below the cell top.
    for (TDTImageInfoIndex index : {iiNormal, iiState, iiCheck}) {
        TDTImageInfo& image = ImageInfo[index];
        if (image.Index >= 0 && image.Images != nullptr) {
            image.YPos = plat::Plus(CellRect.Top, std::int64_t{VAlign} - image.Images->Height() / 2);
        }
    }
}

namespace {

// Swaps left and right justification for mirrored layouts; centring is returned as it is.
TAlignment Mirror(TAlignment alignment)
{
    return alignment == taLeftJustify ? taRightJustify : alignment == taRightJustify ? taLeftJustify : alignment;
}

// Leaves the brush solid and set to the colour, so later drawing on the same canvas inherits both.
void FillSolid(plat::TCanvas& canvas, const plat::TRect& r, plat::TColor color)
{
    canvas.Brush()->SetStyle(plat::bsSolid);
    canvas.Brush()->SetColor(color);
    canvas.FillRect(r);
}

} // namespace

// ---- settings ----

void TBaseDataTree::SetEmptyListMessage(const std::string& value)
{
    // An unchanged value causes no repaint; without a window handle the new message is only stored
    // and shows at the next paint.
    if (value != FEmptyListMessage) {
        FEmptyListMessage = value;
        if (HandleAllocated()) {
            Invalidate();
        }
    }
}

void TBaseDataTree::SetSelectionCurveRadius(int value)
{
    if (value != FSelectionCurveRadius) {
        FSelectionCurveRadius = value;
        // While the component is loading, the value is stored without a repaint.
        if (HandleAllocated() && !Loading()) {
            Invalidate();
        }
    }
}

// ---- the window paint ----

void TBaseDataTree::Paint()
{
    plat::TCanvas& canvas = *Canvas();
    // Every paint asks for background, column colour, focus mark, selection, drop mark and grid
    // lines; PaintTree removes selection and focus mark again where the tree options hide them.
    const TDTInternalPaintOptions options{poBackground, poColumnColor, poDrawFocusRect,
                                          poDrawSelection, poDrawDropMark, poGridLines};
    // FUpdateRect holds the canvas clip for the whole paint; an empty clip means there is nothing
    // to draw.
    FUpdateRect = canvas.ClipRect();
    if (FUpdateRect.IsEmpty()) {
        return;
    }
    // The right-to-left offset applies only with columns in use, and it is subtracted from the
    // horizontal window position of every part painted.
    const int rtlOffset = UseRightToLeftAlignment() && FHeader->UseColumns() ? ComputeRTLOffset(false) : 0;
    const int fixedWidth = FHeader->UseColumns() ? FHeader->Columns().GetVisibleFixedWidth() : 0;
    // Without fixed columns, the clip rect is shifted into virtual coordinates by the horizontal
    // and vertical scroll offsets and painted at its own client position.
    if (fixedWidth == 0) {
        const plat::TRect window = plat::OffsetRect(FUpdateRect, FEffectiveOffsetX - rtlOffset, -FOffsetY);
        PaintTree(canvas, window, plat::Point(FUpdateRect.Left, FUpdateRect.Top), options);
        return;
    }
    // With fixed columns the client splits at the fixed width. The left part takes no horizontal
    // scroll offset, so fixed columns stay put while the rest scrolls; both parts span the full
    // client height.
    plat::TRect fixedPart = ClientRect();
    fixedPart.Right = fixedWidth;
    PaintTree(canvas, plat::OffsetRect(fixedPart, -rtlOffset, -FOffsetY), plat::Point(fixedPart.Left, fixedPart.Top),
              options);
    // When the fixed columns are wider than the client, no scrolled area remains and the second
    // part is skipped.
    if (fixedWidth <= ClientWidth()) {
        plat::TRect scrolling = ClientRect();
        scrolling.Left = fixedWidth;
        PaintTree(canvas, plat::OffsetRect(scrolling, FEffectiveOffsetX - rtlOffset, -FOffsetY),
                  plat::Point(scrolling.Left, scrolling.Top), options);
    }
}

// ---- the row walk ----

bool TBaseDataTree::HasSelectedAncestorOrSelf(PDataNode node) const
{
    // Walks up the parent chain and stops before the root, which never counts here; a null node
    // gives false.
    for (PDataNode run = node; run != nullptr && run != FRoot; run = run->fParent) {
        if (run->States.Contains(vsSelected)) {
            return true;
        }
    }
    return false;
}

void TBaseDataTree::PaintTree(plat::TCanvas& targetCanvas, const plat::TRect& window, plat::TPoint target,
                              TDTInternalPaintOptions paintOptions)
{
    // A call made while a paint is already running returns at once, as does an empty window.
    if (FStates.Contains(tsPainting) || window.IsEmpty()) {
        return;
    }
    // From here tsPainting is set; the outer finally step clears it even if a handler throws.
    DoStateChange({tsPainting});
    const bool unbuffered = paintOptions.Contains(poUnbuffered);
    // Unbuffered rows stay inside what the target allowed to be drawn on.
    plat::TRegion targetClip;
    bool targetClipped = false;
    // Only a GetClipRgn result of 1 counts as an existing clip region, copied into targetClip and
    // later combined with each row's clip. Any other result leaves rows clipped only to
    // themselves.
    if (unbuffered) {
        targetCanvas.RequireState();
        targetClipped = targetCanvas.Handle()->GetClipRgn(targetClip) == 1;
    }
    // Buffered, the bitmap is as wide as the window and is resized per row. Unbuffered, it is
    // empty and serves only as a canvas for measuring row heights.
    plat::TBitmap rowBitmap(unbuffered ? 0 : static_cast<int>(window.Width()), unbuffered ? 0 : 1, plat::pf32bit);
    TryFinally(
        [&] {
            DoBeforePaint(&targetCanvas);
            const TDTPaintOptions treePaint = FOptions->PaintOptions();
            // These exclusions hold for every row of this call.
            if (treePaint.Contains(toAlwaysHideSelection) || (!Focused() && treePaint.Contains(toHideSelection))) {
                paintOptions.Exclude(poDrawSelection);
            }
            if (treePaint.Contains(toHideFocusRect)) {
                paintOptions.Exclude(poDrawFocusRect);
            }
            targetCanvas.Font()->Assign(Font());
            int nodeTop = 0;
            // This is the first node covering the window's top edge; nodeTop receives its virtual
            // top, which may lie above the window.
            PDataNode node = GetNodeAt(0, window.Top, false, nodeTop);
            // Tops and bottoms in 64 bits: rows may reach far past the window.
            std::int64_t baseOffset = node != nullptr ? nodeTop : window.Top;
            // rowTop is where that node's top lands on the target. For example, window top 105,
            // node top 100 and target y 0 give -5, so the node's first 5 pixels fall above the
            // target.
            std::int64_t rowTop = target.Y - (window.Top - baseOffset);
            const std::int64_t windowBottom = target.Y + window.Height();
            const int width = static_cast<int>(window.Width());
            TDTPaintInfo paintInfo;
            TLineImage lineImage;
            // The rubber band is drawn only while a mouse selection runs with a non-empty
            // rectangle and the left button is held; GetKeyState is negative while a key is down.
            const bool selecting = IsMouseSelecting() && !OrderRect(FNewSelRect).IsEmpty() &&
                                   plat::GetKeyState(plat::VK_LBUTTON) < 0;
            const plat::TRect selectionRect = OrderRect(FNewSelRect);
            while (node != nullptr && rowTop < windowBottom) {
                int selectLevel = DetermineLineImageAndSelectLevel(node, lineImage);
                if (!node->States.Contains(vsInitialized)) {
                    ValidateNode(node, false);
                }
                // Unless children are placed above their parents, a selected node adds itself to
                // the level returned with the line image, so poSelectedOnly keeps it.
                if (node->States.Contains(vsSelected) && !treePaint.Contains(toChildrenAbove)) {
                    ++selectLevel;
                }
                // Heights are measured on the row bitmap's canvas in both modes, before
                // GetNodeHeight is read.
                MeasureItemHeight(rowBitmap.Canvas(), node);
                const std::int64_t height = GetNodeHeight(node);
                // With poSelectedOnly, only rows inside a selection are painted. Under
                // toChildrenAbove the node or an ancestor must be selected; otherwise the select
                // level must be non-zero.
                const bool skipped = paintOptions.Contains(poSelectedOnly) &&
                                     (treePaint.Contains(toChildrenAbove) ? !HasSelectedAncestorOrSelf(node)
                                                                          : selectLevel == 0);
                // Skipped and zero-height rows draw nothing but still advance the walk below, so a
                // skipped row leaves its place on the target unpainted in this pass.
                if (!skipped && height > 0) {
                    // A row taller than the window is drawn through the
                    // window's part of it.
                    const bool tall = height > window.Height();
                    // Only tall rows are clamped to the window; a normal row keeps its full height
                    // even where it sticks out above or below the window.
                    const std::int64_t shownTop = tall ? std::max<std::int64_t>(rowTop, target.Y) : rowTop;
                    const std::int64_t shownBottom = tall ? std::min(rowTop + height, windowBottom) : rowTop + height;
                    // Buffered, the row's shown part is drawn at the top left
                    // of the row bitmap; unbuffered, where it lands on the target.
                    const plat::TPoint origin = plat::Point(unbuffered ? target.X : 0,
                                                            plat::SaturateInt(rowTop - (unbuffered ? 0 : shownTop)));
                    plat::TCanvas* canvas = &targetCanvas;
                    // For a buffered tall row starting 300 pixels above the target, shownTop is
                    // target.Y and origin.Y is -300. Cell code then draws the row shifted up, and
                    // the bitmap holds only its visible part; that code reads the origin from
                    // FRowOrigin.
                    FRowOrigin = origin;
                    if (unbuffered) {
                        targetCanvas.RequireState();
                        // This SaveDC is undone by RestoreDC(-1) in the row's finally step, which
                        // drops this row's clip from the target.
                        targetCanvas.Handle()->SaveDC();
                        // The row clip spans the window width and the part of the row that lies
                        // inside the window's vertical range.
                        FRowClip = plat::Rect(target.X, plat::SaturateInt(std::max<std::int64_t>(rowTop, target.Y)),
                                              target.X + width,
                                              plat::SaturateInt(std::min(rowTop + height, windowBottom)));
                        FTargetClip = targetClipped ? &targetClip : nullptr;
                        ClipCanvas(targetCanvas, FRowClip, FTargetClip);
                    } else {
                        // Resizing per row makes the bitmap exactly the shown part's height, and
                        // its canvas gets the tree font as the target did.
                        rowBitmap.SetSize(width, static_cast<int>(shownBottom - shownTop));
                        canvas = rowBitmap.Canvas();
                        canvas->Font()->Assign(Font());
                    }
                    // itemRect is the whole row in the canvas's coordinates; for a tall row it may
                    // start above the canvas.
                    const plat::TRect itemRect = plat::Rect(origin.X, origin.Y, origin.X + width,
                                                            plat::SaturateInt(origin.Y + height));
                    // The paint info is reset for every row, so nothing from the previous row's
                    // cells carries over.
                    paintInfo = TDTPaintInfo{};
                    paintInfo.Canvas = canvas;
                    paintInfo.Node = node;
                    paintInfo.PaintOptions = paintOptions;
                    // Only the parity of the window's left edge and of the row's virtual top goes
                    // into the brush origin.
                    paintInfo.BrushOrigin = plat::Point(window.Left & 1, static_cast<int>(baseOffset & 1));
                    // FLineImage points at this walk's line image for the main-column code; it is
                    // cleared after the walk and in the outer finally step.
                    FLineImage = &lineImage;
                    TryFinally(
                        [&] {
                            // A handler returning true has drawn the row itself, so erase, cells,
                            // after-paint event and drop mark are skipped; the rubber band is
                            // still drawn over the row.
                            if (!DoBeforeItemPaint(canvas, node, itemRect)) {
                                // baseOffset is passed as the row's virtual top, which places the
                                // background picture vertically.
                                EraseNodeRow(paintInfo, itemRect, window, baseOffset, UsesBackground(paintOptions));
                                PaintRowCells(paintInfo, window, itemRect);
                                DoAfterItemPaint(canvas, node, itemRect);
                                if (node == FDropTargetNode && treePaint.Contains(toShowDropmark) &&
                                    paintOptions.Contains(poDrawDropMark)) {
                                    DoPaintDropMark(canvas, node, itemRect);
                                }
                            }
                            // The selection rectangle is mapped from virtual to canvas
                            // coordinates. Vertically it moves by origin.Y minus the row's virtual
                            // top; horizontally it moves by the window's left edge minus origin.X.
                            if (selecting) {
                                PaintSelectionRectangle(*canvas, window.Left - origin.X,
                                                        plat::OffsetRect(selectionRect, 0, origin.Y - baseOffset), itemRect);
                            }
                        },
                        [&] {
                            // Cleanup runs even when a handler throws, so later rows and cell code
                            // never see this row's origin or clip.
                            FRowOrigin = plat::Point(0, 0);
                            if (unbuffered) {
                                FRowClip = plat::TRect{};
                                FTargetClip = nullptr;
                                targetCanvas.Handle()->RestoreDC(-1);
                            }
                        });
                    if (!unbuffered) {
                        // The whole row bitmap is copied to the target at the shown part's
                        // position.
                        targetCanvas.CopyRect(plat::Rect(target.X, plat::SaturateInt(shownTop), target.X + width,
                                                         plat::SaturateInt(shownBottom)),
                                              canvas, plat::Rect(0, 0, width, rowBitmap.Height()));
                    }
                }
                // Both counters advance together, which keeps rowTop minus baseOffset as the fixed
                // shift from virtual to target coordinates.
                baseOffset += height;
                rowTop += height;
                node = GetNextVisible(node, true);
            }
            FLineImage = nullptr;
            // When the rows end before the window's bottom, the rest is painted as an empty strip,
            // and the rubber band continues into it with the same vertical shift.
            if (rowTop < windowBottom) {
                const plat::TRect strip =
                    plat::Rect(target.X, plat::SaturateInt(rowTop), target.X + width, plat::SaturateInt(windowBottom));
                PaintBelowRows(targetCanvas, strip, window, UsesBackground(paintOptions));
                if (selecting) {
                    PaintSelectionRectangle(targetCanvas, window.Left - target.X,
                                            plat::OffsetRect(selectionRect, 0, rowTop - baseOffset), strip);
                }
            }
            // The message shows when the root has no children or none is visible. It is painted
            // over the target after everything else but before the after-paint event.
            if (!FEmptyListMessage.empty() && (FRoot->FirstChild == nullptr || FVisibleCount == 0)) {
                PaintEmptyListMessage(targetCanvas);
            }
            DoAfterPaint(&targetCanvas);
        },
        [&] {
            FLineImage = nullptr;
            DoStateChange({}, {tsPainting});
        });
}

// Splits one row into column cells and paints them left to right; only the last visible column, or
// the single cell without columns, is flagged as last for PaintCell.
void TBaseDataTree::PaintRowCells(TDTPaintInfo& paintInfo, const plat::TRect& window, const plat::TRect& row)
{
    // x = window.Left of the virtual area lands on row.Left.
    const std::int64_t shift = std::int64_t{row.Left} - window.Left;
    const TDataTreeColumns& columns = FHeader->Columns();
    if (!FHeader->UseColumns()) {
        // Without columns, one cell carrying NoColumn spans the wider of the horizontal range and
        // the client width.
        const std::int64_t maxRight = std::max<std::int64_t>(FRangeX, ClientWidth());
        paintInfo.Column = NoColumn;
        paintInfo.CellRect =
            plat::Rect(plat::SaturateInt(shift), row.Top, plat::SaturateInt(maxRight + shift), row.Bottom);
        PaintCell(paintInfo, window, true);
        return;
    }
    const TColumnsArray visible = columns.GetVisibleColumns();
    for (std::size_t i = 0; i < visible.size(); ++i) {
        const TDataTreeColumn* column = visible[i];
        // Column edges are computed in 64 bits and saturate, so far-scrolled columns keep the
        // nearest int value.
        const int left = plat::SaturateInt(column->AbsoluteLeft() + shift);
        const int right = plat::Plus(left, column->Width());
        // Painting stops at the first column starting at or past the row's right edge; columns
        // ending at or before its left edge are skipped.
        if (left >= row.Right) {
            break;
        }
        if (right <= row.Left) {
            continue;
        }
        paintInfo.Column = column->Index();
        paintInfo.Position = column->Position();
        paintInfo.CellRect = plat::Rect(left, row.Top, right, row.Bottom);
        // PaintCell returns the column to paint next; InvalidColumn ends the row.
        const TColumnIndex next = PaintCell(paintInfo, window, i + 1 == visible.size());
        if (next == InvalidColumn) {
            break;
        }
        // Cells a text ran on into are not painted again.
        while (i + 1 < visible.size() && visible[i + 1]->Index() != next) {
            // If next is not among the remaining columns, i runs to the end and the row ends. For
            // example, visible indices 2, 5, 7 with column 2 returning 7 skip column 5.
            ++i;
        }
    }
}

// Paints one cell. It derives layout and images, draws the cell's grid lines and shrinks its rects
// by them, prepares the background, then draws main-column parts, images and content. It returns
// the next column to paint, restoring the caller's paint options before each return.
TColumnIndex TBaseDataTree::PaintCell(TDTPaintInfo& paintInfo, const plat::TRect& window, bool isLastColumn)
{
    plat::TCanvas& canvas = *paintInfo.Canvas;
    PDataNode node = paintInfo.Node;
    const TColumnIndex column = paintInfo.Column;
    const TDataTreeColumns& columns = FHeader->Columns();
    // A negative column means the tree paints without columns and item stays null; the uses of
    // item below sit behind useColumns.
    const bool useColumns = column >= 0;
    const TDataTreeColumn* item = useColumns ? columns.Items(column) : nullptr;
    const TDTPaintOptions treePaint = FOptions->PaintOptions();
    const TDTSelectionOptions selection = FOptions->SelectionOptions();
    // callOptions keeps the caller's options, because the exclusions below apply to this cell
    // only.
    const TDTInternalPaintOptions callOptions = paintInfo.PaintOptions;
    const plat::TRect cellBounds = paintInfo.CellRect;

    paintInfo.BidiMode = useColumns ? item->BiDiMode() : BiDiMode();
    paintInfo.Alignment = useColumns ? item->Alignment() : FAlignment;
    GetOffsets(node, paintInfo.Offsets, ofsText, column);
    // The cell under edit paints no selection; without columns, the focused node's single cell
    // counts as that cell.
    if (FStates.Contains(tsEditing) && node == FFocusedNode && (!useColumns || column == FEditColumn)) {
        paintInfo.PaintOptions.Exclude(poDrawSelection);
    }
    const bool selected = node->States.Contains(vsSelected);
    // Column colour is dropped without columns, under a full-row selection that is being drawn,
    // and for columns that take the parent's colour.
    if (!useColumns ||
        (selected && selection.Contains(toFullRowSelect) && paintInfo.PaintOptions.Contains(poDrawSelection)) ||
        item->Options().Contains(coParentColor)) {
        paintInfo.PaintOptions.Exclude(poColumnColor);
    }
    const bool isMain = column == HeaderMainColumn();
    if (paintInfo.BidiMode != bdLeftToRight) {
        paintInfo.Alignment = Mirror(paintInfo.Alignment);
    }
    // In main-only mode every other cell draws nothing and hands on to the next visible column.
    if (paintInfo.PaintOptions.Contains(poMainOnly) && !isMain) {
        paintInfo.PaintOptions = callOptions;
        return useColumns ? columns.GetNextVisibleColumn(column) : InvalidColumn;
    }
    TColumnIndex nextNonEmpty = InvalidColumn;
    // nextNonEmpty is set here, before widths and images are worked out, and returned at the end.
    AdjustPaintCellRect(paintInfo, nextNonEmpty);
    paintInfo.NodeWidth = DoGetNodeWidth(node, column, &canvas);
    paintInfo.ImageInfo = {};
    // Check boxes show only in the main column, and only with a check image list and check support
    // both present.
    if (isMain && FCheckImages != nullptr && FOptions->MiscOptions().Contains(toCheckSupport)) {
        paintInfo.ImageInfo[iiCheck].Index = GetCheckImage(node);
        paintInfo.ImageInfo[iiCheck].Images = FCheckImages;
    }
    GetImageIndex(paintInfo, ikState, iiState);
    // A selected node asks for its normal image as the selected kind.
    GetImageIndex(paintInfo, selected ? ikSelected : ikNormal, iiNormal);
    int buttonY = 0;
    // DetermineVAlign also reports buttonY, the vertical position handed to
    // PaintMainColumnElements for the toggle button.
    paintInfo.VAlign =
        DetermineVAlign(node, paintInfo.ImageInfo[iiNormal], paintInfo.ImageInfo[iiState], buttonY);
    paintInfo.AdjustImageCoordinates();
    if (useColumns) {
        // With columns, the canvas is clipped to the cell, cut by the row clip when unbuffered and
        // by the target's clip, so the cell's drawing stays inside it.
        ClipCanvas(canvas, RowClipped(paintInfo.CellRect), FTargetClip);
    }
    const bool gridLines = paintInfo.PaintOptions.Contains(poGridLines);
    // The horizontal line takes the cell's bottom pixel, and both rects lose that pixel so the
    // fill and content stop above it.
    if (gridLines && treePaint.Contains(toShowHorzGridLines)) {
        const plat::TRect& cell = paintInfo.CellRect;
        int left = cell.Left;
        int right = cell.Right;
        // Bands leave the indentation to the tree lines.
        if (isMain && FLineMode == lmBands) {
            if (paintInfo.BidiMode == bdLeftToRight) {
                // Left to right, the band line starts where the check box area begins, less the
                // images margin.
                left = plat::SaturateInt(std::int64_t{cell.Left} + paintInfo.Offsets[ofsCheckBox] - FImagesMargin);
                right = cell.Right - 1;
            } else {
                // Right to left, the line stops short of the indentation: one indent per
                // line-image level, or a single one with fixed indent. For example, 3 levels at
                // indent 18 end it 55 pixels before the cell's right edge.
                const std::int64_t indentSize =
                    treePaint.Contains(toFixedIndent) || FLineImage == nullptr ? 1 : FLineImage->size();
                right = plat::SaturateInt(cell.Right - indentSize * FIndent - 1);
            }
        }
        DrawGridHLine(canvas, left, right, cell.Bottom - 1);
        --paintInfo.CellRect.Bottom;
        --paintInfo.ContentRect.Bottom;
    }
    if (useColumns) {
        const bool fixed = item->IsFixed();
        const bool lastAutoSized = isLastColumn && FHeader->Options().Contains(hoAutoResize);
        const bool vertical = gridLines && treePaint.Contains(toShowVertGridLines);
        // A vertical line goes on every cell with vertical grid lines except an auto-sized last
        // column, and on fixed columns even without grid lines.
        if ((vertical && !lastAutoSized) || (!vertical && fixed)) {
            // The cell's right edge is turned back into virtual coordinates and compared with the
            // client's right edge there; a cell reaching past it gets no line unless it is fixed.
            const bool reachesRight = std::int64_t{cellBounds.Right} + window.Left - FRowOrigin.X >=
                                      std::int64_t{ClientWidth()} + FEffectiveOffsetX;
            // Right to left, an empty cell gets no line either; without a handler every cell
            // counts as empty, so such cells draw none.
            const bool emptyRtl = paintInfo.BidiMode != bdLeftToRight && DoGetCellIsEmpty(node, column);
            if ((!reachesRight || fixed) && !emptyRtl) {
                DrawGridLine(canvas, plat::Rect(paintInfo.CellRect.Right - 1, paintInfo.CellRect.Top,
                                                paintInfo.CellRect.Right, paintInfo.CellRect.Bottom));
                --paintInfo.CellRect.Right;
            }
            // The content rect loses its right pixel whenever this branch is taken, even when the
            // line itself is left out.
            --paintInfo.ContentRect.Right;
        }
    }
    // PrepareCell uses the window width passed here to cut the blended selection.
    PrepareCell(paintInfo, static_cast<int>(window.Width()));
    if (isMain) {
        PaintMainColumnElements(paintInfo, buttonY);
    }
    if (paintInfo.ImageInfo[iiState].Index >= 0) {
        PaintImage(paintInfo, iiState, false);
    }
    if (paintInfo.ImageInfo[iiNormal].Index >= 0) {
        PaintImage(paintInfo, iiNormal, true);
    }
    // For the cell under edit only DoPaintNode is skipped; background, lines and images are still
    // drawn.
    const bool editing = FStates.Contains(tsEditing) && node == FFocusedNode && column == FEditColumn;
    if (!editing) {
        DoPaintNode(paintInfo);
    }
    // The brush is reset to the background colour before the after-cell event.
    canvas.Brush()->SetColor(FColors->BackGroundColor());
    DoAfterCellPaint(&canvas, node, column, paintInfo.CellRect);
    if (useColumns) {
        // The cell clip is undone: unbuffered, the canvas goes back to the row clip; buffered,
        // clipping is removed from the bitmap.
        canvas.RequireState();
        if (FRowClip.IsEmpty()) {
            canvas.Handle()->SelectClipRgn(nullptr);
        } else {
            ClipCanvas(canvas, FRowClip, FTargetClip);
        }
    }
    paintInfo.PaintOptions = callOptions;
    return nextNonEmpty;
}

// Cuts r to the current row's clip; buffered rows have no row clip, so r comes back unchanged.
plat::TRect TBaseDataTree::RowClipped(const plat::TRect& r) const
{
    return FRowClip.IsEmpty() ? r : plat::IntersectRect(r, FRowClip);
}

// Draws the main column's tree lines, toggle button and check box, in that order.
void TBaseDataTree::PaintMainColumnElements(TDTPaintInfo& paintInfo, int buttonY)
{
    PDataNode node = paintInfo.Node;
    const TDTPaintOptions treePaint = FOptions->PaintOptions();
    plat::TCanvas& canvas = *paintInfo.Canvas;
    if (treePaint.Contains(toShowTreeLines) && FLineImage != nullptr) {
        // With fixed indent the lines cover one indent level; otherwise there is one level per
        // line-image entry.
        const int indentSize = treePaint.Contains(toFixedIndent) ? 1 : static_cast<int>(FLineImage->size());
        PaintTreeLines(paintInfo, indentSize, *FLineImage);
    }
    // A button needs the option and children, plus either a visible child or auto-hiding switched
    // off; top-level nodes get one only with toShowRoot.
    const bool buttonShown = treePaint.Contains(toShowButtons) && node->States.Contains(vsHasChildren) &&
                             (!node->States.Contains(vsAllChildrenHidden) ||
                              !FOptions->AutoOptions().Contains(toAutoHideButtons)) &&
                             (treePaint.Contains(toShowRoot) || node->fParent != FRoot);
    if (buttonShown) {
        PaintNodeButton(canvas, node, paintInfo.Column, paintInfo.CellRect, paintInfo.Offsets[ofsToggleButton],
                        buttonY, paintInfo.BidiMode);
    }
    // The check image is drawn with the node's selection state.
    if (paintInfo.ImageInfo[iiCheck].Index >= 0) {
        PaintCheckImage(canvas, paintInfo.ImageInfo[iiCheck], node->States.Contains(vsSelected));
    }
}

// Erases one row as the before-erase event decides. The handler may change the colour and choose a
// colour fill, nothing, or the default; the after-erase event runs for every action.
void TBaseDataTree::EraseNodeRow(TDTPaintInfo& paintInfo, const plat::TRect& r, const plat::TRect& window,
                                 std::int64_t rowTop, bool useBackground)
{
    plat::TCanvas& canvas = *paintInfo.Canvas;
    plat::TColor itemColor = FColors->BackGroundColor();
    TItemEraseAction action = eaDefault;
    DoBeforeItemErase(&canvas, paintInfo.Node, r, itemColor, action);
    const TDTPaintOptions treePaint = FOptions->PaintOptions();
    plat::TRect area = r;
    switch (action) {
    case eaColor:
        FillSolid(canvas, area, itemColor);
        break;
    case eaNone:
        break;
    case eaDefault:
        if (useBackground) {
            // The picture keeps its place in the client horizontally and
            // scrolls with the rows vertically.
            const plat::TPoint offset =
                plat::Point(plat::SaturateInt(std::int64_t{window.Left} - FEffectiveOffsetX - r.Left),
                            plat::SaturateInt(rowTop - r.Top));
            if (treePaint.Contains(toStaticBackground)) {
                StaticBackground(canvas, offset, area, itemColor);
            } else {
                TileBackground(canvas, offset, area, itemColor);
            }
        } else if (paintInfo.Node->States.Contains(vsSelected) && paintInfo.PaintOptions.Contains(poDrawSelection) &&
            FOptions->SelectionOptions().Contains(toFullRowSelect) && !treePaint.Contains(toUseBlendedSelection)) {
            // This branch paints a selected row under full-row selection as a rounded box, unless
            // blended selection is on, which PrepareCell draws instead. With horizontal grid lines
            // the bottom pixel keeps the item colour and the box stops above it.
            if (treePaint.Contains(toShowHorzGridLines)) {
                FillSolid(canvas, plat::Rect(area.Left, area.Bottom - 1, area.Right, area.Bottom), itemColor);
                --area.Bottom;
            }
            // Popup mode draws the selection in focused colours even without focus.
            const bool focused = Focused() || treePaint.Contains(toPopupMode);
            canvas.Brush()->SetStyle(plat::bsSolid);
            canvas.Brush()->SetColor(focused ? FColors->FocusedSelectionColor() : FColors->UnfocusedSelectionColor());
            canvas.Pen()->SetColor(focused ? FColors->FocusedSelectionBorderColor()
                                           : FColors->UnfocusedSelectionBorderColor());
            // FSelectionCurveRadius rounds both axes; the pen is left set to the border colour.
            canvas.RoundRect(area.Left, area.Top, area.Right, area.Bottom, FSelectionCurveRadius,
                             FSelectionCurveRadius);
        } else {
            FillSolid(canvas, area, itemColor);
        }
        break;
    }
    DoAfterItemErase(&canvas, paintInfo.Node, r);
}

// Fills the column colour, lets the before-cell event adjust the content rect, then draws the
// selection or drop-target box and the focus mark.
void TBaseDataTree::PrepareCell(TDTPaintInfo& paintInfo, int maxWidth)
{
    plat::TCanvas& canvas = *paintInfo.Canvas;
    PDataNode node = paintInfo.Node;
    const TDTPaintOptions treePaint = FOptions->PaintOptions();
    const TDTSelectionOptions selection = FOptions->SelectionOptions();
    const bool gridExtensions = FOptions->MiscOptions().Contains(toGridExtensions);
    if (paintInfo.PaintOptions.Contains(poColumnColor)) {
        // The column colour covers the whole cell, minus any grid-line pixels already taken off.
        FillSolid(canvas, paintInfo.CellRect, FHeader->Columns().Items(paintInfo.Column)->GetEffectiveColor());
    }
    // The handler may change ContentRect, and the selection box then follows the changed rect.
    DoBeforeCellPaint(&canvas, node, paintInfo.Column, cpmPaint, paintInfo.CellRect, paintInfo.ContentRect);
    plat::TRect inner = paintInfo.ContentRect;
    // Unless grid extensions are on, the box shrinks to the node's width placed by the alignment.
    // For example, content 10..110 centred with width 40 gives 40..80.
    if (!gridExtensions && paintInfo.NodeWidth < inner.Width()) {
        const std::int64_t nodeWidth = paintInfo.NodeWidth;
        switch (paintInfo.Alignment) {
        case taLeftJustify:
            inner.Right = plat::SaturateInt(inner.Left + nodeWidth);
            break;
        case taRightJustify:
            inner.Left = plat::SaturateInt(inner.Right - nodeWidth);
            break;
        default:
            inner.Left = plat::SaturateInt((std::int64_t{inner.Left} + inner.Right - nodeWidth) / 2);
            inner.Right = plat::SaturateInt(inner.Left + nodeWidth);
            break;
        }
    }
    // Only the focused column takes selection and focus, unless full-row selection extends the
    // selection to every cell.
    const bool cellTakesFocus = paintInfo.Column == FFocusedColumn || selection.Contains(toFullRowSelect);
    const bool focused = Focused() || treePaint.Contains(toPopupMode);
    if (cellTakesFocus && paintInfo.PaintOptions.Contains(poDrawSelection)) {
        const bool selected = node->States.Contains(vsSelected);
        const bool wholeCell = gridExtensions || selection.Contains(toFullRowSelect);
        plat::TColor fill = 0;
        plat::TColor border = 0;
        bool draw = false;
        // The drop target uses drop colours and is drawn when dropping onto it or when it is
        // selected; any other selected node uses focused or unfocused colours.
        if (node == FDropTargetNode) {
            draw = FLastDropMode == dmOnNode || selected;
            fill = FColors->DropTargetColor();
            border = FColors->DropTargetBorderColor();
        } else if (selected) {
            draw = true;
            fill = focused ? FColors->FocusedSelectionColor() : FColors->UnfocusedSelectionColor();
            border = focused ? FColors->FocusedSelectionBorderColor() : FColors->UnfocusedSelectionBorderColor();
        }
        const plat::TRect area = wholeCell ? paintInfo.CellRect : inner;
        // A drop target that gets no box gets a clear brush instead.
        if (node == FDropTargetNode && !draw) {
            canvas.Brush()->SetStyle(plat::bsClear);
        }
        // An empty area draws no box.
        if (draw && !area.IsEmpty()) {
            if (treePaint.Contains(toUseBlendedSelection)) {
                canvas.RequireState();
                // The blend is cut to the window's width from the row origin, so it stops at the
                // edge of the painted window.
                const plat::TRect clipped = plat::IntersectRect(
                    area, plat::Rect(FRowOrigin.X, area.Top, FRowOrigin.X + maxWidth, area.Bottom));
                AlphaBlend(nullptr, canvas.Handle(), clipped, plat::Point(0, 0), bmConstantAlphaAndColor,
                           FSelectionBlendFactor, plat::ColorToRGB(fill));
            } else {
                canvas.Brush()->SetStyle(plat::bsSolid);
                canvas.Brush()->SetColor(fill);
                canvas.Pen()->SetColor(border);
                canvas.RoundRect(area.Left, area.Top, area.Right, area.Bottom, FSelectionCurveRadius,
                                 FSelectionCurveRadius);
            }
        }
    }
    // Across a full row, the focus mark stands in the focused column (the
    // explorer look that marks the whole row does not exist here).
    if (cellTakesFocus && paintInfo.PaintOptions.Contains(poDrawFocusRect) && focused && node == FFocusedNode &&
        paintInfo.Column == FFocusedColumn) {
        canvas.RequireState();
        plat::TDeviceContext* dc = canvas.Handle();
        // Text and background colours are set to white and black only around the focus mark and
        // restored right after it.
        const plat::COLORREF oldText = dc->SetTextColor(0xFFFFFF);
        const plat::COLORREF oldBack = dc->SetBkColor(0);
        canvas.DrawFocusRect(gridExtensions ? paintInfo.CellRect : inner);
        dc->SetTextColor(oldText);
        dc->SetBkColor(oldBack);
    }
}

void TBaseDataTree::DrawGridLine(plat::TCanvas& canvas, const plat::TRect& r)
{
    FillSolid(canvas, r, FColors->GridLineColor());
}

// Draws a one-pixel-high line covering both end pixels in either order. For example, left 50 and
// right 10 fill 10 to 51.
void TBaseDataTree::DrawGridHLine(plat::TCanvas& canvas, int left, int right, int top)
{
    DrawGridLine(canvas, plat::Rect(std::min(left, right), top, plat::Plus(std::max(left, right), 1), plat::Plus(top, 1)));
}

void TBaseDataTree::DoPaintDropMark(plat::TCanvas* canvas, PDataNode, const plat::TRect& r)
{
    // Only dropping above or below a node gets a mark here; dropping onto a node shows through
    // PrepareCell's drop colours.
    if (FLastDropMode != dmAbove && FLastDropMode != dmBelow) {
        return;
    }
    const int l = r.Left;
    const int t = r.Top;
    const int rt = r.Right;
    const int b = r.Bottom;
    // A bar along the row's top (bottom) edge with its ends bent inwards.
    const plat::TPoint above[] = {plat::Point(l + 2, t),     plat::Point(rt - 2, t),    plat::Point(rt - 2, t + 6),
                                  plat::Point(rt - 6, t + 2), plat::Point(l + 6, t + 2), plat::Point(l + 2, t + 6)};
    // The lower bar runs from one to three pixels above the row's bottom, with its ends rising to
    // eight pixels above it.
    const plat::TPoint below[] = {plat::Point(l + 2, b - 1), plat::Point(rt - 2, b - 1), plat::Point(rt - 2, b - 8),
                                  plat::Point(rt - 7, b - 3), plat::Point(l + 7, b - 3),  plat::Point(l + 2, b - 8)};
    // Pen style and brush colour are restored afterwards; the brush stays solid.
    const plat::TPenStyle oldPenStyle = canvas->Pen()->Style();
    const plat::TColor oldBrushColor = canvas->Brush()->Color();
    canvas->Pen()->SetStyle(plat::psClear);
    canvas->Brush()->SetStyle(plat::bsSolid);
    canvas->Brush()->SetColor(FColors->DropMarkColor());
    canvas->Polygon(FLastDropMode == dmAbove ? above : below, 6);
    canvas->Pen()->SetStyle(oldPenStyle);
    canvas->Brush()->SetColor(oldBrushColor);
}

void TBaseDataTree::PaintBelowRows(plat::TCanvas& canvas, const plat::TRect& strip, const plat::TRect& window,
                                   bool useBackground)
{
    // A handler that reports the strip as handled replaces all filling below.
    if (DoPaintBackground(&canvas, strip)) {
        return;
    }
    const plat::TColor background = FColors->BackGroundColor();
    if (useBackground) {
        // The picture continues below the rows as it runs behind them.
        const plat::TPoint offset =
            plat::Point(plat::SaturateInt(std::int64_t{window.Left} - strip.Left - FEffectiveOffsetX),
                        plat::SaturateInt(window.Bottom - strip.Height() - strip.Top));
        // The vertical offset is the strip top's virtual position minus its target position,
        // taking window.Bottom less the strip height as that virtual top.
        if (FOptions->PaintOptions().Contains(toStaticBackground)) {
            StaticBackground(canvas, offset, strip, background);
        } else {
            TileBackground(canvas, offset, strip, background);
        }
        return;
    }
    // Without columns the strip is one plain fill.
    if (!FHeader->UseColumns()) {
        FillSolid(canvas, strip, background);
        return;
    }
    const TDTPaintOptions treePaint = FOptions->PaintOptions();
    // Vertical lines run through the strip only when both the full and the show option are set.
    const bool fullGrid = treePaint.Contains(toFullVertGridLines) && treePaint.Contains(toShowVertGridLines);
    const bool autoResize = FHeader->Options().Contains(hoAutoResize);
    const TColumnsArray visible = FHeader->Columns().GetVisibleColumns();
    // right ends as the last visible column's right edge, even when that column lies outside the
    // strip; with no visible columns it stays at the strip's left edge and the whole strip gets
    // the background.
    int right = strip.Left;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        const TDataTreeColumn* column = visible[i];
        const int left = plat::SaturateInt(std::int64_t{strip.Left} + column->AbsoluteLeft() - window.Left);
        right = plat::Plus(left, column->Width());
        // Each column's visible part is filled on its own.
        if (right <= strip.Left || left >= strip.Right) {
            continue;
        }
        plat::TRect part = plat::Rect(std::max(left, strip.Left), strip.Top, std::min(right, strip.Right), strip.Bottom);
        // The auto-sized last column gets no line, and the line's pixel is kept out of the column
        // fill.
        const bool line = fullGrid && !(autoResize && i + 1 == visible.size());
        if (line) {
            DrawGridLine(canvas, plat::Rect(right - 1, strip.Top, right, strip.Bottom));
            part.Right = std::min(part.Right, right - 1);
        }
        // Parent-coloured columns take the background colour; the others take their own colour.
        FillSolid(canvas, part, column->Options().Contains(coParentColor) ? background : column->Color());
    }
    // Space to the right of the last column takes the background colour.
    if (right < strip.Right) {
        FillSolid(canvas, plat::Rect(std::max(right, strip.Left), strip.Top, strip.Right, strip.Bottom), background);
    }
}

void TBaseDataTree::PaintEmptyListMessage(plat::TCanvas& canvas)
{
    // The message uses the tree font at 1.25 times its size in grey text, and these settings stay
    // on the target canvas.
    canvas.Font()->Assign(Font());
    canvas.Font()->SetSize(static_cast<int>(std::lround(Font()->Size() * 1.25)));
    canvas.Font()->SetColor(plat::clGrayText);
    canvas.Brush()->SetStyle(plat::bsClear);
    canvas.RequireState();
    // The margin is twice the text margin, with a floor of 4, scaled. For example, a text margin
    // of 3 gives 8 before scaling.
    const int margin = ScaledPixels(plat::SaturateInt(2 * std::int64_t{std::max(FTextMargin, 4)}));
    // The text box starts at FOffsetX plus the margin and ends one control width past FOffsetX,
    // with the margin at top and bottom.
    plat::TRect r = plat::Rect(plat::Plus(FOffsetX, margin), margin, FOffsetX + Width(), plat::Minus(Height(), margin));
    canvas.Handle()->SetBkMode(plat::TRANSPARENT);
    // Tabs expand and words wrap at the box width, but the text is not clipped to the box.
    canvas.Handle()->DrawText(FEmptyListMessage, r,
                              plat::DT_EXPANDTABS | plat::DT_LEFT | plat::DT_NOCLIP | plat::DT_WORDBREAK);
}

// ---- paint events ----

void TBaseDataTree::DoPaintNode(TDTPaintInfo&)
{
}

void TBaseDataTree::DoBeforePaint(plat::TCanvas* canvas)
{
    if (OnBeforePaint) {
        OnBeforePaint(this, canvas);
    }
}

void TBaseDataTree::DoAfterPaint(plat::TCanvas* canvas)
{
    if (OnAfterPaint) {
        OnAfterPaint(this, canvas);
    }
}

void TBaseDataTree::DoBeforeItemErase(plat::TCanvas* canvas, PDataNode node, const plat::TRect& itemRect,
                                      plat::TColor& color, TItemEraseAction& eraseAction)
{
    if (OnBeforeItemErase) {
        OnBeforeItemErase(this, canvas, node, itemRect, color, eraseAction);
    }
}

void TBaseDataTree::DoAfterItemErase(plat::TCanvas* canvas, PDataNode node, const plat::TRect& itemRect)
{
    if (OnAfterItemErase) {
        OnAfterItemErase(this, canvas, node, itemRect);
    }
}

bool TBaseDataTree::DoBeforeItemPaint(plat::TCanvas* canvas, PDataNode node, const plat::TRect& itemRect)
{
    // Without a handler the row is never custom drawn.
    bool customDraw = false;
    if (OnBeforeItemPaint) {
        OnBeforeItemPaint(this, canvas, node, itemRect, customDraw);
    }
    return customDraw;
}

void TBaseDataTree::DoAfterItemPaint(plat::TCanvas* canvas, PDataNode node, const plat::TRect& itemRect)
{
    if (OnAfterItemPaint) {
        OnAfterItemPaint(this, canvas, node, itemRect);
    }
}

void TBaseDataTree::DoBeforeCellPaint(plat::TCanvas* canvas, PDataNode node, TColumnIndex column,
                                      TDTCellPaintMode mode, const plat::TRect& cellRect, plat::TRect& contentRect)
{
    if (!OnBeforeCellPaint) {
        return;
    }
    // The handler starts with the tree font on the canvas it receives.
    canvas->Font()->Assign(Font());
    // Asking for the margins draws nothing: the window does not redraw meanwhile.
    const bool suspend = mode == cpmGetContentMargin && HandleAllocated() && !plat::IsRedrawOff(Handle());
    // Redraw is switched off only if it was on, and switched back on in the finally step even when
    // the handler throws.
    if (suspend) {
        SetRedraw(false);
    }
    TryFinally([&] { OnBeforeCellPaint(this, canvas, node, column, mode, cellRect, contentRect); },
               [&] {
                   if (suspend) {
                       SetRedraw(true);
                   }
               });
}

void TBaseDataTree::DoAfterCellPaint(plat::TCanvas* canvas, PDataNode node, TColumnIndex column,
                                     const plat::TRect& cellRect)
{
    if (OnAfterCellPaint) {
        OnAfterCellPaint(this, canvas, node, column, cellRect);
    }
}

bool TBaseDataTree::DoPaintBackground(plat::TCanvas* canvas, const plat::TRect& r)
{
    // Without a handler, or when the handler leaves handled false, the default strip painting
    // runs.
    bool handled = false;
    if (OnPaintBackground) {
        OnPaintBackground(this, canvas, r, handled);
    }
    return handled;
}

bool TBaseDataTree::DoGetCellIsEmpty(PDataNode node, TColumnIndex column)
{
    // Without a handler every cell counts as empty.
    bool isEmpty = true;
    if (OnGetCellIsEmpty) {
        OnGetCellIsEmpty(this, node, column, isEmpty);
    }
    return isEmpty;
}

void TBaseDataTree::DoPaintText(PDataNode node, plat::TCanvas* canvas, TColumnIndex column, TDSTTextType textType)
{
    if (OnPaintText) {
        OnPaintText(this, canvas, node, column, textType);
    }
}

// Leaves CellRect unchanged and reports the next visible column, or InvalidColumn without columns,
// so PaintRowCells paints the visible columns in turn.
void TBaseDataTree::AdjustPaintCellRect(TDTPaintInfo& paintInfo, TColumnIndex& nextNonEmpty)
{
    nextNonEmpty = paintInfo.Column >= 0 ? FHeader->Columns().GetNextVisibleColumn(paintInfo.Column) : InvalidColumn;
}

void TBaseDataTree::RedirectFontChangeEvent(plat::TCanvas* canvas)
{
    // A second redirect is ignored, so the saved handler is never replaced by the wrapper itself.
    if (FFontRedirected) {
        return;
    }
    FOldFontChange = canvas->Font()->OnChange;
    FFontRedirected = true;
    // The wrapper sets FFontChanged on each font change and still calls the saved handler.
    canvas->Font()->OnChange = [this](plat::TObject* sender) {
        FFontChanged = true;
        if (FOldFontChange) {
            FOldFontChange(sender);
        }
    };
}

void TBaseDataTree::RestoreFontChangeEvent(plat::TCanvas* canvas)
{
    if (!FFontRedirected) {
        return;
    }
    // The saved handler goes back onto whichever canvas is passed, and the redirect state is
    // cleared.
    canvas->Font()->OnChange = FOldFontChange;
    FOldFontChange = nullptr;
    FFontRedirected = false;
}

} // namespace qel
