// Pens, brushes and bitmaps: the extended dashed pen with flat caps and
// bevel joins, hatches anchored at the brush origin, rows and canvas of
// bitmaps seeing each other, mirrored stretching, image lists and their
// change links, frame-control glyphs, and the persistent attribute objects.
#include "platform/canvas/bitmap.h"
#include "platform/canvas/graphics_errors.h"
#include "platform/canvas/image_list.h"
#include "tests/platform/canvas/canvas_fixture.h"

#include <gtest/gtest.h>

namespace plat::test {
namespace {

// Counts OnChange calls; its Changed method matches the TNotifyEvent signature so a font, pen,
// brush or picture can report to it.
struct TChangeCounter {
    int Calls = 0;
    void Changed(TObject*) { ++Calls; }
};

TEST(Pens, WideDashedPenHasFlatCapsAndBevelJoins)
{
    // The chart's pen of width 3, psDash, flat ends, bevel joins.
    const TLogPen dashed = ExtCreatePen(0x10000 + 1 + 0x200 + 0x1000, 3, CreateSolidBrush(0), 0, nullptr);
    // The surface starts white. Row 20 runs through the middle of the 3-pixel-wide stroke drawn
    // from x = 10 to 110.
    TCanvasSurface s(140, 60);
    s.DC.SelectPen(dashed);
    s.DC.MoveTo(10, 20);
    s.DC.LineTo(110, 20);
    // The dash pattern must leave gaps but still ink more than half of the roughly 100 columns the
    // line spans.
    const int inked = s.CountInRow(20, Black);
    EXPECT_GT(inked, 50);
    EXPECT_LT(inked, 100);
    EXPECT_EQ(s.Device(10, 20), Black);
    EXPECT_EQ(s.Device(9, 20), White);   // flat: nothing before the start
    // x = 11 lies inside the first dash, so this column shows the pen's full width of 3 pixels.
    EXPECT_EQ(s.CountInColumn(11, Black), 3);
    // Starts at 111, not 110, so the line's last column is not tested; past it a flat cap adds
    // nothing.
    for (int x = 111; x < 140; ++x)
        EXPECT_EQ(s.Device(x, 20), White) << x;

    // Joins: the bevel cuts the outer corner that a mitre fills.
    const TPoint corner[] = {{10, 40}, {60, 40}, {60, 59}};
    // Both polylines turn a right angle at (60, 40), going right and then down. The outer corner
    // is therefore up and to the right of (60, 40).
    TCanvasSurface bevel(80, 60);
    bevel.DC.SelectPen(ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_BEVEL, 9, CreateSolidBrush(0), 0, nullptr));
    bevel.DC.Polyline(corner, 3);
    TCanvasSurface miter(80, 60);
    miter.DC.SelectPen(ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, 9, CreateSolidBrush(0), 0, nullptr));
    miter.DC.Polyline(corner, 3);
    // (64, 36) is 4 pixels right of and above the corner. With a width of 9 (half-width 4.5), a
    // mitre fills that square corner, while a bevel's diagonal cut leaves it white.
    EXPECT_EQ(bevel.Device(64, 36), White);
    EXPECT_EQ(miter.Device(64, 36), Black);
    // (58, 40) is on the stroke itself, so both joins ink it.
    EXPECT_EQ(bevel.Device(58, 40), Black);
}

// In both modes exactly half of the 60 dotted pixels are black. Only OPAQUE paints the other half
// in the background colour; TRANSPARENT leaves them white.
TEST(Pens, CosmeticStylesLeaveGapsThatOpaqueModeFills)
{
    for (int mode : {TRANSPARENT, OPAQUE}) {
        TCanvasSurface s(60, 5);
        s.DC.SetBkMode(mode);
        s.DC.SetBkColor(RGB(255, 0, 0));
        s.DC.SelectPen(CreatePen(PS_DOT, 1, 0));
        s.DC.MoveTo(0, 2);
        s.DC.LineTo(60, 2);
        EXPECT_EQ(s.CountInRow(2, Black), 30) << mode;
        EXPECT_EQ(s.CountInRow(2, RGB(255, 0, 0)), mode == OPAQUE ? 30 : 0) << mode;
        EXPECT_EQ(s.Device(0, 2), Black);
        // Pixel 3 falls in a gap of the dot pattern, so it shows either the background colour or
        // the untouched surface.
        EXPECT_EQ(s.Device(3, 2), mode == OPAQUE ? RGB(255, 0, 0) : White);
    }
}

