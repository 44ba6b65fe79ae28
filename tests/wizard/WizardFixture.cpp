#include "WizardFixture.h"

#include "install/AppPaths.h"
#include "install/HostLocations.h"
#include "translations/Translations.h"
#include "ui/Application.h"

#include <chrono>
#include <set>

std::string LanguageText(const TLanguageHeader& Header, const std::string& Items) {
    const std::string lines[10] = {
        Header.LanguageName, Header.Author,   "", "", "", Header.MainFont, Header.BrowserFont,
        Header.EditorFont,   Header.GridFont, ""};
    std::string text;
    for (const std::string& line : lines)
        text += ":" + line + "\r\n";
    return text + Items;
}

std::string LanguageItem(const std::string& Form, const std::string& Component,
                         const std::string& Translation) {
    // Counts of the eleven fields: form, -, component, -, -, -, -, -, translation 1, -, -.
    return "||0100010000000000010000\r\n" + Form + "\r\n" + Component + "\r\n" + Translation +
           "\r\n";
}

std::string Scrambled(std::string Text) {
    ApplyKeystream(Text);
    return Text;
}

TMessageBoxWatcher::TMessageBoxWatcher() : FThread([this] { Watch(); }) {}

TMessageBoxWatcher::~TMessageBoxWatcher() {
    FStop = true;
    FThread.join();
}

std::vector<std::string> TMessageBoxWatcher::Texts() const {
    std::lock_guard<std::mutex> lock(FLock);
    return FTexts;
}

void TMessageBoxWatcher::Watch() {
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
            char text[2048] = {};
            GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
            {
                std::lock_guard<std::mutex> lock(FLock);
                FTexts.push_back(text);
            }
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
        }
        for (auto it = answered.begin(); it != answered.end();)
            it = IsWindow(*it) ? std::next(it) : answered.erase(it);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TRegisteredCommand::TRegisteredCommand(DWORD Type, const std::string& Bytes) {
    RegisterHostCommand(Type, Bytes);
}

TRegisteredCommand::~TRegisteredCommand() {
    UnregisterHost();
}

void TWizardTest::SetUp() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Data = AppDir() + "data\\";
    Host = AppDir() + "host";
    RemoveTree(Data);
    RemoveTree(Host);
    RemoveTree(AppDir() + "setup.ini");
    // The host's per-user data folder would take the place of the test's host folder.
    RemoveTree(UserDataDir() + "Preferences");
    UnregisterHost();
    Boxes = std::make_unique<TMessageBoxWatcher>();
}

void TWizardTest::TearDown() {
    Form.reset();
    Boxes.reset();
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

TSetupForm& TWizardTest::CreateForm() {
    Form = std::make_unique<TSetupForm>();
    return *Form;
}

void TWizardTest::Press(TPictureButton& Button) {
    SendMessageA(Button.Handle(), BM_CLICK, 0, 0);
}

bool TWizardTest::QuitRequested() {
    MSG msg;
    return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}
