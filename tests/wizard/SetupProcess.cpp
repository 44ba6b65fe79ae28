/*
 * Launches a setup program as a child process, with its stdout and stderr sent to a file in a
 * scratch folder, then polls its top-level windows roughly every 10 ms until it exits or two
 * minutes pass. Each message box is recorded once by its text, then either answered with OK or,
 * for KillAtFirstBox, ends the process. Other visible windows are searched for the edit field and
 * log label that mark wizard pages, and CloseWindow posts one close to the first of them. The exit
 * code and captured output are returned.
 */
#include "wizard/SetupProcess.h"

#include "support/WinTestFiles.h"

#include <windows.h>

#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>

namespace {
// Overall limit on a run: 120000 ms, two minutes, after which the process is terminated with code
// 255.
constexpr DWORD kTimeoutMs = 120000;

// Windows of one process found in a single enumeration pass, split into message boxes and all
// others.
struct TWindows {
    DWORD Process;
    std::vector<HWND> Boxes, Others;
};

// Skips windows of other processes and hidden ones; returning TRUE keeps EnumWindows going through
// every window.
BOOL CALLBACK CollectWindow(HWND Window, LPARAM Param) {
    auto& found = *reinterpret_cast<TWindows*>(Param);
    DWORD process = 0;
    GetWindowThreadProcessId(Window, &process);
    if (process != found.Process || !IsWindowVisible(Window))
        return TRUE;
    char className[64] = {};
    GetClassNameA(Window, className, sizeof className);
    // A message box is a dialog whose text control has the id 0xFFFF.
    if (std::string(className) == "#32770" && GetDlgItem(Window, 0xFFFF))
        found.Boxes.push_back(Window);
    else
        found.Others.push_back(Window);
    return TRUE;
}

// Notes which pages of the wizard show: page 1 by its edit field, page 4 by its log.
BOOL CALLBACK NoteVisibleControl(HWND Window, LPARAM Param) {
    auto& result = *reinterpret_cast<TSetupProcessResult*>(Param);
    if (!IsWindowVisible(Window))
        return TRUE;
    char className[64] = {};
    GetClassNameA(Window, className, sizeof className);
    if (lstrcmpiA(className, "Edit") == 0)
        result.ShowedHostFolderPage = true;
    else if (std::string(className) == "SetupLogLabel")
        result.ShowedProgressPage = true;
    return TRUE;
}
} // namespace

TSetupProcessResult RunSetupProcess(const std::string& Program, const std::string& Arguments,
                                    const std::string& Scratch, TWindowAction Action,
                                    const std::function<void()>& AtBox) {
    const std::string outName = Scratch + "\\stdout.txt";
    // The handle must be inheritable, and CreateProcessA is called with inheritance on, so the
    // child can write into the file.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE out = CreateFileA(outName.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot create " + outName);
    std::string commandLine = "\"" + Program + "\" " + Arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = out;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
    // The parent closes its copy at once; the child's inherited handle keeps the file open.
    CloseHandle(out);
    if (!started)
        throw std::runtime_error("cannot run " + commandLine);

    TSetupProcessResult result;
    std::set<HWND> answered;
    bool closed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    // The 10 ms wait is the poll interval; the loop ends as soon as the process exits.
    while (WaitForSingleObject(process.hProcess, 10) == WAIT_TIMEOUT) {
        if (std::chrono::steady_clock::now() > deadline) {
            TerminateProcess(process.hProcess, 255);
            WaitForSingleObject(process.hProcess, INFINITE);
            break;
        }
        TWindows found{process.dwProcessId, {}, {}};
        EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&found));
        for (HWND box : found.Boxes) {
            // insert fails for a box already seen, so each box's text is recorded and AtBox called
            // only once, even if the box stays up across passes.
            if (!answered.insert(box).second)
                continue;
            char text[4096] = {};
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            result.BoxTexts.push_back(text);
            if (AtBox)
                AtBox();
            if (Action == TWindowAction::KillAtFirstBox) {
                TerminateProcess(process.hProcess, 255);
                WaitForSingleObject(process.hProcess, INFINITE);
                // This break leaves only the box loop; the outer wait then sees that the process
                // has ended.
                break;
            }
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
        }
        for (HWND window : found.Others)
            EnumChildWindows(window, NoteVisibleControl, reinterpret_cast<LPARAM>(&result));
        if (!found.Others.empty()) {
            result.ShowedWindow = true;
            // closed makes sure WM_CLOSE is posted just once, even if the window lingers over
            // later passes.
            if (Action == TWindowAction::CloseWindow && !closed) {
                PostMessageA(found.Others.front(), WM_CLOSE, 0, 0);
                closed = true;
            }
        }
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // 255 is the code both terminate calls use, so a kill by timeout or KillAtFirstBox comes back
    // as -1; a child that exits with 255 itself is also reported as -1.
    result.ExitCode = code == 255 ? -1 : static_cast<int>(code);
    // Read only after the child has ended, so its output is complete.
    result.Out = ReadFile(outName);
    return result;
}
