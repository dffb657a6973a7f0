// The string tree's texts: cell texts on demand through its events, their
// measurement, the per-node cache of the main column's text width and
// when it is cleared, paths, text heights, and the selection kept across a
// refill by the selected nodes' texts.
#include "widgets/tree/string_data_tree.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/device_context.h"
#include "widgets/tree/tree_drawing_utils.h"
#include "platform/canvas/gdi_constants.h"
#include "platform/canvas/graphics_objects.h"
#include "platform/canvas/utf8_text.h"
#include "widgets/tree/try_finally.h"

#include <algorithm>

namespace qel {

// Orders keys by comparing UTF-8 case-folded copies. Keys differing only in case are equivalent,
// so a set keeps just one of them.
bool TCustomDataStringTree::TNoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    return plat::FoldCaseUtf8(a) < plat::FoldCaseUtf8(b);
}

TCustomDataStringTree::~TCustomDataStringTree() = default;

// Repaints only on a real change, and only when not loading and a window handle exists.
void TCustomDataStringTree::SetDefaultText(const std::string& value)
{
    if (value != FDefaultText) {
        FDefaultText = value;
        if (!Loading() && HandleAllocated()) {
            Invalidate();
        }
    }
}

// ---- texts ----

TDTStringOptions TCustomDataStringTree::StringOptions() const
{
    return TBaseDataTree::TreeOptions()->StringOptions();
}

// Initialises a non-root node before asking for its texts. OnGetCellText wins and is the only
// handler called. Otherwise OnGetText fills the normal text, and the static text only when
// toShowStaticText is on. Without a handler, e keeps its preset values.
void TCustomDataStringTree::DoGetText(TDSTGetCellTextEventArgs& e)
{
    if (e.Node != RootNode() && !e.Node->States.Contains(vsInitialized)) {
        ValidateNode(e.Node, false);
    }
    if (OnGetCellText) {
        OnGetCellText(this, e);
        return;
    }
    if (OnGetText) {
        OnGetText(this, e.Node, e.Column, ttNormal, e.CellText);
        if (StringOptions().Contains(toShowStaticText)) {
            OnGetText(this, e.Node, e.Column, ttStatic, e.StaticText);
        }
    }
}

// FDefaultText is preset, so a cell whose handler leaves the text alone returns the default.
std::string TCustomDataStringTree::GetText(PDataNode node, TColumnIndex column)
{
    TreeAssert(node != nullptr, "Node must not be nil.");
    TDSTGetCellTextEventArgs e(node, column);
    e.CellText = FDefaultText;
    DoGetText(e);
    return e.CellText;
}

// Static text starts empty and is filled only by OnGetCellText, or by OnGetText with
// toShowStaticText on.
std::string TCustomDataStringTree::GetStaticText(PDataNode node, TColumnIndex column)
{
    TreeAssert(node != nullptr, "Node must not be nil.");
    TDSTGetCellTextEventArgs e(node, column);
    DoGetText(e);
    return e.StaticText;
}

// A non-root node is initialised before DoGetImageText is asked; the text starts empty.
std::string TCustomDataStringTree::GetImageText(PDataNode node, TDTImageKind kind, TColumnIndex column)
{
    TreeAssert(node != nullptr, "Node must not be nil.");
    if (node != RootNode() && !node->States.Contains(vsInitialized)) {
        InitNode(node);
    }
    std::string text;
    DoGetImageText(node, kind, column, text);
    return text;
}

// InvalidateNode also clears the node's width cache, so the new text is remeasured.
void TCustomDataStringTree::SetText(PDataNode node, TColumnIndex column, const std::string& value)
{
    DoNewText(node, column, value);
    InvalidateNode(node);
}

void TCustomDataStringTree::DoNewText(PDataNode node, TColumnIndex column, const std::string& text)
{
    if (OnNewText) {
        OnNewText(this, node, column, text);
    }
    // The horizontal scroll bar is left alone while an update is in progress.
    if (!IsUpdating()) {
        UpdateHorizontalScrollBar(true);
    }
}

