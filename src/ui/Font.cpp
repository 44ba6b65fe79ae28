#include "ui/Font.h"

#include "ui/Dpi.h"

TFont::TFont(const std::string& Face, int Height96, bool Bold, bool Italic) {
    LOGFONTA lf{};
    lf.lfHeight = -Scale(Height96);
    lf.lfWeight = Bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = Italic ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = CLEARTYPE_QUALITY;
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
