// The wizard's layout at several DPIs and text sizes, after a DPI change, and its colours.
// A DPI or a message font is a setting of the whole Wine prefix that a process reads when it
// starts, so each case runs this program again as a process of its own (a child) after the
// registry has been set; the child lays the real form out and checks it.

#include "WizardFixture.h"

#include "install/AppPaths.h"
#include "ui/Application.h"
#include "ui/Dpi.h"
#include "ui/HighContrast.h"
#include "ui/Layout.h"

#include <commctrl.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
const char* const kChildMode = "SETUP_LAYOUT_CHILD"; // "check" or "dump"
const char* const kDumpFile = "SETUP_LAYOUT_DUMP";   // where a dumping child writes

std::string Env(const char* Name) {
    char value[1024] = {};
    const DWORD got = GetEnvironmentVariableA(Name, value, sizeof(value));
    return got > 0 && got < sizeof(value) ? value : "";
}

// The message font of the prefix: a LOGFONTW as Wine keeps it in the registry.
const char* const kDesktop = "Control Panel\\Desktop";
const char* const kMetrics = "Control Panel\\Desktop\\WindowMetrics";

// The prefix's DPI and message font height while the object lives; both as before afterwards.
class TDisplaySettings {
  public:
    TDisplaySettings(DWORD Dpi, int MessageHeight96) {
        DWORD size = sizeof(FFont);
        FHadFont = RegGetValueA(HKEY_CURRENT_USER, kMetrics, "MessageFont", RRF_RT_REG_BINARY,
                                nullptr, &FFont, &size) == ERROR_SUCCESS;
        size = sizeof(FDpi);
        FHadDpi = RegGetValueA(HKEY_CURRENT_USER, kDesktop, "LogPixels", RRF_RT_REG_DWORD, nullptr,
                               &FDpi, &size) == ERROR_SUCCESS;
        RegSetKeyValueA(HKEY_CURRENT_USER, kDesktop, "LogPixels", REG_DWORD, &Dpi, sizeof(Dpi));
        LOGFONTW font = FFont;
        if (!FHadFont) {
            font = LOGFONTW{};
            lstrcpyW(font.lfFaceName, L"MS Shell Dlg");
            font.lfWeight = FW_NORMAL;
        }
        font.lfHeight = -MessageHeight96;
        RegSetKeyValueA(HKEY_CURRENT_USER, kMetrics, "MessageFont", REG_BINARY, &font,
                        sizeof(font));
    }
    ~TDisplaySettings() {
        if (FHadDpi)
            RegSetKeyValueA(HKEY_CURRENT_USER, kDesktop, "LogPixels", REG_DWORD, &FDpi,
                            sizeof(FDpi));
        else
            RegDeleteKeyValueA(HKEY_CURRENT_USER, kDesktop, "LogPixels");
        if (FHadFont)
            RegSetKeyValueA(HKEY_CURRENT_USER, kMetrics, "MessageFont", REG_BINARY, &FFont,
                            sizeof(FFont));
        else
            RegDeleteKeyValueA(HKEY_CURRENT_USER, kMetrics, "MessageFont");
    }
    TDisplaySettings(const TDisplaySettings&) = delete;
    TDisplaySettings& operator=(const TDisplaySettings&) = delete;

  private:
    LOGFONTW FFont{};
    DWORD FDpi = 96;
    bool FHadFont = false, FHadDpi = false;
};

struct TChildResult {
    DWORD ExitCode;
    std::string Output;
};

