#include "install/InstallRun.h"

#include "common/Paths.h"
#include "common/Text.h"
#include "install/ItemCopier.h"
#include "install/PrefFile.h"
#include "pack/FontDescriptor.h"
#include "pack/PreferenceFragment.h"
#include "pack/ProgressTexts.h"
#include "pack/SafePath.h"
#include "pack/SetupKeys.h"
#include "pack/WizardTexts.h"

#include <exception>

namespace {
class TInstallRun {
  public:
    TInstallRun(const TPack& Pack, const TInstallChoices& Choices, TProgressSink& Sink)
        : FPack(Pack), FChoices(Choices), FSink(Sink),
          FLanguageFileName(ExtractFileName(Pack.LanguageFile.FileName)),
          FCopier(Pack, Choices.HostDir, Sink) {}

    TInstallResult Run() {
        LoadSets();
        // Progress: the files to copy, counted first, then the checked sets.
        FTotal = CountFiles() + static_cast<int>(FChoices.PrefSetPaths.size());
        FSink.ShowProgress(0, FTotal);
        FCopier.OnFileDone = [this] { Step(); };
        if (FCopier.CopyItems(FLanguageFileName, false) > 0)
            SetPreference(FPrefFiles, "Preferences", "Language", FLanguageFileName, true);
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
        SaveSets();
        FSink.ShowProgress(FTotal, FTotal);
        const TInstallResult result{FCopier.FailedCount(), FSetsFailed, FFragmentsFailed};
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

    void Step() { FSink.ShowProgress(++FDone, FTotal); }

    // The copies that Run makes, as its CopyItems calls will find the data folder.
    int CountFiles() const {
        int count = FCopier.CountItems(FLanguageFileName) +
                    FCopier.CountItems(SetupValue(kKeyFiles)) +
                    FCopier.CountItems(SetupValue(kKeyLangFiles));
        if (FChoices.Manual)
            count += FCopier.CountItems(SetupValue(kKeyManual));
        if (FChoices.Templates)
            count += FCopier.CountItems("DIR=" + SetupValue(kKeyTemplates));
        if (FChoices.Reports)
            count += FCopier.CountItems("DIR=" + SetupValue(kKeyReports));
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

    void SaveSets() {
        for (const auto& set : FPrefFiles) {
            if (set->Modified) {
                try {
                    set->Ini->SaveToFile(set->FileName);
                } catch (const std::exception& error) {
                    FSink.ShowInfo(SetNotSavedLine(error.what()), false);
                    throw;
                }
            }
            Step();
        }
    }

    const TPack& FPack;
    const TInstallChoices& FChoices;
    TProgressSink& FSink;
    std::string FLanguageFileName;
    TItemCopier FCopier;
    TPrefFiles FPrefFiles;
    int FSetsFailed = 0;
    int FFragmentsFailed = 0;
    int FDone = 0, FTotal = 0;
};
} // namespace

TInstallResult RunInstallation(const TPack& Pack, const TInstallChoices& Choices,
                               TProgressSink& Sink) {
    return TInstallRun(Pack, Choices, Sink).Run();
}
