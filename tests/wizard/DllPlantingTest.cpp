// Setup.exe and langpack.exe in a pack beside copies of a marker DLL named like the DLLs that
// they or the system load. No copy may be loaded: the programs run start-up, the folder dialog,
// a whole installation and a listing as without them.

#include "WizardFixture.h"

#include "bundle/BundleWriter.h"
#include "install/AppPaths.h"
#include "install/HostLocations.h"
#include "packfolder/TempPackFolder.h"
#include "support/WinTestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kPlantedNames[] = {
    "shcore",          "uxtheme",  "dwmapi",         "propsys",  "cryptbase", "version", "profapi",
    "textshaping",     "comctl32", "msimg32",        "oleacc",   "shlwapi",   "userenv", "apphelp",
    "windows.storage", "user32",   "gdi32",          "advapi32", "shell32",   "ole32",   "oleaut32",
    "comdlg32",        "imm32",    "kernel.appcore", "cfgmgr32", "sspicli",   "winmm",   "wintrust",
};

std::string WindowText(HWND Window) {
    char text[256] = {};
    GetWindowTextA(Window, text, sizeof(text));
    return text;
}

std::string ClassOf(HWND Window) {
    char name[256] = {};
    GetClassNameA(Window, name, sizeof(name));
    return name;
}

