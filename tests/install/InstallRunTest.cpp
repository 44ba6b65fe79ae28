/*
 * Runs RunInstallation end to end on real files below the fixture's tree and compares the progress
 * lines, the copied files and the rewritten preference sets. TInstallRunTest fills a pack data
 * folder with a language file, plain files, a template folder and a report folder. It also adds an
 * INI outside the data folder that the refusal cases point at, and each test then sets the pack's
 * setup text and the checked choices. One test holds a set mid-run to force a save failure and
 * checks that the run is taken back, and a table of pack faults checks that each fault writes its
 * own line.
 */
#include "InstallFixture.h"

#include "common/SetupError.h"
#include "install/InstallRun.h"
#include "install/RunJournal.h"
#include "pack/ProgressTexts.h"

#include <windows.h>

namespace {
class TInstallRunTest : public TInstallTree {
  protected:
    void SetUp() override {
        TInstallTree::SetUp();
        Pack.LanguageFile.FileName = Data + "German.lang";
        WriteFile(Data + "German.lang", "L");
        WriteFile(Data + "readme.txt", "R");
        WriteFile(Data + "help.txt", "H");
        WriteFile(Data + "manual.pdf", "M");
        WriteFile(Data + "T\\x.tpl", "X");
        WriteFile(Data + "T\\S\\y.tpl", "Y");
        WriteFile(Data + "R\\r.rpt", "P");
        // It lies one level above the data folder, where '..\outside.ini' points. No set ever gets
        // its Stolen key, which shows the refused path was not read.
        WriteFile(Root + "outside.ini", "[Preferences]\r\nStolen=1\r\n");
        Choices.HostDir = Host;
        Choices.UserDataDir = Root;
    }
    // Builds the text the run is expected to report for a file it cannot open, with the system's
    // message for the code.
    static std::string OpenError(const std::string& Path, unsigned long Code) {
        return "Cannot open file \"" + Path + "\". " + SysErrorMessage(Code);
    }

