#include "wizard/MainUnit.h"

#include "common/Paths.h"
#include "common/SetupError.h"
#include "common/Text.h"
#include "install/AppPaths.h"
#include "install/FileSearch.h"
#include "install/HostLocations.h"
#include "install/InstallRun.h"
#include "install/RunJournal.h"
#include "install/UndoRun.h"
#include "options/AnswerFile.h"
#include "options/SetupOptions.h"
#include "pack/OfferedItems.h"
#include "pack/SetupKeys.h"
#include "pack/WizardTexts.h"
#include "pictures/Artwork.h"
#include "ui/Application.h"
#include "ui/Dpi.h"
#include "ui/HighContrast.h"
#include "wizard/LogFile.h"
#include "wizard/PackStart.h"
#include "wizard/ProgramsQuestion.h"
#include "wizard/Resources.h"

#include <algorithm>

std::string LanguageFileName;
std::vector<std::string> DefaultSets, UserSets;

namespace {
// Positions of the navigation buttons on every page (96-DPI units).
const int kNavTop = 140, kNavWidth = 43, kNavHeight = 27;
const int kCloseLeft = 345, kBackLeft = 390, kNextLeft = 436, kFinishLeft = 481;
// The run has ended (posted by the worker to the form), or lines are still to be shown.
const UINT kInstallProgressMessage = WM_APP + 1;
// The form takes the run's lines and progress so often while it works (a timer).
const UINT_PTR kInstallTimer = 1;
const UINT kInstallTimerMs = 100;
// The longest stretch the form spends on waiting lines before it answers other messages.
const DWORD kLogSliceMs = 20;

TPictureButtonArgs NavButton(HWND Page, int Left, TButtonGlyph Glyph, const char* Action,
                             bool Enabled) {
    TPictureButtonArgs args;
    args.Parent = Page;
    args.Left = Left;
    args.Top = kNavTop;
    args.Width = kNavWidth;
    args.Height = kNavHeight;
    args.Picture = ButtonGlyph(Glyph, true);
    args.GreyedPicture = ButtonGlyph(Glyph, false);
    args.Action = Action;
    args.Enabled = Enabled;
    return args;
}

// The form's progress log for start-up's lines: made now if start-up left it for later, and
// cleared before the first line, as before a run, so that the design text goes.
class TStartUpLog : public TProgressSink {
  public:
    explicit TStartUpLog(TSetupForm& Form) : FForm(Form) {}
    void ShowInfo(const std::string& Text, bool SameLine) override {
        if (!FCleared) {
            FForm.CreateLaterPages();
            FForm.InfoText.Clear();
            FForm.ScrollBox.ContentChanged();
            FCleared = true;
        }
        FForm.ShowInfo(Text, SameLine);
    }

  private:
    TSetupForm& FForm;
    bool FCleared = false;
};
} // namespace

TSetupForm::TSetupForm(const TWizardStart& Start) : ExitCode(kExitCancelled), FStart(Start) {
    SetHighContrast(SystemHighContrast()); // the pictures are drawn for it
    FPicturesDpi = FFontsDpi = ScreenDpi();
    FFontsHeight = TFont::MessageHeight96();
    CreateComponents();
    Application.Invoke([this] { FormCreate(); });
}

TSetupForm::~TSetupForm() = default;

void TSetupForm::CreateComponents() {
    CreateFrame();
    CreateHostFolderPage();
    CreateItemsPage();
    if (!FStart.PagesAfterShow)
        CreateLaterPages();

    // The aligned controls take their places now, not only at the first change of size.
    RECT client{};
    GetClientRect(Handle(), &client);
    Children.Realign(client);
    for (TPanel* panel : {&FormPanel, &LeftPanel, &MainPanel})
        panel->Realign();

    // As designed: the items page active and its tab visible, until start-up moves on.
    PageControl.SetActivePage(TabSheet2);
    OnActivate = [this] { FormActivate(); };
    OnFirstShow = [this] { FitToMonitor(); };
    OnDefaultKey = [this] { DefaultKey(); };
    OnCancelKey = [this] { CancelKey(); };
    // A run ends only through Cancel, which takes it back.
    OnCloseQuery = [this] {
        if (!Installing())
            return true;
        CancelRun();
        return false;
    };
}