TEST(Brushes, HatchesRepeatEveryEightPixelsFromTheBrushOrigin)
{
    // Each case pairs a hatch style with a brush origin inside the 8-pixel cell, so the tests show
    // that the pattern follows the origin rather than the surface's corner.
    struct TCase {
        int Hatch;
        int OriginX;
        int OriginY;
    } cases[] = {{HS_VERTICAL, 0, 0}, {HS_VERTICAL, 3, 0}, {HS_HORIZONTAL, 0, 5}, {HS_FDIAGONAL, 2, 1},
        {HS_BDIAGONAL, 0, 0}, {HS_CROSS, 1, 1}, {HS_DIAGCROSS, 4, 7}};
    for (const TCase& c : cases) {
        TCanvasSurface s(32, 32);
        s.DC.SetBkMode(TRANSPARENT);
        s.DC.SetBrushOrg(c.OriginX, c.OriginY);
        s.DC.FillRect({0, 0, 32, 32}, CreateHatchBrush(c.Hatch, 0));
        // Only the first 24 pixels are compared, so x + 8 and y + 8 stay inside the 32-pixel
        // surface.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                EXPECT_EQ(s.Device(x, y), s.Device(x + 8, y)) << c.Hatch << " " << x << "," << y;
                EXPECT_EQ(s.Device(x, y), s.Device(x, y + 8)) << c.Hatch << " " << x << "," << y;
            }
        // The pattern's first pixel sits at the origin.
        const bool lineAtOrigin = c.Hatch != HS_BDIAGONAL;
        // Every style except the backward diagonal puts an inked pixel at the origin; this case
        // expects none there.
        EXPECT_EQ(s.Device(c.OriginX, c.OriginY) == Black, lineAtOrigin) << c.Hatch;
        // With TRANSPARENT mode the gaps between hatch lines must remain the surface's white.
        EXPECT_GT(s.CountAll(White), 0);
    }
}

TEST(Brushes, HatchBackgroundIsPaintedOnlyWhenOpaque)
{
    for (int mode : {TRANSPARENT, OPAQUE}) {
        TCanvasSurface s(16, 16);
        s.DC.SetBkMode(mode);
        s.DC.SetBkColor(RGB(255, 255, 0));
        s.DC.FillRect({0, 0, 16, 16}, CreateHatchBrush(HS_CROSS, RGB(0, 0, 255)));
        // Lines at x and y = 0 and 8: 4 x 16 pixels less the 4 crossings.
        EXPECT_EQ(s.CountAll(RGB(0, 0, 255)), 60) << mode;
        // OPAQUE paints every non-line pixel in the background colour: 256 − 60 = 196 of them.
        EXPECT_EQ(s.CountAll(RGB(255, 255, 0)), mode == OPAQUE ? 256 - 60 : 0) << mode;
    }
}

