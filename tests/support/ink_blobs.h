// Connected groups of inked pixels and the direction each one runs in: for
// tests that measure how far glyphs, and the line they stand on, are turned.
#pragma once

#include <functional>
#include <vector>

namespace qeltest {

struct InkBlob {
    double CentreX = 0;
    double CentreY = 0;
    // Direction of the blob's longest extent, degrees counter-clockwise
    // from the x axis with y growing upward on screen, in [0, 180).
    double AxisDegrees = 0;
    int Pixels = 0;
};

// Blobs of pixels for which inked holds, joined through their eight
// neighbours, from left to right by centre.
std::vector<InkBlob> FindInkBlobs(int width, int height, const std::function<bool(int x, int y)>& inked);

// Direction from one centre to another, degrees counter-clockwise, in (-180, 180].
double DegreesBetween(const InkBlob& from, const InkBlob& to);

// How far two axis directions lie apart, taken modulo 180 degrees.
double AxisDifference(double a, double b);

} // namespace qeltest
