#include "pictures/Canvas.h"

#include <algorithm>
#include <cmath>

TColour Rgb(unsigned Red, unsigned Green, unsigned Blue, double Alpha) {
    return {Red / 255.0, Green / 255.0, Blue / 255.0, Alpha};
}

TColour Mix(const TColour& From, const TColour& To, double T) {
    auto L = [T](double A, double B) { return A + (B - A) * T; };
    return {L(From.Red, To.Red), L(From.Green, To.Green), L(From.Blue, To.Blue),
            L(From.Alpha, To.Alpha)};
}

namespace {

double SegmentDistance(TPoint P, TPoint A, TPoint B) {
    const double Dx = B.X - A.X, Dy = B.Y - A.Y;
    const double Length2 = Dx * Dx + Dy * Dy;
    double T = Length2 > 0 ? ((P.X - A.X) * Dx + (P.Y - A.Y) * Dy) / Length2 : 0.0;
    T = std::clamp(T, 0.0, 1.0);
    return std::hypot(P.X - (A.X + T * Dx), P.Y - (A.Y + T * Dy));
}

// The box around the points, widened by Margin on every side.
TShape Box(const std::vector<TPoint>& Points, double Margin) {
    TShape Shape{nullptr, 1e9, 1e9, -1e9, -1e9};
    for (const TPoint& P : Points) {
        Shape.Left = std::min(Shape.Left, P.X - Margin);
        Shape.Top = std::min(Shape.Top, P.Y - Margin);
        Shape.Right = std::max(Shape.Right, P.X + Margin);
        Shape.Bottom = std::max(Shape.Bottom, P.Y + Margin);
    }
    return Shape;
}

} // namespace

TShape Everywhere() {
    return {[](double, double) { return true; }, -1e9, -1e9, 1e9, 1e9};
}

TShape Disc(TPoint Centre, double Radius) {
    return {[=](double X, double Y) { return std::hypot(X - Centre.X, Y - Centre.Y) <= Radius; },
            Centre.X - Radius, Centre.Y - Radius, Centre.X + Radius, Centre.Y + Radius};
}

TShape Ring(TPoint Centre, double OuterRadius, double InnerRadius) {
    return {[=](double X, double Y) {
                const double D = std::hypot(X - Centre.X, Y - Centre.Y);
                return D <= OuterRadius && D >= InnerRadius;
            },
            Centre.X - OuterRadius, Centre.Y - OuterRadius, Centre.X + OuterRadius,
            Centre.Y + OuterRadius};
}

TShape EllipseOutline(TPoint Centre, double HalfWidth, double HalfHeight, double Width) {
    auto Inside = [=](double X, double Y) {
        const double Dx = X - Centre.X, Dy = Y - Centre.Y;
        const double D = std::hypot(Dx / HalfWidth, Dy / HalfHeight);
        // Distance to the outline, approximated by the gradient of the implicit form.
        const double Gx = Dx / (HalfWidth * HalfWidth), Gy = Dy / (HalfHeight * HalfHeight);
        const double Gradient = std::hypot(Gx, Gy);
        if (Gradient == 0)
            return false;
        return std::abs(D * D - 1) / (2 * Gradient) <= Width / 2;
    };
    return {Inside, Centre.X - HalfWidth - Width, Centre.Y - HalfHeight - Width,
            Centre.X + HalfWidth + Width, Centre.Y + HalfHeight + Width};
}

TShape Stroke(TPoint From, TPoint To, double Width) {
    return Polyline({From, To}, Width);
}

TShape Polyline(const std::vector<TPoint>& Points, double Width) {
    TShape Shape = Box(Points, Width / 2);
    Shape.Inside = [=](double X, double Y) {
        for (std::size_t I = 1; I < Points.size(); ++I)
            if (SegmentDistance({X, Y}, Points[I - 1], Points[I]) <= Width / 2)
                return true;
        return false;
    };
    return Shape;
}

TShape Polygon(const std::vector<TPoint>& Points) {
    TShape Shape = Box(Points, 0);
    Shape.Inside = [=](double X, double Y) {
        bool Inside = false;
        for (std::size_t I = 0, J = Points.size() - 1; I < Points.size(); J = I++) {
            const TPoint A = Points[I], B = Points[J];
            if ((A.Y > Y) != (B.Y > Y) && X < (B.X - A.X) * (Y - A.Y) / (B.Y - A.Y) + A.X)
                Inside = !Inside;
        }
        return Inside;
    };
    return Shape;
}

TShape RoundRect(double Left, double Top, double Right, double Bottom, double Radius) {
    auto Inside = [=](double X, double Y) {
        if (X < Left || X > Right || Y < Top || Y > Bottom)
            return false;
        const double Cx = std::clamp(X, Left + Radius, Right - Radius);
        const double Cy = std::clamp(Y, Top + Radius, Bottom - Radius);
        return std::hypot(X - Cx, Y - Cy) <= Radius;
    };
    return {Inside, Left, Top, Right, Bottom};
}

TShape Intersection(TShape A, TShape B) {
    return {[=](double X, double Y) { return A(X, Y) && B(X, Y); }, std::max(A.Left, B.Left),
            std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
}

void TCanvas::Fill(const TShape& Shape, const TColour& Colour) {
    Fill(Shape, [&Colour](double, double) { return Colour; });
}

void TCanvas::Fill(const TShape& Shape, const std::function<TColour(double X, double Y)>& Colour) {
    constexpr int kSamples = 4;
    // Only the pixels that the shape's box touches.
    auto Clip = [](double Value, int Limit) {
        return static_cast<int>(std::clamp(Value, 0.0, static_cast<double>(Limit)));
    };
    const int X0 = Clip(std::floor(Shape.Left), FTarget.Width);
    const int X1 = Clip(std::ceil(Shape.Right), FTarget.Width);
    const int Y0 = Clip(std::floor(Shape.Top), FTarget.Height);
    const int Y1 = Clip(std::ceil(Shape.Bottom), FTarget.Height);
    for (int Y = Y0; Y < Y1; ++Y)
        for (int X = X0; X < X1; ++X) {
            int Hits = 0;
            for (int Sy = 0; Sy < kSamples; ++Sy)
                for (int Sx = 0; Sx < kSamples; ++Sx)
                    Hits += Shape(X + (Sx + 0.5) / kSamples, Y + (Sy + 0.5) / kSamples);
            if (Hits == 0)
                continue;
            const TColour C = Colour(X + 0.5, Y + 0.5);
            const double A = std::clamp(C.Alpha, 0.0, 1.0) * Hits / (kSamples * kSamples);
            std::uint32_t& P = FTarget.At(X, Y);
            auto Over = [A](double Source, unsigned Back) {
                const double V = std::clamp(Source, 0.0, 1.0) * 255 * A + Back * (1 - A);
                return static_cast<unsigned>(std::lround(std::clamp(V, 0.0, 255.0)));
            };
            P = PackBGRA(Over(C.Red, RedOf(P)), Over(C.Green, GreenOf(P)), Over(C.Blue, BlueOf(P)),
                         Over(1.0, AlphaOf(P)));
        }
}
