#pragma once
// A language pack made by each test beside the test program (setup.ini, the data folder
// "data\" with a scrambled language file, a host folder "host\"), the real wizard form on it,
// and a watcher that answers the program's message boxes and records their texts.

#include "support/LanguageText.h"
#include "support/WinTestFiles.h"
#include "wizard/MainUnit.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// An item whose TranslatedText1 is Translation.
std::string LanguageItem(const std::string& Form, const std::string& Component,
                         const std::string& Translation);

// Presses OK on every message box of this process while it lives; records their texts.
class TMessageBoxWatcher {
  public:
    TMessageBoxWatcher();
    ~TMessageBoxWatcher();
    std::vector<std::string> Texts() const;
    // The button pressed in each box: OK, also for a Yes/No box, where it counts as No.
    std::atomic<int> Answer{IDOK};

  private:
    void Watch();
    mutable std::mutex FLock;
    std::vector<std::string> FTexts;
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

// The default value of HKEY_CLASSES_ROOT\Tessaly\Shell\Open\Command while the object lives.
class TRegisteredCommand {
  public:
    TRegisteredCommand(DWORD Type, const std::string& Bytes);
    ~TRegisteredCommand();
    TRegisteredCommand(const TRegisteredCommand&) = delete;
    TRegisteredCommand& operator=(const TRegisteredCommand&) = delete;
};

// The form's picture buttons with their texts (the action each does) and whether each is
// enabled when the form has started: page 1 is shown, the other pages wait as built.
struct TButtonAtStart {
    TPictureButton& Button;
    const char* Action;
    bool Enabled;
};
std::vector<TButtonAtStart> ButtonsAtStart(TSetupForm& Form);

class TWizardTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes setup.ini beside the test program.
    void WriteSetupIni(const std::string& Text);
    // setup.ini with SetupIniText, and Data + "German.lang" with the header given.
    void WritePack(const std::string& SetupIniText,
                   const TLanguageHeader& Header = {"Deutsch", "Anna"});
    // Creates the form, which runs its start-up.
    TSetupForm& CreateForm(const TWizardStart& Start = {});
    // Presses a picture button as a user or a screen reader does.
    static void Press(TPictureButton& Button);
    // True when WM_QUIT waits in this thread's queue; takes it out.
    static bool QuitRequested();
    // Runs the form's event loop until no message waits.
    static void Pump();
    // Runs the form's event loop until the installation run has ended and its lines are shown.
    void WaitForInstallation();
    // A key pressed and released on the window with the focus, posted through the event loop,
    // with Shift or Ctrl held (the thread's key state says so while the key is handled).
    static void PostKey(WORD Key, bool Shift = false, bool Control = false);
    // Alt and Letter, as the keyboard posts them after translation.
    static void PostAltKey(char Letter);

    std::string Data; // the data folder, with backslash
    std::string Host; // the host folder, without backslash
    std::unique_ptr<TMessageBoxWatcher> Boxes;
    std::unique_ptr<TSetupForm> Form;
};
