/*
 * Checks a language-pack folder by replaying the wizard's start-up and its installation run.
 * CheckPack builds a TPackCheck, and its Run loads setup.ini, finds the data folder that DataDir
 * names, picks and loads the language file, then checks the listed items, the preference fragments
 * and the texts. Each step adds findings to one TCheckReport. Run stops when setup.ini or the data
 * folder fails, and it skips the text and translation checks when no usable language file loaded;
 * items and fragments are still checked then. The early steps set FData, FDataDir, FDataFolder,
 * FLanguageFolder and FCodePage, and the later steps read them, so the call order in Run matters.
 * ReportText and ReportJson render the finished report as plain lines or as JSON.
 */
#include "Check.h"
#include "DisplayText.h"

#include "PackFiles.h"
#include "Show.h"
#include "WindowsNames.h"

#include "common/CodePage.h"
#include "common/Paths.h"
#include "common/SetupError.h"
#include "common/Text.h"
#include "inistore/INIStringList.h"
#include "pack/FontDescriptor.h"
#include "pack/ItemList.h"
#include "pack/Pack.h"
#include "pack/PreferenceFragment.h"
#include "pack/SafePath.h"
#include "pack/SetupKeys.h"
#include "pack/WizardTexts.h"
#include "translations/TranslationStats.h"
#include "translations/Translations.h"

#include <cstdlib>
#include <exception>
#include <map>

namespace {
// Wraps the text in double quotes without escaping, so any quotes inside Text stay as they are.
std::string Quoted(const std::string& Text) {
    return "\"" + Text + "\"";
}

// An error's text as a sentence that the next one can follow.
std::string Sentence(const std::string& Text) {
    // An empty text stays empty, "File not found" becomes "File not found." and "Bad." stays as it
    // is.
    return Text.empty() || Text.back() == '.' ? Text : Text + ".";
}

// The names of a pack path, between its backslashes (or slashes).
std::vector<std::string> PathNames(const std::string& Path) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // The loop runs while start <= size, so the last name is taken even without a trailing
    // separator, and start = size + 1 ends it. Empty names from leading, trailing or doubled
    // separators are dropped, so "\a\\b\" gives {"a", "b"}.
    while (start <= Path.size()) {
        const std::size_t end = Path.find_first_of("\\/", start);
        const std::size_t stop = end == std::string::npos ? Path.size() : end;
        if (stop > start)
            names.push_back(Path.substr(start, stop - start));
        start = stop + 1;
    }
    return names;
}

bool IsInteger(const std::string& Text) {
    if (Text.empty())
        return false;
    char* end = nullptr;
    // strtol reads a decimal prefix, and the text counts as a number only when that prefix
    // consumes all of it. So "12" and "-3" pass, while "12pt" fails.
    std::strtol(Text.c_str(), &end, 10);
    return *end == '\0';
}

// One object checks one pack: its fields carry what each step learns to the steps after it.
// FReport is moved out at the end, so an object serves a single Run.
class TPackCheck {
  public:
    TPackCheck(std::string PackFolder, int CodePage)
        : FPack(std::move(PackFolder)), FCodePage(CodePage) {}

    TCheckReport Run() {
        // Everything else needs both: without setup.ini there are no item lists, and without the
        // data folder no item or language file can be found.
        if (LoadSetupIni() && FindDataFolder()) {
            // Without a language file that it can use, the wizard stops before it shows a text.
            const bool usable = LoadLanguageFile();
            // Items and fragments come from setup.ini alone, so they are checked even when the
            // language file is unusable.
            CheckItems();
            CheckFragments();
            if (usable) {
                CheckTexts();
                ReportTranslation();
            }
        }
        // The move leaves the object with an empty report; CheckPack calls Run once on a
        // temporary.
        return std::move(FReport);
    }

  private:
    // Text in the ANSI code page, which names come in.
    void Add(TSeverity Severity, const char* Check, const std::string& Text) {
        // The text is converted to UTF-8 here, so each finding added this way carries UTF-8.
        FReport.Findings.push_back({Severity, Check, AnsiToUtf8(Text)});
    }
    void Error(const char* Check, const std::string& Text) { Add(TSeverity::Error, Check, Text); }
    void Warning(const char* Check, const std::string& Text) {
        Add(TSeverity::Warning, Check, Text);
    }

