#include "wizard/SetupRun.h"

#include "bundle/ByteSource.h"
#include "bundle/PeLayout.h"
#include "common/Paths.h"
#include "common/Text.h"
#include "install/AppPaths.h"
#include "install/FileSearch.h"
#include "install/HostLocations.h"
#include "install/InstallRun.h"
#include "install/RunningPrograms.h"
#include "install/UndoRun.h"
#include "install/UninstallEntry.h"
#include "options/AnswerFile.h"
#include "options/CommandLine.h"
#include "options/SetupOptions.h"
#include "pack/OfferedItems.h"
#include "pack/ProgressTexts.h"
#include "ui/Application.h"
#include "wizard/LogFile.h"
#include "wizard/MainUnit.h"
#include "wizard/PackLocation.h"
#include "wizard/PackStart.h"
#include "wizard/ProgramsQuestion.h"
#include "wizard/RecordRemover.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace {
// The progress lines of a run without a window: only to the log file.
class TLogSink : public TProgressSink {
  public:
    explicit TLogSink(TLogFile& Log) : FLog(Log) {}
    void ShowInfo(const std::string& Text, bool SameLine) override { FLog.Add(Text, SameLine); }

  private:
    TLogFile& FLog;
};

void ShowError(const std::string& Text) {
    Application.ShowMessage(Text, MB_OK | MB_ICONERROR);
}

int BadCommandLine(const std::string& Error) {
    ShowError(Error + "\r\n\r\nSetup /? lists the switches.");
    return kExitBadCommandLine;
}

// Standard output when the program that started Setup.exe gave it one.
bool WriteToStandardOutput(const std::string& Text) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE || GetFileType(out) == FILE_TYPE_UNKNOWN)
        return false;
    const std::string text = Text + "\r\n";
    DWORD written = 0;
    return WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

// The preference sets that page 3 would list, named and checked as it does.
struct TListedSets {
    std::vector<TSetEntry> Entries;
    std::vector<std::string> Paths;
};

TListedSets ListSets(const std::string& HostDir) {
    const TPreferenceSets found = FindPreferenceSets(AddBackslash(HostDir));
    TListedSets sets;
    auto add = [&sets](const std::string& Path, bool Checked) {
        std::string name;
        try {
            name = PreferenceSetName(Path);
        } catch (const std::exception& E) {
            Application.ShowException(E); // as the wizard: shown, listed as "?", unchecked
            name = "?";
            Checked = false;
        }
        sets.Entries.push_back({name, Checked});
        sets.Paths.push_back(Path);
    };
    for (const std::string& path : found.Default)
        add(path, true);
    for (const std::string& path : found.User)
        add(path, false);
    return sets;
}

// The program that a finished run keeps in its record: of a bundle the image alone, as the pack
// inside it is of no use to /UNDO.
TKeptProgram ProgramToKeep(const TPackLocation& Pack) {
    TKeptProgram program;
    program.Path = ProgramFile();
    if (Pack.Extracted) {
        try {
            const TPeLayout layout = ReadPeLayout(TFileSource(program.Path));
            program.Bytes = layout.ImageEnd;
            program.CertificateEntry =
                layout.CertificateOffset != 0 ? layout.CertificateEntryOffset : 0;
        } catch (const std::exception&) {
            program.Bytes = 0; // read once already when the pack was found
        }
    }
    return program;
}

class TUnattendedRun {
  public:
    TUnattendedRun(const TSetupOptions& Options, TLogFile& Log, const TPackLocation& Pack)
        : FOptions(Options), FLog(Log), FPackDir(Pack.Folder), FProgram(ProgramToKeep(Pack)) {}

    int Run() {
        std::string languageFileName;
        if (!LoadPack(FPack, FPackDir, languageFileName,
                      [this](const std::string& Line) { FLog.Add(Line, false); }))
            return kExitStartUpFailed;
        if (!FindHostDir())
            return kExitStartUpFailed;
        if (FOptions.Undo)
            return Undo();
        std::string error;
        TItemSet items;
        const TOfferedItems offered = OfferedItems(FPack);
        if (!ChooseItems(FOptions,
                         {offered.Manual, offered.Templates, offered.Reports, offered.Preferences},
                         items, error))
            return BadCommandLine(error);
        // Before the sets are read for their names: a host that holds one would make it
        // unreadable. Every set the run may save counts.
        const TPreferenceSets found = FindPreferenceSets(AddBackslash(FHostDir));
        std::vector<std::string> candidates = found.Default;
        candidates.insert(candidates.end(), found.User.begin(), found.User.end());
        if (!ProgramsClosed(RunFiles(FHostDir, FPack.LanguageFile.FileName, candidates)))
            return kExitProgramsRunning;
        struct TStartAgain {
            TUnattendedRun& Run;
            ~TStartAgain() { Run.StartClosedAgain(); }
        } startAgain{*this};
        const TListedSets sets = ListSets(FHostDir);
        std::vector<bool> checked;
        if (!ChooseSets(FOptions, sets.Entries, checked, error))
            return BadCommandLine(error);
        if (!SaveChoices(items, sets, checked))
            return kExitBadCommandLine;
        std::vector<std::string> checkedPaths;
        for (std::size_t i = 0; i < sets.Paths.size(); ++i)
            if (checked[i])
                checkedPaths.push_back(sets.Paths[i]);
        if (FOptions.Mode == TMode::Silent)
            return RunInWindow(items, sets, checked);

        TInstallChoices choices;
        choices.HostDir = FHostDir;
        choices.UserDataDir = UserDataDir();
        choices.Manual = items.Manual;
        choices.Templates = items.Templates;
        choices.Reports = items.Reports;
        choices.Prefs = items.Preferences;
        choices.UndoProgram = FProgram;
        choices.PrefSetPaths = checkedPaths;
        TLogSink sink(FLog);
        try {
            return ExitCodeOfRun(RunInstallation(FPack, choices, sink).Failures());
        } catch (const std::exception& E) {
            Application.ShowException(E);
            return kExitSetNotSaved;
        }
    }

