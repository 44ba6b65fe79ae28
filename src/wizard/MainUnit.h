#pragma once
// TSetupForm: the wizard window. Its creation runs the whole start-up (FormCreate); its four
// pages lead the user from the host folder over the items and the preference sets to the
// installation run, whose progress it shows in its log.

#include "install/InstallRun.h"
#include "install/ProgressSink.h"
#include "install/RunningPrograms.h"
#include "pack/Pack.h"
#include "shellbrowser/ShellBrowser.h"
#include "ui/CheckBox.h"
#include "ui/CheckListBox.h"
#include "ui/Edit.h"
#include "ui/Font.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/LogLabel.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"
#include "ui/PictureButton.h"
#include "ui/ProgressBar.h"
#include "ui/ScrollBox.h"
#include "wizard/InstallWorker.h"

#include <atomic>
#include <deque>
#include <initializer_list>

#include <memory>
#include <string>
#include <vector>

// The wizard's state, set by the form only.
// Full path of the language file that start-up found, or empty.
extern std::string LanguageFileName;
// Full paths of the default and the user's preference sets listed on the set page.
extern std::vector<std::string> DefaultSets, UserSets;

class TLogFile;
struct TSetupOptions;

// What the command line changes in the wizard; as it is, the wizard is the one of a plain start.
struct TWizardStart {
    const std::string* HostDir = nullptr; // page 1 shows this folder, not the registered one
    TLogFile* Log = nullptr;              // receives every line of the progress log
    bool CloseWhenDone = false;           // the window closes itself after the run
    bool Undo = false; // Finish takes back the last installation into the host folder instead
    // Only the controls that page 1 shows or that its layout measures are made with the form;
    // CreateLaterPages makes the rest once page 1 is on the screen, so the window shows sooner.
    bool PagesAfterShow = false;
    std::string PackDir; // the pack's folder, ending in a backslash; empty: the program's folder
    // The wizard's switches: the items and sets of an answer file (/LOADINF) preset its pages,
    // and Finish writes the choices to the answer file of /SAVEINF.
    const TSetupOptions* Options = nullptr;
    // The running program, which a finished run keeps in its record for /UNDO; none when empty.
    TKeptProgram Program;
};

class TSetupForm : public TForm, public TProgressSink {
    // Before the controls that use them, so they outlive them.
    std::unique_ptr<TFont> FTitleFont, FLanguageFont, FSubTitleFont;
    TPack FPack; // the folder dialog translates through its language file

  public:
    // Creates the window with its design contents, then runs FormCreate. An exception that
    // leaves FormCreate is shown in the standard error message box. When start-up ends the
    // program (Application.Terminated), the window must not be shown.
    explicit TSetupForm(const TWizardStart& Start = {});
    ~TSetupForm() override;

    // The program's exit code (TExitCode) as the wizard stands: cancelled until Finish, then
    // by the outcome of the run; start-up failed when start-up ended the program.
    int ExitCode;

    // --- components, in declaration order ---
    TPanel FormPanel, LeftPanel, MainPanel, TitlePanel, languagePanel, SubTitlePanel;
    TPageControl PageControl;
    TPanel TabSheet1, TabSheet2;
    TLabel ItemListLabel;
    TPanel TabSheet3;
    TLabel PathEditLabel;
    TPictureButton BrowseBtn;
    TEdit PathEdit;
    TShellBrowser DirBrowser;
    TPictureButton NextBtn1, CloseBtn1;
    TImage WizardImage;
    TCheckBox ManualCheck, TemplatesCheck, ReportsCheck, PrefsCheck;
    TPictureButton BackBtn1, FinishBtn1, FinishBtn2, NextBtn2, BackBtn2, CloseBtn2;
    TPanel TabSheet4;
    TPictureButton CloseBtnX;
    TScrollBox ScrollBox;
    TLogLabel InfoText;
    TPictureButton SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4;
    TCheckListBox PrefSetsList;
    TLabel PreferenceSetLabel;
    TProgressBar ProgressBar; // page 4: files copied, then sets saved

    // --- event handlers ---
    void BackBtnClick();
    void NextBtnClick();
    // The start-up sequence; run once by the constructor.
    void FormCreate();
    // Fits the height to the navigation buttons and the picture to the left panel.
    void FormActivate();
    void BrowseBtnClick();
    void CloseBtnClick();
    // Clears the log, shows the progress page and starts the installation run on a thread of
    // its own; the window goes on answering while it works. Its lines reach the log in order
    // and the progress bar follows it. When it has ended, CloseBtnX is enabled and takes the
    // focus, also when a preference set could not be saved (that error is shown and logged).
    // Until then the window cannot be closed.
    void FinishBtnClick();
    // True while the installation run works.
    bool Installing() const { return FWorker.Running(); }
    // While the run of the wizard works (not under /SILENT): asks whether to stop it; on yes
    // the run stops after the file it copies, takes everything back and the exit code becomes
    // kExitCancelled. CloseBtnX, Esc, the close box and Alt+F4 come here; closing stays blocked
    // until the run has been taken back.
    void CancelRun();

