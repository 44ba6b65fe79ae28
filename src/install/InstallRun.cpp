#include "install/InstallRun.h"

#include "common/Paths.h"
#include "common/Text.h"
#include "install/ItemCopier.h"
#include "install/PrefFile.h"
#include "install/RunJournal.h"
#include "install/UninstallEntry.h"
#include "pack/FontDescriptor.h"
#include "pack/PreferenceFragment.h"
#include "pack/ProgressTexts.h"
#include "pack/SafePath.h"
#include "pack/SetupKeys.h"
#include "pack/WizardTexts.h"

#include <windows.h>

#include <exception>

namespace {
class TInstallRun {
  public:
    TInstallRun(const TPack& Pack, const TInstallChoices& Choices, TProgressSink& Sink)
        : FPack(Pack), FChoices(Choices), FSink(Sink),
          FLanguageFileName(ExtractFileName(Pack.LanguageFile.FileName)),
          FCopier(Pack, Choices.HostDir, Sink) {}

    TInstallResult Run() {
        const TJournalRoots roots{FChoices.HostDir, FChoices.UserDataDir};
        TakeBackUnfinishedRun(roots, FSink);
        LoadSets();
        // Progress: the files to copy, counted first, then the checked sets.
        TJournalPlan plan;
        FTotal = PlanFiles(plan) + static_cast<int>(FChoices.PrefSetPaths.size());
        for (const auto& set : FPrefFiles)
            plan.Sets.push_back(set->FileName);
        FSink.ShowProgress(0, FTotal);
        TRunJournal journal(roots);
        // The entry's command would start the copy in the record that Begin replaces.
        if (!FChoices.UndoProgram.Path.empty())
            RemoveUninstallEntry(FChoices.HostDir);
        try {
            journal.Begin(plan);
        } catch (const std::exception& error) {
            FSink.ShowInfo(JournalNotWrittenLine(error.what()), false);
            throw;
        }
        try {
            Change(journal);
        } catch (const EInstallCancelled&) {
            journal.TakeBack(FSink);
            throw;
        } catch (const std::exception& error) {
            // A failed save has its line already; anything else gets one here.
            if (!FSaveFailed)
                FSink.ShowInfo(error.what(), false);
            journal.TakeBack(FSink);
            throw;
        }
        FSink.ShowProgress(FTotal, FTotal);
        const int notRegistered = Register();
        const TInstallResult result{FCopier.FailedCount() + notRegistered, FSetsFailed,
                                    FFragmentsFailed};
        if (result.Failures() > 0)
            FSink.ShowInfo(
                FailureSummaryLine(result.FilesFailed, result.SetsFailed, result.FragmentsFailed),
                false);
        FSink.ShowInfo("", false);
        FSink.ShowInfo(ClosingMessage(FPack), false);
        return result;
    }

  private:
    std::string SetupValue(const char* Key) const { return GetSetupValue(FPack, Key, ""); }

    // The finished run's entry in the list of installed programs, with the program it starts
    // kept in the record; 1 when that failed (the run itself stands).
    int Register() {
        if (FChoices.UndoProgram.Path.empty())
            return 0;
        try {
            TUninstallEntry entry;
            entry.HostDir = FChoices.HostDir;
            entry.DisplayName = GetSetupValue(FPack, kKeyTitle, kDefaultTitle) + " - " +
                                TranslateRow(FPack, kRowLanguage, "");
            entry.Publisher = TranslateRow(FPack, kRowAuthor, "");
            entry.Program = KeepUndoProgram(FPack, FChoices.UndoProgram, FChoices.HostDir);
            for (const auto& [path, stamp] : FCopier.Copied())
                entry.Bytes += stamp.Size;
            RegisterUninstallEntry(entry);
        } catch (const std::exception& error) {
            FSink.ShowInfo(NotRegisteredLine(error.what()), false);
            return 1;
        }
        return 0;
    }

    void Step() {
        FSink.ShowProgress(++FDone, FTotal);
        CheckCancel(false);
    }

    // Stops after the file just copied, or, Last, before the run marks itself finished; the run
    // is then taken back.
    void CheckCancel(bool Last) {
        if (FChoices.Hold != nullptr)
            FChoices.Hold->Step(Last);
        if (FChoices.Cancel != nullptr && FChoices.Cancel->load())
            throw EInstallCancelled();
    }

