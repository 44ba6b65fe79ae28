/*
 * Drives another process's windows from outside, using only window enumeration, window messages
 * and accessibility queries. Free helpers find visible controls by class and text, read texts and
 * check states, and press buttons or type. TSetupProcess starts the program, polls its top-level
 * windows for a caption or a message box, and ends it when the object is destroyed. Each message
 * sent to the other process goes through SendMessageTimeoutA with SMTO_ABORTIFHUNG and kAnswerMs,
 * so a hung window cannot block the test. TRemoteListView keeps a buffer inside the target
 * process, because list-view messages that carry structures need pointers valid in the list's own
 * address space.
 */
#include "SetupDriver.h"

#include <commctrl.h>
#include <oleacc.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {
// A window of the other process that does not answer in this time counts as hung.
const UINT kAnswerMs = 30000;

// Must run straight after the failing call, before anything else can overwrite the thread's
// last-error value.
std::string LastError(const std::string& What) {
    return What + " failed, error " + std::to_string(GetLastError());
}

// Filter and result for one EnumChildWindows pass: an empty ClassName accepts any class, and an
// unset Text accepts any text.
struct TSearch {
    std::string ClassName;
    std::optional<std::string> Text;
    std::vector<HWND> Found;
};

// Returns TRUE every time so the enumeration goes on past the first match. Hidden windows are
// dropped before their class or text is read, which spares them a message round trip.
BOOL CALLBACK CollectControl(HWND Window, LPARAM Param) {
    auto& search = *reinterpret_cast<TSearch*>(Param);
    if (!IsWindowVisible(Window))
        return TRUE;
    if (!search.ClassName.empty() && ClassOf(Window) != search.ClassName)
        return TRUE;
    if (search.Text && WindowText(Window) != *search.Text)
        return TRUE;
    search.Found.push_back(Window);
    return TRUE;
}

struct TProcessWindows {
    DWORD Process;
    std::vector<HWND> Found;
};

// Keeps visible top-level windows whose owning process id equals Process.
BOOL CALLBACK CollectTopLevel(HWND Window, LPARAM Param) {
    auto& search = *reinterpret_cast<TProcessWindows*>(Param);
    DWORD process = 0;
    GetWindowThreadProcessId(Window, &process);
    if (process == search.Process && IsWindowVisible(Window))
        search.Found.push_back(Window);
    return TRUE;
}
} // namespace

// Condition is tested before the deadline, so it runs at least once even when Seconds is 0. With
// 0.5 seconds, the end lies 500 ms ahead and polls come about 20 ms apart.
bool WaitFor(const std::function<bool()>& Condition, double Seconds) {
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<long long>(Seconds * 1000));
    for (;;) {
        if (Condition())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Uses two round trips: WM_GETTEXTLENGTH gives the size, then WM_GETTEXT fills a buffer one larger
// for the terminator. The result is cut to the count actually copied, so text that shrank between
// the calls gains no trailing zeros.
std::string WindowText(HWND Window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(Window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &length))
        return "<no answer>";
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(Window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]),
                             SMTO_ABORTIFHUNG, kAnswerMs, &copied))
        return "<no answer>";
    text.resize(copied);
    return text;
}

std::string ClassOf(HWND Window) {
    char name[256] = {};
    // Class names longer than 255 characters come back truncated.
    GetClassNameA(Window, name, sizeof(name));
    return name;
}

std::string AccessibleName(HWND Window) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(Window, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        !object)
        return "<none>";
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::string text = "<none>";
    if (object->get_accName(self, &name) == S_OK && name) {
        // The first call measures the ANSI size including the terminator, because the length is
        // -1. The string is given at least one byte so &converted[0] is valid, and the resize then
        // drops the terminator.
        const int size = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
        std::string converted(size > 0 ? size : 1, '\0');
        WideCharToMultiByte(CP_ACP, 0, name, -1, &converted[0], size, nullptr, nullptr);
        converted.resize(converted.size() - 1);
        text = converted;
        SysFreeString(name);
    }
    object->Release();
    return text;
}

