/*
 * Gives the wizard tests their tools: a watcher thread that finds this process's visible message
 * boxes, records their texts and clicks a button in each; a registry value held for an object's
 * lifetime; and the fixture that clears files, registry value and COM around each test, builds the
 * form and drives it through its event loop. Tests that loop over cases call SetUp and TearDown
 * themselves, so both clear the same places. Pump, PostKey, PostAltKey and WaitForInstallation
 * dispatch through the form's loop and leave any WM_QUIT queued for QuitRequested to take.
 */
#include "WizardFixture.h"

#include "install/AppPaths.h"
#include "install/HostLocations.h"
#include "translations/Translations.h"
#include "ui/Application.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <set>

std::string LanguageItem(const std::string& Form, const std::string& Component,
                         const std::string& Translation) {
    // Of the nine fields only the first, third and ninth are filled; the rest stay empty.
    return ItemText({{Form}, {}, {Component}, {}, {}, {}, {}, {}, {Translation}});
}

// FThread is declared after FLock, FTexts and FStop, so all three exist before Watch first runs.
TMessageBoxWatcher::TMessageBoxWatcher() : FThread([this] { Watch(); }) {}

TMessageBoxWatcher::~TMessageBoxWatcher() {
    // FStop is read once per sweep, so the join waits at most one sweep plus the 10 ms sleep.
    FStop = true;
    FThread.join();
}

std::vector<std::string> TMessageBoxWatcher::Texts() const {
    // A copy taken under the lock, so the caller may read while the thread appends.
    std::lock_guard<std::mutex> lock(FLock);
    return FTexts;
}

void TMessageBoxWatcher::Watch() {
    // Boxes already recorded: one still up on the next sweep, because the posted click is not yet
    // handled, is neither recorded nor clicked again.
    std::set<HWND> answered;
    while (!FStop) {
        struct TFound {
            std::vector<HWND> Boxes;
        } found;
        EnumWindows(
            [](HWND Window, LPARAM Param) CALLBACK -> BOOL {
                DWORD process = 0;
                GetWindowThreadProcessId(Window, &process);
                char className[64] = {};
                GetClassNameA(Window, className, sizeof(className));
                // A message box is a dialog whose text control has the id 0xFFFF.
                if (process == GetCurrentProcessId() && std::string(className) == "#32770" &&
                    IsWindowVisible(Window) && GetDlgItem(Window, 0xFFFF))
                    reinterpret_cast<TFound*>(Param)->Boxes.push_back(Window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        for (HWND box : found.Boxes) {
            if (answered.count(box))
                continue;
            answered.insert(box);
            // Text beyond 2047 characters is cut.
            char text[2048] = {};
            GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
            {
                std::lock_guard<std::mutex> lock(FLock);
                FTexts.push_back(text);
            }
            // Answer is read once, so the posted id and the control looked up agree even if a test
            // changes it meanwhile.
            const int answer = Answer;
            // Posted, so the watcher never waits on the box's thread; the WM_COMMAND carries the
            // button id and handle as a real click does.
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, answer)));
        }
        // Closed boxes are dropped, so a later box that reuses a handle value is still recorded.
        for (auto it = answered.begin(); it != answered.end();)
            it = IsWindow(*it) ? std::next(it) : answered.erase(it);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TRegisteredCommand::TRegisteredCommand(DWORD Type, const std::string& Bytes) {
    // The bytes go in unchanged, so tests add the terminating NUL themselves and can give a type
    // that is not text.
    RegisterHostCommand(Type, Bytes);
}

TRegisteredCommand::~TRegisteredCommand() {
    UnregisterHost();
}

void TWizardTest::SetUp() {
    // COM for this thread is set up here and released in TearDown.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Data = AppDir() + "data\\";
    Host = AppDir() + "host";
    // Leftovers from an earlier test, even one that ended early, are removed before anything is
    // written.
    RemoveTree(Data);
    RemoveTree(Host);
    RemoveTree(AppDir() + "setup.ini");
    // The host's per-user data folder would take the place of the test's host folder.
    RemoveTree(UserDataDir() + "Preferences");
    UnregisterHost();
    // A new watcher, so Texts starts empty for each test or case.
    Boxes = std::make_unique<TMessageBoxWatcher>();
}

void TWizardTest::TearDown() {
    // The form goes first while the watcher still runs, so a box shown on closing is still
    // answered.
    Form.reset();
    Boxes.reset();
    // Destroying the form can post WM_QUIT; it is taken out here so the next test does not see it.
    QuitRequested();
    Application.Terminated = false;
    RemoveTree(Data);
    RemoveTree(Host);
    RemoveTree(AppDir() + "setup.ini");
    UnregisterHost();
    CoUninitialize();
}

void TWizardTest::WriteSetupIni(const std::string& Text) {
    WriteFile(AppDir() + "setup.ini", Text);
}

void TWizardTest::WritePack(const std::string& SetupIniText, const TLanguageHeader& Header) {
    WriteSetupIni(SetupIniText);
    WriteFile(Data + "German.lang", Scrambled(LanguageText(Header)));
}

TSetupForm& TWizardTest::CreateForm(const TWizardStart& Start) {
    Form = std::make_unique<TSetupForm>(Start);
    return *Form;
}

void TWizardTest::Press(TPictureButton& Button) {
    // Sent, not posted: the button's handler has run when Press returns.
    SendMessageA(Button.Handle(), BM_CLICK, 0, 0);
}

void TWizardTest::Pump() {
    MSG msg;
    // Stops at the first WM_QUIT, so messages behind it wait for the next Pump.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // left for QuitRequested
            return;
        }
        TForm::DispatchLoopMessage(msg);
    }
}