    // A file or folder that the pack names relative to its data folder, found as Windows finds
    // it.
    TPackEntry DataEntry(const std::string& Relative) const {
        return FindPackEntry(FDataFolder, Relative);
    }

    bool LoadSetupIni() {
        try {
            // FindPackEntry finds setup.ini in any letter case. Any std::exception from loading
            // becomes the setup-ini error, and Run then stops.
            FData.SetupIni.LoadFromFile(FindPackEntry(FPack, "setup.ini").Path);
        } catch (const std::exception& E) {
            Error("setup-ini", Sentence(E.what()) + " The wizard cannot start without it.");
            return false;
        }
        return true;
    }

    bool FindDataFolder() {
        // FDataDir keeps its trailing backslash because CheckLength counts it as the part of each
        // source path in front of an item.
        FDataDir = AddBackslash(GetSetupValue(FData, kKeyDataDir, ""));
        FDataFolder = FPack;
        if (FDataDir.empty())
            return true;
        // The folder is looked up without the backslash. A file of that name does not count, so it
        // gives the same error as a missing folder.
        const TPackEntry folder = FindPackEntry(FPack, RemoveBackslash(FDataDir));
        if (folder.Kind == TEntryKind::Folder) {
            FDataFolder = folder.Path;
            return true;
        }
        Error("data-folder", "The data folder " + Quoted(RemoveBackslash(FDataDir)) +
                                 " (DataDir) does not exist.");
        return false;
    }

    // False when the wizard's start-up fails on the language file: none, or none it can use.
    bool LoadLanguageFile() {
        // On Windows the files come in the file system's search order; elsewhere they come sorted
        // by capitalised name. In both cases the first one is taken as the wizard's choice.
        const std::vector<TPackEntry> files = LanguageFiles(FDataFolder);
        if (files.empty()) {
            Error("language-file", "No language file (*.lang) in the data folder: the wizard "
                                   "stops with \"Language file not found!\".");
            return false;
        }
        const std::string& name = files[0].Name;
        // The name is recorded before the name checks, so the report names the chosen file even
        // when that file then fails.
        FReport.LanguageFile = name;
        FLanguageFolder = LanguageFolderName(name);
        // With several files, all of them are listed, e.g. "2 language files match *.lang (a.lang,
        // b.lang): ... here a.lang.".
        if (files.size() > 1) {
            std::string list;
            for (const TPackEntry& file : files)
                list += (list.empty() ? "" : ", ") + file.Name;
            Warning("language-file", std::to_string(files.size()) +
                                         " language files match *.lang (" + list +
                                         "): the wizard takes the first that the folder search "
                                         "returns, here " +
                                         name + ".");
        }
        // A device name would be opened as the device, so it is not even read.
        const std::string problem = NameProblem(name);
        if (!problem.empty()) {
            Error("language-file", "The language file " + Quoted(name) + " " + problem +
                                       ": it can be neither read nor copied.");
            return false;
        }
        // The length is checked as for a copy into the host folder itself (true), not into the
        // language folder.
        CheckLength("The language file " + Quoted(name), name, true);
        if (!FData.LanguageFile.LoadFromFile(files[0].Path)) {
            Error("language-file", "The language file " + Quoted(name) + " cannot be read.");
            return false;
        }
        // A file with a name but no items, or with items but no name, still counts as usable; only
        // a file missing both is taken for damaged.
        if (FData.LanguageFile.LanguageName.empty() && FData.LanguageFile.Count() == 0) {
            Error("language-file", "The language file " + Quoted(name) +
                                       " gives neither a language name nor any item: the "
                                       "wizard stops, taking it for damaged.");
            return false;
        }
        // A file that is cut short is reported as an error but still returns true, so the text
        // checks still run.
        if (FData.LanguageFile.CutShort)
            Error("language-file", "The language file " + Quoted(name) +
                                       " is cut short: its last item claims lines past the end "
                                       "of the file, so texts are missing.");
        if (FData.LanguageFile.LanguageName.empty())
            Warning("language-header",
                    "The language file gives no language name (header line 0, \":Name\").");
        try {
            // A given code page wins; otherwise the fonts pick one. When DisplayCodePage throws,
            // FCodePage becomes 0, and LanguageText then falls back to the ANSI conversion.
            FCodePage = DisplayCodePage(FData.LanguageFile, FCodePage);
        } catch (const ESetupError&) {
            FCodePage = 0; // a code page of several bytes per character: read as the system would
        }
        // The fonts are checked only after FCodePage is settled, because their descriptors are
        // converted with it.
        CheckFonts();
        return true;
    }

