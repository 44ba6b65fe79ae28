/*
 * Tests the setup wizard form's navigation and layout: which page each button press leads to and
 * where keyboard focus lands, how the preference set list is rebuilt from a host folder, including
 * a set that cannot be read, and how the folder browser is answered from a second thread. Other
 * tests check that the close button ends the program, that the design sizes are scaled and
 * refitted on activation, and that the progress log joins lines and keeps the newest in view. Each
 * test builds its form through the fixture, after a pack naming only the data folder. Boxes
 * collects any message box texts, and most tests expect none.
 */
#include "WizardFixture.h"

#include "install/HostLocations.h"
#include "ui/Application.h"
#include "ui/Dpi.h"

#include <mutex>
#include <thread>

namespace {

class TNavigationTest : public TWizardTest {
  protected:
    void SetUp() override {
        TWizardTest::SetUp();
        WritePack("DataDir=data\r\n");
    }
    // A host folder with two default sets and one set of the user.
    void WriteSets() {
        WriteFile(Host + "\\Preferences\\Default\\a.ini", "[General]\r\nName=Big fonts\r\n");
        WriteFile(Host + "\\Preferences\\Default\\b.ini", "[General]\r\nName=Small fonts\r\n");
        WriteFile(Host + "\\Preferences\\" + UserName() + "\\mine.ini",
                  "[General]\r\nName=Mine\r\n");
    }
    // The entries of the set list: text, value and check mark.
    static std::vector<std::string> Entries(const TCheckListBox& List) {
        std::vector<std::string> entries;
        for (int i = 0; i < List.Count(); ++i)
            entries.push_back(List.Text(i) + "|" + List.Value(i) + "|" +
                              (List.Checked(i) ? "checked" : "unchecked"));
        return entries;
    }
    // Only valid for the two default set paths: a.ini maps to "Big fonts", and any other path to
    // "Small fonts".
    std::string SetName(const std::string& Path) const {
        return Path == Host + "\\Preferences\\Default\\a.ini" ? "Big fonts" : "Small fonts";
    }
};

TEST_F(TNavigationTest, PagesAndButtonStates) {
    TSetupForm& f = CreateForm();
    for (const TButtonAtStart& b : ButtonsAtStart(f)) {
        EXPECT_EQ(b.Button.Enabled(), b.Enabled) << b.Action;
        EXPECT_EQ(b.Button.Caption(), b.Action);
    }

    // Each press moves one page; disabled buttons do nothing.
    struct TStep {
        TPictureButton& Button;
        TPanel& Page;
    };
    // Each step is the button pressed and the page expected after it; steps whose page does not
    // change are presses that must have no effect.
    const TStep steps[] = {
        {f.BackBtn1, f.TabSheet1},     {f.FinishBtn1, f.TabSheet1},
        {f.NextBtn1, f.TabSheet2},     {f.BackBtn2, f.TabSheet1},
        {f.NextBtn1, f.TabSheet2},     {f.FinishBtn2, f.TabSheet2},
        {f.NextBtn2, f.TabSheet3},     {f.SpeedButton3, f.TabSheet3},
        {f.SpeedButton2, f.TabSheet2}, // back from page 3 goes to page 2, not page 1
    };
    for (const TStep& step : steps) {
        Press(step.Button);
        EXPECT_EQ(f.PageControl.ActivePage(), &step.Page) << step.Button.Caption();
        // Exactly one page is visible after each step: the active one.
        for (TPanel* page : {&f.TabSheet1, &f.TabSheet2, &f.TabSheet3, &f.TabSheet4})
            EXPECT_EQ(page->Visible(), page == &step.Page);
    }
    EXPECT_TRUE(Boxes->Texts().empty());
}

TEST_F(TNavigationTest, KeyboardFocusFollowsThePage) {
    TSetupForm& f = CreateForm();
    f.Show();
    EXPECT_EQ(GetFocus(), f.PathEdit.Handle()); // first in the tab order
    Press(f.NextBtn1);
    const HWND focus = GetFocus();
    // Focus may land on the page itself or on any control inside it.
    EXPECT_TRUE(focus == f.TabSheet2.Handle() || IsChild(f.TabSheet2.Handle(), focus));
    Press(f.BackBtn2);
    EXPECT_EQ(GetFocus(), f.PathEdit.Handle());
}

TEST_F(TNavigationTest, SetListIsRebuiltWithTheDefaultSetsChecked) {
    WriteSets();
    TSetupForm& f = CreateForm();
    f.PathEdit.SetText(Host);
    Press(f.NextBtn1);
    Press(f.NextBtn2);
    ASSERT_EQ(f.PageControl.ActivePage(), &f.TabSheet3);
    // The expected list follows DefaultSets' order, with the user's set after the defaults.
    ASSERT_EQ(DefaultSets.size(), 2u);
    std::vector<std::string> expected;
    for (const std::string& path : DefaultSets)
        expected.push_back(SetName(path) + "|" + path + "|checked");
    expected.push_back("Mine|" + Host + "\\Preferences\\" + UserName() + "\\mine.ini|unchecked");
    EXPECT_EQ(Entries(f.PrefSetsList), expected);

    // The user's changes are lost on the way back and forth.
    f.PrefSetsList.SetChecked(0, false);
    f.PrefSetsList.SetChecked(2, true);
    Press(f.SpeedButton2);
    Press(f.NextBtn2);
    EXPECT_EQ(Entries(f.PrefSetsList), expected);
}

TEST_F(TNavigationTest, UnreadableSetIsReportedAndListedUnchecked) {
    WriteSets();
    TSetupForm& f = CreateForm();
    f.PathEdit.SetText(Host + "\\"); // a trailing backslash changes nothing
    const std::string locked = Host + "\\Preferences\\Default\\a.ini";
    {
        // While held, the set cannot be read during the build; leaving the scope releases it.
        const THeldFile held(locked);
        Press(f.NextBtn1);
        Press(f.NextBtn2);
    }
    const std::vector<std::string> texts = Boxes->Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(locked), std::string::npos) << texts[0];
    EXPECT_EQ(f.PageControl.ActivePage(), &f.TabSheet3);
    ASSERT_EQ(f.PrefSetsList.Count(), 3);
    // Only the first two entries are default sets; the locked a.ini reads "?" and is unchecked,
    // and the other is b.ini, "Small fonts", and checked.
    for (int i = 0; i < 2; ++i) {
        const bool isLocked = f.PrefSetsList.Value(i) == locked;
        EXPECT_EQ(f.PrefSetsList.Text(i), isLocked ? "?" : "Small fonts");
        EXPECT_EQ(f.PrefSetsList.Checked(i), !isLocked) << f.PrefSetsList.Value(i);
    }
}

