#pragma once
// An owned GDI font.

#include <string>

#include <windows.h>

class TFont {
  public:
    TFont() = default;
    // Face and character height in 96-DPI pixels (scaled to the system DPI).
    TFont(const std::string& Face, int Height96, bool Bold = false, bool Italic = false);
    ~TFont();
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;
    HFONT Handle() const { return FHandle; }

    // The face of the system's message font at 8 points: a text height of 13 pixels at 96 DPI.
    static std::string DefaultFace();
    // The character height of the system's message font in 96-DPI pixels, at least 11: larger
    // when the user has made text bigger.
    static int MessageHeight96();

  private:
    HFONT FHandle = nullptr;
};
