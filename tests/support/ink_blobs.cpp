// Blobs by flood fill, directions by the second moments of their pixels.
#include "tests/support/ink_blobs.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace qeltest {

namespace {

double Degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

// Finds the centre as the mean pixel position, then the second moments about it. Half of
// atan2(2xy, xx−yy) is the direction of greatest spread. Callers always pass at least the flood's
// start pixel, so the division by Pixels never sees zero.
InkBlob Measure(const std::vector<std::pair<int, int>>& pixels)
{
    InkBlob blob;
    blob.Pixels = static_cast<int>(pixels.size());
    for (const auto& [x, y] : pixels) {
        blob.CentreX += x;
        blob.CentreY += y;
    }
    blob.CentreX /= blob.Pixels;
    blob.CentreY /= blob.Pixels;
    double xx = 0;
    double yy = 0;
    double xy = 0;
    for (const auto& [x, y] : pixels) {
        const double dx = x - blob.CentreX;
        // Rows grow downward on screen, so y is flipped to make the angles counter-clockwise.
        const double dy = blob.CentreY - y;   // upward
        xx += dx * dx;
        yy += dy * dy;
        xy += dx * dy;
    }
    // A horizontal row gives xx>0 and yy=xy=0, so the axis is 0. A vertical column gives atan2(0,
    // −) = 180, halved to 90. A diagonal running up and right gives xx=yy and xy>0, so atan2(+, 0)
    // = 90, halved to 45.
    const double axis = Degrees(0.5 * std::atan2(2 * xy, xx - yy));
    // atan2 halved lies in (−90, 90], so adding 180 to negatives brings every axis into [0, 180).
    blob.AxisDegrees = axis < 0 ? axis + 180 : axis;
    return blob;
}

} // namespace

std::vector<InkBlob> FindInkBlobs(int width, int height, const std::function<bool(int x, int y)>& inked)
{
    // A pixel is marked when it joins a blob, so each inked pixel belongs to exactly one blob and
    // is measured once.
    std::vector<bool> seen(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
    auto index = [width](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    };
    std::vector<InkBlob> blobs;
    for (int startY = 0; startY < height; ++startY) {
        for (int startX = 0; startX < width; ++startX) {
            if (seen[index(startX, startY)] || !inked(startX, startY)) {
                continue;
            }
            std::vector<std::pair<int, int>> pixels;
            std::vector<std::pair<int, int>> open{{startX, startY}};
            // Pixels are marked when pushed rather than when popped, so no pixel enters the stack
            // twice.
            seen[index(startX, startY)] = true;
            while (!open.empty()) {
                const auto [x, y] = open.back();
                open.pop_back();
                pixels.emplace_back(x, y);
                // The 3×3 neighbourhood is clamped to the image edges. The centre pixel itself is
                // already seen, so it is skipped by the check below.
                for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny) {
                    for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx) {
                        if (!seen[index(nx, ny)] && inked(nx, ny)) {
                            seen[index(nx, ny)] = true;
                            open.emplace_back(nx, ny);
                        }
                    }
                }
            }
            blobs.push_back(Measure(pixels));
        }
    }
    // Sorting by centre x gives the left-to-right order the header promises, whatever order the
    // scan found the blobs in.
    std::sort(blobs.begin(), blobs.end(), [](const InkBlob& a, const InkBlob& b) { return a.CentreX < b.CentreX; });
    return blobs;
}

double DegreesBetween(const InkBlob& from, const InkBlob& to)
{
    // The y difference is reversed because rows grow downward. A target 10 right and 10 rows up
    // gives atan2(10, 10) = 45.
    return Degrees(std::atan2(from.CentreY - to.CentreY, to.CentreX - from.CentreX));
}

double AxisDifference(double a, double b)
{
    // For a=170 and b=10, apart is 160 and min(160, 20) gives 20, since axes 180 apart are the
    // same line.
    const double apart = std::fmod(std::fabs(a - b), 180.0);
    return std::min(apart, 180.0 - apart);
}

} // namespace qeltest