std::vector<HWND> VisibleControls(HWND Parent, const std::string& ClassName,
                                  const std::optional<std::string>& Text) {
    TSearch search{ClassName, Text, {}};
    // EnumChildWindows visits all descendants, not only direct children.
    EnumChildWindows(Parent, CollectControl, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

HWND FindControl(HWND Parent, const std::string& ClassName,
                 const std::optional<std::string>& Text) {
    const std::vector<HWND> found = VisibleControls(Parent, ClassName, Text);
    // Several matches also give nullptr, so an ambiguous lookup fails instead of picking one.
    return found.size() == 1 ? found.front() : nullptr;
}

void Press(HWND Button) {
    if (!PostMessageA(Button, BM_CLICK, 0, 0))
        throw std::runtime_error(LastError("Pressing a button"));
}

void TypeInto(HWND Edit, const std::string& Text) {
    DWORD_PTR result = 0;
    // EM_SETSEL with 0 and -1 selects everything, and WM_CLEAR then deletes it. Each byte goes as
    // its own WM_CHAR with repeat count 1, cast through unsigned char so bytes above 127 do not
    // become negative.
    SendMessageTimeoutA(Edit, EM_SETSEL, 0, -1, SMTO_ABORTIFHUNG, kAnswerMs, &result);
    SendMessageTimeoutA(Edit, WM_CLEAR, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &result);
    for (const char c : Text)
        SendMessageTimeoutA(Edit, WM_CHAR, static_cast<unsigned char>(c), 1, SMTO_ABORTIFHUNG,
                            kAnswerMs, &result);
}

bool IsChecked(HWND CheckBox) {
    DWORD_PTR state = 0;
    // state stays 0 when the message gets no answer, so such a box reads as unchecked;
    // BST_INDETERMINATE also gives false.
    SendMessageTimeoutA(CheckBox, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &state);
    return state == BST_CHECKED;
}

bool IsEnabled(HWND Window) {
    return IsWindowEnabled(Window) != FALSE;
}

TSetupProcess::TSetupProcess(const std::string& Program, const std::string& Arguments) {
    // The folder is everything up to and including the last backslash. For "C:\a b\Setup.exe" with
    // "/x", the folder is "C:\a b\" and the command line is "\"C:\a b\Setup.exe\" /x".
    const std::string folder = Program.substr(0, Program.rfind('\\') + 1);
    std::string commandLine = "\"" + Program + "\"" + (Arguments.empty() ? "" : " " + Arguments);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    // CreateProcessA may write into the command line, hence the mutable buffer.
    if (!CreateProcessA(Program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &FInfo))
        throw std::runtime_error(LastError("Starting " + Program));
    WaitForInputIdle(FInfo.hProcess, kAnswerMs);
}

TSetupProcess::~TSetupProcess() {
    if (Running()) {
        // Exit code 99 marks a forced end. The wait lets the process finish before its handles are
        // closed.
        TerminateProcess(FInfo.hProcess, 99);
        WaitForSingleObject(FInfo.hProcess, kAnswerMs);
    }
    CloseHandle(FInfo.hThread);
    CloseHandle(FInfo.hProcess);
}

bool TSetupProcess::Running() const {
    // A zero-timeout wait: WAIT_TIMEOUT means the handle is not yet signalled, that is, the
    // process still runs.
    return WaitForSingleObject(FInfo.hProcess, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> TSetupProcess::WaitForExit(double Seconds) {
    // Seconds are truncated to milliseconds, so 1.5 becomes 1500. The exit code is read only once
    // the handle is signalled.
    if (WaitForSingleObject(FInfo.hProcess, static_cast<DWORD>(Seconds * 1000)) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(FInfo.hProcess, &code);
    return code;
}

std::vector<HWND> TSetupProcess::Windows() const {
    TProcessWindows search{FInfo.dwProcessId, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

HWND TSetupProcess::WaitForWindow(const std::string& Caption, double Seconds) const {
    HWND found = nullptr;
    WaitFor(
        [&] {
            for (HWND window : Windows())
                if (ClassOf(window) != "#32770" && WindowText(window) == Caption)
                    found = window;
            // A process that has ended stops the wait early, returning nullptr.
            return found != nullptr || !Running();
        },
        Seconds);
    return found;
}

HWND TSetupProcess::WaitForMessageBox(double Seconds) const {
    HWND found = nullptr;
    WaitFor(
        [&] {
            for (HWND window : Windows())
                if (ClassOf(window) == "#32770" && GetDlgItem(window, 0xFFFF))
                    found = window;
            return found != nullptr || !Running();
        },
        Seconds);
    return found;
}

std::string AnswerMessageBox(HWND Box, int Button) {
    // The text is read before pressing, since the box closes afterwards.
    const std::string text = WindowText(GetDlgItem(Box, 0xFFFF));
    const HWND button = GetDlgItem(Box, Button);
    if (button)
        Press(button);
    else
        PostMessageA(Box, WM_COMMAND, MAKEWPARAM(Button, BN_CLICKED), 0);
    return text;
}

namespace {
// Bytes of item text that the remote buffer holds after the LVITEMA.
const size_t kTextRoom = 1024;
} // namespace

// Makes one allocation in the target process, with the structure at its start and the text area
// after it. Process is not closed here, so the caller must keep it open for the object's lifetime.
TRemoteListView::TRemoteListView(HWND List, HANDLE Process)
    : FList(List), FProcess(Process),
      FBuffer(VirtualAllocEx(Process, nullptr, sizeof(LVITEMA) + kTextRoom,
                             MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {
    if (!FBuffer)
        throw std::runtime_error(LastError("VirtualAllocEx"));
}

TRemoteListView::~TRemoteListView() {
    VirtualFreeEx(FProcess, FBuffer, 0, MEM_RELEASE);
}

int TRemoteListView::Count() const {
    DWORD_PTR count = 0;
    SendMessageTimeoutA(FList, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &count);
    // Gives 0 when the list does not answer.
    return static_cast<int>(count);
}

// The LVITEMA is built locally with pszText pointing into the remote text area and copied over.
// LVM_GETITEMTEXTA then receives the remote address, and the list writes the text there and
// returns its length. The text is read back and cut to min(length, kTextRoom).
std::string TRemoteListView::Text(int Index) const {
    char* remote = static_cast<char*>(FBuffer);
    LVITEMA item{};
    item.iSubItem = 0;
    item.pszText = remote + sizeof(LVITEMA);
    item.cchTextMax = static_cast<int>(kTextRoom);
    SIZE_T done = 0;
    WriteProcessMemory(FProcess, remote, &item, sizeof(item), &done);
    DWORD_PTR length = 0;
    SendMessageTimeoutA(FList, LVM_GETITEMTEXTA, Index, reinterpret_cast<LPARAM>(remote),
                        SMTO_ABORTIFHUNG, kAnswerMs, &length);
    std::string text(kTextRoom, '\0');
    ReadProcessMemory(FProcess, remote + sizeof(LVITEMA), &text[0], kTextRoom, &done);
    text.resize(std::min<size_t>(length, kTextRoom));
    return text;
}

bool TRemoteListView::Checked(int Index) const {
    DWORD_PTR state = 0;
    // LVM_GETITEMSTATE takes the mask directly in lParam, so no remote buffer is needed.
    SendMessageTimeoutA(FList, LVM_GETITEMSTATE, Index, LVIS_STATEIMAGEMASK, SMTO_ABORTIFHUNG,
                        kAnswerMs, &state);
    // The state image index sits in bits 12 to 15. In a check-box list, 2 means checked and 1
    // unchecked, so a state of 0x2000 reads as checked.
    return ((state & LVIS_STATEIMAGEMASK) >> 12) == 2;
}

// Overwrites the structure area that Text also uses; each call rewrites it first, so calls may
// come in any order.
void TRemoteListView::SetChecked(int Index, bool Checked) {
    LVITEMA item{};
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(Checked ? 2 : 1);
    SIZE_T done = 0;
    WriteProcessMemory(FProcess, FBuffer, &item, sizeof(item), &done);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(FList, LVM_SETITEMSTATE, Index, reinterpret_cast<LPARAM>(FBuffer),
                        SMTO_ABORTIFHUNG, kAnswerMs, &result);
}

std::vector<std::string> TRemoteListView::Entries() const {
    std::vector<std::string> entries;
    // Count() is asked again on each round, which costs one message per entry.
    for (int i = 0; i < Count(); ++i)
        entries.push_back((Checked(i) ? "[x] " : "[ ] ") + Text(i));
    return entries;
}