    // /RESTARTAPPLICATIONS: the programs closed for the run start again after it; in a window
    // the user is asked.
    void StartClosedAgain() {
        if (FOptions.Mode == TMode::Wizard)
            OfferToStartAgain(FPack, FClosed);
        else if (FOptions.RestartApplications)
            StartProgramsAgain(FClosed);
        FClosed.clear();
    }

  private:
    // Before the run changes anything: without /CLOSEAPPLICATIONS programs that use the host's
    // files stop it, else they are asked to close; the log names those that run on.
    bool ProgramsClosed(const std::vector<std::string>& Files) {
        // /UNDO in a window (as the list of installed programs starts it) asks as the wizard.
        if (FOptions.Mode == TMode::Wizard)
            return AskAboutRunningPrograms(FPack, FHostDir, Files, FClosed);
        const std::vector<TRunningProgram> programs = FindRunningPrograms(FHostDir, Files);
        if (programs.empty())
            return true;
        if (!FOptions.CloseApplications) {
            FLog.Add(ProgramsRunningLine(ProgramNames(programs, ", ")), false);
            return false;
        }
        const std::vector<TRunningProgram> left = CloseAndNote(programs, FClosed);
        if (left.empty())
            return true;
        FLog.Add(ProgramsNotClosedLine(ProgramNames(left, ", ")), false);
        StartClosedAgain(); // nothing changed: as they were
        return false;
    }

    // /SAVEINF: what the run will use, written before it starts; a file that cannot be written
    // is shown and nothing is installed.
    bool SaveChoices(const TItemSet& Items, const TListedSets& Sets,
                     const std::vector<bool>& Checked) {
        if (FOptions.SaveInf.empty())
            return true;
        std::vector<std::string> names;
        for (std::size_t i = 0; i < Sets.Entries.size(); ++i)
            if (Checked[i])
                names.push_back(Sets.Entries[i].Name);
        try {
            SaveAnswers(FOptions.SaveInf, FHostDir, Items, names);
        } catch (const std::exception& E) {
            ShowError("/SAVEINF: " + std::string(E.what()));
            return false;
        }
        return true;
    }

    // /UNDO: without a window under /VERYSILENT, else on the progress page, which stays open
    // for the user to read unless /SILENT closes it.
    int Undo() {
        // Taking back changes the host's files too.
        if (!ProgramsClosed({}))
            return kExitProgramsRunning;
        struct TStartAgain {
            TUnattendedRun& Run;
            ~TStartAgain() { Run.StartClosedAgain(); }
        } startAgain{*this};
        if (FOptions.Mode == TMode::VerySilent) {
            TLogSink sink(FLog);
            try {
                const TUndoResult result =
                    UndoLastRun({FHostDir, UserDataDir()}, sink, FProgram.Path);
                RemoveRecordProgram();
                return result.Failures > 0 ? kExitRunFailed : kExitInstalled;
            } catch (const std::exception& E) {
                // The line is in the log: a record refused, nothing changed.
                Application.ShowException(E);
                return kExitSetNotSaved;
            }
        }
        TWizardStart start;
        start.HostDir = &FHostDir;
        start.Log = &FLog;
        start.CloseWhenDone = FOptions.Mode == TMode::Silent;
        start.Undo = true;
        start.PackDir = FPackDir;
        start.Program = FProgram;
        TSetupForm form(start);
        if (Application.Terminated)
            return form.ExitCode;
        form.PageControl.SetActivePage(form.TabSheet4);
        form.Show();
        form.FinishBtnClick();
        TForm::Run();
        RemoveRecordProgram();
        return form.ExitCode;
    }

    // Started from the record's copy, whose file the run could not remove.
    void RemoveRecordProgram() const {
        if (IsUndoProgramOf(FProgram.Path, FHostDir) &&
            GetFileAttributesA(FProgram.Path.c_str()) != INVALID_FILE_ATTRIBUTES)
            RemoveRecordAfterExit(FProgram.Path);
    }