    // A text of the language file in UTF-8.
    std::string LanguageText(const std::string& Text) const {
        // FCodePage 0 means the text is read as the ANSI code page, as for names.
        return FCodePage ? DisplayText(Text, FCodePage) : AnsiToUtf8(Text);
    }

    void CheckFonts() {
        const char* const fields[] = {"MainFont", "BrowserFont", "GridFont", "EditorFont"};
        for (std::size_t i = 0; i < 4; ++i) {
            // Each slot's descriptor is read through a member pointer, so one loop covers the four
            // fonts. An empty descriptor is left unchecked.
            const std::string& raw = FData.LanguageFile.*kFontSlots[i].Descriptor;
            if (raw.empty())
                continue;
            // The findings quote the descriptor, a text of the language file: in UTF-8 already.
            const std::string descriptor = LanguageText(raw);
            const std::string where = std::string(fields[i]) + " " + Quoted(descriptor);
            const TFontDescriptor font = ParseFontDescriptor(descriptor);
            // The finding is pushed directly rather than through Warning, which would convert the
            // UTF-8 descriptor from ANSI a second time.
            auto warn = [&](const std::string& Text) {
                FReport.Findings.push_back({TSeverity::Warning, "font", Text});
            };
            if (font.Name.empty()) {
                warn(where + " gives no font name: none of its entries is written.");
                continue;
            }
            // The size and the character set must each be whole decimal numbers; an empty one
            // fails too.
            if (!IsInteger(font.Size))
                warn(where + ": the size " + Quoted(font.Size) +
                     " is no number (a font name with a blank needs double quotes).");
            if (!IsInteger(font.CharSet))
                warn(where + ": the character set " + Quoted(font.CharSet) + " is no number.");
        }
    }