// Builds the texts from the topmost ancestor down to the node, each followed by the delimiter. For
// example, nodes A, B, C with '/' give "A/B/C/". A null node or the root gives just the delimiter.
std::string TCustomDataStringTree::Path(PDataNode node, TColumnIndex column, char delimiter)
{
    std::string result(1, delimiter);
    if (node == nullptr || node == RootNode()) {
        return result;
    }
    result.clear();
    // Walks up the parents, prepending each text, and stops at the root or a null parent.
    for (PDataNode run = node; run != nullptr && run != RootNode(); run = run->fParent) {
        result = GetText(run, column) + delimiter + result;
    }
    return result;
}

// A non-empty text means the cell is not empty; an empty text leaves the decision to the base
// class.
bool TCustomDataStringTree::DoGetCellIsEmpty(PDataNode node, TColumnIndex column)
{
    if (!GetText(node, column).empty()) {
        return false;
    }
    return TBaseDataTree::DoGetCellIsEmpty(node, column);
}

// ---- measuring ----

plat::TCanvas* TCustomDataStringTree::MeasureCanvas()
{
    // The 1×1 32-bit bitmap is created once and kept, and only its canvas is used. Each call
    // applies the tree font again through TakeFont.
    if (!FMeasureBitmap) {
        FMeasureBitmap = std::make_unique<plat::TBitmap>(1, 1, plat::pf32bit);
    }
    plat::TCanvas* canvas = FMeasureBitmap->Canvas();
    TakeFont(*canvas->Font(), *Font());
    return canvas;
}

// Measures the single-line extent. For multi-line nodes, the width is replaced by a DT_CALCRECT
// word-wrap with unbounded height. The width and height handlers may then override the result.
plat::TSize TCustomDataStringTree::DoMeasureText(plat::TCanvas* canvas, PDataNode node, TColumnIndex column,
                                                 const std::string& text)
{
    plat::TSize size = canvas->TextExtent(text);
    if (node->States.Contains(vsMultiline)) {
        // The rect is as wide as the single-line extent. Only the calculated width is kept;
        // size.cy remains the single-line height.
        plat::TRect r = plat::Rect(0, 0, size.cx, 0x7FFFFFFF);
        std::uint32_t format = plat::DT_CALCRECT | plat::DT_WORDBREAK | plat::DT_NOPREFIX | plat::DT_EDITCONTROL |
                               plat::DT_END_ELLIPSIS;
        if (Alignment() == taRightJustify) {
            format |= plat::DT_RIGHT;
        } else if (Alignment() == taCenter) {
            format |= plat::DT_CENTER;
        }
        if (UseRightToLeftReading()) {
            format |= plat::DT_RTLREADING;
        }
        canvas->RequireState();
        canvas->Handle()->DrawText(text, r, format);
        size.cx = static_cast<int>(r.Width());
    }
    if (OnMeasureTextWidth) {
        OnMeasureTextWidth(this, canvas, node, column, text, size.cx);
    }
    if (OnMeasureTextHeight) {
        OnMeasureTextHeight(this, canvas, node, column, text, size.cy);
    }
    return size;
}

// Returns the measured width plus two margins, computed in 64 bits and saturated. Empty text skips
// measuring, so a margin of 4 gives 8. The tree font is applied before DoPaintText, so handlers
// alter a known font.
int TCustomDataStringTree::CalculateTextWidth(plat::TCanvas* canvas, PDataNode node, TColumnIndex column,
                                              const std::string& text)
{
    const std::int64_t margins = 2 * std::int64_t{TextMargin()};
    if (text.empty()) {
        return plat::SaturateInt(margins);
    }
    TakeFont(*canvas->Font(), *Font());
    DoPaintText(node, canvas, column, ttNormal);
    return plat::SaturateInt(margins + DoMeasureText(canvas, node, column, text).cx);
}

// Zero whenever DoPaintNode would not paint static text (empty, centred tree or multi-line node).
// Otherwise it is the width plus one margin for the gap, added with Plus.
int TCustomDataStringTree::CalculateStaticTextWidth(plat::TCanvas* canvas, PDataNode node, TColumnIndex column,
                                                    const std::string& text)
{
    if (text.empty() || Alignment() == taCenter || node->States.Contains(vsMultiline)) {
        return 0;
    }
    DoPaintText(node, canvas, column, ttStatic);
    return plat::Plus(DoMeasureText(canvas, node, column, text).cx, TextMargin());
}

