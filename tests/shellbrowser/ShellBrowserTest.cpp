// The folder dialog on the real shell of the Windows API (under Wine in the tests): each test
// opens the dialog and answers it from a second thread, as a user would.
#include "shellbrowser/ShellBrowser.h"

#include "common/Text.h"
#include "translations/Translations.h"

#include <shlwapi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Ids of the dialog's label control and status-line control, as the tests read them through
// GetDlgItem.
constexpr int TitleControlId = 14146, kStatusControlId = 14147;
// TearDown removes this folder only once no test folder is left inside it, because
// RemoveDirectoryA deletes only empty folders.
constexpr const char* TestsFolder = "C:\\browse_tests"; // one sub-folder per test

// At most 1023 characters are read, and the zeroed buffer gives an empty string when nothing is
// copied.
std::string WindowText(HWND Window) {
    char Buffer[1024] = {};
    GetWindowTextA(Window, Buffer, sizeof Buffer);
    return Buffer;
}

// Polls Condition every 20 ms for up to 60 s (the first dialog of a process can take several
// seconds under Wine while the shell sets itself up).
template <typename F> bool WaitFor(F Condition) {
    // 3000 tries of 20 ms make the 60 s limit. The condition is checked before each sleep, so a
    // condition that is already true returns at once.
    for (int I = 0; I < 3000; ++I) {
        if (Condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Runs Script on a second thread once the calling thread shows a dialog ("#32770"), so the
// script can read and press the dialog while Execute runs the dialog's modal loop.
class TDialogDriver {
  public:
    // The thread starts in the constructor and captures the id of the constructing thread, because
    // the dialog belongs to that thread, and that thread is blocked in Execute while the script
    // runs.
    explicit TDialogDriver(std::function<void(HWND Dialog)> Script)
        : FThread([this, Script, Thread = GetCurrentThreadId()] {
              HWND Dialog = nullptr;
              // Found is atomic because the test thread reads it right after Execute returns,
              // before the destructor joins this thread.
              Found = WaitFor([&] { return (Dialog = FindDialog(Thread)) != nullptr; });
              if (Found)
                  Script(Dialog);
          }) {}
    // Each test wraps the driver in its own block, so this join happens before the test checks the
    // values the script captured.
    ~TDialogDriver() { FThread.join(); }

    std::atomic<bool> Found{false};

  private:
    // EnumThreadWindows callback. Returning FALSE stops the walk at the first visible window of
    // class "#32770" and stores it through Data. Every other window is skipped.
    static BOOL CALLBACK TakeDialog(HWND Window, LPARAM Data) {
        char Class[16] = {};
        GetClassNameA(Window, Class, sizeof Class);
        if (std::string(Class) != "#32770" || !IsWindowVisible(Window))
            return TRUE;
        *reinterpret_cast<HWND*>(Data) = Window;
        return FALSE;
    }
    // Returns null until the thread owns such a window, and WaitFor treats null as "not yet".
    static HWND FindDialog(DWORD Thread) {
        HWND Result = nullptr;
        EnumThreadWindows(Thread, TakeDialog, reinterpret_cast<LPARAM>(&Result));
        return Result;
    }
    std::thread FThread;
};

// Posts rather than sends, so the script thread does not block while the dialog thread handles the
// click. lParam carries the button's handle, as a real click would.
void Press(HWND Dialog, int Id) {
    PostMessageA(Dialog, WM_COMMAND, MAKEWPARAM(Id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(Dialog, Id)));
}

// The selections that OnSelectionChanged saw, readable from the driver thread.
class TSelections {
  public:
    void Add(const std::string& Folder) {
        std::lock_guard<std::mutex> Lock(FMutex);
        FItems.push_back(Folder);
    }
    std::string Last() {
        std::lock_guard<std::mutex> Lock(FMutex);
        return FItems.empty() ? "<none>" : FItems.back();
    }
    std::vector<std::string> All() {
        std::lock_guard<std::mutex> Lock(FMutex);
        // Returns a copy, so the caller can iterate while the dialog thread keeps adding.
        return FItems;
    }
    std::size_t Count() {
        std::lock_guard<std::mutex> Lock(FMutex);
        return FItems.size();
    }

  private:
    // Every member takes this lock, because the dialog thread adds entries while the driver thread
    // reads them.
    std::mutex FMutex;
    std::vector<std::string> FItems;
};

// The shell allocates item id lists with the COM task allocator, so CoTaskMemFree releases them.
struct TItemFree {
    void operator()(ITEMIDLIST* Item) const { CoTaskMemFree(Item); }
};
using TItemPtr = std::unique_ptr<ITEMIDLIST, TItemFree>;

// A failed lookup records a non-fatal test failure and returns an empty pointer.
TItemPtr SpecialFolder(int Csidl) {
    LPITEMIDLIST Item = nullptr;
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, Csidl, &Item), S_OK);
    return TItemPtr(Item);
}

// Gives the desktop's parsing name for an absolute item, for example the "::{...}" form of the
// Drives folder. The result is empty if the desktop or the name cannot be obtained.
std::string ParsingName(LPCITEMIDLIST Item) {
    IShellFolder* Desktop = nullptr;
    if (FAILED(SHGetDesktopFolder(&Desktop)))
        return {};
    STRRET Name{};
    std::string Result;
    if (SUCCEEDED(Desktop->GetDisplayNameOf(Item, SHGDN_FORPARSING, &Name))) {
        char Buffer[MAX_PATH] = {};
        // StrRetToBufA also frees any string the STRRET owns, so Name needs no further cleanup.
        StrRetToBufA(&Name, Item, Buffer, sizeof Buffer);
        Result = Buffer;
    }
    Desktop->Release();
    return Result;
}

// Dates a folder's last write back to 2020 and its last access to now.
void SettleTimeStamp(const std::string& Folder) {
    // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileA open a directory, and only attribute-write
    // access is requested.
    const HANDLE Handle = CreateFileA(Folder.c_str(), FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(Handle, INVALID_HANDLE_VALUE) << Folder;
    const SYSTEMTIME Past{2020, 1, 3, 1, 12, 0, 0, 0};
    FILETIME Written{}, Now{};
    SystemTimeToFileTime(&Past, &Written);
    GetSystemTimeAsFileTime(&Now);
    // The creation and last-write times get the past stamp and the access time gets now, so access
    // always lies after write.
    EXPECT_TRUE(SetFileTime(Handle, &Written, &Now, &Written)) << Folder;
    CloseHandle(Handle);
}

// A plain-text language file that translates both titles of the dialog, and a folder to pick.
class ShellBrowserTest : public ::testing::Test {
  protected:
    // COM is initialised once for the whole suite on the test thread, as a single-threaded
    // apartment, and it is released after the last test.
    static void SetUpTestSuite() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    static void TearDownTestSuite() { CoUninitialize(); }

    void SetUp() override {
        // The process id plus a per-process counter give each test its own Root, so no two tests
        // share a folder, whether in one process or in several.
        static int Serial = 0;
        // The folder may already exist, so the result of CreateDirectoryA is not checked here.
        CreateDirectoryA(TestsFolder, nullptr);
        Root = std::string(TestsFolder) + "\\" + std::to_string(GetCurrentProcessId()) + "_" +
               std::to_string(++Serial);
        CreateDirectoryA(Root.c_str(), nullptr);
        Picked = Root + "\\Picked";
        CreateDirectoryA(Picked.c_str(), nullptr);
        char Long[MAX_PATH] = {};
        // Picked is replaced by its long form so that it compares equal to the paths that the
        // handler and FolderPath report.
        ASSERT_GT(GetLongPathNameA(Picked.c_str(), Long, MAX_PATH), 0u);
        Picked = Long;

        LangPath = Root + "\\dialog.txt";
        // Two messages, each keyed by "WT-" plus the title in capitals, translate the caption and
        // the label.
        std::ofstream(LangPath, std::ios::binary)
            << ":Deutsch\r\n:Team\r\n"
               "||0100010100010000010000\r\nMessages\r\nWT-SELECT FOLDER\r\nMessage\r\n"
               "Select folder\r\nOrdner w\xE4hlen\r\n"
               "||0100010100010000010000\r\nMessages\r\nWT-WHERE IS TESSALY?\r\nMessage\r\n"
               "Where is Tessaly?\r\nWo ist Tessaly?\r\n";
        ASSERT_TRUE(Language.LoadFromFile(LangPath));
        // Wine's dialog walks to the start directory by comparing items that carry their
        // time stamps, and reading a folder can move its access time (relatime) between two
        // looks at the same folder; with the last write well before the last access, the
        // access time stays put.
        for (const std::string& Folder : {std::string(TestsFolder), Root, Picked})
            SettleTimeStamp(Folder);

        // Every test starts from the Drives domain with both titles translatable. Tests that need
        // something else overwrite these fields afterwards.
        Browser.Domain = TShellDomain::sdDrives;
        Browser.WindowTitle = "Select folder";
        Browser.LabelTitle = "Where is Tessaly?";
        Browser.LanguageFile = &Language;
    }
    // Removed from the innermost folder outward, because RemoveDirectoryA deletes only empty
    // folders. TestsFolder survives while another test still has a sub-folder in it.
    void TearDown() override {
        DeleteFileA(LangPath.c_str());
        RemoveDirectoryA(Picked.c_str());
        RemoveDirectoryA(Root.c_str());
        RemoveDirectoryA(TestsFolder);
    }

    // Records every selection, accepting each.
    void RecordSelections() {
        // Accept arrives true, so a handler that leaves it alone keeps OK enabled for that item.
        Browser.OnSelectionChanged = [this](TShellBrowser& Sender, std::string& Folder,
                                            bool& Accept) {
            EXPECT_EQ(&Sender, &Browser);
            EXPECT_TRUE(Accept);
            Selections.Add(Folder);
        };
    }

    std::string Root, Picked, LangPath;
    TLanguageFile Language;
    TShellBrowser Browser;
    TSelections Selections;
};

// Fresh is built without the fixture's setup, so it shows the constructor's values.
TEST_F(ShellBrowserTest, StartsWithItsDefaults) {
    const TShellBrowser Fresh;
    EXPECT_TRUE(Fresh.Centred);
    EXPECT_EQ(Fresh.Domain, TShellDomain::sdDesktop);
    EXPECT_EQ(Fresh.Options, TBrowseOptionSet{TBrowseOptions::FileSystemDirsOnly});
    EXPECT_EQ(Fresh.GetBrowseFlags(), static_cast<UINT>(BIF_RETURNONLYFSDIRS));
    EXPECT_EQ(Fresh.FolderPath(), "");
    EXPECT_EQ(Fresh.ImageIndex(), 0);
    EXPECT_FALSE(Fresh.OnSelectionChanged);
}

TEST_F(ShellBrowserTest, BrowseFlagsAreTheShellsOwn) {
    const std::pair<TBrowseOptions, UINT> Table[] = {
        {TBrowseOptions::FileSystemDirsOnly, BIF_RETURNONLYFSDIRS},
        {TBrowseOptions::DontGoBelowDomain, BIF_DONTGOBELOWDOMAIN},
        {TBrowseOptions::IncludeStatusText, BIF_STATUSTEXT},
        {TBrowseOptions::ReturnSFAncestors, BIF_RETURNFSANCESTORS},
        {TBrowseOptions::BrowseComputers, BIF_BROWSEFORCOMPUTER},
        {TBrowseOptions::BrowsePrinters, BIF_BROWSEFORPRINTER},
        {TBrowseOptions::BrowseFiles, BIF_BROWSEINCLUDEFILES},
    };
    UINT All = 0;
    TBrowseOptionSet Every;
    // Each option on its own must give exactly its shell flag. All seven together must give the OR
    // of those flags, and the empty set must give 0.
    for (auto [Option, Flag] : Table) {
        Browser.Options = TBrowseOptionSet{Option};
        EXPECT_EQ(Browser.GetBrowseFlags(), Flag) << static_cast<int>(Option);
        Every.Include(Option);
        All |= Flag;
    }
    Browser.Options = Every;
    EXPECT_EQ(Browser.GetBrowseFlags(), All);
    Browser.Options = {};
    EXPECT_EQ(Browser.GetBrowseFlags(), 0u);
}

TEST_F(ShellBrowserTest, RootItemFollowsTheDomain) {
    Browser.Domain = TShellDomain::sdDesktop;
    // A null root makes the dialog start at the desktop.
    EXPECT_EQ(Browser.GetRootItem(), nullptr);

    Browser.Domain = TShellDomain::sdDrives;
    const TShellBrowser::TItemPtr Drives = Browser.GetRootItem();
    ASSERT_NE(Drives, nullptr);
    // Drives is a virtual folder, so its parsing name is its class id. Upper-casing removes any
    // difference in letter case.
    EXPECT_EQ(UpperAscii(ParsingName(Drives.get())), "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");

    // The other domains: the root is the shell's item of that special folder.
    const std::pair<TShellDomain, int> Table[] = {
        {TShellDomain::sdMyDocuments, CSIDL_PERSONAL},
        {TShellDomain::sdPrograms, CSIDL_PROGRAMS},
        {TShellDomain::sdControlPanel, CSIDL_CONTROLS},
        {TShellDomain::sdFonts, CSIDL_FONTS},
    };
    for (auto [Domain, Csidl] : Table) {
        Browser.Domain = Domain;
        const TShellBrowser::TItemPtr Item = Browser.GetRootItem();
        ASSERT_NE(Item, nullptr) << Csidl;
        // The pointer from SpecialFolder is temporary and is freed at the end of this statement,
        // after the comparison.
        EXPECT_TRUE(ILIsEqual(Item.get(), SpecialFolder(Csidl).get())) << Csidl;
    }
}

TEST_F(ShellBrowserTest, OkGivesTheStartDirectoryShownUnderTranslatedTitles) {
    RecordSelections();
    Browser.StartDirectory = Picked;
    std::string Caption, Label;
    RECT Rect{};
    bool OkEnabled = false;
    bool Selected = false;
    bool Result = false;
    {
        TDialogDriver Driver([&](HWND Dialog) {
            // The script waits until the handler has reported Picked, so the dialog has reached
            // the start directory before anything is read or pressed.
            Selected = WaitFor([&] { return Selections.Last() == Picked; });
            Caption = WindowText(Dialog);
            Label = WindowText(GetDlgItem(Dialog, TitleControlId));
            GetWindowRect(Dialog, &Rect);
            OkEnabled = IsWindowEnabled(GetDlgItem(Dialog, IDOK));
            Press(Dialog, IDOK);
        });
        Result = Browser.Execute();
        // Even when this assert returns early, the driver's destructor still joins the script
        // thread.
        ASSERT_TRUE(Driver.Found) << "the dialog did not appear";
    }
    EXPECT_TRUE(Selected) << "last selection: " << Selections.Last();
    EXPECT_TRUE(OkEnabled);
    EXPECT_EQ(Caption, "Ordner w\xE4hlen");
    EXPECT_EQ(Label, "Wo ist Tessaly?");
    // Centred is on by default, so the left edge sits at half the free width. For example, a
    // 400-pixel dialog on a 1024-pixel screen starts at (1024 - 400) / 2 = 312.
    EXPECT_EQ(Rect.left, (GetSystemMetrics(SM_CXSCREEN) - (Rect.right - Rect.left)) / 2);
    EXPECT_EQ(Rect.top, (GetSystemMetrics(SM_CYSCREEN) - (Rect.bottom - Rect.top)) / 2);
    EXPECT_TRUE(Result);
    EXPECT_EQ(Browser.FolderPath(), Picked);
}

TEST_F(ShellBrowserTest, UntranslatedTitlesAreShownAsTheyAre) {
    Browser.WindowTitle = "Pick one";
    Browser.LabelTitle = "Any folder";
    // With centring off and no translation for either title, the caption and label must come
    // through unchanged.
    Browser.Centred = false;
    std::string Caption, Label;
    {
        TDialogDriver Driver([&](HWND Dialog) {
            Caption = WindowText(Dialog);
            Label = WindowText(GetDlgItem(Dialog, TitleControlId));
            Press(Dialog, IDCANCEL);
        });
        Browser.Execute();
        ASSERT_TRUE(Driver.Found);
    }
    EXPECT_EQ(Caption, "Pick one");
    EXPECT_EQ(Label, "Any folder");
}

TEST_F(ShellBrowserTest, CancelGivesFalseAndEmptiesFolderPath) {
    Browser.StartDirectory = Picked;
    RecordSelections();
    {
        TDialogDriver Driver([&](HWND Dialog) {
            WaitFor([&] { return Selections.Last() == Picked; });
            Press(Dialog, IDOK);
        });
        ASSERT_TRUE(Browser.Execute());
    }
    // The first OK fills FolderPath, so the cancel that follows can be seen clearing it.
    ASSERT_EQ(Browser.FolderPath(), Picked);
    {
        // Cancel needs no wait for the start selection.
        TDialogDriver Driver([&](HWND Dialog) { Press(Dialog, IDCANCEL); });
        EXPECT_FALSE(Browser.Execute());
        ASSERT_TRUE(Driver.Found);
    }
    EXPECT_EQ(Browser.FolderPath(), "");
}

// Every BFFM_ENABLEOK that a window of this thread receives, as "ok 0" or "ok 1", in the
// same log as the selections. Wine's dialog re-checks OK by its own rules right after the
// callback, so the button alone cannot show what the component asked for.
class TEnableOkLog {
  public:
    // Current is static because the hook procedure gets no pointer to this object, so only one log
    // may exist at a time. The hook covers windows of the calling thread only.
    explicit TEnableOkLog(TSelections& Log) {
        Current = &Log;
        FHook = SetWindowsHookExA(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId());
    }
    ~TEnableOkLog() {
        UnhookWindowsHookEx(FHook);
        Current = nullptr;
    }

  private:
    // Runs for each message sent to a window of this thread, before the window handles it. It only
    // records BFFM_ENABLEOK and passes every message on unchanged.
    static LRESULT CALLBACK Hook(int Code, WPARAM W, LPARAM L) {
        const auto* Message = reinterpret_cast<const CWPSTRUCT*>(L);
        if (Code == HC_ACTION && Message->message == BFFM_ENABLEOK && Current != nullptr)
            Current->Add(Message->lParam ? "ok 1" : "ok 0");
        return CallNextHookEx(nullptr, Code, W, L);
    }
    static inline TSelections* Current = nullptr;
    HHOOK FHook;
};

TEST_F(ShellBrowserTest, AcceptFalseDisablesOkForThatItem) {
    // The handler refuses Picked and accepts everything else.
    Browser.Domain = TShellDomain::sdDesktop;
    Browser.Options = {};
    Browser.StartDirectory = Picked;
    // Accept is derived from the reported folder. An item without a path arrives as an empty
    // Folder and is therefore accepted.
    Browser.OnSelectionChanged = [this](TShellBrowser&, std::string& Folder, bool& Accept) {
        Accept = Folder != Picked;
        Selections.Add("select " + Folder);
    };
    const TItemPtr Drives = SpecialFolder(CSIDL_DRIVES);
    bool Answered = false;
    {
        // Declared before the driver, so the hook is in place when Execute opens the dialog. It is
        // destroyed after the driver's join, so it outlives every message.
        const TEnableOkLog Log(Selections);
        TDialogDriver Driver([&](HWND Dialog) {
            std::size_t Seen = 0;
            auto NextSelection = [&] {
                // Each step runs only after the previous selection reached the handler, and
                // Answered keeps the result of the most recent wait.
                Answered = WaitFor([&] { return Selections.Count() > Seen; });
                Seen = Selections.Count();
            };
            NextSelection(); // the start directory
            // With wParam FALSE, lParam is an item id list. Here that is Drives, which reaches the
            // handler as an empty folder.
            SendMessageA(Dialog, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(Drives.get()));
            NextSelection();
            // With wParam TRUE, lParam is a path string. Selecting Picked again must refuse OK
            // again.
            SendMessageA(Dialog, BFFM_SETSELECTIONA, TRUE,
                         reinterpret_cast<LPARAM>(Picked.c_str()));
            NextSelection();
            Press(Dialog, IDCANCEL);
        });
        Browser.Execute();
        ASSERT_TRUE(Driver.Found);
    }
    EXPECT_TRUE(Answered);
    // What the component sent right after each selection.
    std::vector<std::string> Sent;
    const std::vector<std::string> Log = Selections.All();
    // Pairs each "select" entry with the entry logged right after it, which is the enable-OK
    // message sent for that selection. For example, "select  -> ok 1" is the Drives item, whose
    // empty path is accepted.
    for (std::size_t I = 0; I + 1 < Log.size(); ++I)
        if (StartsWith(Log[I], "select "))
            Sent.push_back(Log[I] + " -> " + Log[I + 1]);
    const std::vector<std::string> Expected = {"select " + Picked + " -> ok 0", "select  -> ok 1",
                                               "select " + Picked + " -> ok 0"};
    EXPECT_EQ(Sent, Expected);
}

TEST_F(ShellBrowserTest, ChoosingAnItemWithoutPathGivesFalse) {
    // Without a handler OK stays enabled for every item, also one without a path.
    Browser.Domain = TShellDomain::sdDesktop;
    Browser.Options = {};
    Browser.StartDirectory = Picked;
    const TItemPtr Drives = SpecialFolder(CSIDL_DRIVES);
    bool OkEnabled = false;
    {
        TDialogDriver Driver([&](HWND Dialog) {
            // Without a handler nothing sends BFFM_ENABLEOK, so OK stays enabled for Drives, yet
            // Execute must still return false because the item has no path.
            SendMessageA(Dialog, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(Drives.get()));
            OkEnabled = IsWindowEnabled(GetDlgItem(Dialog, IDOK));
            Press(Dialog, IDOK);
        });
        EXPECT_FALSE(Browser.Execute());
        ASSERT_TRUE(Driver.Found);
    }
    EXPECT_TRUE(OkEnabled);
    EXPECT_EQ(Browser.FolderPath(), "");
}

TEST_F(ShellBrowserTest, StatusLineShowsTheHandlersTextShortenedOnlyWithIncludeStatusText) {
    // 300 "W"s per directory make the path far wider than the status line, so shortening must drop
    // both directories and keep only the drive and the file name.
    const std::string Wide(300, 'W');
    const std::string Long = "C:\\" + Wide + "\\" + Wide + "\\end.txt";
    struct Case {
        TBrowseOptionSet Options;
        std::string Expected;
    };
    const Case Cases[] = {
        {{TBrowseOptions::FileSystemDirsOnly}, ""},
        {{TBrowseOptions::FileSystemDirsOnly, TBrowseOptions::IncludeStatusText},
         "C:\\...\\end.txt"},
    };
    for (const Case& C : Cases) {
        Browser.Options = C.Options;
        Browser.StartDirectory = Picked;
        std::atomic<int> Calls{0};
        // The handler overwrites Folder, and that text is what the status line is expected to
        // show.
        Browser.OnSelectionChanged = [&](TShellBrowser&, std::string& Folder, bool&) {
            Folder = Long;
            ++Calls;
        };
        std::string Status = "<unread>";
        {
            TDialogDriver Driver([&](HWND Dialog) {
                // The status is read only after the handler has run at least once.
                WaitFor([&] { return Calls > 0; });
                Status = WindowText(GetDlgItem(Dialog, kStatusControlId));
                Press(Dialog, IDCANCEL);
            });
            Browser.Execute();
            ASSERT_TRUE(Driver.Found);
        }
        EXPECT_EQ(Status, C.Expected) << static_cast<int>(C.Options.Bits());
    }
}

TEST_F(ShellBrowserTest, AHandlerErrorClosesTheDialogAndReachesTheCaller) {
    Browser.StartDirectory = Picked;
    // The exception is thrown from the handler while the dialog is open, and Execute must let the
    // same type out to the caller.
    Browser.OnSelectionChanged = [](TShellBrowser&, std::string&, bool&) {
        throw std::runtime_error("handler failed");
    };
    // No driver: the dialog must close by itself.
    EXPECT_THROW(Browser.Execute(), std::runtime_error);
}

TEST(CenterWindow, CentresOnTheScreenRoundingTowardZero) {
    const int ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        int Width, Height, Left, Top;
    };
    const Case Cases[] = {
        {101, 51, (ScreenWidth - 101) / 2, (ScreenHeight - 51) / 2},
        // Larger than the screen: -101 / 2 and -51 / 2 round toward zero.
        {ScreenWidth + 101, ScreenHeight + 51, -50, -25},
    };
    for (const Case& C : Cases) {
        // The window is created at (3, 5) so that centring must move it. WS_POPUP without a border
        // keeps the window rectangle equal to the requested size.
        const HWND Window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 3, 5, C.Width, C.Height,
                                            nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(Window, nullptr);
        TShellBrowser::CenterWindow(Window);
        RECT Rect{};
        GetWindowRect(Window, &Rect);
        DestroyWindow(Window);
        // Centring moves the window without resizing it.
        EXPECT_EQ(Rect.right - Rect.left, C.Width);
        EXPECT_EQ(Rect.left, C.Left);
        EXPECT_EQ(Rect.top, C.Top);
    }
}

} // namespace