    // /DIR, else the folder that page 1 would propose; it must exist.
    bool FindHostDir() {
        if (FOptions.HasDir) {
            FHostDir = FOptions.Dir;
        } else {
            try {
                FHostDir = ProposedHostFolder();
            } catch (const std::exception& E) {
                Application.ShowException(E);
                return false;
            }
            if (FHostDir.empty()) {
                ShowError("No Tessaly folder is registered on this computer: give it with "
                          "/DIR=\"folder\".");
                return false;
            }
        }
        if (!DirectoryExists(FHostDir)) {
            ShowError("The Tessaly folder \"" + FHostDir + "\" does not exist.");
            return false;
        }
        return true;
    }

    // The wizard window on its progress page, with the choices on its other pages, so that
    // its Finish runs the installation; it closes itself at the end.
    int RunInWindow(const TItemSet& Items, const TListedSets& Sets,
                    const std::vector<bool>& Checked) {
        TWizardStart start;
        start.HostDir = &FHostDir;
        start.Log = &FLog;
        start.CloseWhenDone = true;
        start.PackDir = FPackDir;
        start.Program = FProgram;
        TSetupForm form(start);
        if (Application.Terminated)
            return form.ExitCode;
        form.ManualCheck.SetChecked(Items.Manual);
        form.TemplatesCheck.SetChecked(Items.Templates);
        form.ReportsCheck.SetChecked(Items.Reports);
        form.PrefsCheck.SetChecked(Items.Preferences);
        form.PrefSetsList.Clear();
        for (std::size_t i = 0; i < Sets.Paths.size(); ++i)
            form.PrefSetsList.SetChecked(form.PrefSetsList.Add(Sets.Entries[i].Name, Sets.Paths[i]),
                                         Checked[i]);
        form.PageControl.SetActivePage(form.TabSheet4);
        form.Show();
        form.FinishBtnClick();
        TForm::Run();
        return form.ExitCode;
    }

    const TSetupOptions& FOptions;
    TLogFile& FLog;
    const std::string FPackDir;
    const TKeptProgram FProgram;
    std::vector<TRunningProgram> FClosed; // closed for the run
    std::string FHostDir;
    TPack FPack;
};

int RunWizard(TWizardStart Start) {
    Start.PagesAfterShow = true;
    std::unique_ptr<TSetupForm> form;
    try {
        form = std::make_unique<TSetupForm>(Start);
    } catch (const std::exception& E) {
        Application.ShowException(E);
        return kExitStartUpFailed;
    }
    // Start-up that ended the program leaves the window unshown.
    if (Application.Terminated)
        return form->ExitCode;
    form->Show();
    // Page 1 is on the screen; the rest comes before the first message is handled.
    try {
        form->CreateLaterPages();
    } catch (const std::exception& E) {
        Application.ShowException(E);
        return kExitStartUpFailed;
    }
    TForm::Run();
    return form->ExitCode;
}
} // namespace

int RunSetup(const std::string& CommandLine) {
    const std::vector<std::string> args = SplitCommandLine(CommandLine);
    if (!args.empty() && StartsWith(args[0], kRemoverSwitch))
        return RunRecordRemover(args);
    // The pack of a bundle is extracted for the run and goes when it ends.
    TPackLocation pack;
    if (args.empty()) {
        if (!FindPack(ProgramFile(), pack))
            return kExitStartUpFailed;
        TWizardStart start;
        start.PackDir = pack.Folder;
        start.Program = ProgramToKeep(pack);
        return RunWizard(start);
    }

    TSetupOptions options = ParseSetupOptions(args);
    TLogFile log;
    if (!options.LogFile.empty()) {
        try {
            log.Open(options.LogFile);
        } catch (const std::exception& E) {
            if (options.Error.empty())
                options.Error = "/LOG: " + std::string(E.what());
        }
    }
    if (options.MessagesToLog())
        Application.MessageSink = [&log](const std::string& Text) { log.Add(Text, false); };
    struct TSinkReset {
        ~TSinkReset() { Application.MessageSink = nullptr; }
    } sinkReset;

    // The answer file's choices, as if given as switches; the command line's own win.
    if (options.Error.empty() && !options.Help && !options.LoadInf.empty()) {
        try {
            TakeAnswers(options, LoadAnswers(options.LoadInf));
        } catch (const std::exception& E) {
            options.Error = "/LOADINF: " + std::string(E.what());
        }
    }
    if (!options.Error.empty())
        return BadCommandLine(options.Error);
    if (options.Help) {
        if (options.Mode != TMode::VerySilent || !WriteToStandardOutput(SetupHelpText()))
            Application.ShowMessage(SetupHelpText(), MB_OK | MB_ICONINFORMATION);
        return kExitInstalled;
    }
    if (!FindPack(ProgramFile(), pack))
        return kExitStartUpFailed;
    if (options.Mode == TMode::Wizard && !options.Undo) {
        TWizardStart start;
        start.HostDir = options.HasDir ? &options.Dir : nullptr;
        start.Log = &log;
        start.PackDir = pack.Folder;
        start.Options = &options;
        start.Program = ProgramToKeep(pack);
        return RunWizard(start);
    }
    return TUnattendedRun(options, log, pack).Run();
}
