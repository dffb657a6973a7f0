// Helpers on points and rectangles.
#include "platform/canvas/graphics_types.h"

#include <cstdlib>

namespace plat {

TRect Bounds(int left, int top, int width, int height)
{
    // Width and height are added with saturation: Bounds(INT32_MAX - 5, 0, 10, 10) ends at
    // INT32_MAX instead of wrapping.
    return {left, top, Plus(left, width), Plus(top, height)};
}

TRect NormalizedRect(const TRect& r)
{
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
        std::max(r.Top, r.Bottom)};
}

TRect IntersectRect(const TRect& a, const TRect& b)
{
    const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
        std::min(a.Bottom, b.Bottom)};
    // Rectangles that only touch at an edge meet in nothing, since Right and Bottom are excluded.
    return r.IsEmpty() ? TRect{} : r;
}

TRect UnionRect(const TRect& a, const TRect& b)
{
    // An empty b comes back as (0, 0, 0, 0) whatever its coordinates.
    if (a.IsEmpty())
        return b.IsEmpty() ? TRect{} : b;
    if (b.IsEmpty())
        return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
        std::max(a.Bottom, b.Bottom)};
}

TRect OffsetRect(const TRect& r, std::int64_t dx, std::int64_t dy)
{
    return {Plus(r.Left, dx), Plus(r.Top, dy), Plus(r.Right, dx), Plus(r.Bottom, dy)};
}

TRect InflateRect(const TRect& r, std::int64_t dx, std::int64_t dy)
{
    // Negative amounts shrink; shrinking past the middle leaves an inverted rectangle, which
    // IsEmpty counts as empty.
    return {Minus(r.Left, dx), Minus(r.Top, dy), Plus(r.Right, dx), Plus(r.Bottom, dy)};
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = std::int64_t{a} * b;
    // Half the divisor is added to the magnitude before dividing: MulDiv(3, 5, 2) gives (15 + 1) /
    // 2 = 8, and MulDiv(-3, 5, 2) gives -8. The 64-bit product of two ints cannot overflow.
    const std::int64_t half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
    const std::int64_t result = negative ? -magnitude : magnitude;
    if (result < INT32_MIN || result > INT32_MAX)
        return -1;
    return static_cast<int>(result);
}

} // namespace plat
