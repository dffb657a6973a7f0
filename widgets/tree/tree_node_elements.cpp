// What the data tree draws in front of a node's text and over its row: the
// six expand-button pictures and the tree lines' dotted brush, the
// tree-line steps of a row and their drawing, the expand button, check box
// and radio button pictures (the tree's own set or the application's),
// state and normal images with overlays, and the mouse selection rectangle.
#include "widgets/tree/base_data_tree.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/control_drawing.h"
#include "platform/canvas/device_context.h"
#include "platform/canvas/gdi_constants.h"
#include "platform/canvas/graphics_objects.h"
#include "platform/canvas/image_list.h"
#include "widgets/tree/tree_drawing_utils.h"

#include <algorithm>

namespace qel {

namespace {

// Rows of the line patterns: a one-pixel checkerboard, and solid.
constexpr std::uint16_t DottedRows[9] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
// Builds and draws the small graphics a data tree row needs in front of a node's text. Button
// pictures come in three states per sign (normal, hot, selected-hot) and are made by
// PrepareBitmaps, either by the OnPrepareButtonBitmaps handler or by built-in drawing;
// PrepareBitmaps also makes the pattern brush used for every tree line.
// DetermineLineImageAndSelectLevel computes one line step per indent slot. PaintTreeLines walks
// those slots and calls DrawLineImage, which draws through the dotted line helpers. The check
// pictures, node images with overlays and the drag selection rectangle are drawn by separate
// methods that share the tree's colours and options.
constexpr std::uint16_t SolidRows[8] = {0, 0, 0, 0, 0, 0, 0, 0};

// The colour that stays transparent in the button pictures.
constexpr plat::TColor ButtonMaskColor = plat::clFuchsia;

// Sizes the bitmap to a square, makes the mask colour transparent and fills every pixel with it,
// so the picture starts fully transparent and only what is drawn afterwards shows.
void FillBitmap(plat::TBitmap& bitmap, int size)
{
    bitmap.SetSize(size, size);
    bitmap.SetTransparentColor(ButtonMaskColor);
    bitmap.SetTransparent(true);
    plat::TCanvas& canvas = *bitmap.Canvas();
    canvas.Brush()->SetStyle(plat::bsSolid);
    canvas.Brush()->SetColor(ButtonMaskColor);
    canvas.FillRect(plat::Rect(0, 0, size, size));
}

// The shaded button pictures: a framed box with a soft vertical gradient
// and a dark sign, drawn at 9 x 9 when first asked for.
void RegisterShadedButtons()
{
    // The function-local static runs the lambda once, on the first call; later calls only read the
    // flag, so the two resources are registered a single time before anything loads them by name.
    static const bool registered = [] {
        for (const bool plus : {true, false}) {
            constexpr int size = 9;
            std::vector<std::uint8_t> pixels(size * size * 4);
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    std::uint8_t* p = &pixels[static_cast<std::size_t>((y * size + x) * 4)];
                    const bool frame = x == 0 || y == 0 || x == size - 1 || y == size - 1;
                    const bool sign = (y == size / 2 && x >= 2 && x <= size - 3) ||
                                      (plus && x == size / 2 && y >= 2 && y <= size - 3);
                    // Vertical gradient: row 0 gets 255 and row 8 gets 191; frame pixels then take
                    // 0x80, and sign pixels, which lie inside the frame at rows and columns 2 to
                    // 6, override that with 0x20.
                    std::uint8_t value = static_cast<std::uint8_t>(255 - y * 8);
                    if (frame) {
                        value = 0x80;
                    }
                    if (sign) {
                        value = 0x20;
                    }
                    p[0] = value;
                    p[1] = value;
                    // Only the third byte differs on the frame; the fourth byte is 255 for every
                    // pixel.
                    p[2] = frame ? static_cast<std::uint8_t>(0x70) : value;
                    p[3] = 255;
                }
            }
            plat::RegisterBitmapResource(plus ? "DT_XPBUTTONPLUS" : "DT_XPBUTTONMINUS", size, size, pixels.data());
        }
        return true;
    }();
    (void)registered;
}

