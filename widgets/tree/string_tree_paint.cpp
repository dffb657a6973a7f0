// How the string tree paints a cell's texts: the colours of the normal
// text, the single line shortened with an end ellipsis or the word-wrapped
// block of a multi-line node, and the static text beside it.
#include "widgets/tree/string_data_tree.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/device_context.h"
#include "platform/canvas/gdi_constants.h"
#include "platform/canvas/graphics_objects.h"
#include "widgets/tree/tree_drawing_utils.h"
#include "widgets/tree/try_finally.h"

namespace qel {

namespace {

// Maps a TAlignment to the DrawText horizontal flag. Right-justify gives DT_RIGHT and centre gives
// DT_CENTER. Every other value falls back to DT_LEFT.
std::uint32_t AlignmentFlag(TAlignment alignment)
{
    return alignment == taRightJustify ? plat::DT_RIGHT : alignment == taCenter ? plat::DT_CENTER : plat::DT_LEFT;
}

} // namespace

// Paints one cell's texts: the normal text first, then the static text beside it. If MeasuredText
// has just measured this same node and column, its text is reused; otherwise the text comes from
// DoGetText.
void TCustomDataStringTree::DoPaintNode(TDTPaintInfo& paintInfo)
{
    plat::TCanvas* canvas = paintInfo.Canvas;
    // Paired with RestoreFontChangeEvent in the finally lambda, so the font change handling is put
    // back even when painting throws.
    RedirectFontChangeEvent(canvas);
    TryFinally(
        [&] {
            // Clipping is always requested, and right-to-left reading is added for any BiDi mode
            // other than left to right.
            const std::uint32_t flags =
                plat::ETO_CLIPPED | (paintInfo.BidiMode != bdLeftToRight ? plat::ETO_RTLREADING : 0u);
            TDSTGetCellTextEventArgs e(paintInfo.Node, paintInfo.Column);
            e.StaticTextAlignment = paintInfo.Alignment;
            // The cached text holds only the cell text. When static text is shown, DoGetText must
            // run anyway to fetch the static text, so the cache is reused only when static text is
            // off.
            const bool measured = FMeasuredCell.Node == paintInfo.Node && FMeasuredCell.Column == paintInfo.Column;
            if (measured && !StringOptions().Contains(toShowStaticText)) {
                e.CellText = std::move(FMeasuredCell.Text);
            } else {
                // The default text is preset, so a handler that leaves CellText untouched paints
                // the tree's default text.
                e.CellText = DefaultText();
                DoGetText(e);
            }
            // The cache is cleared on every paint, whether or not it was used, so a measurement
            // never serves a later cell.
            FMeasuredCell = {};
            if (!e.CellText.empty()) {
                PaintNormalText(paintInfo, flags, e.CellText);
            }
            // Static text is skipped for a centred tree, for multi-line nodes, when
            // toShowStaticText is off, or when it is empty. This matches CalculateStaticTextWidth,
            // which reports zero width for the centred and multi-line cases.
            if (Alignment() != taCenter && !paintInfo.Node->States.Contains(vsMultiline) &&
                StringOptions().Contains(toShowStaticText) && !e.StaticText.empty()) {
                PaintStaticText(paintInfo, e.StaticTextAlignment, e.StaticText);
            }
        },
        [&] { RestoreFontChangeEvent(canvas); });
}

// With auto-span columns, header columns in use and a left-to-right cell, the cell rect is widened
// over the visible empty left-to-right columns that follow. Otherwise the base behaviour applies.
void TCustomDataStringTree::AdjustPaintCellRect(TDTPaintInfo& paintInfo, TColumnIndex& nextNonEmpty)
{
    if (!TBaseDataTree::TreeOptions()->AutoOptions().Contains(toAutoSpanColumns) || !Header()->UseColumns() ||
        paintInfo.BidiMode != bdLeftToRight) {
        TBaseDataTree::AdjustPaintCellRect(paintInfo, nextNonEmpty);
        return;
    }
    // The text runs on over the empty cells that follow (left to right only).
    const TDataTreeColumns& columns = Header()->Columns();
    nextNonEmpty = paintInfo.Column;
    for (;;) {
        nextNonEmpty = columns.GetNextVisibleColumn(nextNonEmpty);
        // The span stops at the end of the visible columns, at a non-empty cell, or at a column
        // with another BiDi mode. That stopping column, or InvalidColumn, is what the caller gets
        // back in nextNonEmpty.
        if (nextNonEmpty == InvalidColumn || !DoGetCellIsEmpty(paintInfo.Node, nextNonEmpty) ||
            columns[nextNonEmpty]->BiDiMode() != bdLeftToRight) {
            return;
        }
        // The sum is taken in 64 bits and saturated, so a very wide column cannot overflow int.
        // For example, a Right of 100 plus a width of 80 gives 180.
        paintInfo.CellRect.Right =
            plat::SaturateInt(std::int64_t{paintInfo.CellRect.Right} + columns[nextNonEmpty]->Width());
    }
}

// Builds the cell font in layers, each later step overriding the earlier ones. It starts with the
// tree font in the normal or disabled colour, then applies hot tracking, then the selection
// colours.
void TCustomDataStringTree::ApplyTextColours(TDTPaintInfo& paintInfo)
{
    plat::TFont* font = paintInfo.Canvas->Font();
    font->Assign(Font());
    font->SetColor(Enabled() ? Colors()->NodeFontColor() : Colors()->DisabledColor());
    const TCustomDataTreeOptions* options = TBaseDataTree::TreeOptions();
    PDataNode node = paintInfo.Node;
    // Hot tracking (underline plus hot colour) is applied only to the hot node, and only when the
    // Explorer theme is not in use.
    if (options->PaintOptions().Contains(toHotTrack) && node == FHotNode && !TreeStates().Contains(tsUseExplorerTheme)) {
        font->SetStyle(font->Style() + plat::TFontStyles{plat::fsUnderline});
        font->SetColor(Colors()->HotColor());
    }
    const bool fullRow = options->SelectionOptions().Contains(toFullRowSelect);
    // Selection colours apply only when the paint options ask for the selection, and only if this
    // is the focused column or full-row select is on.
    if (paintInfo.PaintOptions.Contains(poDrawSelection) && (paintInfo.Column == FocusedColumn() || fullRow)) {
        const bool selected = node->States.Contains(vsSelected);
        // On the drop target, the focused selected colour is used when dropping onto the node or
        // when the node is selected. An unselected drop target in another drop mode keeps its
        // earlier colour.
        if (node == FDropTargetNode) {
            if (LastDropMode() == dmOnNode || selected) {
                font->SetColor(Colors()->GetSelectedNodeFontColor(true));
            }
        } else if (selected) {
            // An ordinary selected node gets the focused variant while the tree has focus or is in
            // popup mode.
            font->SetColor(
                Colors()->GetSelectedNodeFontColor(Focused() || options->PaintOptions().Contains(toPopupMode)));
        }
    }
}

// Draws the main text in ContentRect, inset by TextMargin on both sides. Multi-line nodes are
// word-wrapped and centred vertically by their computed height. Single-line nodes are vertically
// centred and shortened with an ellipsis when the cell is narrower than the text. The text is
// taken by value so it can be swapped for its shortened form.
void TCustomDataStringTree::PaintNormalText(TDTPaintInfo& paintInfo, std::uint32_t, std::string text)
{
    plat::TCanvas* canvas = paintInfo.Canvas;
    PDataNode node = paintInfo.Node;
    ApplyTextColours(paintInfo);
    plat::TRect r = paintInfo.ContentRect;
    r.Left = plat::Plus(r.Left, TextMargin());
    r.Right = plat::Minus(r.Right, TextMargin());
    // The disabled colour overrides the hot and selection colours. DoPaintText runs afterwards, so
    // its handlers can still change it.
    if (node->States.Contains(vsDisabled) || !Enabled()) {
        canvas->Font()->SetColor(Colors()->DisabledColor());
    }
    std::uint32_t drawFormat = 0;
    if (node->States.Contains(vsMultiline)) {
        // DoPaintText runs before the height is computed, so any font a handler sets is the one
        // ComputeNodeHeight measures with.
        DoPaintText(node, canvas, paintInfo.Column, ttNormal);
        const int height = ComputeNodeHeight(canvas, node, paintInfo.Column);
        drawFormat = AlignmentFlag(paintInfo.Alignment) | plat::DT_WORDBREAK | plat::DT_NOPREFIX |
                     plat::DT_EDITCONTROL | plat::DT_END_ELLIPSIS;
        if (paintInfo.BidiMode != bdLeftToRight) {
            drawFormat |= plat::DT_RTLREADING;
        }
        // Both edges move in by half the spare height. For example, a rect 51 tall with text 30
        // tall gives a shrink of 10, leaving a rect 31 tall.
        if (height < r.Height()) {
            const int shrink = static_cast<int>((r.Height() - height) / 2);
            r.Top += shrink;
            r.Bottom -= shrink;
        }
    } else {
        // Cleared here, so a true value afterwards reflects only the following DoPaintText call.
        FFontChanged = false;
        int ellipsisWidth = FEllipsisWidth;
        DoPaintText(node, canvas, paintInfo.Column, ttNormal);
        // After a font change, the stored NodeWidth no longer fits. The text is remeasured with
        // both margins, and if the width differs it is stored and the node invalidated, which also
        // clears its width cache. FEllipsisWidth was measured in the tree font by FontSet, so it
        // is dropped by passing 0.
        if (FFontChanged) {
            const std::int64_t margins = 2 * std::int64_t{TextMargin()};
            const int width = plat::SaturateInt(DoMeasureText(canvas, node, paintInfo.Column, text).cx + margins);
            if (width != paintInfo.NodeWidth) {
                paintInfo.NodeWidth = width;
                InvalidateNode(node);
            }
            ellipsisWidth = 0;
        }
        drawFormat = plat::DT_NOPREFIX | plat::DT_VCENTER | plat::DT_SINGLELINE;
        if (paintInfo.BidiMode != bdLeftToRight) {
            drawFormat |= plat::DT_RTLREADING;
        }
        // Without a column index (negative), the text is only aligned and never shortened.
        if (paintInfo.Column < 0) {
            drawFormat |= AlignmentFlag(paintInfo.Alignment);
        } else if (r.Width() < paintInfo.NodeWidth - 2 * std::int64_t{TextMargin()}) {
            text = DoShortenString(canvas, node, paintInfo.Column, text, static_cast<int>(r.Width()), ellipsisWidth);
            if (paintInfo.Alignment == taRightJustify) {
                drawFormat |= plat::DT_RIGHT;
            }
        } else {
            drawFormat |= AlignmentFlag(paintInfo.Alignment);
        }
    }
    // A clear brush keeps the text from filling over the background already painted in the cell.
    canvas->Brush()->SetStyle(plat::bsClear);
    DoDrawText(paintInfo, text, r, drawFormat);
}

// OnShortenString can supply the result by setting done. Otherwise ShortenString measures each
// candidate through DoMeasureText, so multi-line measuring and OnMeasureTextWidth apply to it.
std::string TCustomDataStringTree::DoShortenString(plat::TCanvas* canvas, PDataNode node, TColumnIndex column,
                                                   const std::string& s, int width, int ellipsisWidth)
{
    bool done = false;
    std::string result;
    if (OnShortenString) {
        OnShortenString(this, canvas, node, column, s, width, result, done);
    }
    if (done) {
        return result;
    }
    const TTextMeasure measure = [this, canvas, node, column](std::string_view text) {
        return DoMeasureText(canvas, node, column, std::string(text)).cx;
    };
    return ShortenString(measure, s, width, ellipsisWidth);
}

// OnDrawText can take over drawing by clearing defaultDraw. Otherwise the text is drawn with a
// transparent background in the given format.
void TCustomDataStringTree::DoDrawText(TDTPaintInfo& paintInfo, const std::string& text,
                                       const plat::TRect& cellRect, std::uint32_t drawFormat)
{
    bool defaultDraw = true;
    if (OnDrawText) {
        OnDrawText(this, paintInfo.Canvas, paintInfo.Node, paintInfo.Column, text, cellRect, defaultDraw);
    }
    if (!defaultDraw) {
        return;
    }
    std::string drawn = text;
    // Right-aligned italic text gets a trailing space, giving the slant of its last glyph room
    // inside the right edge.
    if ((drawFormat & plat::DT_RIGHT) != 0 && paintInfo.Canvas->Font()->Style().Contains(plat::fsItalic)) {
        drawn += ' ';
    }
    plat::TCanvas* canvas = paintInfo.Canvas;
    // Called before each direct use of the raw Handle, as every DrawText in these files does.
    canvas->RequireState();
    canvas->Handle()->SetBkMode(plat::TRANSPARENT);
    // A copy, since DrawText takes the rect by reference.
    plat::TRect r = cellRect;
    canvas->Handle()->DrawText(drawn, r, drawFormat);
}

// Paints the static text. It resets the font, applies full-row selection colours, then runs
// DoPaintText for ttStatic and applies the disabled colour. It then narrows the rect so the normal
// text's width stays clear on the side where that text sits.
void TCustomDataStringTree::PaintStaticText(TDTPaintInfo& paintInfo, TAlignment textAlignment,
                                            const std::string& text)
{
    plat::TCanvas* canvas = paintInfo.Canvas;
    PDataNode node = paintInfo.Node;
    canvas->Font()->Assign(Font());
    const TCustomDataTreeOptions* options = TBaseDataTree::TreeOptions();
    const bool focused = Focused() || options->PaintOptions().Contains(toPopupMode);
    const bool selected = node->States.Contains(vsSelected);
    // Static text gets selection colours only under full-row select. On the drop target, the
    // selected colour applies when dropping onto the node or when the node is selected; otherwise
    // the normal font colour applies.
    if (options->SelectionOptions().Contains(toFullRowSelect)) {
        if (node == FDropTargetNode) {
            canvas->Font()->SetColor(LastDropMode() == dmOnNode || selected ? Colors()->GetSelectedNodeFontColor(focused)
                                                                            : Colors()->NodeFontColor());
        } else if (selected) {
            canvas->Font()->SetColor(focused ? Colors()->GetSelectedNodeFontColor(true) : Colors()->NodeFontColor());
        }
    }
    DoPaintText(node, canvas, paintInfo.Column, ttStatic);
    if (node->States.Contains(vsDisabled) || !Enabled()) {
        canvas->Font()->SetColor(Colors()->DisabledColor());
    }
    plat::TRect r = paintInfo.ContentRect;
    std::uint32_t drawFormat = plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX;
    if (textAlignment == taRightJustify) {
        // If the normal text is also right-justified, its NodeWidth is kept clear at the right.
        // For example, a Right of 300 with a margin of 4 and a NodeWidth of 80 gives 216;
        // otherwise only the margin is taken off.
        const std::int64_t before = paintInfo.Alignment == taRightJustify ? paintInfo.NodeWidth : 0;
        r.Right = plat::SaturateInt(r.Right - (TextMargin() + before));
        drawFormat |= plat::DT_RIGHT;
    } else {
        // Symmetric on the left: left-justified normal text pushes the static text right by its
        // width plus the margin.
        const std::int64_t before = paintInfo.Alignment == taLeftJustify ? paintInfo.NodeWidth : 0;
        r.Left = plat::SaturateInt(r.Left + (TextMargin() + before));
        drawFormat |= plat::DT_LEFT;
    }
    canvas->RequireState();
    canvas->Handle()->SetBkMode(plat::TRANSPARENT);
    canvas->Handle()->DrawText(text, r, drawFormat);
}

} // namespace qel