TEST(Brushes, MonochromePatternTakesTextAndBackgroundColours)
{
    // Rows alternate 0x55 and 0xAA, so each row of 8 pixels has four set bits and four clear ones.
    // That gives 32 pixels of each colour over the 8 × 8 cell.
    const std::uint16_t checker[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    TCanvasSurface s(8, 8);
    s.DC.SetTextColor(RGB(0, 0, 255));
    s.DC.SetBkColor(RGB(255, 0, 0));
    s.DC.FillRect({0, 0, 8, 8}, CreateMonochromePatternBrush(checker));
    EXPECT_EQ(s.CountAll(RGB(0, 0, 255)), 32);
    EXPECT_EQ(s.CountAll(RGB(255, 0, 0)), 32);
    // Tracing the first row: bit 7 of 0x55 is clear and gives the text colour (blue); bit 6 is set
    // and gives the background (red). So clear bits take the text colour and set bits take the
    // background.
    EXPECT_EQ(s.Device(0, 0), RGB(0, 0, 255)); // bit 7 of 0x55 is 0
    EXPECT_EQ(s.Device(1, 0), RGB(255, 0, 0));
}

TEST(Brushes, DeviceContextBrushPaintsTheColourTheContextHoldsAtEachFill)
{
    // UsesDCColor makes each fill read the context's current DC brush colour at the time of the
    // fill.
    TLogBrush dcBrush = CreateSolidBrush(RGB(1, 2, 3)); // its own colour is never used
    dcBrush.UsesDCColor = true;
    TCanvasSurface s(8, 4);
    EXPECT_EQ(s.DC.SetDCBrushColor(RGB(255, 0, 0)), White); // answers the colour before
    s.DC.FillRect({0, 0, 4, 4}, dcBrush);
    // The blue colour is set only inside a SaveDC/RestoreDC pair, so the restore must bring red
    // back before the last fill.
    const int saved = s.DC.SaveDC();
    s.DC.SetDCBrushColor(RGB(0, 0, 255));
    s.DC.FillRect({4, 0, 8, 2}, dcBrush);
    s.DC.RestoreDC(saved);
    EXPECT_EQ(s.DC.GetDCBrushColor(), RGB(255, 0, 0));
    s.DC.FillRect({4, 2, 8, 4}, dcBrush);
    // 16 red pixels from the first 4 × 4 fill plus 8 from the last 4 × 2 fill make 24. The middle
    // 4 × 2 fill gives 8 blue.
    EXPECT_EQ(s.CountAll(RGB(255, 0, 0)), 24);
    EXPECT_EQ(s.CountAll(RGB(0, 0, 255)), 8);
    EXPECT_EQ(s.CountAll(RGB(1, 2, 3)), 0);
}

TEST(Bitmaps, CanvasWritesAndRowsSeeEachOther)
{
    for (TPixelFormat format : {pf24bit, pf32bit}) {
        TBitmap bitmap(10, 8, format);
        const int bytes = format == pf24bit ? 3 : 4;
        // Pixels are stored blue, green, red: RGB(10, 20, 30) at x = 3 puts bytes 30, 20, 10 at
        // offset 3 × bytes per pixel.
        bitmap.Canvas()->SetPixel(3, 4, static_cast<TColor>(RGB(10, 20, 30)));
        const std::uint8_t* row = bitmap.ScanLine(4);
        EXPECT_EQ(row[3 * bytes], 30) << format;
        EXPECT_EQ(row[3 * bytes + 1], 20) << format;
        EXPECT_EQ(row[3 * bytes + 2], 10) << format;

        std::uint8_t* other = bitmap.ScanLine(6);
        other[5 * bytes] = 200;
        other[5 * bytes + 1] = 100;
        other[5 * bytes + 2] = 50;
        EXPECT_EQ(bitmap.Canvas()->Pixel(5, 6), static_cast<TColor>(RGB(50, 100, 200))) << format;
        bitmap.Canvas()->Brush()->SetColor(clRed);
        // The red fill covers pixels (0..1, 0..1). It must leave (5, 6) alone, and it must reach
        // row 1's pixel 1, whose red byte sits at offset bytes + 2.
        bitmap.Canvas()->FillRect({0, 0, 2, 2});
        EXPECT_EQ(bitmap.Canvas()->Pixel(5, 6), static_cast<TColor>(RGB(50, 100, 200))) << format;
        EXPECT_EQ(bitmap.ScanLine(1)[bytes + 2], 255) << format;
    }
    TBitmap rows(5, 3, pf24bit);
    // A row of 5 pixels at 3 bytes each is 15 bytes, rounded up to a multiple of 4.
    EXPECT_EQ(rows.PixelSurface()->RowBytes(), 16); // 15 bytes padded to 4
}

TEST(Bitmaps, ZeroOversizedAndOutOfRangeAreErrors)
{
    TBitmap empty;
    EXPECT_TRUE(empty.Empty());
    EXPECT_THROW(empty.ScanLine(0), EInvalidGraphic);
    EXPECT_THROW(TBitmap(-1, 5), EInvalidGraphic);
    // A single oversized dimension is rejected, and so is an oversized area (20000 × 20000) made
    // of dimensions that are each allowed.
    EXPECT_THROW(TBitmap(40000, 5), EInvalidGraphic);
    EXPECT_THROW(TBitmap(20000, 20000), EInvalidGraphic);
    // A zero width is rejected for a pixel surface, and so is a depth of 16 bits per pixel.
    EXPECT_THROW(TPixelSurface(0, 5, 32), EInvalidGraphic);
    EXPECT_THROW(TPixelSurface(5, 5, 16), EInvalidGraphic);
    TBitmap small(4, 4);
    // ScanLine accepts only rows 0 through Height − 1.
    EXPECT_THROW(small.ScanLine(4), EInvalidGraphic);
    EXPECT_THROW(small.ScanLine(-1), EInvalidGraphic);
    // Drawing on an empty bitmap's canvas does nothing.
    empty.Canvas()->FillRect({0, 0, 10, 10});
    EXPECT_TRUE(empty.Empty());
    EXPECT_THROW(empty.LoadFromResourceName("NO_SUCH_BITMAP"), EResNotFound);
}

TEST(Bitmaps, ResizeKeepsThePixelsThatStillFit)
{
    TBitmap bitmap(4, 4);
    bitmap.Canvas()->SetPixel(1, 1, clRed);
    // Going from 4 × 4 to 8 × 2 keeps (1, 1), which is inside both sizes. Newly exposed columns
    // such as x = 6 come out white.
    bitmap.SetSize(8, 2);
    EXPECT_EQ(bitmap.Canvas()->Pixel(1, 1), clRed);
    EXPECT_EQ(bitmap.Canvas()->Pixel(6, 1), clWhite);
}

TEST(Bitmaps, StretchWithNegativeHeightFlips)
{
    TBitmap source(2, 2);
    source.Canvas()->SetPixel(0, 0, clRed);
    source.Canvas()->SetPixel(1, 0, clRed);
    source.Canvas()->SetPixel(0, 1, clBlue);
    source.Canvas()->SetPixel(1, 1, clBlue);
    TCanvasSurface s(8, 8);
    // Each source pixel becomes a 4 × 4 block: the top half is red and the bottom half is blue.
    s.DC.StretchBlt(0, 0, 8, 8, source.DeviceContext(), 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(s.Device(3, 1), RGB(255, 0, 0));
    EXPECT_EQ(s.Device(3, 6), RGB(0, 0, 255));
    // A negative height runs upwards from the given row.
    s.DC.StretchBlt(0, 8, 8, -8, source.DeviceContext(), 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(s.Device(3, 1), RGB(0, 0, 255));
    EXPECT_EQ(s.Device(3, 6), RGB(255, 0, 0));
    // Blue covers exactly the top half (8 × 4 = 32), so the flipped copy replaced every pixel of
    // the first one.
    EXPECT_EQ(s.CountAll(RGB(0, 0, 255)), 32);
}

TEST(Bitmaps, ResourcesByNameLoad)
{
    // Four bytes per pixel in blue, green, red, alpha order: the second pixel's 4, 5, 6 read back
    // as RGB(6, 5, 4).
    const std::uint8_t pixels[] = {1, 2, 3, 255, 4, 5, 6, 255};
    RegisterBitmapResource("TEST_TWO_PIXELS", 2, 1, pixels);
    TBitmap bitmap;
    bitmap.LoadFromResourceName("TEST_TWO_PIXELS");
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(bitmap.Canvas()->Pixel(1, 0), static_cast<TColor>(RGB(6, 5, 4)));
}

TEST(Bitmaps, TransparentBitmapLeavesItsKeyColourOut)
{
    TBitmap sprite(4, 4);
    sprite.Canvas()->Brush()->SetColor(clFuchsia);
    sprite.Canvas()->FillRect({0, 0, 4, 4});
    sprite.Canvas()->SetPixel(1, 1, clBlack);
    // Only the fuchsia fill is dropped when drawing. The single black pixel at sprite (1, 1) lands
    // at surface (3, 3), and every other surface pixel stays white.
    sprite.SetTransparent(true);
    TCanvasSurface s(10, 10);
    TCanvas canvas(&s.DC);
    canvas.Draw(2, 2, &sprite);
    EXPECT_EQ(s.Device(3, 3), Black);
    EXPECT_EQ(s.Device(2, 2), White);
    EXPECT_EQ(s.CountAll(Black), 1);
}

TEST(Pictures, IconsKeepStraightAlphaAndBlendByIt)
{
    TIcon icon;
    icon.SetSize(3, 1);
    // Opaque red, half-transparent red, fully transparent green: B, G, R, A.
    const std::uint8_t pixels[12] = {0, 0, 255, 255, 0, 0, 255, 128, 0, 255, 0, 0};
    std::copy(pixels, pixels + 12, icon.Image()->ScanLine(0));
    TCanvasSurface s(3, 1);
    TCanvas canvas(&s.DC);
    canvas.Draw(0, 0, &icon);
    EXPECT_EQ(s.Device(0, 0), RGB(255, 0, 0));
    // The second pixel is red at alpha 128 over white. Red stays 255, and green and blue come out
    // near 255 × (1 − 128/255) ≈ 127.
    const COLORREF half = s.Device(1, 0);
    EXPECT_EQ(GetRValue(half), 255);
    EXPECT_NEAR(GetGValue(half), 127, 1);
    EXPECT_NEAR(GetBValue(half), 127, 1);
    EXPECT_EQ(s.Device(2, 0), White);
    // Drawing leaves the icon's own bytes as they were (not premultiplied).
    EXPECT_TRUE(std::equal(pixels, pixels + 12, icon.Image()->ScanLine(0)));
}

TEST(Pictures, HoldTheirOwnCopyAndTellOfChanges)
{
    TChangeCounter counter;
    TPicture picture;
    // SetGraphic must raise exactly one change. The stored graphic is a separate object of the
    // same class, so later edits to the source icon do not reach it.
    picture.OnChange = TNotifyEvent(&counter, &TChangeCounter::Changed);
    TIcon icon;
    icon.SetSize(2, 2);
    icon.Image()->Canvas()->SetPixel(1, 1, clRed);
    picture.SetGraphic(&icon);
    EXPECT_EQ(counter.Calls, 1);
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_NE(picture.Graphic(), &icon);
    EXPECT_EQ(picture.Graphic()->ClassType(), TIcon::StaticClass());
    icon.Image()->Canvas()->SetPixel(1, 1, clBlue); // the picture's copy stays red
    EXPECT_EQ(static_cast<TIcon*>(picture.Graphic())->Image()->Canvas()->Pixel(1, 1), clRed);

    // Asked for a bitmap, a picture holding an icon turns it into one.
    TBitmap* bitmap = picture.Bitmap();
    EXPECT_EQ(picture.Graphic(), bitmap);
    EXPECT_EQ(picture.Width(), 2);
    EXPECT_EQ(bitmap->Canvas()->Pixel(1, 1), clRed);
    const int before = counter.Calls;
    bitmap->Canvas()->SetPixel(0, 0, clLime); // a change of the held graphic reaches the picture
    EXPECT_GT(counter.Calls, before);

    TPicture copy;
    copy.Assign(&picture);
    EXPECT_EQ(copy.Height(), 2);
    EXPECT_EQ(copy.Bitmap()->Canvas()->Pixel(0, 0), clLime);
    // Assigning null empties the picture and leaves a width of 0. A font is not a graphic, so
    // assigning one throws.
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Graphic(), nullptr);
    EXPECT_EQ(copy.Width(), 0);
    TFont font;
    EXPECT_THROW(copy.Assign(&font), EAssignError);
}

// Same shape as TChangeCounter; here it counts image-list change-link notifications.
struct TLinkCounter {
    int Calls = 0;
    void Changed(TObject*) { ++Calls; }
};

TEST(ImageLists, DrawMaskedSelectedDisabledAndOverlaid)
{
    TCustomImageList list(nullptr);
    // With a 4 × 4 image size, the 8 × 4 strip added below splits into two images, indices 0 and
    // 1.
    list.SetSize(4, 4);
    TBitmap image(8, 4);
    image.Canvas()->Brush()->SetColor(clFuchsia);
    image.Canvas()->FillRect({0, 0, 8, 4});
    image.Canvas()->Brush()->SetColor(clBlue);
    image.Canvas()->FillRect({1, 1, 3, 3});   // image 0: a blue square in the middle
    image.Canvas()->Brush()->SetColor(clRed);
    image.Canvas()->FillRect({4, 0, 5, 4});   // image 1: a red column at the left
    // AddMasked returns the index of the first image added. Fuchsia becomes the mask, so those
    // pixels are not drawn.
    ASSERT_EQ(list.AddMasked(&image, clFuchsia), 0);
    ASSERT_EQ(list.Count(), 2);

    TCanvasSurface s(20, 10);
    TCanvas canvas(&s.DC);
    list.Draw(&canvas, 0, 0, 0);
    EXPECT_EQ(s.Device(1, 1), RGB(0, 0, 255));
    EXPECT_EQ(s.Device(0, 0), White); // masked

    list.Draw(&canvas, 5, 0, 0, dsSelected, itImage);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // A selected draw blends half with the highlight: blue (0, 0, 255) yields (hR/2, hG/2, 127 +
    // hB/2).
    const COLORREF half = RGB(GetRValue(highlight) / 2, GetGValue(highlight) / 2, 255 / 2 + GetBValue(highlight) / 2);
    EXPECT_EQ(s.Device(6, 1), half);
    EXPECT_EQ(s.Device(5, 0), White);

    // Drawing with false for enabled gives a grey pixel with equal channels in place of the blue
    // square.
    list.Draw(&canvas, 10, 0, 0, false);
    const COLORREF grey = s.Device(11, 1);
    EXPECT_EQ(GetRValue(grey), GetGValue(grey));
    EXPECT_EQ(GetGValue(grey), GetBValue(grey));
    EXPECT_NE(grey, White);

    // Overlay(1, 0) makes image 1 overlay 0. DrawOverlay then draws image 0 at (15, 5) with image
    // 1 on top.
    ASSERT_TRUE(list.Overlay(1, 0));
    list.DrawOverlay(&canvas, 15, 5, 0, 0);
    EXPECT_EQ(s.Device(15, 6), RGB(255, 0, 0)); // the overlay's column
    EXPECT_EQ(s.Device(16, 6), RGB(0, 0, 255)); // the image below
    // At x = 18 (image column 3) both images are fuchsia, so nothing is drawn there.
    EXPECT_EQ(s.Device(18, 6), White);
}

TEST(ImageLists, ChangeLinksHearOncePerChange)
{
    TCustomImageList list(nullptr);
    TLinkCounter counter;
    TChangeLink link;
    link.OnChange = TNotifyEvent(&counter, &TLinkCounter::Changed);
    list.RegisterChanges(&link);
    EXPECT_EQ(link.Sender(), &list);
    TBitmap image(32, 16);
    // One Add call produces a single notification, even though it adds two images.
    list.Add(&image, nullptr); // two images, one change
    EXPECT_EQ(counter.Calls, 1);
    list.SetBkColor(clRed);
    // Setting the same background colour again is not a change, so the count rises only once.
    list.SetBkColor(clRed);
    EXPECT_EQ(counter.Calls, 2);
    // Inside BeginUpdate/EndUpdate, the Add and the Delete together produce one notification,
    // raised at EndUpdate.
    list.BeginUpdate();
    list.Add(&image, nullptr);
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(counter.Calls, 3);
    list.UnRegisterChanges(&link);
    list.Clear();
    EXPECT_EQ(counter.Calls, 3);
    {
        // The link is destroyed while still registered. The Add below then shows that the list no
        // longer reaches it.
        TChangeLink shortLived;
        list.RegisterChanges(&shortLived);
    }
    list.Add(&image, nullptr); // the destroyed link has left the list
}

// The blend colour is a setting of the drawing: holders hear nothing when
// it changes, and a selected draw blends half with it; clNone and clDefault
// blend with the highlight.
TEST(ImageLists, TheBlendColourIsADrawingSettingNotAChange)
{
    TCustomImageList list(nullptr);
    list.SetSize(4, 4);
    TBitmap image(4, 4);
    image.Canvas()->Brush()->SetColor(clBlue);
    image.Canvas()->FillRect({0, 0, 4, 4});
    list.Add(&image, nullptr);
    TLinkCounter counter;
    TChangeLink link;
    link.OnChange = TNotifyEvent(&counter, &TLinkCounter::Changed);
    list.RegisterChanges(&link);

    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // The expected blend with the highlight for the list's solid blue image, shared by the three
    // cases that fall back to it.
    const COLORREF withHighlight =
        RGB(GetRValue(highlight) / 2, GetGValue(highlight) / 2, 255 / 2 + GetBValue(highlight) / 2);
    struct TCase {
        const char* name;
        TColor blend;
        COLORREF expected;
    };
    // Red blended half with blue gives (127, 0, 127).
    const TCase cases[] = {
        {"red", clRed, RGB(255 / 2, 0, 255 / 2)},
        {"none", clNone, withHighlight},
        {"default", clDefault, withHighlight},
        {"the highlight named", clHighlight, withHighlight},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TCanvasSurface s(4, 4);
        TCanvas canvas(&s.DC);
        list.SetBlendColor(c.blend);
        EXPECT_EQ(list.BlendColor(), c.blend);
        list.Draw(&canvas, 0, 0, 0, dsSelected, itImage);
        EXPECT_EQ(s.Device(1, 1), c.expected);
    }
    // None of the four SetBlendColor calls reached the link.
    EXPECT_EQ(counter.Calls, 0);
}

TEST(FrameControls, GlyphsMatchTheirPatterns)
{
    // S button shadow, D dark shadow, L light, w white, F button face,
    // X black mark, G grey mark, . untouched.
    struct TCase {
        std::uint32_t State;
        const char* Rows[13];
    } cases[] = {
        {DFCS_BUTTONCHECK | DFCS_CHECKED,
            {"SSSSSSSSSSSSw", "SDDDDDDDDDDLw", "SDwwwwwwwwwLw", "SDwwwwwwwXwLw", "SDwwwwwwXXwLw", "SDwXwwwXXXwLw",
                "SDwXXwXXXwwLw", "SDwXXXXXwwwLw", "SDwwXXXwwwwLw", "SDwwwXwwwwwLw", "SDwwwwwwwwwLw", "SLLLLLLLLLLLw",
                "wwwwwwwwwwwww"}},
        {DFCS_BUTTONCHECK,
            {"SSSSSSSSSSSSw", "SDDDDDDDDDDLw", "SDwwwwwwwwwLw", "SDwwwwwwwwwLw", "SDwwwwwwwwwLw", "SDwwwwwwwwwLw",
                "SDwwwwwwwwwLw", "SDwwwwwwwwwLw", "SDwwwwwwwwwLw", "SDwwwwwwwwwLw", "SDwwwwwwwwwLw", "SLLLLLLLLLLLw",
                "wwwwwwwwwwwww"}},
        {DFCS_BUTTON3STATE | DFCS_CHECKED,
            {"SSSSSSSSSSSSw", "SDDDDDDDDDDLw", "SDFFFFFFFFFLw", "SDFFFFFFFSFLw", "SDFFFFFFSSFLw", "SDFSFFFSSSFLw",
                "SDFSSFSSSFFLw", "SDFSSSSSFFFLw", "SDFFSSSFFFFLw", "SDFFFSFFFFFLw", "SDFFFFFFFFFLw", "SLLLLLLLLLLLw",
                "wwwwwwwwwwwww"}},
        {DFCS_BUTTONRADIO | DFCS_CHECKED,
            {"....SSSS.....", "..SSDDDDSS...", ".SDDwwwwDDw..", ".SDwwwwwwLw..", "SDwwwXXwwwLw.", "SDwwXXXXwwLw.",
                "SDwwXXXXwwLw.", "SDwwwXXwwwLw.", ".SDwwwwwwLw..", ".wLLwwwwLLw..", "..wwLLLLww...", "....wwww.....",
                "............."}},
        {DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE,
            {"SSSSSSSSSSSSw", "SDDDDDDDDDDLw", "SDFFFFFFFFFLw", "SDFFFFFFFGFLw", "SDFFFFFFGGFLw", "SDFGFFFGGGFLw",
                "SDFGGFGGGFFLw", "SDFGGGGGFFFLw", "SDFFGGGFFFFLw", "SDFFFGFFFFFLw", "SDFFFFFFFFFLw", "SLLLLLLLLLLLw",
                "wwwwwwwwwwwww"}},
        {DFCS_BUTTONCHECK | DFCS_PUSHED,
            {"SSSSSSSSSSSSw", "SDDDDDDDDDDLw", "SDFFFFFFFFFLw", "SDFFFFFFFFFLw", "SDFFFFFFFFFLw", "SDFFFFFFFFFLw",
                "SDFFFFFFFFFLw", "SDFFFFFFFFFLw", "SDFFFFFFFFFLw", "SDFFFFFFFFFLw", "SDFFFFFFFFFLw", "SLLLLLLLLLLLw",
                "wwwwwwwwwwwww"}},
        {DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_FLAT,
            {"SSSSSSSSSSSSS", "SwwwwwwwwwwwS", "SwwwwwwwwwwwS", "SwwwwwwwwXwwS", "SwwwwwwwXXwwS", "SwwXwwwXXXwwS",
                "SwwXXwXXXwwwS", "SwwXXXXXwwwwS", "SwwwXXXwwwwwS", "SwwwwXwwwwwwS", "SwwwwwwwwwwwS", "SwwwwwwwwwwwS",
                "SSSSSSSSSSSSS"}},
        {DFCS_BUTTONRADIO,
            {"....SSSS.....", "..SSDDDDSS...", ".SDDwwwwDDw..", ".SDwwwwwwLw..", "SDwwwwwwwwLw.", "SDwwwwwwwwLw.",
                "SDwwwwwwwwLw.", "SDwwwwwwwwLw.", ".SDwwwwwwLw..", ".wLLwwwwLLw..", "..wwLLLLww...", "....wwww.....",
                "............."}},
        {DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_INACTIVE,
            {"....SSSS.....", "..SSDDDDSS...", ".SDDFFFFDDw..", ".SDFFFFFFLw..", "SDFFFGGFFFLw.", "SDFFGGGGFFLw.",
                "SDFFGGGGFFLw.", "SDFFFGGFFFLw.", ".SDFFFFFFLw..", ".wLLFFFFLLw..", "..wwLLLLww...", "....wwww.....",
                "............."}},
    };
    // Maps each device colour to its pattern letter; the first matching test wins when two system
    // colours coincide. Anything unmapped becomes '?', so the row no longer matches.
    auto letter = [](COLORREF c) {
        if (c == RGB(1, 2, 3)) return '.';
        if (c == GetSysColor(COLOR_BTNSHADOW)) return 'S';
        if (c == RGB(255, 255, 255)) return 'w';
        if (c == GetSysColor(COLOR_3DDKSHADOW)) return 'D';
        if (c == GetSysColor(COLOR_3DLIGHT)) return 'L';
        if (c == GetSysColor(COLOR_BTNFACE)) return 'F';
        if (c == GetSysColor(COLOR_GRAYTEXT)) return 'G';
        if (c == 0) return 'X';
        return '?';
    };
    for (const TCase& c : cases) {
        TCanvasSurface s(13, 13);
        // The RGB(1, 2, 3) fill marks untouched pixels, which the letter map reads as '.'.
        s.DC.FillRect({0, 0, 13, 13}, CreateSolidBrush(RGB(1, 2, 3)));
        ASSERT_TRUE(s.DC.DrawFrameControl({0, 0, 13, 13}, DFC_BUTTON, c.State));
        for (int y = 0; y < 13; ++y) {
            std::string row;
            for (int x = 0; x < 13; ++x)
                row += letter(s.Device(x, y));
            EXPECT_EQ(row, c.Rows[y]) << "state " << c.State << " row " << y;
        }
    }
}

TEST(GraphicsObjects, ChangesAreAnnouncedOnlyWhenAValueChanges)
{
    TChangeCounter counter;
    TFont font;
    font.OnChange = TNotifyEvent(&counter, &TChangeCounter::Changed);
    // Size 9 reads back as Height −12.
    font.SetSize(9);
    EXPECT_EQ(font.Height(), -12);
    EXPECT_EQ(font.Size(), 9);
    font.SetSize(9);
    font.SetName("Segoe UI");
    font.SetStyle({fsBold});
    // The second SetSize(9) changes nothing. That leaves three changes: size, name and style.
    EXPECT_EQ(counter.Calls, 3);
    EXPECT_EQ(font.Handle().Weight, FW_BOLD);
    EXPECT_EQ(font.Handle().FaceName, "Segoe UI");

    TPen pen;
    pen.OnChange = TNotifyEvent(&counter, &TChangeCounter::Changed);
    pen.SetWidth(3);
    pen.SetStyle(psDash);
    pen.SetMode(pmXor);
    EXPECT_EQ(PenModeToRop2(pen.Mode()), R2_XORPEN);
    EXPECT_EQ(pen.Handle().Width, 3);
    EXPECT_EQ(pen.Handle().Kind(), static_cast<std::uint32_t>(PS_DASH));
    pen.SetHandle(ExtCreatePen(0x10000 + 1 + 0x200 + 0x1000, 3, CreateSolidBrush(0), 0, nullptr));
    EXPECT_EQ(pen.Handle().Style, 0x10000u + 1 + 0x200 + 0x1000);
    // Width, style, mode and handle each change once, taking the shared counter from 3 to 7.
    EXPECT_EQ(counter.Calls, 7);

    TBrush brush;
    brush.SetStyle(bsCross);
    EXPECT_EQ(brush.Handle().Style, BS_HATCHED);
    EXPECT_EQ(brush.Handle().Hatch, HS_CROSS);
    brush.SetColor(clBtnFace);
    // A system colour name is resolved to the system colour's value in the handle.
    EXPECT_EQ(brush.Handle().Color, GetSysColor(COLOR_BTNFACE));
    TBrush copy;
    copy.Assign(&brush);
    EXPECT_EQ(copy.Style(), bsCross);
    // A pen is not a brush, so Assign throws instead of copying.
    EXPECT_THROW(copy.Assign(&pen), EAssignError);
}

TEST(GraphicsObjects, CanvasSelectsItsAttributesBeforeDrawing)
{
    TCanvasSurface s(20, 20);
    TCanvas canvas(&s.DC);
    canvas.Brush()->SetColor(clLime);
    canvas.Pen()->SetColor(clRed);
    canvas.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(s.Device(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(s.Device(5, 5), RGB(0, 255, 0));
    // With the pen cleared, the rectangle is filled one pixel short on the right and bottom, so
    // (19, 19) stays white.
    canvas.Pen()->SetStyle(psClear);
    canvas.Brush()->SetColor(clBlue);
    canvas.Rectangle(10, 10, 20, 20);
    EXPECT_EQ(s.Device(10, 10), RGB(0, 0, 255));
    EXPECT_EQ(s.Device(19, 19), White); // no pen: one pixel less
    // The width of "AV" must equal the sum of the two single-letter widths; no pair adjustment is
    // applied here.
    EXPECT_EQ(canvas.TextWidth("AV"), canvas.TextWidth("A") + canvas.TextWidth("V"));
}

} // namespace
} // namespace plat::test
