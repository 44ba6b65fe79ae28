// langpack check on small packs that each break one thing: the finding it must print.

#include "langpack/RunProgram.h"
#include "support/LanguageText.h"
#include "translations/TestFiles.h"
#include "translations/Translations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {
// Gives every wizard text, so that a sound pack has no finding at all.
const std::string kTranslations = "[Translations]\r\nMANUAL=Handbuch\r\nTEMPLATES=Vorlagen\r\n"
                                  "REPORTS=Berichte\r\nPREFERENCES=Einstellungen\r\n"
                                  "PREFSETS=S\xE4tze\r\nLANGUAGE=Deutsch\r\nAUTHOR=Anna\r\n"
                                  "PATHLABEL=Ordner\r\nITEMSLABEL=Teile\r\nSELDIR=Ordner "
                                  "w\xE4hlen\r\nDONE=Fertig\r\nCOPY=Kopieren\r\n"
                                  "SELECTALL=Alles markieren\r\nCANCELRUN=Abbrechen?\r\n"
                                  "RUNTAKENBACK=Zurueckgenommen.\r\n"
                                  "RUNNOTTAKENBACK=Nicht ganz zurueckgenommen.\r\n"
                                  "PROGRAMSRUNNING=Laufen: %s\r\n"
                                  "PROGRAMSNOTCLOSED=Nicht beendet: %s\r\n"
                                  "STARTAGAIN=Wieder starten?\r\n";
// Each item key names a file or folder that SetUp creates below data, so the sound pack has no
// finding. A case swaps one of these lines to break exactly one thing.
const std::string kItems = "[Setup]\r\nDataDir=data\r\nManual=guide.txt\r\nTemplates=T\r\n"
                           "Reports=R\r\nFiles=readme.txt\r\nLangFiles=lang\\extra.txt\r\n"
                           "Preferences=prefs.ini\r\n";

// A scrambled language file with this language name and main font, and one item of the host.
// The item has no text, so check prints no line on how far the file is translated (that line
// has tests of its own).
std::string LanguageFileBytes(const std::string& Name, const std::string& MainFont) {
    TLanguageHeader header(Name, "Anna");
    header.MainFont = MainFont;
    return Scrambled(LanguageText(
        header, ItemText({{"TessalyForm"}, {}, {"FileMenu"}, {}, {}, {}, {}, {}, {}})));
}

// Creates the file Relative (slashes between folders) below Folder with its folders, by its
// Unicode name as a person would make it: in UTF-8 here, and on Windows with the prefix that
// passes over device names and the length limit, as a copy from another system would.
void WriteUnicodeName(const std::string& Folder, const std::u16string& Relative,
                      const std::string& Bytes) {
#ifdef _WIN32
    // Folder is widened byte by byte, so it is taken as ASCII. Slashes become backslashes because
    // a path with this prefix is passed on without turning forward slashes into separators.
    std::wstring path = L"\\\\?\\";
    for (const char c : Folder)
        path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
    // Each '/' first creates the folder built so far, then adds the separator. For example,
    // u"data/T/CON.tpl" creates ...\data and then ...\data\T before the file is made. A folder
    // that already exists makes CreateDirectoryW fail, and its result is not looked at.
    for (const char16_t c : Relative) {
        if (c == u'/')
            CreateDirectoryW(path.c_str(), nullptr);
        path += c == u'/' ? L'\\' : static_cast<wchar_t>(c);
    }
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // A fatal assertion inside a void helper only returns from the helper; the calling test goes
    // on.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, Bytes.data(), static_cast<DWORD>(Bytes.size()), &written, nullptr);
    CloseHandle(file);
#else
    // The UTF-16 name goes through std::filesystem::path, which converts it to the system's
    // encoding.
    const std::filesystem::path path = std::filesystem::path(Folder) / Relative;
    std::filesystem::create_directories(path.parent_path());
    WriteBytes(path.string(), Bytes);
#endif
}

