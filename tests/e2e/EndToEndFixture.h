#pragma once
// One scenario of the real Setup.exe: a pack folder and a host folder that the test writes, the
// host's open command registered for it, the per-user data folder cleared, and a listing of the
// prefix's drive C: before the run, to compare with the one after.

#include "SetupDriver.h"
#include "support/LanguageText.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

// The files of a folder tree by relative path; a folder is the path with a final backslash
// and an empty text.
using TTree = std::map<std::string, std::string>;
TTree ReadTree(const std::string& Folder);
void WriteTree(const std::string& Folder, const TTree& Files);
// The tree of a host folder after a run that finished, without the folder of its journal, whose
// record must say that the run finished.
TTree ReadTreeAfterRun(const std::string& Host);

// The header of the pack's language file in these scenarios.
inline TLanguageHeader GermanHeader() {
    return {"Deutsch", "Anna"};
}

class TEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // setup.ini and the data folder's files (paths relative to the pack folder), and
    // Setup.exe copied in.
    void WritePack(const std::string& SetupIni, const TTree& Files);
    void WriteHost(const TTree& Files);
    // Starts Setup.exe from the pack folder, with Arguments after its name.
    TSetupProcess& Start(const std::string& Arguments = "");
    // What the run changed under C:\, as "+ path" and "- path" lines (files with their size).
    std::set<std::string> DriveChanges() const;

    std::string Root;     // this scenario's folder, with backslash
    std::string Pack;     // the pack folder, with backslash
    std::string Host;     // the host folder, without backslash
    std::string UserData; // the host's per-user data folder, without backslash
    std::string User;     // the Windows user name
    std::unique_ptr<TSetupProcess> Setup;

  private:
    std::set<std::string> FDriveBefore;
};

// The wizard window of a running Setup.exe, worked through its controls.
class TWizardWindow {
  public:
    TWizardWindow(HWND Window, TSetupProcess& Process) : FWindow(Window), FProcess(Process) {}
    HWND Handle() const { return FWindow; }
    // 1 to 4: the page whose controls are visible; 0 when none is recognised.
    int Page() const;
    HWND Button(const std::string& Text) const; // the visible navigation button of that text
    void Press(const std::string& ButtonText) const;
    HWND Edit() const;
    HWND CheckBox(const std::string& Text) const;
    std::unique_ptr<TRemoteListView> SetList() const;
    std::string Log() const;
    // The texts and states of the item check boxes: "[x] Text", "[ ] Text", "[-] Text" (greyed).
    std::vector<std::string> Items() const;

  private:
    HWND FWindow;
    TSetupProcess& FProcess;
};
