/*
 * Finds the programs that stand in a run's way, asks them to close and can start them again.
 * FindRunningPrograms first asks the Restart Manager, loaded at run time, which processes use the
 * given files. It then adds every process whose program file lies below the host folder. Add lists
 * each process id once, skips this process and fills in a missing path or name. ClosePrograms asks
 * every top-level window of each program as at log-off, then waits for the agreeing ones within
 * one shared time budget; StartProgramsAgain relaunches programs by path.
 */
#include "install/RunningPrograms.h"

#include "common/CodePage.h"
#include "common/FileHandle.h"
#include "common/Paths.h"

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>

namespace {
// The Restart Manager's calls and records, as its DLL gives them (restartmanager.h).
constexpr DWORD kRmSessionKeyLength = 2 * 16 + 1; // CCH_RM_SESSION_KEY + 1
// Laid out as the Restart Manager's RM_UNIQUE_PROCESS and RM_PROCESS_INFO, because RmGetList
// writes an array of these records; field order and array sizes must stay as they are.
struct TRmUniqueProcess {
    DWORD dwProcessId;
    FILETIME ProcessStartTime;
};
struct TRmProcessInfo {
    TRmUniqueProcess Process;
    WCHAR strAppName[256];         // CCH_RM_MAX_APP_NAME + 1
    WCHAR strServiceShortName[64]; // CCH_RM_MAX_SVC_NAME + 1
    int ApplicationType;
    ULONG AppStatus;
    DWORD TSSessionId;
    BOOL bRestartable;
};
using TRmStartSession = DWORD(WINAPI*)(DWORD*, DWORD, WCHAR*);
using TRmEndSession = DWORD(WINAPI*)(DWORD);
using TRmRegisterResources = DWORD(WINAPI*)(DWORD, UINT, LPCWSTR*, UINT, void*, UINT, LPCWSTR*);
using TRmGetList = DWORD(WINAPI*)(DWORD, UINT*, UINT*, TRmProcessInfo*, DWORD*);

// Keeps the DLL loaded for its own lifetime. Copying is deleted so FreeLibrary runs once.
class TLibrary {
  public:
    explicit TLibrary(const char* Name) : FModule(LoadLibraryA(Name)) {}
    ~TLibrary() {
        if (FModule)
            FreeLibrary(FModule);
    }
    TLibrary(const TLibrary&) = delete;
    TLibrary& operator=(const TLibrary&) = delete;
    // Gives null when the DLL did not load or lacks the name, so callers check every pointer.
    // Casting through void* turns GetProcAddress's result into the requested function type.
    template <typename T> T Get(const char* Name) const {
        return FModule ? reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(FModule, Name)))
                       : nullptr;
    }

  private:
    HMODULE FModule;
};

// Copies the WCHARs up to the terminator into a char16_t string, then converts them with
// WideToAnsi.
std::string WideToText(const WCHAR* Text) {
    std::u16string wide;
    for (; *Text; ++Text)
        wide += static_cast<char16_t>(*Text);
    return WideToAnsi(wide);
}

// Empty when the process cannot be opened or its image name cannot be queried. A path longer than
// MAX_PATH fails the query and also gives empty. On success, length holds the characters written,
// without the terminator.
std::string ProcessPath(DWORD ProcessId) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, ProcessId);
    if (!process)
        return {};
    const THandle owned(process);
    char path[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    return QueryFullProcessImageNameA(process, 0, path, &length) ? std::string(path, length)
                                                                 : std::string();
}

// Compares only the first folder.size() characters, case-insensitively. Path must be longer than
// the folder with its backslash, so the folder itself does not count. For example, folder
// "C:\Host" matches "c:\host\a.exe" but not "C:\Hostile\a.exe", because the added backslash
// differs.
bool InsideFolder(const std::string& Path, const std::string& Folder) {
    const std::string folder = AddBackslash(Folder);
    return !Path.empty() && folder.size() > 1 && Path.size() > folder.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, Path.c_str(),
                          static_cast<int>(folder.size()), folder.c_str(),
                          static_cast<int>(folder.size())) == CSTR_EQUAL;
}

