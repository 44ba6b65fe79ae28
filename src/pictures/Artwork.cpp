#include "pictures/Artwork.h"

#include "pictures/Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Letters of the banner as strokes in a unit box (0,0)-(1,1).
std::vector<std::vector<TPoint>> LetterStrokes(char Letter) {
    switch (Letter) {
    case 'A':
        return {{{0, 1}, {0.5, 0}, {1, 1}}, {{0.22, 0.62}, {0.78, 0.62}}};
    case 'Z':
        return {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
    default:
        return {};
    }
}

void DrawLetter(TCanvas& Canvas, char Letter, double Left, double Top, double Width, double Height,
                double Pen, const TColour& Colour) {
    for (const auto& Line : LetterStrokes(Letter)) {
        std::vector<TPoint> Points;
        for (const TPoint& P : Line)
            Points.push_back({Left + P.X * Width, Top + P.Y * Height});
        Canvas.Fill(Polyline(Points, Pen), Colour);
    }
}

// A rounded speech bubble with its tail pointing down to the left or right.
void DrawBubble(TCanvas& Canvas, double Left, double Top, double Right, double Bottom,
                bool TailLeft, const TColour& Colour) {
    Canvas.Fill(RoundRect(Left, Top, Right, Bottom, 8), Colour);
    const double Base = TailLeft ? Left + 10 : Right - 10;
    const double Tip = TailLeft ? Left + 4 : Right - 4;
    Canvas.Fill(Polygon({{Base - 5, Bottom - 1}, {Base + 5, Bottom - 1}, {Tip, Bottom + 10}}),
                Colour);
}

} // namespace

TPixels WizardBanner() {
    TPixels Banner(kBannerWidth, kBannerHeight, PackBGRA(0, 0, 0));
    TCanvas Canvas(Banner);

    // Night blue at the top to sea green at the bottom.
    const TColour Top = Rgb(18, 38, 92), Bottom = Rgb(24, 128, 134);
    Canvas.Fill(Everywhere(),
                [&](double, double Y) { return Mix(Top, Bottom, Y / kBannerHeight); });

    // A soft glow behind the globe.
    const TPoint Centre{60, 96};
    for (int I = 6; I >= 1; --I)
        Canvas.Fill(Disc(Centre, 40 + I * 5), Rgb(120, 190, 255, 0.05));

    // The globe: a shaded disc with meridians and parallels.
    const TColour Light = Rgb(110, 186, 240), Deep = Rgb(30, 88, 170);
    Canvas.Fill(Disc(Centre, 40), [&](double X, double Y) {
        const double D = std::hypot(X - (Centre.X - 14), Y - (Centre.Y - 14)) / 70;
        return Mix(Light, Deep, std::min(D, 1.0));
    });
    const TColour Grid = Rgb(235, 245, 255, 0.7);
    const TShape InGlobe = Disc(Centre, 40.5);
    for (double HalfWidth : {14.0, 28.0, 40.0})
        Canvas.Fill(Intersection(EllipseOutline(Centre, HalfWidth, 40, 1.3), InGlobe), Grid);
    Canvas.Fill(Stroke({Centre.X, Centre.Y - 40}, {Centre.X, Centre.Y + 40}, 1.3), Grid);
    for (double Dy : {-26.0, -13.0, 0.0, 13.0, 26.0}) {
        const double Half = std::sqrt(40.0 * 40.0 - Dy * Dy);
        Canvas.Fill(Stroke({Centre.X - Half, Centre.Y + Dy}, {Centre.X + Half, Centre.Y + Dy}, 1.3),
                    Grid);
    }
    Canvas.Fill(Ring(Centre, 40.5, 39), Rgb(235, 245, 255, 0.9));

    // Two speech bubbles, one letter each: a text turning into another language.
    const TColour Paper = Rgb(250, 250, 244), Ink = Rgb(22, 60, 120);
    DrawBubble(Canvas, 14, 160, 62, 198, true, Paper);
    DrawLetter(Canvas, 'A', 28, 168, 20, 22, 3.2, Ink);
    DrawBubble(Canvas, 58, 206, 106, 244, false, Rgb(255, 214, 90));
    DrawLetter(Canvas, 'Z', 73, 214, 18, 22, 3.2, Rgb(120, 60, 10));

    // A few stars.
    for (TPoint Star : {TPoint{14, 18}, TPoint{104, 30}, TPoint{22, 140}, TPoint{100, 150},
                        TPoint{30, 254}, TPoint{92, 12}})
        Canvas.Fill(Disc(Star, 1.3), Rgb(255, 255, 255, 0.8));
    return Banner;
}