int TCustomDataStringTree::DoGetNodeWidth(PDataNode node, TColumnIndex column, plat::TCanvas* canvas)
{
    // A multi-line node wraps, so it takes the full width of a valid column.
    if (column >= 0 && node->States.Contains(vsMultiline) && Header()->Columns().IsValidColumn(column)) {
        return Header()->Columns()[column]->Width();
    }
    if (canvas == nullptr) {
        // CalculateTextWidth gives the canvas the tree's font.
        if (!FMeasureBitmap) {
            FMeasureBitmap = std::make_unique<plat::TBitmap>(1, 1, plat::pf32bit);
        }
        canvas = FMeasureBitmap->Canvas();
    }
    // Non-main columns are measured on every call. Only the main column, or NoColumn, is cached
    // per node.
    if (column != NoColumn && column != HeaderMainColumn()) {
        return CalculateTextWidth(canvas, node, column, MeasuredText(node, column));
    }
    // Null when the tree reserves no internal slot, in which case the width reported is 0.
    std::int32_t* cache = WidthCache(node);
    if (cache == nullptr) {
        return 0;
    }
    // Zero marks an empty cache. During auto-fit of columns the width is always recomputed.
    if (*cache == 0 || Header()->DoingAutoFitColumns()) {
        *cache = CalculateTextWidth(canvas, node, column, MeasuredText(node, column));
    }
    return *cache;
}

// While painting, the measured cell is remembered, so DoPaintNode can reuse its text instead of
// asking the handlers again.
std::string TCustomDataStringTree::MeasuredText(PDataNode node, TColumnIndex column)
{
    std::string text = GetText(node, column);
    if (TreeStates().Contains(tsPainting)) {
        FMeasuredCell = {node, column, text};
    }
    return text;
}

// The extra width is the static text width, counted only with toShowStaticText on; without a
// canvas, the measuring canvas is used.
int TCustomDataStringTree::DoGetNodeExtraWidth(PDataNode node, TColumnIndex column, plat::TCanvas* canvas)
{
    if (!StringOptions().Contains(toShowStaticText)) {
        return 0;
    }
    return CalculateStaticTextWidth(canvas != nullptr ? canvas : MeasureCanvas(), node, column,
                                    GetStaticText(node, column));
}

// Returns the height DrawText calculates for the text. An empty s fetches the cell text first. A
// throwaway paint info runs AdjustPaintCellRect, so spanning over empty columns widens the
// wrapping width.
int TCustomDataStringTree::ComputeNodeHeight(plat::TCanvas* canvas, PDataNode node, TColumnIndex column,
                                             const std::string& s)
{
    const std::string text = s.empty() ? GetText(node, column) : s;
    const TDataTreeColumns& columns = Header()->Columns();
    const bool inColumn = column >= 0 && columns.IsValidColumn(column);
    const TBiDiMode bidi = inColumn ? columns[column]->BiDiMode() : BiDiMode();
    std::uint32_t format = node->States.Contains(vsMultiline)
                               ? plat::DT_WORDBREAK | plat::DT_NOPREFIX | plat::DT_EDITCONTROL
                               : plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX;
    format |= plat::DT_CALCRECT;
    if (bidi != bdLeftToRight) {
        format |= plat::DT_RIGHT | plat::DT_RTLREADING;
    }
    TDTPaintInfo paintInfo;
    paintInfo.Node = node;
    paintInfo.Column = column;
    paintInfo.BidiMode = bidi;
    GetOffsets(node, paintInfo.Offsets, ofsEndOfClientArea, column);
    if (!inColumn) {
        paintInfo.CellRect.Right = ClientWidth();
    } else {
        paintInfo.CellRect.Left = paintInfo.Offsets[ofsLabel];
        // The left edge sits at the label offset while the right edge is the column width minus
        // two margins. For example, a width of 200 with a margin of 4 and a label offset of 30
        // wraps in 162.
        paintInfo.CellRect.Right = plat::SaturateInt(columns[column]->Width() - 2 * std::int64_t{TextMargin()});
    }
    TColumnIndex nextNonEmpty = InvalidColumn;
    AdjustPaintCellRect(paintInfo, nextNonEmpty);
    if (canvas == nullptr) {
        canvas = MeasureCanvas();
    }
    plat::TRect cell = paintInfo.CellRect;
    canvas->RequireState();
    canvas->Handle()->DrawText(text, cell, format);
    return static_cast<int>(cell.Height());
}

