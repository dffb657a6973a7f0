// Image lists.
#include "platform/canvas/image_list.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/raster_ops.h"

#include <algorithm>

namespace plat {

PLAT_DEFINE_CLASS(TCustomImageList, TComponent,
    Published("Width", &TCustomImageList::Width, nullptr),
    Published("Height", &TCustomImageList::Height, nullptr))

namespace {

std::uint32_t Rgb(COLORREF c)
{
    // Keeps only the low 24 bits, so any top byte from PixelFromColor is dropped before an alpha
    // is added.
    return PixelFromColor(c) & 0xFFFFFFu;
}

// Half image, half the blend colour.
std::uint32_t Blend50(std::uint32_t pixel, std::uint32_t with)
{
    // Clearing each channel's lowest bit before halving stops it from shifting into the channel
    // below, and two halves never carry: 0xFF with 0x01 gives 0x7F + 0x00 = 0x7F.
    return ((pixel & 0xFEFEFEu) >> 1) + ((with & 0xFEFEFEu) >> 1);
}

// A light grey of the pixel's brightness.
std::uint32_t Greyed(std::uint32_t pixel)
{
    const unsigned r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
    // The weights sum to 100, so dividing by 200 yields 0 to 127 and level lies in 128..255: black
    // becomes 128, white stays 255.
    const unsigned level = 128 + (r * 30 + g * 59 + b * 11) / 200;
    return level << 16 | level << 8 | level;
}

} // namespace

TChangeLink::~TChangeLink()
{
    // The list's destructor clears FSender, so a link outliving its list does not call back into
    // it.
    if (FSender != nullptr)
        FSender->UnRegisterChanges(this);
}

void TChangeLink::Change()
{
    OnChange(FSender);
}

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner)
{
    // -1 marks an overlay slot with no image.
    std::fill(std::begin(FOverlays), std::end(FOverlays), -1);
}

TCustomImageList::~TCustomImageList()
{
    // Detaching each link lets its later destruction skip UnRegisterChanges.
    for (TChangeLink* link : FLinks)
        link->FSender = nullptr;
}

void TCustomImageList::Change()
{
    // Inside BeginUpdate and EndUpdate changes are only noted; EndUpdate announces them once.
    if (FUpdateCount > 0) {
        FChangedInUpdate = true;
        return;
    }
    // A copy is walked because a link's handler may register or unregister links, which would
    // change FLinks during the loop.
    const std::vector<TChangeLink*> links = FLinks;
    for (TChangeLink* link : links)
        link->Change();
    OnChange(this);
}

void TCustomImageList::EndUpdate()
{
    // An EndUpdate with the count already 0 does nothing; only the outermost one announces.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedInUpdate) {
        FChangedInUpdate = false;
        Change();
    }
}

void TCustomImageList::RegisterChanges(TChangeLink* link)
{
    if (link == nullptr)
        return;
    // A link belongs to one list at a time; registering it again with the same list removes the
    // old entry first, so FLinks holds no duplicates.
    if (link->FSender != nullptr)
        link->FSender->UnRegisterChanges(link);
    link->FSender = this;
    FLinks.push_back(link);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* link)
{
    // Removes every entry of the link; a link registered with another list keeps its FSender.
    std::erase(FLinks, link);
    if (link != nullptr && link->FSender == this)
        link->FSender = nullptr;
}

void TCustomImageList::SetSize(int width, int height)
{
    // Out-of-range sizes are clamped, so SetSize(0, 2000) gives 1 x 1024; nothing happens when the
    // clamped size equals the current one.
    width = std::clamp(width, 1, 1024);
    height = std::clamp(height, 1, 1024);
    if (width == FWidth && height == FHeight)
        return;
    FWidth = width;
    FHeight = height;
    // Every stored image has exactly Width x Height pixels, which Compose relies on; clearing
    // keeps that true after a resize.
    FImages.clear();
    Change();
}

int TCustomImageList::Add(TBitmap* image, TBitmap* mask)
{
    if (image == nullptr || image->Empty())
        return -1;
    const int first = Count();
    // A 40-pixel-wide image with Width 16 gives 2 pieces and its last 8 columns are dropped; an
    // image narrower than Width still gives one piece. Rows 0 to Height - 1 are read whatever the
    // image's height.
    const int pieces = std::max(image->Width() / FWidth, 1);
    for (int piece = 0; piece < pieces; ++piece) {
        TImage entry;
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x) {
                const int sx = piece * FWidth + x;
                const COLORREF c = image->Canvas()->Handle()->GetPixel(sx, y);
                // A pixel the canvas answers CLR_INVALID for is stored as 0 and transparent.
                const bool inside = c != CLR_INVALID;
                const bool masked = mask != nullptr && !mask->Empty()
                    && mask->Canvas()->Handle()->GetPixel(sx, y) == RGB(255, 255, 255);
                entry.Pixels.push_back(inside ? Rgb(c) : 0);
                entry.Opaque.push_back(inside && !masked);
            }
        FImages.push_back(std::move(entry));
    }
    Change();
    // However many pieces were added, one change is announced, and the answer is the index of the
    // first piece.
    return first;
}