// Gives the bitmap the size, keeping what it shows; new parts are transparent.
void FitBitmap(plat::TBitmap& bitmap, plat::TSize size)
{
    // The old size is read before SetSize so that the two fills cover only the added strips. For
    // example, 9 x 9 grown to 11 x 13 fills columns 9 to 10 over the full height and rows 9 to 12
    // over the full width.
    const int oldWidth = bitmap.Width();
    const int oldHeight = bitmap.Height();
    bitmap.SetSize(size.cx, size.cy);
    plat::TCanvas& canvas = *bitmap.Canvas();
    canvas.Brush()->SetStyle(plat::bsSolid);
    canvas.Brush()->SetColor(ButtonMaskColor);
    canvas.FillRect(plat::Rect(oldWidth, 0, size.cx, size.cy));
    canvas.FillRect(plat::Rect(0, oldHeight, size.cx, size.cy));
}

} // namespace

// ---- button pictures and the line brush ----

int TBaseDataTree::ButtonWidth() const
{
    // Without a plus picture yet, the scaled default of 9 pixels is reported, so layout can be
    // measured before any button has been prepared.
    return FPlusBM->Empty() ? ScaledPixels(9) : FPlusBM->Width();
}

int TBaseDataTree::ButtonHeight() const
{
    return FPlusBM->Empty() ? ScaledPixels(9) : FPlusBM->Height();
}

plat::TLogBrush TBaseDataTree::MakeLineBrush(const std::uint16_t* bits)
{
    return plat::CreateMonochromePatternBrush(bits);
}

// Buttons and line brush are rebuilt independently, so each setter asks only for the part it
// changes. Slot 0 of each array is the normal picture, slot 1 the hot one and slot 2 the
// selected-hot one.
void TBaseDataTree::PrepareBitmaps(bool needButtons, bool needLines)
{
    plat::TBitmap* const minus[] = {FMinusBM.get(), FHotMinusBM.get(), FSelectedHotMinusBM.get()};
    plat::TBitmap* const plus[] = {FPlusBM.get(), FHotPlusBM.get(), FSelectedHotPlusBM.get()};
    int size = ScaledPixels(9);
    // The handler receives all six bitmaps already cleared to transparent at the default size,
    // together with that size in chosen, and may draw into them and change the size.
    if (needButtons && OnPrepareButtonBitmaps) {
        for (plat::TBitmap* each : {minus[0], minus[1], minus[2], plus[0], plus[1], plus[2]}) {
            FillBitmap(*each, size);
        }
        plat::TSize chosen{size, size};
        OnPrepareButtonBitmaps(this, plus[0], plus[1], plus[2], minus[0], minus[1], minus[2], chosen);
        // The size the handler answers is the buttons' size.
        if (chosen.cx > 0 && chosen.cy > 0 && (chosen.cx != size || chosen.cy != size)) {
            for (plat::TBitmap* each : {minus[0], minus[1], minus[2], plus[0], plus[1], plus[2]}) {
                FitBitmap(*each, chosen);
            }
        }
    } else if (needButtons) {
        const auto drawButton = [&](plat::TBitmap* const (&set)[3], bool isPlus) {
            for (plat::TBitmap* each : set) {
                FillBitmap(*each, size);
            }
            // Only the normal picture is drawn. It is then copied into the hot and selected-hot
            // slots, so the built-in set looks the same in all three states.
            plat::TCanvas& canvas = *set[0]->Canvas();
            const int w = size;
            if (FButtonStyle == bsTriangle) {
                // Fixed pixel coordinates: the triangle keeps its 9-pixel shape.
                const plat::TPoint minusPoints[] = {plat::Point(0, 2), plat::Point(8, 2), plat::Point(4, 6)};
                const plat::TPoint plusPoints[] = {plat::Point(2, 0), plat::Point(6, 4), plat::Point(2, 8)};
                canvas.Brush()->SetColor(plat::clBlack);
                canvas.Pen()->SetColor(plat::clBlack);
                canvas.Polygon(isPlus ? plusPoints : minusPoints, 3);
            } else if (FButtonFillMode == fmShaded) {
                RegisterShadedButtons();
                // The shaded look replaces the normal picture with the registered 9 x 9 resource,
                // which is not scaled. The resources are registered first so that the name lookup
                // can find them.
                set[0]->LoadFromResourceName(isPlus ? "DT_XPBUTTONPLUS" : "DT_XPBUTTONMINUS");
            } else {
                // Fill modes other than these two leave the brush as FillBitmap set it, in the
                // mask colour, so the inside of the box stays transparent.
                if (FButtonFillMode == fmTreeColor) {
                    canvas.Brush()->SetColor(FColors->BackGroundColor());
                } else if (FButtonFillMode == fmWindowColor) {
                    canvas.Brush()->SetColor(plat::clWindow);
                }
                canvas.Pen()->SetColor(FColors->TreeLineColor());
                canvas.Rectangle(0, 0, w, w);
                canvas.Pen()->SetColor(FColors->NodeFontColor());
                // With w = 9 the minus bar lies on row 4 and the plus bar on column 4, both
                // starting two pixels in from the edge.
                canvas.MoveTo(2, w / 2);
                canvas.LineTo(w - 2, w / 2);
                if (isPlus) {
                    canvas.MoveTo(w / 2, 2);
                    canvas.LineTo(w / 2, w - 2);
                }
            }
            set[1]->Assign(set[0]);
            set[2]->Assign(set[0]);
        };
        drawButton(minus, false);
        drawButton(plus, true);
    }
    if (needLines) {
        // lsSolid picks the all-zero rows and every other style the checkerboard. Only
        // lsCustomStyle with a handler may swap the pointer, and a null answer falls back to the
        // checkerboard.
        const std::uint16_t* bits = FLineStyle == lsSolid ? SolidRows : DottedRows;
        if (FLineStyle == lsCustomStyle && OnGetLineStyle) {
            OnGetLineStyle(this, bits);
        }
        FDottedBrushTreeLines = MakeLineBrush(bits != nullptr ? bits : DottedRows);
    }
}

