// The form's colours: changed system colours reach every surface, and the high-contrast
// drawing path (fed by its flag, as Wine cannot switch high contrast on) uses system colours
// alone.

#include "WizardFixture.h"

#include "ui/HighContrast.h"

#include <commctrl.h>

#include <algorithm>

namespace {
// Unusual colours, so no fixed colour of the program can match one by chance.
const COLORREF kFace = RGB(0, 90, 60), kButtonText = RGB(255, 230, 0), kWindow = RGB(40, 0, 70),
               kWindowText = RGB(0, 250, 250), kGreyText = RGB(200, 120, 255);

// The system colours that the test sets while it lives; the old ones afterwards.
class TSystemColours {
  public:
    TSystemColours() {
        for (int i = 0; i < kCount; ++i)
            FOld[i] = GetSysColor(kIndex[i]);
        const COLORREF colours[kCount] = {kFace, kButtonText, kWindow, kWindowText, kGreyText};
        SetSysColors(kCount, kIndex, colours);
    }
    ~TSystemColours() { SetSysColors(kCount, kIndex, FOld); }
    TSystemColours(const TSystemColours&) = delete;
    TSystemColours& operator=(const TSystemColours&) = delete;

  private:
    static constexpr int kCount = 5;
    static constexpr int kIndex[kCount] = {COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_WINDOW,
                                           COLOR_WINDOWTEXT, COLOR_GRAYTEXT};
    COLORREF FOld[kCount];
};

// A picture's pixels as COLORREF values, top row first.
struct TPicture {
    int Width = 0, Height = 0;
    std::vector<COLORREF> Pixels;
    COLORREF At(int X, int Y) const { return Pixels[static_cast<size_t>(Y * Width + X)]; }
};

TPicture FromBits(const void* Bits, int Width, int Height) {
    TPicture p{Width, Height, {}};
    const auto* words = static_cast<const std::uint32_t*>(Bits);
    for (int i = 0; i < Width * Height; ++i) {
        const std::uint32_t w = words[i];
        p.Pixels.push_back(RGB((w >> 16) & 0xFF, (w >> 8) & 0xFF, w & 0xFF));
    }
    return p;
}

// What Control paints of its client area (WM_PRINTCLIENT).
TPicture Painted(TControl& Control) {
    RECT r{};
    GetClientRect(Control.Handle(), &r);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), r.right, -r.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageA(Control.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    GdiFlush();
    TPicture p = FromBits(bits, r.right, r.bottom);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return p;
}

TPicture BitmapPixels(const TBitmap& Bitmap) {
    DIBSECTION dib{};
    GetObjectA(Bitmap.Handle(), sizeof(dib), &dib);
    return FromBits(dib.dsBm.bmBits, dib.dsBm.bmWidth, dib.dsBm.bmHeight);
}

// A button's picture as drawn for it.
TPicture ButtonPicture(const TPictureButton& Button) {
    return BitmapPixels(Button.Picture());
}

// True when Colour is a mix of From and To (text smoothed onto its background): each channel
// between the two, as sub-pixel smoothing mixes each channel on its own.
bool Between(COLORREF Colour, COLORREF From, COLORREF To) {
    const int c[3] = {GetRValue(Colour), GetGValue(Colour), GetBValue(Colour)};
    const int f[3] = {GetRValue(From), GetGValue(From), GetBValue(From)};
    const int t[3] = {GetRValue(To), GetGValue(To), GetBValue(To)};
    for (int i = 0; i < 3; ++i)
        if (c[i] < std::min(f[i], t[i]) - 1 || c[i] > std::max(f[i], t[i]) + 1)
            return false;
    return true;
}

int CountOf(const TPicture& Picture, COLORREF Colour) {
    int n = 0;
    for (COLORREF p : Picture.Pixels)
        n += p == Colour;
    return n;
}

int CountOutside(const TPicture& Picture, COLORREF From, COLORREF To) {
    int n = 0;
    for (COLORREF p : Picture.Pixels)
        n += !Between(p, From, To);
    return n;
}

class TColourTest : public TWizardTest {
  protected:
    TSetupForm& StartForm() {
        WritePack("DataDir=data\r\nManual=guide.pdf\r\n");
        TSetupForm& f = CreateForm();
        f.Show();
        Pump();
        return f;
    }
};

TEST_F(TColourTest, ChangedSystemColoursReachEverySurface) {
    TSetupForm& f = StartForm();
    const TSystemColours colours;
    Pump(); // the window hears of the change

    // Captions: the button text colour on the button face, nothing else.
    for (TPanel* panel : {&f.TitlePanel, &f.SubTitlePanel, &f.TabSheet1}) {
        const TPicture p = Painted(*panel);
        EXPECT_EQ(p.At(0, 0), kFace) << panel->Caption();
        EXPECT_EQ(CountOutside(p, kFace, kButtonText), 0) << panel->Caption();
    }
    EXPECT_GT(CountOf(Painted(f.TitlePanel), kButtonText), 0);

    // The log likewise.
    f.ShowInfo("Copying German.lang", false);
    const TPicture log = Painted(f.InfoText);
    EXPECT_EQ(CountOutside(log, kFace, kButtonText), 0);
    EXPECT_GT(CountOf(log, kButtonText), 0);

    // Labels and check boxes: their text colour and background from the container.
    for (TControl* control : std::initializer_list<TControl*>{&f.PathEditLabel, &f.ManualCheck}) {
        HDC dc = CreateCompatibleDC(nullptr);
        const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(
            GetParent(control->Handle()), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
            reinterpret_cast<LPARAM>(control->Handle())));
        LOGBRUSH fill{};
        GetObjectA(brush, sizeof(fill), &fill);
        EXPECT_EQ(GetTextColor(dc), kButtonText) << control->Caption();
        EXPECT_EQ(fill.lbColor, kFace) << control->Caption();
        DeleteDC(dc);
    }