    TInstallChoices Choices;
};

TEST_F(TInstallRunTest, WholeRunWritesLinesItemsAndPreferencesInOrder) {
    // The entry of blanks only is passed over without a line or a count. The refused
    // '..\outside.ini' and the unopenable 'nothere.ini' are the two fragment failures.
    Pack.SetupIni.SetText(
        "[Setup]\r\nFiles=readme.txt\r\nLangFiles=help.txt\r\nManual=manual.pdf\r\n"
        "Templates=T\r\nReports=R\r\nPreferences=frag1.ini\r\n=..\\outside.ini\r\n"
        "=nothere.ini\r\n=  \r\n=frag2.ini\r\n");
    WriteFile(Data + "frag1.ini", "[Preferences]\r\nToolbar=Big\r\nMainFontSize=99\r\n"
                                  "BrowserBkg=1\r\n[Other]\r\nIgnored=1\r\n[Preferences]\r\n"
                                  "Extra=1\r\n");
    WriteFile(Data + "frag2.ini", "[Preferences]\r\nToolbar=Small\r\nStatus=On\r\n");
    Pack.LanguageFile.MainFont = "Tahoma,8,0,204";
    Pack.LanguageFile.BrowserFont = "\"Courier New\",10";
    Pack.LanguageFile.EditorFont = ",9";
    const std::string set1 = Root + "sets\\a.ini";
    const std::string set2 = Root + "sets\\b.ini";
    const std::string missing = Root + "sets\\missing.ini";
    WriteFile(set1, "[General]\r\nName=A\r\n[Preferences]\r\nBrowserBkg=123\r\n"
                    "Language=French.lang\r\n; kept\r\n");
    WriteFile(set2, "[General]\r\nName=B\r\n");
    Choices.Manual = Choices.Templates = Choices.Reports = Choices.Prefs = true;
    // The missing set stands between two readable ones, so one unreadable set is counted and
    // reported while the others are still changed.
    Choices.PrefSetPaths = {set1, missing, set2};

    const TInstallResult result = RunInstallation(Pack, Choices, Sink);
    EXPECT_EQ(result.FilesFailed, 0);
    EXPECT_EQ(result.SetsFailed, 1);
    EXPECT_EQ(result.FragmentsFailed, 2);
    EXPECT_EQ(result.Failures(), 3);

    const std::string lang = Host + "\\German\\";
    // The unread set is reported first because the sets are loaded before any copying. The
    // template folder is announced by a single line ending in ' ...', and the report folder by
    // none.
    EXPECT_EQ(Sink.Lines,
              (std::vector<std::string>{
                  SetNotReadLine(OpenError(missing, ERROR_FILE_NOT_FOUND)),
                  Host + "\\German.lang",
                  Host + "\\readme.txt",
                  lang + "help.txt",
                  lang + "manual.pdf",
                  Host + "\\T\\ ...",
                  RefusedPreferenceFileLine("..\\outside.ini"),
                  PreferenceFileNotReadLine(OpenError(Data + "nothere.ini", ERROR_FILE_NOT_FOUND)),
                  FailureSummaryLine(0, 1, 2),
                  "",
                  "Done",
              }));
    EXPECT_EQ(ReadFile(Host + "\\German.lang"), "L");
    EXPECT_EQ(ReadFile(Host + "\\readme.txt"), "R");
    EXPECT_EQ(ReadFile(lang + "help.txt"), "H");
    EXPECT_EQ(ReadFile(lang + "manual.pdf"), "M");
    EXPECT_EQ(ReadFile(lang + "T\\S\\y.tpl"), "Y");
    EXPECT_EQ(ReadFile(lang + "R\\r.rpt"), "P");

    // New keys go directly below the header, so the later ones stand higher. Font keys are
    // forced over the fragments; background keys are not; the first fragment wins.
    const std::string written = "BrowserFontItalic=False\r\nBrowserFontBold=False\r\n"
                                "BrowserFontColor=-16777208\r\nBrowserFontSize=10\r\n"
                                "BrowserFontCharSet=0\r\nBrowserFontName=Courier New\r\n"
                                "MainFontItalic=False\r\nMainFontBold=False\r\n"
                                "MainFontColor=-16777208\r\nMainFontCharSet=204\r\n"
                                "MainFontName=Tahoma\r\nStatus=On\r\nExtra=1\r\n";
    // Extra comes from frag1's second [Preferences] section, and nothing comes from [Other]. The
    // editor font, which has no name, writes no keys. set1 keeps its own BrowserBkg and comment
    // and gets the new Language.
    EXPECT_EQ(ReadFile(set1), "[General]\r\nName=A\r\n[Preferences]\r\n" + written +
                                  "MainFontSize=8\r\nToolbar=Big\r\nBrowserBkg=123\r\n"
                                  "Language=German.lang\r\n; kept\r\n");
    // set2 had no [Preferences] section, so one is added after a blank line, and BrowserBkg comes
    // from the fragment because the set had none.
    EXPECT_EQ(ReadFile(set2), "[General]\r\nName=B\r\n\r\n[Preferences]\r\n" + written +
                                  "BrowserBkg=1\r\nMainFontSize=8\r\nToolbar=Big\r\n"
                                  "Language=German.lang\r\n\r\n");
    // The missing set is reported, not created.
    EXPECT_FALSE(FileExists(missing));
}

TEST_F(TInstallRunTest, UncheckedItemsAndPreferencesWriteOnlyTheLanguage) {
    Pack.SetupIni.SetText("Manual=manual.pdf\r\nTemplates=T\r\nPreferences=frag.ini\r\n");
    WriteFile(Data + "frag.ini", "[Preferences]\r\nToolbar=Big\r\n");
    Pack.LanguageFile.MainFont = "Tahoma,8";
    const std::string set = Root + "a.ini";
    WriteFile(set, "[Preferences]\r\nLanguage=German.lang\r\n");
    Choices.PrefSetPaths = {set};

    RunInstallation(Pack, Choices, Sink);

    EXPECT_EQ(Sink.Lines, (std::vector<std::string>{Host + "\\German.lang", "", "Done"}));
    // With Manual and Templates unchecked no item is copied, so not even the language subfolder is
    // made.
    EXPECT_EQ(GetFileAttributesA((Host + "\\German").c_str()), INVALID_FILE_ATTRIBUTES);
    // The set already names this language and the fragment is not applied, so the file keeps its
    // bytes.
    EXPECT_EQ(ReadFile(set), "[Preferences]\r\nLanguage=German.lang\r\n");
}

TEST_F(TInstallRunTest, SetsThatReceiveNoWriteKeepBytesAndTimeStamp) {
    // No language file was copied (none named), and the fragment only fills gaps that the set
    // does not have.
    Pack.LanguageFile.FileName.clear();
    Pack.SetupIni.SetText("Preferences=frag.ini\r\n");
    WriteFile(Data + "frag.ini", "[Preferences]\r\nToolbar=Big\r\n");
    const std::string set = Root + "a.ini";
    // Bytes alone could match after a rewrite that changes nothing, so the write time, set far
    // back, is checked as well. ' Toolbar ' with its blanks already counts as Toolbar and keeps
    // the fragment's value out.
    const std::string bytes = "[Preferences]\n Toolbar = Mine \r\n";
    WriteFile(set, bytes);
    const HANDLE file =
        CreateFileA(set.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME old{};
    old.dwHighDateTime = 0x01C00000; // 1998
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &old));
    CloseHandle(file);
    Choices.Prefs = true;
    Choices.PrefSetPaths = {set};

    RunInstallation(Pack, Choices, Sink);

