// The installation run on its worker thread, seen from the real form: the window keeps
// answering, the log is the synchronous run's byte for byte, and no way out cuts the run off.

#include "WizardFixture.h"

#include "install/AppPaths.h"
#include "options/SetupOptions.h"
#include "ui/Application.h"

#include <windows.h>

#include <commctrl.h>

#include <atomic>

namespace {

class TRunTest : public TWizardTest {
  protected:
    void SetUp() override {
        TWizardTest::SetUp();
        WritePack("DataDir=data\r\nTemplates=tpl\r\nManual=guide.txt\r\n");
        WriteFile(Data + "guide.txt", "guide");
        WriteSets();
    }
    // Files template files in 20 folders.
    void WriteTemplates(int Files) {
        for (int i = 0; i < Files; ++i)
            WriteFile(Data + "tpl\\f" + std::to_string(i % 20) + "\\t" + std::to_string(i) + ".tpl",
                      std::string(100 + i % 300, 'x'));
    }
    void WriteSets() {
        for (const std::string& path : SetPaths())
            WriteFile(path, kSetText);
    }
    std::vector<std::string> SetPaths() const {
        std::vector<std::string> paths;
        for (const char* name : {"a", "b", "c", "d"})
            paths.push_back(Host + "\\Preferences\\Default\\" + name + ".ini");
        return paths;
    }
    // A new form on page 3, the host folder set, every set checked.
    TSetupForm& FormOnSetsPage() {
        Form.reset();
        TSetupForm& f = CreateForm();
        f.Show();
        f.PathEdit.SetText(Host);
        Press(f.NextBtn1);
        Press(f.NextBtn2);
        EXPECT_EQ(f.PrefSetsList.Count(), 4);
        return f;
    }

    static constexpr const char* kSetText =
        "[General]\r\nName=Std\r\n[Preferences]\r\nLanguage=English.lang\r\n";
    static constexpr const char* kSavedText =
        "[General]\r\nName=Std\r\n[Preferences]\r\nLanguage=German.lang\r\n";
};

TEST_F(TRunTest, LongRunKeepsTheWindowAnsweringAndLogsTheSynchronousLines) {
    // Each named file gets a line of its own; the files of the template tree do not.
    const int named = 1000, files = 2000;
    std::string langFiles;
    for (int i = 0; i < named; ++i) {
        const std::string name = "l" + std::to_string(i) + ".txt";
        WriteFile(Data + name, name);
        langFiles += (i > 0 ? ", " : "") + name;
    }
    WriteSetupIni("DataDir=data\r\nTemplates=tpl\r\nManual=guide.txt\r\nLangFiles=" + langFiles +
                  "\r\n");
    WriteTemplates(files);

    // The same run on the window's own thread, as the reference.
    TSetupForm& reference = FormOnSetsPage();
    reference.InfoText.Clear();
    reference.Install();
    const std::string expected = reference.InfoText.Text();
    ASSERT_NE(expected.find("\\German\\l999.txt\r\n"), std::string::npos);
    RemoveTree(Host + "\\German");
    RemoveTree(Host + "\\German.lang");
    WriteSets();

    TSetupForm& f = FormOnSetsPage();
    const HWND window = f.Handle();
    std::atomic<bool> stop{false};
    std::atomic<int> answered{0}, unanswered{0};
    std::atomic<bool> probeEnded{false};
    Pump(); // a thread that has taken no message for a while counts as hung
    // A message sent from another thread, as the system sends one to find a hung window.
    std::thread probe([&] {
        while (!stop) {
            DWORD_PTR result = 0;
            if (SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result))
                ++answered;
            else
                ++unanswered;
            Sleep(5);
        }
        probeEnded = true;
    });
    Press(f.SpeedButton4);
    EXPECT_TRUE(f.Installing());
    WaitForInstallation();
    // The last probe is answered too.
    stop = true;
    while (!probeEnded)
        Pump();
    probe.join();

    EXPECT_GT(answered, 0);
    EXPECT_EQ(unanswered, 0);
    EXPECT_EQ(f.InfoText.Text(), expected);
    // Full: the language file, the named files, the guide, the templates and the four sets.
    EXPECT_EQ(f.ProgressBar.Max(), 1 + named + 1 + files + 4);
    EXPECT_EQ(f.ProgressBar.Position(), f.ProgressBar.Max());
    for (const std::string& path : SetPaths())
        EXPECT_EQ(ReadFile(path), kSavedText) << path;
    EXPECT_EQ(GetFocus(), f.CloseBtnX.Handle());
    EXPECT_TRUE(Boxes->Texts().empty());
}