    void CheckItems() {
        // Each key's prefix is put in front of its value as the installation puts it, so
        // ParseItemList sees the same text and decides Folders the same way. IntoHostFolder is
        // true only for Files; the other lists go into the language folder.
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

    // The checks run in a fixed order, and the first error ends the item. The order is: a device
    // name anywhere, then a path that leaves the pack, then any other bad name, then whether the
    // entry exists with the right kind. Only files then get the length and host-folder checks.
    void CheckItem(const std::string& Key, const std::string& Item, bool Folder,
                   bool IntoHostFolder) {
        const std::string where = Key + ": " + Quoted(Item);
        const std::vector<std::string> names = PathNames(Item);
        // The name at fault, when the item has more than one.
        auto which = [&](const std::string& Name) {
            // For a one-name item the quoted item already names the culprit, so nothing is added.
            return names.size() > 1 ? ": " + Quoted(Name) : std::string();
        };
        for (const std::string& name : names)
            if (NamesDevice(name)) {
                Error("item-name", where + which(name) + " " + NameProblem(name) +
                                       ": the installation refuses it.");
                return;
            }
        // Device names are checked first, so an item that both names a device and leaves the pack
        // reports the device name.
        if (!IsSafeRelativePath(Item)) {
            Error("item-unsafe", where + " leaves the language pack's folder: the installation "
                                         "refuses it.");
            return;
        }
        for (const std::string& name : names) {
            const std::string problem = NameProblem(name);
            if (!problem.empty()) {
                Error("item-name", where + which(name) + " " + problem + ".");
                return;
            }
        }
        // The entry is found as Windows would find it, in any letter case.
        const TPackEntry entry = DataEntry(Item);
        // A reference stays as written: it names a file or folder of that very name.
        const std::string unexpanded =
            HasReference(Item) ? " (the installation does not expand %NAME% references)" : "";
        if (Folder && entry.Kind != TEntryKind::Folder) {
            Error("item-missing", where + " is no folder in the data folder" + unexpanded + ".");
            return;
        }
        if (!Folder && entry.Kind != TEntryKind::File) {
            Error("item-missing", where + " is no file in the data folder" + unexpanded + ".");
            return;
        }
        // The folder's own length is not checked; each file below it is, in CheckTree.
        if (Folder) {
            CheckTree(Key, Item, entry.Path);
            return;
        }
        CheckLength(where, Item, IntoHostFolder);
        // Items for the language folder need none of the checks below, which only concern files
        // copied beside the host's own.
        if (!IntoHostFolder)
            return;
        // For example, the Files item "sub\x.dll" gives the folder "sub" and the extension ".dll",
        // so it draws both a host-folder warning and a host-program warning.
        const std::string folder = RemoveBackslash(ExtractFilePath(Item));
        if (!folder.empty() && HasReference(folder))
            Error("item-host-folder",
                  where + " goes into the folder " + Quoted(folder) +
                      " of the host folder, which the installation does not create: it does "
                      "not expand %NAME% references, and no host has a folder of that name.");
        else if (!folder.empty())
            Warning("item-host-folder", where + " goes into the folder " + Quoted(folder) +
                                            " of the host folder, which the installation does "
                                            "not create.");
        const std::string extension = LowerAscii(ExtractFileExt(Item));
        if (extension == ".exe" || extension == ".dll")
            Warning("item-host-program", where + " replaces the host's own " +
                                             (extension == ".exe" ? "program" : "library") +
                                             " of that name, if it "
                                             "has one.");
    }

    // The files and folders below a folder item, as the installation walks them: hidden and
    // system entries and names that begin with a dot are passed over.
    void CheckTree(const std::string& Key, const std::string& Relative, const std::string& Path) {
        // FolderEntries returns the entries sorted by capitalised name, so the findings come in a
        // stable order.
        for (const TPackEntry& entry : FolderEntries(Path)) {
            if (entry.Hidden || entry.Name.empty() || entry.Name[0] == '.')
                continue;
            const std::string relative = AddBackslash(Relative) + entry.Name;
            const std::string where = Key + ": " + Quoted(relative);
            std::string problem = NameProblem(entry.Name);
            // The trailing dot or blank is tested only when the name has no other problem, so each
            // entry gets one message.
            if (problem.empty() && EndsInDotOrBlank(entry.Name))
                problem = "ends in a dot or a blank, which Windows drops when it opens it";
            if (!problem.empty()) {
                Error("item-name", where + " " + problem + ": the installation cannot copy it.");
                continue;
            }
            // The recursion grows the relative path, so each file's length counts its whole path
            // below the data folder. The copy goes into the language folder (false).
            if (entry.Kind == TEntryKind::Folder)
                CheckTree(Key, relative, entry.Path);
            else
                CheckLength(where, relative, false);
        }
    }

    // The paths of a copy: from the pack's data folder, into the host folder or its language
    // folder. Their length below those folders is the pack's; the folders' own length is not.
    void CheckLength(const std::string& Where, const std::string& Relative, bool IntoHostFolder) {
        // Worked example: DataDir "data\" (5 characters), language folder "Deutsch" (7) and item
        // "doc\a.txt" (9) give source 5 + 9 = 14 and target 7 + 1 + 9 = 17, so longest is 17.
        const std::size_t source = FDataDir.size() + Relative.size();
        const std::size_t target =
            (IntoHostFolder ? 0 : FLanguageFolder.size() + 1) + Relative.size();
        const std::size_t longest = source > target ? source : target;
        // It is an error when even the shortest folder cannot fit, and a warning when a folder of
        // usual length would not; the warning says how many characters remain.
        if (kShortestFolder + longest > kMaxPathChars)
            Error("path-length",
                  Where + " makes a path of " + std::to_string(kShortestFolder + longest) +
                      " characters even in a folder such as \"C:\\\": Windows takes at most " +
                      std::to_string(kMaxPathChars) + ".");
        else if (kUsualFolder + longest > kMaxPathChars)
            Warning("path-length",
                    Where + " leaves " + std::to_string(kMaxPathChars - longest) +
                        " characters for the folder of the pack or of the host: a longer one "
                        "makes the copy fail (Windows takes paths of at most " +
                        std::to_string(kMaxPathChars) + " characters).");
    }

    void CheckFragments() {
        // Maps each preference key to the first fragment file that sets it, across the fragments
        // in the order given.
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
                // The fragment is found relative to the data folder, in any letter case.
                fragment.LoadFromFile(DataEntry(name).Path);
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
                // emplace keeps the first file. A later file that sets the same key is warned
                // about, naming the file whose value wins; a repeat within the same file is not
                // reported here.
                const auto [first, added] = firstFileOfKey.emplace(entry.first, name);
                if (!added && first->second != name)
                    Warning("fragment-entry", where + ": " + entry.first + " is set before by " +
                                                  Quoted(first->second) + ", whose value wins.");
            }
        }
    }

    void CheckTexts() {
        for (int number = kFirstTextRow; number <= kLastTextRow; ++number) {
            // Shown only when the language file is of no use, which is an error of its own, or
            // when Setup.exe lies without its pack, which no translation reaches.
            if (number == kRowLanguageFileDamaged || number == kRowExtractPack)
                continue;
            const TTextRowInfo& row = TextRow(static_cast<TTextRow>(number));
            std::string text;
            // A text found in setup.ini or in the language file needs no finding.
            if (FindTranslation(FData, row.SetupKey, row.FormName, row.ComponentName, text))
                continue;
            const std::string sources = std::string("neither [Translations] ") + row.SetupKey +
                                        " of setup.ini nor the language file gives the text";
            // Rows whose default comes from the language file's header show that header value
            // instead of English, so they only draw a warning when that header field is empty.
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

    // How far the language file is translated; nothing for a file without texts.
    void ReportTranslation() {
        // Total sums the counts over the whole file; with no texts there is nothing to report.
        const TTextCounts total = CountTexts(FData.LanguageFile).Total;
        if (total.Texts > 0)
            Add(TSeverity::Info, "translation", "The language file has " + CountsText(total) + ".");
    }

    // The pack folder as given. setup.ini is looked up in it, and it serves as the data folder
    // when DataDir is empty.
    std::string FPack;
    int FCodePage; // of the language file's texts; 0: the ANSI code page
    std::string FDataDir;
    std::string FDataFolder;     // where this system finds the data folder
    std::string FLanguageFolder; // the host's sub-folder for the pack's items
    TPack FData;                 // what the wizard's start-up loads
    TCheckReport FReport;
};

const char* SeverityName(TSeverity Severity) {
    return Severity == TSeverity::Error     ? "error"
           : Severity == TSeverity::Warning ? "warning"
                                            : "info";
}
} // namespace