    // The set list: window colours.
    EXPECT_EQ(ListView_GetBkColor(f.PrefSetsList.Handle()), kWindow);
    EXPECT_EQ(ListView_GetTextColor(f.PrefSetsList.Handle()), kWindowText);

    // The button pictures lie on the new face; the banner's surround keeps its own colour,
    // under no text.
    for (TPictureButton* button : {&f.CloseBtn1, &f.NextBtn1, &f.BackBtn1, &f.BrowseBtn})
        EXPECT_EQ(ButtonPicture(*button).At(0, 0), kFace) << button->Caption();
    EXPECT_EQ(f.LeftPanel.BackColour(), RGB(0, 0, 0));
}

TEST_F(TColourTest, HighContrastDrawsWithSystemColoursAlone) {
    TSetupForm& f = StartForm();
    const TSystemColours colours;
    Pump();

    // Without it the pictures keep their own colours (so the check below tells them apart).
    f.ApplyColours(false);
    EXPECT_GT(CountOutside(ButtonPicture(f.CloseBtn1), kFace, kButtonText), 0);

    f.ApplyColours(true);
    EXPECT_TRUE(HighContrast());
    // Enabled pictures in the button text colour, disabled ones in the grey text colour.
    for (TPictureButton* button : {&f.CloseBtn1, &f.NextBtn1, &f.BrowseBtn, &f.BackBtn2}) {
        const TPicture p = ButtonPicture(*button);
        EXPECT_EQ(CountOutside(p, kFace, kButtonText), 0) << button->Caption();
        EXPECT_GT(CountOf(p, kFace), 0) << button->Caption();
    }
    ASSERT_FALSE(f.BackBtn1.Enabled());
    const TPicture greyed = BitmapPixels(f.BackBtn1.GreyedPicture());
    EXPECT_EQ(CountOutside(greyed, kFace, kGreyText), 0);
    EXPECT_GT(CountOf(greyed, kFace), 0);
    // The panels and the banner's surround on the button face; no colour of their own.
    EXPECT_EQ(f.LeftPanel.BackColour(), kFace);
    const TPicture left = Painted(f.LeftPanel);
    EXPECT_EQ(left.At(left.Width / 2, left.Height / 2), kFace);
    for (TPanel* panel : {&f.FormPanel, &f.MainPanel, &f.TitlePanel, &f.TabSheet1})
        EXPECT_EQ(panel->BackColour(), kFace) << panel->Caption();
    EXPECT_EQ(ListView_GetBkColor(f.PrefSetsList.Handle()), kWindow);

    // Back to normal drawing.
    f.ApplyColours(false);
    EXPECT_FALSE(HighContrast());
    EXPECT_EQ(f.LeftPanel.BackColour(), RGB(0, 0, 0));
}

} // namespace