    // Makes the controls that start-up left for later (TWizardStart::PagesAfterShow): page 2's
    // buttons and pages 3 and 4 with their contents, translated and laid out as the rest. Does
    // nothing the second time.
    void CreateLaterPages();

    // --- further operations ---
    // Appends a line to the progress log (or to its last line), keeps the newest line in
    // view and repaints at once.
    void ShowInfo(const std::string& Text, bool SameLine) override;
    // Shows the run's progress in ProgressBar.
    void ShowProgress(int Done, int Total) override { ProgressBar.SetProgress(Done, Total); }
    // The installation run with the state of the item boxes and the checked preference sets,
    // on this thread (FinishBtnClick runs the same on a thread of its own).
    TInstallResult Install();

    // The language pack that start-up read.
    const TPack& Pack() const { return FPack; }

    // --- DPI, text size and colours (FormLayout.cpp) ---
    // Lays the whole form out for a monitor of Dpi: fonts, every control's place from the design
    // values and the room its text needs, the banner and the button pictures. Where the window
    // would not fit the monitor's work area, the layout takes the largest DPI at which it
    // does. Place: the window rectangle the system suggests, or nullptr to keep the window where
    // it is (centred when first shown). The result depends on Dpi, the monitor and the text
    // size alone, whatever DPI the form had before.
    void ScaleToMonitor(int Dpi, const RECT* Place = nullptr);
    // Draws with system colours alone while HighContrast is true; takes changed system colours.
    void ApplyColours(bool HighContrast);

  protected:
    LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam) override;

  private:
    // ScaleToMonitor without the pictures.
    void FitLayout(int Dpi, const RECT* Place);
    void RebuildFonts();
    // Every control's place at the DPI in effect; with FFitted the form's height ends the
    // pages 4 pixels below the navigation buttons, else it keeps its design height.
    void LayOut();
    // Draws the banner and the button pictures anew where the DPI or, with Always, the colours
    // have changed.
    void DrawPictures(bool Always = false);
    // The first activation or showing lays the form out for its monitor.
    void FitToMonitor();
    TPixels FBanner;      // the banner as drawn, before it is resampled for the left panel
    int FPicturesDpi = 0; // the DPI the button pictures are drawn for
    int FFontsDpi = 0, FFontsHeight = 0; // the DPI and message font height of the fonts
    bool FFitted = false;     // the form's height has been fitted (first activation or showing)
    bool FLaterPages = false; // CreateLaterPages has made its controls
    bool FTranslated = false; // the texts have come from the pack
    int FMonitorDpi = 0;      // of the monitor the form was last laid out for

    TWizardStart FStart;
    TInstallChoices InstallChoices() const;
    // Takes what the run has written since the last call; ends the run when it has ended.
    void InstallProgress();
    void DefaultKey();
    void CancelKey();
    void CreateComponents();
    void CreateFrame();
    void CreateHostFolderPage();
    void CreateItemsPage();
    void CreatePreferenceSetsPage();
    void CreateProgressPage();
    void CreateNavigation(TPanel& Page, TPictureButton* Close, TPictureButton* Back,
                          TPictureButton* Next, TPictureButton* Finish,
                          std::initializer_list<TPictureButton*> Disabled);
    bool LoadPack();
    void TranslateTexts();
    void TranslateLaterTexts();
    void PresetItemChecks();
    void ProposeHostFolder();
    // The items and sets of an answer file as the pages' presets. False, with the program
    // ended as by a bad command line, when the pack offers an item it names or the proposed
    // folder lacks a set it names.
    bool TakePresets();
    void FillPreferenceSets();
    // Writes the choices on the pages to the answer file of /SAVEINF, if any. False, with the
    // reason shown, when it cannot be written.
    bool SaveChoices();
    // Before the run changes anything: the programs that use the host's files are listed, and
    // the user has them closed, looks again, or cancels (false: nothing changed).
    bool ProgramsClosed();
    std::vector<TRunningProgram> FClosedPrograms; // closed for the run; offered a new start

    // Takes back a run into the proposed host folder that did not finish, and tells the user.
    void TakeBackAnUnfinishedRun();

    // The wizard that the user works through its pages (not /SILENT, not /UNDO).
    bool Interactive() const { return !FStart.CloseWhenDone && !FStart.Undo; }
    bool CancelOffered() const { return Interactive(); }
    std::atomic<bool> FCancel{false};                // the run stops after its current file
    TRunHold FHold;                                  // holds the run while Cancel asks
    bool FCancelled = false;                         // the run ended because of FCancel
    std::deque<TInstallWorker::TLine> FPendingLines; // taken from the run, not yet shown
    bool FRunEnded = false;                          // the run has ended; lines may wait
    std::exception_ptr FRunError;
    TInstallResult FRunResult; // of the run on the worker thread
    bool FDrawLater = false;   // the event loop paints the log (the run works elsewhere)
    // Last, so that it waits for the run before the controls go.
    TInstallWorker FWorker;
};