void TBaseDataTree::SetOnPrepareButtonBitmaps(TDTPrepareButtonImagesEvent handler)
{
    OnPrepareButtonBitmaps = std::move(handler);
    // Setting the handler rebuilds the buttons at once, so the new pictures are used on the next
    // paint; the line brush is left as it is.
    PrepareBitmaps(true, false);
}

void TBaseDataTree::SetButtonStyle(TDTButtonStyle value)
{
    if (value == FButtonStyle) {
        return;
    }
    FButtonStyle = value;
    // While loading, only the field is stored. Bitmaps are rebuilt and the control repainted only
    // outside loading, and repainting happens only once a window handle exists.
    if (!Loading()) {
        PrepareBitmaps(true, false);
        if (HandleAllocated()) {
            Invalidate();
        }
    }
}

void TBaseDataTree::SetButtonFillMode(TDTButtonFillMode value)
{
    if (value == FButtonFillMode) {
        return;
    }
    FButtonFillMode = value;
    if (!Loading()) {
        PrepareBitmaps(true, false);
        if (HandleAllocated()) {
            Invalidate();
        }
    }
}

void TBaseDataTree::SetLineStyle(TDTLineStyle value)
{
    if (value == FLineStyle) {
        return;
    }
    FLineStyle = value;
    if (!Loading()) {
        PrepareBitmaps(false, true);
        if (HandleAllocated()) {
            Invalidate();
        }
    }
}

void TBaseDataTree::SetLineMode(TDTLineMode value)
{
    StoreAndRepaint(FLineMode, value, true);
}

// ---- check pictures ----