int TCheckReport::Count(TSeverity Severity) const {
    int count = 0;
    for (const TFinding& finding : Findings)
        count += finding.Severity == Severity;
    return count;
}

TCheckReport CheckPack(const std::string& PackFolder, int CodePage) {
    // Each call uses a fresh temporary, so nothing carries over from one pack to the next.
    return TPackCheck(PackFolder, CodePage).Run();
}

std::string ReportText(const TCheckReport& Report) {
    std::string text;
    for (const TFinding& finding : Report.Findings)
        text += SeverityName(finding.Severity) + std::string(": ") + finding.Text + '\n';
    return text;
}

std::string ReportJson(const TCheckReport& Report) {
    // LanguageFile is a name in the ANSI code page, so it is converted here; the finding texts are
    // UTF-8 already.
    std::string json = "{\n  \"languageFile\": " + JsonString(AnsiToUtf8(Report.LanguageFile)) +
                       ",\n  \"errors\": " + std::to_string(Report.Count(TSeverity::Error)) +
                       ",\n  \"warnings\": " + std::to_string(Report.Count(TSeverity::Warning)) +
                       ",\n  \"findings\": [";
    // The first finding follows a line break and each later one follows a comma and a line break,
    // so no comma trails the last finding.
    const char* separator = "\n";
    for (const TFinding& finding : Report.Findings) {
        json += separator + std::string("    {\"severity\": \"") + SeverityName(finding.Severity) +
                "\", \"check\": \"" + finding.Check + "\", \"text\": " + JsonString(finding.Text) +
                "}";
        separator = ",\n";
    }
    // An empty list closes on the same line, as "findings": [].
    return json + (Report.Findings.empty() ? "]\n}\n" : "\n  ]\n}\n");
}
