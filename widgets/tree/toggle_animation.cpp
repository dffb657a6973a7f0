// The bands the toggle animation moves.
#include "widgets/tree/toggle_animation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace qel {

namespace {

// Narrows a 64-bit intermediate to int by clamping it to the 32-bit range, so sums of geometry
// values computed in 64 bits cannot wrap when they are stored in a band.
int Clip(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

// All arithmetic is done in 64 bits, and the distances are taken as -d and y - d, so a collapse's
// Delta here is the shrink as a non-positive number; Prepare runs last to order the bands and set
// Ratio.
TToggleAnimation TToggleAnimation::ForCollapse(const TToggleGeometry& g)
{
    TToggleAnimation animation;
    const std::int64_t c = g.ClientHeight;
    const std::int64_t y = g.OffsetY;
    const std::int64_t v = g.Range;
    const std::int64_t d = g.Delta;
    // The first pixel row under the node itself, where its children began when they lay below it.
    const std::int64_t below = std::int64_t{g.RowTop} + g.NodeHeight;
    if (!g.ChildrenAbove) {
        // Example: c=500, v=800, y=-200, d=-300 gives v+y+d=300<500, so the part above moves down
        // by min(200, 500-800+200+300=200)=200.
        if (v + y + d < c && c < v && y != 0 && g.Advanced) {
            // The content would end above the client bottom: what lies
            // above moves down instead.
            animation.First = {0, Clip(std::min(below, c)), tdDown, Clip(std::min(-y, c - v - y - d))};
            // Of the variants built in this file, only this one asks for a repaint after the
            // animation.
            animation.FRepaintAfter = true;
        } else {
            // The band under the node moves up by the freed height, capped at the band's own
            // height plus one; with below=100, c=500, d=-600 it moves min(401, 600)=401.
            animation.First = {Clip(below), Clip(c), tdUp, Clip(std::min(c - below + 1, -d))};
        }
    } else if (-d <= -y || !g.Advanced) {
        // Children above: the rows above the node slide down when the freed height is no more than
        // the distance already scrolled (d >= y).
        animation.First = {0, g.RowTop, tdDown, Clip(std::min(std::int64_t{g.RowTop} + 1, -d))};
    } else {
        // Otherwise the band from the clipped new row top moves up by y - d; with y=-100, d=-300
        // that is 200.
        animation.First = {Clip(std::max<std::int64_t>(g.RowTop + d, 0)), Clip(c), tdUp, Clip(y - d)};
    }
    // Nothing runs when the band would start at or below the client bottom.
    animation.FRuns = animation.First.Top < g.ClientHeight;
    animation.Left = g.RowLeft;
    animation.Right = g.RowRight;
    animation.Prepare();
    return animation;
}

// Here d is the added height and is used directly as a distance.
TToggleAnimation TToggleAnimation::ForExpand(const TToggleGeometry& g)
{
    TToggleAnimation animation;
    const std::int64_t c = g.ClientHeight;
    const std::int64_t y = g.OffsetY;
    const std::int64_t v = g.Range;
    const std::int64_t d = g.Delta;
    const std::int64_t top = g.RowTop;
    const std::int64_t h = g.NodeHeight;
    // Whether the node and all its new children fit in the client height at once.
    const bool fits = h + d <= c;
    if (!g.ChildrenAbove) {
        if ((fits && g.RowBottom + d <= c) || !g.AutoScrollOnExpand || !g.Advanced || top < 1) {
            // With top=100, h=20, c=500, d=600 the band under the node moves down min(380,
            // 600)=380.
            animation.First = {Clip(top + h), Clip(c), tdDown, Clip(std::min(c - (top + h), d))};
        } else {
            // The node is scrolled up to make room while the rows under it move down; with c=500,
            // top=300, h=20, d=400 the upper band moves min(221, 301)=221 and the lower one 179.
            animation.First = {0, Clip(top + h + 1), tdUp, Clip(std::min(d + top + h + 1 - c, top + 1))};
            animation.Second = {Clip(top + h + 1), Clip(c), tdDown, Clip(c - (top + h + 1))};
        }
    } else {
        // room: the new children fit above the node's row; inside: the node's bottom is on screen.
        const bool room = top - d >= 0;
        const bool inside = g.RowBottom <= c;
        if (!g.Advanced || (fits && v >= c && ((inside && room) || !g.AutoScrollOnExpand))) {
            animation.First = {0, Clip(top), tdUp, Clip(std::min(d, top))};
        } else {
            // The rows from the node down move down, those above it up.
            std::int64_t first = 0;
            std::int64_t second = -1; // -1: the upper band stays
            bool firstMoves = true;
            if (!g.AutoScrollOnExpand) {
                // Example: v=300, c=500, d=100, y=0 gives no overflow, so the first band moves 100
                // and the second stays at -1.
                first = d - y - std::max<std::int64_t>(0, v + d - c);
                if (v + d - c > 0) {
                    second = std::min(v + d - c, top);
                }
            } else {
                // Each branch picks how far the rows from the node down move; what is left of d is
                // then taken by the rows above.
                if (fits && inside && v + d > c) {
                    first = d < top ? c - v : std::llabs(top - d);
                } else if (v + d <= c) {
                    first = d;
                } else {
                    first = c - top - h;
                }
                if (v + d > c) {
                    // When the lower band cannot move, it gets tdNone and the upper band moves
                    // min(d, c); otherwise the upper band takes the rest of d, capped at top, e.g.
                    // d=300, first=120, top=400 gives 180.
                    firstMoves = first > 0;
                    second = firstMoves ? std::min(top, d - first) : std::min(d, c);
                }
            }
            // A still band keeps its rectangle; Prepare zeroes its amount.
            animation.First = {Clip(top), Clip(c), firstMoves ? tdDown : tdNone, Clip(first)};
            if (second >= 0) {
                animation.Second = {0, Clip(top), tdUp, Clip(second)};
            }
        }
    }
    // The node's row and the band's top must both lie within the client height.
    animation.FRuns = g.RowTop < g.ClientHeight && animation.First.Top <= g.ClientHeight;
    animation.Left = g.RowLeft;
    animation.Right = g.RowRight;
    animation.Prepare();
    return animation;
}

// Makes First the band that moves further, or the only one that moves, and derives Ratio so
// SecondStep can move Second in proportion; e.g. amounts 300 and 100 give a Ratio of 1/3.
void TToggleAnimation::Prepare()
{
    const bool firstMoves = First.Direction != tdNone && First.Amount > 0;
    const bool secondMoves = Second.Direction != tdNone && Second.Amount > 0;
    if ((secondMoves && !firstMoves) || (firstMoves && secondMoves && First.Amount < Second.Amount)) {
        std::swap(First, Second);
    }
    if (First.Direction == tdNone) {
        First.Amount = 0;
    }
    // Ratio stays 0 when there is no second band or First does not move, and SecondStep then
    // always answers 0.
    Ratio = Second.Direction != tdNone && First.Amount > 0 ? static_cast<double>(Second.Amount) / First.Amount : 0;
    Remainder = 0;
}

// Converts one step of the first band into the matching step of the second, carrying the rounding
// leftover so the second band's total tracks Ratio; with Ratio 1/3 and steps of 1 it yields 0, 1,
// 0 (Remainder 1, -1, 0).
int TToggleAnimation::SecondStep(int stepSize)
{
    if (stepSize <= 0 || Ratio == 0) {
        return 0;
    }
    const double exact = (stepSize + Remainder) * Ratio;
    const int amount = static_cast<int>(std::lround(exact));
    // Dividing by Ratio turns the rounding error back into first-band pixels, the unit stepSize is
    // counted in.
    Remainder = (exact - amount) / Ratio;
    return amount;
}

} // namespace qel