class CheckTest : public ::testing::Test {
  public: // the table's cases break the pack through these
    void SetUp() override {
        WriteSetupIni(kItems + kTranslations);
        Write("data/German.lang", LanguageFileBytes("Deutsch", "Tahoma,8,0,0"));
        Write("data/guide.txt", "guide");
        Write("data/T/a.tpl", "template");
        Write("data/R/r.rep", "report");
        Write("data/readme.txt", "readme");
        Write("data/lang/extra.txt", "extra");
        Write("data/prefs.ini", "[Preferences]\r\nX=1\r\n");
    }
    void Write(const std::string& Name, const std::string& Bytes) {
        std::filesystem::create_directories(std::filesystem::path(FPack / Name).parent_path());
        WriteBytes(FPack / Name, Bytes);
    }
    void WriteSetupIni(const std::string& Text) { Write("setup.ini", Text); }
    // setup.ini with one line of the item keys replaced.
    void ReplaceItemLine(const std::string& Old, const std::string& New) {
        ReplaceItemLines({{Old, New}});
    }
    void ReplaceItemLines(const std::vector<std::pair<std::string, std::string>>& Lines) {
        std::string items = kItems;
        for (const auto& [old, replacement] : Lines)
            items.replace(items.find(old), old.size(), replacement);
        // The translations are appended unchanged, so only the item lines differ from the sound
        // pack.
        WriteSetupIni(items + kTranslations);
    }
    void WriteUnicode(const std::u16string& Relative, const std::string& Bytes = "x") {
        WriteUnicodeName(FPack / "", Relative, Bytes);
    }
    // Removes the data folder, also when it holds names that only a prefixed path reaches.
    void RemoveData() {
#ifdef _WIN32
        // FPack is widened byte by byte, as in WriteUnicodeName, so it is taken as ASCII.
        std::wstring path = L"\\\\?\\";
        for (const char c : FPack / "data")
            path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
        RemovePrefixedTree(path);
#else
        std::error_code ignored;
        std::filesystem::remove_all(FPack / "data", ignored);
#endif
    }
#ifdef _WIN32
    // Works depth first: it skips "." and "..", deletes files, empties subfolders by recursion,
    // and removes the folder itself last, once it is empty.
    static void RemovePrefixedTree(const std::wstring& Path) {
        WIN32_FIND_DATAW data{};
        const HANDLE search = FindFirstFileW((Path + L"\\*").c_str(), &data);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = data.cFileName;
                if (name == L"." || name == L"..")
                    continue;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemovePrefixedTree(Path + L"\\" + name);
                else
                    DeleteFileW((Path + L"\\" + name).c_str());
            } while (FindNextFileW(search, &data));
            FindClose(search);
        }
        // This also runs when the search found nothing, so an empty folder is removed too.
        RemoveDirectoryW(Path.c_str());
    }
#endif
    TRunResult Check(const std::vector<std::string>& Options = {}) {
        // Options come before the folder, which is the last argument here; the JSON test also runs
        // --json after the folder.
        std::vector<std::string> args{"check"};
        args.insert(args.end(), Options.begin(), Options.end());
        args.push_back(FPack / ".");
        return RunProgram(LANGPACK_PATH, args, FScratch / "");
    }
    TTempDir FPack, FScratch;
};

TEST_F(CheckTest, SoundPackHasNoFinding) {
    const TRunResult result = Check();
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    // A sound pack prints nothing and exits 0, so every line expected in the tables below comes
    // from the one change a case makes.
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "");
}

