// Where things are in a data tree row: the offsets of a row's elements,
// image sizes and the vertical placement of images and button, the
// rectangles of rows, cells and texts, what a point over a row hits, drop
// modes, and the scaling of every metric with the resolution and the font.
#include "widgets/tree/base_data_tree.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/image_list.h"
#include "widgets/tree/try_finally.h"

#include <algorithm>
#include <cstdlib>

namespace qel {

namespace {

// value * percent / 100, rounded as MulDiv rounds (halves away from zero).
std::int64_t PercentOf(std::int64_t value, int percent)
{
    // Example: 7 at 50 percent gives 350, then (350 + 50) / 100 = 4, so 3.5 rounds up to 4. At -7
    // the result is -4.
    const std::int64_t product = value * percent;
    const std::int64_t magnitude = (std::llabs(product) + 50) / 100;
    return product < 0 ? -magnitude : magnitude;
}

} // namespace

// ---- offsets ----

void TBaseDataTree::GetOffsets(PDataNode node, TDTOffsets& offsets, TDTElement element, TColumnIndex column)
{
    // Fills offsets only up to the requested element and returns there. Later entries keep
    // whatever the caller stored. Only the main column is indented and has a check box. Example,
    // with margin 4, indent 18, button width 9 and level 2: at is 40, and the toggle button's left
    // edge is 40 - 4 - 9 + 1 = 28, centred in the last indent step.
    const TColumnIndex mainColumn = HeaderMainColumn();
    if (column < 0) {
        column = mainColumn;
    }
    const bool isMain = column == mainColumn;
    // The sums run in 64 bits; each offset keeps the nearest 32-bit value.
    std::int64_t at = FMargin;
    offsets[ofsMargin] = FMargin;
    if (element == ofsMargin) {
        return;
    }
    // Other columns keep the toggle button at the margin.
    offsets[ofsToggleButton] = FMargin;
    if (isMain) {
        const TDTPaintOptions paint = FOptions->PaintOptions();
        // A fixed indent counts as one level for every node. Showing the root adds one more level.
        std::int64_t level = paint.Contains(toFixedIndent) ? 1 : GetNodeLevel(node);
        if (paint.Contains(toShowRoot)) {
            ++level;
        }
        const std::int64_t w = ButtonWidth();
        at += level * FIndent;
        offsets[ofsToggleButton] = plat::SaturateInt(at - (FIndent - w) / 2 - w + 1);
    }
    // Set before the early return, so a request for the toggle button also gets the end of the
    // indentation. It is overwritten below when a check box is shown.
    offsets[ofsCheckBox] = plat::SaturateInt(at);
    // These comparisons depend on the declaration order of TDTElement.
    if (element <= ofsToggleButton) {
        return;
    }
    if (FOptions->MiscOptions().Contains(toCheckSupport) && FCheckImages != nullptr && node->CheckType != ctNone &&
        isMain) {
        // The check box area is its image width with an images margin on each side.
        at += FImagesMargin;
        offsets[ofsCheckBox] = plat::SaturateInt(at);
        at += std::int64_t{FCheckImages->Width()} + FImagesMargin;
    }
    offsets[ofsStateImage] = plat::SaturateInt(at);
    if (element <= ofsStateImage) {
        return;
    }
    // A node without an image of this kind adds width 0.
    at += GetImageSize(node, ikState, column, true).cx;
    offsets[ofsImage] = plat::SaturateInt(at);
    if (element == ofsImage) {
        return;
    }
    at += GetImageSize(node, ikNormal, column, true).cx;
    offsets[ofsLabel] = plat::SaturateInt(at);
    // Example: label at 60 with a text margin of 4 gives text at 63.
    at += std::int64_t{FTextMargin} - 1;
    offsets[ofsText] = plat::SaturateInt(at);
    if (element <= ofsText) {
        return;
    }
    // The base versions below return 0 for both widths, so with them the end of the text equals
    // ofsText.
    at += std::int64_t{DoGetNodeWidth(node, column, nullptr)} + DoGetNodeExtraWidth(node, column, nullptr);
    offsets[ofsRightOfText] = plat::SaturateInt(at);
    if (element == ofsRightOfText) {
        return;
    }
    // Measured from the wider of the scroll range and the client width.
    offsets[ofsEndOfClientArea] =
        plat::SaturateInt(std::max<std::int64_t>(FRangeX, ClientWidth()) - FTextMargin);
}

int TBaseDataTree::GetOffset(TDTElement element, PDataNode node)
{
    // Zero-filled, so any entry past the requested element reads 0. NoColumn stands for the main
    // column.
    TDTOffsets offsets{};
    GetOffsets(node, offsets, element, NoColumn);
    return offsets[element];
}

int TBaseDataTree::DoGetNodeWidth(PDataNode, TColumnIndex, plat::TCanvas*)
{
    // Offsets, hit tests and display rectangles all take the text width from this value.
    return 0;
}

int TBaseDataTree::DoGetNodeExtraWidth(PDataNode, TColumnIndex, plat::TCanvas*)
{
    return 0;
}

// ---- images ----

plat::TCustomImageList* TBaseDataTree::DoGetImageIndex(PDataNode node, TDTImageKind kind, TColumnIndex column,
                                                       bool& ghosted, int& index)
{
    // State images come from their own list when there is one.
    plat::TCustomImageList* images = kind == ikState && FStateImages != nullptr ? FStateImages : FImages;
    // When OnGetImageEx is set, only it runs, and it may also replace the list. OnGetImage runs
    // only without it.
    if (OnGetImageEx) {
        OnGetImageEx(this, node, kind, column, ghosted, index, images);
    } else if (OnGetImage) {
        OnGetImage(this, node, kind, column, ghosted, index);
    }
    if (images == nullptr) {
        if (index >= 0) {
            static constexpr const char* kindNames[] = {"ikNormal", "ikSelected", "ikState", "ikOverlay"};
            // A kind outside the four names gets an empty name in the message.
            throw EAssertionFailed(std::string("An image index was supplied for TDTImageKind.") +
                                   (kind <= ikOverlay ? kindNames[kind] : "") + " but no image list was supplied.");
        }
        // Without a list, any negative index becomes -1.
        index = -1;
    }
    return images;
}

void TBaseDataTree::DoGetImageText(PDataNode node, TDTImageKind kind, TColumnIndex column, std::string& imageText)
{
    if (OnGetImageText) {
        OnGetImageText(this, node, kind, column, imageText);
    }
}

plat::TSize TBaseDataTree::GetImageSize(PDataNode node, TDTImageKind kind, TColumnIndex column, bool withSpacing)
{
    if (!node->States.Contains(vsInitialized)) {
        // The node is validated first, so the handlers see an initialized node.
        ValidateNode(node, false);
    }
    bool ghosted = false;
    // With no handler set, index stays -1 and the size is zero.
    int index = -1;
    const plat::TCustomImageList* images = DoGetImageIndex(node, kind, column, ghosted, index);
    if (index < 0 || images == nullptr) {
        return plat::TSize{0, 0};
    }
    // The spacing widens the image only; the height stays the list's image height.
    return plat::TSize{images->Width() + (withSpacing ? ScaledPixels(2) : 0), images->Height()};
}

int TBaseDataTree::DetermineVAlign(PDataNode node, const TDTImageInfo& normal, const TDTImageInfo& state,
                                   int& buttonY) const
{
    // In 64 bits: heights and the centre line of a tall row may pass the
    // 32-bit limits, the results keep the nearest 32-bit value.
    const std::int64_t height = node->fNodeHeight;
    // Returns the row-relative y of the images' centre line and stores the button's top in
    // buttonY. From top and from bottom use Align as pixels, proportional as a percent. Example,
    // proportional with row 20, image 16 and Align 50: 2 + 8 = 10. With a button height of 9,
    // buttonY is 10 - 4 - 1 = 5.
    const int align = node->Align;
    const std::int64_t b = ButtonHeight();
    std::int64_t vAlign = 0;
    switch (FNodeAlignment) {
    case naFromBottom:
        vAlign = height - align;
        break;
    case naFromTop:
        vAlign = align;
        break;
    case naProportional:
        if ((normal.Index >= 0 && normal.Images != nullptr) || (state.Index >= 0 && state.Images != nullptr)) {
            // The condition above makes sure the state list exists whenever the normal image is
            // missing.
            const std::int64_t imageHeight = normal.Index >= 0 && normal.Images != nullptr ? normal.Images->Height()
                                                                                           : state.Images->Height();
            vAlign = PercentOf(height - imageHeight, align) + imageHeight / 2;
        } else if (FOptions->PaintOptions().Contains(toShowButtons)) {
            vAlign = PercentOf(height - b, align) + b / 2;
        } else {
            vAlign = PercentOf(height, align);
        }
        break;
    }
    // For an odd button height, one more pixel is taken off so the button sits a pixel higher.
    buttonY = plat::SaturateInt(vAlign - b / 2 - (b & 1));
    return plat::SaturateInt(vAlign);
}

// ---- rectangles ----

plat::TRect TBaseDataTree::GetDisplayRect(PDataNode node, TColumnIndex column, bool textOnly, bool unclipped,
                                          bool applyCellContentMargin)
{
    TreeAssert(node != nullptr, "Node must not be nil.");
    TreeAssert(node != FRoot, "Node must not be the hidden root node.");
    if (!node->States.Contains(vsInitialized)) {
        ValidateNode(node, false);
    }
    // A hidden node, or one whose path is not visible, yields an empty rectangle.
    if (!GetEffectivelyVisible(node) || !GetVisiblePath(node)) {
        return plat::TRect{};
    }
    // Client coordinates of rows far off the view keep the nearest 32-bit value.
    const std::int64_t top = GetNodeTop(node) + FOffsetY;
    const std::int64_t bottom = top + GetNodeHeight(node);
    const TDataTreeColumns& columns = FHeader->Columns();
    const bool inColumn = column >= 0 && columns.IsValidColumn(column);
    // Without a valid column, the row spans the whole scroll range and starts left of the view by
    // the horizontal offset.
    std::int64_t left = -std::int64_t{FEffectiveOffsetX};
    std::int64_t right = left + std::max<std::int64_t>(FRangeX, ClientWidth());
    if (inColumn) {
        int columnLeft = 0;
        int columnRight = 0;
        columns.GetColumnBounds(column, columnLeft, columnRight);
        left = columnLeft;
        // The column's right bound minus one.
        right = std::int64_t{columnRight} - 1;
    }
    plat::TRect r = plat::Rect(plat::SaturateInt(left), plat::SaturateInt(top), plat::SaturateInt(right),
                               plat::SaturateInt(bottom));
    if (!textOnly) {
        return r;
    }
    // For text, the label offset is cut off at the side reading starts from. Right to left mirrors
    // the alignment for the placement below.
    const bool rightToLeft = inColumn ? columns.Items(column)->UseRightToLeftReading() : UseRightToLeftReading();
    TAlignment alignment = inColumn ? columns.Items(column)->Alignment() : FAlignment;
    TDTOffsets offsets{};
    GetOffsets(node, offsets, ofsLabel, inColumn ? column : NoColumn);
    if (rightToLeft) {
        r.Right = plat::SaturateInt(std::int64_t{r.Right} - offsets[ofsLabel]);
        alignment = MirroredAlignment(alignment);
    } else {
        r.Left = plat::SaturateInt(std::int64_t{r.Left} + offsets[ofsLabel]);
    }
    const std::int64_t textWidth = DoGetNodeWidth(node, inColumn ? column : NoColumn, nullptr);
    // Taken before content margins, so the vertical growth below is capped by the full cell.
    const std::int64_t cellHeight = r.Height();
    if (applyCellContentMargin) {
        // The application's content margins shrink the rectangle.
        const plat::TRect cell = r;
        DoBeforeCellPaint(Canvas(), node, inColumn ? column : NoColumn, cpmGetContentMargin, cell, r);
    }
    std::int64_t textLeft = r.Left;
    std::int64_t textRight = r.Right;
    if (unclipped) {
        // Text wider than the rectangle is aligned to the reading start and overflows on the far
        // side.
        if (r.Width() < textWidth - 1) {
            alignment = rightToLeft ? taRightJustify : taLeftJustify;
        }
        plat::TBitmap measure(1, 1);
        measure.Canvas()->Font()->Assign(Font());
        const int fontHeight = measure.Canvas()->Handle()->GetTextMetrics().Height;
        const std::int64_t grow = std::min<std::int64_t>(fontHeight, cellHeight) - r.Height();
        if (grow > 0) {
            // The growth is rounded up on each side. Example: font 16, cell 20 and a 11-pixel
            // rectangle give grow 5, so 3 is added above and 3 below.
            r.Top = plat::SaturateInt(std::int64_t{r.Top} - (grow + 1) / 2);
            r.Bottom = plat::SaturateInt(std::int64_t{r.Bottom} + (grow + 1) / 2);
        }
        switch (alignment) {
        case taRightJustify:
            textLeft = textRight - textWidth;
            break;
        case taCenter:
            textLeft = (textLeft + textRight - textWidth) / 2;
            textRight = textLeft + textWidth;
            break;
        default:
            textRight = textLeft + textWidth - 1;
            break;
        }
    } else if (r.Width() > textWidth) {
        switch (alignment) {
        case taRightJustify:
            textLeft = textRight - textWidth;
            break;
        case taCenter:
            textLeft = (textLeft + textRight - textWidth) / 2;
            textRight = textLeft + textWidth;
            break;
        default:
            textRight = textLeft + textWidth;
            break;
        }
    }
    r.Left = plat::SaturateInt(textLeft);
    r.Right = plat::SaturateInt(textRight);
    return r;
}

plat::TRect TBaseDataTree::GetTreeRect() const
{
    // Never smaller than the client area.
    const auto width = std::max<std::int64_t>(FRangeX, ClientWidth());
    const auto height = std::max<std::int64_t>(FRangeY, ClientHeight());
    return plat::Rect(0, 0, plat::SaturateInt(width), plat::SaturateInt(height));
}

void TBaseDataTree::GetTextInfo(PDataNode, TColumnIndex, plat::TFont* font, plat::TRect& r, std::string& text)
{
    // The base version gives an empty rectangle and empty text, and copies the tree's font when
    // both fonts exist.
    r = plat::Rect(0, 0, 0, 0);
    text.clear();
    if (font != nullptr && Font() != nullptr) {
        font->Assign(Font());
    }
}

// ---- hit positions ----

void TBaseDataTree::DetermineHitPositionLTR(THitInfo& hitInfo, int offset, int right, TAlignment alignment)
{
    // offset runs from the cell's left edge, and right is the cell's right bound. Example with
    // offsets 28 (button) and 40 (check box) and indent 18: offset 25 hits only the button area,
    // 30 hits the button area exactly, and 10 hits the indentation.
    PDataNode node = hitInfo.HitNode;
    TDTOffsets offsets{};
    GetOffsets(node, offsets, ofsRightOfText, hitInfo.HitColumn);
    const bool isMain = hitInfo.HitColumn < 0 || hitInfo.HitColumn == HeaderMainColumn();
    const TDTPaintOptions paint = FOptions->PaintOptions();
    if (isMain && offset < offsets[ofsCheckBox]) {
        if (paint.Contains(toShowButtons) && node->States.Contains(vsHasChildren)) {
            if (offset >= std::int64_t{offsets[ofsCheckBox]} - FIndent) {
                hitInfo.HitPositions.Include(hiOnItemButton);
            }
            if (offset > offsets[ofsToggleButton]) {
                hitInfo.HitPositions.Include(hiOnItemButtonExact);
            }
        }
        if (hitInfo.HitPositions.Empty()) {
            hitInfo.HitPositions.Include(hiOnItemIndent);
        }
        return;
    }
    // Other columns with grid extensions report no position past this point.
    if (!isMain && FOptions->MiscOptions().Contains(toGridExtensions)) {
        return;
    }
    if (isMain && offset < offsets[ofsStateImage]) {
        // Replaces the whole set, so the check box area always reports hiOnItem.
        hitInfo.HitPositions = THitPositions{hiOnItem};
        if (node->CheckType != ctNone) {
            hitInfo.HitPositions.Include(hiOnItemCheckbox);
        }
        return;
    }
    if (offset < offsets[ofsImage]) {
        hitInfo.HitPositions.Include(hiOnStateIcon);
        return;
    }
    if (offset < offsets[ofsLabel]) {
        hitInfo.HitPositions.Include(hiOnNormalIcon);
        return;
    }
    const std::int64_t textWidth = std::int64_t{offsets[ofsRightOfText]} - offsets[ofsText];
    // When the text is wider than the room from the label to right, every point past the images
    // counts as the label.
    if (textWidth > std::int64_t{right} - offsets[ofsLabel]) {
        hitInfo.HitPositions.Include(hiOnItemLabel);
        return;
    }
    switch (alignment) {
    case taRightJustify:
        hitInfo.HitPositions.Include(offset < right - textWidth ? hiOnItemLeft : hiOnItemLabel);
        break;
    case taCenter: {
        // Example: label 60, right 200, text width 40 give x = 110. Then 100 is left of the text,
        // 130 is on the label and 160 is right of it.
        const std::int64_t x = (std::int64_t{offsets[ofsLabel]} + right - textWidth) / 2;
        hitInfo.HitPositions.Include(offset < x ? hiOnItemLeft : offset < x + textWidth ? hiOnItemLabel : hiOnItemRight);
        break;
    }
    default:
        hitInfo.HitPositions.Include(offset < offsets[ofsLabel] + textWidth ? hiOnItemLabel : hiOnItemRight);
        break;
    }
}

void TBaseDataTree::DetermineHitPositionRTL(THitInfo& hitInfo, int offset, int cellWidth, TAlignment alignment)
{
    PDataNode node = hitInfo.HitNode;
    // The indentation is subtracted here, then the margin, check box and images, each compared
    // with offset in turn.
    std::int64_t right = cellWidth; // walks leftwards over the row's elements
    const bool isMain = hitInfo.HitColumn < 0 || hitInfo.HitColumn == HeaderMainColumn();
    const TDTPaintOptions paint = FOptions->PaintOptions();
    if (isMain) {
        if (paint.Contains(toFixedIndent)) {
            right -= FIndent;
        } else {
            // One indent for every ancestor below the hidden root.
            for (PDataNode run = node->fParent; run != nullptr && run != FRoot; run = run->fParent) {
                right -= FIndent;
            }
            if (paint.Contains(toShowRoot)) {
                right -= FIndent;
            }
        }
    }
    if (offset >= right) {
        if (paint.Contains(toShowButtons) && node->States.Contains(vsHasChildren)) {
            // Unlike the left-to-right case, both areas are measured from right, the end of the
            // indentation.
            if (offset <= right + FIndent) {
                hitInfo.HitPositions.Include(hiOnItemButton);
            }
            if (offset <= right + ButtonWidth()) {
                hitInfo.HitPositions.Include(hiOnItemButtonExact);
            }
        }
        if (hitInfo.HitPositions.Empty()) {
            hitInfo.HitPositions.Include(hiOnItemIndent);
        }
        return;
    }
    if (!isMain && FOptions->MiscOptions().Contains(toGridExtensions)) {
        return;
    }
    right -= FMargin;
    if (isMain && FOptions->MiscOptions().Contains(toCheckSupport) && FCheckImages != nullptr &&
        node->CheckType != ctNone) {
        right -= std::int64_t{FCheckImages->Width()} + FImagesMargin;
    }
    if (isMain && offset > right) {
        hitInfo.HitPositions = THitPositions{hiOnItem};
        if (node->CheckType != ctNone) {
            hitInfo.HitPositions.Include(hiOnItemCheckbox);
        }
        return;
    }
    right -= GetImageSize(node, ikState, hitInfo.HitColumn, true).cx;
    if (offset > right) {
        hitInfo.HitPositions.Include(hiOnStateIcon);
        return;
    }
    right -= GetImageSize(node, ikNormal, hitInfo.HitColumn, true).cx;
    if (offset > right) {
        hitInfo.HitPositions.Include(hiOnNormalIcon);
        return;
    }
    const std::int64_t textWidth = DoGetNodeWidth(node, hitInfo.HitColumn, nullptr);
    if (textWidth > right) {
        hitInfo.HitPositions.Include(hiOnItemLabel);
        return;
    }
    switch (MirroredAlignment(alignment)) {
    case taRightJustify:
        hitInfo.HitPositions.Include(offset < right - textWidth ? hiOnItemLeft : hiOnItemLabel);
        break;
    case taCenter: {
        const std::int64_t x = (right - textWidth) / 2;
        hitInfo.HitPositions.Include(offset < x ? hiOnItemLeft : offset < x + textWidth ? hiOnItemLabel : hiOnItemRight);
        break;
    }
    default:
        hitInfo.HitPositions.Include(offset > textWidth ? hiOnItemRight : hiOnItemLabel);
        break;
    }
}

TDropMode TBaseDataTree::DetermineDropMode(plat::TPoint point, THitInfo& hitInfo, const plat::TRect& nodeRect)
{
    // Report mode drops the node unless the point is on the item, or on an image or label of the
    // main column.
    const bool imageHit =
        hitInfo.HitPositions.Contains(hiOnNormalIcon) || hitInfo.HitPositions.Contains(hiOnStateIcon);
    const bool labelHit = hitInfo.HitPositions.Contains(hiOnItemLabel);
    if (FOptions->MiscOptions().Contains(toReportMode) && !hitInfo.HitPositions.Contains(hiOnItem) &&
        !((imageHit || labelHit) && hitInfo.HitColumn == HeaderMainColumn())) {
        hitInfo.HitNode = nullptr;
    }
    if (hitInfo.HitNode == nullptr) {
        return dmNowhere;
    }
    // Images and labels always take a drop onto the node, and so does every point when no drop
    // mark is shown.
    if (imageHit || labelHit || !FOptions->PaintOptions().Contains(toShowDropmark)) {
        return dmOnNode;
    }
    // Example: a row from 100 to 120 has its middle at 110. Point 105 drops above, and 110 drops
    // below.
    return (std::int64_t{nodeRect.Top} + nodeRect.Bottom) / 2 > point.Y ? dmAbove : dmBelow;
}

// ---- scaling ----

void TBaseDataTree::ChangeScale(int m, int d, bool isDpiChange)
{
    // Nothing happens for an identity factor, a zero divisor or a non-positive multiplier.
    if (m == d || d == 0 || m <= 0) {
        return;
    }
    BeginUpdate();
    // The metrics are scaled inside an update bracket that EndUpdate closes even if a step throws.
    TryFinally(
        [&] {
            ScaleNodeHeights(m, d);
            SetDefaultNodeHeight(plat::MulDiv(FDefaultNodeHeight, m, d));
            SetIndent(plat::MulDiv(FIndent, m, d));
            FTextMargin = plat::MulDiv(FTextMargin, m, d);
            FMargin = plat::MulDiv(FMargin, m, d);
            FImagesMargin = plat::MulDiv(FImagesMargin, m, d);
        },
        [&] { EndUpdate(); });
    if (isDpiChange) {
        // The current resolution follows only a resolution change, not a plain zoom.
        FCurrentPPI = plat::MulDiv(FCurrentPPI, m, d);
    }
    FHeader->ChangeScale(m, d);
    UpdateHeaderRect();
    PrepareBitmaps(true, false);
    // System check images are rebuilt only while the tree uses them. FCheckImages is refreshed at
    // once because it pointed at the list just replaced.
    if (FCheckImageKind == ckSystemDefault && FSystemCheckImages && FCheckImages == FSystemCheckImages.get()) {
        FSystemCheckImages = CreateSystemCheckImages();
        FCheckImages = FSystemCheckImages.get();
        Invalidate();
    }
}

void TBaseDataTree::AutoScale()
{
    // Runs only with a window and toAutoChangeScale.
    if (!HandleAllocated() || !FOptions->AutoOptions().Contains(toAutoChangeScale)) {
        return;
    }
    plat::TBitmap measure(1, 1);
    measure.Canvas()->Font()->Assign(Font());
    int height = plat::Plus(measure.Canvas()->TextHeight("Tg"), FTextMargin);
    if (FImages != nullptr) {
        // Uses half the images margin, or the whole margin when it is 1 or less. Example: text 15
        // plus margin 4 is 19, and images 16 plus 4 / 2 is 18, so the height is 19.
        const int images = plat::SaturateInt(std::int64_t{FImages->Height()} +
                                             (FImagesMargin > 1 ? FImagesMargin / 2 : FImagesMargin));
        height = std::max(height, images);
    }
    if (height != FDefaultNodeHeight) {
        // Existing row heights are scaled by new over old before the default changes.
        ScaleNodeHeights(height, FDefaultNodeHeight);
        SetDefaultNodeHeight(height);
    }
}

// ---- settings ----

void TBaseDataTree::SetIndent(int value)
{
    if (value == FIndent) {
        return;
    }
    FIndent = value;
    // While loading, updating or without a window, the value is only stored.
    if (!Loading() && !IsUpdating() && HandleAllocated()) {
        UpdateScrollBars(true);
        Invalidate();
    }
}

void TBaseDataTree::SetMargin(int value)
{
    StoreAndRepaint(FMargin, value, true);
}

void TBaseDataTree::SetTextMargin(int value)
{
    StoreAndRepaint(FTextMargin, value, false);
}

void TBaseDataTree::SetNodeAlignment(TDTNodeAlignment value)
{
    StoreAndRepaint(FNodeAlignment, value, true);
}

void TBaseDataTree::SetAlignment(TAlignment value)
{
    StoreAndRepaint(FAlignment, value, false);
}

} // namespace qel
