#pragma once
// The pictures of the wizard, drawn in code. All are TPixels (premultiplied BGRA, top-down):
// the banner is opaque; the button and folder pictures are transparent around their shape
// (alpha 0 there, soft edges in between), so lay them over the button face with AlphaBlend
// (AC_SRC_ALPHA) or OverBackground before use.

#include "pictures/Pixels.h"

constexpr int kBannerWidth = 120, kBannerHeight = 264;
constexpr int kGlyphSize = 18;       // the navigation buttons' pictures
constexpr int kFolderGlyphSize = 14; // the Browse button's picture

// The wizard's vertical banner, 120 x 264, fully opaque.
TPixels WizardBanner();

enum class TButtonGlyph {
    Close,      // red prohibition sign
    Back,       // blue triangle pointing left
    Next,       // blue triangle pointing right
    Finish,     // green check mark
    CloseFinal, // dark check mark: the close button of the last page
};

// The 18 x 18 picture of a navigation button; Enabled false gives its greyed image.
TPixels ButtonGlyph(TButtonGlyph Glyph, bool Enabled = true);

// The 14 x 14 yellow folder of the Browse button.
TPixels FolderGlyph();

// A picture's disabled look: each pixel turned into a light grey of its brightness, with its
// transparency kept.
TPixels Greyed(const TPixels& Picture);
