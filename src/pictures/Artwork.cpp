/*
 * Draws the wizard's pictures in code. Each function makes a TPixels, wraps it in a TCanvas and
 * fills shapes one after another, so each later fill lies over the earlier ones. Letters and
 * speech bubbles of the banner come from helpers that map unit-box strokes onto a rectangle.
 * ButtonGlyph hands its finished picture to Greyed when the button is disabled.
 */
#include "pictures/Artwork.h"

#include "pictures/Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Letters of the banner as strokes in a unit box (0,0)-(1,1).
std::vector<std::vector<TPoint>> LetterStrokes(char Letter) {
    // Each inner list is one polyline; any letter other than 'A' or 'Z' yields no strokes, so
    // DrawLetter draws nothing for it.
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
    // Each stroke point is scaled into the box: the apex (0.5, 0) of 'A' at Left 28, Top 168,
    // Width 20 lands on (38, 168).
    for (const auto& line : LetterStrokes(Letter)) {
        std::vector<TPoint> points;
        for (const TPoint& p : line)
            points.push_back({Left + p.X * Width, Top + p.Y * Height});
        Canvas.Fill(Polyline(points, Pen), Colour);
    }
}

// A rounded speech bubble with its tail pointing down to the left or right.
void DrawBubble(TCanvas& Canvas, double Left, double Top, double Right, double Bottom,
                bool TailLeft, const TColour& Colour) {
    Canvas.Fill(RoundRect(Left, Top, Right, Bottom, 8), Colour);
    // The tail's base is centred 10 pixels in from the side and its tip 4 in; for Left 14 the base
    // runs from 19 to 29 and the tip sits at (18, Bottom + 10).
    const double base = TailLeft ? Left + 10 : Right - 10;
    const double tip = TailLeft ? Left + 4 : Right - 4;
    // The base sits 1 pixel above Bottom so the tail overlaps the bubble and leaves no seam.
    Canvas.Fill(Polygon({{base - 5, Bottom - 1}, {base + 5, Bottom - 1}, {tip, Bottom + 10}}),
                Colour);
}

} // namespace

TPixels WizardBanner() {
    // PackBGRA defaults alpha to 255, so the banner starts opaque black before the gradient covers
    // it.
    TPixels banner(kBannerWidth, kBannerHeight, PackBGRA(0, 0, 0));
    TCanvas canvas(banner);

    // Night blue at the top to sea green at the bottom.
    const TColour top = Rgb(18, 38, 92), bottom = Rgb(24, 128, 134);
    canvas.Fill(Everywhere(),
                [&](double, double Y) { return Mix(top, bottom, Y / kBannerHeight); });

    // A soft glow behind the globe.
    const TPoint centre{60, 96};
    // Six discs of 5% opacity with radii 70 down to 45 stack up, so a point within 45 of the
    // centre gets all six layers and the glow fades outward.
    for (int i = 6; i >= 1; --i)
        canvas.Fill(Disc(centre, 40 + i * 5), Rgb(120, 190, 255, 0.05));

    // The globe: a shaded disc with meridians and parallels.
    const TColour light = Rgb(110, 186, 240), deep = Rgb(30, 88, 170);
    canvas.Fill(Disc(centre, 40), [&](double X, double Y) {
        // The shading is measured from a light spot 14 pixels up and left of the centre, over 70
        // and capped at 1; at the centre itself d is about 0.28.
        const double d = std::hypot(X - (centre.X - 14), Y - (centre.Y - 14)) / 70;
        return Mix(light, deep, std::min(d, 1.0));
    });
    const TColour grid = Rgb(235, 245, 255, 0.7);
    // Radius 40.5 matches the rim's outer edge, so the grid lines are cut off under the rim drawn
    // last.
    const TShape inGlobe = Disc(centre, 40.5);
    for (double halfWidth : {14.0, 28.0, 40.0})
        canvas.Fill(Intersection(EllipseOutline(centre, halfWidth, 40, 1.3), inGlobe), grid);
    canvas.Fill(Stroke({centre.X, centre.Y - 40}, {centre.X, centre.Y + 40}, 1.3), grid);
    for (double dy : {-26.0, -13.0, 0.0, 13.0, 26.0}) {
        // The chord's half-length at height dy: for dy 26 it is sqrt(924), about 30.4.
        const double half = std::sqrt(40.0 * 40.0 - dy * dy);
        canvas.Fill(Stroke({centre.X - half, centre.Y + dy}, {centre.X + half, centre.Y + dy}, 1.3),
                    grid);
    }
    canvas.Fill(Ring(centre, 40.5, 39), Rgb(235, 245, 255, 0.9));

    // Two speech bubbles, one letter each: a text turning into another language.
    const TColour paper = Rgb(250, 250, 244), ink = Rgb(22, 60, 120);
    DrawBubble(canvas, 14, 160, 62, 198, true, paper);
    DrawLetter(canvas, 'A', 28, 168, 20, 22, 3.2, ink);
    // The second bubble is drawn after the first, so it lies over the first bubble's tail, which
    // reaches down to 208.
    DrawBubble(canvas, 58, 206, 106, 244, false, Rgb(255, 214, 90));
    DrawLetter(canvas, 'Z', 73, 214, 18, 22, 3.2, Rgb(120, 60, 10));

    // A few stars.
    for (TPoint star : {TPoint{14, 18}, TPoint{104, 30}, TPoint{22, 140}, TPoint{100, 150},
                        TPoint{30, 254}, TPoint{92, 12}})
        canvas.Fill(Disc(star, 1.3), Rgb(255, 255, 255, 0.8));
    return banner;
}