std::unique_ptr<plat::TCustomImageList> TBaseDataTree::CreateSystemCheckImages() const
{
    // The glyph size is scaled by the current PPI against 96; at 192 PPI it doubles.
    const int size = plat::MulDiv(plat::GlyphSize, FCurrentPPI, 96);
    auto images = std::make_unique<plat::TCustomImageList>(nullptr);
    images->SetSize(size, size);
    images->SetBkColor(plat::clWhite);
    plat::TBitmap picture(size, size);
    plat::TCanvas& canvas = *picture.Canvas();
    const auto clear = [&] {
        canvas.Brush()->SetStyle(plat::bsSolid);
        canvas.Brush()->SetColor(plat::clRed);
        canvas.FillRect(plat::Rect(0, 0, size, size));
    };
    // Index 0 is a picture made entirely of the mask colour, so it draws nothing; the 20
    // frame-control pictures follow at indices 1 to 20.
    clear();
    images->AddMasked(&picture, plat::clRed);
    images->BeginUpdate();
    for (std::uint32_t i = 0; i < 20; ++i) {
        clear();
        // i from 0 to 7 gives radio buttons, 8 to 15 check boxes and 16 to 19 three-state check
        // boxes. The bit mask on i decides which pictures get the checked flag, and i % 4 cycles
        // through normal, hot, pushed and inactive; for example, i = 9 is a hot check box.
        std::uint32_t state = i < 8 ? plat::DFCS_BUTTONRADIO : plat::DFCS_BUTTONCHECK;
        if (i >= 16) {
            state |= plat::DFCS_BUTTON3STATE;
        }
        if (((1u << i) & 0xFF0F0u) != 0) {
            state |= plat::DFCS_CHECKED;
        }
        static constexpr std::uint32_t looks[] = {0, plat::DFCS_HOT, plat::DFCS_PUSHED, plat::DFCS_INACTIVE};
        state |= looks[i % 4];
        canvas.RequireState();
        canvas.Handle()->DrawFrameControl(plat::Rect(0, 0, size, size), plat::DFC_BUTTON, state);
        images->AddMasked(&picture, plat::clRed);
    }
    images->EndUpdate();
    return images;
}

// ---- tree lines ----

int TBaseDataTree::DetermineLineImageAndSelectLevel(PDataNode node, TLineImage& lineImage)
{
    // One slot is kept per ancestor below the root, plus one when the root level is shown. For
    // example, in root, a, b, node, the loop counts b and a, giving 2 slots, or 3 with toShowRoot.
    // selectLevel counts the selected ancestors.
    const TDTPaintOptions paint = FOptions->PaintOptions();
    const bool showRoot = paint.Contains(toShowRoot);
    int count = showRoot ? 1 : 0;
    int selectLevel = 0;
    for (PDataNode run = node->fParent; run != FRoot; run = run->fParent) {
        ++count;
        if (run->States.Contains(vsSelected)) {
            ++selectLevel;
        }
    }
    lineImage.assign(static_cast<std::size_t>(count), ltNone);
    // With no slots or with tree lines switched off, every slot stays ltNone, but the selection
    // level is still returned.
    if (count == 0 || !paint.Contains(toShowTreeLines)) {
        return selectLevel;
    }
    // Only effectively visible siblings count, so hidden siblings neither extend nor end a line.
    const auto visibleSibling = [this](PDataNode each, bool next) {
        for (PDataNode run = next ? each->fNextSibling : each->fPrevSibling; run != nullptr;
             run = next ? run->fNextSibling : run->fPrevSibling) {
            if (GetEffectivelyVisible(run)) {
                return true;
            }
        }
        return false;
    };
    int pos = count - 1;
    const bool topLevel = node->fParent == FRoot;
    // With children above, lines run upward: the node's step depends on a visible previous
    // sibling, and ancestors' slots on theirs. Only a top-level node without a visible next
    // sibling gets a step with no downward part.
    if (paint.Contains(toChildrenAbove)) {
        const bool downward = !topLevel || visibleSibling(node, true);
        if (visibleSibling(node, false)) {
            lineImage[static_cast<std::size_t>(pos)] = downward ? ltTopDownRight : ltTopRight;
        } else {
            lineImage[static_cast<std::size_t>(pos)] = downward ? ltBottomRight : ltRight;
        }
        int slot = pos - 1;
        for (PDataNode run = node->fParent; run != FRoot && slot >= 0; run = run->fParent, --slot) {
            lineImage[static_cast<std::size_t>(slot)] = visibleSibling(run, false) ? ltTopDown : ltNone;
        }
        return selectLevel;
    }
    // Below the top level, the node's own slot is the last one and each ancestor short of the
    // top-level one fills the slot to its left. The loop stops at the top-level ancestor, which
    // keeps slot 0 for the root branch.
    PDataNode top = node;
    if (!topLevel) {
        lineImage[static_cast<std::size_t>(pos)] = visibleSibling(node, true) ? ltTopDownRight : ltTopRight;
        int slot = pos - 1;
        PDataNode run = node->fParent;
        while (run->fParent != FRoot) {
            if (slot >= 0) {
                lineImage[static_cast<std::size_t>(slot)] = visibleSibling(run, true) ? ltTopDown : ltNone;
            }
            --slot;
            run = run->fParent;
        }
        top = run;
    }
    if (showRoot) {
        const bool hasNext = visibleSibling(top, true);
        // A top-level node's own step depends on both neighbours. The first of several gets
        // ltBottomRight, the last gets ltTopRight and a single one gets ltRight.
        if (top == node) {
            const bool hasPrevious = visibleSibling(top, false);
            lineImage[0] = hasPrevious ? (hasNext ? ltTopDownRight : ltTopRight) : (hasNext ? ltBottomRight : ltRight);
        } else {
            lineImage[0] = hasNext ? ltTopDown : ltNone;
        }
    }
    return selectLevel;
}

