// The real Setup.exe, worked from outside through its windows, on packs and host folders that
// each test writes. Every expected file is written here by hand.

#include "EndToEndFixture.h"
#include "options/SetupOptions.h"

#include "support/WinTestFiles.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// Each line ends with CRLF, the last one too: {a, b} gives a\r\nb\r\n, the form of the ini files
// written and expected.
std::string Lines(const std::vector<std::string>& Lines) {
    std::string text;
    for (const std::string& line : Lines)
        text += line + "\r\n";
    return text;
}

// Lines joined by CRLF with none at the end: {a, b} gives a\r\nb, the form of the log text; an
// empty list gives an empty string.
std::string Joined(const std::vector<std::string>& Lines) {
    std::string text = Lines.empty() ? "" : Lines.front();
    for (size_t i = 1; i < Lines.size(); ++i)
        text += "\r\n" + Lines[i];
    return text;
}

const std::string kHostExe = "MZ host";
// The host's default set in most scenarios; a run that installs the German pack changes its
// Language key to German.lang and keeps TabWidth=2.
const std::string kStandardSet =
    Lines({"[General]", "Name=Standard", "[Preferences]", "Language=English.lang", "TabWidth=2"});

class TScenarioTest : public TEndToEndTest {
  protected:
    // Starts Setup.exe and waits for its wizard window on page 1.
    TWizardWindow OpenWizard(const std::string& Caption, const std::string& Arguments = "") {
        Start(Arguments);
        const HWND window = Setup->WaitForWindow(Caption);
        // EXPECT rather than ASSERT, since gtest's ASSERT can only be used in functions returning
        // void; the wizard is returned even when a check fails.
        EXPECT_NE(window, nullptr) << "no window \"" << Caption << "\"";
        TWizardWindow wizard(window, *Setup);
        // Waiting for page 1 makes sure its controls are in place before the test reads them.
        EXPECT_TRUE(WaitFor([&] { return wizard.Page() == 1; }));
        return wizard;
    }

    // Presses a navigation button and waits until the page shown is Page.
    static void Go(const TWizardWindow& Wizard, const std::string& Button, int Page) {
        Wizard.Press(Button);
        // The message reports the page actually shown, read once more after the wait failed.
        ASSERT_TRUE(WaitFor([&] { return Wizard.Page() == Page; }))
            << Button << " did not lead to page " << Page << " (page " << Wizard.Page() << ")";
    }

    // Finish on page 3; waits until the run has ended and its close button is enabled.
    static void Finish(const TWizardWindow& Wizard) {
        Go(Wizard, "Finish", 4);
        // The Close button becomes enabled only once the run has ended, so its state serves as the
        // end signal.
        ASSERT_TRUE(WaitFor([&] {
            const HWND close = Wizard.Button("Close");
            return close && IsEnabled(close);
        }));
    }

    // Close on the last page; the program must end with ExitCode.
    void CloseWizard(const TWizardWindow& Wizard, DWORD ExitCode = kExitInstalled) {
        Wizard.Press("Close");
        // Compared as an optional, so an empty result from WaitForExit fails the check as well.
        EXPECT_EQ(Setup->WaitForExit(), std::optional<DWORD>(ExitCode));
    }

    // The per-user data folder exists, empty, and is all that the run added to drive C:.
    void ExpectOnlyUserDataFolderAdded() {
        // ReadTree gives an empty tree for a missing folder too, so the + line in DriveChanges is
        // what shows that the folder was made.
        EXPECT_EQ(ReadTree(UserData), TTree());
        EXPECT_EQ(DriveChanges(), std::set<std::string>{"+ " + UserData + "\\"});
    }
};