TPixels ButtonGlyph(TButtonGlyph Glyph, bool Enabled) {
    // The picture starts all zero, fully transparent, so only the filled shapes show.
    TPixels picture(kGlyphSize, kGlyphSize);
    TCanvas canvas(picture);
    const TPoint centre{9, 9};
    const TColour blue = Rgb(70, 140, 235), darkBlue = Rgb(20, 60, 150);
    auto shaded = [](TColour Upper, TColour Lower) {
        return [=](double, double Y) { return Mix(Upper, Lower, Y / kGlyphSize); };
    };
    switch (Glyph) {
    case TButtonGlyph::Close:
        canvas.Fill(Disc(centre, 8), Rgb(255, 255, 255));
        canvas.Fill(Ring(centre, 8, 5.6), shaded(Rgb(235, 40, 40), Rgb(170, 10, 10)));
        // The diagonal bar is clipped to radius 6, just inside the ring's inner edge at 5.6, so
        // its ends tuck under the ring.
        canvas.Fill(Intersection(Stroke({4, 4}, {14, 14}, 2.6), Disc(centre, 6)), Rgb(200, 20, 20));
        break;
    case TButtonGlyph::Back:
    case TButtonGlyph::Next: {
        const bool left = Glyph == TButtonGlyph::Back;
        const std::vector<TPoint> triangle =
            left ? std::vector<TPoint>{{3, 9}, {14, 2.5}, {14, 15.5}}
                 : std::vector<TPoint>{{15, 9}, {4, 2.5}, {4, 15.5}};
        canvas.Fill(Polygon(triangle), shaded(Rgb(120, 180, 255), blue));
        auto outline = triangle;
        // Repeating the first point closes the outline around all three sides.
        outline.push_back(triangle.front());
        canvas.Fill(Polyline(outline, 1.2), darkBlue);
        break;
    }
    case TButtonGlyph::Finish:
    case TButtonGlyph::CloseFinal: {
        const std::vector<TPoint> check{{3.5, 9.5}, {7.5, 13.5}, {15, 4.5}};
        if (Glyph == TButtonGlyph::Finish) {
            // A wide dark stroke under a narrower light one leaves a dark edge of 0.9 pixels on
            // each side of the check.
            canvas.Fill(Polyline(check, 4.2), Rgb(10, 100, 20));
            canvas.Fill(Polyline(check, 2.4), shaded(Rgb(90, 210, 80), Rgb(30, 150, 40)));
        } else {
            canvas.Fill(Polyline(check, 3.4), Rgb(40, 44, 52));
        }
        break;
    }
    }
    return Enabled ? picture : Greyed(picture);
}

TPixels FolderGlyph() {
    TPixels picture(kFolderGlyphSize, kFolderGlyphSize);
    TCanvas canvas(picture);
    const TColour edge = Rgb(150, 110, 20);
    // The tab behind, then the body with a lighter front flap.
    canvas.Fill(RoundRect(0.5, 1.5, 6.5, 5, 1), edge);
    canvas.Fill(RoundRect(1.5, 2.5, 5.5, 5, 0.5), Rgb(230, 180, 50));
    canvas.Fill(RoundRect(0.5, 3.5, 13.5, 12.5, 1), edge);
    canvas.Fill(RoundRect(1.5, 4.5, 12.5, 11.5, 0.5), [](double, double Y) {
        return Mix(Rgb(255, 230, 120), Rgb(240, 190, 50), (Y - 4.5) / 7);
    });
    canvas.Fill(Stroke({1.5, 6}, {12.5, 6}, 0.8), Rgb(255, 245, 190));
    return picture;
}

TPixels Greyed(const TPixels& Picture) {
    TPixels result(Picture.Width, Picture.Height);
    for (std::size_t i = 0; i < Picture.Data.size(); ++i) {
        const std::uint32_t p = Picture.Data[i];
        const unsigned alpha = AlphaOf(p);
        if (alpha == 0)
            continue;
        // Brightness of the straight colour, squeezed into light greys.
        const double luma = (0.299 * RedOf(p) + 0.587 * GreenOf(p) + 0.114 * BlueOf(p)) / alpha;
        const double grey = 120 + 100 * std::clamp(luma, 0.0, 1.0);
        // The grey is premultiplied again: grey 220 at alpha 128 becomes 110.
        const auto value = static_cast<unsigned>(std::lround(grey * alpha / 255));
        result.Data[i] = PackBGRA(value, value, value, alpha);
    }
    return result;
}
