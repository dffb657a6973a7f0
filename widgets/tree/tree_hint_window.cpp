// The tree's hint window: the rectangle a hint or tooltip needs (empty when
// a tooltip's text fits its cell), its painting in the info colours, and
// the messages that leave it open. Also where the tree names this class.
#include "widgets/tree/tree_hint_window.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/gdi_constants.h"
#include "platform/canvas/graphics_types.h"
#include "platform/controls/application.h"
#include "platform/controls/screen.h"
#include "platform/controls/virtual_keys.h"
#include "platform/controls/window_messages.h"
#include "platform/controls/window_styles.h"
#include "widgets/tree/base_data_tree.h"
#include "widgets/tree/data_tree_column.h"
#include "widgets/tree/data_tree_columns.h"
#include "widgets/tree/dt_header.h"
#include "widgets/tree/string_data_tree.h"
#include "widgets/tree/tree_options.h"

namespace qel {

PLAT_DEFINE_CLASS(TDataTreeHintWindow, plat::THintWindow)

TDTHintWindowClass TBaseDataTree::GetHintWindowClass()
{
    // The factory hands back a new TDataTreeHintWindow owned by the given component, typed as a
    // plain THintWindow for the caller.
    return [](plat::TComponent* owner) -> plat::THintWindow* { return new TDataTreeHintWindow(owner); };
}

TDTHintKind TBaseDataTree::DoGetHintKind(PDataNode node, TColumnIndex column)
{
    // Without an OnGetHintKind handler the tree's default kind is used; with a handler, the
    // handler starts from vhkText rather than the default and may overwrite it.
    TDTHintKind kind = GetDefaultHintKind();
    if (OnGetHintKind) {
        kind = vhkText;
        OnGetHintKind(this, node, column, kind);
    }
    return kind;
}

void TBaseDataTree::DoGetHintSize(PDataNode node, TColumnIndex column, plat::TRect& r)
{
    // Without a handler r is left exactly as the caller passed it.
    if (OnGetHintSize) {
        OnGetHintSize(this, node, column, r);
    }
}

void TBaseDataTree::DoDrawHint(plat::TCanvas* canvas, PDataNode node, const plat::TRect& r, TColumnIndex column)
{
    if (OnDrawHint) {
        OnDrawHint(this, canvas, node, r, column);
    }
}

TDataTreeHintWindow::TDataTreeHintWindow(plat::TComponent* owner) : plat::THintWindow(owner) {}

void TDataTreeHintWindow::CreateParams(plat::TCreateParams& params)
{
    plat::THintWindow::CreateParams(params);
    // The style is replaced outright rather than extended, and the client edge is removed, so the
    // only border is the rectangle that Paint draws.
    params.Style = plat::WS_POPUP;
    params.ExStyle &= ~plat::WS_EX_CLIENTEDGE;
}

bool TDataTreeHintWindow::Tooltip() const
{
    // Tooltip mode needs both a node and a tree, and the tree's HintMode must be hmTooltip; every
    // other hint is drawn as plain hint text.
    return FHintData.Node != nullptr && FHintData.Tree != nullptr && FHintData.Tree->HintMode() == hmTooltip;
}

void TDataTreeHintWindow::PrepareFont(plat::TCanvas* canvas)
{
    TBaseDataTree* tree = FHintData.Tree;
    if (Tooltip()) {
        canvas->Font()->Assign(tree->Font());
        // DoPaintText lets the tree adjust the font as it would for the node's normal text, so the
        // tooltip is measured and drawn like the cell it repeats.
        tree->DoPaintText(FHintData.Node, canvas, FHintData.Column, ttNormal);
    } else {
        canvas->Font()->Assign(Font());
        if (tree != nullptr) {
            const int ppi = plat::Screen != nullptr ? plat::Screen->PixelsPerInch() : 96;
            // The window font height is rescaled from the screen's ppi to the tree's scaling: with
            // ScaledPixels(96) returning 120 and a ppi of 96, a height of -12 becomes MulDiv(-12,
            // 120, 96) = -15. Without a Screen, 96 is assumed.
            canvas->Font()->SetHeight(plat::MulDiv(Font()->Height(), tree->ScaledPixels(96), ppi));
        }
    }
    // The font must be realised on the device before GetTextMetrics and DrawText read it.
    canvas->RequireState();
}

plat::TRect TDataTreeHintWindow::CalcHintRect(int maxWidth, const std::string& hint, void* data)
{
    plat::TRect r;
    if (data == nullptr) {
        return r;
    }
    try {
        SetBiDiMode(bdLeftToRight);
        // The data is copied so that Paint can use it after the caller's structure is gone; an
        // empty HintText falls back to the hint string.
        FHintData = *static_cast<const TDTHintData*>(data);
        if (FHintData.HintText.empty()) {
            FHintData.HintText = hint;
        }
        TBaseDataTree* tree = FHintData.Tree;
        if (FHintData.Node != nullptr && !FHintData.HintRect.IsEmpty()) {
            // A node with a precomputed HintRect skips all measuring.
            return FHintData.HintRect;
        }
        if (tree == nullptr) {
            return r;
        }
        const TDataTreeColumns& columns = tree->Header()->Columns();
        const bool hasColumn = FHintData.Column >= 0 && columns.IsValidColumn(FHintData.Column);
        FHintData.BidiMode = hasColumn ? columns.Items(FHintData.Column)->BiDiMode() : tree->BiDiMode();
        FHintData.Alignment = hasColumn ? columns.Items(FHintData.Column)->Alignment() : tree->Alignment();
        if (FHintData.BidiMode != bdLeftToRight) {
            // Right-to-left text mirrors the alignment taken from the column, or from the tree
            // when the column is invalid or negative.
            FHintData.Alignment = MirroredAlignment(FHintData.Alignment);
        }
        plat::TCanvas* canvas = Canvas();
        PrepareFont(canvas);
        // FTextHeight is the height of one line in the prepared font and is the starting height of
        // each measuring rectangle below.
        FTextHeight = canvas->Handle()->GetTextMetrics().Height;
        const std::string& text = FHintData.HintText;
        if (text.empty()) {
            return r;
        }
        // The margins are summed in 64 bits, so large values saturate instead of overflowing.
        const std::int64_t extra = std::int64_t{tree->TextMargin()} + tree->Margin() + tree->ScaledPixels(4);
        if (!Tooltip()) {
            r = plat::Rect(0, 0, maxWidth, FTextHeight);
            // DT_CALCRECT only measures: it shrinks Right to the wrapped text within maxWidth and
            // grows Bottom to fit every line.
            canvas->Handle()->DrawText(text, r, plat::DT_CALCRECT | plat::DT_WORDBREAK | plat::DT_NOPREFIX);
            // Bottom gains ScaledPixels(6) - 4 pixels, e.g. 2 when ScaledPixels(6) is 6; Right
            // gains the margins.
            r.Bottom = plat::Plus(r.Bottom, tree->ScaledPixels(6) - 4);
            r.Right = plat::SaturateInt(r.Right + extra);
            return r;
        }
        PDataNode node = FHintData.Node;
        if (FHintData.LineBreakStyle == hlbDefault) {
            // The resolved style is stored in FHintData, so Paint later wraps in the same way as
            // the measurement here.
            FHintData.LineBreakStyle = node->States.Contains(vsMultiline) || text.find('\r') != std::string::npos
                                           ? hlbForceMultiLine
                                           : hlbForceSingleLine;
        }
        if (FHintData.LineBreakStyle == hlbForceMultiLine) {
            // Multi-line tooltips start from the cell's display rectangle and measure the wrapped
            // text within its width. Right-to-left text moves the left edge; other text extends
            // the right edge.
            r = tree->GetDisplayRect(node, FHintData.Column, true);
            plat::TRect measured = r;
            canvas->Handle()->DrawText(text, measured, plat::DT_CALCRECT | plat::DT_WORDBREAK | plat::DT_NOPREFIX);
            if (FHintData.BidiMode != bdLeftToRight) {
                r.Left = plat::SaturateInt(std::int64_t{measured.Left} - tree->TextMargin() + 1);
            } else {
                r.Right = plat::Plus(measured.Right, tree->TextMargin());
            }
            r.Bottom = measured.Bottom;
            r.Right = plat::Plus(r.Right, 1);
            // A text that fits its cell and the window needs no tooltip.
            if (columns.Count() > 0 && hasColumn &&
                std::int64_t{tree->GetNodeHeight(node)} + 2 >= r.Height() &&
                std::int64_t{columns.Items(FHintData.Column)->Width()} + 2 >= r.Width() && r.Left >= 0 &&
                r.Top >= 0 && std::int64_t{r.Right} <= std::int64_t{tree->ClientWidth()} + 3 &&
                std::int64_t{r.Bottom} <= std::int64_t{tree->ClientHeight()} + 3) {
                // The empty rectangle means no hint window is shown. The checks allow 2 pixels of
                // slack against the cell and 3 against the client area.
                return plat::TRect{};
            }
        } else {
            r = tree->LastHintRect();
            plat::TRect measured = plat::Rect(0, 0, maxWidth, FTextHeight);
            canvas->Handle()->DrawText(text, measured, plat::DT_CALCRECT | plat::DT_WORDBREAK | plat::DT_NOPREFIX);
            // A single line starts from the tree's last hint rectangle and is widened only when
            // the measured width differs, to left + width + margins.
            if (measured.Width() != r.Width()) {
                r.Right = plat::SaturateInt(r.Left + measured.Width() + extra);
            }
            if (tree->TreeOptions()->PaintOptions().Contains(toShowHorzGridLines)) {
                // One pixel is taken off so the tooltip does not cover the horizontal grid line.
                r.Bottom = plat::Minus(r.Bottom, 1);
            }
        }
        r = plat::InflateRect(r, 1, 1);
        // The result is inflated, then moved so that its top-left corner is (-1,-1):
        // (10,20,110,40) becomes (9,19,111,41), then (-1,-1,101,21).
        r = plat::OffsetRect(r, plat::SaturateInt(-std::int64_t{r.Left} - 1), plat::SaturateInt(-std::int64_t{r.Top} - 1));
    } catch (...) {
        if (plat::Application != nullptr) {
            // Any exception is reported to the application, and r is returned as far as it was
            // built.
            plat::Application->HandleException(this);
        }
    }
    return r;
}

void TDataTreeHintWindow::Paint()
{
    plat::TCanvas* canvas = Canvas();
    TBaseDataTree* tree = FHintData.Tree;
    const bool multiLine = FHintData.LineBreakStyle == hlbForceMultiLine;
    int textTop = 2;
    std::string text = FHintData.HintText.empty() ? Text() : FHintData.HintText;
    if (Tooltip()) {
        plat::TRect textRect;
        std::string cellText;
        if (auto* stringTree = dynamic_cast<TCustomDataStringTree*>(tree)) {
            stringTree->GetTextInfo(FHintData.Node, FHintData.Column, canvas->Font(), textRect, cellText);
        } else {
            PrepareFont(canvas);
            textRect = tree->GetDisplayRect(FHintData.Node, FHintData.Column, true);
        }
        // A single-line tooltip is centred vertically: with a window height of 22 and a text
        // height of 16, textTop is 3. Multi-line text starts at 1.
        textTop = multiLine ? 1 : (Height() - static_cast<int>(textRect.Height())) / 2;
    } else {
        PrepareFont(canvas);
    }
    plat::TRect r = ClientRect();
    if (tree != nullptr && FHintData.Node != nullptr &&
        tree->DoGetHintKind(FHintData.Node, FHintData.Column) == vhkOwnerDraw) {
        // Owner-drawn hints get the whole client rectangle, and none of the default painting below
        // happens.
        tree->DoDrawHint(canvas, FHintData.Node, r, FHintData.Column);
        return;
    }
    canvas->Font()->SetColor(plat::clInfoText);
    canvas->Pen()->SetColor(plat::clBlack);
    canvas->Brush()->SetColor(plat::clInfoBk);
    canvas->Brush()->SetStyle(plat::bsSolid);
    canvas->Rectangle(r);
    // The text sits inside the one-pixel frame, its top replaced by textTop and indented 3 pixels
    // from the left.
    r = plat::InflateRect(r, -1, -1);
    canvas->Brush()->SetStyle(plat::bsClear);
    r.Top = textTop;
    r.Left += 3;
    canvas->RequireState();
    // Word breaking is applied only to multi-line tooltips.
    canvas->Handle()->DrawText(text, r, plat::DT_NOPREFIX | (Tooltip() && multiLine ? plat::DT_WORDBREAK : 0u));
}

bool TDataTreeHintWindow::IsHintMsg(const plat::TMsg& msg)
{
    // Messages the base class does not count, and any message arriving while the window is hidden
    // or has no handle, are not hint messages.
    if (!plat::THintWindow::IsHintMsg(msg) || !HandleAllocated() || !Shown()) {
        return false;
    }
    const bool key = msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_SYSKEYDOWN;
    const auto code = static_cast<std::uint16_t>(msg.wParam);
    // Arrow key presses are not counted as hint messages, so moving through the tree with the
    // arrows leaves the hint open.
    return !(key && (code == plat::VK_LEFT || code == plat::VK_UP || code == plat::VK_RIGHT || code == plat::VK_DOWN));
}

} // namespace qel