TEST_F(TScenarioTest, EveryItemAndEverySetupKey) {
    // As the expected sets show, each font's name and size become keys: Tahoma,8 gives
    // MainFontName=Tahoma and MainFontSize=8, and the quotes around Courier New are not kept.
    TLanguageHeader header = GermanHeader();
    header.MainFont = "Tahoma,8";
    header.GridFont = "\"Courier New\",10,0,0";
    // The line =prefs2.ini without a key still counts as a second preference file, since its
    // BrowserBkg=123 reaches both sets; the [Translations] keys rename the manual item and the
    // log's last line.
    WritePack(Lines({"[Setup]", "DataDir=data", "Title=Tessaly Sprachpaket", "Manual=Handbuch.txt",
                     "Templates=Vorlagen", "Reports=Berichte", "Preferences=prefs1.ini",
                     "=prefs2.ini", "Files=readme.txt", "LangFiles=German.hlp", "[Translations]",
                     "MANUAL=Handbuch", "DONE=Fertig"}),
              {{"data\\German.lang", Scrambled(LanguageText(header))},
               {"data\\Handbuch.txt", "Handbuch\r\n"},
               {"data\\Vorlagen\\Brief.tpl", "Brief"},
               {"data\\Vorlagen\\Fax\\Fax.tpl", "Fax"},
               {"data\\Berichte\\Kunden.rep", "Kunden"},
               {"data\\prefs1.ini", Lines({"[Preferences]", "AutoSave=1", "TabWidth=4"})},
               {"data\\prefs2.ini", Lines({"[Preferences]", "TabWidth=8", "BrowserBkg=123"})},
               {"data\\readme.txt", "readme"},
               {"data\\German.hlp", "hlp"}});
    const std::string mine =
        Lines({"[General]", "Name=Mine", "[Preferences]", "Language=English.lang"});
    // Standard lies in the default folder and Mine in the folder named after the Windows user.
    WriteHost({{"Tessaly.exe", kHostExe},
               {"Preferences\\Default\\Standard.ini", kStandardSet},
               {"Preferences\\" + User + "\\Mine.ini", mine}});

    const TWizardWindow wizard = OpenWizard("Tessaly Sprachpaket - Deutsch");
    // The folder edit starts with the folder of the registered open command.
    EXPECT_EQ(WindowText(wizard.Edit()), Host);
    Go(wizard, "Next", 2);
    // The manual item shows its translated name; each item has something to install, so all four
    // are enabled and checked.
    EXPECT_EQ(wizard.Items(), (std::vector<std::string>{"[x] Handbuch", "[x] Template files",
                                                        "[x] Reports", "[x] Preferences"}));
    Go(wizard, "Next", 3);
    {
        const auto list = wizard.SetList();
        ASSERT_NE(list, nullptr);
        // Default sets start checked and the user's own sets unchecked.
        EXPECT_EQ(list->Entries(), (std::vector<std::string>{"[x] Standard", "[ ] Mine"}));
        list->SetChecked(1, true);
        EXPECT_EQ(list->Entries(), (std::vector<std::string>{"[x] Standard", "[x] Mine"}));
    }
    Finish(wizard);
    // Files and LangFiles land beside German.lang and in the German folder; the template tree is
    // logged as one line ending in ..., and the translation of DONE ends the log after an empty
    // line.
    EXPECT_EQ(wizard.Log(),
              Joined({Host + "\\German.lang", Host + "\\readme.txt", Host + "\\German\\German.hlp",
                      Host + "\\German\\Handbuch.txt", Host + "\\Vorlagen\\ ...", "", "Fertig"}));
    CloseWizard(wizard);

    // A key that a set lacks goes in right below its section's header, so the entries written
    // last stand first.
    const std::vector<std::string> fonts = {
        "GridBkg=-16777211",        "GridFontItalic=False", "GridFontBold=False",
        "GridFontColor=-16777208",  "GridFontSize=10",      "GridFontCharSet=0",
        "GridFontName=Courier New", "MainFontItalic=False", "MainFontBold=False",
        "MainFontColor=-16777208",  "MainFontSize=8",       "MainFontCharSet=0",
        "MainFontName=Tahoma",      "BrowserBkg=123"};
    // Traced for Mine: prefs1 writes AutoSave=1, then TabWidth=4, below the header; prefs2 leaves
    // the TabWidth now present and adds BrowserBkg=123; the font keys follow with GridBkg last, so
    // it stands first. Language was present and changes in place.
    std::vector<std::string> standard = {"[General]", "Name=Standard", "[Preferences]"};
    standard.insert(standard.end(), fonts.begin(), fonts.end());
    // Standard already has TabWidth=2, which neither file changes; AutoSave=1 goes below the
    // header, above its Language line.
    standard.insert(standard.end(), {"AutoSave=1", "Language=German.lang", "TabWidth=2"});
    std::vector<std::string> mineAfter = {"[General]", "Name=Mine", "[Preferences]"};
    mineAfter.insert(mineAfter.end(), fonts.begin(), fonts.end());
    mineAfter.insert(mineAfter.end(), {"TabWidth=4", "AutoSave=1", "Language=German.lang"});
    // The German folder holds the manual, help file, templates and reports; ReadTreeAfterRun
    // leaves out the journal folder.
    EXPECT_EQ(ReadTreeAfterRun(Host),
              (TTree{{"Tessaly.exe", kHostExe},
                     {"German.lang", Scrambled(LanguageText(header))},
                     {"readme.txt", "readme"},
                     {"German\\", ""},
                     {"German\\German.hlp", "hlp"},
                     {"German\\Handbuch.txt", "Handbuch\r\n"},
                     {"German\\Vorlagen\\", ""},
                     {"German\\Vorlagen\\Brief.tpl", "Brief"},
                     {"German\\Vorlagen\\Fax\\", ""},
                     {"German\\Vorlagen\\Fax\\Fax.tpl", "Fax"},
                     {"German\\Berichte\\", ""},
                     {"German\\Berichte\\Kunden.rep", "Kunden"},
                     {"Preferences\\", ""},
                     {"Preferences\\Default\\", ""},
                     {"Preferences\\Default\\Standard.ini", Lines(standard)},
                     {"Preferences\\" + User + "\\", ""},
                     {"Preferences\\" + User + "\\Mine.ini", Lines(mineAfter)}}));
    ExpectOnlyUserDataFolderAdded();
}