// A visible top-level window of class Class that belongs to Process, or null.
HWND TopWindow(DWORD Process, const std::string& Class) {
    struct TSearch {
        DWORD Process;
        const std::string& Class;
        HWND Found;
    } search{Process, Class, nullptr};
    EnumWindows(
        [](HWND Window, LPARAM Data) CALLBACK -> BOOL {
            auto& s = *reinterpret_cast<TSearch*>(Data);
            DWORD owner = 0;
            GetWindowThreadProcessId(Window, &owner);
            if (owner == s.Process && IsWindowVisible(Window) && ClassOf(Window) == s.Class) {
                s.Found = Window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// The visible and enabled picture button of Form whose text (its action) is Text, or null.
HWND Button(HWND Form, const std::string& Text) {
    struct TSearch {
        const std::string& Text;
        HWND Found;
    } search{Text, nullptr};
    EnumChildWindows(
        Form,
        [](HWND Window, LPARAM Data) CALLBACK -> BOOL {
            auto& s = *reinterpret_cast<TSearch*>(Data);
            if (ClassOf(Window) == "Button" && WindowText(Window) == s.Text &&
                IsWindowVisible(Window) && IsWindowEnabled(Window)) {
                s.Found = Window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// Polls Condition for up to 30 seconds.
bool WaitFor(const std::function<bool()>& Condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Run with Wine's own load order (its built-in DLLs first) and with DLLs found beside the
// program first for the planted names, as Windows loads every name that is not a known DLL.
class TPlantedDllTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        Pack = AppDir() + "planted\\";
        Host = AppDir() + "plantedhost";
        RemoveTree(Pack);
        RemoveTree(Host);
        RemoveTree(UserDataDir() + "Preferences");
        WriteFile(Pack + "setup.ini", "[Setup]\r\nDataDir=data\r\nManual=guide.txt\r\n");
        WriteFile(Pack + "data\\German.lang",
                  Scrambled(LanguageText({"Deutsch", "Anna", "Tahoma,8"})));
        WriteFile(Pack + "data\\guide.txt", "guide");
        WriteFile(Host + "\\Tessaly.exe", "");
        WriteFile(Host + "\\Preferences\\Default\\std.ini",
                  "[General]\r\nName=Std\r\n[Preferences]\r\nLanguage=English.lang\r\n");
        const std::string command = "\"" + Host + "\\Tessaly.exe\" \"%1\"";
        RegisterHostCommand(REG_SZ, std::string(command.c_str(), command.size() + 1));
        ASSERT_TRUE(CopyFileA(SETUP_EXE_PATH, (Pack + "Setup.exe").c_str(), FALSE));
        ASSERT_TRUE(CopyFileA(LANGPACK_EXE_PATH, (Pack + "langpack.exe").c_str(), FALSE));
        std::string overrides = "mscoree,mshtml=";
        for (const char* name : kPlantedNames) {
            ASSERT_TRUE(CopyFileA(MARKER_DLL_PATH, (Pack + name + ".dll").c_str(), FALSE)) << name;
            if (GetParam())
                overrides += std::string(";") + name + "=n,b";
        }
        char saved[4096] = {};
        GetEnvironmentVariableA("WINEDLLOVERRIDES", saved, sizeof(saved));
        FSavedOverrides = saved;
        SetEnvironmentVariableA("WINEDLLOVERRIDES", overrides.c_str());
    }

    void TearDown() override {
        SetEnvironmentVariableA("WINEDLLOVERRIDES", FSavedOverrides.c_str());
        EndProcess();
        UnregisterHost();
        RemoveTree(Pack);
        RemoveTree(Host);
    }

    void EndProcess() {
        if (!FProcess.hProcess)
            return;
        TerminateProcess(FProcess.hProcess, 99);
        WaitForSingleObject(FProcess.hProcess, 10000);
        CloseHandle(FProcess.hProcess);
        CloseHandle(FProcess.hThread);
        FProcess = {};
    }

    // Starts Program of the pack with the pack as the current folder, as a double click does;
    // its output goes nowhere.
    void Start(const std::string& CommandLine) {
        EndProcess();
        SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
        const HANDLE nul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit,
                                       OPEN_EXISTING, 0, nullptr);
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nul;
        startup.hStdOutput = nul;
        startup.hStdError = nul;
        std::string line = CommandLine;
        ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                   Pack.c_str(), &startup, &FProcess))
            << CommandLine;
        CloseHandle(nul);
    }

    DWORD WaitForExit() {
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(FProcess.hProcess, 30000) == WAIT_OBJECT_0)
            GetExitCodeProcess(FProcess.hProcess, &code);
        return code;
    }

    // The contents of every marker that a planted DLL wrote.
    std::vector<std::string> Markers() const {
        std::vector<std::string> found;
        WIN32_FIND_DATAA entry;
        const HANDLE search = FindFirstFileA((Pack + "*.marker").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE)
            return found;
        do
            found.push_back(ReadFile(Pack + entry.cFileName));
        while (FindNextFileA(search, &entry));
        FindClose(search);
        return found;
    }

    // The full paths of the modules that the started process has loaded.
    std::vector<std::string> Modules() const {
        std::vector<std::string> found;
        const HANDLE snapshot =
            CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, FProcess.dwProcessId);
        if (snapshot == INVALID_HANDLE_VALUE) {
            ADD_FAILURE() << "no module list: " << GetLastError();
            return found;
        }
        MODULEENTRY32 module{};
        module.dwSize = sizeof(module);
        for (bool more = Module32First(snapshot, &module); more;
             more = Module32Next(snapshot, &module))
            found.push_back(module.szExePath);
        CloseHandle(snapshot);
        EXPECT_GT(found.size(), 1u);
        return found;
    }

    // The modules of the started process that come from the pack's folder, but its program.
    std::vector<std::string> ModulesFromPack(const std::string& Program) const {
        std::vector<std::string> found;
        for (const std::string& path : Modules())
            if (lstrcmpiA(path.substr(0, Pack.size()).c_str(), Pack.c_str()) == 0 &&
                lstrcmpiA(path.c_str(), (Pack + Program).c_str()) != 0)
                found.push_back(path);
        return found;
    }

    std::string Pack, Host;
    PROCESS_INFORMATION FProcess{};
    std::string FSavedOverrides;
};

TEST_P(TPlantedDllTest, MarkerOfALoadedCopyIsWritten) {
    // The marker itself works: a copy loaded on purpose writes its file.
    ASSERT_TRUE(CopyFileA(MARKER_DLL_PATH, (Pack + "control.dll").c_str(), FALSE));
    const HMODULE control = LoadLibraryA((Pack + "control.dll").c_str());
    ASSERT_NE(control, nullptr);
    FreeLibrary(control);
    EXPECT_EQ(Markers(),
              (std::vector<std::string>{Pack + "control.dll in " + std::string(AppDir()) +
                                        "dll_planting_test.exe"}));
}

TEST_P(TPlantedDllTest, SetupRunsStartUpFolderDialogAndInstallationWithoutPlantedDlls) {
    Start("\"" + Pack + "Setup.exe\"");
    HWND form = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (form = TopWindow(FProcess.dwProcessId, "SetupForm")); }))
        << "no wizard window; markers: " << ::testing::PrintToString(Markers());
    EXPECT_EQ(ModulesFromPack("Setup.exe"), std::vector<std::string>{});
    // The manifest still selects the side-by-side common controls 6.
    bool commonControls6 = false;
    for (std::string path : Modules()) {
        CharLowerA(path.data());
        commonControls6 |= path.find("\\winsxs\\") != std::string::npos &&
                           path.find("common-controls") != std::string::npos && path.size() > 12 &&
                           path.substr(path.size() - 12) == "comctl32.dll";
    }
    EXPECT_TRUE(commonControls6) << ::testing::PrintToString(Modules());

    // The folder dialog, opened and cancelled.
    HWND browse = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (browse = Button(form, "Browse")); }));
    PostMessageA(browse, BM_CLICK, 0, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (dialog = TopWindow(FProcess.dwProcessId, "#32770")); }));
    EXPECT_EQ(ModulesFromPack("Setup.exe"), std::vector<std::string>{});
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));

    // Items page, preference-set page, Finish; the run ends with Close enabled.
    for (int page = 1; page <= 2; ++page) {
        HWND next = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (next = Button(form, "Next")); })) << page;
        PostMessageA(next, BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(next); })) << page;
    }
    HWND finish = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (finish = Button(form, "Finish")); }));
    PostMessageA(finish, BM_CLICK, 0, 0);
    // The progress page replaces this page and its own Close button; the last page's Close
    // button is enabled when the run has ended.
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(finish); }));
    HWND close = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (close = Button(form, "Close")); }));
    EXPECT_EQ(ReadFile(Host + "\\German.lang"), ReadFile(Pack + "data\\German.lang"));
    EXPECT_EQ(ReadFile(Host + "\\German\\guide.txt"), "guide");
    EXPECT_EQ(ReadFile(Host + "\\Preferences\\Default\\std.ini"),
              "[General]\r\nName=Std\r\n[Preferences]\r\nGridBkg=-16777211\r\n"
              "GridFontItalic=False\r\nGridFontBold=False\r\nGridFontColor=-16777208\r\n"
              "GridFontSize=8\r\nGridFontCharSet=0\r\nGridFontName=Tahoma\r\n"
              "Language=German.lang\r\n");
    EXPECT_EQ(ModulesFromPack("Setup.exe"), std::vector<std::string>{});
    PostMessageA(close, BM_CLICK, 0, 0);
    EXPECT_EQ(WaitForExit(), 0u);
    EXPECT_EQ(Markers(), std::vector<std::string>{});
}