TEST_F(CheckTest, EachBrokenPackPrintsItsOneFinding) {
    const struct {
        const char* Name;
        std::function<void(CheckTest&)> Break;
        // This is 1 where the case has an error, and 0 where its findings are only warnings.
        int ExitCode;
        std::string Out; // the whole output
    } cases[] = {
        {"data folder missing",
         [](CheckTest& T) { T.ReplaceItemLine("DataDir=data", "DataDir=nodata\\"); }, 1,
         "error: The data folder \"nodata\" (DataDir) does not exist.\n"},
        {"no language file",
         [](CheckTest& T) {
             // German.txt and the folder Folder.lang show that only files named *.lang count as
             // language files.
             std::filesystem::remove(T.FPack / "data/German.lang");
             T.Write("data/German.txt", "plain text is not searched for");
             std::filesystem::create_directory(T.FPack / "data/Folder.lang");
         },
         1,
         "error: No language file (*.lang) in the data folder: the wizard stops with "
         "\"Language file not found!\".\n"},
        {"language file cut short",
         [](CheckTest& T) {
             const std::string bytes = LanguageFileBytes("Deutsch", "Tahoma,8,0,0");
             T.Write("data/German.lang", bytes.substr(0, bytes.size() - 10)); // "FileMenu\r\n"
         },
         1,
         "error: The language file \"German.lang\" is cut short: its last item claims lines past "
         "the end of the file, so texts are missing.\n"},
        {"two language files",
         [](CheckTest& T) { T.Write("data/Zulu.lang", LanguageFileBytes("isiZulu", "")); }, 0,
         "warning: 2 language files match *.lang (German.lang, Zulu.lang): the wizard takes the "
         "first that the folder search returns, here German.lang.\n"},
        {"no language name",
         [](CheckTest& T) { T.Write("data/German.lang", LanguageFileBytes("", "Tahoma,8")); }, 0,
         "warning: The language file gives no language name (header line 0, \":Name\").\n"},
        {"font name with a blank, unquoted",
         [](CheckTest& T) {
             T.Write("data/German.lang", LanguageFileBytes("Deutsch", "Courier New,10,0,0"));
         },
         0,
         "warning: MainFont \"Courier New,10,0,0\": the size \"New\" is no number (a font name "
         "with a blank needs double quotes).\n"},
        {"font without name",
         [](CheckTest& T) {
             T.Write("data/German.lang", LanguageFileBytes("Deutsch", ",10,0,204"));
         },
         0,
         "warning: MainFont \",10,0,204\" gives no font name: none of its entries is written.\n"},
        {"character set no number",
         [](CheckTest& T) {
             T.Write("data/German.lang", LanguageFileBytes("Deutsch", "Tahoma,8,0,Cyrillic"));
         },
         0,
         "warning: MainFont \"Tahoma,8,0,Cyrillic\": the character set \"Cyrillic\" is no "
         "number.\n"},
        {"item leaves the pack",
         [](CheckTest& T) { T.ReplaceItemLine("Manual=guide.txt", "Manual=..\\guide.txt"); }, 1,
         "error: Manual: \"..\\guide.txt\" leaves the language pack's folder: the installation "
         "refuses it.\n"},
        {"item with a drive",
         [](CheckTest& T) { T.ReplaceItemLine("Files=readme.txt", "Files=C:\\readme.txt"); }, 1,
         "error: Files: \"C:\\readme.txt\" leaves the language pack's folder: the installation "
         "refuses it.\n"},
        {"template folder missing",
         [](CheckTest& T) { T.ReplaceItemLine("Templates=T", "Templates=T, Missing"); }, 1,
         "error: Templates: \"Missing\" is no folder in the data folder.\n"},
        {"report folder is a file",
         [](CheckTest& T) { T.ReplaceItemLine("Reports=R", "Reports=readme.txt"); }, 1,
         "error: Reports: \"readme.txt\" is no folder in the data folder.\n"},
        {"file item is a folder",
         [](CheckTest& T) { T.ReplaceItemLine("LangFiles=lang\\extra.txt", "LangFiles=lang"); }, 1,
         "error: LangFiles: \"lang\" is no file in the data folder.\n"},
        {"quoted file item missing",
         [](CheckTest& T) {
             T.ReplaceItemLine("Manual=guide.txt", "Manual=guide.txt,\"a, b.txt\"");
         },
         1, "error: Manual: \"a, b.txt\" is no file in the data folder.\n"},
        {"file item into a host sub-folder",
         [](CheckTest& T) {
             T.Write("data/sub/readme.txt", "readme");
             T.ReplaceItemLine("Files=readme.txt", "Files=sub\\readme.txt");
         },
         0,
         "warning: Files: \"sub\\readme.txt\" goes into the folder \"sub\" of the host folder, "
         "which the installation does not create.\n"},
        {"preference file leaves the pack",
         [](CheckTest& T) {
             // The added line with no key names a second preference file. The case of two
             // preference files shows this, since its finding names both files.
             T.ReplaceItemLine("Preferences=prefs.ini", "Preferences=prefs.ini\r\n=\\x.ini");
         },
         1,
         "error: Preference file \"\\x.ini\" leaves the language pack's folder: the "
         "installation refuses it.\n"},
        {"preference file without section",
         [](CheckTest& T) { T.Write("data/prefs.ini", "[Preference]\r\nX=1\r\n"); }, 0,
         "warning: Preference file \"prefs.ini\" has no [Preferences] section: it adds "
         "nothing.\n"},
        {"repeated preference header",
         [](CheckTest& T) {
             // The second header differs only in letter case and follows another section.
             T.Write("data/prefs.ini",
                     "[Preferences]\r\nX=1\r\n[Other]\r\n[preferences]\r\nY=2\r\n");
         },
         0,
         "warning: Preference file \"prefs.ini\": the repeated header \"[preferences]\" is no "
         "entry; the installation passes it over.\n"},
        {"key of two preference files",
         [](CheckTest& T) {
             T.Write("data/more.ini", "[Preferences]\r\nY=2\r\nX=3\r\n");
             // Both files set X. The warning is about more.ini, and the value from prefs.ini,
             // listed first, wins.
             T.ReplaceItemLine("Preferences=prefs.ini", "Preferences=prefs.ini\r\n=more.ini");
         },
         0,
         "warning: Preference file \"more.ini\": X is set before by \"prefs.ini\", whose value "
         "wins.\n"},
        {"text falls back on English",
         [](CheckTest& T) {
             std::string translations = kTranslations;
             // 13 is the length of DONE=Fertig with its CR LF (11 + 2), so exactly that line is
             // removed.
             translations.erase(translations.find("DONE=Fertig\r\n"), 13);
             T.WriteSetupIni(kItems + translations);
         },
         0,
         "warning: The wizard shows the built-in English \"Done\": neither [Translations] DONE "
         "of setup.ini nor the language file gives the text.\n"},
        {"empty language panel",
         [](CheckTest& T) {
             std::string translations = kTranslations;
             // 18 is the length of LANGUAGE=Deutsch with its CR LF: 8 + 1 + 7 + 2.
             translations.erase(translations.find("LANGUAGE=Deutsch\r\n"), 18);
             T.WriteSetupIni(kItems + translations);
             // With no name in the header either, the panel has no text at all. The header warning
             // comes first in the output.
             T.Write("data/German.lang", LanguageFileBytes("", "Tahoma,8"));
         },
         0,
         "warning: The language file gives no language name (header line 0, \":Name\").\n"
         "warning: The LANGUAGE panel stays empty: neither [Translations] LANGUAGE of setup.ini "
         "nor the language file gives the text, and the header has none.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // SetUp runs again for each case because FPack lives for the whole test. It rewrites
        // setup.ini and every file a case may have changed, and RemoveData at the end deletes
        // anything a case added below data.
        SetUp();
        c.Break(*this);
        const TRunResult result = Check();
        EXPECT_EQ(result.ExitCode, c.ExitCode);
        EXPECT_EQ(result.Out, c.Out);
        EXPECT_EQ(result.Err, "");
        RemoveData();
    }
}

// A nested path that the pack names below its data folder: Depth folders of 8 letters in T.
std::u16string NestedTemplate(int Depth, std::size_t NameLength) {
    std::u16string path = u"data/T/";
    for (int i = 0; i < Depth; ++i)
        path += u"abcdefgh/";
    return path + std::u16string(NameLength - 4, u'x') + u".tpl";
}
// Builds the same path as the Templates item names it: relative to data, with backslashes.
std::string NestedTemplateItem(int Depth, std::size_t NameLength) {
    std::string path = "T\\";
    for (int i = 0; i < Depth; ++i)
        path += "abcdefgh\\";
    return path + std::string(NameLength - 4, 'x') + ".tpl";
}

// Packs that a real run fails on, for a reason within the pack: each is an error, with exit
// code 1, in both builds alike.
TEST_F(CheckTest, EveryPackThatFailsTheRunIsAnError) {
    // Three cases share this finding: garbage, an empty file and a file cut to one byte all leave
    // neither a header name nor an item.
    const std::string damaged = "error: The language file \"German.lang\" gives neither a "
                                "language name nor any item: the wizard stops, taking it for "
                                "damaged.\n";
    // A name of 200 characters is long enough to draw the path warning, but it still gives exit
    // code 0, so it is not an error.
    const std::string longName(200, 'L');
    const struct {
        const char* Name;
        std::function<void(CheckTest&)> Break;
        int ExitCode;
        std::string Out; // the whole output
    } cases[] = {
        {"language file of garbage",
         [](CheckTest& T) { T.Write("data/German.lang", Scrambled("garbage\r\nno header\r\n")); },
         1, damaged},
        {"empty language file", [](CheckTest& T) { T.Write("data/German.lang", ""); }, 1, damaged},
        {"language file cut short",
         [](CheckTest& T) {
             T.Write("data/German.lang", LanguageFileBytes("Deutsch", "").substr(0, 1));
         },
         1, damaged},
        {"COM1 superscript in UTF-8 without the mark",
         [](CheckTest& T) {
             // Without the UTF-8 mark, setup.ini is read in the ANSI code page, so the two bytes
             // of the superscript become two characters. The item then names no file, and the
             // finding shows those two characters encoded again in UTF-8.
             T.WriteUnicode(u"data/COM\u00B9.txt");
             T.ReplaceItemLine("Manual=guide.txt", "Manual=COM\xC2\xB9.txt");
         },
         1, "error: Manual: \"COM\xC3\x82\xC2\xB9.txt\" is no file in the data folder.\n"},
        {"COM1 superscript in UTF-8 with the mark",
         [](CheckTest& T) {
             T.WriteUnicode(u"data/COM\u00B9.txt");
             // With the mark, the same bytes read as the superscript one, and the name is refused
             // as a device name.
             T.ReplaceItemLine("Manual=guide.txt", "Manual=\xEF\xBB\xBF"
                                                   "COM\xC2\xB9.txt");
         },
         1,
         "error: Manual: \"COM\xC2\xB9.txt\" is a device name of Windows: the installation "
         "refuses it.\n"},
        {"device name in a sub-folder of an item",
         [](CheckTest& T) {
             // The device name is found in the last part of the path, below an ordinary folder.
             T.ReplaceItemLine("LangFiles=lang\\extra.txt", "LangFiles=lang\\nul.txt");
         },
         1,
         "error: LangFiles: \"lang\\nul.txt\": \"nul.txt\" is a device name of Windows: the "
         "installation refuses it.\n"},
        {"nested path of 291 characters",
         [](CheckTest& T) { T.WriteUnicode(NestedTemplate(27, 36)); }, 1,
         "error: Templates: \"" + NestedTemplateItem(27, 36) +
             "\" makes a path of 291 characters even in a folder such as \"C:\\\": Windows "
             "takes at most 259.\n"},
        {"Files item in a %APPDATA% folder",
         [](CheckTest& T) {
             // A real folder named %APPDATA% exists in the pack, so the item is a file there. It
             // still fails because the host gets no folder of that name.
             T.Write("data/%APPDATA%/x", "x");
             T.ReplaceItemLine("Files=readme.txt", "Files=%APPDATA%\\x");
         },
         1,
         "error: Files: \"%APPDATA%\\x\" goes into the folder \"%APPDATA%\" of the host folder, "
         "which the installation does not create: it does not expand %NAME% references, and no "
         "host has a folder of that name.\n"},
        {"item with a %TEMP% reference",
         [](CheckTest& T) { T.ReplaceItemLine("Manual=guide.txt", "Manual=%TEMP%\\guide.txt"); }, 1,
         "error: Manual: \"%TEMP%\\guide.txt\" is no file in the data folder (the installation "
         "does not expand %NAME% references).\n"},
        {"language file named CON.lang",
         [](CheckTest& T) {
             std::filesystem::remove(T.FPack / "data/German.lang");
             // This is written through the prefixed path, because a plain path named CON.lang
             // opens the device instead of a file.
             T.WriteUnicode(u"data/CON.lang", LanguageFileBytes("Deutsch", ""));
         },
         1,
         "error: The language file \"CON.lang\" is a device name of Windows: it can be neither "
         "read nor copied.\n"},
        {"device names in the Templates folder",
         [](CheckTest& T) {
             // Four files with device names are written. The output lists them in byte order of
             // name (COM1, CON, LPT1, NUL), not in the order they were written.
             for (const char16_t* name :
                  {u"data/T/CON.tpl", u"data/T/NUL.tpl", u"data/T/COM1.tpl", u"data/T/LPT1.tpl"})
                 T.WriteUnicode(name);
         },
         1,
         "error: Templates: \"T\\COM1.tpl\" is a device name of Windows: the installation "
         "cannot copy it.\n"
         "error: Templates: \"T\\CON.tpl\" is a device name of Windows: the installation cannot "
         "copy it.\n"
         "error: Templates: \"T\\LPT1.tpl\" is a device name of Windows: the installation "
         "cannot copy it.\n"
         "error: Templates: \"T\\NUL.tpl\" is a device name of Windows: the installation cannot "
         "copy it.\n"},
        {"name that the ANSI code page lacks",
         [](CheckTest& T) { T.WriteUnicode(u"data/R/\u65E5\u672C.rep"); }, 1,
         "error: Reports: \"R\\??.rep\" holds \"?\", which Windows does not allow in a name (a "
         "character that the ANSI code page lacks reads as \"?\"): the installation cannot copy "
         "it.\n"},
        {"wildcard in an item",
         [](CheckTest& T) { T.ReplaceItemLine("Manual=guide.txt", "Manual=gu*de.txt"); }, 1,
         "error: Manual: \"gu*de.txt\" holds \"*\", which Windows does not allow in a name.\n"},
        {"path that leaves little room for the folders",
         [longName](CheckTest& T) {
             // The file exists, so the only finding is the length warning.
             T.Write("data/" + longName, "x");
             T.ReplaceItemLine("LangFiles=lang\\extra.txt", "LangFiles=" + longName);
         },
         0,
         "warning: LangFiles: \"" + longName +
             "\" leaves 52 characters for the folder of the pack or of the host: a longer one "
             "makes the copy fail (Windows takes paths of at most 259 characters).\n"},
        {"Files items that replace the host's program and library",
         [](CheckTest& T) {
             T.Write("data/Tessaly.exe", "MZ");
             T.Write("data/help.DLL", "MZ");
             // Extensions are matched in either letter case, so .exe and .DLL both draw a warning.
             T.ReplaceItemLine("Files=readme.txt", "Files=readme.txt,Tessaly.exe,help.DLL");
         },
         0,
         "warning: Files: \"Tessaly.exe\" replaces the host's own program of that name, if it "
         "has one.\n"
         "warning: Files: \"help.DLL\" replaces the host's own library of that name, if it has "
         "one.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        c.Break(*this);
        const TRunResult result = Check();
        EXPECT_EQ(result.ExitCode, c.ExitCode);
        EXPECT_EQ(result.Out, c.Out);
        EXPECT_EQ(result.Err, "");
        RemoveData();
    }
}

// Packs that install without a failure: no finding at all, compared the way Windows compares
// names.
TEST_F(CheckTest, PacksThatInstallCleanlyHaveNoFinding) {
    const struct {
        const char* Name;
        std::function<void(CheckTest&)> Change;
    } cases[] = {
        {"item in other letter case",
         [](CheckTest& T) {
             T.Write("data/Handbuch.txt", "guide");
             // The file is Handbuch.txt and the item is handbuch.TXT. Names compare without letter
             // case, as on Windows.
             T.ReplaceItemLine("Manual=guide.txt", "Manual=handbuch.TXT");
         }},
        {"folders and preference file in other letter case",
         [](CheckTest& T) {
             T.ReplaceItemLines({{"DataDir=data", "DataDir=DATA"},
                                 {"Templates=T", "Templates=t"},
                                 {"LangFiles=lang\\extra.txt", "LangFiles=LANG\\Extra.TXT"},
                                 {"Preferences=prefs.ini", "Preferences=PREFS.ini"}});
         }},
        {"accented letter in other letter case",
         [](CheckTest& T) {
             // The file name starts with a capital accented letter and is made by its Unicode
             // name.
             T.WriteUnicode(u"data/\u00DCbersicht.txt");
             // The item writes that letter in lower case as one ANSI byte, because setup.ini has
             // no UTF-8 mark. The match must therefore fold letter case beyond ASCII.
             T.ReplaceItemLine("Manual=guide.txt", "Manual=\xFC"
                                                   "bersicht.TXT");
         }},
        {"trailing dot of an item", // Windows drops it
         [](CheckTest& T) { T.ReplaceItemLine("Manual=guide.txt", "Manual=guide.txt."); }},
        {"language file named x=German.lang",
         [](CheckTest& T) {
             // A language file whose name holds '=' or ',' must still be found and read; this case
             // and the next differ only in that character.
             std::filesystem::rename(T.FPack / "data/German.lang", T.FPack / "data/x=German.lang");
         }},
        {"language file named a,German.lang",
         [](CheckTest& T) {
             std::filesystem::rename(T.FPack / "data/German.lang", T.FPack / "data/a,German.lang");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        c.Change(*this);
        const TRunResult result = Check();
        EXPECT_EQ(result.ExitCode, 0);
        EXPECT_EQ(result.Out, "");
        EXPECT_EQ(result.Err, "");
        RemoveData();
    }
}

#ifndef _WIN32
// Names that only another system can make: Windows shows them with a character it does not
// allow, so the installation cannot copy them.
TEST_F(CheckTest, NamesMadeOnOtherSystemsThatWindowsCannotOpen) {
    // These names are made on a system that allows them. d\e.tpl is one file name holding a
    // backslash, shown as T\d\e.tpl, and f.tpl. ends in a dot.
    for (const char* name : {"a?.tpl", "b*.tpl", "c:.tpl", "d\\e.tpl", "f.tpl."})
        Write(std::string("data/T/") + name, "x");
    const TRunResult result = Check();
    // Every name here gives an error, so the exit code is 1, and the findings come in order of
    // name.
    EXPECT_EQ(result.ExitCode, 1);
    const std::string tail = ", which Windows does not allow in a name";
    EXPECT_EQ(result.Out,
              "error: Templates: \"T\\a?.tpl\" holds \"?\"" + tail +
                  " (a character that the ANSI code page lacks reads as \"?\"): the "
                  "installation cannot copy it.\n"
                  "error: Templates: \"T\\b*.tpl\" holds \"*\"" +
                  tail +
                  ": the installation cannot copy it.\n"
                  "error: Templates: \"T\\c:.tpl\" holds \":\"" +
                  tail +
                  ": the installation cannot copy it.\n"
                  "error: Templates: \"T\\d\\e.tpl\" holds \"\\\"" +
                  tail +
                  ": the installation cannot copy it.\n"
                  "error: Templates: \"T\\f.tpl.\" ends in a dot or a blank, which Windows drops "
                  "when it opens it: the installation cannot copy it.\n");
    EXPECT_EQ(result.Err, "");
}
#endif

TEST_F(CheckTest, UnreadableFilesAreErrorsWithTheSystemsReason) {
    // Only the start of the finding and the file name with its period are checked, because the
    // reason after them is the system's own text.
    ReplaceItemLine("Preferences=prefs.ini", "Preferences=gone.ini");
    TRunResult result = Check();
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Out.rfind("error: Preference file \"gone.ini\": Cannot open file \"", 0), 0u)
        << result.Out;
    EXPECT_NE(result.Out.find("gone.ini\". "), std::string::npos) << result.Out;

    // Without setup.ini, check prints one error and nothing else: the output has one newline and
    // ends with the sentence about the wizard.
    std::filesystem::remove(FPack / "setup.ini");
    result = Check();
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Out.rfind("error: Cannot open file \"", 0), 0u) << result.Out;
    const std::string end = ". The wizard cannot start without it.\n";
    ASSERT_GT(result.Out.size(), end.size());
    EXPECT_EQ(result.Out.substr(result.Out.size() - end.size()), end);
    EXPECT_EQ(std::count(result.Out.begin(), result.Out.end(), '\n'), 1);
}

TEST_F(CheckTest, JsonListsTheFindingsForMachines) {
    // Inside quotes, a doubled quote stands for one, so the second template is Neu "1". It holds a
    // quote, which Windows does not allow in a name.
    ReplaceItemLine("Templates=T", "Templates=T,\"Neu \"\"1\"\"\"");
    // An empty language name adds a warning, so the JSON lists one finding of each kind.
    Write("data/German.lang", LanguageFileBytes("", "Tahoma,8"));
    // Runs check twice, with --json before the folder through Check and then after it; both runs
    // must give the same document.
    for (const auto& options : {std::vector<std::string>{"--json"}, std::vector<std::string>{}}) {
        TRunResult result;
        if (options.empty()) // --json after the folder
            result = RunProgram(LANGPACK_PATH, {"check", FPack / ".", "--json"}, FScratch / "");
        else
            result = Check(options);
        EXPECT_EQ(result.ExitCode, 1) << result.Err;
        // The exit code is 1 because of the one error. The warning comes first, and each finding
        // carries its severity, a check name and its text with quotes escaped for JSON.
        EXPECT_EQ(result.Out,
                  "{\n"
                  "  \"languageFile\": \"German.lang\",\n"
                  "  \"errors\": 1,\n"
                  "  \"warnings\": 1,\n"
                  "  \"findings\": [\n"
                  "    {\"severity\": \"warning\", \"check\": \"language-header\", \"text\": "
                  "\"The language file gives no language name (header line 0, \\\":Name\\\").\"},\n"
                  "    {\"severity\": \"error\", \"check\": \"item-name\", \"text\": "
                  "\"Templates: \\\"Neu \\\"1\\\"\\\" holds \\\"\\\"\\\", which Windows does "
                  "not allow in a name.\"}\n"
                  "  ]\n"
                  "}\n");
    }
}

TEST_F(CheckTest, TakesOneFolderAndOptionallyJson) {
    // Refuses no folder, only --json, two folders, and --json given twice.
    for (const auto& args :
         {std::vector<std::string>{"check"}, std::vector<std::string>{"check", "--json"},
          std::vector<std::string>{"check", "a", "b"},
          std::vector<std::string>{"check", "--json", "--json"}}) {
        const TRunResult result = RunProgram(LANGPACK_PATH, args, FScratch / "");
        // Exit code 2 with nothing on standard output: the usage message goes to standard error
        // only.
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_EQ(result.Out, "");
        EXPECT_NE(result.Err.find("check takes one pack folder and optionally --json"),
                  std::string::npos)
            << result.Err;
    }
}
} // namespace
