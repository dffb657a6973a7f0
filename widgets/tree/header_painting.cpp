// Painting the data tree's header: the band is drawn into the columns'
// header bitmap (fixed columns, then the scrolled ones) and copied to the
// window in one block; each button gets its edge by header style, its
// check box or image, caption, sort arrow and drop mark, laid out by the
// column; the application may draw whole buttons or single parts.
#include "widgets/tree/base_data_tree.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/device_context.h"
#include "platform/canvas/gdi_constants.h"
#include "platform/canvas/graphics_objects.h"
#include "platform/canvas/image_list.h"
#include "widgets/tree/tree_drawing_utils.h"

#include <algorithm>

namespace qel {

namespace {

// Button edges: (edge kind, flags) per header style; the normal and hot
// edges draw their right side only when the button shows its right border.
struct TButtonEdges {
    // Edge kind and flags for a button neither pressed nor hot; PaintColumn adds RightSide to the
    // flags when the button shows its right border.
    std::uint32_t NormalEdge;
    std::uint32_t NormalFlags;
    // Used for the pressed column; PaintColumn takes these flags as stored, without adding
    // RightSide.
    std::uint32_t PressedEdge;
    std::uint32_t PressedFlags;
    // PaintColumn picks these only for hsPlates, and only when the column is hovered, clickable
    // and enabled; the other styles leave them zero.
    std::uint32_t HotEdge;
    std::uint32_t HotFlags;
};

// Added by PaintColumn rather than stored in EdgesOf's sets, so one set serves buttons both with
// and without a right side.
constexpr std::uint32_t RightSide = plat::BF_RIGHT;

// Any style other than thick or flat buttons gets the plates set.
TButtonEdges EdgesOf(TDTHeaderStyle style)
{
    switch (style) {
    case hsThickButtons:
        return {plat::EDGE_RAISED, 0x380B, plat::EDGE_RAISED, 0x780F, 0, 0};
    case hsFlatButtons:
        return {plat::BDR_RAISEDINNER, 0x280B, plat::BDR_SUNKENOUTER, 0x280F, 0, 0};
    case hsPlates:
    default:
        return {plat::BDR_RAISEDINNER, 0x380B, plat::BDR_SUNKENOUTER, 0x280F, plat::BDR_RAISEDINNER, 0x280B};
    }
}

// Indexes the rows of DrawArrow's offset table, so the two orders must match.
enum TArrowDirection { adUp, adDown, adLeft, adRight };

// A triangle filled and outlined in the pen colour, corners at location +
// size times the direction's offsets.
void DrawArrow(plat::TCanvas& canvas, TArrowDirection direction, plat::TPoint location, int size)
{
    // Each row holds three corners in units of size. E.g. adUp at (10, 20) with size 4 gives (10,
    // 24), (14, 20) and (18, 24): a triangle 8 wide and 4 high, pointing up.
    static constexpr int offsets[4][3][2] = {
        {{0, 1}, {1, 0}, {2, 1}},
        {{0, 0}, {1, 1}, {2, 0}},
        {{1, 0}, {0, 1}, {1, 2}},
        {{0, 0}, {1, 1}, {0, 2}},
    };
    plat::TPoint points[3];
    for (int i = 0; i < 3; ++i) {
        points[i] = plat::Point(location.X + size * offsets[direction][i][0],
                                location.Y + size * offsets[direction][i][1]);
    }
    // Only the brush colour and pen width are saved and put back; the brush style stays solid
    // after the call.
    const plat::TColor oldBrush = canvas.Brush()->Color();
    const int oldWidth = canvas.Pen()->Width();
    canvas.Brush()->SetStyle(plat::bsSolid);
    // Filling with the pen colour makes fill and outline match, so a caller sets the arrow colour
    // by setting the pen.
    canvas.Brush()->SetColor(canvas.Pen()->Color());
    // A one-pixel outline keeps the triangle at the size the offsets give, whatever pen width the
    // caller had.
    canvas.Pen()->SetWidth(1);
    canvas.Polygon(points, 3);
    canvas.Brush()->SetColor(oldBrush);
    canvas.Pen()->SetWidth(oldWidth);
}

// Builds DrawText flags for the caption: the alignment is mirrored for any BiDi mode other than
// left-to-right, prefix processing is off so '&' shows as typed, and RTL reading is added when the
// column uses it.
std::uint32_t CaptionFormat(const TDataTreeColumn& column)
{
    TAlignment alignment = column.CaptionAlignment();
    if (column.BiDiMode() != bdLeftToRight) {
        // Only left and right swap and centred stays centred; e.g. taLeftJustify in a
        // right-to-left column gives DT_RIGHT.
        alignment = alignment == taLeftJustify ? taRightJustify
                                               : alignment == taRightJustify ? taLeftJustify : alignment;
    }
    std::uint32_t format = plat::DT_NOPREFIX;
    format |= alignment == taRightJustify ? plat::DT_RIGHT : alignment == taCenter ? plat::DT_CENTER : plat::DT_LEFT;
    if (column.UseRightToLeftReading()) {
        format |= plat::DT_RTLREADING;
    }
    return format;
}

} // namespace

// ---- the tree's owner-draw hooks ----

bool TBaseDataTree::AdvancedHeaderOwnerDraw() const
{
    // Advanced owner draw needs the option and both events, because the query event is what names
    // the parts the application draws; it is always off at design time.
    return FHeader->Options().Contains(hoOwnerDraw) && OnAdvancedHeaderDraw && OnHeaderDrawQueryElements &&
           !Designing();
}

bool TBaseDataTree::HeaderOwnerDraw() const
{
    // The simple per-button event is used only when advanced owner draw is not in force, so the
    // two modes never both run for one header.
    return FHeader->Options().Contains(hoOwnerDraw) && OnHeaderDraw && !Designing() && !AdvancedHeaderOwnerDraw();
}

// Forwards to OnHeaderDraw with the header as sender; PaintColumn calls it only for vsOwnerDraw
// columns and then draws nothing else of that button itself.
void TBaseDataTree::DoHeaderDraw(plat::TCanvas* canvas, TDataTreeColumn* column, const plat::TRect& r, bool hover,
                                 bool pressed, TDTDropMarkMode dropMark)
{
    if (OnHeaderDraw) {
        OnHeaderDraw(FHeader.get(), canvas, column, r, hover, pressed, dropMark);
    }
}

// Lets the application fill elements with the parts it will draw itself; the built-in painting
// skips each part named there.
void TBaseDataTree::DoHeaderDrawQueryElements(THeaderPaintInfo& paintInfo, THeaderPaintElements& elements)
{
    if (OnHeaderDrawQueryElements) {
        OnHeaderDrawQueryElements(FHeader.get(), paintInfo, elements);
    }
}

// Asks the application to draw the named elements within paintInfo.PaintRectangle; the band sends
// the background alone, and PaintColumn sends the column's background and then the rest in one
// final call.
void TBaseDataTree::DoAdvancedHeaderDraw(THeaderPaintInfo& paintInfo, const THeaderPaintElements& elements)
{
    if (OnAdvancedHeaderDraw) {
        OnAdvancedHeaderDraw(FHeader.get(), paintInfo, elements);
    }
}

// ---- the band ----

void TDataTreeColumns::PaintHeader(plat::HDC dc, const plat::TRect& r, int hOffset)
{
    TBaseDataTree* tree = TreeView();
    const plat::TRect& headerRect = tree->HeaderRect();
    // The bitmap must cover both the painted area and the whole header rect, since the copy at the
    // end reads the bitmap at r's own coordinates.
    FHeaderBitmap->SetSize(std::max(static_cast<int>(r.Width()), static_cast<int>(headerRect.Right)),
                           static_cast<int>(headerRect.Bottom));
    plat::TCanvas& canvas = *FHeaderBitmap->Canvas();
    // Fixed columns are painted at their own place without the horizontal offset; the scrolled
    // ones are shifted by hOffset and placed after the fixed width.
    const int fixedWidth = GetVisibleFixedWidth();
    const int rtlOffset = tree->UseRightToLeftAlignment() ? tree->ComputeRTLOffset(false) : 0;
    const int height = static_cast<int>(r.Height());
    // Paints the fixed band from column x 0 to the window position (r.Left, r.Top), its width cut
    // to r.Right; nothing is painted when no fixed column is visible.
    const auto paintFixed = [&] {
        if (fixedWidth > 0) {
            PaintHeader(canvas, plat::Rect(0, 0, std::min(static_cast<int>(r.Right), fixedWidth), height),
                        plat::Point(r.Left, r.Top), rtlOffset);
        }
    };
    // With right-to-left alignment the fixed band is painted after the scrolled one instead of
    // before it, so it covers the scrolled band where the two meet.
    if (rtlOffset == 0) {
        paintFixed();
    }
    // The scrolled band's right edge is summed in 64 bits and saturated to int, so a large width
    // or offset cannot wrap around.
    PaintHeader(canvas,
                plat::Rect(plat::Minus(fixedWidth, hOffset), 0,
                           plat::SaturateInt(std::int64_t{r.Right} + fixedWidth - hOffset), height),
                plat::Point(plat::Plus(r.Left, fixedWidth), r.Top), rtlOffset);
    if (rtlOffset != 0) {
        paintFixed();
    }
    // The painted area goes to the window in one block copy at the same coordinates, so the header
    // appears only once it is fully painted.
    dc->BitBlt(r.Left, r.Top, static_cast<int>(r.Width()), height, FHeaderBitmap->DeviceContext(), r.Left, r.Top,
               plat::SRCCOPY);
}

void TDataTreeColumns::PaintHeader(plat::TCanvas& targetCanvas, plat::TRect r, plat::TPoint target, int rtlOffset)
{
    // An empty area paints nothing, not even the background.
    if (r.IsEmpty()) {
        return;
    }
    TBaseDataTree* tree = TreeView();
    const bool advancedOwnerDraw = tree->AdvancedHeaderOwnerDraw();
    THeaderPaintInfo paintInfo;
    paintInfo.TargetCanvas = &targetCanvas;
    // The header font is put on the canvas before any query or layout, so text measured during
    // layout matches the text that is drawn.
    targetCanvas.Font()->Assign(FHeader->Font());
    const int headerHeight = FHeader->Height();

    THeaderPaintElements elements;
    // The application is asked once for the whole band; only hpeBackground in its answer is used
    // here, and each column is asked again in PaintColumn.
    if (advancedOwnerDraw) {
        paintInfo.PaintRectangle = r;
        tree->DoHeaderDrawQueryElements(paintInfo, elements);
    }
    // The background spans r's width at the target and the header's full height, whatever r's
    // height is.
    const plat::TRect background =
        plat::Rect(target.X, target.Y, target.X + static_cast<int>(r.Width()), target.Y + headerHeight);
    if (elements.Contains(hpeBackground)) {
        paintInfo.PaintRectangle = background;
        tree->DoAdvancedHeaderDraw(paintInfo, {hpeBackground});
    } else {
        targetCanvas.Brush()->SetStyle(plat::bsSolid);
        targetCanvas.Brush()->SetColor(FHeader->Background());
        targetCanvas.FillRect(background);
    }

    // Clamped after the background fill, so the fill still covers the whole target while column
    // lookup stays within the columns' extent and the header height.
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    r.Right = std::min(r.Right, TotalWidth());
    r.Bottom = std::min(r.Bottom, headerHeight);
    // The first button is the column under the area's left edge, shifted by rtlOffset; if there is
    // none, only the background is painted.
    TColumnIndex column = ColumnFromPosition(plat::Point(rtlOffset + r.Left, 0), false);
    if (column == InvalidColumn || column == NoColumn) {
        return;
    }
    // x is where that column's button starts on the target. E.g. target.X 0, column left 100,
    // r.Left 130 and rtlOffset 0 give x -30: a button partly before the target, which the clip
    // cuts.
    int x = plat::SaturateInt(std::int64_t{target.X} + Items(column)->FLeft + rtlOffset - r.Left);
    // Thick buttons always show a right border; the other styles drop it only when the header
    // auto-resizes and the tree has a bevel.
    const bool showRightBorder =
        FHeader->Style() == hsThickButtons || !FHeader->Options().Contains(hoAutoResize) || !tree->HasBevel();
    // Right end of the area on the target; the loop stops at the first button that starts at or
    // past it.
    const int areaRight = plat::SaturateInt(std::int64_t{target.X} + r.Right + rtlOffset - r.Left);
    while (column != InvalidColumn && column != NoColumn && x < areaRight) {
        TDataTreeColumn* item = Items(column);
        // Button height is r's height after clamping, so it is never more than the header height.
        const plat::TRect button = plat::Rect(x, target.Y, x + item->FWidth, target.Y + r.Bottom - r.Top);
        // The clip keeps each button from spilling left of the target or right of the area, and
        // its top starts r.Top below the target.
        plat::TRect clip = button;
        clip.Left = std::max(clip.Left, target.X);
        clip.Top = target.Y + r.Top;
        clip.Right = std::min(clip.Right, areaRight);
        // The canvas is made ready before its handle is clipped, and again before the clip is
        // cleared once the column is painted.
        targetCanvas.RequireState();
        ClipCanvas(targetCanvas, clip);
        // PaintColumn combines this with the column's index to decide whether its edge gets a
        // right side.
        paintInfo.ShowRightBorder = showRightBorder;
        PaintColumn(paintInfo, column, button, advancedOwnerDraw);
        targetCanvas.RequireState();
        // A null region removes the clip, so the next button starts unclipped and no clip stays on
        // the bitmap's context.
        targetCanvas.Handle()->SelectClipRgn(nullptr);
        x += item->FWidth;
        // The loop ends when no further visible column exists.
        column = GetNextVisibleColumn(column);
    }
}

void TDataTreeColumns::PaintColumn(THeaderPaintInfo& paintInfo, TColumnIndex index, const plat::TRect& button,
                                   bool advancedOwnerDraw)
{
    TBaseDataTree* tree = TreeView();
    TDataTreeColumn* column = Items(index);
    plat::TCanvas& canvas = *paintInfo.TargetCanvas;
    const TDTHeaderOptions options = FHeader->Options();
    const TDTColumnOptions columnOptions = column->Options();
    paintInfo.Column = column;
    // A column counts as hovered only with hot tracking on and the column enabled.
    paintInfo.IsHoverIndex = index == FHoverIndex && options.Contains(hoHotTrack) && columnOptions.Contains(coEnabled);
    // A press on the column's check box does not show the button as pressed.
    paintInfo.IsDownIndex = index == FDownIndex && !FCheckBoxHit;
    paintInfo.DropMark = dmmNone;
    // A drop mark shows on the drop target, but never on the dragged column itself.
    if (columnOptions.Contains(coShowDropMark) && index == FDropTarget && index != FDragIndex) {
        const TColumnPosition targetPosition = column->Position();
        // 0 is only a filler when no column is dragged; both tests check IsValidColumn first, so
        // the filler is never compared.
        const TColumnPosition dragPosition = IsValidColumn(FDragIndex) ? Items(FDragIndex)->Position() : 0;
        // No mark where the drop would leave the order as it is: e.g. dragging the column at
        // position 2 to before position 3, or to after position 1.
        if (FDropBefore) {
            if (!(IsValidColumn(FDragIndex) && dragPosition + 1 == targetPosition)) {
                paintInfo.DropMark = dmmLeft;
            }
        } else if (!(IsValidColumn(FDragIndex) && dragPosition == targetPosition + 1)) {
            paintInfo.DropMark = dmmRight;
        }
    }
    paintInfo.IsEnabled = columnOptions.Contains(coEnabled) && tree->Enabled();
    // A glyph shows when images are on and there is either a header image list with a valid index
    // or a check box, which is drawn from the tree's check images.
    paintInfo.ShowHeaderGlyph = options.Contains(hoShowImages) &&
                                ((FHeader->Images() != nullptr && column->ImageIndex() >= 0) || column->CheckBox());
    paintInfo.ShowSortGlyph = index == FHeader->SortColumn() && options.Contains(hoShowSortGlyphs);
    paintInfo.PaintRectangle = button;

    // Old-style owner draw takes over the whole button: no edge, layout, text, glyph, sort arrow
    // or drop mark is drawn here.
    if (column->Style() == vsOwnerDraw && tree->HeaderOwnerDraw()) {
        tree->DoHeaderDraw(&canvas, column, paintInfo.PaintRectangle, paintInfo.IsHoverIndex, paintInfo.IsDownIndex,
                           paintInfo.DropMark);
        return;
    }
    THeaderPaintElements elements;
    // In advanced mode the application is asked again for each column, with paintInfo already
    // filled for this button.
    if (advancedOwnerDraw) {
        tree->DoHeaderDrawQueryElements(paintInfo, elements);
    }
    // Decided by index: the last column keeps no right edge wherever the
    // user moved it.
    const bool rightBorder = paintInfo.ShowRightBorder || index < Count() - 1;

    // The application's background replaces the edge drawing entirely.
    if (elements.Contains(hpeBackground)) {
        tree->DoAdvancedHeaderDraw(paintInfo, {hpeBackground});
    } else {
        const TButtonEdges edges = EdgesOf(FHeader->Style());
        std::uint32_t edge = edges.NormalEdge;
        std::uint32_t flags = edges.NormalFlags | (rightBorder ? RightSide : 0u);
        // Pressed wins over hot, and its flags are used exactly as stored.
        if (paintInfo.IsDownIndex) {
            edge = edges.PressedEdge;
            flags = edges.PressedFlags;
        } else if (FHeader->Style() == hsPlates && paintInfo.IsHoverIndex && columnOptions.Contains(coAllowClick) &&
                   columnOptions.Contains(coEnabled)) {
            edge = edges.HotEdge;
            flags = edges.HotFlags | (rightBorder ? RightSide : 0u);
        }
        plat::TRect r = paintInfo.PaintRectangle;
        canvas.RequireState();
        canvas.Handle()->DrawEdge(r, edge, flags);
    }

    // Layout works inside the button shrunk by 2 pixels on each side, and the drop mark below uses
    // this rect too.
    paintInfo.PaintRectangle = plat::InflateRect(button, -2, -2);
    const std::uint32_t drawFormat = CaptionFormat(*column);
    // Fills TextRectangle, GlyphPos, SortGlyphSize and SortGlyphPos in target coordinates, unless
    // the column has no text, glyph or sort glyph, in which case nothing below uses them.
    column->ComputeHeaderLayout(paintInfo, drawFormat);
    // A pressed button shifts its contents one pixel right and down so it looks pushed in.
    if (paintInfo.IsDownIndex) {
        paintInfo.TextRectangle = plat::OffsetRect(paintInfo.TextRectangle, 1, 1);
        paintInfo.GlyphPos = plat::Point(paintInfo.GlyphPos.X + 1, paintInfo.GlyphPos.Y + 1);
        paintInfo.SortGlyphPos = plat::Point(paintInfo.SortGlyphPos.X + 1, paintInfo.SortGlyphPos.Y + 1);
    }
    // The background was already handled above; removing it leaves only the other parts for the
    // final advanced call.
    elements.Exclude(hpeBackground);
    // Cleared on every paint, so FHasImage tells whether this paint drew an image, and FImageRect
    // counts only when it did.
    column->FHasImage = false;

    if (!elements.Contains(hpeHeaderGlyph) && paintInfo.ShowHeaderGlyph) {
        plat::TCustomImageList* images = column->CheckBox() ? tree->CheckImages() : FHeader->Images();
        const int imageWidth = images != nullptr ? images->Width() : 0;
        // The glyph is left out when a left-to-right sort glyph would overlap it: e.g. a glyph at
        // x 10 that is 16 wide is skipped with the sort glyph at 20, but both draw with the sort
        // glyph at 26.
        if (images != nullptr && (!paintInfo.ShowSortGlyph || column->UseRightToLeftReading() ||
                                  paintInfo.SortGlyphPos.X >= paintInfo.GlyphPos.X + imageWidth)) {
            if (column->CheckBox()) {
                TDTImageInfo check;
                check.Images = images;
                // The check image is picked with no node, from the column's check type and state
                // and the enabled flag.
                check.Index = tree->GetCheckImage(nullptr, column->CheckType(), column->CheckState(),
                                                  paintInfo.IsEnabled);
                check.XPos = paintInfo.GlyphPos.X;
                check.YPos = paintInfo.GlyphPos.Y;
                tree->PaintCheckImage(canvas, check, false);
            } else {
                images->Draw(&canvas, paintInfo.GlyphPos.X, paintInfo.GlyphPos.Y, column->ImageIndex(),
                             paintInfo.IsEnabled);
            }
            // The image rect is kept in target coordinates, sized by the list the image was drawn
            // from.
            column->FHasImage = true;
            column->FImageRect = plat::Rect(paintInfo.GlyphPos.X, paintInfo.GlyphPos.Y,
                                            paintInfo.GlyphPos.X + images->Width(),
                                            paintInfo.GlyphPos.Y + images->Height());
        }
    }

    // The caption as the column answers it (its Text may be its own).
    const std::string text = columnOptions.Contains(coWrapCaption) ? column->FCaptionText : column->Text();
    // Hot only when hovered with hot tracking on; it selects the hot text colour.
    const bool hot = paintInfo.IsHoverIndex && options.Contains(hoHotTrack);
    // A wrapped caption is drawn from FCaptionText, as the layout last split it into lines.
    if (!elements.Contains(hpeText) && !text.empty()) {
        DrawButtonText(canvas.Handle(), text, paintInfo.TextRectangle, paintInfo.IsEnabled, hot, drawFormat,
                       columnOptions.Contains(coWrapCaption));
    }

    if (!elements.Contains(hpeSortGlyph) && paintInfo.ShowSortGlyph) {
        const plat::TColor oldPen = canvas.Pen()->Color();
        canvas.Pen()->SetColor(static_cast<plat::TColor>(0x808080));
        // Drawn in a fixed pen colour, pointing up for ascending and down otherwise; size is
        // SortGlyphSize.cy, so the arrow is twice that wide and that high, and the caller's pen
        // colour is restored afterwards.
        DrawArrow(canvas, FHeader->SortDirection() == sdAscending ? adUp : adDown, paintInfo.SortGlyphPos,
                  paintInfo.SortGlyphSize.cy);
        canvas.Pen()->SetColor(oldPen);
    }

    if (!elements.Contains(hpeDropMark) && paintInfo.DropMark != dmmNone) {
        // Sizes scale with the tree. E.g. PaintRectangle top 2 and bottom 22 with s 5 give y 4, so
        // the mark, 2*s high, spans 4 to 14.
        const int s = tree->ScaledPixels(5);
        const int y = (paintInfo.PaintRectangle.Top + paintInfo.PaintRectangle.Bottom - 3 * s) / 2;
        if (paintInfo.DropMark == dmmLeft) {
            DrawArrow(canvas, adLeft, plat::Point(paintInfo.PaintRectangle.Left, y), s);
        } else {
            // The right mark starts one and a half s before the right edge, so its tip is s/2
            // short of it; with s 5, the tip sits 2 pixels in.
            DrawArrow(canvas, adRight, plat::Point(paintInfo.PaintRectangle.Right - s - s / 2, y), s);
        }
    }

    // Whatever the application claimed, except the background, is drawn last over the built-in
    // parts, with the context saved and restored around the call so its changes do not carry into
    // the next column.
    if (!elements.Empty()) {
        canvas.RequireState();
        const int saved = canvas.Handle()->SaveDC();
        tree->DoAdvancedHeaderDraw(paintInfo, elements);
        canvas.Handle()->RestoreDC(saved);
    }
}

void TDataTreeColumns::DrawButtonText(plat::HDC dc, const std::string& caption, const plat::TRect& bounds,
                                      bool enabled, bool hot, std::uint32_t drawFormat, bool wrapCaption)
{
    TBaseDataTree* tree = TreeView();
    std::string text = caption;
    // Single-line captions wider than the rect are shortened to fit; wrapped captions are drawn as
    // given.
    if (!wrapCaption && dc->GetTextExtent(text).cx > bounds.Width()) {
        text = ShortenString(*dc, text, static_cast<int>(bounds.Width()));
    }
    // A transparent background lets the button edge and fill show through the text.
    const int oldMode = dc->SetBkMode(plat::TRANSPARENT);
    plat::TRect r = bounds;
    if (enabled) {
        const plat::TColor color = hot ? tree->Colors()->HeaderHotColor() : tree->Colors()->HeaderFontColor();
        const plat::COLORREF old = dc->SetTextColor(plat::ToColorRef(color));
        dc->DrawText(text, r, drawFormat);
        dc->SetTextColor(old);
    } else {
        const plat::COLORREF old = dc->SetTextColor(plat::ToColorRef(plat::clBtnHighlight));
        plat::TRect moved = plat::OffsetRect(bounds, 1, 1);
        dc->DrawText(text, moved, drawFormat);
        dc->SetTextColor(plat::ToColorRef(plat::clBtnShadow));
        dc->DrawText(text, r, drawFormat);
        dc->SetTextColor(old);
    }
    // The text colour and background mode are both put back, leaving the context as the caller had
    // it.
    dc->SetBkMode(oldMode);
}

// ---- a column's layout ----

plat::TSize TDataTreeColumn::HeaderGlyphSize(bool showGlyph) const
{
    // Zero when the glyph is hidden or no list exists, so the layout and CaptionWidth add nothing
    // for it.
    if (!showGlyph) {
        return plat::TSize{0, 0};
    }
    const plat::TCustomImageList* images = FCheckBox ? Tree()->CheckImages() : Header()->Images();
    return images != nullptr ? plat::TSize{images->Width(), images->Height()} : plat::TSize{0, 0};
}

plat::TSize TDataTreeColumn::SortGlyphSize(bool showSortGlyph) const
{
    if (!showSortGlyph) {
        return plat::TSize{0, 0};
    }
    // A fixed slot of 16 by 4 pixels, scaled for the tree; the arrow uses the height as its size.
    return plat::TSize{Tree()->ScaledPixels(16), Tree()->ScaledPixels(4)};
}

void TDataTreeColumn::ComputeHeaderLayout(THeaderPaintInfo& paintInfo, std::uint32_t drawFormat)
{
    plat::TCanvas& canvas = *paintInfo.TargetCanvas;
    // Positions are computed relative to the client's top-left and are moved by client.Left and
    // client.Top at the end.
    const plat::TRect client = paintInfo.PaintRectangle;
    const int w = static_cast<int>(client.Width());
    const int h = static_cast<int>(client.Height());
    // The caption as this column answers it, read once.
    const std::string text = Text();
    const bool noText = text.empty();
    const bool glyph = paintInfo.ShowHeaderGlyph;
    const bool sort = paintInfo.ShowSortGlyph;
    // With nothing to place, the paint info keeps whatever it held before.
    if (noText && !glyph && !sort) {
        return;
    }
    const bool ltr = !UseRightToLeftReading();
    TAlignment alignment = CaptionAlignment();
    if (!ltr) {
        alignment = alignment == taLeftJustify ? taRightJustify
                                               : alignment == taRightJustify ? taLeftJustify : alignment;
    }
    const plat::TSize glyphSize = HeaderGlyphSize(glyph);
    paintInfo.SortGlyphSize = SortGlyphSize(sort);
    // The sort glyph is centred vertically in every layout.
    paintInfo.SortGlyphPos.Y = (h - paintInfo.SortGlyphSize.cy) / 2;

    plat::TSize textSize{0, 0};
    int textSpacing = 0;
    const bool wrap = FOptions.Contains(coWrapCaption);
    canvas.RequireState();
    plat::TDeviceContext* dc = canvas.Handle();
    if (!noText) {
        textSpacing = FSpacing;
        if (wrap) {
            // The first split is cached and measured with the full client width only to find the
            // height; the caption is split again below once its final rect is known.
            if (FCaptionText.empty()) {
                FCaptionText = WrapString(*dc, text, client, !ltr, drawFormat);
            }
            plat::TRect measured = client;
            DrawTextAtPoint(*dc, FCaptionText, measured, drawFormat);
            // A wrapped caption is counted as full width, so it claims all horizontal room until
            // it is clamped.
            textSize = plat::TSize{w, static_cast<int>(measured.Height())};
        } else {
            FCaptionText = text;
            const plat::TSize extent = dc->GetTextExtent(text);
            // Two pixels over the measured width, matching the + 2 that CaptionWidth adds.
            textSize = plat::TSize{extent.cx + 2, extent.cy};
        }
    }
    plat::TRect textRect = plat::Rect(0, 0, textSize.cx, textSize.cy);
    int textX = 0;
    int textY = 0;
    plat::TPoint glyphPos{0, 0};
    // A sort glyph with nothing else is centred in the button.
    if (sort && noText && !glyph) {
        paintInfo.SortGlyphPos = plat::Point((w - paintInfo.SortGlyphSize.cx) / 2, (h - paintInfo.SortGlyphSize.cy) / 2);
    } else {
        const bool vertical = FLayout == blGlyphTop || FLayout == blGlyphBottom;
        if (!vertical || !glyph) {
            // Side by side, or with no glyph, both are centred vertically; text taller than the
            // button may start at most 5 pixels above its top.
            glyphPos.Y = (h - glyphSize.cy) / 2;
            textY = std::max((h - textSize.cy) / 2, -5);
        } else if (FLayout == blGlyphTop) {
            // Glyph above text: the stack of glyph, spacing and text is centred. E.g. h 20, glyph
            // 16, text 14 and spacing 4 give glyph y -7 and text y 13.
            glyphPos.Y = (h - glyphSize.cy - textSize.cy - textSpacing) / 2;
            textY = glyphPos.Y + glyphSize.cy + textSpacing;
        } else {
            textY = (h - glyphSize.cy - textSize.cy - textSpacing) / 2;
            glyphPos.Y = textY + textSize.cy + textSpacing;
        }
        switch (alignment) {
        case taLeftJustify: {
            // e walks right from the margin and ends just past the last part placed; the sort
            // glyph goes there for left-to-right, or first at the margin for right-to-left.
            int e = FMargin;
            if (sort && !ltr) {
                paintInfo.SortGlyphPos.X = e;
                e += paintInfo.SortGlyphSize.cx + FSpacing;
            }
            if (vertical) {
                textX = e;
                if (glyph) {
                    // A glyph above or below the text is centred, but never placed left of the
                    // running edge.
                    glyphPos.X = std::max((w - glyphSize.cx) / 2, e);
                    // The edge moves past whichever of glyph and text reaches further right.
                    e = std::max(glyphPos.X + glyphSize.cx + FSpacing, textX + textSize.cx + textSpacing);
                } else {
                    e += textSize.cx + textSpacing;
                }
            } else {
                if (glyph && FLayout == blGlyphLeft) {
                    glyphPos.X = e;
                    e += glyphSize.cx + FSpacing;
                }
                textX = e;
                e += textSize.cx + textSpacing;
                if (glyph && FLayout == blGlyphRight) {
                    glyphPos.X = e;
                    e += glyphSize.cx + FSpacing;
                }
            }
            if (ltr) {
                paintInfo.SortGlyphPos.X = e;
            }
            break;
        }
        case taRightJustify: {
            // m walks left from the right margin; for left-to-right the sort glyph takes the
            // rightmost slot first.
            int m = w - FMargin;
            if (sort && ltr) {
                m -= paintInfo.SortGlyphSize.cx;
                paintInfo.SortGlyphPos.X = m;
                m -= FSpacing;
            }
            int a = 0;
            if (vertical) {
                textX = m - textSize.cx;
                if (glyph) {
                    glyphPos.X = (w - glyphSize.cx) / 2;
                    // A centred glyph is pushed left if it would reach into the spacing before m.
                    if (glyphPos.X + glyphSize.cx > m - FSpacing) {
                        glyphPos.X = m - glyphSize.cx - FSpacing;
                    }
                    // a ends as the leftmost start of glyph and text, less the spacing.
                    a = std::min(textX - textSpacing, glyphPos.X - FSpacing);
                } else {
                    a = textX - textSpacing;
                }
            } else {
                if (glyph && FLayout == blGlyphRight) {
                    glyphPos.X = m - glyphSize.cx;
                    m -= glyphSize.cx + FSpacing;
                }
                textX = m - textSize.cx;
                a = textX - textSpacing;
                if (glyph && FLayout == blGlyphLeft) {
                    glyphPos.X = a - glyphSize.cx;
                    a -= glyphSize.cx + FSpacing;
                }
            }
            // For right-to-left the sort glyph goes to the left of everything else.
            if (!ltr) {
                paintInfo.SortGlyphPos.X = a - paintInfo.SortGlyphSize.cx;
            }
            break;
        }
        default: {
            int b = 0;
            int e = 0;
            if (vertical) {
                glyphPos.X = (w - glyphSize.cx) / 2;
                textX = (w - textSize.cx) / 2;
                // With a sort glyph, centred text above or below a glyph moves left by half the
                // sort glyph's width.
                if (sort) {
                    textX -= paintInfo.SortGlyphSize.cx / 2;
                }
            } else {
                // l starts where glyph, spacing and text, taken together, are centred. E.g. w 100,
                // glyph 16, spacing 4 and text 40 give l 20; with the glyph on the left, the glyph
                // sits at 20 and the text at 40.
                int l = (w - glyphSize.cx - textSpacing - textSize.cx) / 2;
                if (glyph && FLayout == blGlyphLeft) {
                    glyphPos.X = l;
                    l += textSpacing + glyphSize.cx;
                }
                textX = l;
                if (glyph && FLayout == blGlyphRight) {
                    glyphPos.X = l + textSpacing + textSize.cx;
                }
            }
            // b and e bound the text and glyph together; the sort glyph is placed one spacing
            // beyond e for left-to-right, or before b for right-to-left.
            b = textX;
            e = textX + textSize.cx;
            if (glyph) {
                b = std::min(b, glyphPos.X);
                e = std::max(e, glyphPos.X + glyphSize.cx);
            }
            if (sort) {
                paintInfo.SortGlyphPos.X = ltr ? e + FSpacing : b - FSpacing - paintInfo.SortGlyphSize.cx;
            }
            break;
        }
        }
    }
    // The parts are kept within the margins: the sort glyph takes its room first, the glyph next,
    // and the text gets what is left.
    int minLeft = FMargin;
    int maxRight = w - FMargin;
    if (sort) {
        if (ltr) {
            // A left-to-right sort glyph past the right margin is pulled back in, and everything
            // else must end one spacing before it.
            if (paintInfo.SortGlyphPos.X + paintInfo.SortGlyphSize.cx > maxRight) {
                paintInfo.SortGlyphPos.X = maxRight - paintInfo.SortGlyphSize.cx;
            }
            maxRight = paintInfo.SortGlyphPos.X - FSpacing;
        }
        // The sort glyph never starts left of the margin; for right-to-left, the other parts must
        // start one spacing after it.
        paintInfo.SortGlyphPos.X = std::max(paintInfo.SortGlyphPos.X, FMargin);
        if (!ltr) {
            minLeft = paintInfo.SortGlyphPos.X + paintInfo.SortGlyphSize.cx + FSpacing;
        }
    }
    // Moved into target coordinates here; the glyph and text follow below.
    paintInfo.SortGlyphPos = plat::Point(paintInfo.SortGlyphPos.X + client.Left, paintInfo.SortGlyphPos.Y + client.Top);
    if (glyph) {
        if (glyphPos.X + glyphSize.cx > maxRight) {
            glyphPos.X = maxRight - glyphSize.cx;
        }
        if (FLayout == blGlyphRight) {
            maxRight = glyphPos.X - FSpacing;
        }
        // When room runs short the left limit wins, because the max is applied after the
        // right-hand pull.
        glyphPos.X = std::max(glyphPos.X, minLeft);
        if (FLayout == blGlyphLeft) {
            minLeft = glyphPos.X + glyphSize.cx + FSpacing;
        }
        // Every glyph moves 2 pixels left after clamping, except an image glyph in the main
        // column.
        const bool mainWithoutCheckBox = FIndex == Header()->MainColumn() && !FCheckBox;
        if (!mainWithoutCheckBox) {
            glyphPos.X -= 2;
        }
    }
    paintInfo.GlyphPos = plat::Point(glyphPos.X + client.Left, glyphPos.Y + client.Top);
    if (!noText) {
        // The text keeps its height, starts no earlier than minLeft, and its right edge is cut at
        // maxRight.
        textX = std::max(textX, minLeft);
        textRect = plat::OffsetRect(textRect, textX, textY);
        textRect.Right = std::min(textRect.Right, maxRight);
        textRect = plat::OffsetRect(textRect, client.Left, client.Top);
        // Rewrapped to the final rect, whose height is then set to what the wrapped lines take;
        // PaintColumn draws these lines.
        if (wrap) {
            FCaptionText = WrapString(*dc, text, textRect, !ltr, drawFormat);
            plat::TRect measured = textRect;
            DrawTextAtPoint(*dc, FCaptionText, measured, drawFormat);
            textRect.Bottom = textRect.Top + measured.Height();
        }
    }
    paintInfo.TextRectangle = textRect;
}

// The width a button needs for caption, glyph and sort glyph, built from the same sizes and
// spacing as ComputeHeaderLayout but without the margins.
int TDataTreeColumn::CaptionWidth() const
{
    TBaseDataTree* tree = Tree();
    TDTHeader* header = Header();
    const TDTHeaderOptions options = header->Options();
    if (tree->AdvancedHeaderOwnerDraw()) {
        THeaderPaintInfo paintInfo;
        paintInfo.Column = const_cast<TDataTreeColumn*>(this);
        THeaderPaintElements elements;
        tree->DoHeaderDrawQueryElements(paintInfo, elements);
    }
    const bool glyph = options.Contains(hoShowImages) &&
                       ((header->Images() != nullptr && FImageIndex >= 0) || FCheckBox);
    // The sort column must be a real index and this column.
    const bool sort = header->SortColumn() >= 0 && header->SortColumn() == FIndex && options.Contains(hoShowSortGlyphs);
    const std::string text = Text();
    if (text.empty() && !glyph && !sort) {
        return 0;
    }
    const plat::TSize glyphSize = HeaderGlyphSize(glyph);
    const plat::TSize sortSize = SortGlyphSize(sort);
    // A 1x1 bitmap serves only to give a canvas for measuring text in the header font.
    plat::TBitmap measure(1, 1);
    measure.Canvas()->Font()->Assign(header->Font());
    // E.g. text 60 wide gives 62; a glyph 16 wide on the left with spacing 4 adds 20; a sort glyph
    // 16 wide adds 16 + 4 + 2; the total is 104.
    int result = text.empty() ? 0 : measure.Canvas()->TextWidth(text) + 2;
    if (glyph) {
        if (FLayout == blGlyphLeft || FLayout == blGlyphRight) {
            result += glyphSize.cx + FSpacing;
        } else {
            // Above or below the text, the glyph widens the result only when it is wider than the
            // text.
            result = std::max(result, glyphSize.cx);
        }
    }
    if (sort) {
        result += sortSize.cx + FSpacing + 2;
    }
    return result;
}

} // namespace qel