void TBaseDataTree::DoBeforeDrawLineImage(PDataNode node, int level, int& posX)
{
    if (OnBeforeDrawLineImage) {
        OnBeforeDrawLineImage(this, node, level, posX);
    }
}

void TBaseDataTree::PaintTreeLines(const TDTPaintInfo& paintInfo, int indentSize, const TLineImage& lineImage)
{
    const bool rtl = paintInfo.BidiMode != bdLeftToRight;
    plat::TCanvas& canvas = *paintInfo.Canvas;
    PDataNode node = paintInfo.Node;
    const int nodeHeight = plat::SaturateInt(node->fNodeHeight);
    // Only as many slots as indentSize are drawn, and a negative size draws none.
    TLineImage image(lineImage.begin(), lineImage.begin() + std::min<std::size_t>(lineImage.size(),
                                                                                   static_cast<std::size_t>(std::max(indentSize, 0))));
    int height = nodeHeight;
    if (FLineMode == lmBands) {
        if (!paintInfo.PaintOptions.Contains(poGridLines)) {
            return;
        }
        canvas.Font()->SetColor(FColors->GridLineColor());
        // Bands use the grid line colour and a height one pixel less than the node's.
        height = plat::Minus(nodeHeight, 1);
        TLineImage bands(image.size(), ltNone);
        const bool open = node->States.Contains(vsExpanded) && node->FirstChild != nullptr &&
                          !node->States.Contains(vsAllChildrenHidden);
        // Slots are walked right to left so that bands[i + 1] is final when slot i copies it. For
        // example, image [ltTopDown, ltTopRight] gives ltLeftBottom at 1 and then a copy of it at
        // 0. An expanded node with shown children gets ltLeft in every slot.
        for (std::size_t i = image.size(); i-- > 0;) {
            if (open) {
                bands[i] = ltLeft;
                continue;
            }
            const TDTLineType right = i + 1 < image.size() ? image[i + 1] : ltNone;
            switch (image[i]) {
            case ltNone:
            case ltTopDown:
                if (right == ltNone || right == ltTopRight) {
                    bands[i] = i + 1 < bands.size() ? bands[i + 1] : ltNone;
                } else {
                    bands[i] = ltLeft;
                }
                break;
            case ltLeft:
            case ltLeftBottom:
                bands[i] = ltNone;
                break;
            default:
                bands[i] = ltLeftBottom;
                break;
            }
        }
        image = std::move(bands);
    } else {
        canvas.Font()->SetColor(FColors->TreeLineColor());
    }
    // In 64 bits: the steps may run past the 32-bit limits.
    const std::int64_t step = rtl ? -std::int64_t{FIndent} : FIndent;
    std::int64_t x = rtl ? std::int64_t{paintInfo.CellRect.Right} - FIndent - paintInfo.Offsets[ofsMargin]
                         : std::int64_t{paintInfo.CellRect.Left} + paintInfo.Offsets[ofsMargin];
    // Without toShowRoot, slot i is reported to the handler as level i + 1.
    const int levelShift = FOptions->PaintOptions().Contains(toShowRoot) ? 0 : 1;
    for (std::size_t i = 0; i < image.size(); ++i) {
        int posX = plat::SaturateInt(x);
        // The handler may move posX for this slot only; the next slot still steps from x.
        DoBeforeDrawLineImage(node, static_cast<int>(i) + levelShift, posX);
        // VAlign - 1 is passed as the offset from the row's top at which horizontal parts are
        // drawn.
        DrawLineImage(paintInfo, posX, paintInfo.CellRect.Top, height, paintInfo.VAlign - 1, image[i], rtl);
        x += step;
    }
}