// The pack of a bundle carries the copies too, beside setup.ini and in its data folder: none is
// loaded from the folder it is extracted into, nor from beside the bundle.
TEST_P(TPlantedDllTest, ABundleLoadsNoDllOfItsPack) {
    std::vector<TBundleFile> files = {{"data\\", ""},
                                      {"data\\German.lang", ReadFile(Pack + "data\\German.lang")},
                                      {"data\\guide.txt", "guide"},
                                      {"setup.ini", ReadFile(Pack + "setup.ini")}};
    for (const char* name : kPlantedNames)
        for (const char* folder : {"", "data\\"})
            files.push_back({folder + std::string(name) + ".dll", ReadFile(MARKER_DLL_PATH)});
    WriteFile(Pack + "German.exe", BundleImage(ReadFile(Pack + "Setup.exe"), "Setup.exe", files));
    char temp[MAX_PATH + 1] = "";
    const std::string packFolders =
        std::string(temp, GetTempPathA(sizeof temp, temp)) + kPackFolderPrefix;

    Start("\"" + Pack + "German.exe\"");
    HWND form = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (form = TopWindow(FProcess.dwProcessId, "SetupForm")); }));
    std::vector<std::string> fromPack;
    for (const std::string& path : Modules())
        if (lstrcmpiA(path.substr(0, packFolders.size()).c_str(), packFolders.c_str()) == 0)
            fromPack.push_back(path);
    EXPECT_EQ(fromPack, std::vector<std::string>{});
    EXPECT_EQ(ModulesFromPack("German.exe"), std::vector<std::string>{});
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((packFolders + "*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    const std::string extracted =
        packFolders.substr(0, packFolders.rfind('\\') + 1) + found.cFileName + "\\pack\\";
    FindClose(search);
    EXPECT_EQ(ReadFile(extracted + "data\\guide.txt"), "guide");
    for (const char* name : kPlantedNames)
        for (const char* folder : {"", "data\\"})
            EXPECT_FALSE(FileExists(extracted + folder + name + ".dll.marker")) << name;
    PostMessageA(form, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExit(), 5u); // closed before Finish
    EXPECT_FALSE(FileExists(extracted));
    EXPECT_EQ(Markers(), std::vector<std::string>{});
}

TEST_P(TPlantedDllTest, LangpackListsAFileWithoutPlantedDlls) {
    Start("\"" + Pack + "langpack.exe\" show data\\German.lang");
    EXPECT_EQ(WaitForExit(), 0u);
    Start("\"" + Pack + "langpack.exe\" unscramble data\\German.lang German.txt");
    EXPECT_EQ(WaitForExit(), 0u);
    EXPECT_EQ(ReadFile(Pack + "German.txt"), LanguageText({"Deutsch", "Anna", "Tahoma,8"}));
    EXPECT_EQ(Markers(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(LoadOrder, TPlantedDllTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& Info) {
                             return Info.param ? "BesideProgramFirst" : "WineDefault";
                         });

} // namespace