    EXPECT_EQ(Sink.Lines, (std::vector<std::string>{"", "Done"}));
    EXPECT_EQ(ReadFile(set), bytes);
    WIN32_FILE_ATTRIBUTE_DATA info{};
    ASSERT_TRUE(GetFileAttributesExA(set.c_str(), GetFileExInfoStandard, &info));
    EXPECT_EQ(info.ftLastWriteTime.dwHighDateTime, old.dwHighDateTime);
    EXPECT_EQ(info.ftLastWriteTime.dwLowDateTime, old.dwLowDateTime);
}

TEST_F(TInstallRunTest, SaveFailureOnTheSecondOfThreeSetsTakesTheRunBack) {
    const std::string sets[] = {Root + "1.ini", Root + "2.ini", Root + "3.ini"};
    for (const std::string& set : sets)
        WriteFile(set, "[Preferences]\r\n");
    Choices.PrefSetPaths = {sets[0], sets[1], sets[2]};
    // The sets are loaded before the first line; the last copy line comes just before saving.
    std::unique_ptr<THeldFile> held;
    // Holding the second set from the language line on lets every set load, but makes its save
    // fail after the first set was saved.
    Sink.OnLine = [&](const std::string& Line) {
        if (Line == Host + "\\German.lang")
            held = std::make_unique<THeldFile>(sets[1]);
    };

    std::string error;
    // The failure leaves RunInstallation as an ESetupError, whose text must name the set that
    // could not be saved.
    try {
        RunInstallation(Pack, Choices, Sink);
    } catch (const ESetupError& e) {
        error = e.what();
    }
    ASSERT_FALSE(error.empty());
    EXPECT_NE(error.find(sets[1]), std::string::npos) << error;
    // The first set was saved and gets its old bytes back; the copied file goes; the third set
    // was never tried and needs nothing.
    EXPECT_EQ(Sink.Lines, (std::vector<std::string>{
                              Host + "\\German.lang", SetNotSavedLine(error), RestoredLine(sets[0]),
                              RemovedLine(Host + "\\German.lang"), TakenBackLine(0)}));
    // The hold is dropped so the second set can be read back.
    held.reset();
    for (const std::string& set : sets)
        EXPECT_EQ(ReadFile(set), "[Preferences]\r\n") << set;
    EXPECT_FALSE(FileExists(Host + "\\German.lang"));
    // Taking the run back also removes its journal folder from the host folder.
    EXPECT_EQ(GetFileAttributesA(JournalFolder(Host).c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(TInstallRunTest, FailedCopiesAndRefusedItemsAreCountedBeforeTheClosingMessage) {
    Pack.SetupIni.SetText("Files=missing.txt\r\nLangFiles=..\\outside.ini, help.txt\r\n");
    RunInstallation(Pack, Choices, Sink);
    const std::string missing = Host + "\\missing.txt";
    // Each destination line comes before its copy failure line, and a refused item gets only its
    // refusal line; both count among the two files not copied. The next item in the comma list is
    // still copied after a refused one.
    EXPECT_EQ(Sink.Lines,
              (std::vector<std::string>{
                  Host + "\\German.lang", missing,
                  CopyFailedLine(Data + "missing.txt", SysErrorMessage(ERROR_FILE_NOT_FOUND)),
                  RefusedItemLine("..\\outside.ini"), Host + "\\German\\help.txt",
                  FailureSummaryLine(2, 0, 0), "", "Done"}));
    EXPECT_FALSE(FileExists(Host + "\\outside.ini"));
    EXPECT_FALSE(FileExists(Host + "\\German\\outside.ini"));
}
} // namespace

namespace {
// Pack faults that must each leave their own line: the text of setup.ini, the item boxes that are
// checked, and every line of the run. In the lines, {H} stands for the host folder, {D} for the
// data folder and {NOFILE}, {NOPATH}, {NOFOLDER} for the system's texts of those errors.
struct TFaultCase {
    const char* SetupText;
    // The four boxes are copied into the Choices fields of the same names for each case.
    bool Manual, Templates, Reports, Prefs;
    std::vector<std::string> Lines;
};

const TFaultCase kFaultCases[] = {
    // A folder item that the data folder lacks, or that names a file, is a failed copy.
    {"Templates=nothere\r\n",
     false,
     true,
     false,
     false,
     {"{H}\\German.lang", "Could not copy \"{D}nothere\": {NOFILE}",
      "Installed with errors: 1 file(s) or folder(s) not copied, 0 preference set(s) not "
      "changed, 0 preference file(s) not applied.",
      "", "Done"}},
    {"Templates=T, readme.txt\r\nReports=gone\\R\r\n",
     false,
     true,
     true,
     false,
     {"{H}\\German.lang", "{H}\\T\\ ...", "Could not copy \"{D}readme.txt\": {NOFOLDER}",
      "Could not copy \"{D}gone\\R\": {NOPATH}",
      "Installed with errors: 2 file(s) or folder(s) not copied, 0 preference set(s) not "
      "changed, 0 preference file(s) not applied.",
      "", "Done"}},
    // A missing file of the pack is named by its place in the pack, not by its destination.
    {"Files=missing.txt\r\nManual=gone\\guide.pdf\r\n",
     true,
     false,
     false,
     false,
     {"{H}\\German.lang", "{H}\\missing.txt", "Could not copy \"{D}missing.txt\": {NOFILE}",
      "{H}\\German\\gone\\guide.pdf", "Could not copy \"{D}gone\\guide.pdf\": {NOPATH}",
      "Installed with errors: 2 file(s) or folder(s) not copied, 0 preference set(s) not "
      "changed, 0 preference file(s) not applied.",
      "", "Done"}},
    // A fragment without a Preferences section, or no INI text at all: said, not counted.
    {"Preferences=other.ini\r\n=binary.dat\r\n",
     false,
     false,
     false,
     true,
     {"{H}\\German.lang",
      "Preference file \"{D}other.ini\" has no [Preferences] section: nothing applied.",
      "Preference file \"{D}binary.dat\" has no [Preferences] section: nothing applied.", "",
      "Done"}},
    // Device names are refused like paths that leave the pack.
    {"Files=CON, NUL.txt\r\nLangFiles=com1\r\nTemplates=LPT9\r\nPreferences=NUL\r\n=COM1\r\n"
     "=AUX.txt\r\n=sub\\prn .ini\r\n",
     false,
     true,
     false,
     true,
     {"{H}\\German.lang", "Refused \"CON\": the path leaves the language pack's folder.",
      "Refused \"NUL.txt\": the path leaves the language pack's folder.",
      "Refused \"com1\": the path leaves the language pack's folder.",
      "Refused \"LPT9\": the path leaves the language pack's folder.",
      "Refused preference file \"NUL\": the path leaves the language pack's folder.",
      "Refused preference file \"COM1\": the path leaves the language pack's folder.",
      "Refused preference file \"AUX.txt\": the path leaves the language pack's folder.",
      "Refused preference file \"sub\\prn .ini\": the path leaves the language pack's folder.",
      "Installed with errors: 4 file(s) or folder(s) not copied, 0 preference set(s) not "
      "changed, 4 preference file(s) not applied.",
      "", "Done"}},
};

std::string Replaced(std::string Text, const std::string& From, const std::string& To) {
    // Each search resumes after the inserted text, so a replacement that contains From is not
    // replaced again. For 'a{H}b{H}' and To 'XY', the first match at 1 becomes 'XY', and the next
    // search starts at 3 and finds the second match at 4.
    for (std::size_t at = Text.find(From); at != std::string::npos;
         at = Text.find(From, at + To.size()))
        Text.replace(at, From.size(), To);
    return Text;
}

TEST_F(TInstallRunTest, PackFaultsEachWriteTheirLine) {
    WriteFile(Data + "other.ini", "[Other]\r\nToolbar=Big\r\n");
    // The length is passed explicitly so the embedded zero bytes are written.
    WriteFile(Data + "binary.dat", std::string("\x00\x01\xFF[Pref\x00", 8));
    const std::string set = Root + "a.ini";
    for (const TFaultCase& fault : kFaultCases) {
        // The set is rewritten before every case so each case starts from the same file, and the
        // sink's lines are cleared further down for the same reason.
        WriteFile(set, "[Preferences]\r\nLanguage=German.lang\r\n");
        Pack.SetupIni.SetText(fault.SetupText);
        Choices.Manual = fault.Manual;
        Choices.Templates = fault.Templates;
        Choices.Reports = fault.Reports;
        Choices.Prefs = fault.Prefs;
        Choices.PrefSetPaths = {set};
        Sink.Lines.clear();

        RunInstallation(Pack, Choices, Sink);

        std::vector<std::string> expected;
        // The table is built before any fixture exists, so its host and data paths and the
        // system's error texts are filled in here.
        for (std::string line : fault.Lines) {
            line = Replaced(line, "{H}", Host);
            line = Replaced(line, "{D}", Data);
            line = Replaced(line, "{NOFILE}", SysErrorMessage(ERROR_FILE_NOT_FOUND));
            line = Replaced(line, "{NOPATH}", SysErrorMessage(ERROR_PATH_NOT_FOUND));
            line = Replaced(line, "{NOFOLDER}", SysErrorMessage(ERROR_DIRECTORY));
            expected.push_back(line);
        }
        EXPECT_EQ(Sink.Lines, expected) << fault.SetupText;
        // Nothing was applied from the faulty fragments.
        EXPECT_EQ(ReadFile(set), "[Preferences]\r\nLanguage=German.lang\r\n") << fault.SetupText;
    }
}
} // namespace
