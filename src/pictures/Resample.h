#pragma once
// Lanczos-3 windowed-sinc resampling of a picture to another size.

#include "pictures/Pixels.h"

// Source scaled to NewWidth x NewHeight, width and height independently (the aspect ratio is
// not kept). Separable: rows first, then columns, each channel (alpha included) on its own;
// the filter's support is 3 source pixels, widened by the factor when shrinking. Throws
// ESetupError when a size is not positive or Source is empty; Source stays unchanged.
TPixels ResampleLanczos3(const TPixels& Source, int NewWidth, int NewHeight);
