// The window side of the data tree's painting: the erase message that
// never erases, the print message with the header, the frame, and the
// background picture behind the rows, fixed at an offset or tiled.
#include "widgets/tree/base_data_tree.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/graphic.h"
#include "platform/canvas/gdi_constants.h"
#include "platform/canvas/gdi_objects.h"
#include "platform/canvas/graphics_objects.h"
#include "platform/controls/control_messages.h"
#include "platform/controls/drag_drop.h"
#include "platform/controls/window_paint.h"
#include "platform/controls/window.h"
#include "platform/controls/window_messages.h"
#include "platform/controls/window_styles.h"
#include "platform/timers.h"
#include "widgets/tree/try_finally.h"

#include <algorithm>

namespace qel {

namespace {

// Returns a remainder in 0..modulus-1 even for negative values, since C++ % keeps the dividend's
// sign: -5 % 64 is -5, and -5 + 64 gives 59. modulus must be positive; TileBackground checks this
// before calling.
int PositiveModulo(std::int64_t value, int modulus)
{
    const std::int64_t rest = value % modulus;
    return static_cast<int>(rest < 0 ? rest + modulus : rest);
}

} // namespace

// ---- messages ----

void TBaseDataTree::WMEraseBkgnd(plat::TMessage& message)
{
    // Every pixel of the client comes from PaintTree.
    message.Result = 1;
}

void TBaseDataTree::WMPrint(plat::TMessage& message)
{
    // WParam carries the target device context. The header is painted into it at FHeaderRect,
    // moved by the horizontal scroll, unless PRF_CHECKVISIBLE is set and the tree is hidden. The
    // inherited handler then prints the rest.
    auto* dc = reinterpret_cast<plat::HDC>(message.WParam);
    const bool checkVisible = (message.LParam & plat::PRF_CHECKVISIBLE) != 0;
    if (dc != nullptr && FHeader->Options().Contains(hoVisible) && !FHeaderRect.IsEmpty() &&
        !(checkVisible && !Visible())) {
        FHeader->Columns().PaintHeader(dc, FHeaderRect, -FEffectiveOffsetX);
    }
    Inherited(message);
}

void TBaseDataTree::WMPaint(plat::TMessage& message)
{
    if (!plat::DragImageShown()) {
        Inherited(message);
        return;
    }
    // The drag image is hidden while painting and shown again afterwards, even if painting throws,
    // so the paint and the drag image do not draw over each other.
    plat::DragShowNolock(false);
    TryFinally([&] { Inherited(message); }, [&] { plat::DragShowNolock(true); });
}

void TBaseDataTree::CMColorChanged(plat::TMessage& message)
{
    Inherited(message);
    // While loading, colour changes skip rebuilding the bitmaps. The repaint needs a window
    // handle.
    if (!Loading()) {
        PrepareBitmaps(true, false);
        if (HandleAllocated()) {
            Invalidate();
        }
    }
}

void TBaseDataTree::CMSysColorChange(plat::TMessage& message)
{
    Inherited(message);
    // The inherited handling runs first, then the same parameters reach default window handling as
    // WM_SYSCOLORCHANGE.
    plat::TMessage systemColors{plat::WM_SYSCOLORCHANGE, message.WParam, message.LParam, 0};
    DefaultHandler(systemColors);
}

void TBaseDataTree::CMCtl3DChanged(plat::TMessage& message)
{
    Inherited(message);
    // Client edge and plain border are creation styles chosen in CreateParams, so with bsSingle
    // the window is recreated to apply the Ctl3D change.
    if (FBorderStyle == bsSingle && HandleAllocated()) {
        RecreateWnd();
    }
}

void TBaseDataTree::WMThemeChanged(plat::TMessage& message)
{
    Inherited(message);
    // The platform draws no visual styles: themes are never enabled.
    constexpr bool themesEnabled = false;
    // Since themesEnabled is constant false, tsUseThemes is always cleared whatever toThemeAware
    // says.
    if (themesEnabled && FOptions->PaintOptions().Contains(toThemeAware)) {
        DoStateChange({tsUseThemes});
    } else {
        DoStateChange({}, {tsUseThemes});
    }
    // A theme change that SetWindowTheme did not start sets ThemeChangedTimer for 500 ms. The flag
    // is reset either way, so only one message skips the timer.
    if (!FChangingTheme && HandleAllocated()) {
        plat::SetTimer(Handle(), ThemeChangedTimer, 500);
    }
    FChangingTheme = false;
}

void TBaseDataTree::SetWindowTheme(const std::string& theme)
{
    // The flag is set before Perform, so the WMThemeChanged it causes starts no timer. Without a
    // handle the flag stays set until the next WM_THEMECHANGED.
    FChangingTheme = true;
    FWindowTheme = theme;
    if (HandleAllocated()) {
        Perform(plat::WM_THEMECHANGED, 0, 0);
    }
}

void TBaseDataTree::SetCtl3D(bool value)
{
    if (value != FCtl3D) {
        FCtl3D = value;
        Perform(plat::CM_CTL3DCHANGED, 0, 0);
    }
}

// ---- the frame's bevels and border ----

int TBaseDataTree::BevelSize(TBevelEdge edge) const
{
    if (FBevelKind == bkNone || !FBevelEdges.Contains(edge)) {
        return 0;
    }
    // Each cut that is not bvNone adds one bevel width: width 2 with both cuts set gives 4.
    return (FBevelInner != bvNone ? FBevelWidth : 0) + (FBevelOuter != bvNone ? FBevelWidth : 0);
}

void TBaseDataTree::FrameChanged()
{
    if (!HandleAllocated()) {
        return;
    }
    // The frame is measured anew (WM_NCCALCSIZE) and painted.
    plat::SetWindowPos(Handle(), 0, 0, 0, 0, 0,
                       plat::SWP_NOSIZE | plat::SWP_NOMOVE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE |
                           plat::SWP_FRAMECHANGED);
    // Refreshing the frame changes the client area, so the header rectangle is recomputed before
    // the frame and client are repainted.
    UpdateHeaderRect();
    const plat::TRect none{};
    plat::RedrawWindow(Handle(), &none, nullptr, plat::RDW_INVALIDATE | plat::RDW_FRAME | plat::RDW_NOERASE);
    Invalidate();
}

template <class T>
void TBaseDataTree::ChangeFrame(T& field, T value)
{
    // Assigns the value and refreshes the frame only when the value actually changes; equal values
    // cost nothing.
    if (value != field) {
        field = value;
        FrameChanged();
    }
}

void TBaseDataTree::SetBevelKind(TBevelKind value)
{
    ChangeFrame(FBevelKind, value);
}

void TBaseDataTree::SetBevelInner(TBevelCut value)
{
    ChangeFrame(FBevelInner, value);
}

void TBaseDataTree::SetBevelOuter(TBevelCut value)
{
    ChangeFrame(FBevelOuter, value);
}

void TBaseDataTree::SetBevelEdges(TBevelEdges value)
{
    ChangeFrame(FBevelEdges, value);
}

void TBaseDataTree::SetBevelWidth(int value)
{
    // Values are clamped before the comparison: bevel width is at least 1, border width at least
    // 0.
    ChangeFrame(FBevelWidth, std::max(value, 1));
}

void TBaseDataTree::SetBorderWidth(int value)
{
    ChangeFrame(FBorderWidth, std::max(value, 0));
}

void TBaseDataTree::PaintBorder(plat::HDC dc)
{
    if (FBevelKind == bkNone && FBorderWidth == 0) {
        return;
    }
    const plat::TSize border = GetBorderDimensions();
    plat::TRect r = plat::InflateRect(plat::Rect(0, 0, Width(), Height()), border.cx, border.cy);
    // The DC state is saved because the clip region is changed below, and it is restored even if
    // drawing throws.
    const int saved = dc->SaveDC();
    TryFinally(
        [&] {
            if (FBevelKind != bkNone) {
                std::uint32_t edge = 0;
                edge |= FBevelInner == bvLowered ? plat::BDR_SUNKENINNER
                                                 : FBevelInner == bvRaised ? plat::BDR_RAISEDINNER : 0u;
                edge |= FBevelOuter == bvLowered ? plat::BDR_SUNKENOUTER
                                                 : FBevelOuter == bvRaised ? plat::BDR_RAISEDOUTER : 0u;
                std::uint32_t flags = 0;
                flags |= FBevelEdges.Contains(beLeft) ? plat::BF_LEFT : 0u;
                flags |= FBevelEdges.Contains(beTop) ? plat::BF_TOP : 0u;
                flags |= FBevelEdges.Contains(beRight) ? plat::BF_RIGHT : 0u;
                flags |= FBevelEdges.Contains(beBottom) ? plat::BF_BOTTOM : 0u;
                flags |= FBevelKind == bkSoft ? plat::BF_SOFT : FBevelKind == bkFlat ? plat::BF_FLAT : 0u;
                plat::TRect bevel = r;
                // With both cuts bvNone there are no edge bits, so no bevel is drawn, though the
                // flags are still computed.
                if (edge != 0) {
                    dc->DrawEdge(bevel, edge, flags);
                }
                // r shrinks by each edge's bevel size, so the border is drawn inside the bevel.
                r.Left += BevelSize(beLeft);
                r.Top += BevelSize(beTop);
                r.Right -= BevelSize(beRight);
                r.Bottom -= BevelSize(beBottom);
            }
            // The border is the frame between r and r less the border width.
            dc->IntersectClipRect(static_cast<int>(r.Left), static_cast<int>(r.Top), static_cast<int>(r.Right),
                                  static_cast<int>(r.Bottom));
            // Clipping r minus inner leaves a ring FBorderWidth wide, so filling r paints only
            // that ring. For example, r 0..100 with width 3 gives inner 3..97.
            const plat::TRect inner = plat::InflateRect(r, -FBorderWidth, -FBorderWidth);
            dc->ExcludeClipRect(static_cast<int>(inner.Left), static_cast<int>(inner.Top),
                                static_cast<int>(inner.Right), static_cast<int>(inner.Bottom));
            plat::TLogBrush brush;
            brush.Color = plat::ToColorRef(plat::ColorToRGB(FColors->BorderColor()));
            dc->FillRect(r, brush);
        },
        [&] { dc->RestoreDC(saved); });
}

// ---- window creation ----

void TBaseDataTree::CreateParams(plat::TCreateParams& params)
{
    plat::TCustomControl::CreateParams(params);
    // Clipping children and siblings keeps the tree's painting off child windows such as an
    // editor.
    params.Style |= plat::WS_CLIPCHILDREN | plat::WS_CLIPSIBLINGS;
    const TScrollStyle bars = FScrollBarOptions->ScrollBars();
    if (bars == ssHorizontal || bars == ssBoth) {
        params.Style |= plat::WS_HSCROLL;
    }
    if (bars == ssVertical || bars == ssBoth) {
        params.Style |= plat::WS_VSCROLL;
    }
    // The class redraw styles repaint the whole window on every resize; without them only newly
    // exposed parts are repainted.
    if (FOptions->MiscOptions().Contains(toFullRepaintOnResize)) {
        params.ClassStyle |= plat::CS_HREDRAW | plat::CS_VREDRAW;
    } else {
        params.ClassStyle &= ~(plat::CS_HREDRAW | plat::CS_VREDRAW);
    }
    // Both border styles are cleared first. Then only bsSingle adds one back: the client edge with
    // Ctl3D, the plain border without it.
    params.Style &= ~plat::WS_BORDER;
    params.ExStyle &= ~plat::WS_EX_CLIENTEDGE;
    if (FBorderStyle == bsSingle) {
        if (FCtl3D) {
            params.ExStyle |= plat::WS_EX_CLIENTEDGE;
        } else {
            params.Style |= plat::WS_BORDER;
        }
    }
}

void TBaseDataTree::SetBorderStyle(TBorderStyle value)
{
    if (value != FBorderStyle) {
        FBorderStyle = value;
        if (HandleAllocated()) {
            // Border styles apply only when the window is created, so a change recreates the
            // window.
            RecreateWnd();
        }
    }
}

// ---- background picture ----

void TBaseDataTree::SetBackground(const plat::TPicture* value)
{
    FBackground->Assign(value);
    // During loading no repaint is requested, and none is requested before a handle exists.
    if (HandleAllocated() && !Loading()) {
        Invalidate();
    }
}

int TBaseDataTree::BackgroundOffset(int index) const
{
    switch (index) {
    case 0:
        return FBackgroundOffsetX;
    case 1:
        return FBackgroundOffsetY;
    default:
        // Only index 0 (X) and index 1 (Y) exist; any other index throws.
        throw EDataTreeError("Unknown index in TBaseDataTree.IsStored_BackgroundOffsetXY", 0);
    }
}

void TBaseDataTree::SetBackgroundOffset(int index, int value)
{
    // Any index but 0 or 1 throws before field is read or written.
    int& field = index == 0 ? FBackgroundOffsetX : FBackgroundOffsetY;
    if (index != 0 && index != 1) {
        throw EDataTreeError("Unknown index in TBaseDataTree.IsStored_BackgroundOffsetXY", 0);
    }
    if (value != field) {
        field = value;
        if (HandleAllocated()) {
            Invalidate();
        }
    }
}

void TBaseDataTree::SetBackGroundImageTransparent(bool value)
{
    if (value != FBackgroundImageTransparent) {
        FBackgroundImageTransparent = value;
        if (HandleAllocated()) {
            Invalidate();
        }
    }
}

bool TBaseDataTree::UsesBackground(TDTInternalPaintOptions paintOptions) const
{
    // A background is painted only if the option is on, the paint call asks for it, and the
    // picture holds a graphic that is not empty.
    return FOptions->PaintOptions().Contains(toShowBackground) && paintOptions.Contains(poBackground) &&
           FBackground->Graphic() != nullptr && !FBackground->Graphic()->Empty();
}

void TBaseDataTree::PrepareBackgroundPicture(plat::TBitmap& target, plat::TColor color) const
{
    // FBackground->Graphic() must be non-null; UsesBackground checks this before painting.
    plat::TGraphic* source = FBackground->Graphic();
    target.SetSize(source->Width(), source->Height());
    plat::TCanvas& canvas = *target.Canvas();
    const auto* bitmap = dynamic_cast<const plat::TBitmap*>(source);
    const bool masked = bitmap != nullptr && (FBackgroundImageTransparent || bitmap->Transparent());
    // The fill gives transparent pixels the background colour. A graphic that is not a bitmap is
    // filled only when FBackgroundImageTransparent is set.
    if (masked || FBackgroundImageTransparent) {
        canvas.Brush()->SetStyle(plat::bsSolid);
        canvas.Brush()->SetColor(color);
        canvas.FillRect(plat::Rect(0, 0, source->Width(), source->Height()));
    }
    if (masked) {
        // The transparent colour's pixels keep the fill.
        plat::TBitmap copy;
        copy.Assign(bitmap);
        copy.SetTransparent(true);
        canvas.Draw(0, 0, &copy);
        return;
    }
    canvas.Draw(0, 0, source);
}

void TBaseDataTree::StaticBackground(plat::TCanvas& canvas, plat::TPoint offset, const plat::TRect& r,
                                     plat::TColor color)
{
    // The whole of r gets the colour first, because the picture covers only part of it.
    canvas.Brush()->SetStyle(plat::bsSolid);
    canvas.Brush()->SetColor(color);
    canvas.FillRect(r);
    plat::TBitmap picture;
    PrepareBackgroundPicture(picture, color);
    // The picture sits once at the background offset in tree coordinates, and offset moves r into
    // those coordinates. Example: offset (0,100), r (0,0,200,50) and a 64×64 picture at (10,120)
    // give both = (10,120,74,150), source (0,0,64,30) and target (10,20,74,50).
    const plat::TRect pictureRect = plat::Rect(FBackgroundOffsetX, FBackgroundOffsetY,
                                               FBackgroundOffsetX + picture.Width(),
                                               FBackgroundOffsetY + picture.Height());
    const plat::TRect area = plat::OffsetRect(r, offset.X, offset.Y);
    const plat::TRect both = plat::IntersectRect(area, pictureRect);
    if (both.IsEmpty()) {
        return;
    }
    const plat::TRect source = plat::OffsetRect(both, -pictureRect.Left, -pictureRect.Top);
    canvas.CopyRect(plat::OffsetRect(both, -offset.X, -offset.Y), picture.Canvas(), source);
}

void TBaseDataTree::TileBackground(plat::TCanvas& canvas, plat::TPoint offset, const plat::TRect& r,
                                   plat::TColor color)
{
    // Tiling fills no colour of its own: every pixel of the area is covered by some tile.
    plat::TBitmap picture;
    PrepareBackgroundPicture(picture, color);
    const int w = picture.Width();
    const int h = picture.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    // Only the tiles the canvas can show: a tall row reaches far past it.
    const plat::TRect area = plat::IntersectRect(r, canvas.ClipRect());
    // Finds the picture row that the area's top falls on. For example, h 64, top 0 and offset.Y
    // 100 give 100 mod 64 = 36, so the first band is 28 rows high.
    int sourceY = PositiveModulo(std::int64_t{area.Top} + offset.Y + FBackgroundOffsetY, h);
    for (int y = area.Top; y < area.Bottom;) {
        const int bandHeight = std::min(area.Bottom - y, h - sourceY);
        int sourceX = PositiveModulo(std::int64_t{offset.X} + area.Left + FBackgroundOffsetX, w);
        for (int x = area.Left; x < area.Right;) {
            const int pieceWidth = std::min(area.Right - x, w - sourceX);
            canvas.CopyRect(plat::Rect(x, y, x + pieceWidth, y + bandHeight), picture.Canvas(),
                            plat::Rect(sourceX, sourceY, sourceX + pieceWidth, sourceY + bandHeight));
            // The first piece may be part of a tile. Adding what remained of it lands on a tile
            // boundary, and later pieces start at sourceX 0. On the last piece this may overshoot
            // area.Right, which ends the loop.
            x += w - sourceX;
            sourceX = 0;
        }
        // Rows advance the same way as columns: a part band first, then whole tiles from sourceY
        // 0.
        y += h - sourceY;
        sourceY = 0;
    }
}

} // namespace qel
