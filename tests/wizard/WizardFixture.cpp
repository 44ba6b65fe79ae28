#include "WizardFixture.h"

#include "install/AppPaths.h"
#include "install/HostLocations.h"
#include "install/ItemCopier.h"
#include "translations/Translations.h"
#include "ui/Application.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

void WriteFile(const std::string& Path, const std::string& Bytes) {
    const std::size_t slash = Path.rfind('\\');
    if (slash != std::string::npos)
        ForceDirectories(Path.substr(0, slash));
    std::ofstream file(Path, std::ios::binary | std::ios::trunc);
    file << Bytes;
    ASSERT_TRUE(file.good()) << Path;
}

std::string ReadFile(const std::string& Path) {
    std::ifstream file(Path, std::ios::binary);
    if (!file)
        return "<missing>";
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool FileExists(const std::string& Path) {
    const DWORD attributes = GetFileAttributesA(Path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void RemoveTree(const std::string& Path) {
    const std::string folder = Path.back() == '\\' ? Path.substr(0, Path.size() - 1) : Path;
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        DeleteFileA(folder.c_str());
        return;
    }
    WIN32_FIND_DATAA data;
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = data.cFileName;
            if (name != "." && name != "..")
                RemoveTree(folder + "\\" + name);
        } while (FindNextFileA(search, &data));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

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

THeldFile::THeldFile(const std::string& Path, bool ShareRead)
    : FHandle(CreateFileA(Path.c_str(), GENERIC_READ, ShareRead ? FILE_SHARE_READ : 0, nullptr,
                          OPEN_EXISTING, 0, nullptr)) {
    EXPECT_NE(FHandle, INVALID_HANDLE_VALUE) << Path;
}

THeldFile::~THeldFile() {
    if (FHandle != INVALID_HANDLE_VALUE)
        CloseHandle(FHandle);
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
            [](HWND Window, LPARAM Param) -> BOOL {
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

namespace {
const char* const CommandKey = "Tessaly\\Shell\\Open\\Command";

void DeleteRegisteredProduct() {
    RegDeleteTreeA(HKEY_CLASSES_ROOT, "Tessaly");
}
} // namespace

TRegisteredCommand::TRegisteredCommand(DWORD Type, const std::string& Bytes) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, CommandKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, nullptr, 0, Type, reinterpret_cast<const BYTE*>(Bytes.data()),
                             static_cast<DWORD>(Bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

TRegisteredCommand::~TRegisteredCommand() {
    DeleteRegisteredProduct();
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
    DeleteRegisteredProduct();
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
    DeleteRegisteredProduct();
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
