/*
 * Keeps the drawing mode in its own flag, apart from the system setting, so the mode changes only
 * when SetHighContrast is called.
 */
#include "ui/HighContrast.h"

#include <windows.h>

namespace {
bool CurrentMode = false;
}

bool SystemHighContrast() {
    HIGHCONTRASTA contrast{};
    contrast.cbSize = sizeof(contrast);
    return SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

bool HighContrast() {
    return CurrentMode;
}

void SetHighContrast(bool On) {
    CurrentMode = On;
}
