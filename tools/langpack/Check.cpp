#include "Check.h"

#include "PackFiles.h"
#include "Show.h"

#include "common/CodePage.h"
#include "common/Paths.h"
#include "inistore/INIStringList.h"
#include "pack/FontDescriptor.h"
#include "pack/ItemList.h"
#include "pack/Pack.h"
#include "pack/PreferenceFragment.h"
#include "pack/SafePath.h"
#include "pack/SetupKeys.h"
#include "pack/WizardTexts.h"
#include "translations/Translations.h"

#include <cstdlib>
#include <exception>
#include <map>

namespace {
std::string Quoted(const std::string& Text) {
    return "\"" + Text + "\"";
}

// An error's text as a sentence that the next one can follow.
std::string Sentence(const std::string& Text) {
    return Text.empty() || Text.back() == '.' ? Text : Text + ".";
}

bool IsInteger(const std::string& Text) {
    if (Text.empty())
        return false;
    char* end = nullptr;
    std::strtol(Text.c_str(), &end, 10);
    return *end == '\0';
}

class TPackCheck {
  public:
    explicit TPackCheck(std::string PackFolder) : FPack(std::move(PackFolder)) {}

    TCheckReport Run() {
        if (LoadSetupIni() && FindDataFolder()) {
            // Without a language file the wizard stops before it shows a text.
            const bool found = LoadLanguageFile();
            CheckItems();
            CheckFragments();
            if (found)
                CheckTexts();
        }
        return std::move(FReport);
    }

  private:
    void Add(TSeverity Severity, const char* Check, const std::string& Text) {
        FReport.Findings.push_back({Severity, Check, Text});
    }
    void Error(const char* Check, const std::string& Text) { Add(TSeverity::Error, Check, Text); }
    void Warning(const char* Check, const std::string& Text) {
        Add(TSeverity::Warning, Check, Text);
    }

    // The path of a file or folder that the pack names relative to its data folder.
    std::string DataPath(const std::string& Relative) const {
        return JoinPackPath(FPack, FDataDir + Relative);
    }

    bool LoadSetupIni() {
        try {
            FData.SetupIni.LoadFromFile(JoinPackPath(FPack, "setup.ini"));
        } catch (const std::exception& E) {
            Error("setup-ini", Sentence(E.what()) + " The wizard cannot start without it.");
            return false;
        }
        return true;
    }

    bool FindDataFolder() {
        FDataDir = AddBackslash(GetSetupValue(FData, kKeyDataDir, ""));
        if (FDataDir.empty() || EntryKind(DataPath("")) == TEntryKind::Folder)
            return true;
        Error("data-folder", "The data folder " + Quoted(RemoveBackslash(FDataDir)) +
                                 " (DataDir) does not exist.");
        return false;
    }

    // False when there is no language file to load.
    bool LoadLanguageFile() {
        const std::vector<std::string> names = LanguageFileNames(DataPath(""));
        if (names.empty()) {
            Error("language-file", "No language file (*.lang) in the data folder: the wizard "
                                   "stops with \"Language file not found!\".");
            return false;
        }
        FReport.LanguageFile = names[0];
        if (names.size() > 1) {
            std::string list;
            for (const std::string& name : names)
                list += (list.empty() ? "" : ", ") + name;
            Warning("language-file", std::to_string(names.size()) +
                                         " language files match *.lang (" + list +
                                         "): the wizard takes the first that the folder search "
                                         "returns, here " +
                                         names[0] + ".");
        }
        if (!FData.LanguageFile.LoadFromFile(DataPath(names[0]))) {
            Error("language-file", "The language file " + Quoted(names[0]) + " cannot be read.");
            return true;
        }
        if (FData.LanguageFile.LanguageName.empty())
            Warning("language-header",
                    "The language file gives no language name (header line 0, \":Name\").");
        CheckFonts();
        return true;
    }

    void CheckFonts() {
        const char* const fields[] = {"MainFont", "BrowserFont", "GridFont", "EditorFont"};
        for (std::size_t i = 0; i < 4; ++i) {
            const std::string& descriptor = FData.LanguageFile.*kFontSlots[i].Descriptor;
            if (descriptor.empty())
                continue;
            const std::string where = std::string(fields[i]) + " " + Quoted(descriptor);
            const TFontDescriptor font = ParseFontDescriptor(descriptor);
            if (font.Name.empty()) {
                Warning("font", where + " gives no font name: none of its entries is written.");
                continue;
            }
            if (!IsInteger(font.Size))
                Warning("font", where + ": the size " + Quoted(font.Size) +
                                    " is no number (a font name with a blank needs double "
                                    "quotes).");
            if (!IsInteger(font.CharSet))
                Warning("font",
                        where + ": the character set " + Quoted(font.CharSet) + " is no number.");
        }
    }

    void CheckItems() {
        const struct {
            const char* Key;
            const char* Prefix; // what the installation puts in front of the value
            bool IntoHostFolder;
        } lists[] = {{kKeyFiles, "", true},
                     {kKeyLangFiles, "", false},
                     {kKeyManual, "", false},
                     {kKeyTemplates, "DIR=", false},
                     {kKeyReports, "DIR=", false}};
        for (const auto& list : lists) {
            const std::string value = GetSetupValue(FData, list.Key, "");
            if (value.empty())
                continue;
            const TItemList items = ParseItemList(list.Prefix + value);
            for (const std::string& item : items.Items)
                CheckItem(list.Key, item, items.Folders, list.IntoHostFolder);
        }
    }

