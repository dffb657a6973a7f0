// The 3D chart canvas's drawing pass: window set-up with the off-screen
// bitmap, the projection and its inverse, box clipping, the buffered
// display, and device state and lines passed through to the device.
#include "widgets/chart/cht_canvas3d.h"

#include "widgets/chart/chart_canvas_unit.h"
#include "widgets/chart/chart_shadow.h"
#include "widgets/chart/shadow_blur.h"
#include "widgets/chart/view3d_options.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/canvas.h"

#include <algorithm>
#include <cmath>

namespace qel {

PLAT_DEFINE_CLASS(TChtCanvas3D, TCanvas3D)

namespace {

// Cosines below this make a view edge-on: the inverse leaves points alone.
constexpr double LeastDivisor = 0.00001;

} // namespace

TChtCanvas3D::TChtCanvas3D()
{
    SetFontZoom(100);
    SetPenZoom(100);
    SetCheckBoxZoom(100);
    // InitWindow replaces all five of these settings from the view options whenever it is given
    // options.
    IZoomText = true;
    IZoomPen = true;
}

// This class's DeleteBitmap: a descendant is gone by now and frees what it
// holds in its own destructor.
TChtCanvas3D::~TChtCanvas3D()
{
    DeleteBitmap();
}

// --- Drawing pass ---------------------------------------------------------------------

TRect TChtCanvas3D::InitWindow(plat::TCanvas* DestCanvas, TView3DOptions* A3DOptions, TColor ABackColor, bool Is3D,
    const TRect& UserRect)
{
    (void)ABackColor;
    // F3DOptions is read again by SetUpRotation and Projection. With null options the zooms keep
    // their earlier values.
    FBounds = UserRect;
    F3DOptions = A3DOptions;
    if (A3DOptions != nullptr) {
        SetFontZoom(A3DOptions->FontZoom());
        IZoomText = A3DOptions->ZoomText() != ztNo;
        SetPenZoom(A3DOptions->PenZoom());
        IZoomPen = A3DOptions->ZoomPen() != zpNo;
        SetCheckBoxZoom(A3DOptions->CheckBoxZoom());
    }
    FIs3D = Is3D;
    // This is reset on every pass, so a flat chart, or one without options, takes the rotated path
    // with a zoom of 1 until Projection changes it.
    FIsOrthogonal = false;
    IZoomFactor = 1.0;
    if (Is3D) {
        if (A3DOptions != nullptr) {
            FIsOrthogonal = A3DOptions->Orthogonal();
        }
        if (FIsOrthogonal) {
            // Angles past 90 mirror the shift to the left. For 135, the angle becomes 45 and
            // IOrthoX becomes -1, so each unit of depth moves a point one left and one up.
            int Angle = A3DOptions->OrthoAngle();
            IOrthoX = 1;
            if (Angle > 90) {
                IOrthoX = -1;
                Angle = 180 - Angle;
            }
            const double Radians = Angle * DegToRad;
            // Near 90 degrees (cosine under 0.01) the tangent would grow without bound, so the
            // vertical shift falls back to 1 per unit. At 30 degrees it is about 0.577.
            IOrthoY = std::cos(Radians) < 0.01 ? 1 : std::sin(Radians) / std::cos(Radians);
        }
        // SetUpRotation returns at once for orthogonal views and leaves the rotation terms from
        // any earlier pass.
        SetUpRotation();
    }
    TRect Result = UserRect;
    if (GetUseBuffer()) {
        // A reversed UserRect gives a negative size, which is clamped to 0 when the bitmap is
        // sized.
        const int Width = plat::Minus(UserRect.Right, UserRect.Left);
        const int Height = plat::Minus(UserRect.Bottom, UserRect.Top);
        if (FBitmap == nullptr) {
            // 32 bits a pixel from the start: the blur of smooth text
            // shadows works on 32-bit rows, and converting the bitmap then
            // would give it a new device context in the middle of a text.
            FOwnBitmap = std::make_unique<plat::TBitmap>();
            FOwnBitmap->SetPixelFormat(plat::pf32bit);
            FBitmap = FOwnBitmap.get();
        }
        // The bitmap is resized on every buffered pass, including one given through SetBitmap.
        SetBitmapSize(*FBitmap, std::max(Width, 0), std::max(Height, 0));
        SetReferenceCanvas(FBitmap->Canvas());
        // Drawing then uses bitmap coordinates from (0, 0). ShowImage later places the picture at
        // UserRect's corner.
        Result = {0, 0, FBitmap->Width(), FBitmap->Height()};
    } else {
        SetReferenceCanvas(DestCanvas);
    }
    // This comes after the reference canvas is chosen, because SetBackMode works on that canvas's
    // device context and does nothing without one.
    SetBackMode(cbmOpaque);
    return Result;
}

void TChtCanvas3D::SetUpRotation()
{
    if (FIsOrthogonal) {
        return;
    }
    double Elevation = 0;
    double Rotation = 0;
    int Tilt = 0;
    if (F3DOptions != nullptr) {
        // Both angles are negated, so s1 and s2 below are sines of the negative elevation and
        // rotation, and Project3D uses them as they are.
        Elevation = -F3DOptions->ElevationFloat();
        Rotation = -F3DOptions->RotationFloat();
        Tilt = F3DOptions->Tilt();
    }
    // Perspective is cleared here and switched on only by Projection, so in a pass SetUpRotation
    // has to run before Projection or the perspective is lost.
    IHasPerspec = false;
    IZoomPerspec = 0;
    s1 = std::sin(Elevation * DegToRad);
    c1 = std::cos(Elevation * DegToRad);
    s2 = std::sin(Rotation * DegToRad);
    c2 = std::cos(Rotation * DegToRad);
    IHasTilt = Tilt != 0;
    s3 = std::sin(Tilt * DegToRad);
    c3 = std::cos(Tilt * DegToRad);
    c2s3 = c2 * s3;
    // The two divisors of Calculate2DPosition are raised to at least LeastDivisor. For example, a
    // rotation of 90 makes c2 about 0, so c2c3 becomes 0.00001. A negative product is raised to
    // LeastDivisor as well.
    c2c3 = std::max(LeastDivisor, c2 * c3);
    tempXX = std::max(LeastDivisor, s1 * s2 * s3 + c1 * c3);
    // These are the cross terms the inverse subtracts. With no tilt (s3 = 0, c3 = 1), tempYX is s1
    // s2, tempXZ is -s1 and tempYZ is c1 s2.
    tempYX = c3 * s1 * s2 - c1 * s3;
    tempXZ = c1 * s2 * s3 - c3 * s1;
    tempYZ = c1 * c3 * s2 + s1 * s3;
}

void TChtCanvas3D::Projection(int MaxDepth, const TRect& ABounds, const TRect& Rect)
{
    (void)ABounds;
    // Midpoints are taken in 64 bits so that Left + Right cannot overflow an int. For example,
    // Rect 0..400 gives FXCenter 200.
    FXCenter = static_cast<int>((std::int64_t{Rect.Left} + Rect.Right) / 2);
    FYCenter = static_cast<int>((std::int64_t{Rect.Top} + Rect.Bottom) / 2);
    FXCenter = plat::SaturateInt(std::int64_t{FXCenter} + RoundToPixel(RotationCenter.X));
    FYCenter = plat::SaturateInt(std::int64_t{FYCenter} + RoundToPixel(RotationCenter.Y));
    // The depth centre is the middle of 0..MaxDepth: MaxDepth 100 with RotationCenter.Z 0 gives
    // 50.
    FZCenter = RoundToPixel(MaxDepth * 0.5 + RotationCenter.Z);
    XCenterOffset = FXCenter;
    YCenterOffset = FYCenter;
    // Without view options the screen centre is the rotation centre itself, and the zoom and
    // perspective keep their current values.
    if (F3DOptions == nullptr) {
        return;
    }
    XCenterOffset = plat::Plus(XCenterOffset, F3DOptions->HorizOffset());
    YCenterOffset = plat::Plus(YCenterOffset, F3DOptions->VertOffset());
    if (FIs3D) {
        // ZoomFloat is a percentage, so 150 gives IZoomFactor 1.5. Flat charts keep the 1.0 set by
        // InitWindow.
        IZoomFactor = F3DOptions->ZoomFloat() * 0.01;
    }
    IHasPerspec = F3DOptions->Perspective() > 0;
    if (IHasPerspec) {
        const double Width = std::max(1.0, static_cast<double>(Rect.Right) - Rect.Left);
        // The strength grows with zoom and shrinks with the area's width. Perspective 60, zoom 1
        // and width 500 give 60 / 120 / 500 = 0.001 per unit of depth.
        IZoomPerspec = IZoomFactor * F3DOptions->Perspective() * (1.0 / 120) / Width;
    }
}

// --- Projection -----------------------------------------------------------------------

void TChtCanvas3D::Project3D(int& X, int& Y, int Z) const
{
    // A flat canvas returns the point untouched, without zoom or offsets, unlike the float
    // overload below.
    if (!FIs3D) {
        return;
    }
    if (FIsOrthogonal) {
        // Depth shifts the point by IOrthoX across and IOrthoY upward per unit, and then zoom and
        // the offset centre apply. At 45 degrees, Z 10 moves a point 10 right and 10 up before
        // zoom.
        const double Across = (static_cast<double>(X) - FXCenter) + IOrthoX * Z;
        const double Down = (static_cast<double>(Y) - FYCenter) - IOrthoY * Z;
        X = plat::Plus(RoundToPixel(IZoomFactor * Across), XCenterOffset);
        Y = plat::Plus(RoundToPixel(IZoomFactor * Down), YCenterOffset);
        return;
    }
    const double x = static_cast<double>(X) - FXCenter;
    const double y = static_cast<double>(Y) - FYCenter;
    const double z = static_cast<double>(Z) - FZCenter;
    // The point is turned about the vertical axis by the rotation (d is the new depth, u its
    // horizontal partner). Then v turns y and d about the horizontal axis by the elevation.
    const double d = z * c2 - x * s2;
    // Zoom is divided by 1 plus IZoomPerspec times the turned depth, so deeper points shrink. For
    // example, IZoomPerspec 0.001 and a depth of 100 give zoom / 1.1.
    const double Zoom = IHasPerspec ? IZoomFactor / (IZoomPerspec * (d * c1 + y * s1) + 1) : IZoomFactor;
    const double u = x * c2 + z * s2;
    const double v = y * c1 - d * s1;
    double Across = u;
    double Down = v;
    // Tilt turns the result in the screen plane. It is skipped at tilt 0, where it would change
    // nothing.
    if (IHasTilt) {
        Across = u * c3 - v * s3;
        Down = v * c3 + u * s3;
    }
    X = plat::Plus(RoundToPixel(Across * Zoom), XCenterOffset);
    Y = plat::Plus(RoundToPixel(Down * Zoom), YCenterOffset);
}

TPoint TChtCanvas3D::Calculate3DPosition(int X, int Y, int Z) const
{
    Project3D(X, Y, Z);
    return {X, Y};
}

void TChtCanvas3D::Calculate3DPosition(TPointFloat& P, float ZPos) const
{
    // This is the same maths as Project3D, in single precision and without rounding. Here tilt is
    // always applied, which is exact when the tilt is 0.
    const auto Zoom = static_cast<float>(IZoomFactor);
    const auto XOffset = static_cast<float>(XCenterOffset);
    const auto YOffset = static_cast<float>(YCenterOffset);
    const float x = P.X - static_cast<float>(FXCenter);
    const float y = P.Y - static_cast<float>(FYCenter);
    if (!FIs3D) {
        P = {Zoom * x + XOffset, Zoom * y + YOffset};
        return;
    }
    if (FIsOrthogonal) {
        P = {Zoom * (x + static_cast<float>(IOrthoX) * ZPos) + XOffset,
            Zoom * (y - static_cast<float>(IOrthoY) * ZPos) + YOffset};
        return;
    }
    const float z = ZPos - static_cast<float>(FZCenter);
    const auto S1 = static_cast<float>(s1);
    const auto C1 = static_cast<float>(c1);
    const auto S2 = static_cast<float>(s2);
    const auto C2 = static_cast<float>(c2);
    const auto S3 = static_cast<float>(s3);
    const auto C3 = static_cast<float>(c3);
    const float d = z * C2 - x * S2;
    const float Scale = IHasPerspec ? Zoom / (static_cast<float>(IZoomPerspec) * (d * C1 + y * S1) + 1) : Zoom;
    const float u = x * C2 + z * S2;
    const float v = y * C1 - d * S1;
    P = {(u * C3 - v * S3) * Scale + XOffset, (v * C3 + u * S3) * Scale + YOffset};
}

void TChtCanvas3D::Calculate2DPosition(int& X, int& Y, int Z) const
{
    // A zero zoom would make k infinite, so the point stays as given.
    if (IZoomFactor == 0) {
        return;
    }
    const double k = 1 / IZoomFactor;
    // The orthogonal inverse undoes the offset and zoom, then the depth shift. It does not test
    // FIs3D; InitWindow sets FIsOrthogonal true only for a 3D pass.
    if (FIsOrthogonal) {
        X = plat::SaturateInt(
            std::int64_t{RoundToPixel((static_cast<double>(X) - XCenterOffset) * k - IOrthoX * Z)} + FXCenter);
        Y = plat::SaturateInt(
            std::int64_t{RoundToPixel((static_cast<double>(Y) - YCenterOffset) * k + IOrthoY * Z)} + FYCenter);
        return;
    }
    // SetUpRotation keeps both divisors at LeastDivisor or more, so the zero tests only catch a
    // canvas whose rotation was never set up.
    if (!FIs3D || tempXX == 0 || c2c3 == 0) {
        return;
    }
    // Both coordinates solved from the given screen point at depth Z; the
    // perspective is not undone.
    const double X0 = X;
    const double Y0 = Y;
    const double z = static_cast<double>(Z) - FZCenter;
    // With no elevation and no tilt (s1 = s3 = 0, c1 = c3 = 1), tempXX is 1 and both cross terms
    // vanish, so x is just (X0 - XCenterOffset) / zoom.
    const double x = ((X0 - XCenterOffset) * k - z * tempXZ - (Y0 - FYCenter) * c2s3) / tempXX;
    const double y = ((Y0 - YCenterOffset) * k - z * tempYZ - (X0 - FXCenter) * tempYX) / c2c3;
    X = plat::Plus(RoundToPixel(x), FXCenter);
    Y = plat::Plus(RoundToPixel(y), FYCenter);
}

void TChtCanvas3D::DisableRotation()
{
    // Calls do not nest: a second DisableRotation saves the already false value, and
    // EnableRotation then leaves rotation off.
    FWas3D = FIs3D;
    FIs3D = false;
}

void TChtCanvas3D::EnableRotation()
{
    FIs3D = FWas3D;
}

void TChtCanvas3D::ClipCube(const TRect& Rect, int MinZ, int MaxZ)
{
    if (FIs3D) {
        // In 3D the clip region is the hull of the box's projected corners.
        const TPointArray Hull = CubeHull(Rect, MinZ, MaxZ);
        ClipPolygon(Hull, static_cast<int>(Hull.size()), false);
        return;
    }
    // The flat rectangle is shrunk by one pixel at the left, top and bottom, saturated so that
    // edges near the int limits do not wrap. The right edge stays.
    ClipRectangle({plat::SaturateInt(std::int64_t{Rect.Left} + 1), plat::SaturateInt(std::int64_t{Rect.Top} + 1),
        Rect.Right, plat::SaturateInt(std::int64_t{Rect.Bottom} - 1)});
}

// --- Buffered display -----------------------------------------------------------------

void TChtCanvas3D::ShowImage(plat::TCanvas* DestCanvas, plat::TCanvas* DefaultCanvas, const TRect& UserRect)
{
    // Nothing is copied while unbuffered, but the reference canvas still moves to DefaultCanvas.
    if (GetUseBuffer() && FBitmap) {
        BlitBitmap(UserRect.Left, UserRect.Top, DestCanvas);
        // The buffer now matches what is shown, which ReDrawBitmap and RenderToBitmap require.
        FDirty = false;
    }
    SetReferenceCanvas(DefaultCanvas);
}

bool TChtCanvas3D::ReDrawBitmap()
{
    if (FDirty) {
        return false;
    }
    // The copy goes to the current reference canvas, which ShowImage set to DefaultCanvas.
    BlitBitmap(0, 0, ReferenceCanvas());
    return true;
}

bool TChtCanvas3D::RenderToBitmap(plat::TBitmap& ABitmap, const TRect& R)
{
    // Any rectangle other than the buffer's own (0, 0, width, height) gives false and leaves
    // ABitmap unchanged.
    if (FDirty || !GetUseBuffer() || FBitmap == nullptr || R != TRect{0, 0, FBitmap->Width(), FBitmap->Height()}) {
        return false;
    }
    ABitmap.Assign(FBitmap);
    return true;
}

void TChtCanvas3D::BlitBitmap(int X, int Y, plat::TCanvas* ACanvas)
{
    // An empty bitmap, or a canvas without a device context, draws nothing.
    if (FBitmap == nullptr || ACanvas == nullptr || ACanvas->Handle() == nullptr || FBitmap->Empty()) {
        return;
    }
    ACanvas->RequireState();
    ACanvas->Handle()->BitBlt(X, Y, FBitmap->Width(), FBitmap->Height(), FBitmap->Canvas()->Handle(), 0, 0,
        plat::SRCCOPY);
}

void TChtCanvas3D::DeleteBitmap()
{
    // The reference canvas is cleared first when it is the bitmap's own canvas, so it is not left
    // on the freed bitmap.
    if (FBitmap != nullptr && ReferenceCanvas() == FBitmap->Canvas()) {
        SetReferenceCanvas(nullptr);
    }
    // A bitmap given through SetBitmap is only forgotten; only FOwnBitmap is freed.
    FBitmap = nullptr;
    FOwnBitmap.reset();
}

void TChtCanvas3D::SetUseBuffer(bool Value)
{
    // The same value returns at once, leaving the buffer and FDirty untouched.
    if (Value == FBufferedDisplay) {
        return;
    }
    FBufferedDisplay = Value;
    // With no bitmap yet only the flag changes; InitWindow makes the bitmap on the next buffered
    // pass.
    if (FBitmap == nullptr) {
        return;
    }
    if (Value) {
        SetReferenceCanvas(FBitmap->Canvas());
        return;
    }
    // With IKeepBitmap set, the bitmap and the reference canvas stay while unbuffered.
    if (IKeepBitmap) {
        return;
    }
    DeleteBitmap();
    SetReferenceCanvas(nullptr);
    // The picture must be drawn again before ReDrawBitmap or RenderToBitmap succeed.
    FDirty = true;
}

void TChtCanvas3D::SetMonochrome(bool Value)
{
    if (Value == FMonochrome) {
        return;
    }
    FMonochrome = Value;
    // The buffer was drawn in the other mode, so it is marked dirty and the view is asked to
    // repaint.
    FDirty = true;
    if (F3DOptions != nullptr) {
        F3DOptions->Repaint();
    }
}

// --- Shadows ------------------------------------------------------------------------

void TChtCanvas3D::DrawShadow(const TChtShadow& Shadow, const TRect& Rect, bool IsEllipse, int RoundSize,
    std::span<const TPoint> Points, int HolePercent, double StartAngle, double EndAngle)
{
    if (Shadow.Smooth() && !Metafiling() && OffscreenBitmap() != nullptr) {
        SmoothShadow(Shadow, *this, Rect, IsEllipse, RoundSize, Points, HolePercent);
        return;
    }
    TCanvas3D::DrawShadow(Shadow, Rect, IsEllipse, RoundSize, Points, HolePercent, StartAngle, EndAngle);
}

// --- Device state and lines -----------------------------------------------------------

plat::TDeviceContext* TChtCanvas3D::GetHandle() const
{
    // With no reference canvas this is null, and the getters and setters below fall back to a
    // default or do nothing.
    return ReferenceCanvas() != nullptr ? ReferenceCanvas()->Handle() : nullptr;
}

TColor TChtCanvas3D::GetBackColor() const
{
    const plat::TDeviceContext* DC = GetHandle();
    return DC != nullptr ? static_cast<TColor>(DC->GetBkColor()) : clNone;
}

void TChtCanvas3D::SetBackColor(TColor Value)
{
    if (plat::TDeviceContext* DC = GetHandle(); DC != nullptr) {
        DC->SetBkColor(plat::ToColorRef(Value));
    }
}

TCanvasBackMode TChtCanvas3D::GetBackMode() const
{
    const plat::TDeviceContext* DC = GetHandle();
    if (DC == nullptr) {
        return cbmNone;
    }
    // Any other mode the device reports maps to cbmNone.
    switch (DC->GetBkMode()) {
    case plat::TRANSPARENT: return cbmTransparent;
    case plat::OPAQUE: return cbmOpaque;
    default: return cbmNone;
    }
}

void TChtCanvas3D::SetBackMode(TCanvasBackMode Value)
{
    plat::TDeviceContext* DC = GetHandle();
    // cbmNone is ignored, so the device keeps its current mode.
    if (DC == nullptr || Value == cbmNone) {
        return;
    }
    DC->SetBkMode(Value == cbmOpaque ? plat::OPAQUE : plat::TRANSPARENT);
}

int TChtCanvas3D::GetTextAlign() const
{
    const plat::TDeviceContext* DC = GetHandle();
    return DC != nullptr ? static_cast<int>(DC->GetTextAlign()) : 0;
}

void TChtCanvas3D::SetTextAlign(int Value)
{
    if (plat::TDeviceContext* DC = GetHandle(); DC != nullptr) {
        DC->SetTextAlign(static_cast<std::uint32_t>(Value));
    }
}

void TChtCanvas3D::MoveTo(int X, int Y)
{
    // Lines go to DeviceContext(), not GetHandle, and are dropped when it is null.
    if (plat::TDeviceContext* DC = DeviceContext(); DC != nullptr) {
        DC->MoveTo(X, Y);
    }
}

void TChtCanvas3D::LineTo(int X, int Y)
{
    if (plat::TDeviceContext* DC = DeviceContext(); DC != nullptr) {
        DC->LineTo(X, Y);
    }
}

void TChtCanvas3D::Polyline(std::span<const TPoint> Points)
{
    if (plat::TDeviceContext* DC = DeviceContext(); DC != nullptr && !Points.empty()) {
        // The count is capped at 0x7FFFFFFF so it fits the int the device call takes. An empty
        // span draws nothing.
        DC->Polyline(Points.data(), static_cast<int>(std::min<std::size_t>(Points.size(), 0x7FFFFFFF)));
    }
}

void TChtCanvas3D::SetFastLine(bool Value)
{
    // The device context is captured when the mode is switched on. FastLineTo keeps drawing on it
    // until SetFastLine(false), even if the canvas's context changes.
    IFastLine = Value ? DeviceContext() : nullptr;
}

void TChtCanvas3D::FastLineTo(int X, int Y)
{
    if (IFastLine != nullptr) {
        IFastLine->LineTo(X, Y);
    }
}

} // namespace qel