// The folder dialog of the thread Thread, once it is shown; null after 10 seconds without it.
HWND WaitForDialog(DWORD Thread) {
    // 1000 tries with 10 ms pauses give the ten seconds.
    for (int i = 0; i < 1000; ++i) {
        HWND found = nullptr;
        EnumThreadWindows(
            Thread,
            [](HWND Window, LPARAM Param) CALLBACK -> BOOL {
                char className[64] = {};
                GetClassNameA(Window, className, sizeof(className));
                // "#32770" is the system's dialog window class; hidden dialogs are passed over.
                if (std::string(className) != "#32770" || !IsWindowVisible(Window))
                    return TRUE;
                *reinterpret_cast<HWND*>(Param) = Window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        if (found)
            return found;
        Sleep(10);
    }
    return nullptr;
}

TEST_F(TNavigationTest, BrowseTakesTheChosenFolderOrKeepsTheText) {
    // On the prefix's own drive: the shell's view of the drive that maps the host's root is
    // not reliable under Wine.
    const std::string parent = "C:\\wizard_browse", folder = parent + "\\Tessaly";
    CreateDirectoryA(parent.c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    TSetupForm& f = CreateForm();
    // Cancel runs before OK; both start from the folder with a trailing backslash.
    for (const int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button == IDOK ? "OK" : "Cancel");
        f.PathEdit.SetText(folder + "\\");
        std::mutex lock;
        std::vector<std::string> seen;
        // The handler records each selected folder; the answering thread reads the list, so both
        // sides take the lock.
        f.DirBrowser.OnSelectionChanged = [&](TShellBrowser&, std::string& Folder, bool&) {
            std::lock_guard<std::mutex> guard(lock);
            seen.push_back(Folder);
        };
        // The dialog runs its own message loop; a second thread answers it once the start
        // folder is selected.
        std::thread user([&, thread = GetCurrentThreadId()] {
            const HWND dialog = WaitForDialog(thread);
            // Waits up to about five seconds for the start folder to be selected, so the click
            // never comes before the dialog has reached it.
            for (int i = 0; i < 500; ++i) {
                {
                    std::lock_guard<std::mutex> guard(lock);
                    if (!seen.empty() && seen.back() == folder)
                        break;
                }
                Sleep(10);
            }
            // Posts the same WM_COMMAND a click on the button would send, with the button's
            // handle.
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
        });
        Press(f.BrowseBtn);
        user.join();

        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), folder); // opened at the folder, without its backslash
        EXPECT_EQ(f.DirBrowser.WindowTitle, "Select directory");
        EXPECT_EQ(f.DirBrowser.LabelTitle, "Select the Tessaly directory");
        // OK writes the chosen folder without a backslash; Cancel leaves the text exactly as it
        // was.
        EXPECT_EQ(f.PathEdit.Text(), button == IDOK ? folder : folder + "\\");
    }
    EXPECT_TRUE(Boxes->Texts().empty());
    RemoveDirectoryA(folder.c_str());
    RemoveDirectoryA(parent.c_str());
}

