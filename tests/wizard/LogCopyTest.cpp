// Selecting and copying the progress log with the keyboard and its context menu.

#include "WizardFixture.h"

#include <cstring>

namespace {

std::string ClipboardText() {
    std::string text = "<none>";
    if (!OpenClipboard(nullptr))
        return "<closed>";
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            // The bytes are copied into the string before GlobalUnlock, because the locked pointer
            // is only usable until then.
            text = bytes;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// Size + 1 carries the terminating null into the global block; once SetClipboardData takes the
// block, the clipboard owns it, so it is not freed here.
void SetClipboardText(const std::string& Text) {
    // ASSERT_TRUE in a void helper ends only this helper, not the calling test.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, Text.size() + 1);
    std::memcpy(GlobalLock(memory), Text.c_str(), Text.size() + 1);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
}

class TLogCopyTest : public TWizardTest {
  protected:
    void SetUp() override {
        TWizardTest::SetUp();
        // The pack's translations are what the context menu test expects to read back as
        // "Kopieren" and "Alles markieren".
        WritePack("DataDir=data\r\n[Translations]\r\nCOPY=&Kopieren\r\nSELECTALL=Alles "
                  "&markieren\r\n");
        TSetupForm& f = CreateForm();
        f.Show();
        f.PageControl.SetActivePage(f.TabSheet4);
        f.InfoText.Clear();
        // Three lines, the middle one empty, give the Log member below: "first\r\n\r\nthird", 14
        // characters.
        for (const char* line : {"first", "", "third"})
            f.ShowInfo(line, false);
        SetFocus(f.InfoText.Handle());
        // "before" marks the clipboard, so a copy that should not happen shows as the clipboard
        // not changing.
        SetClipboardText("before");
    }
    const std::string Log = "first\r\n\r\nthird";

    // The context menu of Log opened as from the keyboard; a second thread reads its items ("text"
    // or "text (greyed)") and chooses item Index with the arrow keys and Enter.
    static std::vector<std::string> ChooseFromContextMenu(HWND Log, int Index) {
        std::vector<std::string> items;
        // The menu runs a modal loop on the test thread, so only another thread can read and
        // answer it.
        std::thread user([&] {
            HWND menu = nullptr;
            // Polls up to 500 times with 10 ms pauses, about five seconds, for a visible menu
            // window of this process.
            for (int i = 0; i < 500 && !menu; ++i) {
                EnumWindows(
                    [](HWND Window, LPARAM Param) CALLBACK -> BOOL {
                        DWORD process = 0;
                        GetWindowThreadProcessId(Window, &process);
                        char className[16] = {};
                        GetClassNameA(Window, className, sizeof(className));
                        // "#32768" is the system's popup menu window class; windows of other
                        // processes or hidden ones are passed over.
                        if (process != GetCurrentProcessId() ||
                            std::string(className) != "#32768" || !IsWindowVisible(Window))
                            return TRUE;
                        *reinterpret_cast<HWND*>(Param) = Window;
                        return FALSE;
                    },
                    reinterpret_cast<LPARAM>(&menu));
                Sleep(10);
            }
            if (menu) {
                // MN_GETHMENU turns the menu window into its HMENU, whose items give their text
                // and greyed state.
                const auto handle = reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0));
                for (int i = 0; i < GetMenuItemCount(handle); ++i) {
                    char text[64] = {};
                    GetMenuStringA(handle, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
                    const bool greyed = (GetMenuState(handle, static_cast<UINT>(i), MF_BYPOSITION) &
                                         MF_GRAYED) != 0;
                    items.push_back(std::string(text) + (greyed ? " (greyed)" : ""));
                }
                // Index + 1 Down presses, so Index 0 takes one press and Index 1 takes two; the
                // keys go to the log's thread, where the menu loop takes them.
                for (int i = 0; i <= Index; ++i)
                    PostMessageA(Log, WM_KEYDOWN, VK_DOWN, 1);
                PostMessageA(Log, WM_KEYDOWN, VK_RETURN, 1);
            } else {
                // With no menu found, Esc still lets Pump return, so the test ends with an empty
                // item list instead of hanging.
                PostMessageA(Log, WM_KEYDOWN, VK_ESCAPE, 1);
            }
        });
        // An lParam of -1 marks the context menu as opened from the keyboard; posting lets Pump
        // run it on this thread.
        PostMessageA(Log, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Log), -1);
        Pump(); // the menu runs its own loop until it is chosen from
        // Items is only read after join, so the two threads never touch it at the same time.
        user.join();
        return items;
    }
};

TEST_F(TLogCopyTest, CtrlASelectsTheWholeLogAndCtrlCCopiesIt) {
    TLogLabel& log = Form->InfoText;
    ASSERT_EQ(GetFocus(), log.Handle());
    PostKey('C', false, true); // nothing selected yet: nothing copied
    EXPECT_EQ(ClipboardText(), "before");
    PostKey('A', false, false); // a plain A selects nothing
    EXPECT_EQ(log.SelectedText(), "");
    PostKey('A', false, true);
    EXPECT_EQ(log.SelectedText(), Log);
    PostKey('C', false, true);
    EXPECT_EQ(ClipboardText(), Log);
    // A line that comes later is not part of the selection.
    Form->ShowInfo("fourth", false);
    EXPECT_EQ(log.SelectedText(), Log);
    EXPECT_EQ(SendMessageA(log.Handle(), WM_GETTEXTLENGTH, 0, 0),
              static_cast<LRESULT>(Log.size() + 8));
}

TEST_F(TLogCopyTest, ContextMenuCopiesAndSelectsAllInThePackLanguage) {
    TLogLabel& log = Form->InfoText;
    // Select(2, 2) covers the line "third", as the copied text shows.
    log.Select(2, 2);
    EXPECT_EQ(ChooseFromContextMenu(log.Handle(), 0),
              (std::vector<std::string>{"Kopieren", "Alles markieren"}));
    EXPECT_EQ(ClipboardText(), "third");

    // After Select all the clipboard still holds "third": selecting copies nothing.
    log.Select(0, 0);
    ChooseFromContextMenu(log.Handle(), 1);
    EXPECT_EQ(log.SelectedText(), Log);
    EXPECT_EQ(ClipboardText(), "third");

    // Without a selection there is nothing to copy.
    log.Clear();
    Form->ShowInfo("only", false);
    EXPECT_EQ(ChooseFromContextMenu(log.Handle(), 0),
              (std::vector<std::string>{"Kopieren (greyed)", "Alles markieren"}));
}

} // namespace