TPixels ButtonGlyph(TButtonGlyph Glyph, bool Enabled) {
    TPixels Picture(kGlyphSize, kGlyphSize);
    TCanvas Canvas(Picture);
    const TPoint Centre{9, 9};
    const TColour Blue = Rgb(70, 140, 235), DarkBlue = Rgb(20, 60, 150);
    auto Shaded = [](TColour Upper, TColour Lower) {
        return [=](double, double Y) { return Mix(Upper, Lower, Y / kGlyphSize); };
    };
    switch (Glyph) {
    case TButtonGlyph::Close:
        Canvas.Fill(Disc(Centre, 8), Rgb(255, 255, 255));
        Canvas.Fill(Ring(Centre, 8, 5.6), Shaded(Rgb(235, 40, 40), Rgb(170, 10, 10)));
        Canvas.Fill(Intersection(Stroke({4, 4}, {14, 14}, 2.6), Disc(Centre, 6)), Rgb(200, 20, 20));
        break;
    case TButtonGlyph::Back:
    case TButtonGlyph::Next: {
        const bool Left = Glyph == TButtonGlyph::Back;
        const std::vector<TPoint> Triangle =
            Left ? std::vector<TPoint>{{3, 9}, {14, 2.5}, {14, 15.5}}
                 : std::vector<TPoint>{{15, 9}, {4, 2.5}, {4, 15.5}};
        Canvas.Fill(Polygon(Triangle), Shaded(Rgb(120, 180, 255), Blue));
        auto Outline = Triangle;
        Outline.push_back(Triangle.front());
        Canvas.Fill(Polyline(Outline, 1.2), DarkBlue);
        break;
    }
    case TButtonGlyph::Finish:
    case TButtonGlyph::CloseFinal: {
        const std::vector<TPoint> Check{{3.5, 9.5}, {7.5, 13.5}, {15, 4.5}};
        if (Glyph == TButtonGlyph::Finish) {
            Canvas.Fill(Polyline(Check, 4.2), Rgb(10, 100, 20));
            Canvas.Fill(Polyline(Check, 2.4), Shaded(Rgb(90, 210, 80), Rgb(30, 150, 40)));
        } else {
            Canvas.Fill(Polyline(Check, 3.4), Rgb(40, 44, 52));
        }
        break;
    }
    }
    return Enabled ? Picture : Greyed(Picture);
}

TPixels FolderGlyph() {
    TPixels Picture(kFolderGlyphSize, kFolderGlyphSize);
    TCanvas Canvas(Picture);
    const TColour Edge = Rgb(150, 110, 20);
    // The tab behind, then the body with a lighter front flap.
    Canvas.Fill(RoundRect(0.5, 1.5, 6.5, 5, 1), Edge);
    Canvas.Fill(RoundRect(1.5, 2.5, 5.5, 5, 0.5), Rgb(230, 180, 50));
    Canvas.Fill(RoundRect(0.5, 3.5, 13.5, 12.5, 1), Edge);
    Canvas.Fill(RoundRect(1.5, 4.5, 12.5, 11.5, 0.5), [](double, double Y) {
        return Mix(Rgb(255, 230, 120), Rgb(240, 190, 50), (Y - 4.5) / 7);
    });
    Canvas.Fill(Stroke({1.5, 6}, {12.5, 6}, 0.8), Rgb(255, 245, 190));
    return Picture;
}

TPixels Greyed(const TPixels& Picture) {
    TPixels Result(Picture.Width, Picture.Height);
    for (std::size_t I = 0; I < Picture.Data.size(); ++I) {
        const std::uint32_t P = Picture.Data[I];
        const unsigned Alpha = AlphaOf(P);
        if (Alpha == 0)
            continue;
        // Brightness of the straight colour, squeezed into light greys.
        const double Luma = (0.299 * RedOf(P) + 0.587 * GreenOf(P) + 0.114 * BlueOf(P)) / Alpha;
        const double Grey = 120 + 100 * std::clamp(Luma, 0.0, 1.0);
        const auto Value = static_cast<unsigned>(std::lround(Grey * Alpha / 255));
        Result.Data[I] = PackBGRA(Value, Value, Value, Alpha);
    }
    return Result;
}