// The window, its panels, the titles, the page control with its first two pages and the banner. The
// aligned controls are made where their alignment puts them as designed, so that aligning them
// moves none (each move costs a round trip to the window system).
void TSetupForm::CreateFrame() {
    TForm::Create({678, 313, "Tessaly Language pack", IconResourceId});
    const HWND form = Handle();
    FTitleFont = std::make_unique<TFont>("Verdana", 27, false, true);
    FLanguageFont = std::make_unique<TFont>("Verdana", 27, true, false);
    FSubTitleFont = std::make_unique<TFont>("Verdana", 11);

    TPanelArgs panel;
    panel.Parent = form;
    panel.Width = 678;
    panel.Height = 313;
    panel.BevelOuter = TBevel::Raised;
    panel.BorderWidth = 4;
    FormPanel.Create(panel);
    Children.Add(FormPanel, TAlign::Client);

    panel = {};
    panel.Parent = FormPanel.Handle();
    panel.Left = 5;
    panel.Top = 5;
    panel.Width = 130;
    panel.Height = 303;
    panel.BevelOuter = TBevel::Lowered;
    panel.BevelWidth = 2;
    panel.Color = RGB(0, 0, 0);
    LeftPanel.Create(panel);
    FormPanel.Children.Add(LeftPanel, TAlign::Left);

    panel = {};
    panel.Parent = FormPanel.Handle();
    panel.Left = 135;
    panel.Top = 5;
    panel.Width = 538;
    panel.Height = 303;
    panel.BorderWidth = 3;
    MainPanel.Create(panel);
    FormPanel.Children.Add(MainPanel, TAlign::Client);

    panel = {};
    panel.Parent = MainPanel.Handle();
    panel.Left = 3;
    panel.Top = 3;
    panel.Width = 532;
    panel.Height = 44;
    panel.Caption = kDefaultTitle;
    TitlePanel.Create(panel);
    TitlePanel.SetFont(FTitleFont->Handle());
    MainPanel.Children.Add(TitlePanel, TAlign::Top);

    panel.Top = 47;
    panel.Height = 43;
    panel.BevelOuter = TBevel::Raised;
    panel.Caption = "Language";
    languagePanel.Create(panel);
    languagePanel.SetFont(FLanguageFont->Handle());
    MainPanel.Children.Add(languagePanel, TAlign::Top);

    panel.Top = 90;
    panel.Height = 13;
    panel.BevelOuter = TBevel::None;
    panel.Caption = "by...";
    SubTitlePanel.Create(panel);
    SubTitlePanel.SetFont(FSubTitleFont->Handle());
    MainPanel.Children.Add(SubTitlePanel, TAlign::Top);

    PageControl.Create({MainPanel.Handle(), 3, 103, 532, 197});
    MainPanel.Children.Add(PageControl, TAlign::Client);
    PageControl.AddPage(TabSheet1, "TabSheet1");
    PageControl.AddPage(TabSheet2, "TabSheet2");

    WizardImage.Create({LeftPanel.Handle(), 2, 2, 126, 299, RGB(0, 0, 0)});
    WizardImage.SetPicture(WizardBanner());
    LeftPanel.Children.Add(WizardImage, TAlign::Client);
}