void TBaseDataTree::DrawLineImage(const TDTPaintInfo& paintInfo, int x, int y, int h, int vAlign, TDTLineType style,
                                  bool reverse)
{
    // Positions past the 32-bit limits keep the nearest 32-bit value.
    const int rightEnd = reverse ? x : plat::Plus(x, std::int64_t{FIndent} - 1);
    // The stem lies half an indent in and the horizontal part runs from it to the slot's far end.
    // For example, x = 20 and FIndent = 18 give a stem at 29 and a horizontal part from 29 to 37;
    // right to left it runs back from the stem to x.
    const int middle = plat::Plus(x, FIndent / 2);
    const int centre = plat::Plus(y, vAlign);
    const int bottom = plat::Plus(y, h);
    // Band lines sit on the slot's leading edge: x left to right, x + FIndent right to left.
    const int edge = reverse ? plat::Plus(x, FIndent) : x;
    const auto across = [&] { DrawDottedHLine(paintInfo, middle, rightEnd, centre); };
    switch (style) {
    case ltBottomRight:
        DrawDottedVLine(paintInfo, centre, bottom, middle);
        across();
        break;
    case ltTopDown:
        DrawDottedVLine(paintInfo, y, bottom, middle);
        break;
    case ltTopDownRight:
        DrawDottedVLine(paintInfo, y, bottom, middle);
        across();
        break;
    case ltRight:
        across();
        break;
    case ltTopRight:
        DrawDottedVLine(paintInfo, y, centre, middle);
        across();
        break;
    case ltLeft:
        DrawDottedVLine(paintInfo, y, bottom, edge);
        break;
    case ltLeftBottom:
        DrawDottedVLine(paintInfo, y, bottom, edge);
        // ltLeftBottom also closes the band along the row's bottom across the whole indent.
        DrawDottedHLine(paintInfo, x, plat::Plus(x, FIndent), bottom);
        break;
    case ltNone:
        break;
    }
}

namespace {

// Fills r with the tree-line brush: 0 bits in the canvas font's colour, 1
// bits in the background.
void FillWithLineBrush(const TDTPaintInfo& paintInfo, plat::TPoint rowOrigin, const plat::TLogBrush& brush,
                       plat::TColor background, const plat::TRect& r)
{
    plat::TCanvas& canvas = *paintInfo.Canvas;
    canvas.RequireState();
    plat::TDeviceContext* dc = canvas.Handle();
    // Text and background colours set the two colours of the monochrome brush. They and the brush
    // origin are restored after the fill, so later drawing on the same device context is
    // unchanged.
    const plat::COLORREF oldText = dc->SetTextColor(plat::ToColorRef(canvas.Font()->Color()));
    const plat::COLORREF oldBack = dc->SetBkColor(plat::ToColorRef(background));
    // The pattern keeps its phase to the row wherever the row is drawn.
    const plat::TPoint oldOrigin =
        dc->SetBrushOrg(paintInfo.BrushOrigin.X + rowOrigin.X, paintInfo.BrushOrigin.Y + rowOrigin.Y);
    dc->FillRect(r, brush);
    dc->SetBrushOrg(oldOrigin.X, oldOrigin.Y);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
}

} // namespace

void TBaseDataTree::DrawDottedHLine(const TDTPaintInfo& paintInfo, int left, int right, int top)
{
    // A brush that is not yet a pattern brush is built here on first use, before any line is
    // filled.
    if (FDottedBrushTreeLines.Style != plat::BS_PATTERN) {
        PrepareBitmaps(false, true);
    }
    // The ends are ordered and the far end is included. For example, left 37, right 29 and top 40
    // fill Rect(29, 40, 38, 41), a one-pixel-high line.
    FillWithLineBrush(paintInfo, FRowOrigin, FDottedBrushTreeLines, FColors->BackGroundColor(),
                      plat::Rect(std::min(left, right), top, plat::Plus(std::max(left, right), 1), plat::Plus(top, 1)));
}

