#pragma once
// Anti-aliased painting of simple shapes onto a TPixels, for the pictures the program draws
// itself. Coordinates are in pixels; pixel (X, Y) covers the square from (X, Y) to (X+1, Y+1).

#include "pictures/Pixels.h"

#include <functional>
#include <vector>

// A straight (not premultiplied) colour with channels and opacity from 0 to 1.
struct TColour {
    double Red = 0, Green = 0, Blue = 0, Alpha = 1;
};
// A colour from 8-bit channels and an opacity from 0 to 1.
TColour Rgb(unsigned Red, unsigned Green, unsigned Blue, double Alpha = 1.0);
// The colour From + (To - From) * T, channel by channel.
TColour Mix(const TColour& From, const TColour& To, double T);

struct TPoint {
    double X = 0, Y = 0;
};

// The painter's samples per pixel: 4 x 4, at (X + (i + 0.5) / 4, Y + (j + 0.5) / 4).
constexpr int kSamplesPerSide = 4;
constexpr int kSamplesPerPixel = kSamplesPerSide * kSamplesPerSide;

// A shape: Inside is true for the points that lie inside it, all of which lie within the box
// (the painter samples only the pixels that the box touches). Cover, when a shape has it,
// tells from the pixel's place alone that none of its samples lies inside (0) or all do
// (kSamplesPerPixel), and gives -1 when it cannot: it answers only where Inside would give the
// same at every sample, so the painter skips the samples without changing a pixel.
struct TShape {
    std::function<bool(double X, double Y)> Inside;
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    std::function<int(int X, int Y)> Cover;

    bool operator()(double X, double Y) const { return Inside(X, Y); }
};

TShape Everywhere();

TShape Disc(TPoint Centre, double Radius);
TShape Ring(TPoint Centre, double OuterRadius, double InnerRadius);
// A band of Width around the outline of the ellipse with the given half-axes.
TShape EllipseOutline(TPoint Centre, double HalfWidth, double HalfHeight, double Width);
// A thick line with round ends.
TShape Stroke(TPoint From, TPoint To, double Width);
// A thick line through the points, with round joins and ends.
TShape Polyline(const std::vector<TPoint>& Points, double Width);
TShape Polygon(const std::vector<TPoint>& Points); // even-odd rule
TShape RoundRect(double Left, double Top, double Right, double Bottom, double Radius);
TShape Intersection(TShape A, TShape B);

class TCanvas {
  public:
    explicit TCanvas(TPixels& Target) : FTarget(Target) {}

    // Lays Colour over the picture where Shape holds, weighted by the share of 4 x 4 samples
    // per pixel that fall inside (premultiplied "over").
    void Fill(const TShape& Shape, const TColour& Colour);
    // The same with a colour that depends on the place (gradients).
    void Fill(const TShape& Shape, const std::function<TColour(double X, double Y)>& Colour);

  private:
    TPixels& FTarget;
};