// Returns the cell text and its display rect trimmed vertically to one line, centred. The line
// height is the one in effect after DoPaintText. A given font seeds the canvas and receives back
// any change a handler makes.
void TCustomDataStringTree::GetTextInfo(PDataNode node, TColumnIndex column, plat::TFont* font, plat::TRect& r,
                                        std::string& text)
{
    plat::TCanvas* canvas = MeasureCanvas();
    if (font != nullptr) {
        canvas->Font()->Assign(font);
    }
    FFontChanged = false;
    int height = FTextHeight;
    RedirectFontChangeEvent(canvas);
    TryFinally(
        [&] {
            DoPaintText(node, canvas, column, ttNormal);
            if (FFontChanged) {
                if (font != nullptr) {
                    font->Assign(canvas->Font());
                }
                canvas->RequireState();
                height = canvas->Handle()->GetTextMetrics().Height;
            }
        },
        [&] { RestoreFontChangeEvent(canvas); });
    text = GetText(node, column);
    r = GetDisplayRect(node, column, true, !node->States.Contains(vsMultiline));
    // The horizontal grid line is excluded from the rect.
    if (TBaseDataTree::TreeOptions()->PaintOptions().Contains(toShowHorzGridLines)) {
        --r.Bottom;
    }
    const int shift = static_cast<int>((r.Height() - height) / 2);
    r.Top += shift;
    r.Bottom -= shift;
}

// ---- the width cache ----

std::int32_t* TCustomDataStringTree::WidthCache(PDataNode node) const
{
    // The cache is an int32 inside the node at FInternalDataOffset, after the user data size for
    // non-root nodes. A negative size counts as 0, and an offset of zero means no slot.
    if (node == nullptr || FInternalDataOffset == 0) {
        return nullptr;
    }
    std::byte* base = reinterpret_cast<std::byte*>(node);
    if (node != RootNode()) {
        base += std::max(NodeDataSize(), 0);
    }
    return reinterpret_cast<std::int32_t*>(base + FInternalDataOffset);
}

std::int32_t TCustomDataStringTree::CachedTextWidth(PDataNode node) const
{
    const std::int32_t* cache = WidthCache(node);
    return cache != nullptr ? *cache : 0;
}

void TCustomDataStringTree::ClearWidthCaches()
{
    // Walks every node without initialising any.
    for (PDataNode node = GetFirstNoInit(); node != nullptr; node = GetNextNoInit(node)) {
        *WidthCache(node) = 0;
    }
}

plat::TRect TCustomDataStringTree::InvalidateNode(PDataNode node)
{
    // Also clears the node's cached width, so the next DoGetNodeWidth remeasures it.
    const plat::TRect result = TBaseDataTree::InvalidateNode(node);
    if (std::int32_t* cache = WidthCache(node)) {
        *cache = 0;
    }
    return result;
}

void TCustomDataStringTree::ReinitNode(PDataNode node, bool recursive, bool forceReinit)
{
    TBaseDataTree::ReinitNode(node, recursive, forceReinit);
    // A null node stands for the root; its cache is cleared after the base reinit.
    if (std::int32_t* cache = WidthCache(node != nullptr ? node : RootNode())) {
        *cache = 0;
    }
}

void TCustomDataStringTree::SetChildCount(PDataNode node, std::uint32_t newChildCount)
{
    TBaseDataTree::SetChildCount(node, newChildCount);
    // A null node stands for the root; its cache is cleared after the child count changes.
    if (std::int32_t* cache = WidthCache(node != nullptr ? node : RootNode())) {
        *cache = 0;
    }
}

void TCustomDataStringTree::MainColumnChanged()
{
    TBaseDataTree::MainColumnChanged();
    // Widths are cached only for the main column, so every cache is stale once it changes.
    ClearWidthCaches();
}

void TCustomDataStringTree::FontSet()
{
    plat::TCanvas* canvas = MeasureCanvas();
    canvas->RequireState();
    // The line height and the "..." width are measured in the new font, and all cached widths are
    // cleared.
    FTextHeight = canvas->Handle()->GetTextMetrics().Height;
    FEllipsisWidth = canvas->TextWidth("...");
    ClearWidthCaches();
}

