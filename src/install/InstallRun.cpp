#include "install/InstallRun.h"

#include "common/Paths.h"
#include "common/Text.h"
#include "install/AppPaths.h"
#include "install/FontDescriptor.h"
#include "install/ItemCopier.h"
#include "install/PrefFile.h"
#include "install/ProgressTexts.h"
#include "install/SafePath.h"
#include "translations/Translations.h"
#include "translations/WizardTexts.h"

#include <exception>

namespace {
class TInstallRun {
  public:
    TInstallRun(const TInstallChoices& Choices, TProgressSink& Sink)
        : FChoices(Choices), FSink(Sink),
          FLanguageFileName(ExtractFileName(LanguageFile ? LanguageFile->FileName : "")),
          FCopier(Choices.HostDir, FLanguageFileName, Sink) {}

    void Run() {
        LoadSets();
        // Progress: the files to copy, counted first, then the checked sets.
        FTotal = CountFiles() + static_cast<int>(FChoices.PrefSetPaths.size());
        FSink.ShowProgress(0, FTotal);
        FCopier.OnFileDone = [this] { Step(); };
        FCopier.CopyItems(FLanguageFileName, false);
        if (CopiedCount > 0)
            SetPreference(FPrefFiles, "Preferences", "Language", FLanguageFileName, true);
        FCopier.CopyItems(GetSetupValue("Files", ""), false);
        FCopier.CopyItems(GetSetupValue("LangFiles", ""), true);
        if (FChoices.Manual)
            FCopier.CopyItems(GetSetupValue("Manual", ""), true);
        if (FChoices.Templates)
            FCopier.CopyItems("DIR=" + GetSetupValue("Templates", ""), true);
        if (FChoices.Reports)
            FCopier.CopyItems("DIR=" + GetSetupValue("Reports", ""), true);
        if (FChoices.Prefs) {
            ApplyFragments();
            ApplyFonts();
        }
        SaveSets();
        FSink.ShowProgress(FTotal, FTotal);
        const int filesFailed = FCopier.FailedCount();
        if (filesFailed + FSetsFailed + FFragmentsFailed > 0)
            FSink.ShowInfo(FailureSummaryLine(filesFailed, FSetsFailed, FFragmentsFailed), false);
        FSink.ShowInfo("", false);
        FSink.ShowInfo(ClosingMessage(), false);
    }

  private:
    void Step() { FSink.ShowProgress(++FDone, FTotal); }

    // The copies that Run makes, as its CopyItems calls will find the data folder.
    int CountFiles() const {
        int count = FCopier.CountItems(FLanguageFileName) +
                    FCopier.CountItems(GetSetupValue("Files", "")) +
                    FCopier.CountItems(GetSetupValue("LangFiles", ""));
        if (FChoices.Manual)
            count += FCopier.CountItems(GetSetupValue("Manual", ""));
        if (FChoices.Templates)
            count += FCopier.CountItems("DIR=" + GetSetupValue("Templates", ""));
        if (FChoices.Reports)
            count += FCopier.CountItems("DIR=" + GetSetupValue("Reports", ""));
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
        for (const std::string& line : SplitLines(GetSetupValue("Preferences", ""))) {
            const std::string name = Trim(line);
            if (name.empty())
                continue;
            if (!IsSafeRelativePath(name)) {
                FSink.ShowInfo(RefusedPreferenceFileLine(name), false);
                ++FFragmentsFailed;
                continue;
            }
            try {
                TINIStringList fragment;
                fragment.LoadFromFile(AppDir() + DataDir + name);
                const auto section = fragment.ExtractSection("Preferences", false);
                std::string key, value;
                for (bool more = section->FirstEntry(key, value); more;
                     more = section->NextEntry(key, value)) {
                    // A repeated [Preferences] header comes back as an item; it is no entry.
                    if (StartsWith(key, "["))
                        continue;
                    SetPreference(FPrefFiles, "Preferences", key, value, false);
                }
            } catch (const std::exception& error) {
                FSink.ShowInfo(PreferenceFileNotReadLine(error.what()), false);
                ++FFragmentsFailed;
            }
        }
    }

    void ApplyFonts() {
        if (!LanguageFile)
            return;
        for (const TFontSlot& slot : FontSlots)
            for (const TPrefEntry& entry : FontEntries(slot, (*LanguageFile).*slot.Descriptor))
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

void Install(const TInstallChoices& Choices, TProgressSink& Sink) {
    TInstallRun(Choices, Sink).Run();
}
