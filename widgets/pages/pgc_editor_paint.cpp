// The paragraph editor's painting: the margins, marker glyphs and line
// numbers, every visible row in up to three runs (before, inside and after
// the selection) with each character in its cell, rules, margin lines and
// borders, and the scroll state an edit left pending.
#include "widgets/pages/pgc_editor.h"

#include "widgets/pages/para_list.h"
#include "widgets/pages/pgc_border.h"
#include "widgets/pages/pgc_colors.h"
#include "widgets/pages/pgc_editor_margins.h"
#include "widgets/pages/pgc_fixed_font.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/canvas.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <charconv>

namespace qel {

namespace {

// DrawRun widens each run by this gap and shifts its text right when the left margin line is on,
// and PaintMarginLines adds the same gap to the wrap column line, so that line stays over the same
// character cell.
constexpr int MarginTextGap = 4;        // text right of an enabled left margin line
// The marker bitmap is cut into this many glyphs of equal width, side by side, and the glyph at
// index N belongs to marker N of the paragraph list.
constexpr int MarkerCount = 10;
// Drawn in place of a surrogate unit that has no partner, so a broken pair still takes one cell.
constexpr char16_t Replacement = u'\uFFFD';

// Encodes one code point as one to four UTF-8 bytes, chosen by its size; for example U+00E9 is
// below 0x800 and gives 0xC0|3 = 0xC3 and then 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& Out, char32_t Code)
{
    if (Code < 0x80) {
        Out.push_back(static_cast<char>(Code));
    } else if (Code < 0x800) {
        Out.push_back(static_cast<char>(0xC0 | (Code >> 6)));
        Out.push_back(static_cast<char>(0x80 | (Code & 0x3F)));
    } else if (Code < 0x10000) {
        Out.push_back(static_cast<char>(0xE0 | (Code >> 12)));
        Out.push_back(static_cast<char>(0x80 | ((Code >> 6) & 0x3F)));
        Out.push_back(static_cast<char>(0x80 | (Code & 0x3F)));
    } else {
        Out.push_back(static_cast<char>(0xF0 | (Code >> 18)));
        Out.push_back(static_cast<char>(0x80 | ((Code >> 12) & 0x3F)));
        Out.push_back(static_cast<char>(0x80 | ((Code >> 6) & 0x3F)));
        Out.push_back(static_cast<char>(0x80 | (Code & 0x3F)));
    }
}

} // namespace

// Fills the areas no row covers, paints the left margin, marker glyphs and line numbers, then the
// rows inside the clip band, then the margin lines over the row fills. After that it applies the
// scroll updates an edit left pending, places the caret and draws the borders last, so nothing
// paints over them.
void TPgcCustomEditor::Paint()
{
    plat::TCanvas* canvas = Canvas();
    canvas->Font()->Assign(FFixedFont->Font());
    canvas->Brush()->SetColor(Color());
    canvas->RequireState();
    plat::TDeviceContext& dc = *canvas->Handle();

    const plat::TRect client = ClientRect();
    const int rowHeight = edRowHeight();
    const int textLeft = client.Left + LeftMargin();
    const int textRight = textLeft + edCols * edColWid;
    // When the rows end above the client bottom, the strip below the last row is filled with the
    // background colour.
    if (edRows * rowHeight < client.Bottom) {
        FillRect({client.Left, client.Top + edRows * rowHeight, client.Right, client.Bottom}, Color());
    }
    plat::TRect clip;
    dc.GetClipBox(clip);
    // One-based first row touched by the clip box; with a row height of 16 and clip.Top 40 this
    // gives 40/16+1 = row 3, which spans pixels 32 to 48.
    const int first = clip.Top / rowHeight + 1;
    // Rounds up to the last row the clip reaches; clip.Bottom 50 and height 16 give (50+15)/16 =
    // row 4, spanning 48 to 64.
    int last = (clip.Bottom + rowHeight - 1) / rowHeight;
    // PaintRow is only called up to edRows, so pushing last past it widens only the margin fill
    // below and stops InvalidateUnpaintedBlockRows from looking below the view.
    if (last == edRows) {
        last = edRows + 1;
    }
    const TShownSelection selection = ShownSelection();

    // The band left of the text and everything right of edCols columns get the background colour
    // for the clip's height; the margin colour goes over the left band next.
    FillRect({client.Left, clip.Top, textLeft, clip.Bottom}, Color());
    FillRect({textRight, clip.Top, client.Right, clip.Bottom}, Color());
    // The margin is repainted only when the clip reaches into it, and the fill runs from the first
    // row to two rows past last.
    if (clip.Left < LeftMargin()) {
        for (int row = first; row <= last + 1; ++row) {
            FillRect({0, rowHeight * (row - 1), LeftMargin(), rowHeight * row}, FMarginColor);
        }
        if (FShowBookmarks) {
            PaintMarkerGlyphs();
        }
    }
    if (FShowLineNumbers) {
        PaintLineNumbers();
    }
    // DrawRuns expects the normal colours to be selected and sets them back after each highlighted
    // run.
    SetNormalColors();
    // Every row is handed to PaintRow, which skips the ones outside the first..last band.
    for (int row = 1; row <= edRows; ++row) {
        PaintRow(row, first, last, selection);
    }
    PaintMarginLines();
    // Comes after the rows, so it can compare the block shape just painted with the one recorded
    // at the last paint.
    InvalidateUnpaintedBlockRows(selection, first, last);

    edRedrawPending = false;
    if (edPendingVSR) {
        edSetVScrollRange();
    }
    if (edPendingVSP) {
        edSetVScrollPos();
    }
    if (edPendingHSP) {
        edSetHScrollPos();
    }
    // The caret is placed only after the pending scroll positions are set, so it lands where the
    // scrolled view now shows its column.
    edPositionCaret(0);
    PaintBorders();
}

// The ends are filled in only when the editor is enabled, has a selection and either has focus or
// does not hide an unfocused selection; callers treat HBLine 0 as nothing shown. Columns come from
// ScreenColumn, so they count a tab as its expanded blanks.
TPgcCustomEditor::TShownSelection TPgcCustomEditor::ShownSelection() const
{
    TShownSelection shown;
    if (Enabled() && HasSelection() && (!FHideSelection || Focused())) {
        shown.HBLine = edHltBgnL.Line;
        shown.HBCol = ScreenColumn(edHltBgnL.Line, edHltBgnL.Col);
        shown.HELine = edHltEndL.Line;
        shown.HECol = ScreenColumn(edHltEndL.Line, edHltEndL.Col);
    }
    return shown;
}

// A column block whose width changed since the last paint may also have rows outside the painted
// band, and this invalidates them. It handles one side only: rows above the band, or else rows
// below it.
void TPgcCustomEditor::InvalidateUnpaintedBlockRows(const TShownSelection& Selection, int First, int Last)
{
    if (!edRectSelect || Selection.HBLine == 0) {
        return;
    }
    // The difference of the two screen columns stands for the block's shape; when it matches
    // edRectSelectDiff the rows outside the band still show the right width.
    const int diff = Selection.HBCol - Selection.HECol;
    if (diff == edRectSelectDiff) {
        return;
    }
    edRectSelectDiff = diff;
    if (Selection.HBLine < edTopLine + First - 1 && First > 1) {
        edInvalidateLines(Selection.HBLine, edTopLine + First - 2);
    } else if (Selection.HELine > edTopLine + Last - 1 && Last < edRows) {
        edInvalidateLines(edTopLine + Last, Selection.HELine);
    }
}

// ---- rows ----

void TPgcCustomEditor::PaintRow(int Row, int First, int Last, const TShownSelection& Selection)
{
    // Rows outside the clip band are left alone.
    if (Row < First || Row > Last) {
        return;
    }
    const int line = edTopLine + Row - 1;
    const int rowHeight = edRowHeight();
    const int top = rowHeight * (Row - 1);
    // With rules on, the row stops one pixel short so the rule drawn at bottom does not get
    // overpainted; the client height caps the last row.
    const int bottom = std::min(top + rowHeight - (FShowRules ? 1 : 0), ClientHeight());
    // The row rectangle starts at LeftMargin(), not at client.Left, and spans exactly edCols
    // cells.
    const plat::TRect rowRect{LeftMargin(), top, LeftMargin() + edCols * edColWid, bottom};

    bool drawn = false;
    // Rows below the last line give OnDrawLine empty text; if it leaves them undrawn, an empty run
    // paints the blank background.
    if (line > LineCount()) {
        if (OnDrawLine) {
            DoOnDrawLine(Canvas(), rowRect, u"", 0, line, Selection.HBLine, Selection.HBCol, Selection.HELine,
                Selection.HECol, drawn);
        }
        if (!drawn) {
            DrawRun(rowRect, {});
        }
    } else {
        const std::u16string_view text = RowText(line, Selection);
        std::u16string_view visible;
        // edHDelta counts the columns scrolled off to the left; when the line is shorter than
        // that, visible stays empty and DrawRuns only paints background.
        if (static_cast<std::size_t>(edHDelta) < text.size()) {
            visible = text.substr(static_cast<std::size_t>(edHDelta), static_cast<std::size_t>(edCols));
        }
        // The handler gets the whole expanded line, not the visible part, together with edHDelta
        // and edCols, and setting drawn skips the default drawing.
        if (OnDrawLine) {
            DoOnDrawLine(Canvas(), rowRect, text.data(), static_cast<int>(text.size()), line, Selection.HBLine,
                Selection.HBCol, Selection.HELine, Selection.HECol, drawn);
        }
        if (!drawn) {
            DrawRuns(rowRect, line, visible, Selection);
        }
    }
    // The rule runs from the control's left edge (rowRect.Left minus the margin) to RightMargin()
    // past the last text column.
    if (FShowRules) {
        DrawLine(rowRect.Left - LeftMargin(), bottom, rowRect.Right + RightMargin(), bottom, FRuleColor, 1,
            plat::psSolid);
    }
}

// A line with tabs is expanded into the row buffer, padded with blanks to
// the selection's right end.
std::u16string_view TPgcCustomEditor::RowText(int Line, const TShownSelection& Selection)
{
    // NthLine points into the list's own storage, so a line without tabs and padding is returned
    // as a view with no copy.
    const char16_t* s = nullptr;
    std::uint16_t length = 0;
    edParas->NthLine(Line, s, length);
    const std::u16string_view line(s, length);
    if (line.find(u'\t') == std::u16string_view::npos) {
        // A column block shows past the end of short lines.
        const int widest = std::max(Selection.HBCol, Selection.HECol);
        // Columns are one-based and HECol is exclusive, so a line of length L already covers a
        // block ending at column L+1; with widest 10 and length 5 the buffer gets 9-5 = 4 blanks.
        if (!edRectSelect || Selection.HBLine == 0 || static_cast<int>(length) + 1 >= widest) {
            return line;
        }
        edRowBuffer.assign(line);
        edRowBuffer.append(static_cast<std::size_t>(widest - 1) - line.size(), u' ');
        // The returned view points into edRowBuffer and is valid only until the next RowText call.
        return edRowBuffer;
    }
    const std::size_t tabSize = edParas->TabSize();
    edRowBuffer.clear();
    for (const char16_t ch : line) {
        if (ch == u'\t') {
            // A tab pads to the next multiple of the tab size; with size 8 and 3 units already in
            // the buffer it adds 5 blanks.
            edRowBuffer.append(tabSize - edRowBuffer.size() % tabSize, u' ');
        } else {
            edRowBuffer.push_back(ch);
        }
    }
    // Here the padding reaches the larger selection column itself and applies to any kind of
    // selection, not only a column block.
    const auto selectionEnd = static_cast<std::size_t>(std::max({Selection.HBCol, Selection.HECol, 0}));
    if (edRowBuffer.size() < selectionEnd) {
        edRowBuffer.append(selectionEnd - edRowBuffer.size(), u' ');
    }
    return edRowBuffer;
}

// Up to three runs: before the selection, inside it (in the highlight
// colours) and after it. A selected line is highlighted over its characters
// only; the rest of its row keeps the background.
void TPgcCustomEditor::DrawRuns(const plat::TRect& RowRect, int Line, std::u16string_view Visible,
    const TShownSelection& Selection)
{
    // Offsets below are relative to the first visible column, so a selection scrolled partly off
    // the left edge gives negative offsets.
    const int count = static_cast<int>(Visible.size());
    const int firstColumn = edHDelta + 1;
    int before = count;
    int selected = 0;
    int after = 0;
    if (Selection.HBLine != 0 && Line >= Selection.HBLine && Line <= Selection.HELine) {
        const int beginOffset = Selection.HBCol - firstColumn;
        const int endOffset = Selection.HECol - firstColumn;
        // For a block the two columns may be in either order, so they are swapped; with HBCol 12,
        // HECol 4, no scroll and 8 visible characters this gives before 3, selected 5 and after 0.
        if (edRectSelect) {
            int first = beginOffset;
            int last = endOffset;
            if (last < first) {
                std::swap(first, last);
            }
            before = std::clamp(first, 0, count);
            // The max with zero covers a block lying wholly left of the view.
            selected = std::max(count < last ? count - before : last - before, 0);
            after = count - before - selected;
        } else if (Line > Selection.HBLine && Line < Selection.HELine) {
            before = 0;
            selected = count;
        } else if (Line == Selection.HBLine && Line == Selection.HELine) {
            before = std::clamp(beginOffset, 0, count);
            // selected goes negative when the selection lies wholly left of the view; with
            // edHDelta 10, HBCol 3 and HECol 6 it is -5, after is capped at the count, and the
            // checks below skip the highlight run.
            selected = count < endOffset ? count - before : endOffset - before;
            after = std::min(count - before - selected, count);
        } else if (Line == Selection.HBLine) {
            before = std::clamp(beginOffset, 0, count);
            selected = count - before;
        } else if (endOffset >= 0) {
            selected = std::min(endOffset, count);
            before = 0;
            after = count - selected;
        }
    }

    plat::TRect rect = RowRect;
    if (before > 0) {
        // The first run gets its own narrower rectangle only when something follows it; otherwise
        // it spans the whole row, so the background fills the rest.
        if (before != count) {
            rect.Right = rect.Left + before * edColWid;
        }
        DrawRun(rect, Visible.substr(0, static_cast<std::size_t>(before)));
        rect.Left = rect.Right;
        rect.Right = RowRect.Right;
    }
    if (selected > 0) {
        // The highlight rectangle is capped at the row's right edge.
        rect.Right = std::min(RowRect.Right, rect.Left + selected * edColWid);
        SetHighlightColors();
        DrawRun(rect, Visible.substr(static_cast<std::size_t>(before), static_cast<std::size_t>(selected)));
        SetNormalColors();
        rect.Left = rect.Right;
        rect.Right = RowRect.Right;
    }
    // Whatever is left of the row is drawn as the last run, even with no characters, so the
    // background is painted up to the row's end.
    if (rect.Left < rect.Right) {
        const std::size_t start = static_cast<std::size_t>(std::max(before, 0) + std::max(selected, 0));
        DrawRun(rect, Visible.substr(std::min(start, Visible.size()), static_cast<std::size_t>(std::max(after, 0))));
    }
}

// Each character goes to its cell: the advances are one cell per unit, so
// a character of two units takes two cells.
void TPgcCustomEditor::DrawRun(plat::TRect Rect, std::u16string_view Chars)
{
    // Runs are cut to MaxRunChars units before they are converted.
    Chars = Chars.substr(0, std::min<std::size_t>(Chars.size(), MaxRunChars));
    edRunText.clear();
    std::size_t advances = 0;
    // Turns the UTF-16 run into UTF-8 in edRunText, with one advance per code point in
    // edColWidthArray.
    for (std::size_t i = 0; i < Chars.size(); ++i) {
        char32_t code = Chars[i];
        int cells = 1;
        if (plat::IsHighSurrogate(Chars[i]) && i + 1 < Chars.size() && plat::IsLowSurrogate(Chars[i + 1])) {
            // Joins a surrogate pair, for example D83D DE00 to 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600, and gives it two cells.
            code = 0x10000 + ((char32_t{Chars[i]} - 0xD800) << 10) + (char32_t{Chars[i + 1]} - 0xDC00);
            cells = 2;
            ++i;
        } else if (plat::IsHighSurrogate(Chars[i]) || plat::IsLowSurrogate(Chars[i])) {
            code = Replacement;
        }
        AppendUtf8(edRunText, code);
        // The advance is cells times edColWid, so ExtTextOut puts each glyph in its grid cell
        // whatever the font's own widths.
        edColWidthArray[advances++] = cells * edColWid;
    }

    plat::TDeviceContext& dc = *Canvas()->Handle();
    // Fills with the colour already selected as the background, normal or highlight.
    const auto fill = [&] { dc.FillRect(Rect, plat::CreateSolidBrush(dc.GetBkColor())); };
    // With the margin line on, every run moves right by the gap. The first run fills before it
    // moves, which covers the strip beside the line. Later runs move first, so each starts where
    // the previous run's widened fill ended.
    if (FMargins->Left()->Enabled()) {
        Rect.Right += MarginTextGap;
        if (Rect.Left == LeftMargin()) {
            fill();
            Rect.Left += MarginTextGap;
        } else {
            Rect.Left += MarginTextGap;
            fill();
        }
    } else {
        fill();
    }
    // Text sits one pixel below the row top and is clipped to the rectangle, and ETO_OPAQUE fills
    // the rectangle behind it.
    dc.ExtTextOut(Rect.Left, Rect.Top + 1, plat::ETO_CLIPPED | plat::ETO_OPAQUE, &Rect, edRunText,
        edColWidthArray.data());
}

void TPgcCustomEditor::SetNormalColors()
{
    plat::TDeviceContext& dc = *Canvas()->Handle();
    // A disabled editor shows gray text.
    dc.SetTextColor(plat::ToColorRef(Enabled() ? FFixedFont->Color() : plat::clGrayText));
    dc.SetBkColor(plat::ToColorRef(Color()));
}

void TPgcCustomEditor::SetHighlightColors()
{
    plat::TDeviceContext& dc = *Canvas()->Handle();
    dc.SetTextColor(plat::ToColorRef(FHighlightColors->TextColor()));
    dc.SetBkColor(plat::ToColorRef(FHighlightColors->BackColor()));
}

void TPgcCustomEditor::DoOnDrawLine(plat::TCanvas* EditorCanvas, const plat::TRect& Rect, const char16_t* S, int Len,
    int Line, int HBLine, int HBCol, int HELine, int HECol, bool& WasDrawn)
{
    // Cleared before the call, so the handler must set it to suppress the default drawing.
    WasDrawn = false;
    OnDrawLine(this, EditorCanvas, Rect, S, Len, Line, edHDelta, edCols, HBLine, HBCol, HELine, HECol, WasDrawn);
}

// ---- the left margin ----

// The glyph of the first set marker on each row's line.
void TPgcCustomEditor::PaintMarkerGlyphs()
{
    // Nothing is drawn without a loaded, non-empty glyph bitmap.
    if (edBMGlyphs == nullptr || edBMGlyphs->Empty()) {
        return;
    }
    const int glyphWidth = edBMGlyphs->Width() / MarkerCount;
    const int glyphHeight = edBMGlyphs->Height();
    // Nothing is drawn when the margin is narrower than one glyph.
    if (glyphWidth <= 0 || LeftMargin() < glyphWidth) {
        return;
    }
    std::array<int, MarkerCount> markerLines{};
    for (int marker = 0; marker < MarkerCount; ++marker) {
        const TMarker& at = edParas->Markers()[static_cast<std::size_t>(marker)];
        markerLines[static_cast<std::size_t>(marker)] = at.Para != 0 && at.Pos != 0 ? LinePosOf(at).Line : 0;
    }
    const int rowHeight = edRowHeight();
    plat::TDeviceContext& dc = *Canvas()->Handle();
    for (int row = 1; row <= edRows; ++row) {
        const int line = edTopLine + row - 1;
        // find returns the lowest-numbered marker on the line, so only that marker's glyph shows
        // when several share a line.
        const auto found = std::find(markerLines.begin(), markerLines.end(), line);
        if (found == markerLines.end()) {
            continue;
        }
        const int marker = static_cast<int>(found - markerLines.begin());
        int y = rowHeight * (row - 1);
        // A glyph is centred only when the row has at least two spare pixels; a row of 16 and
        // glyph of 12 give an offset of 2, otherwise it is top-aligned.
        if (rowHeight >= glyphHeight + 2) {
            y += (rowHeight - glyphHeight) / 2;
        }
        dc.BitBlt(1, y, glyphWidth, glyphHeight, edBMGlyphs->DeviceContext(), marker * glyphWidth, 0,
            plat::SRCCOPY);
    }
}

void TPgcCustomEditor::PaintLineNumbers()
{
    plat::TDeviceContext& dc = *Canvas()->Handle();
    dc.SetTextColor(plat::ToColorRef(FFixedFont->Color()));
    dc.SetBkColor(plat::ToColorRef(FMarginColor));
    const int rowHeight = edRowHeight();
    // Numbers start at a fixed x left of the margin edge, set by edLineNumW and LineNumberGap, and
    // every row gets one, including rows past the last line.
    const int x = LeftMargin() - edLineNumW - LineNumberGap;
    for (int row = 1; row <= edRows; ++row) {
        char digits[16];
        // 16 bytes hold any int, which needs at most 11 characters.
        const auto result = std::to_chars(digits, digits + sizeof digits, edTopLine + row - 1);
        dc.TextOut(x, rowHeight * (row - 1), std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
    }
}

// ---- lines and borders ----

void TPgcCustomEditor::FillRect(const plat::TRect& Rect, plat::TColor Color)
{
    // A new solid brush is made for each call.
    Canvas()->Handle()->FillRect(Rect, plat::CreateSolidBrush(plat::ToColorRef(Color)));
}

// A line from (X1, Y1) up to, not including, (X2, Y2); the pen is restored.
void TPgcCustomEditor::DrawLine(int X1, int Y1, int X2, int Y2, plat::TColor Color, int Width, plat::TPenStyle Style)
{
    plat::TPen pen;
    pen.SetColor(Color);
    pen.SetWidth(Width);
    pen.SetStyle(Style);
    plat::TDeviceContext& dc = *Canvas()->Handle();
    // The previous pen is kept and selected back afterwards, so later drawing is not affected.
    const plat::TLogPen saved = dc.SelectPen(pen.Handle());
    dc.MoveTo(X1, Y1);
    dc.LineTo(X2, Y2);
    dc.SelectPen(saved);
}

void TPgcCustomEditor::PaintMarginLines()
{
    const plat::TRect client = ClientRect();
    const TPgcEditorMargin& left = *FMargins->Left();
    const TPgcEditorMargin& right = *FMargins->Right();
    if (left.Enabled()) {
        DrawLine(LeftMargin(), client.Top, LeftMargin(), client.Bottom, left.LineColor(), left.LineWeight(),
            left.LineStyle());
    }
    if (right.Enabled()) {
        // The right margin line sits RightMargin() pixels inside the client's right edge.
        const int x = client.Right - RightMargin();
        DrawLine(x, client.Top, x, client.Bottom, right.LineColor(), right.LineWeight(), right.LineStyle());
    }
    if (FShowWrapColumn) {
        // The wrap line is FWrapColumn cells from the text start, plus the gap when the left line
        // is on; with cell width 8, column 80 and margin 40 that is 640+40+4 = 684. It reuses the
        // right margin's pen.
        const int x = edColWid * FWrapColumn + client.Left + LeftMargin() + (left.Enabled() ? MarginTextGap : 0);
        if (x < client.Right) {
            DrawLine(x, client.Top, x, client.Bottom, right.LineColor(), right.LineWeight(), right.LineStyle());
        }
    }
}

void TPgcCustomEditor::PaintBorders()
{
    const plat::TRect client = ClientRect();
    const TPgcBorder& left = *FBorders->LeftBorder();
    const TPgcBorder& right = *FBorders->RightBorder();
    const TPgcBorder& top = *FBorders->TopBorder();
    const TPgcBorder& bottom = *FBorders->BottomBorder();
    // Each border is centred half a pen width inside its client edge; a pen of 3 puts the left
    // line at client.Left + 1. The vertical lines stop one pen width above the bottom.
    const int leftX = client.Left + left.PenWidth() / 2;
    const int rightX = client.Right - right.PenWidth() / 2;
    PaintBorder(left, leftX, client.Top, leftX, client.Bottom - left.PenWidth());
    PaintBorder(right, rightX, client.Top, rightX, client.Bottom - right.PenWidth());
    const int topY = client.Top + top.PenWidth() / 2;
    const int bottomY = client.Bottom - bottom.PenWidth() / 2;
    PaintBorder(top, client.Left, topY, client.Right, topY);
    PaintBorder(bottom, client.Left, bottomY, client.Right, bottomY);
}

void TPgcCustomEditor::PaintBorder(const TPgcBorder& Border, int X1, int Y1, int X2, int Y2)
{
    // A side that is not enabled is skipped.
    if (Border.Enabled()) {
        DrawLine(X1, Y1, X2, Y2, Border.PenColor(), Border.PenWidth(), Border.PenStyle());
    }
}

} // namespace qel