    // Everything the run changes, after its journal has been written.
    void Change(TRunJournal& Journal) {
        FCopier.OnFileDone = [this] { Step(); };
        FCopier.Untouchable = &Journal.Locked();
        FCopier.NewFolders = &FCopies.NewFolders;
        if (FCopier.CopyNamedFile(FLanguageFileName, false) > 0) {
            // The sets name the language file only where the host folder holds the pack's: put
            // in place now, or there already with the same bytes. A failed copy over an older
            // one would otherwise switch the host to the old texts.
            const std::string target = FCopier.Destination(FLanguageFileName, false);
            const DWORD attributes = GetFileAttributesA(target.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES ||
                (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                if (!FPrefFiles.empty())
                    FSink.ShowInfo(LanguageEntrySkippedLine(target), false);
            } else if (FCopier.Copied().count(target) > 0 ||
                       SameFileBytes(FPack.DataFolder() + FLanguageFileName, target)) {
                SetPreference(FPrefFiles, "Preferences", "Language", FLanguageFileName, true);
            } else if (!FPrefFiles.empty()) {
                FSink.ShowInfo(LanguageFileNotInPlaceLine(target), false);
            }
        }
        FCopier.CopyItems(SetupValue(kKeyFiles), false);
        FCopier.CopyItems(SetupValue(kKeyLangFiles), true);
        if (FChoices.Manual)
            FCopier.CopyItems(SetupValue(kKeyManual), true);
        if (FChoices.Templates)
            FCopier.CopyItems("DIR=" + SetupValue(kKeyTemplates), true);
        if (FChoices.Reports)
            FCopier.CopyItems("DIR=" + SetupValue(kKeyReports), true);
        if (FChoices.Prefs) {
            ApplyFragments();
            ApplyFonts();
        }
        SaveSets(Journal);
        CheckCancel(true);
        std::vector<const TINIStringList*> saved;
        for (const auto& set : FPrefFiles)
            saved.push_back(set->Modified ? set->Ini.get() : nullptr);
        Journal.Finish(saved, FCopier.Copied());
    }

    // The copies that Run makes, as its CopyItems calls will find the data folder, listed in
    // Plan with the folders they create.
    int PlanFiles(TJournalPlan& Plan) {
        TCopyPlan& copies = FCopies;
        int count = FCopier.PlanNamedFile(FLanguageFileName, false, copies) +
                    FCopier.PlanItems(SetupValue(kKeyFiles), false, copies) +
                    FCopier.PlanItems(SetupValue(kKeyLangFiles), true, copies);
        if (FChoices.Manual)
            count += FCopier.PlanItems(SetupValue(kKeyManual), true, copies);
        if (FChoices.Templates)
            count += FCopier.PlanItems("DIR=" + SetupValue(kKeyTemplates), true, copies);
        if (FChoices.Reports)
            count += FCopier.PlanItems("DIR=" + SetupValue(kKeyReports), true, copies);
        Plan.Files = copies.Files;
        Plan.InNewFolder = copies.InNewFolder;
        Plan.Folders = copies.Folders;
        return count;
    }

    void LoadSets() {
        for (const std::string& path : FChoices.PrefSetPaths) {
            auto set = std::make_unique<TPrefFile>();
            set->FileName = path;
            try {
                set->Ini->LoadFromFile(path);
            } catch (const std::exception& error) {
                FSink.ShowInfo(SetNotReadLine(error.what()), false);
                ++FSetsFailed;
                continue;
            }
            FPrefFiles.push_back(std::move(set));
        }
    }

    // Each fragment's [Preferences] entries fill the gaps of the sets, first fragment first.
    void ApplyFragments() {
        for (const std::string& name : FragmentFileNames(SetupValue(kKeyPreferences))) {
            if (!IsSafeRelativePath(name)) {
                FSink.ShowInfo(RefusedPreferenceFileLine(name), false);
                ++FFragmentsFailed;
                continue;
            }
            try {
                TINIStringList fragment;
                const std::string path = FPack.DataFolder() + name;
                fragment.LoadFromFile(path);
                const TFragmentEntries entries = FragmentEntries(fragment);
                // An empty fragment may be meant, so this is no failure; but it is said.
                if (!entries.HasSection) {
                    FSink.ShowInfo(PreferenceFileWithoutSectionLine(path), false);
                    continue;
                }
                for (const auto& [key, value] : entries.Entries)
                    SetPreference(FPrefFiles, "Preferences", key, value, false);
            } catch (const std::exception& error) {
                FSink.ShowInfo(PreferenceFileNotReadLine(error.what()), false);
                ++FFragmentsFailed;
            }
        }
    }

    void ApplyFonts() {
        for (const TFontSlot& slot : kFontSlots)
            for (const TPrefEntry& entry : FontEntries(slot, FPack.LanguageFile.*slot.Descriptor))
                SetPreference(FPrefFiles, "Preferences", entry.Key, entry.Value, entry.Force);
    }

    void SaveSets(TRunJournal& Journal) {
        for (std::size_t i = 0; i < FPrefFiles.size(); ++i) {
            const auto& set = FPrefFiles[i];
            if (set->Modified) {
                try {
                    set->Ini->SaveToFile(set->FileName);
                } catch (const std::exception& error) {
                    FSink.ShowInfo(SetNotSavedLine(error.what()), false);
                    FSaveFailed = true;
                    throw;
                }
                Journal.SetSaved(i);
            }
            FSink.ShowProgress(++FDone, FTotal);
        }
    }

    const TPack& FPack;
    const TInstallChoices& FChoices;
    TProgressSink& FSink;
    std::string FLanguageFileName;
    TItemCopier FCopier;
    TCopyPlan FCopies; // what the copies change, planned before the first
    TPrefFiles FPrefFiles;
    bool FSaveFailed = false;
    int FSetsFailed = 0;
    int FFragmentsFailed = 0;
    int FDone = 0, FTotal = 0;
};
} // namespace

TInstallResult RunInstallation(const TPack& Pack, const TInstallChoices& Choices,
                               TProgressSink& Sink) {
    return TInstallRun(Pack, Choices, Sink).Run();
}