void TBaseDataTree::DrawDottedVLine(const TDTPaintInfo& paintInfo, int top, int bottom, int left)
{
    if (FDottedBrushTreeLines.Style != plat::BS_PATTERN) {
        PrepareBitmaps(false, true);
    }
    FillWithLineBrush(paintInfo, FRowOrigin, FDottedBrushTreeLines, FColors->BackGroundColor(),
                      plat::Rect(left, std::min(top, bottom), plat::Plus(left, 1), plat::Plus(std::max(top, bottom), 1)));
}

// ---- button, check and images ----

void TBaseDataTree::PaintNodeButton(plat::TCanvas& canvas, PDataNode node, TColumnIndex, const plat::TRect& r,
                                    int buttonX, int buttonY, TBiDiMode bidiMode)
{
    // With no plus picture yet, the buttons are built on first paint.
    if (FPlusBM->Empty()) {
        PrepareBitmaps(true, false);
    }
    // The hot look is used only while the mouse is over this node's button. A selected node then
    // takes the selected-hot picture, while an expanded node shows minus and a collapsed one shows
    // plus.
    const bool hot = node == FHotNode && FHotNodeButtonHit;
    const bool selected = node->States.Contains(vsSelected);
    plat::TBitmap* bitmap = nullptr;
    if (node->States.Contains(vsExpanded)) {
        bitmap = hot ? (selected ? FSelectedHotMinusBM.get() : FHotMinusBM.get()) : FMinusBM.get();
    } else {
        bitmap = hot ? (selected ? FSelectedHotPlusBM.get() : FHotPlusBM.get()) : FPlusBM.get();
    }
    // Right to left, buttonX is measured from the right edge and the picture's width is
    // subtracted. For example, Right 200, buttonX 5 and width 9 give x = 186.
    const std::int64_t x = bidiMode != bdLeftToRight ? std::int64_t{r.Right} - buttonX - bitmap->Width()
                                                     : std::int64_t{r.Left} + buttonX;
    canvas.Draw(plat::SaturateInt(x), plat::Plus(r.Top, buttonY), bitmap);
}

void TBaseDataTree::PaintCheckImage(plat::TCanvas& canvas, const TDTImageInfo& imageInfo, bool selected)
{
    plat::TCustomImageList* images = imageInfo.Images;
    // No list or an index outside the list draws nothing and leaves the blend colour untouched.
    if (images == nullptr || imageInfo.Index < 0 || imageInfo.Index >= images->Count()) {
        return;
    }
    // The blend colour is saved and restored so that the selection tint applies to this check
    // picture only. Popup mode takes the focused colour even without focus.
    const plat::TColor oldBlend = images->BlendColor();
    if (selected && !imageInfo.Ghosted) {
        const bool focused = Focused() || FOptions->PaintOptions().Contains(toPopupMode);
        images->SetBlendColor(focused ? FColors->FocusedSelectionColor() : FColors->UnfocusedSelectionColor());
    }
    images->Draw(&canvas, imageInfo.XPos, imageInfo.YPos, imageInfo.Index, plat::dsTransparent, plat::itImage, true);
    images->SetBlendColor(oldBlend);
}

void TBaseDataTree::GetImageIndex(TDTPaintInfo& paintInfo, TDTImageKind kind, TDTImageInfoIndex infoIndex)
{
    TDTImageInfo& info = paintInfo.ImageInfo[infoIndex];
    // Index and Ghosted are reset before the query, so no answer means no image. A null list from
    // DoGetImageIndex keeps the list already stored in the info.
    info.Index = -1;
    info.Ghosted = false;
    plat::TCustomImageList* images = DoGetImageIndex(paintInfo.Node, kind, paintInfo.Column, info.Ghosted, info.Index);
    if (images != nullptr) {
        info.Images = images;
    }
}