    void CheckItem(const std::string& Key, const std::string& Item, bool Folder,
                   bool IntoHostFolder) {
        const std::string where = Key + ": " + Quoted(Item);
        if (!IsSafeRelativePath(Item)) {
            Error("item-unsafe", where + " leaves the language pack's folder: the installation "
                                         "refuses it.");
            return;
        }
        const TEntryKind kind = EntryKind(DataPath(Item));
        if (Folder && kind != TEntryKind::Folder)
            Error("item-missing", where + " is no folder in the data folder.");
        else if (!Folder && kind != TEntryKind::File)
            Error("item-missing", where + " is no file in the data folder.");
        else if (IntoHostFolder && !ExtractFilePath(Item).empty())
            Warning("item-host-folder", where + " goes into the folder " +
                                            Quoted(RemoveBackslash(ExtractFilePath(Item))) +
                                            " of the host folder, which the installation does "
                                            "not create.");
    }

    void CheckFragments() {
        std::map<std::string, std::string> firstFileOfKey;
        for (const std::string& name :
             FragmentFileNames(GetSetupValue(FData, kKeyPreferences, ""))) {
            const std::string where = "Preference file " + Quoted(name);
            if (!IsSafeRelativePath(name)) {
                Error("fragment-unsafe", where + " leaves the language pack's folder: the "
                                                 "installation refuses it.");
                continue;
            }
            TINIStringList fragment;
            try {
                fragment.LoadFromFile(DataPath(name));
            } catch (const std::exception& E) {
                Error("fragment-unreadable", where + ": " + Sentence(E.what()));
                continue;
            }
            const TFragmentEntries entries = FragmentEntries(fragment);
            if (!entries.HasSection)
                Warning("fragment-section", where + " has no [Preferences] section: it adds "
                                                    "nothing.");
            for (const std::string& item : entries.PassedOver)
                Warning("fragment-entry", where + ": the repeated header " + Quoted(item) +
                                              " is no entry; the installation passes it over.");
            for (const auto& entry : entries.Entries) {
                const auto [first, added] = firstFileOfKey.emplace(entry.first, name);
                if (!added && first->second != name)
                    Warning("fragment-entry", where + ": " + entry.first + " is set before by " +
                                                  Quoted(first->second) + ", whose value wins.");
            }
        }
    }

    void CheckTexts() {
        for (int number = kFirstTextRow; number <= kLastTextRow; ++number) {
            const TTextRowInfo& row = TextRow(static_cast<TTextRow>(number));
            std::string text;
            if (FindTranslation(FData, row.SetupKey, row.FormName, row.ComponentName, text))
                continue;
            const std::string sources = std::string("neither [Translations] ") + row.SetupKey +
                                        " of setup.ini nor the language file gives the text";
            if (row.DefaultFrom == TDefaultSource::LanguageName ||
                row.DefaultFrom == TDefaultSource::Author) {
                const std::string& header = row.DefaultFrom == TDefaultSource::LanguageName
                                                ? FData.LanguageFile.LanguageName
                                                : FData.LanguageFile.Author;
                if (header.empty())
                    Warning("text", "The " + std::string(row.SetupKey) + " panel stays empty: " +
                                        sources + ", and the header has none.");
                continue;
            }
            Warning("text", "The wizard shows the built-in English " + Quoted(row.DesignText) +
                                ": " + sources + ".");
        }
    }

    std::string FPack;
    std::string FDataDir;
    TPack FData; // what the wizard's start-up loads
    TCheckReport FReport;
};

const char* SeverityName(TSeverity Severity) {
    return Severity == TSeverity::Error ? "error" : "warning";
}
} // namespace

int TCheckReport::Count(TSeverity Severity) const {
    int count = 0;
    for (const TFinding& finding : Findings)
        count += finding.Severity == Severity;
    return count;
}

TCheckReport CheckPack(const std::string& PackFolder) {
    return TPackCheck(PackFolder).Run();
}

std::string ReportText(const TCheckReport& Report) {
    std::string text;
    for (const TFinding& finding : Report.Findings)
        text +=
            SeverityName(finding.Severity) + std::string(": ") + AnsiToUtf8(finding.Text) + '\n';
    return text;
}

std::string ReportJson(const TCheckReport& Report) {
    std::string json = "{\n  \"languageFile\": " + JsonString(AnsiToUtf8(Report.LanguageFile)) +
                       ",\n  \"errors\": " + std::to_string(Report.Count(TSeverity::Error)) +
                       ",\n  \"warnings\": " + std::to_string(Report.Count(TSeverity::Warning)) +
                       ",\n  \"findings\": [";
    const char* separator = "\n";
    for (const TFinding& finding : Report.Findings) {
        json += separator + std::string("    {\"severity\": \"") + SeverityName(finding.Severity) +
                "\", \"check\": \"" + finding.Check +
                "\", \"text\": " + JsonString(AnsiToUtf8(finding.Text)) + "}";
        separator = ",\n";
    }
    return json + (Report.Findings.empty() ? "]\n}\n" : "\n  ]\n}\n");
}