int TCustomImageList::AddMasked(TBitmap* image, TColor maskColor)
{
    if (image == nullptr || image->Empty())
        return -1;
    TBitmap mask(image->Width(), image->Height(), pf24bit);
    const COLORREF key = ToColorRef(maskColor);
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x)
            if (image->Canvas()->Handle()->GetPixel(x, y) != key)
                mask.Canvas()->Handle()->SetPixel(x, y, 0);
    return Add(image, &mask);
}

void TCustomImageList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    FImages.erase(FImages.begin() + index);
    Change();
}

void TCustomImageList::Clear()
{
    if (FImages.empty())
        return;
    FImages.clear();
    Change();
}

bool TCustomImageList::Overlay(int imageIndex, int overlay)
{
    // Slots run 0 to 14, and the image must exist at the time of the call.
    if (overlay < 0 || overlay >= 15 || imageIndex < 0 || imageIndex >= Count())
        return false;
    FOverlays[overlay] = imageIndex;
    return true;
}

void TCustomImageList::SetBkColor(TColor value)
{
    if (value == FBkColor)
        return;
    FBkColor = value;
    Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle value)
{
    if (value == FDrawingStyle)
        return;
    FDrawingStyle = value;
    Change();
}

std::vector<std::uint32_t> TCustomImageList::Compose(int index, TDrawingStyle style, TImageType type, bool enabled,
    int overlay) const
{
    // n matches every stored image's pixel count, since SetSize empties the list whenever the size
    // changes.
    const std::size_t n = static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight);
    std::vector<std::uint32_t> out(n, 0);
    // dsTransparent ignores the background colour, so transparent pixels then stay 0 with alpha 0.
    const bool background = FBkColor != clNone && style != dsTransparent;
    const bool highlight = FBlendColor == clNone || FBlendColor == clDefault;
    const std::uint32_t blend = Rgb(ToColorRef(highlight ? clHighlight : FBlendColor));
    const TImage& image = FImages[static_cast<std::size_t>(index)];
    // An overlay slot counts only when it names an existing image; otherwise no overlay is used.
    const TImage* top = overlay >= 0 && overlay < 15 && FOverlays[overlay] >= 0 && FOverlays[overlay] < Count()
        ? &FImages[static_cast<std::size_t>(FOverlays[overlay])]
        : nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        // Opaque overlay pixels replace the image's pixel; elsewhere the image shows through.
        const TImage* source = top != nullptr && top->Opaque[i] ? top : &image;
        if (type == itMask) {
            // The mask is black where opaque and white where transparent, always with full alpha.
            out[i] = 0xFF000000u | (source->Opaque[i] ? 0 : 0xFFFFFFu);
            continue;
        }
        if (!source->Opaque[i]) {
            if (background)
                out[i] = 0xFF000000u | Rgb(ToColorRef(FBkColor));
            continue;
        }
        std::uint32_t pixel = source->Pixels[i];
        // Disabled wins over selection: a disabled selected image is greyed, not blended.
        if (!enabled)
            pixel = Greyed(pixel);
        else if (style == dsSelected || style == dsFocus)
            pixel = Blend50(pixel, blend);
        out[i] = 0xFF000000u | pixel;
    }
    return out;
}

void TCustomImageList::Blit(TCanvas* canvas, int x, int y, const std::vector<std::uint32_t>& pixels)
{
    if (canvas == nullptr || canvas->Handle() == nullptr)
        return;
    TPixelSurface cell(FWidth, FHeight, 32);
    for (int row = 0; row < FHeight; ++row) {
        std::uint8_t* to = cell.ScanLine(row);
        for (int col = 0; col < FWidth; ++col) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(row) * FWidth + static_cast<std::size_t>(col)];
            // Each pixel is written low byte first: blue, green, red, then alpha in the fourth
            // byte.
            to[4 * col] = static_cast<std::uint8_t>(p);
            to[4 * col + 1] = static_cast<std::uint8_t>(p >> 8);
            to[4 * col + 2] = static_cast<std::uint8_t>(p >> 16);
            to[4 * col + 3] = static_cast<std::uint8_t>(p >> 24);
        }
    }
    TSurfaceDC source(cell);
    // Every composed pixel is either 0 or has alpha 255, so it reads the same whether its alpha is
    // taken as premultiplied or not.
    canvas->Handle()->AlphaBlend(x, y, FWidth, FHeight, &source, 0, 0, FWidth, FHeight,
        {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled)
{
    // Uses the list's own drawing style and the image type.
    Draw(canvas, x, y, index, FDrawingStyle, itImage, enabled);
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, TDrawingStyle style, TImageType type,
    bool enabled)
{
    if (index < 0 || index >= Count())
        return;
    // -1 asks Compose for no overlay.
    Blit(canvas, x, y, Compose(index, style, type, enabled, -1));
}

void TCustomImageList::DrawOverlay(TCanvas* canvas, int x, int y, int index, int overlay, bool enabled)
{
    DrawOverlay(canvas, x, y, index, overlay, FDrawingStyle, enabled);
}

void TCustomImageList::DrawOverlay(TCanvas* canvas, int x, int y, int index, int overlay, TDrawingStyle style,
    bool enabled)
{
    if (index < 0 || index >= Count())
        return;
    // Overlays are always composed as images, never as masks.
    Blit(canvas, x, y, Compose(index, style, itImage, enabled, overlay));
}

} // namespace plat