void TBaseDataTree::PaintImage(TDTPaintInfo& paintInfo, TDTImageInfoIndex imageInfoIndex, bool doOverlay)
{
    TDTImageInfo& image = paintInfo.ImageInfo[imageInfoIndex];
    if (image.Images == nullptr || image.Index < 0) {
        return;
    }
    PDataNode node = paintInfo.Node;
    const TDTPaintOptions paint = FOptions->PaintOptions();
    const TDTSelectionOptions selection = FOptions->SelectionOptions();
    // A node marked for cut or copy looks cut only while a cut is pending in the tree.
    const bool cutNode = node->States.Contains(vsCutOrCopy) && FStates.Contains(tsCutPending);
    const bool paintFocused = Focused() || paint.Contains(toGhostedIfUnfocused);
    TDTImageInfo& overlay = paintInfo.ImageInfo[iiOverlay];
    if (doOverlay) {
        GetImageIndex(paintInfo, ikOverlay, iiOverlay);
    } else {
        // Without an overlay, the index is cleared so that a lookup from an earlier image is not
        // reused.
        overlay.Index = -1;
    }
    const bool drawEnabled = !node->States.Contains(vsDisabled) && Enabled();
    const bool selected = node->States.Contains(vsSelected);
    // Ghosted, selected (outside full-row and grid looks) and cut images
    // are drawn half blended, in a focused tree that blends images.
    const bool blend = paintFocused && paint.Contains(toUseBlendedImages) &&
                       (image.Ghosted ||
                        (selected && !selection.Contains(toFullRowSelect) &&
                         !FOptions->MiscOptions().Contains(toGridExtensions)) ||
                        cutNode);
    // A selected image is blended with the list's default colour, the
    // highlight; the list keeps the colour set here until the next image.
    image.Images->SetBlendColor(selected && !image.Ghosted ? plat::clDefault : Color());
    const plat::TDrawingStyle style = blend ? plat::dsSelected : plat::dsTransparent;
    // DrawOverlay is used only for an overlay index below 15 in the image's own list. Any other
    // overlay is drawn as a second transparent image at the same position, ignoring the blend
    // style.
    const bool sameListOverlay = overlay.Index >= 0 && overlay.Index < 15 && overlay.Images == image.Images;
    if (sameListOverlay) {
        image.Images->DrawOverlay(paintInfo.Canvas, image.XPos, image.YPos, image.Index, overlay.Index, style,
                                  drawEnabled);
    } else {
        image.Images->Draw(paintInfo.Canvas, image.XPos, image.YPos, image.Index, style, plat::itImage, drawEnabled);
        if (overlay.Index >= 0 && overlay.Images != nullptr) {
            overlay.Images->Draw(paintInfo.Canvas, image.XPos, image.YPos, overlay.Index, plat::dsTransparent,
                                 plat::itImage, drawEnabled);
        }
    }
}

void TBaseDataTree::PaintSelectionRectangle(plat::TCanvas& canvas, int windowOrgX, const plat::TRect& selectionRect,
                                            plat::TRect targetRect)
{
    const plat::TRect ordered = OrderRect(selectionRect);
    if (FDrawSelectionMode == smBlendedRectangle) {
        // The target is shifted by windowOrgX into the selection's coordinates, clipped against
        // it, and the overlap shifted back. For example, with windowOrgX 100 a target from 0 to 50
        // is compared as 100 to 150.
        targetRect = plat::OffsetRect(targetRect, windowOrgX, 0);
        const plat::TRect both = plat::IntersectRect(targetRect, ordered);
        if (both.IsEmpty()) {
            return;
        }
        const plat::TRect blended = plat::OffsetRect(both, -windowOrgX, 0);
        canvas.RequireState();
        AlphaBlend(nullptr, canvas.Handle(), blended, plat::Point(0, 0), bmConstantAlphaAndColor,
                   FSelectionBlendFactor, plat::ColorToRGB(FColors->SelectionRectangleBlendColor()));
        canvas.Brush()->SetStyle(plat::bsSolid);
        canvas.Brush()->SetColor(FColors->SelectionRectangleBorderColor());
        // The border is framed around the whole selection, not just the blended overlap.
        canvas.FrameRect(plat::OffsetRect(ordered, -windowOrgX, 0));
        return;
    }
    canvas.RequireState();
    plat::TDeviceContext* dc = canvas.Handle();
    // Focus-rectangle mode sets white text and a black background only for DrawFocusRect and
    // restores both afterwards.
    const plat::COLORREF oldText = dc->SetTextColor(0xFFFFFF);
    const plat::COLORREF oldBack = dc->SetBkColor(0);
    canvas.DrawFocusRect(plat::OffsetRect(ordered, -windowOrgX, 0));
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBack);
}

} // namespace qel
