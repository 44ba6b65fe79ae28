/*
 * Builds owned GDI fonts from 96-DPI heights and reads the system's message font, both its face
 * and how far the user has enlarged text; the form combines the two into its default font.
 */
#include "ui/Font.h"

#include "ui/Dpi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

TFont::TFont(const std::string& Face, int Height96, bool Bold, bool Italic) {
    LOGFONTA lf{};
    // A negative height asks for the character height rather than the cell height, scaled at the
    // DPI in effect when the font is made.
    lf.lfHeight = -Scale(Height96);
    lf.lfWeight = Bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = Italic ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = CLEARTYPE_QUALITY;
    // Truncates a longer face name to fit the fixed buffer, keeping its terminator.
    lstrcpynA(lf.lfFaceName, Face.c_str(), LF_FACESIZE);
    FHandle = CreateFontIndirectA(&lf);
}

TFont::~TFont() {
    if (FHandle)
        DeleteObject(FHandle);
}

std::string TFont::DefaultFace() {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0) &&
        metrics.lfMessageFont.lfFaceName[0])
        return metrics.lfMessageFont.lfFaceName;
    return "MS Shell Dlg 2";
}

int TFont::MessageHeight96() {
    const int design = 11;
    // At 96 DPI where the system can say so (Windows 10 1607 and later), else at the system DPI.
    using TParametersForDpi = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
    static const auto forDpi = reinterpret_cast<TParametersForDpi>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("user32.dll"), "SystemParametersInfoForDpi")));
    int height = 0;
    bool ninePoints = false; // the normal message font of the face is 9 points, not 8
    if (forDpi) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        // Asking at 96 DPI gives the height already in 96-DPI pixels.
        if (forDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, 96)) {
            height = std::abs(metrics.lfMessageFont.lfHeight);
            ninePoints = wcsncmp(metrics.lfMessageFont.lfFaceName, L"Segoe", 5) == 0;
        }
    } else {
        NONCLIENTMETRICSA metrics{};
        metrics.cbSize = sizeof(metrics);
        HDC dc = GetDC(nullptr);
        const int systemDpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
        if (dc)
            ReleaseDC(nullptr, dc);
        if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
            // Converts from the system DPI: 18 pixels at 144 DPI give 12.
            height = MulDiv(std::abs(static_cast<int>(metrics.lfMessageFont.lfHeight)), 96,
                            systemDpi > 0 ? systemDpi : 96);
            ninePoints = strncmp(metrics.lfMessageFont.lfFaceName, "Segoe", 5) == 0;
        }
    }
    // The design height grows by the factor the user has made text bigger with.
    return std::max(design, MulDiv(design, height, ninePoints ? 12 : 11));
}