TEST_F(TScenarioTest, BarePackOffersNoItem) {
    const std::string language = Scrambled(LanguageText(GermanHeader()));
    // A setup.ini without a [Setup] header still gives the data folder.
    WritePack("DataDir=data\r\n", {{"data\\German.lang", language}});
    WriteHost({{"Tessaly.exe", kHostExe}, {"Preferences\\Default\\Standard.ini", kStandardSet}});

    // Without a Title the caption is the default text with the language name from the header.
    const TWizardWindow wizard = OpenWizard("Tessaly language pack - Deutsch");
    // What a screen reader announces for the controls of page 1.
    EXPECT_EQ(AccessibleName(wizard.Button("Next")), "Next");
    EXPECT_EQ(AccessibleName(wizard.Button("Browse")), "Browse");
    Go(wizard, "Next", 2);
    // No item has anything to install, so all four are greyed.
    EXPECT_EQ(wizard.Items(), (std::vector<std::string>{"[-] Users guide", "[-] Template files",
                                                        "[-] Reports", "[-] Preferences"}));
    Go(wizard, "Next", 3);
    EXPECT_EQ(wizard.SetList()->Entries(), std::vector<std::string>{"[x] Standard"});
    Finish(wizard);
    EXPECT_EQ(wizard.Log(), Joined({Host + "\\German.lang", "", "Done"}));
    CloseWizard(wizard);

    // Only the language file is added, and Standard only gets its Language key changed.
    EXPECT_EQ(ReadTreeAfterRun(Host), (TTree{{"Tessaly.exe", kHostExe},
                                             {"German.lang", language},
                                             {"Preferences\\", ""},
                                             {"Preferences\\Default\\", ""},
                                             {"Preferences\\Default\\Standard.ini",
                                              Lines({"[General]", "Name=Standard", "[Preferences]",
                                                     "Language=German.lang", "TabWidth=2"})}}));
    ExpectOnlyUserDataFolderAdded();
}

// Fonts alone offer the Preferences item. The default sets come from the per-user data folder,
// which takes the place of the host's own.
TEST_F(TScenarioTest, FontsOnlyIntoTheSetsOfThePerUserFolder) {
    TLanguageHeader header = GermanHeader();
    // The grid font alone, with a character set of 238: its keys go into the set, and no main font
    // keys do.
    header.GridFont = "Arial,9,0,238";
    const std::string language = Scrambled(LanguageText(header));
    // A data folder given with a final backslash works as well.
    WritePack("DataDir=data\\\r\n", {{"data\\German.lang", language}});
    const TTree host = {{"Tessaly.exe", kHostExe},
                        {"Preferences\\", ""},
                        {"Preferences\\Default\\", ""},
                        {"Preferences\\Default\\Host.ini", kStandardSet}};
    WriteHost(host);
    // Standard.ini exists only under UserData; written before Start, its folder is not counted as
    // a new one by DriveChanges.
    WriteTree(UserData, {{"Preferences\\Default\\Standard.ini", kStandardSet}});

    const TWizardWindow wizard = OpenWizard("Tessaly language pack - Deutsch");
    Go(wizard, "Next", 2);
    // The font alone checks the Preferences item.
    EXPECT_EQ(wizard.Items(), (std::vector<std::string>{"[-] Users guide", "[-] Template files",
                                                        "[-] Reports", "[x] Preferences"}));
    Go(wizard, "Next", 3);
    // The list shows UserData's Standard, not the host's Host.ini.
    EXPECT_EQ(wizard.SetList()->Entries(), std::vector<std::string>{"[x] Standard"});
    Finish(wizard);
    EXPECT_EQ(wizard.Log(), Joined({Host + "\\German.lang", "", "Done"}));
    CloseWizard(wizard);

    const std::string changed = Lines(
        {"[General]", "Name=Standard", "[Preferences]", "GridBkg=-16777211", "GridFontItalic=False",
         "GridFontBold=False", "GridFontColor=-16777208", "GridFontSize=9", "GridFontCharSet=238",
         "GridFontName=Arial", "Language=German.lang", "TabWidth=2"});
    TTree hostAfter = host;
    hostAfter["German.lang"] = language;
    // Host.ini in the host is left as it was; only German.lang is added.
    EXPECT_EQ(ReadTreeAfterRun(Host), hostAfter);
    EXPECT_EQ(ReadTree(UserData), (TTree{{"Preferences\\", ""},
                                         {"Preferences\\Default\\", ""},
                                         {"Preferences\\Default\\Standard.ini", changed}}));
    // The set's path with a trailing space, completed by a size, matches the entries of
    // DriveChanges; the rewritten file gives a - line with its old size and a + line with its new
    // one.
    const std::string set = UserData + "\\Preferences\\Default\\Standard.ini ";
    EXPECT_EQ(DriveChanges(),
              (std::set<std::string>{"- " + set + std::to_string(kStandardSet.size()),
                                     "+ " + set + std::to_string(changed.size())}));
}