void TWizardTest::WaitForInstallation() {
    const ULONGLONG start = GetTickCount64();
    // At most 600000 ms, ten minutes; each turn waits for input or 50 ms, then pumps.
    while (Form && Form->Installing() && GetTickCount64() - start < 600000) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        Pump();
    }
    // An ASSERT in a helper ends only this function; the calling test goes on.
    ASSERT_TRUE(Form && !Form->Installing()) << "the installation run did not end";
}

void TWizardTest::PostKey(WORD Key, bool Shift, bool Control) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    BYTE pressed[256];
    std::copy(std::begin(keys), std::end(keys), std::begin(pressed));
    // Only Shift, Ctrl and their left keys change; 0x80 is the key-down bit. The full state is put
    // back at the end.
    pressed[VK_SHIFT] = pressed[VK_LSHIFT] = Shift ? 0x80 : 0;
    pressed[VK_CONTROL] = pressed[VK_LCONTROL] = Control ? 0x80 : 0;
    SetKeyboardState(pressed);
    const HWND target = GetFocus() ? GetFocus() : Application.MainWindow;
    const UINT scan = MapVirtualKeyA(Key, MAPVK_VK_TO_VSC);
    // The release comes after what the press gave (WM_CHAR), as from a keyboard.
    PostMessageA(target, WM_KEYDOWN, Key, 1 | (scan << 16));
    Pump();
    // Bits 30 and 31 mark the key as down before and now released.
    PostMessageA(target, WM_KEYUP, Key, 1 | (scan << 16) | (3u << 30));
    Pump();
    SetKeyboardState(keys);
}

void TWizardTest::PostAltKey(char Letter) {
    const HWND target = GetFocus() ? GetFocus() : Application.MainWindow;
    // Bit 29 is the context code, set when Alt is held.
    PostMessageA(target, WM_SYSCHAR, static_cast<WPARAM>(Letter), 1 | (1u << 29));
    Pump();
}

bool TWizardTest::QuitRequested() {
    MSG msg;
    // Only WM_QUIT is filtered out; other messages stay queued.
    return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

std::vector<TButtonAtStart> ButtonsAtStart(TSetupForm& Form) {
    return {
        {Form.CloseBtn1, "Close", true},    {Form.BackBtn1, "Back", false},
        {Form.NextBtn1, "Next", true},      {Form.FinishBtn1, "Finish", false},
        {Form.CloseBtn2, "Close", true},    {Form.BackBtn2, "Back", true},
        {Form.NextBtn2, "Next", true},      {Form.FinishBtn2, "Finish", false},
        {Form.SpeedButton1, "Close", true}, {Form.SpeedButton2, "Back", true},
        {Form.SpeedButton3, "Next", false}, {Form.SpeedButton4, "Finish", true},
        {Form.CloseBtnX, "Close", false},   {Form.BrowseBtn, "Browse", true},
    };
}
