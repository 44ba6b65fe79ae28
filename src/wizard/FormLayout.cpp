// The wizard form's layout for a DPI and a text size, and its colours. Every place comes from
// the design values (96-DPI units) through Scale; a control whose text needs more room grows
// downwards (labels and check boxes wrap), and what lies below it moves down with it.

#include "wizard/MainUnit.h"

#include "pictures/Resample.h"
#include "ui/Dpi.h"
#include "ui/HighContrast.h"
#include "ui/Layout.h"

#include <algorithm>

namespace {
// The design values of the layout (96-DPI units).
const int kClientWidth = 678, kClientHeight = 313;
const int kFormBevel = 1, kFormBorder = 4, kLeftWidth = 130, kLeftBevel = 2, kMainBorder = 3;
const int kTitleHeight = 44, kLanguageHeight = 43, kSubTitleHeight = 13, kPageInset = 4;
const int kPageWidth =
    524; // the pages' width, to which the right-hand controls keep their distance
const int kNavTop = 140, kNavWidth = 43, kNavHeight = 27, kBelowNav = 4;
const int kCloseLeft = 345, kBackLeft = 390, kNextLeft = 436, kFinishLeft = 481;
const int kNavGap = 8; // the least room between the page's contents and the navigation buttons
const int kLabelTop = 8, kLabelHeight = 13, kLabelToControl = 3;
const int kEditHeight = 21, kEditFrame = 8; // the frame and margins around the edit's text
const int kCheckLeft = 11, kCheckHeight = 14, kCheckWidth = 264, kLabelToChecks = 11;
const int kCheckTops[] = {32, 51, 71, 90};
const int kLeastDpi = 48; // the layout never shrinks below this

// The width of a check box's box and the room between it and its text. The system draws the
// box for the monitor's DPI, which may exceed the layout's where the layout had to shrink.
int CheckBoxIndent(int MonitorDpi) {
    using TMetricsForDpi = int(WINAPI*)(int, UINT);
    static const auto forDpi = reinterpret_cast<TMetricsForDpi>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("user32.dll"), "GetSystemMetricsForDpi")));
    const int box = forDpi ? forDpi(SM_CXMENUCHECK, static_cast<UINT>(MonitorDpi))
                           : GetSystemMetrics(SM_CXMENUCHECK);
    return std::max(box, Scale(13)) + Scale(6);
}

// Places a label of the given design width at Left, Top: as high as its text, wrapped to the
// width (which reaches at most to Right).
int PlaceLabel(TLabel& Label, int Left, int Top, int Width, int Right) {
    const int width = std::min(Width, Right - Left);
    const int height = std::max(
        Scale(kLabelHeight), static_cast<int>(TextSize(Label.Handle(), Label.Caption(), width).cy));
    Label.SetBounds(Left, Top, width, height);
    return Top + height;
}

// Places a check box at Left, Top, its design width widened to its text up to Right, its text
// wrapped beyond that; gives its bottom.
int PlaceCheck(TCheckBox& Box, int Left, int Top, int Right, int MonitorDpi) {
    const int indent = CheckBoxIndent(MonitorDpi);
    const std::string text = Box.Caption();
    const int oneLine = TextSize(Box.Handle(), text).cx + indent + Scale(2);
    const int width = std::min(std::max(Scale(kCheckWidth), oneLine), Right - Left);
    const bool wrap = oneLine > width;
    LONG style = GetWindowLongA(Box.Handle(), GWL_STYLE);
    const LONG wanted = wrap ? style | BS_MULTILINE : style & ~static_cast<LONG>(BS_MULTILINE);
    if (wanted != style)
        SetWindowLongA(Box.Handle(), GWL_STYLE, wanted);
    const int textHeight = wrap ? TextSize(Box.Handle(), text, width - indent - Scale(2)).cy
                                : LineHeight(Box.Handle());
    const int height = std::max(Scale(kCheckHeight), textHeight + Scale(1));
    Box.SetBounds(Left, Top, width, height);
    return Top + height;
}
} // namespace

void TSetupForm::ScaleToMonitor(int Dpi, const RECT* Place) {
    FitLayout(Dpi, Place);
    DrawPictures();
}