// Start-up that cannot go on: the program says why and ends, and nothing is written.
TEST_F(TScenarioTest, NoLanguageFileOrNoSetupIniEndsTheProgram) {
    struct TCase {
        const char* Name;
        bool WithSetupIni;
        std::string Message;
    };
    // The first case has a setup.ini but only German.txt in the data folder; the second loses
    // setup.ini after WritePack wrote it.
    const TCase cases[] = {
        {"only a .txt language file", true, "Language file not found!"},
        {"no setup.ini", false, ""}, // the message names the file; checked below
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from an empty Root, since the previous case wrote the same pack and
        // host.
        RemoveTree(Root);
        const TTree host = {{"Tessaly.exe", kHostExe},
                            {"Preferences\\", ""},
                            {"Preferences\\Default\\", ""},
                            {"Preferences\\Default\\Standard.ini", kStandardSet}};
        // The language text is not scrambled and lies in a .txt file, so there is no .lang file to
        // find.
        WritePack("DataDir=data\r\n", {{"data\\German.txt", LanguageText(GermanHeader())}});
        if (!c.WithSetupIni)
            RemoveTree(Pack + "setup.ini");
        WriteHost(host);

        // Start takes the drive listing first, so the empty DriveChanges below covers only this
        // case's run.
        Start();
        const HWND box = Setup->WaitForMessageBox();
        ASSERT_NE(box, nullptr);
        const std::string text = AnswerMessageBox(box);
        if (c.WithSetupIni)
            EXPECT_EQ(text, c.Message);
        else
            EXPECT_NE(text.find(Pack + "setup.ini"), std::string::npos) << text;
        EXPECT_EQ(Setup->WaitForExit(), std::optional<DWORD>(kExitStartUpFailed));
        EXPECT_EQ(ReadTree(Host), host);
        // Start-up stops before the per-user data folder is made, unlike the runs that reach the
        // wizard in the other scenarios.
        EXPECT_FALSE(FileExists(UserData));
        EXPECT_EQ(DriveChanges(), std::set<std::string>());
        // Setup is released before the next case starts another process.
        Setup.reset();
    }
}

// An answer file's choices are the pages' presets; Finish records what the user made of them.
TEST_F(TScenarioTest, AnswerFilePresetsThePagesAndFinishRecordsTheChoices) {
    // Only Manual and Templates are given, with no Reports and no fonts, so those two items stay
    // greyed.
    WritePack("DataDir=data\r\nManual=guide.txt\r\nTemplates=T\r\n",
              {{"data\\German.lang", Scrambled(LanguageText(GermanHeader()))},
               {"data\\guide.txt", "guide"},
               {"data\\T\\a.tpl", "a"}});
    const std::string mine = Lines({"[General]", "Name=Mine", "[Preferences]", "TabWidth=2"});
    WriteHost({{"Tessaly.exe", kHostExe},
               {"Preferences\\Default\\Standard.ini", kStandardSet},
               {"Preferences\\" + User + "\\Mine.ini", mine}});
    // Another folder than the registered one.
    const std::string other = Root + "other host";
    // The same files in another folder, so the test can tell which folder the run used.
    WriteTree(other, {{"Tessaly.exe", kHostExe},
                      {"Preferences\\Default\\Standard.ini", kStandardSet},
                      {"Preferences\\" + User + "\\Mine.ini", mine}});
    // The answer file names the other folder, the templates item only, and the set mine in
    // lowercase.
    WriteTree(Root,
              {{"in.inf", Lines({"[Setup]", "Dir=" + other, "Items=templates", "Sets=mine"})}});

    const TWizardWindow wizard =
        OpenWizard("Tessaly language pack - Deutsch",
                   "/LOADINF=\"" + Root + "in.inf\" /SAVEINF=\"" + Root + "out.inf\"");
    // Dir from the answer file replaces the registered folder.
    EXPECT_EQ(WindowText(wizard.Edit()), other);
    Go(wizard, "Next", 2);
    // The manual could be installed but is not among the answer file's items, so it is enabled and
    // unchecked.
    EXPECT_EQ(wizard.Items(), (std::vector<std::string>{"[ ] Users guide", "[x] Template files",
                                                        "[-] Reports", "[-] Preferences"}));
    Go(wizard, "Next", 3);
    {
        const auto list = wizard.SetList();
        ASSERT_NE(list, nullptr);
        // Sets=mine checked Mine although written in lowercase, and left Standard unchecked.
        EXPECT_EQ(list->Entries(), (std::vector<std::string>{"[ ] Standard", "[x] Mine"}));
        // The user also checks Standard, which the saved answers must show.
        list->SetChecked(0, true);
    }
    EXPECT_FALSE(FileExists(Root + "out.inf")); // not before Finish
    Finish(wizard);
    CloseWizard(wizard);
    // Dir and Items come back as given, and Sets lists both checked sets in list order, joined by
    // a semicolon.
    EXPECT_EQ(ReadFile(Root + "out.inf"),
              Lines({"[Setup]", "Dir=" + other, "Items=templates", "Sets=Standard;Mine"}));
    // Only the template folder went into German; the unchecked manual is not there.
    EXPECT_EQ(ReadTree(other + "\\German"), (TTree{{"T\\", ""}, {"T\\a.tpl", "a"}}));
    EXPECT_EQ(
        ReadFile(other + "\\Preferences\\" + User + "\\Mine.ini"),
        Lines({"[General]", "Name=Mine", "[Preferences]", "Language=German.lang", "TabWidth=2"}));
    // Nothing went into the registered host folder.
    EXPECT_FALSE(FileExists(Host + "\\German.lang"));
}