// Page 1: the host folder. The edit comes first in the tab order.
void TSetupForm::CreateHostFolderPage() {
    PathEdit.Create({TabSheet1.Handle(), 8, 24, 490, 21, "c:\\program files\\"});
    PathEditLabel.Create({TabSheet1.Handle(), 8, 8, 484, 13, "Select the Tessaly directory"});
    // Before the edit in the window order, so an accelerator in its text leads to the edit.
    SetWindowPos(PathEditLabel.Handle(), HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    TPictureButtonArgs browse;
    browse.Parent = TabSheet1.Handle();
    browse.Left = 500;
    browse.Top = 24;
    browse.Width = 21;
    browse.Height = 20;
    browse.Picture = FolderGlyph();
    browse.GreyedPicture = Greyed(browse.Picture);
    browse.Action = "Browse";
    browse.Flat = true;
    BrowseBtn.Create(browse);
    BrowseBtn.OnClick = [this] { BrowseBtnClick(); };
    DirBrowser.Domain = TShellDomain::sdDrives;
    DirBrowser.Owner = Handle();
    DirBrowser.Font = Font(); // measures the dialog's status line
    DirBrowser.LanguageFile = &FPack.LanguageFile;
    CreateNavigation(TabSheet1, &CloseBtn1, &BackBtn1, &NextBtn1, &FinishBtn1,
                     {&BackBtn1, &FinishBtn1});
}

// Page 2: the items.
void TSetupForm::CreateItemsPage() {
    ItemListLabel.Create(
        {TabSheet2.Handle(), 8, 8, 510, 13, "Select the translated items you want to install"});
    ManualCheck.Create({TabSheet2.Handle(), 11, 32, 264, 14, "Users guide"});
    TemplatesCheck.Create({TabSheet2.Handle(), 11, 51, 264, 14, "Template files"});
    ReportsCheck.Create({TabSheet2.Handle(), 11, 71, 264, 14, "Reports"});
    PrefsCheck.Create({TabSheet2.Handle(), 11, 90, 264, 14, "Preferences"});
}

void TSetupForm::CreateLaterPages() {
    if (FLaterPages)
        return;
    FLaterPages = true;
    CreateNavigation(TabSheet2, &CloseBtn2, &BackBtn2, &NextBtn2, &FinishBtn2, {&FinishBtn2});
    PageControl.AddPage(TabSheet3, "TabSheet3");
    PageControl.AddPage(TabSheet4, "TabSheet4");
    CreatePreferenceSetsPage();
    CreateProgressPage();
    TranslateLaterTexts();
    if (FFitted)
        LayOut();
}

// Page 3: the preference sets.
void TSetupForm::CreatePreferenceSetsPage() {
    PreferenceSetLabel.Create({TabSheet3.Handle(), 8, 8, 76, 13, "Preference sets", true});
    PrefSetsList.Create({TabSheet3.Handle(), 8, 24, 311, 144});
    CreateNavigation(TabSheet3, &SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4,
                     {&SpeedButton3});
}

// Page 4: the progress log, the progress bar beside the button that ends the wizard.
void TSetupForm::CreateProgressPage() {
    ScrollBox.Create({TabSheet4.Handle(), 8, 7, 461, 129});
    InfoText.Create({ScrollBox.Handle(), "InfoText"});
    ScrollBox.SetContent(InfoText, InfoText, 3);
    ProgressBar.Create({TabSheet4.Handle(), 8, 143, 461, 21});
    CloseBtnX.Create(
        NavButton(TabSheet4.Handle(), kFinishLeft, TButtonGlyph::CloseFinal, "Close", false));
    CloseBtnX.OnClick = [this] {
        if (Installing())
            CancelRun();
        else
            CloseBtnClick();
    };
}

// The buttons in Disabled are made disabled.
void TSetupForm::CreateNavigation(TPanel& Page, TPictureButton* Close, TPictureButton* Back,
                                  TPictureButton* Next, TPictureButton* Finish,
                                  std::initializer_list<TPictureButton*> Disabled) {
    const HWND parent = Page.Handle();
    const auto enabled = [Disabled](TPictureButton* Button) {
        return std::find(Disabled.begin(), Disabled.end(), Button) == Disabled.end();
    };
    Close->Create(NavButton(parent, kCloseLeft, TButtonGlyph::Close, "Close", enabled(Close)));
    Close->OnClick = [this] { CloseBtnClick(); };
    Back->Create(NavButton(parent, kBackLeft, TButtonGlyph::Back, "Back", enabled(Back)));
    Back->OnClick = [this] { BackBtnClick(); };
    Next->Create(NavButton(parent, kNextLeft, TButtonGlyph::Next, "Next", enabled(Next)));
    Next->OnClick = [this] { NextBtnClick(); };
    Finish->Create(NavButton(parent, kFinishLeft, TButtonGlyph::Finish, "Finish", enabled(Finish)));
    Finish->OnClick = [this] { FinishBtnClick(); };
}

void TSetupForm::FormCreate() {
    if (!LoadPack())
        return;
    TranslateTexts();
    // The tabs are never shown; the wizard starts on its first page.
    PageControl.SetActivePage(TabSheet1);
    // May throw for a registered command that is not text; PathEdit then keeps its text.
    ProposeHostFolder();
    if (!TakePresets())
        return;
    TakeBackAnUnfinishedRun();
}

bool TSetupForm::TakePresets() {
    const TSetupOptions* options = FStart.Options;
    if (!options)
        return true;
    std::string error;
    if (options->HasItems) {
        const TOfferedItems offered = OfferedItems(FPack);
        TItemSet chosen;
        if (ChooseItems(*options,
                        {offered.Manual, offered.Templates, offered.Reports, offered.Preferences},
                        chosen, error))
            for (const auto& [box, checked] :
                 {std::pair<TCheckBox*, bool>{&ManualCheck, chosen.Manual},
                  {&TemplatesCheck, chosen.Templates},
                  {&ReportsCheck, chosen.Reports},
                  {&PrefsCheck, chosen.Preferences}})
                box->SetChecked(checked);
    }
    // The names must match sets of the folder that page 1 proposes; page 3 checks them again
    // for the folder the user goes on with.
    if (error.empty() && options->HasSets && options->Sets == TSetsChoice::Names) {
        const TPreferenceSets found = FindPreferenceSets(AddBackslash(PathEdit.Text()));
        std::vector<TSetEntry> entries;
        for (const auto* list : {&found.Default, &found.User})
            for (const std::string& path : *list) {
                std::string name = "?"; // page 3 says why it cannot be read
                try {
                    name = PreferenceSetName(path);
                } catch (const std::exception&) {
                }
                entries.push_back({name, list == &found.Default});
            }
        std::vector<bool> checked;
        ChooseSets(*options, entries, checked, error);
    }
    if (error.empty())
        return true;
    Application.ShowMessage(error + "\r\n\r\nSetup /? lists the switches.", MB_OK | MB_ICONERROR);
    ExitCode = kExitBadCommandLine;
    Application.Terminate();
    return false;
}

// A run into the proposed folder that was killed or lost its power left the host half changed:
// it goes back before the user works with the wizard, with its lines in the progress log (and
// the log file). The run that Finish starts takes back once more whatever failed here, and a
// run into another folder does so there. /SILENT and /UNDO start with their run, which does it.
void TSetupForm::TakeBackAnUnfinishedRun() {
    const std::string hostDir = PathEdit.Text();
    if (!Interactive() || hostDir.empty())
        return;
    // Most folders hold no journal: the per-user data folder is not looked up for them.
    if (!DirectoryExists(JournalFolder(hostDir)))
        return;
    TStartUpLog log(*this);
    TUnfinishedRun run;
    try {
        run = TakeBackUnfinishedRun({hostDir, UserDataDir()}, log);
    } catch (const EJournalRefused& E) {
        // Left for a person to look at; the run that Finish starts stops at it too.
        Application.ShowMessage(E.what(), MB_OK | MB_ICONWARNING);
        return;
    }
    if (!run.Found)
        return;
    if (run.Failures == 0)
        Application.ShowMessage(TranslateRow(FPack, kRowRunTakenBack), MB_OK | MB_ICONINFORMATION);
    else
        Application.ShowMessage(TranslateRow(FPack, kRowRunNotTakenBack), MB_OK | MB_ICONWARNING);
}

// Reads setup.ini, the data folder and the language file into the pack. Without setup.ini or a
// language file there is nothing to install: reports why, ends the program and returns false.
bool TSetupForm::LoadPack() {
    // Why start-up failed goes to the log file too, when there is one.
    const auto log = [this](const std::string& Line) {
        if (FStart.Log)
            FStart.Log->Add(Line, false);
    };
    if (::LoadPack(FPack, FStart.PackDir.empty() ? AppDir() : FStart.PackDir, LanguageFileName,
                   log))
        return true;
    ExitCode = kExitStartUpFailed;
    Application.Terminate();
    return false;
}

// The item captions, the item states, title, language, author, the labels, the window caption
// and those of the later pages, in that order.
void TSetupForm::TranslateTexts() {
    for (auto [control, row] : {std::pair<TControl*, TTextRow>{&ManualCheck, kRowManual},
                                {&TemplatesCheck, kRowTemplates},
                                {&ReportsCheck, kRowReports},
                                {&PrefsCheck, kRowPreferences}})
        control->SetCaption(TranslateRow(FPack, row, control->Caption()));
    PresetItemChecks();
    TitlePanel.SetCaption(GetSetupValue(FPack, kKeyTitle, TitlePanel.Caption()));
    languagePanel.SetCaption(TranslateRow(FPack, kRowLanguage, ""));
    SubTitlePanel.SetCaption(TranslateRow(FPack, kRowAuthor, ""));
    PathEditLabel.SetCaption(TranslateRow(FPack, kRowPathLabel, PathEditLabel.Caption()));
    ItemListLabel.SetCaption(TranslateRow(FPack, kRowItemsLabel, ItemListLabel.Caption()));
    SetCaption(TitlePanel.Caption() + " - " + languagePanel.Caption());
    FTranslated = true;
    TranslateLaterTexts();
}

// The set list's label and the log's menu, once both they and the pack are there.
void TSetupForm::TranslateLaterTexts() {
    if (!FLaterPages || !FTranslated)
        return;
    PreferenceSetLabel.SetCaption(
        TranslateRow(FPack, kRowPreferenceSets, PreferenceSetLabel.Caption()));
    InfoText.SetMenuTexts(TranslateRow(FPack, kRowCopy), TranslateRow(FPack, kRowSelectAll));
}

void TSetupForm::PresetItemChecks() {
    const TOfferedItems offered = OfferedItems(FPack);
    const std::pair<TCheckBox*, bool> items[] = {{&ManualCheck, offered.Manual},
                                                 {&TemplatesCheck, offered.Templates},
                                                 {&ReportsCheck, offered.Reports},
                                                 {&PrefsCheck, offered.Preferences}};
    // An item is either offered (checked, may be unchecked) or not offered (greyed).
    for (const auto& [box, isOffered] : items) {
        box->SetChecked(isOffered);
        box->SetEnabled(isOffered);
    }
}

void TSetupForm::ProposeHostFolder() {
    PathEdit.SetText(FStart.HostDir ? *FStart.HostDir : ProposedHostFolder());
}

void TSetupForm::FormActivate() {
    // The pages end 4 pixels below the navigation buttons and the banner fills the left panel
    // inside its bevel, all laid out for the monitor (unless showing the form did so already);
    // a second activation changes nothing.
    FitToMonitor();
    DrawPictures();
}

void TSetupForm::BackBtnClick() {
    if (PageControl.ActivePage() == &TabSheet2)
        PageControl.SetActivePage(TabSheet1);
    if (PageControl.ActivePage() == &TabSheet3)
        PageControl.SetActivePage(TabSheet2);
}

void TSetupForm::NextBtnClick() {
    if (PageControl.ActivePage() == &TabSheet1) {
        PageControl.SetActivePage(TabSheet2);
    } else if (PageControl.ActivePage() == &TabSheet2) {
        FillPreferenceSets();
        PageControl.SetActivePage(TabSheet3);
    }
}

void TSetupForm::FillPreferenceSets() {
    TPreferenceSets sets = FindPreferenceSets(AddBackslash(PathEdit.Text()));
    DefaultSets = std::move(sets.Default);
    UserSets = std::move(sets.User);
    PrefSetsList.Clear();
    std::vector<TSetEntry> entries;
    auto add = [this, &entries](const std::string& Path, bool Checked) {
        std::string name;
        try {
            name = PreferenceSetName(Path);
        } catch (const ESetupError& E) {
            // The error names the file; the set stays in the list, unchecked, so the user
            // sees it and is not kept on this page.
            Application.ShowException(E);
            name = "?";
            Checked = false;
        }
        PrefSetsList.SetChecked(PrefSetsList.Add(name, Path), Checked);
        entries.push_back({name, Checked});
    };
    for (const std::string& path : DefaultSets)
        add(path, true);
    for (const std::string& path : UserSets)
        add(path, false);
    // The answer file's sets; where the folder now chosen lacks one, the list stays as it is.
    std::vector<bool> checked;
    std::string error;
    if (FStart.Options && FStart.Options->HasSets &&
        ChooseSets(*FStart.Options, entries, checked, error))
        for (std::size_t i = 0; i < checked.size(); ++i)
            PrefSetsList.SetChecked(static_cast<int>(i), checked[i]);
}

bool TSetupForm::ProgramsClosed() {
    FClosedPrograms.clear();
    std::vector<std::string> sets;
    for (int i = 0; i < PrefSetsList.Count(); ++i)
        if (PrefSetsList.Checked(i))
            sets.push_back(PrefSetsList.Value(i));
    return AskAboutRunningPrograms(FPack, PathEdit.Text(),
                                   RunFiles(PathEdit.Text(), FPack.LanguageFile.FileName, sets),
                                   FClosedPrograms);
}

bool TSetupForm::SaveChoices() {
    if (!FStart.Options || FStart.Options->SaveInf.empty())
        return true;
    std::vector<std::string> sets;
    for (int i = 0; i < PrefSetsList.Count(); ++i)
        if (PrefSetsList.Checked(i))
            sets.push_back(PrefSetsList.Text(i));
    try {
        SaveAnswers(FStart.Options->SaveInf, PathEdit.Text(),
                    {ManualCheck.Checked(), TemplatesCheck.Checked(), ReportsCheck.Checked(),
                     PrefsCheck.Checked()},
                    sets);
    } catch (const std::exception& E) {
        Application.ShowMessage("/SAVEINF: " + std::string(E.what()), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void TSetupForm::BrowseBtnClick() {
    DirBrowser.WindowTitle = TranslateRow(FPack, kRowSelectDirectory);
    DirBrowser.StartDirectory = RemoveBackslash(PathEdit.Text());
    DirBrowser.LabelTitle = PathEditLabel.Caption();
    if (DirBrowser.Execute())
        PathEdit.SetText(Trim(DirBrowser.FolderPath()));
}

void TSetupForm::CloseBtnClick() {
    Close();
}

// Enter: the page's way forward.
void TSetupForm::DefaultKey() {
    TPanel* page = PageControl.ActivePage();
    if (page == &TabSheet1)
        NextBtn1.Click();
    else if (page == &TabSheet2)
        NextBtn2.Click();
    else if (page == &TabSheet3)
        SpeedButton4.Click();
    else if (page == &TabSheet4 && !Installing())
        CloseBtnX.Click(); // while the run works the button cancels, which Enter must not do
}

// Esc: what the page's close button does, where it is enabled.
void TSetupForm::CancelKey() {
    TPanel* page = PageControl.ActivePage();
    if (page == &TabSheet1)
        CloseBtn1.Click();
    else if (page == &TabSheet2)
        CloseBtn2.Click();
    else if (page == &TabSheet3)
        SpeedButton1.Click();
    else if (page == &TabSheet4)
        CloseBtnX.Click();
}

void TSetupForm::FinishBtnClick() {
    // The user stays on page 3 while programs that would lose the run's changes run, or when
    // the answer file asked for cannot be written; the file is written only for a run that
    // starts.
    if (Interactive() && !ProgramsClosed())
        return;
    if (Interactive() && !SaveChoices()) {
        OfferToStartAgain(FPack, FClosedPrograms); // closed for a run that does not start
        FClosedPrograms.clear();
        return;
    }
    InfoText.Clear();
    ScrollBox.ContentChanged();
    ProgressBar.SetProgress(0, 0);
    PageControl.SetActivePage(TabSheet4);
    FPendingLines.clear();
    FRunEnded = false;
    FRunError = nullptr;
    FDrawLater = true;
    FCancel = false;
    FCancelled = false;
    TInstallChoices runChoices = InstallChoices();
    FHold.Reset();
    if (CancelOffered()) {
        runChoices.Cancel = &FCancel;
        runChoices.Hold = &FHold;
    }
    FWorker.Start(Handle(), kInstallProgressMessage,
                  [this, choices = std::move(runChoices), undo = FStart.Undo](TProgressSink& Sink) {
                      // Read by the GUI thread only after the worker has reported the end.
                      if (undo)
                          FRunResult.FilesFailed =
                              UndoLastRun({choices.HostDir, choices.UserDataDir}, Sink,
                                          choices.UndoProgram.Path)
                                  .Failures;
                      else
                          FRunResult = RunInstallation(FPack, choices, Sink);
                  });
    SetTimer(Handle(), kInstallTimer, kInstallTimerMs, nullptr);
    // While the run works the button cancels it, and says so to the user and screen readers.
    if (CancelOffered()) {
        CloseBtnX.SetCaption("Cancel");
        CloseBtnX.SetEnabled(true);
    }
}

void TSetupForm::CancelRun() {
    if (!CancelOffered() || FCancel)
        return;
    // The run waits at its next step while the question is up, so a Yes finds it able to stop.
    // A run already past its last such step is ending by itself: nothing to ask.
    if (!FHold.Hold())
        return;
    struct TRelease {
        TRunHold& Hold;
        ~TRelease() { Hold.Release(); }
    } release{FHold};
    const int answer = Application.ShowMessage(TranslateRow(FPack, kRowCancelRun),
                                               MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    // A run that failed ends without waiting; then there is nothing to stop.
    if (answer != IDYES || !Installing())
        return;
    FCancel = true;
    CloseBtnX.SetEnabled(false); // until the run has been taken back
}

LRESULT TSetupForm::Message(UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Msg == kInstallProgressMessage || (Msg == WM_TIMER && WParam == kInstallTimer)) {
        Application.Invoke([this] { InstallProgress(); });
        return 0;
    }
    switch (Msg) {
    case WM_DPICHANGED: {
        // Moved to a monitor of another scale: everything anew for it, at the place suggested.
        const RECT place = *reinterpret_cast<const RECT*>(LParam);
        Application.Invoke([&] { ScaleToMonitor(HIWORD(WParam), &place); });
        return 0;
    }
    case WM_SETTINGCHANGE:
        // High contrast or the text size may have changed.
        Application.Invoke([this] {
            ApplyColours(SystemHighContrast());
            if (FFitted)
                ScaleToMonitor(WindowDpi(Handle()));
        });
        break;
    case WM_SYSCOLORCHANGE:
        Application.Invoke([this] { ApplyColours(SystemHighContrast()); });
        break;
    default:
        break;
    }
    return TForm::Message(Msg, WParam, LParam);
}

void TSetupForm::InstallProgress() {
    if (!FRunEnded) {
        if (!FWorker.Running())
            return; // a late tick or message after the end
        TInstallWorker::TBatch batch = FWorker.Take();
        for (TInstallWorker::TLine& line : batch.Lines)
            FPendingLines.push_back(std::move(line));
        ProgressBar.SetProgress(batch.Done, batch.Total);
        FRunEnded = batch.Ended;
        FRunError = batch.Error;
    }
    // The lines in order; a long backlog is shown in slices so the window keeps answering.
    const DWORD start = GetTickCount();
    while (!FPendingLines.empty() && GetTickCount() - start < kLogSliceMs) {
        ShowInfo(FPendingLines.front().Text, FPendingLines.front().SameLine);
        FPendingLines.pop_front();
    }
    // A backlog is shown in slices posted one after the other, between which the system would
    // not paint the log.
    UpdateWindow(ScrollBox.Handle());
    if (!FPendingLines.empty()) {
        PostMessageA(Handle(), kInstallProgressMessage, 0, 0);
        return;
    }
    if (!FRunEnded)
        return;
    // The run has ended and every line is shown.
    KillTimer(Handle(), kInstallTimer);
    FRunEnded = false;
    FDrawLater = false;
    CloseBtnX.SetCaption("Close");
    CloseBtnX.SetEnabled(true);
    ExitCode = ExitCodeOfRun(FRunResult.Failures());
    if (FRunError) {
        try {
            std::rethrow_exception(FRunError);
        } catch (const EInstallCancelled&) {
            FCancelled = true;
        } catch (...) {
        }
    }
    if (FCancelled) {
        // Taken back at the user's word, with its lines in the log: nothing more to say.
        ExitCode = kExitCancelled;
        FRunError = nullptr;
    }
    if (FRunError) {
        // The run has logged the failure; the standard error box shows it.
        ExitCode = kExitSetNotSaved;
        std::exception_ptr error = FRunError;
        FRunError = nullptr;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& E) {
            Application.ShowException(E);
        }
    }
    SetFocus(CloseBtnX.Handle());
    if (Interactive())
        OfferToStartAgain(FPack, FClosedPrograms);
    FClosedPrograms.clear();
    if (FStart.CloseWhenDone)
        Close();
}

void TSetupForm::ShowInfo(const std::string& Text, bool SameLine) {
    InfoText.Add(Text, SameLine);
    if (FStart.Log)
        FStart.Log->Add(Text, SameLine);
    ScrollBox.ContentChanged();
    ScrollBox.ScrollToEnd();
    // A run on this thread does not return to the event loop: paint the new line now. Only
    // the log changes while the run goes on.
    if (!FDrawLater)
        RedrawWindow(ScrollBox.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

TInstallResult TSetupForm::Install() {
    return RunInstallation(FPack, InstallChoices(), *this);
}

TInstallChoices TSetupForm::InstallChoices() const {
    TInstallChoices choices;
    choices.HostDir = PathEdit.Text();
    choices.UserDataDir = UserDataDir();
    choices.Manual = ManualCheck.Checked();
    choices.Templates = TemplatesCheck.Checked();
    choices.Reports = ReportsCheck.Checked();
    choices.Prefs = PrefsCheck.Checked();
    choices.UndoProgram = FStart.Program;
    for (int i = 0; i < PrefSetsList.Count(); ++i)
        if (PrefSetsList.Checked(i))
            choices.PrefSetPaths.push_back(PrefSetsList.Value(i));
    return choices;
}