// ---- selection kept by text ----

bool TCustomDataStringTree::RestoresSelection() const
{
    // Keys come only from OnGetText, so OnGetCellText alone does not enable restoring.
    return TBaseDataTree::TreeOptions()->SelectionOptions().Contains(toRestoreSelection) && static_cast<bool>(OnGetText);
}

std::string TCustomDataStringTree::SelectionKey(PDataNode node)
{
    std::string key;
    // The key is the normal text of the header's restore-selection column.
    OnGetText(this, node, Header()->RestoreSelectionColumnIndex(), ttNormal, key);
    return key;
}

void TCustomDataStringTree::DoAddToSelection(PDataNode node)
{
    TBaseDataTree::DoAddToSelection(node);
    // While AddChild restores a selection, the state lock stops it from being recorded again.
    if (!RestoresSelection() || TreeStates().Contains(tsPreviouslySelectedLocked)) {
        return;
    }
    if (!FPreviouslySelected) {
        FPreviouslySelected = std::make_unique<std::set<std::string, TNoCaseLess>>();
    }
    // The first selected node starts a fresh set, dropping the keys of an earlier selection.
    if (SelectedCount() == 1) {
        FPreviouslySelected->clear();
    }
    FPreviouslySelected->insert(SelectionKey(node));
}

void TCustomDataStringTree::RemoveFromSelection(PDataNode node)
{
    TBaseDataTree::RemoveFromSelection(node);
    // Only a node that really left the selection is handled.
    if (!FPreviouslySelected || !RestoresSelection() || GetSelected(node)) {
        return;
    }
    if (SelectedCount() > 0) {
        // Keys are case-insensitive, so erasing one node's key also forgets other nodes with the
        // same text. When nothing stays selected, the whole set is cleared.
        FPreviouslySelected->erase(SelectionKey(node));
    } else {
        FPreviouslySelected->clear();
    }
}

PDataNode TCustomDataStringTree::AddChild(PDataNode parent, void* userData)
{
    const PDataNode node = TBaseDataTree::AddChild(parent, userData);
    // A new node whose key was previously selected is selected again. The lock is released in the
    // finally lambda even if selecting throws.
    if (node == nullptr || !FPreviouslySelected || !RestoresSelection() ||
        FPreviouslySelected->count(SelectionKey(node)) == 0) {
        return node;
    }
    DoStateChange({tsPreviouslySelectedLocked});
    TryFinally([&] { AddToSelection(node, true); }, [&] { DoStateChange({}, {tsPreviouslySelectedLocked}); });
    if (PDataNode first = GetFirstSelected()) {
        // The first selected node is brought fully into view.
        SetFullyVisible(first, true);
    }
    return node;
}

// ---- search and hints ----

int TCustomDataStringTree::DoIncrementalSearch(PDataNode node, const std::string& text)
{
    // Without OnIncrementalSearch, the focused column's text is matched case-insensitively: 0 when
    // it starts with the search text, 1 otherwise.
    if (OnIncrementalSearch) {
        return TBaseDataTree::DoIncrementalSearch(node, text);
    }
    return plat::StartsWithNoCase(GetText(node, FocusedColumn()), text) ? 0 : 1;
}

std::string TCustomDataStringTree::DoGetNodeHint(PDataNode node, TColumnIndex column,
                                                 TDTTooltipLineBreakStyle& lineBreakStyle)
{
    std::string hint = TBaseDataTree::DoGetNodeHint(node, column, lineBreakStyle);
    if (OnGetHint) {
        // OnGetHint can replace both the base hint and its line-break style.
        OnGetHint(this, node, column, lineBreakStyle, hint);
    }
    return hint;
}

std::string TCustomDataStringTree::DoGetNodeTooltip(PDataNode node, TColumnIndex column,
                                                    TDTTooltipLineBreakStyle& lineBreakStyle)
{
    // With OnGetHint, the base tooltip is passed through it. Otherwise the tooltip is the cell
    // text and the base is not consulted.
    if (OnGetHint) {
        std::string hint = TBaseDataTree::DoGetNodeTooltip(node, column, lineBreakStyle);
        OnGetHint(this, node, column, lineBreakStyle, hint);
        return hint;
    }
    return GetText(node, column);
}

} // namespace qel