// Runs the child test of this program with the mode given, under the prefix's settings now.
TChildResult RunChild(const std::string& Mode, const std::string& Dump = "") {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string outName = AppDir() + "layout-child.txt";
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE out = CreateFileA(outName.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string commandLine =
        "\"" + std::string(self) + "\" --gtest_filter=TLayoutChild.* --gtest_brief=1";
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = out;
    PROCESS_INFORMATION process{};
    SetEnvironmentVariableA(kChildMode, Mode.c_str());
    SetEnvironmentVariableA(kDumpFile, Dump.empty() ? nullptr : Dump.c_str());
    const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableA(kChildMode, nullptr);
    SetEnvironmentVariableA(kDumpFile, nullptr);
    CloseHandle(out);
    TChildResult result{~0u, "the child did not start"};
    if (!started)
        return result;
    WaitForSingleObject(process.hProcess, 300000);
    GetExitCodeProcess(process.hProcess, &result.ExitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    result.Output = ReadFile(outName);
    DeleteFileA(outName.c_str());
    return result;
}

// Where Window lies in Reference's client coordinates.
RECT RectIn(HWND Window, HWND Reference) {
    RECT r{};
    GetWindowRect(Window, &r);
    MapWindowPoints(HWND_DESKTOP, Reference, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Inside(const RECT& Inner, const RECT& Outer) {
    return Inner.left >= Outer.left && Inner.top >= Outer.top && Inner.right <= Outer.right &&
           Inner.bottom <= Outer.bottom;
}

std::string Show(const RECT& R) {
    std::ostringstream s;
    s << R.left << "," << R.top << "-" << R.right << "," << R.bottom;
    return s.str();
}

// The form's layout as text: every control's place in the form, its font's line height, the
// banner's size and each button picture's size.
std::string LayoutText(TSetupForm& F) {
    std::ostringstream s;
    RECT client{};
    GetClientRect(F.Handle(), &client);
    s << "client " << client.right << "x" << client.bottom << "\n";
    struct TEnum {
        HWND Form;
        std::ostringstream* Out;
    } e{F.Handle(), &s};
    EnumChildWindows(
        F.Handle(),
        [](HWND Child, LPARAM Param) CALLBACK -> BOOL {
            auto& en = *reinterpret_cast<TEnum*>(Param);
            char name[64] = {};
            GetClassNameA(Child, name, sizeof(name));
            char text[64] = {};
            GetWindowTextA(Child, text, sizeof(text));
            *en.Out << name << " '" << text << "' " << Show(RectIn(Child, en.Form)) << " line "
                    << LineHeight(Child) << "\n";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&e));
    s << "banner " << F.WizardImage.Picture().Width << "x" << F.WizardImage.Picture().Height
      << "\n";
    for (TPictureButton* b : {&F.BrowseBtn, &F.CloseBtn1, &F.NextBtn1, &F.CloseBtnX})
        s << "picture " << b->Picture().Width() << "x" << b->Picture().Height() << "\n";
    return s.str();
}

// A pack whose texts are long enough to need wrapping, and a host with two preference sets.
const char* const kSetupIni = "[Setup]\r\nDataDir=data\r\nManual=guide.pdf\r\n"
                              "Templates=templates\r\nReports=reports\r\n"
                              "[Translations]\r\n"
                              "MANUAL=Benutzerhandbuch mit allen Beschreibungen der Menues, "
                              "Fenster und Einstellungen\r\n"
                              "PATHLABEL=Waehlen Sie den Ordner, in dem Tessaly installiert ist; "
                              "das Sprachpaket wird dort eingerichtet\r\n";

class TLayoutTest : public TWizardTest {
  protected:
    void WriteLayoutPack() {
        WritePack(kSetupIni);
        WriteFile(Host + "\\Preferences\\Default\\std.ini",
                  "[General]\r\nName=Standard settings for every user of this computer\r\n");
        WriteFile(Host + "\\Preferences\\Default\\big.ini", "[General]\r\nName=Big fonts\r\n");
    }
    // The started form as a user sees it: shown, activated, its host folder the test's.
    TSetupForm& StartForm() {
        WriteLayoutPack();
        TRegisteredCommand command(REG_SZ, "\"" + Host + "\\Tessaly.exe\"");
        TSetupForm& f = CreateForm();
        f.Show();
        Pump();
        return f;
    }
};

class TLayoutChild : public TLayoutTest {};

// What no layout may break, checked on the active page.
void CheckPage(TSetupForm& F, const std::vector<TPictureButton*>& Navigation,
               const char* PageName) {
    SCOPED_TRACE(PageName);
    const HWND form = F.Handle();
    RECT client{};
    GetClientRect(form, &client);
    // Every visible control lies inside its parent and inside the window.
    struct TEnum {
        HWND Form;
        RECT Client;
    } e{form, client};
    EnumChildWindows(
        form,
        [](HWND Child, LPARAM Param) CALLBACK -> BOOL {
            const auto& en = *reinterpret_cast<const TEnum*>(Param);
            if (!IsWindowVisible(Child))
                return TRUE;
            char name[64] = {}, text[128] = {};
            GetClassNameA(Child, name, sizeof(name));
            GetWindowTextA(Child, text, sizeof(text));
            RECT parent{};
            GetClientRect(GetParent(Child), &parent);
            const RECT inParent = RectIn(Child, GetParent(Child));
            const RECT inForm = RectIn(Child, en.Form);
            EXPECT_TRUE(Inside(inParent, parent))
                << name << " '" << text << "' at " << Show(inParent) << " in " << Show(parent);
            EXPECT_TRUE(Inside(inForm, en.Client))
                << name << " '" << text << "' at " << Show(inForm) << " in " << Show(en.Client);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&e));

    // The window inside the work area.
    RECT window{};
    GetWindowRect(form, &window);
    const RECT work = WorkArea(form);
    EXPECT_TRUE(Inside(window, work)) << Show(window) << " in " << Show(work);

    // The page's navigation buttons are shown, in the window and on the screen.
    for (TPictureButton* button : Navigation) {
        EXPECT_TRUE(IsWindowVisible(button->Handle())) << button->Caption();
        RECT r{};
        GetWindowRect(button->Handle(), &r);
        EXPECT_TRUE(Inside(r, work)) << button->Caption() << " " << Show(r);
        EXPECT_GE(r.right - r.left, Scale(43) / 2) << button->Caption();
    }
}

// The text of every labelled control fits its rectangle.
void CheckTexts(TSetupForm& F) {
    auto clientOf = [](TControl& C) {
        RECT r{};
        GetClientRect(C.Handle(), &r);
        return r;
    };
    // Labels wrap at their width.
    for (TLabel* label : {&F.PathEditLabel, &F.ItemListLabel, &F.PreferenceSetLabel}) {
        const RECT r = clientOf(*label);
        const SIZE need = TextSize(label->Handle(), label->Caption(), r.right);
        EXPECT_LE(need.cx, r.right) << label->Caption();
        EXPECT_LE(need.cy, r.bottom) << label->Caption();
    }
    // Check boxes: the box, then the text on one line or wrapped when the style says so.
    const int box = GetSystemMetrics(SM_CXMENUCHECK);
    for (TCheckBox* check : {&F.ManualCheck, &F.TemplatesCheck, &F.ReportsCheck, &F.PrefsCheck}) {
        const RECT r = clientOf(*check);
        const bool wraps = (GetWindowLongA(check->Handle(), GWL_STYLE) & BS_MULTILINE) != 0;
        const int room = r.right - box - 4;
        const SIZE need = TextSize(check->Handle(), check->Caption(), wraps ? room : 0);
        EXPECT_LE(need.cx, room) << check->Caption();
        EXPECT_LE(need.cy, r.bottom) << check->Caption();
    }
    // Panels with a caption show it on one line.
    for (TPanel* panel : {&F.TitlePanel, &F.languagePanel, &F.SubTitlePanel}) {
        const RECT r = panel->InnerRect();
        const SIZE need = TextSize(panel->Handle(), panel->Caption(), 0, DT_NOPREFIX);
        EXPECT_LE(need.cx, r.right - r.left) << panel->Caption();
        EXPECT_LE(need.cy, r.bottom - r.top) << panel->Caption();
    }
    // The edit shows a whole line of its text.
    const RECT edit = clientOf(F.PathEdit);
    EXPECT_LE(LineHeight(F.PathEdit.Handle()), edit.bottom);
    // Each entry of the list: its text within its label and its line.
    const HWND list = F.PrefSetsList.Handle();
    EXPECT_GT(F.PrefSetsList.Count(), 0);
    for (int i = 0; i < F.PrefSetsList.Count(); ++i) {
        const std::string text = F.PrefSetsList.Text(i);
        RECT label{};
        label.left = LVIR_LABEL;
        SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&label));
        const int width = static_cast<int>(
            SendMessageA(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text.c_str())));
        EXPECT_LE(width, label.right - label.left) << text;
        EXPECT_LE(LineHeight(list), label.bottom - label.top) << text;
    }
    // A log line takes the whole height of its font.
    EXPECT_GE(F.InfoText.LineHeight(), LineHeight(F.InfoText.Handle()));
}

TEST_F(TLayoutChild, Run) {
    const std::string mode = Env(kChildMode);
    if (mode.empty())
        GTEST_SKIP() << "runs as a child of the layout tests";
    TSetupForm& f = StartForm();
    if (mode == "dump") {
        std::ofstream(Env(kDumpFile), std::ios::binary) << LayoutText(f);
        return;
    }
    CheckPage(f, {&f.CloseBtn1, &f.BackBtn1, &f.NextBtn1, &f.FinishBtn1}, "page 1");
    Press(f.NextBtn1);
    CheckPage(f, {&f.CloseBtn2, &f.BackBtn2, &f.NextBtn2, &f.FinishBtn2}, "page 2");
    Press(f.NextBtn2);
    CheckPage(f, {&f.SpeedButton1, &f.SpeedButton2, &f.SpeedButton3, &f.SpeedButton4}, "page 3");
    f.PageControl.SetActivePage(f.TabSheet4);
    CheckPage(f, {&f.CloseBtnX}, "page 4");
    CheckTexts(f);
}

struct TDisplayCase {
    DWORD Dpi;
    int MessageHeight96; // 11 is the normal size
};

const TDisplayCase kDisplays[] = {{96, 11},  {120, 11}, {144, 11},
                                  {192, 11}, {288, 11}, {96, 17}}; // 150 % text

TEST(TLayoutAtDisplay, EveryControlFitsItsTextTheWindowAndTheScreen) {
    for (const TDisplayCase& display : kDisplays) {
        SCOPED_TRACE(std::to_string(display.Dpi) + " DPI, message font " +
                     std::to_string(display.MessageHeight96));
        const TDisplaySettings settings(display.Dpi, display.MessageHeight96);
        const TChildResult child = RunChild("check");
        EXPECT_EQ(child.ExitCode, 0u) << child.Output;
    }
}

// A plain start makes page 2's buttons and pages 3 and 4 only once page 1 shows, so the window
// shows sooner: they end up translated, placed and ordered as in a form made whole.
TEST_F(TLayoutTest, PagesMadeAfterShowingEndUpAsInAFormMadeWhole) {
    WriteLayoutPack();
    WriteSetupIni(std::string(kSetupIni) + "PREFSETS=Einstellungssaetze dieses Rechners\r\n");
    TRegisteredCommand command(REG_SZ, "\"" + Host + "\\Tessaly.exe\"");
    std::string whole;
    {
        TSetupForm& f = CreateForm();
        f.Show();
        Pump();
        whole = LayoutText(f);
    }
    TWizardStart start;
    start.PagesAfterShow = true;
    TSetupForm& f = CreateForm(start);
    EXPECT_EQ(f.PrefSetsList.Handle(), nullptr);
    EXPECT_EQ(f.NextBtn2.Handle(), nullptr);
    f.Show();
    f.CreateLaterPages();
    Pump();
    EXPECT_EQ(LayoutText(f), whole);
    EXPECT_NE(whole.find("'Einstellungssaetze dieses Rechners'"), std::string::npos) << whole;
}

TEST_F(TLayoutTest, ADpiChangeGivesTheLayoutOfAFreshStart) {
    const std::string dump = AppDir() + "layout-dump.txt";
    std::string fresh96;
    {
        const TDisplaySettings settings(96, 11);
        TSetupForm& f = StartForm();
        fresh96 = LayoutText(f);
        for (const int dpi : {144, 120, 192}) {
            SCOPED_TRACE(dpi);
            RECT place{};
            GetWindowRect(f.Handle(), &place);
            place.right = place.left + MulDiv(place.right - place.left, dpi, 96);
            place.bottom = place.top + MulDiv(place.bottom - place.top, dpi, 96);
            SendMessageA(f.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                         reinterpret_cast<LPARAM>(&place));
            Pump();
            const std::string changed = LayoutText(f);
            // A fresh start at that DPI, in a process of its own.
            const TDisplaySettings there(static_cast<DWORD>(dpi), 11);
            const TChildResult child = RunChild("dump", dump);
            ASSERT_EQ(child.ExitCode, 0u) << child.Output;
            EXPECT_EQ(changed, ReadFile(dump));
            RECT window{};
            GetWindowRect(f.Handle(), &window);
            EXPECT_TRUE(Inside(window, WorkArea(f.Handle()))) << Show(window);
        }
        RECT place{};
        GetWindowRect(f.Handle(), &place);
        SendMessageA(f.Handle(), WM_DPICHANGED, MAKEWPARAM(96, 96),
                     reinterpret_cast<LPARAM>(&place));
        Pump();
        EXPECT_EQ(LayoutText(f), fresh96);
    }
    DeleteFileA(dump.c_str());
}

} // namespace