// The host that runs while Finish starts the run: Setup names it and, at the user's word,
// closes it, installs, and starts it again; one that will not close is named, and Cancel then
// leaves everything as it was.
TEST_F(TScenarioTest, ProgramsThatUseTheHostsFilesAreClosedAtTheUsersWord) {
    const std::string language = Scrambled(LanguageText(GermanHeader()));
    WritePack("DataDir=data\r\n", {{"data\\German.lang", language}});
    const std::string running =
        "These programs use files that Setup is about to change: Tessaly.exe. Yes: Setup closes "
        "them and goes on. No: look again, after you have closed them. Cancel: change nothing.";
    const std::string host = Host + "\\Tessaly.exe";
    // The same steps twice: a host that closes when asked, and one started with /REFUSE that
    // stays.
    for (const bool refuses : {false, true}) {
        SCOPED_TRACE(refuses ? "refuses" : "closes");
        WriteHost({{"Preferences\\Default\\Standard.ini", kStandardSet}});
        // The test host executable is copied to Host's Tessaly.exe, so a program that really runs
        // holds the host's name.
        ASSERT_TRUE(CopyFileA(("Z:" + std::string(TEST_HOST)).c_str(), host.c_str(), FALSE));
        // The tree before the run, which the refusing case must leave untouched.
        const TTree before = ReadTree(Host);
        // The host runs from Host before the wizard opens, so Setup finds it when Finish starts
        // the run.
        TSetupProcess tessaly(host, refuses ? "/REFUSE" : "");

        const TWizardWindow wizard = OpenWizard("Tessaly language pack - Deutsch");
        Go(wizard, "Next", 2);
        Go(wizard, "Next", 3);
        wizard.Press("Finish");
        // The next message box, once the one answered before has gone.
        HWND box = nullptr;
        // Waits first for the answered box to disappear, so WaitForMessageBox does not find the
        // same window again, and then for the next one.
        const auto nextBox = [&] {
            if (box) {
                EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }));
            }
            box = Setup->WaitForMessageBox(60);
            return box;
        };
        nextBox();
        ASSERT_NE(box, nullptr);
        // Yes asks Setup to close the host and go on.
        EXPECT_EQ(AnswerMessageBox(box, IDYES), running);
        nextBox();
        ASSERT_NE(box, nullptr);
        if (refuses) {
            // The host refused, so Setup says so and then asks the first question again; Cancel
            // there goes back to page 3 with nothing changed.
            EXPECT_EQ(AnswerMessageBox(box), "These programs did not close: Tessaly.exe.");
            nextBox();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(AnswerMessageBox(box, IDCANCEL), running);
            EXPECT_TRUE(WaitFor([&] { return wizard.Page() == 3; }));
            EXPECT_TRUE(tessaly.Running());
            EXPECT_EQ(ReadTree(Host), before);
            // Close on page 3 ends the program as cancelled; continue skips the checks that need a
            // closed host.
            wizard.Press("Close");
            EXPECT_EQ(Setup->WaitForExit(), std::optional<DWORD>(kExitCancelled));
            continue;
        }
        // The run has ended with the host closed; it starts again at the user's word.
        EXPECT_EQ(AnswerMessageBox(box, IDYES),
                  "Setup closed programs before it changed their files. Start them again?");
        // The first host was closed before its files changed.
        EXPECT_FALSE(tessaly.Running());
        EXPECT_EQ(wizard.Log(), Joined({Host + "\\German.lang", "", "Done"}));
        // Yes started the host again, and its window class shows that it runs.
        EXPECT_TRUE(WaitFor([] { return FindWindowA("TessalyTestHost", nullptr) != nullptr; }));
        CloseWizard(wizard);
        // The default set got its Language key while the host was closed.
        EXPECT_EQ(ReadFile(Host + "\\Preferences\\Default\\Standard.ini"),
                  Lines({"[General]", "Name=Standard", "[Preferences]", "Language=German.lang",
                         "TabWidth=2"}));
        // The new host: asked to close as the run did.
        PostMessageA(FindWindowA("TessalyTestHost", nullptr), WM_CLOSE, 0, 0);
        // Waits for the window to go, so the next case or the test's end finds no host running.
        EXPECT_TRUE(WaitFor([] { return FindWindowA("TessalyTestHost", nullptr) == nullptr; }));
    }
}

TEST_F(TScenarioTest, UnreadableSetWhileTheListIsBuilt) {
    const std::string language = Scrambled(LanguageText(GermanHeader()));
    WritePack("DataDir=data\r\n", {{"data\\German.lang", language}});
    // Locked.ini is a default set, held open while page 3's list is built.
    const std::string locked = Host + "\\Preferences\\Default\\Locked.ini";
    WriteHost({{"Tessaly.exe", kHostExe},
               {"Preferences\\Default\\Locked.ini", kStandardSet},
               {"Preferences\\Default\\Standard.ini", kStandardSet}});

    const TWizardWindow wizard = OpenWizard("Tessaly language pack - Deutsch");
    Go(wizard, "Next", 2);
    std::string message;
    {
        // The hold lasts until the message box is answered, so Locked.ini cannot be read while the
        // list is built.
        const THeldFile held(locked);
        wizard.Press("Next");
        const HWND box = Setup->WaitForMessageBox();
        ASSERT_NE(box, nullptr);
        message = AnswerMessageBox(box);
    }
    // The message names the file that could not be read.
    EXPECT_NE(message.find(locked), std::string::npos) << message;
    ASSERT_TRUE(WaitFor([&] { return wizard.Page() == 3; }));
    std::vector<std::string> entries = wizard.SetList()->Entries();
    // Sorted first, so the check does not rest on the list's order; the unreadable set appears as
    // ? and unchecked.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"[ ] ?", "[x] Standard"}));
    Finish(wizard);
    EXPECT_EQ(wizard.Log(), Joined({Host + "\\German.lang", "", "Done"}));
    CloseWizard(wizard);

    const std::string changed = Lines(
        {"[General]", "Name=Standard", "[Preferences]", "Language=German.lang", "TabWidth=2"});
    // Unchecked, the unreadable set stays as written.
    EXPECT_EQ(ReadFile(locked), kStandardSet);
    EXPECT_EQ(ReadFile(Host + "\\Preferences\\Default\\Standard.ini"), changed);
    ExpectOnlyUserDataFolderAdded();
}