// The first entry for an id wins, so a Restart Manager name outlives a later host-folder match.
// Path and Name can both stay empty when the path cannot be read.
void Add(std::vector<TRunningProgram>& Programs, TRunningProgram Program) {
    if (Program.ProcessId == GetCurrentProcessId())
        return;
    for (const TRunningProgram& known : Programs)
        if (known.ProcessId == Program.ProcessId)
            return;
    if (Program.Path.empty())
        Program.Path = ProcessPath(Program.ProcessId);
    if (Program.Name.empty())
        Program.Name = ExtractFileName(Program.Path);
    Programs.push_back(std::move(Program));
}

// What the Restart Manager knows of the files' users; nothing where it is missing or fails.
void AddFileUsers(std::vector<TRunningProgram>& Programs, const std::vector<std::string>& Files) {
    if (Files.empty())
        return;
    const TLibrary library("rstrtmgr.dll");
    const auto start = library.Get<TRmStartSession>("RmStartSession");
    const auto end = library.Get<TRmEndSession>("RmEndSession");
    const auto registerResources = library.Get<TRmRegisterResources>("RmRegisterResources");
    const auto getList = library.Get<TRmGetList>("RmGetList");
    if (!start || !end || !registerResources || !getList)
        return;
    DWORD session = 0;
    WCHAR key[kRmSessionKeyLength] = {};
    // The session key is needed by RmStartSession but not used afterwards.
    if (start(&session, 0, key) != ERROR_SUCCESS)
        return;
    // UTF-16 either way: the wide calls take the text of char16_t as it is.
    std::vector<std::u16string> names;
    for (const std::string& file : Files)
        names.push_back(AnsiToWide(file));
    // names is complete before pointers are taken, so no later growth can move the strings they
    // point into.
    std::vector<LPCWSTR> pointers;
    for (const std::u16string& name : names)
        pointers.push_back(reinterpret_cast<LPCWSTR>(name.c_str()));
    if (registerResources(session, static_cast<UINT>(pointers.size()), pointers.data(), 0, nullptr,
                          0, nullptr) == ERROR_SUCCESS) {
        // Room for 8 at first; on ERROR_MORE_DATA the list is resized to needed + 4 and read
        // again, because it can grow between calls. For example, needed 12 gives 16. After three
        // attempts that all report more data, nothing is added.
        std::vector<TRmProcessInfo> found(8);
        for (int attempt = 0; attempt < 3; ++attempt) {
            UINT needed = 0, count = static_cast<UINT>(found.size());
            DWORD reasons = 0;
            const DWORD result = getList(session, &needed, &count, found.data(), &reasons);
            if (result == ERROR_MORE_DATA) {
                found.resize(needed + 4);
                continue;
            }
            if (result == ERROR_SUCCESS)
                for (UINT i = 0; i < count && i < found.size(); ++i)
                    Add(Programs,
                        {found[i].Process.dwProcessId, WideToText(found[i].strAppName), {}});
            break;
        }
    }
    // Every session that started is ended, whether or not registration and listing succeeded.
    end(session);
}

// Carries the process id in and the matching windows out through EnumWindows' LPARAM.
struct TWindows {
    DWORD ProcessId;
    std::vector<HWND> Found;
};

BOOL CALLBACK CollectWindow(HWND Window, LPARAM Data) {
    auto& windows = *reinterpret_cast<TWindows*>(Data);
    DWORD process = 0;
    GetWindowThreadProcessId(Window, &process);
    if (process == windows.ProcessId)
        windows.Found.push_back(Window);
    // TRUE keeps the enumeration going over all windows.
    return TRUE;
}