TEST_F(TNavigationTest, CloseButtonEndsTheProgram) {
    TSetupForm& f = CreateForm();
    Press(f.NextBtn1);
    Press(f.CloseBtn2);
    EXPECT_EQ(f.Handle(), nullptr);
    EXPECT_TRUE(Application.Terminated);
    EXPECT_TRUE(QuitRequested());
}

TEST_F(TNavigationTest, ActivationFitsTheHeightAndThePicture) {
    TSetupForm& f = CreateForm();
    // The design sizes, the panels aligned inside their parents' bevels and borders.
    struct TBox {
        TControl& Control;
        int Left, Top, Width, Height;
    };
    const TBox design[] = {
        {f.FormPanel, 0, 0, 678, 313},     {f.LeftPanel, 5, 5, 130, 303},
        {f.MainPanel, 135, 5, 538, 303},   {f.TitlePanel, 3, 3, 532, 44},
        {f.PageControl, 3, 103, 532, 197}, {f.TabSheet1, 4, 4, 524, 189},
        {f.WizardImage, 2, 2, 126, 299},
    };
    for (const TBox& box : design) {
        // Scale converts a design pixel value to the screen's DPI.
        EXPECT_EQ(box.Control.Left(), Scale(box.Left)) << box.Control.Caption();
        EXPECT_EQ(box.Control.Top(), Scale(box.Top)) << box.Control.Caption();
        EXPECT_EQ(box.Control.Width(), Scale(box.Width)) << box.Control.Caption();
        EXPECT_EQ(box.Control.Height(), Scale(box.Height)) << box.Control.Caption();
    }

    f.FormActivate();
    const int height = f.Height();
    // The first activation fits page 1 to 140 + 27 + 4 = 171 design pixels.
    EXPECT_EQ(f.TabSheet1.Height(), Scale(140 + 27 + 4));
    // The picture is 4 design pixels smaller than the left panel (130 - 4 = 126, 303 - 4 = 299),
    // matching the image's 2-pixel inset.
    EXPECT_EQ(f.WizardImage.Picture().Width, f.LeftPanel.Width() - Scale(4));
    EXPECT_EQ(f.WizardImage.Picture().Height, f.LeftPanel.Height() - Scale(4));
    // A second activation changes neither the form's height nor the page's.
    f.FormActivate();
    EXPECT_EQ(f.Height(), height);
    EXPECT_EQ(f.TabSheet1.Height(), Scale(171));
}

TEST_F(TNavigationTest, ProgressLogJoinsLinesAndFollowsTheNewest) {
    TSetupForm& f = CreateForm();
    f.PageControl.SetActivePage(f.TabSheet4);
    f.InfoText.Clear();
    f.ScrollBox.ContentChanged();
    struct TStep {
        const char* Text;
        bool SameLine;
        const char* Log;
    };
    // An empty first line leaves the log empty; SameLine appends to the last line, and an empty
    // new line ends the log with CRLF.
    const TStep steps[] = {
        {"", false, ""},        {"A", false, "A"},          {"B", false, "A\r\nB"},
        {"C", true, "A\r\nBC"}, {"", false, "A\r\nBC\r\n"}, {"D", true, "A\r\nBC\r\nD"},
    };
    for (const TStep& step : steps) {
        f.ShowInfo(step.Text, step.SameLine);
        EXPECT_EQ(f.InfoText.Text(), step.Log);
    }

    // Far beyond 1000 pixels the newest line is still in view.
    for (int i = 0; i < 3000; ++i)
        f.ShowInfo("line " + std::to_string(i), false);
    EXPECT_GT(f.ScrollBox.Position(), 1000);
    EXPECT_EQ(f.ScrollBox.Position(), f.ScrollBox.MaxPosition());
    RECT view{};
    GetClientRect(f.ScrollBox.Handle(), &view);
    // The last line must lie wholly inside the scroll box's client area.
    const int lastTop = f.InfoText.LineTop(f.InfoText.LineCount() - 1);
    EXPECT_GE(lastTop, 0);
    EXPECT_LE(lastTop + f.InfoText.LineHeight(), view.bottom);

    // Once the event loop runs again, the scroll bar shows the whole log and the position.
    const DWORD start = GetTickCount();
    // The scroll bar's range is only updated after kRangeDelay, so messages are dispatched for
    // three times that delay before it is read.
    while (GetTickCount() - start < 3 * TScrollBox::kRangeDelay) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(10);
    }
    SCROLLINFO bar{};
    bar.cbSize = sizeof(bar);
    bar.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(f.ScrollBox.Handle(), SB_VERT, &bar));
    // nMax is inclusive, so nMax + 1 is the range: all lines times the line height, plus 6 scaled
    // pixels.
    EXPECT_EQ(bar.nMax + 1, f.InfoText.LineCount() * f.InfoText.LineHeight() + Scale(6));
    EXPECT_EQ(bar.nPos, f.ScrollBox.Position());
    EXPECT_EQ(f.ScrollBox.Position(), f.ScrollBox.MaxPosition());
}

} // namespace