// A read-only preference set cannot be replaced: the save fails after the items were copied,
// the failure is shown and logged, and the wizard can still be closed.
TEST_F(TScenarioTest, ReadOnlySetIsNotSaved) {
    const std::string language = Scrambled(LanguageText(GermanHeader()));
    // The manual replaces an existing German\Handbuch.txt, so taking the run back has a file to
    // restore.
    WritePack("DataDir=data\r\nManual=Handbuch.txt\r\n",
              {{"data\\German.lang", language}, {"data\\Handbuch.txt", "neu"}});
    const std::string set = Host + "\\Preferences\\Default\\Standard.ini";
    WriteHost({{"Tessaly.exe", kHostExe},
               {"German\\Handbuch.txt", "alt"},
               {"Preferences\\Default\\Standard.ini", kStandardSet}});
    // Read-only, the set cannot be replaced, and the save fails after the language file and the
    // manual were copied.
    SetAttributes(set, FILE_ATTRIBUTE_READONLY);

    const TWizardWindow wizard = OpenWizard("Tessaly language pack - Deutsch");
    Go(wizard, "Next", 2);
    Go(wizard, "Next", 3);
    wizard.Press("Finish");
    const HWND box = Setup->WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    const std::string message = AnswerMessageBox(box);
    // The failure message names the set.
    EXPECT_NE(message.find(set), std::string::npos) << message;
    // The Close button turns enabled once the run has taken back its steps.
    ASSERT_TRUE(WaitFor([&] {
        const HWND close = wizard.Button("Close");
        return close && IsEnabled(close);
    }));
    // Everything the run did is taken back, step by step.
    EXPECT_EQ(wizard.Log(), Joined({Host + "\\German.lang", Host + "\\German\\Handbuch.txt",
                                    "Preference set not saved: " + message,
                                    "Restored \"" + Host + "\\German\\Handbuch.txt\"",
                                    "Removed \"" + Host + "\\German.lang\"",
                                    "The installation was taken back."}));
    CloseWizard(wizard, kExitSetNotSaved);

    // The set keeps its read-only attribute after the run.
    EXPECT_EQ(GetFileAttributesA(set.c_str()) & FILE_ATTRIBUTE_READONLY,
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    // The old manual is back and German.lang is gone; nothing else differs from before the run.
    EXPECT_EQ(ReadTree(Host), (TTree{{"Tessaly.exe", kHostExe},
                                     {"German\\", ""},
                                     {"German\\Handbuch.txt", "alt"},
                                     {"Preferences\\", ""},
                                     {"Preferences\\Default\\", ""},
                                     {"Preferences\\Default\\Standard.ini", kStandardSet}}));
    ExpectOnlyUserDataFolderAdded();
}

TEST_F(TScenarioTest, SetHeldOpenDuringTheSaveFailsAfterItsRetries) {
    const std::string language = Scrambled(LanguageText(GermanHeader()));
    WritePack("DataDir=data\r\n", {{"data\\German.lang", language}});
    const std::string set = Host + "\\Preferences\\Default\\Standard.ini";
    WriteHost({{"Tessaly.exe", kHostExe}, {"Preferences\\Default\\Standard.ini", kStandardSet}});

    const TWizardWindow wizard = OpenWizard("Tessaly language pack - Deutsch");
    Go(wizard, "Next", 2);
    Go(wizard, "Next", 3);
    std::string message;
    {
        // Held from before Finish until the message is answered, so each attempt to save the set
        // meets the held file.
        const THeldFile held(set, true); // readable, but it cannot be replaced
        wizard.Press("Finish");
        const HWND box = Setup->WaitForMessageBox();
        ASSERT_NE(box, nullptr);
        message = AnswerMessageBox(box);
    }
    EXPECT_NE(message.find(set), std::string::npos) << message;
    ASSERT_TRUE(WaitFor([&] {
        const HWND close = wizard.Button("Close");
        return close && IsEnabled(close);
    }));
    // No manual in this pack, so only the language file is removed again.
    EXPECT_EQ(wizard.Log(), Joined({Host + "\\German.lang", "Preference set not saved: " + message,
                                    "Removed \"" + Host + "\\German.lang\"",
                                    "The installation was taken back."}));
    CloseWizard(wizard, kExitSetNotSaved);

    // The host tree equals its state before the run.
    EXPECT_EQ(ReadTree(Host), (TTree{{"Tessaly.exe", kHostExe},
                                     {"Preferences\\", ""},
                                     {"Preferences\\Default\\", ""},
                                     {"Preferences\\Default\\Standard.ini", kStandardSet}}));
    ExpectOnlyUserDataFolderAdded();
}

// The user goes to page 3 with the registered host, back to page 1, types another host folder,
// opens the folder dialog and cancels it, and installs into the typed folder.
TEST_F(TScenarioTest, EditedHostFolderWithBackAndNext) {
    const std::string language = Scrambled(LanguageText(GermanHeader()));
    WritePack("DataDir=data\r\n", {{"data\\German.lang", language}});
    const TTree registered = {{"Tessaly.exe", kHostExe},
                              {"Preferences\\", ""},
                              {"Preferences\\Default\\", ""},
                              {"Preferences\\Default\\Standard.ini", kStandardSet}};
    // The registered host, whose list shows only Standard.
    WriteHost(registered);
    const std::string other = Root + "other";
    const std::string big =
        Lines({"[General]", "Name=Big", "[Preferences]", "Language=English.lang"});
    // The typed folder has a default set Big and a user set Own, so the list on page 3 shows which
    // folder was read.
    WriteTree(other, {{"Tessaly.exe", kHostExe},
                      {"Preferences\\Default\\Big.ini", big},
                      {"Preferences\\" + User + "\\Own.ini", "[General]\r\nName=Own\r\n"}});

    const TWizardWindow wizard = OpenWizard("Tessaly language pack - Deutsch");
    Go(wizard, "Next", 2);
    Go(wizard, "Next", 3);
    EXPECT_EQ(wizard.SetList()->Entries(), std::vector<std::string>{"[x] Standard"});
    // Back twice to page 1, where the folder is typed.
    Go(wizard, "Back", 2);
    Go(wizard, "Back", 1);
    TypeInto(wizard.Edit(), other);
    EXPECT_EQ(WindowText(wizard.Edit()), other);

    wizard.Press("Browse");
    HWND dialog = nullptr;
    // The folder dialog is found among Setup's windows by the standard dialog class #32770 and its
    // caption.
    ASSERT_TRUE(WaitFor([&] {
        for (HWND window : Setup->Windows())
            if (ClassOf(window) == "#32770" && WindowText(window) == "Select directory")
                dialog = window;
        return dialog != nullptr;
    }));
    // Cancelled, the dialog leaves the typed folder as it is.
    Press(GetDlgItem(dialog, IDCANCEL));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
    EXPECT_EQ(WindowText(wizard.Edit()), other);

    // Next now reads the sets from the typed folder, not the registered one.
    Go(wizard, "Next", 2);
    Go(wizard, "Next", 3);
    EXPECT_EQ(wizard.SetList()->Entries(), (std::vector<std::string>{"[x] Big", "[ ] Own"}));
    Finish(wizard);
    EXPECT_EQ(wizard.Log(), Joined({other + "\\German.lang", "", "Done"}));
    CloseWizard(wizard);

    // The registered host is unchanged; the run went into the typed folder.
    EXPECT_EQ(ReadTree(Host), registered);
    // Big's Language changes to German.lang; Own was not checked and stays as written.
    EXPECT_EQ(ReadTreeAfterRun(other),
              (TTree{{"Tessaly.exe", kHostExe},
                     {"German.lang", language},
                     {"Preferences\\", ""},
                     {"Preferences\\Default\\", ""},
                     {"Preferences\\Default\\Big.ini",
                      Lines({"[General]", "Name=Big", "[Preferences]", "Language=German.lang"})},
                     {"Preferences\\" + User + "\\", ""},
                     {"Preferences\\" + User + "\\Own.ini", "[General]\r\nName=Own\r\n"}}));
    ExpectOnlyUserDataFolderAdded();
}

// Cancel on the progress page while the run copies many files, answered from here: Yes stops
// the run and takes back everything it did, and the program ends with 5; No lets it go on to its
// end.
TEST_F(TScenarioTest, CancelWhileTheRunWorks) {
    const std::string language = Scrambled(LanguageText(GermanHeader()));
    // Enough files that the run still copies when the question is asked.
    const int templates = 4000;
    TTree pack = {{"data\\German.lang", language}, {"data\\Handbuch.txt", "neu"}};
    TTree copies = {
        {"German.lang", language}, {"German\\Handbuch.txt", "neu"}, {"German\\Vorlagen\\", ""}};
    // Spread over 20 folders f0 to f19, each file 4096 bytes of one letter: file 27 is f7\t27.tpl,
    // filled with b.
    for (int i = 0; i < templates; ++i) {
        const std::string folder = "Vorlagen\\f" + std::to_string(i % 20) + "\\";
        const std::string file = folder + "t" + std::to_string(i) + ".tpl";
        const std::string bytes = std::string(4096, static_cast<char>('a' + i % 26));
        pack["data\\" + file] = bytes;
        // copies holds what a finished run adds under German, folder keys included.
        copies["German\\" + folder] = "";
        copies["German\\" + file] = bytes;
    }
    WritePack(Lines({"[Setup]", "DataDir=data", "Manual=Handbuch.txt", "Templates=Vorlagen"}),
              pack);
    const std::string mineSet = "Preferences\\" + User + "\\Mine.ini";
    const std::string mine =
        Lines({"[General]", "Name=Mine", "[Preferences]", "Language=English.lang"});
    const TTree host = {
        {"Tessaly.exe", kHostExe},           {"German\\", ""},
        {"German\\Handbuch.txt", "alt"},     {"Preferences\\", ""},
        {"Preferences\\Default\\", ""},      {"Preferences\\Default\\Standard.ini", kStandardSet},
        {"Preferences\\" + User + "\\", ""}, {mineSet, mine},
    };
    // installed is the host tree after a finished run: the copies laid over it, and both sets with
    // German.lang.
    TTree installed = host;
    for (const auto& [path, bytes] : copies)
        installed[path] = bytes;
    installed["Preferences\\Default\\Standard.ini"] = Lines(
        {"[General]", "Name=Standard", "[Preferences]", "Language=German.lang", "TabWidth=2"});
    // Mine is checked in each case below, so its Language changes too.
    installed[mineSet] = Lines({"[General]", "Name=Mine", "[Preferences]", "Language=German.lang"});

    // Yes stops the run and takes it back, leaving the host as before; No lets it finish.
    const struct {
        const char* Answer;
        int Button;
        DWORD ExitCode;
        bool Installed;
    } cases[] = {
        {"Yes", IDYES, kExitCancelled, false},
        {"No", IDNO, kExitInstalled, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Answer);
        // Each case starts from the same host and an empty per-user folder.
        RemoveTree(Host);
        RemoveTree(UserData);
        WriteHost(host);
        const TWizardWindow wizard = OpenWizard("Tessaly language pack - Deutsch");
        Go(wizard, "Next", 2);
        Go(wizard, "Next", 3);
        // SetList makes a new view object on each call; Mine is checked through one and the result
        // read through another.
        wizard.SetList()->SetChecked(1, true);
        ASSERT_EQ(wizard.SetList()->Entries(),
                  (std::vector<std::string>{"[x] Standard", "[x] Mine"}));
        Go(wizard, "Finish", 4);
        // Once the run copies the template tree, the page's button still offers to cancel.
        const std::string head = Joined(
            {Host + "\\German.lang", Host + "\\German\\Handbuch.txt", Host + "\\Vorlagen\\ ..."});
        // Waits until the log reaches the template line, so Cancel is pressed while the copy runs.
        ASSERT_TRUE(WaitFor([&] { return wizard.Log().substr(0, head.size()) == head; }));
        wizard.Press("Cancel");
        const HWND box = Setup->WaitForMessageBox();
        ASSERT_NE(box, nullptr);
        // While the question is up the run waits: its progress stands still for as long as the
        // user takes, so a late Yes still finds it able to stop.
        // The bar shows the run's progress a timer tick late, so it is read once it has caught
        // up with the step where the run waits.
        const HWND bar = FindControl(wizard.Handle(), PROGRESS_CLASSA);
        ASSERT_NE(bar, nullptr);
        // One second for the bar to catch up; a second reading two seconds later must match the
        // first.
        Sleep(1000);
        const LRESULT position = SendMessageA(bar, PBM_GETPOS, 0, 0);
        Sleep(2000);
        EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), position);
        EXPECT_EQ(AnswerMessageBox(box, c.Button), "Stop the installation and undo its changes?");
        // Taking back thousands of files can take long, so this wait is given 120.
        ASSERT_TRUE(WaitFor(
            [&] {
                const HWND close = wizard.Button("Close");
                return close && IsEnabled(close);
            },
            120));
        const std::string log = wizard.Log();
        EXPECT_EQ(log.substr(0, head.size()), head);
        if (c.Installed) {
            // No lets the run go on to its end: the log is the head, an empty line and Done.
            EXPECT_EQ(log, head + "\r\n\r\nDone");
        } else {
            // The old manual back, the language file and every template copied so far gone,
            // then the folders, the last the template tree's own.
            const std::string end = "\r\nRemoved \"" + Host +
                                    "\\German\\Vorlagen\"\r\nThe installation was taken back.";
            // The log must hold more than the head and the end together, so both can be checked
            // without overlapping.
            ASSERT_GT(log.size(), head.size() + end.size());
            EXPECT_EQ(log.substr(log.size() - end.size()), end);
            // Each line is searched with its CRLFs, so a longer path with the same start does not
            // match.
            for (const std::string& line :
                 {"\r\nRestored \"" + Host + "\\German\\Handbuch.txt\"\r\n",
                  "\r\nRemoved \"" + Host + "\\German.lang\"\r\n"})
                EXPECT_NE(log.find(line), std::string::npos) << line;
        }
        CloseWizard(wizard, c.ExitCode);

        // A finished run matches installed; a stopped one leaves the host exactly as written.
        if (c.Installed)
            EXPECT_EQ(ReadTreeAfterRun(Host), installed);
        else
            EXPECT_EQ(ReadTree(Host), host);
        ExpectOnlyUserDataFolderAdded();
        // Setup is released before the next case opens another wizard.
        Setup.reset();
    }
}

} // namespace