std::vector<HWND> TopLevelWindows(DWORD ProcessId) {
    TWindows windows{ProcessId, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows.Found;
}

// Asks the program's windows as at log-off; false when one says no or does not answer.
bool AskToClose(DWORD ProcessId) {
    const std::vector<HWND> windows = TopLevelWindows(ProcessId);
    if (windows.empty())
        return false; // nothing to ask
    // Each window gets up to five seconds. SMTO_ABORTIFHUNG returns early for a hung window, and
    // that counts as a refusal.
    const UINT kAnswerMs = 5000;
    // Every window is asked before any is told, so a program is closed only when all of its
    // windows agree.
    for (const HWND window : windows) {
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP,
                                 SMTO_ABORTIFHUNG, kAnswerMs, &answer) ||
            answer == FALSE)
            return false;
    }
    for (const HWND window : windows) {
        DWORD_PTR answer = 0;
        SendMessageTimeoutA(window, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_ABORTIFHUNG,
                            kAnswerMs, &answer);
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
    // True means the program was asked, not that it has ended; ClosePrograms does the waiting.
    return true;
}
} // namespace

std::vector<TRunningProgram> FindRunningPrograms(const std::string& HostDir,
                                                 const std::vector<std::string>& Files) {
    std::vector<TRunningProgram> programs;
    AddFileUsers(programs, Files);
    // Always also every program of the host folder: the Restart Manager may be missing or know
    // nothing, and the host may hold no file open at this moment.
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return programs;
    const THandle owned(snapshot);
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        // A process whose path cannot be read gets an empty path, and InsideFolder never matches
        // it.
        const std::string path = ProcessPath(entry.th32ProcessID);
        if (InsideFolder(path, HostDir))
            Add(programs, {entry.th32ProcessID, {}, path});
    }
    return programs;
}

std::string ProgramNames(const std::vector<TRunningProgram>& Programs, const char* Separator) {
    std::string names;
    for (const TRunningProgram& program : Programs)
        names += (names.empty() ? "" : Separator) + program.Name;
    return names;
}

std::vector<std::string> RunFiles(const std::string& HostDir, const std::string& LanguageFile,
                                  const std::vector<std::string>& Sets) {
    // The language file is placed in the host folder under its own file name; the sets are used as
    // given.
    std::vector<std::string> files{AddBackslash(HostDir) + ExtractFileName(LanguageFile)};
    files.insert(files.end(), Sets.begin(), Sets.end());
    return files;
}

std::vector<TRunningProgram> ClosePrograms(const std::vector<TRunningProgram>& Programs,
                                           unsigned long TimeoutMs) {
    std::vector<TRunningProgram> running;
    std::vector<std::pair<TRunningProgram, HANDLE>> asked;
    for (const TRunningProgram& program : Programs) {
        // The SYNCHRONIZE handle is opened before asking, so the wait can still see the process
        // end. A process that cannot be opened counts as already ended.
        const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, program.ProcessId);
        if (!process)
            continue; // ended already
        if (AskToClose(program.ProcessId)) {
            asked.emplace_back(program, process);
        } else {
            CloseHandle(process);
            running.push_back(program);
        }
    }
    // All waits share one budget. For example, with TimeoutMs 10000 and a first wait that takes
    // 7000, the next waits at most 3000 and any later ones only check once. Unsigned subtraction
    // keeps this right across a GetTickCount wrap.
    const DWORD start = GetTickCount();
    for (auto& [program, process] : asked) {
        const DWORD spent = GetTickCount() - start;
        if (WaitForSingleObject(process, spent < TimeoutMs ? TimeoutMs - spent : 0) !=
            WAIT_OBJECT_0)
            running.push_back(program);
        CloseHandle(process);
    }
    return running;
}

void StartProgramsAgain(const std::vector<TRunningProgram>& Programs) {
    std::vector<std::string> started;
    for (const TRunningProgram& program : Programs) {
        // Programs without a path cannot be started, and a path already started is skipped.
        if (program.Path.empty() ||
            std::find(started.begin(), started.end(), program.Path) != started.end())
            continue;
        started.push_back(program.Path);
        // The path is quoted so spaces survive. CreateProcessA may write to the command line,
        // hence the non-const buffer. The program starts in its own folder, and both handles are
        // closed without waiting.
        std::string commandLine = "\"" + program.Path + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (CreateProcessA(program.Path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                           nullptr, ExtractFilePath(program.Path).c_str(), &startup, &process)) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
    }
}