void TSetupForm::FitLayout(int Dpi, const RECT* Place) {
    FMonitorDpi = Dpi > 0 ? Dpi : 96;
    const RECT work = Place ? [&] {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoA(MonitorFromRect(Place, MONITOR_DEFAULTTONEAREST), &monitor);
        return monitor.rcWork;
    }()
                            : WorkArea(Handle());
    const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    const DWORD style = static_cast<DWORD>(GetWindowLongA(Handle(), GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(Handle(), GWL_EXSTYLE));
    // The monitor's DPI, or the largest below it at which the window fits the work area: the
    // text stays as large as the room allows, and every control in reach.
    int dpi = FMonitorDpi;
    for (;;) {
        SetScreenDpi(dpi);
        RebuildFonts();
        LayOut();
        RECT client{};
        GetClientRect(Handle(), &client);
        const SIZE window =
            WindowSizeForClient(client.right, client.bottom, style, exStyle, FMonitorDpi);
        if ((window.cx <= workWidth && window.cy <= workHeight) || dpi <= kLeastDpi)
            break;
        const double room = std::min(static_cast<double>(workWidth) / window.cx,
                                     static_cast<double>(workHeight) / window.cy);
        dpi = std::max(kLeastDpi, std::min(dpi - 1, static_cast<int>(dpi * room)));
    }
    if (Place) {
        PlaceOnWorkArea(Place);
    } else if (IsWindowVisible(Handle())) {
        RECT now{};
        GetWindowRect(Handle(), &now);
        PlaceOnWorkArea(&now); // where it is, inside the work area
    }
}

void TSetupForm::FitToMonitor() {
    if (FFitted)
        return;
    FFitted = true;
    // The pictures follow on activation, once the window shows (as they always did).
    FitLayout(WindowDpi(Handle()), nullptr);
}

void TSetupForm::RebuildFonts() {
    const int height = TFont::MessageHeight96();
    if (FFontsDpi == ScreenDpi() && FFontsHeight == height)
        return;
    FFontsDpi = ScreenDpi();
    FFontsHeight = height;
    RebuildFont();
    DirBrowser.Font = Font();
    FTitleFont = std::make_unique<TFont>("Verdana", 27, false, true);
    TitlePanel.SetFont(FTitleFont->Handle());
    FLanguageFont = std::make_unique<TFont>("Verdana", 27, true, false);
    languagePanel.SetFont(FLanguageFont->Handle());
    FSubTitleFont = std::make_unique<TFont>("Verdana", 11);
    SubTitlePanel.SetFont(FSubTitleFont->Handle());
    if (FLaterPages)
        PrefSetsList.FitColumn();
}

void TSetupForm::LayOut() {
    // The frame: the panels on the left and at the top are as high as their text needs.
    const int pageLeftOver = Scale(kPageInset) * 2;
    const int titleHeight =
        std::max(Scale(kTitleHeight), static_cast<int>(TextSize(TitlePanel.Handle(), "Ag").cy));
    const int languageHeight =
        std::max(Scale(kLanguageHeight),
                 static_cast<int>(TextSize(languagePanel.Handle(), "Ag").cy) + 2 * Scale(1));
    const int subTitleHeight = std::max(
        Scale(kSubTitleHeight), static_cast<int>(TextSize(SubTitlePanel.Handle(), "Ag").cy));
    const int clientWidth = Scale(kClientWidth);
    const int frame = 2 * (Scale(kFormBevel) + Scale(kFormBorder));
    const int mainWidth = clientWidth - frame - Scale(kLeftWidth) - 2 * Scale(kMainBorder);
    const int pageWidth = mainWidth - pageLeftOver;
    const int right = pageWidth - Scale(kLabelTop); // the contents end as far from the edge
    auto fromRight = [&](int DesignLeft) { return pageWidth - Scale(kPageWidth - DesignLeft); };

    // Page 1: the label, the edit below it and the Browse button beside it.
    int bottom = PlaceLabel(PathEditLabel, Scale(8), Scale(kLabelTop), Scale(484), right);
    const int editTop = bottom + Scale(kLabelToControl);
    const int editHeight =
        std::max(Scale(kEditHeight), LineHeight(PathEdit.Handle()) + Scale(kEditFrame));
    const int browseLeft = fromRight(500), browseWidth = Scale(21);
    PathEdit.SetBounds(Scale(8), editTop, browseLeft - Scale(2) - Scale(8), editHeight);
    BrowseBtn.SetBounds(browseLeft, editTop, browseWidth,
                        std::max(Scale(20), editHeight - Scale(1)));
    int contentBottom = editTop + editHeight;

    // Page 2: the label and the item check boxes, as far apart as designed.
    bottom = PlaceLabel(ItemListLabel, Scale(8), Scale(kLabelTop), Scale(510), right);
    int top = bottom + Scale(kLabelToChecks);
    TCheckBox* checks[] = {&ManualCheck, &TemplatesCheck, &ReportsCheck, &PrefsCheck};
    for (int i = 0; i < 4; ++i) {
        bottom = PlaceCheck(*checks[i], Scale(kCheckLeft), top, right,
                            FMonitorDpi > 0 ? FMonitorDpi : ScreenDpi());
        if (i < 3)
            top = bottom + Scale(kCheckTops[i + 1] - kCheckTops[i] - kCheckHeight);
    }
    contentBottom = std::max(contentBottom, bottom);

    // The navigation buttons on every page, below the tallest page's contents.
    const int navTop = std::max(Scale(kNavTop), contentBottom + Scale(kNavGap));
    const int navHeight = Scale(kNavHeight), navWidth = Scale(kNavWidth);
    const int navBottom = navTop + navHeight;
    const std::pair<TPictureButton*, int> navigation[] = {
        {&CloseBtn1, kCloseLeft},   {&BackBtn1, kBackLeft},     {&NextBtn1, kNextLeft},
        {&FinishBtn1, kFinishLeft}, {&CloseBtn2, kCloseLeft},   {&BackBtn2, kBackLeft},
        {&NextBtn2, kNextLeft},     {&FinishBtn2, kFinishLeft}, {&SpeedButton1, kCloseLeft},
        {&SpeedButton2, kBackLeft}, {&SpeedButton3, kNextLeft}, {&SpeedButton4, kFinishLeft},
        {&CloseBtnX, kFinishLeft}};
    for (const auto& [button, left] : navigation)
        if (button->Handle())
            button->SetBounds(fromRight(left), navTop, navWidth, navHeight);

    // Page 3: the label and the list down to just below the buttons' bottom edge. Page 4: the
    // log above the progress bar, which lies level with the close button. Both only once made.
    if (FLaterPages) {
        bottom =
            PlaceLabel(PreferenceSetLabel, Scale(8), Scale(kLabelTop),
                       static_cast<int>(
                           TextSize(PreferenceSetLabel.Handle(), PreferenceSetLabel.Caption()).cx),
                       fromRight(kCloseLeft) - Scale(8));
        const int listTop = bottom + Scale(kLabelToControl);
        PrefSetsList.SetBounds(Scale(8), listTop, Scale(311), navBottom + Scale(1) - listTop);
        PrefSetsList.FitColumn();

        const int barTop = navTop + Scale(3);
        ScrollBox.SetBounds(Scale(8), Scale(7), Scale(461), barTop - Scale(7) - Scale(7));
        ProgressBar.SetBounds(Scale(8), barTop, Scale(461), Scale(21));
        ScrollBox.ContentChanged();
    }

    // The form: its height ends the pages below the buttons once fitted.
    const int pageHeight = navBottom + Scale(kBelowNav);
    const int clientHeight = FFitted
                                 ? frame + 2 * Scale(kMainBorder) + titleHeight + languageHeight +
                                       subTitleHeight + pageHeight + pageLeftOver
                                 : Scale(kClientHeight);
    TitlePanel.SetBounds(TitlePanel.Left(), TitlePanel.Top(), TitlePanel.Width(), titleHeight);
    languagePanel.SetBounds(languagePanel.Left(), languagePanel.Top(), languagePanel.Width(),
                            languageHeight);
    SubTitlePanel.SetBounds(SubTitlePanel.Left(), SubTitlePanel.Top(), SubTitlePanel.Width(),
                            subTitleHeight);
    LeftPanel.SetBounds(LeftPanel.Left(), LeftPanel.Top(), Scale(kLeftWidth), LeftPanel.Height());
    SetClientSize(clientWidth, clientHeight);
    // The aligned panels follow, also where the form's size stayed.
    RECT client{};
    GetClientRect(Handle(), &client);
    Children.Realign(client);
    for (TPanel* panel : {&FormPanel, &LeftPanel, &MainPanel})
        panel->Realign();
}

// The banner for the left panel and the buttons' pictures, drawn for the DPI in effect.
void TSetupForm::DrawPictures(bool Always) {
    if (FBanner.Width == 0)
        FBanner = WizardImage.Picture(); // still as drawn: the first layout comes before this
    try {
        const int width = LeftPanel.Width() - Scale(2 * kLeftBevel),
                  height = LeftPanel.Height() - Scale(2 * kLeftBevel);
        if (WizardImage.Picture().Width != width || WizardImage.Picture().Height != height)
            WizardImage.SetPicture(ResampleLanczos3(FBanner, width, height));
    } catch (const std::exception&) {
        // A picture that cannot be resized stays as it was.
    }
    if (!Always && FPicturesDpi == ScreenDpi())
        return;
    FPicturesDpi = ScreenDpi();
    for (TPictureButton* button : {&BrowseBtn, &CloseBtn1, &BackBtn1, &NextBtn1, &FinishBtn1,
                                   &CloseBtn2, &BackBtn2, &NextBtn2, &FinishBtn2, &SpeedButton1,
                                   &SpeedButton2, &SpeedButton3, &SpeedButton4, &CloseBtnX})
        button->UpdatePictures();
}

void TSetupForm::ApplyColours(bool On) {
    SetHighContrast(On);
    // The common controls take the new colours only when told.
    EnumChildWindows(
        Handle(),
        [](HWND Child, LPARAM) CALLBACK -> BOOL {
            char name[32] = {};
            GetClassNameA(Child, name, sizeof(name));
            if (lstrcmpiA(name, "SysListView32") == 0 || lstrcmpiA(name, "msctls_progress32") == 0)
                SendMessageA(Child, WM_SYSCOLORCHANGE, 0, 0);
            return TRUE;
        },
        0);
    PrefSetsList.UpdateColours();
    DrawPictures(true);
    RedrawWindow(Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}
