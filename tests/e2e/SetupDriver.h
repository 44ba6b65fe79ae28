#pragma once
// Works the real Setup.exe from another process, as a person or a screen reader does: only
// through the windows, texts and messages that Windows shows every program.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Polls Condition until it holds; false when Seconds pass first.
bool WaitFor(const std::function<bool()>& Condition, double Seconds = 30);

// The text of any window, read with WM_GETTEXT; "<no answer>" when the window does not answer.
std::string WindowText(HWND Window);
std::string ClassOf(HWND Window);
// The name that accessibility tools give the window's own object; "<none>" without one.
std::string AccessibleName(HWND Window);

// Visible descendants of Parent, in window order, whose class (when given) and text (when
// given) match exactly.
std::vector<HWND> VisibleControls(HWND Parent, const std::string& ClassName,
                                  const std::optional<std::string>& Text = std::nullopt);
// The one visible descendant of that class and text; nullptr when there is none or several.
HWND FindControl(HWND Parent, const std::string& ClassName,
                 const std::optional<std::string>& Text = std::nullopt);

// Presses a button. Posted, so that a button whose work opens a modal window (a message box,
// the folder dialog) does not hold this process up.
void Press(HWND Button);
// Replaces the text of an edit as typing does: all selected, then one character at a time.
void TypeInto(HWND Edit, const std::string& Text);
bool IsChecked(HWND CheckBox);
bool IsEnabled(HWND Window);

// Setup.exe running in its own folder, ended if still running when the object goes.
class TSetupProcess {
  public:
    explicit TSetupProcess(const std::string& Program, const std::string& Arguments = "");
    ~TSetupProcess();
    TSetupProcess(const TSetupProcess&) = delete;
    TSetupProcess& operator=(const TSetupProcess&) = delete;

    HANDLE Handle() const { return FInfo.hProcess; }
    bool Running() const;
    // The exit code, or nothing when the program still runs after Seconds.
    std::optional<DWORD> WaitForExit(double Seconds = 30);
    // The process's visible top-level windows.
    std::vector<HWND> Windows() const;
    // A visible top-level window with this exact caption; nullptr after Seconds.
    HWND WaitForWindow(const std::string& Caption, double Seconds = 30) const;
    // A message box (a dialog with a static text of id 0xFFFF); nullptr after Seconds.
    HWND WaitForMessageBox(double Seconds = 30) const;

  private:
    PROCESS_INFORMATION FInfo{};
};

// The text of a message box, and its button Button (IDOK, IDYES, IDNO...) pressed.
std::string AnswerMessageBox(HWND Box, int Button = IDOK);

// A list view of another process (the preference-set list): the item texts and check boxes,
// through a buffer in that process, as accessibility tools read it.
class TRemoteListView {
  public:
    TRemoteListView(HWND List, HANDLE Process);
    ~TRemoteListView();
    TRemoteListView(const TRemoteListView&) = delete;
    TRemoteListView& operator=(const TRemoteListView&) = delete;

    int Count() const;
    std::string Text(int Index) const;
    bool Checked(int Index) const;
    void SetChecked(int Index, bool Checked);
    // "[x] name" per entry, for whole-list comparisons.
    std::vector<std::string> Entries() const;

  private:
    HWND FList;
    HANDLE FProcess;
    void* FBuffer;
};
