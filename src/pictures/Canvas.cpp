#include "pictures/Canvas.h"

#include <algorithm>
#include <cmath>

TColour Rgb(unsigned Red, unsigned Green, unsigned Blue, double Alpha) {
    return {Red / 255.0, Green / 255.0, Blue / 255.0, Alpha};
}

TColour Mix(const TColour& From, const TColour& To, double T) {
    auto along = [T](double A, double B) { return A + (B - A) * T; };
    return {along(From.Red, To.Red), along(From.Green, To.Green), along(From.Blue, To.Blue),
            along(From.Alpha, To.Alpha)};
}

namespace {

// How far a sample lies from its pixel's centre at most (0.375 on each axis), with room for
// rounding: a distance from the centre that clears a limit by this much clears it at every
// sample, distances being 1-Lipschitz.
constexpr double kSampleReach = 0.375 * 1.4142135623730951 + 1e-9;

// Cover for a shape "distance to something <= Limit", from the distance at the pixel's centre.
int CoverWithin(double CentreDistance, double Limit) {
    if (CentreDistance + kSampleReach < Limit)
        return kSamplesPerPixel;
    if (CentreDistance - kSampleReach > Limit)
        return 0;
    return -1;
}

// CoverWithin for the distance from Centre, with its square compared instead of taking a root:
// the slack on both sides keeps the answers on the safe side of rounding.
int CoverWithinRadius(double X, double Y, TPoint Centre, double Limit) {
    const double dx = X - Centre.X, dy = Y - Centre.Y;
    const double square = dx * dx + dy * dy;
    const double near = Limit - kSampleReach, far = Limit + kSampleReach;
    if (near > 0 && square < near * near * (1 - 1e-12))
        return kSamplesPerPixel;
    if (square > far * far * (1 + 1e-12))
        return 0;
    return -1;
}

double SegmentDistance(TPoint P, TPoint A, TPoint B) {
    const double dx = B.X - A.X, dy = B.Y - A.Y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((P.X - A.X) * dx + (P.Y - A.Y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(P.X - (A.X + t * dx), P.Y - (A.Y + t * dy));
}

// The box around the points, widened by Margin on every side.
TShape Box(const std::vector<TPoint>& Points, double Margin) {
    TShape shape{nullptr, 1e9, 1e9, -1e9, -1e9, nullptr};
    for (const TPoint& p : Points) {
        shape.Left = std::min(shape.Left, p.X - Margin);
        shape.Top = std::min(shape.Top, p.Y - Margin);
        shape.Right = std::max(shape.Right, p.X + Margin);
        shape.Bottom = std::max(shape.Bottom, p.Y + Margin);
    }
    return shape;
}

} // namespace

TShape Everywhere() {
    return {[](double, double) { return true; },      -1e9, -1e9, 1e9, 1e9,
            [](int, int) { return kSamplesPerPixel; }};
}

TShape Disc(TPoint Centre, double Radius) {
    return {[=](double X, double Y) { return std::hypot(X - Centre.X, Y - Centre.Y) <= Radius; },
            Centre.X - Radius,
            Centre.Y - Radius,
            Centre.X + Radius,
            Centre.Y + Radius,
            [=](int X, int Y) { return CoverWithinRadius(X + 0.5, Y + 0.5, Centre, Radius); }};
}

TShape Ring(TPoint Centre, double OuterRadius, double InnerRadius) {
    return {[=](double X, double Y) {
                const double d = std::hypot(X - Centre.X, Y - Centre.Y);
                return d <= OuterRadius && d >= InnerRadius;
            },
            Centre.X - OuterRadius,
            Centre.Y - OuterRadius,
            Centre.X + OuterRadius,
            Centre.Y + OuterRadius,
            [=](int X, int Y) {
                const int outer = CoverWithinRadius(X + 0.5, Y + 0.5, Centre, OuterRadius);
                const int inner =
                    CoverWithinRadius(X + 0.5, Y + 0.5, Centre, InnerRadius); // the hole
                if (outer == 0 || inner == kSamplesPerPixel)
                    return 0;
                if (outer == kSamplesPerPixel && inner == 0)
                    return kSamplesPerPixel;
                return -1;
            }};
}

TShape EllipseOutline(TPoint Centre, double HalfWidth, double HalfHeight, double Width) {
    auto inside = [=](double X, double Y) {
        const double dx = X - Centre.X, dy = Y - Centre.Y;
        const double d = std::hypot(dx / HalfWidth, dy / HalfHeight);
        // Distance to the outline, approximated by the gradient of the implicit form.
        const double gx = dx / (HalfWidth * HalfWidth), gy = dy / (HalfHeight * HalfHeight);
        const double gradient = std::hypot(gx, gy);
        if (gradient == 0)
            return false;
        return std::abs(d * d - 1) / (2 * gradient) <= Width / 2;
    };
    // No sample of a pixel lies in the band when, over the square of its samples, the least
    // |d * d - 1| divided by twice the greatest gradient still exceeds half the width.
    auto cover = [=](int X, int Y) {
        auto range = [](double From, double To, double Scale, double& Least, double& Most) {
            const double a = From / Scale, b = To / Scale; // the axis' share, squared below
            Most = std::max(a * a, b * b);
            Least = (From <= 0 && To >= 0) ? 0.0 : std::min(a * a, b * b);
        };
        const double x0 = X + 0.125 - Centre.X, x1 = X + 0.875 - Centre.X;
        const double y0 = Y + 0.125 - Centre.Y, y1 = Y + 0.875 - Centre.Y;
        double dxLeast, dxMost, dyLeast, dyMost, gxLeast, gxMost, gyLeast, gyMost;
        range(x0, x1, HalfWidth, dxLeast, dxMost);
        range(y0, y1, HalfHeight, dyLeast, dyMost);
        range(x0, x1, HalfWidth * HalfWidth, gxLeast, gxMost);
        range(y0, y1, HalfHeight * HalfHeight, gyLeast, gyMost);
        const double least = dxLeast + dyLeast - 1, most = dxMost + dyMost - 1;
        const double gap = least > 0 ? least : (most < 0 ? -most : 0.0);
        const double gradient = std::sqrt(gxMost + gyMost);
        return gap > 0 && gap / (2 * gradient) > Width / 2 * (1 + 1e-9) + 1e-9 ? 0 : -1;
    };
    return {inside,
            Centre.X - HalfWidth - Width,
            Centre.Y - HalfHeight - Width,
            Centre.X + HalfWidth + Width,
            Centre.Y + HalfHeight + Width,
            cover};
}

TShape Stroke(TPoint From, TPoint To, double Width) {
    return Polyline({From, To}, Width);
}

TShape Polyline(const std::vector<TPoint>& Points, double Width) {
    TShape shape = Box(Points, Width / 2);
    shape.Inside = [=](double X, double Y) {
        for (std::size_t i = 1; i < Points.size(); ++i)
            if (SegmentDistance({X, Y}, Points[i - 1], Points[i]) <= Width / 2)
                return true;
        return false;
    };
    shape.Cover = [=](int X, int Y) {
        double nearest = 1e300;
        for (std::size_t i = 1; i < Points.size(); ++i)
            nearest =
                std::min(nearest, SegmentDistance({X + 0.5, Y + 0.5}, Points[i - 1], Points[i]));
        return Points.size() < 2 ? 0 : CoverWithin(nearest, Width / 2);
    };
    return shape;
}

TShape Polygon(const std::vector<TPoint>& Points) {
    TShape shape = Box(Points, 0);
    shape.Inside = [=](double X, double Y) {
        bool inside = false;
        for (std::size_t i = 0, j = Points.size() - 1; i < Points.size(); j = i++) {
            const TPoint a = Points[i], b = Points[j];
            if ((a.Y > Y) != (b.Y > Y) && X < (b.X - a.X) * (Y - a.Y) / (b.Y - a.Y) + a.X)
                inside = !inside;
        }
        return inside;
    };
    return shape;
}

TShape RoundRect(double Left, double Top, double Right, double Bottom, double Radius) {
    auto inside = [=](double X, double Y) {
        if (X < Left || X > Right || Y < Top || Y > Bottom)
            return false;
        const double cx = std::clamp(X, Left + Radius, Right - Radius);
        const double cy = std::clamp(Y, Top + Radius, Bottom - Radius);
        return std::hypot(X - cx, Y - cy) <= Radius;
    };
    // Inside is the set of points within Radius of the inner rectangle, when that is one.
    auto cover = [=](int X, int Y) {
        if (Left + Radius > Right - Radius || Top + Radius > Bottom - Radius)
            return -1;
        const double x = X + 0.5, y = Y + 0.5;
        const double dx = std::max({Left + Radius - x, 0.0, x - (Right - Radius)});
        const double dy = std::max({Top + Radius - y, 0.0, y - (Bottom - Radius)});
        return CoverWithin(std::hypot(dx, dy), Radius);
    };
    return {inside, Left, Top, Right, Bottom, cover};
}

TShape Intersection(TShape A, TShape B) {
    auto cover = [=](int X, int Y) {
        const int a = A.Cover ? A.Cover(X, Y) : -1;
        if (a == 0)
            return 0;
        const int b = B.Cover ? B.Cover(X, Y) : -1;
        if (b == 0)
            return 0;
        return a == kSamplesPerPixel && b == kSamplesPerPixel ? kSamplesPerPixel : -1;
    };
    return {[=](double X, double Y) { return A(X, Y) && B(X, Y); },
            std::max(A.Left, B.Left),
            std::max(A.Top, B.Top),
            std::min(A.Right, B.Right),
            std::min(A.Bottom, B.Bottom),
            cover};
}

namespace {

// The painting of both Fill overloads; a plain colour is passed as a callable the compiler can
// see through, a gradient as its function object.
template <class ColourAt> void FillShape(TPixels& Target, const TShape& Shape, ColourAt&& Colour) {
    constexpr int kSamples = kSamplesPerSide;
    // Only the pixels that the shape's box touches.
    auto clip = [](double Value, int Limit) {
        return static_cast<int>(std::clamp(Value, 0.0, static_cast<double>(Limit)));
    };
    const int x0 = clip(std::floor(Shape.Left), Target.Width);
    const int x1 = clip(std::ceil(Shape.Right), Target.Width);
    const int y0 = clip(std::floor(Shape.Top), Target.Height);
    const int y1 = clip(std::ceil(Shape.Bottom), Target.Height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int hits = Shape.Cover ? Shape.Cover(x, y) : -1;
            if (hits < 0) {
                hits = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                        hits += Shape(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
            }
            if (hits == 0)
                continue;
            const TColour c = Colour(x + 0.5, y + 0.5);
            const double a = std::clamp(c.Alpha, 0.0, 1.0) * hits / (kSamples * kSamples);
            std::uint32_t& p = Target.At(x, y);
            auto over = [a](double Source, unsigned Back) {
                const double v = std::clamp(Source, 0.0, 1.0) * 255 * a + Back * (1 - a);
                // Rounds half up, as lround does for these non-negative values.
                return static_cast<unsigned>(std::clamp(v, 0.0, 255.0) + 0.5);
            };
            p = PackBGRA(over(c.Red, RedOf(p)), over(c.Green, GreenOf(p)), over(c.Blue, BlueOf(p)),
                         over(1.0, AlphaOf(p)));
        }
}

} // namespace

void TCanvas::Fill(const TShape& Shape, const TColour& Colour) {
    FillShape(FTarget, Shape, [&Colour](double, double) { return Colour; });
}

void TCanvas::Fill(const TShape& Shape, const std::function<TColour(double X, double Y)>& Colour) {
    FillShape(FTarget, Shape, Colour);
}