TEST_F(TRunTest, EveryWayOutWhileTheRunWorksAsksFirstAndNoLetsItEnd) {
    WriteTemplates(600);
    const std::string question = "Stop the installation and undo its changes?";
    // Each way out, as the user takes it: posted to the window with the focus or to the form.
    const struct {
        const char* Way;
        void (*Take)(TSetupForm&);
        bool Asks; // Enter is no way out: it never cancels
    } ways[] = {
        {"Alt+F4",
         [](TSetupForm&) { PostMessageA(GetFocus(), WM_SYSKEYDOWN, VK_F4, 1 | (1u << 29)); }, true},
        {"close box", [](TSetupForm& f) { PostMessageA(f.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); },
         true},
        {"Esc", [](TSetupForm&) { PostMessageA(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1); }, true},
        {"Enter", [](TSetupForm&) { PostMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 1); }, false},
        {"close button", [](TSetupForm& f) { PostMessageA(f.CloseBtnX.Handle(), BM_CLICK, 0, 0); },
         true},
    };
    std::size_t boxes = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Way);
        RemoveTree(Host + "\\German");
        WriteSets();
        TSetupForm& f = FormOnSetsPage();
        Press(f.SpeedButton4);
        ASSERT_TRUE(f.Installing());
        ASSERT_EQ(GetFocus(), f.InfoText.Handle()); // the first control of the page
        way.Take(f);
        WaitForInstallation();
        // Asked, and answered No: the window stayed and the run went to its end.
        const std::vector<std::string> texts = Boxes->Texts();
        ASSERT_EQ(texts.size(), boxes + (way.Asks ? 1 : 0));
        if (way.Asks) {
            EXPECT_EQ(texts.back(), question);
        }
        boxes = texts.size();
        ASSERT_TRUE(IsWindow(f.Handle()));
        EXPECT_FALSE(QuitRequested());
        for (const std::string& path : SetPaths())
            EXPECT_EQ(ReadFile(path), kSavedText) << path;
        EXPECT_NE(f.InfoText.Text().find("Done"), std::string::npos);
        EXPECT_EQ(f.ExitCode, kExitInstalled);

        // Once the run has ended the same way closes the wizard.
        way.Take(f);
        Pump();
        EXPECT_EQ(f.Handle(), nullptr);
        EXPECT_TRUE(QuitRequested());
        Application.Terminated = false;
    }
}

struct TTipSearch {
    TOOLINFOA Tool;
    char Text[80];
    bool Found;
};

// Reads the tool's text from Window when it is a tooltip that holds the tool.
BOOL CALLBACK ReadTipOf(HWND Window, LPARAM Param) {
    auto& search = *reinterpret_cast<TTipSearch*>(Param);
    char name[64] = {};
    GetClassNameA(Window, name, sizeof name);
    if (lstrcmpiA(name, TOOLTIPS_CLASSA) != 0)
        return TRUE;
    search.Tool.lpszText = nullptr;
    if (!SendMessageA(Window, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&search.Tool)))
        return TRUE;
    search.Tool.lpszText = search.Text;
    SendMessageA(Window, TTM_GETTEXTA, sizeof search.Text, reinterpret_cast<LPARAM>(&search.Tool));
    search.Found = true;
    return FALSE;
}

// The text of the tooltip that Button made at the mouse's first move over it.
std::string TipText(const TControl& Button) {
    TTipSearch search{};
    search.Tool.cbSize = TTTOOLINFOA_V1_SIZE;
    search.Tool.hwnd = GetParent(Button.Handle());
    search.Tool.uId = reinterpret_cast<UINT_PTR>(Button.Handle());
    EnumThreadWindows(GetCurrentThreadId(), ReadTipOf, reinterpret_cast<LPARAM>(&search));
    return search.Found ? search.Text : "<no tooltip>";
}

TEST_F(TRunTest, CancelTakesTheRunBackAndExitsWith5) {
    WriteTemplates(600);
    Boxes->Answer = IDYES;
    TSetupForm& f = FormOnSetsPage();
    SendMessageA(f.CloseBtnX.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    Press(f.SpeedButton4);
    ASSERT_TRUE(f.Installing());
    // What screen readers and the tooltip say follow the button's caption.
    EXPECT_EQ(f.CloseBtnX.Caption(), "Cancel");
    EXPECT_EQ(TipText(f.CloseBtnX), "Cancel");
    PostMessageA(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
    WaitForInstallation();

    EXPECT_EQ(Boxes->Texts(),
              std::vector<std::string>{"Stop the installation and undo its changes?"});
    EXPECT_EQ(f.ExitCode, kExitCancelled);
    for (const std::string& path : SetPaths())
        EXPECT_EQ(ReadFile(path), kSetText) << path;
    EXPECT_FALSE(FileExists(Host + "\\German.lang"));
    EXPECT_EQ(GetFileAttributesA((Host + "\\German").c_str()), INVALID_FILE_ATTRIBUTES);
    const std::string log = f.InfoText.Text();
    const std::string end = "The installation was taken back.";
    ASSERT_GT(log.size(), end.size());
    EXPECT_EQ(log.substr(log.size() - end.size()), end) << log;
    EXPECT_EQ(log.find("Done"), std::string::npos) << log;
    EXPECT_TRUE(f.CloseBtnX.Enabled());
    EXPECT_EQ(f.CloseBtnX.Caption(), "Close");
    EXPECT_EQ(TipText(f.CloseBtnX), "Close");
    Press(f.CloseBtnX);
    EXPECT_TRUE(QuitRequested());
    Application.Terminated = false;
}

TEST_F(TRunTest, SaveFailureEndsTheRunWithItsErrorBox) {
    WriteTemplates(50);
    TSetupForm& f = FormOnSetsPage();
    {
        const THeldFile held(SetPaths()[2], true); // readable, but it cannot be replaced
        Press(f.SpeedButton4);
        WaitForInstallation();
    }
    const std::vector<std::string> texts = Boxes->Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("c.ini"), std::string::npos) << texts[0];
    // The sets saved before it are taken back with everything else.
    for (const std::string& path : SetPaths())
        EXPECT_EQ(ReadFile(path), kSetText) << path;
    EXPECT_EQ(GetFileAttributesA((Host + "\\German").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(f.CloseBtnX.Enabled());
    EXPECT_EQ(GetFocus(), f.CloseBtnX.Handle());
    EXPECT_LT(f.ProgressBar.Position(), f.ProgressBar.Max());
}

} // namespace
