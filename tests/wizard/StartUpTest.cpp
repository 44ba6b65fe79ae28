#include "WizardFixture.h"

#include "options/SetupOptions.h"

#include "common/CodePage.h"
#include "common/SetupError.h"
#include "install/AppPaths.h"
#include "install/RunJournal.h"
#include "pack/ProgressTexts.h"
#include "translations/Translations.h"
#include "ui/Application.h"
#include "wizard/LogFile.h"

namespace {

TEST_F(TWizardTest, StartUpTakesKeysTextsAndItemsFromThePack) {
    WriteSetupIni("[Setup]\r\n"
                  "DataDir=data\r\n"
                  "Title=Tessaly Sprachpaket\r\n"
                  "Manual=guide.txt\r\n"
                  "Templates=\r\n"
                  "reports=Reports\r\n" // other letter case: not the key Reports
                  "[Translations]\r\n"
                  "MANUAL=&Handbuch...\r\n"
                  "PATHLABEL=Tessaly-&Ordner\r\n");
    WriteFile(
        Data + "German.lang",
        Scrambled(LanguageText({"Deutsch", "von Anna", "Tahoma,8"},
                               LanguageItem("SetupForm", "CopyTemplatesCheck", "&Vorlagen"))));
    TSetupForm& form = CreateForm();

    EXPECT_TRUE(Boxes->Texts().empty());
    EXPECT_FALSE(Application.Terminated);
    EXPECT_EQ(LanguageFileName, Data + "German.lang");
    EXPECT_EQ(form.Pack().DataDir, "data\\");
    struct TItem {
        TCheckBox& Box;
        const char* Caption;
        bool Offered;
    };
    const TItem items[] = {
        {form.ManualCheck, "Handbuch", true},     // setup.ini translation, cleaned
        {form.TemplatesCheck, "Vorlagen", false}, // language file translation, cleaned
        {form.ReportsCheck, "Reports", false},    // design caption
        {form.PrefsCheck, "Preferences", true},   // offered for the grid font alone
    };
    for (const TItem& item : items) {
        EXPECT_EQ(item.Box.Caption(), item.Caption);
        EXPECT_EQ(item.Box.Checked(), item.Offered) << item.Caption;
        EXPECT_EQ(item.Box.Enabled(), item.Offered) << item.Caption;
    }
    EXPECT_EQ(form.TitlePanel.Caption(), "Tessaly Sprachpaket");
    EXPECT_EQ(form.languagePanel.Caption(), "Deutsch");
    EXPECT_EQ(form.SubTitlePanel.Caption(), "von Anna");
    EXPECT_EQ(form.PathEditLabel.Caption(), "Tessaly-&Ordner"); // not cleaned
    EXPECT_EQ(form.ItemListLabel.Caption(), "Select the translated items you want to install");
    EXPECT_EQ(form.PreferenceSetLabel.Caption(), "Preference sets");
    EXPECT_EQ(form.Caption(), "Tessaly Sprachpaket - Deutsch");
    EXPECT_EQ(form.PageControl.ActivePage(), &form.TabSheet1);
    EXPECT_EQ(form.PathEdit.Text(), ""); // nothing registered: the design text goes
}

TEST_F(TWizardTest, LanguageFileSearchInTheDataFolder) {
    struct TCase {
        const char* Name;
        const char* SetupIni;
        std::string Entry; // the file (or folder, ending in "\") that the case makes
        DWORD Attributes;
        bool Found;
        const char* Language; // languagePanel when found
    };
    const TCase cases[] = {
        {"trailing backslash", "DataDir=data\\\r\n", Data + "German.lang", 0, true, "Deutsch"},
        {"no DataDir", "Manual=guide.txt\r\n", AppDir() + "Beside.lang", 0, true, "Deutsch"},
        // A folder cannot be loaded as a language file: the search passes over it.
        {"folder named .lang", "DataDir=data\r\n", Data + "German.lang\\", 0, false, ""},
        {"hidden file", "DataDir=data\r\n", Data + "German.lang", FILE_ATTRIBUTE_HIDDEN, false, ""},
        {"only a .txt language", "DataDir=data\r\n", Data + "German.txt", 0, false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        WriteSetupIni(c.SetupIni);
        if (c.Entry.back() == '\\') {
            CreateDirectoryA(Data.c_str(), nullptr);
            CreateDirectoryA(c.Entry.c_str(), nullptr);
        } else {
            WriteFile(c.Entry, Scrambled(LanguageText({"Deutsch", "Anna"})));
        }
        if (c.Attributes)
            SetFileAttributesA(c.Entry.c_str(), c.Attributes);
        TSetupForm& form = CreateForm();

        EXPECT_EQ(Application.Terminated, !c.Found);
        EXPECT_EQ(QuitRequested(), !c.Found);
        EXPECT_EQ(form.ExitCode, c.Found ? kExitCancelled : kExitStartUpFailed);
        if (c.Found) {
            EXPECT_TRUE(Boxes->Texts().empty());
            EXPECT_EQ(form.languagePanel.Caption(), c.Language);
            EXPECT_EQ(form.Caption(), std::string("Tessaly language pack - ") + c.Language);
        } else {
            EXPECT_EQ(Boxes->Texts(), std::vector<std::string>{"Language file not found!"});
            EXPECT_EQ(form.Caption(), "Tessaly Language pack"); // start-up stopped
        }
        RemoveTree(c.Entry);
        TearDown();
    }
}

// A language file that gives neither a language name nor an item would install a language the
// host cannot show: start-up ends with a message of its own, and the log file says which file.
TEST_F(TWizardTest, LanguageFileOfNoUseEndsStartUpWithItsOwnMessage) {
    const std::string item = LanguageItem("TessalyForm", "FileMenu", "&Datei");
    const struct {
        const char* Name;
        std::string SetupIni;
        std::string Bytes;   // of data\German.lang
        const char* Message; // none: start-up goes on
    } cases[] = {
        {"garbage", "DataDir=data\r\n", Scrambled("garbage\r\nno header\r\n"),
         "Language file damaged!"},
        {"empty", "DataDir=data\r\n", "", "Language file damaged!"},
        {"cut short", "DataDir=data\r\n", Scrambled(":"), "Language file damaged!"},
        {"message translated by setup.ini",
         "DataDir=data\r\n[Translations]\r\nLANGFILEDAMAGED=Sprachdatei besch\xE4"
         "digt!\r\n",
         "",
         "Sprachdatei besch\xE4"
         "digt!"},
        {"a language name only", "DataDir=data\r\n", Scrambled(":Deutsch\r\n"), nullptr},
        {"items only", "DataDir=data\r\n", Scrambled("\r\n" + item), nullptr},
    };
    const std::string logPath = AppDir() + "start-up test.log";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        WriteSetupIni(c.SetupIni);
        WriteFile(Data + "German.lang", c.Bytes);
        auto log = std::make_unique<TLogFile>();
        log->Open(logPath);
        TWizardStart start;
        start.Log = log.get();
        Form = std::make_unique<TSetupForm>(start);

        const bool fails = c.Message != nullptr;
        EXPECT_EQ(Application.Terminated, fails);
        EXPECT_EQ(QuitRequested(), fails);
        EXPECT_EQ(Form->ExitCode, fails ? kExitStartUpFailed : kExitCancelled);
        EXPECT_EQ(Boxes->Texts(),
                  fails ? std::vector<std::string>{c.Message} : std::vector<std::string>{});
        Form.reset();
        log.reset();
        EXPECT_EQ(ReadFile(logPath),
                  fails ? "The language file \"" + Data +
                              "German.lang\" gives neither a language name nor any item: it is "
                              "damaged, or no language file.\r\n"
                        : "");
        RemoveTree(logPath);
        TearDown();
    }
}

TEST_F(TWizardTest, UnreadableSetupIniIsReportedAndEndsTheProgram) {
    WriteFile(Data + "German.lang", Scrambled(LanguageText({"Deutsch", "Anna"})));
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "held open without sharing" : "missing");
        std::unique_ptr<THeldFile> held;
        if (exists) {
            WriteSetupIni("DataDir=data\r\n");
            held = std::make_unique<THeldFile>(AppDir() + "setup.ini");
        }
        Boxes = std::make_unique<TMessageBoxWatcher>();
        TSetupForm& form = CreateForm();

        const std::vector<std::string> texts = Boxes->Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(AppDir() + "setup.ini"), std::string::npos) << texts[0];
        EXPECT_TRUE(Application.Terminated);
        EXPECT_TRUE(QuitRequested());
        EXPECT_EQ(form.ExitCode, kExitStartUpFailed);
        EXPECT_FALSE(IsWindowVisible(form.Handle()));
        EXPECT_EQ(form.Caption(), "Tessaly Language pack"); // nothing after step 1 ran
        Form.reset(); // closing the main window asks to end the program as well
        QuitRequested();
        Application.Terminated = false;
    }
}

TEST_F(TWizardTest, HostFolderProposedFromTheRegisteredCommand) {
    WritePack("DataDir=data\r\n");
    {
        const TRegisteredCommand command(
            REG_SZ, std::string("\"C:\\Tessaly 5\\tessaly.exe\" \"%1\"\0", 30));
        EXPECT_EQ(CreateForm().PathEdit.Text(), "C:\\Tessaly 5");
    }
    {
        const TRegisteredCommand command(REG_SZ, std::string("C:\\tessaly.exe\0", 15));
        EXPECT_EQ(CreateForm().PathEdit.Text(), "C:");
    }
    EXPECT_TRUE(Boxes->Texts().empty());

    // A value that is not text: the standard error box, then the wizard works as designed.
    const TRegisteredCommand command(REG_DWORD, std::string(4, '\1'));
    TSetupForm& form = CreateForm();
    EXPECT_EQ(Boxes->Texts().size(), 1u);
    EXPECT_FALSE(Application.Terminated);
    EXPECT_EQ(form.PathEdit.Text(), "c:\\program files\\");
    EXPECT_EQ(form.PageControl.ActivePage(), &form.TabSheet1);
    EXPECT_EQ(form.Caption(), "Tessaly language pack - Deutsch");
}

// A run into the folder that start-up proposes that did not finish (its journal as a killed run
// leaves it) goes back before page 1 is used, with its lines in the progress log and the log
// file, and a message says so; a step that fails is said too, and the next start tries again.
TEST_F(TWizardTest, UnfinishedRunInTheProposedFolderIsTakenBackAtStartUp) {
    WritePack("DataDir=data\r\n");
    const std::string set = Host + "\\Preferences\\Default\\std.ini";
    const std::string readme = Host + "\\readme.txt", language = Host + "\\German.lang";
    const std::string folder = Host + "\\German", guide = folder + "\\guide.txt";
    const std::string setText = "[General]\r\nName=Std\r\n[Preferences]\r\nLanguage=x.lang\r\n";
    WriteFile(set, setText);
    WriteFile(readme, "old");
    TJournalPlan plan;
    plan.Files = {language, readme, guide};
    plan.InNewFolder = {false, false, true};
    plan.Folders = {folder};
    plan.Sets = {set};
    TRunJournal({Host, ""}).Begin(plan);
    WriteFile(language, "new");
    WriteFile(readme, "new");
    WriteFile(guide, "guide");
    WriteFile(set, "[General]\r\nName=Std\r\n[Preferences]\r\nLanguage=German.lang\r\n");
    const std::string taken = "An earlier installation into this folder did not finish. Its "
                              "changes have been taken back.";
    const std::string notTaken = "An earlier installation into this folder did not finish, and "
                                 "not all of its changes could be taken back. Setup tries again "
                                 "when it installs.";

    // The registered folder; the language file cannot be removed while another program holds it.
    const std::string command = "\"" + Host + "\\Tessaly.exe\" \"%1\"";
    const TRegisteredCommand registered(REG_SZ, std::string(command.c_str(), command.size() + 1));
    {
        const THeldFile held(language);
        TSetupForm& form = CreateForm();
        EXPECT_EQ(Boxes->Texts(), std::vector<std::string>{notTaken});
        EXPECT_EQ(form.InfoText.Text(),
                  UnfinishedRunLine(Host) + "\r\n" + RestoredLine(set) + "\r\n" +
                      RemovedLine(guide) + "\r\n" + RestoredLine(readme) + "\r\n" +
                      NotRemovedLine(language, SysErrorMessage(ERROR_SHARING_VIOLATION)) + "\r\n" +
                      RemovedLine(folder) + "\r\n" + TakenBackLine(1));
        EXPECT_EQ(form.PathEdit.Text(), Host);
        EXPECT_EQ(form.PageControl.ActivePage(), &form.TabSheet1);
        EXPECT_FALSE(Application.Terminated);
    }
    TJournalRecord record;
    EXPECT_EQ(ReadJournal({Host, ""}, record).State, TJournalRead::Valid);
    EXPECT_FALSE(record.Finished);

    // /DIR and /LOG, the later pages left until page 1 shows, as Setup.exe starts: the next
    // start takes back what is left, and the progress log (made early for it) holds the lines.
    const std::string logPath = AppDir() + "start-up log.txt";
    {
        TLogFile log;
        log.Open(logPath);
        TWizardStart start;
        start.HostDir = &Host;
        start.Log = &log;
        start.PagesAfterShow = true;
        Form.reset();
        Form = std::make_unique<TSetupForm>(start);
        Form->CreateLaterPages();
        EXPECT_EQ(Boxes->Texts(), (std::vector<std::string>{notTaken, taken}));
        EXPECT_EQ(Form->InfoText.Text(), UnfinishedRunLine(Host) + "\r\n" + RemovedLine(language) +
                                             "\r\n" + TakenBackLine(0));
    }
    EXPECT_EQ(ReadFile(logPath), AnsiToUtf8(Form->InfoText.Text()) + "\r\n");
    EXPECT_EQ(ReadFile(set), setText);
    EXPECT_EQ(ReadFile(readme), "old");
    EXPECT_FALSE(FileExists(language));
    EXPECT_EQ(GetFileAttributesA(folder.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(JournalFolder(Host).c_str()), INVALID_FILE_ATTRIBUTES);

    // Nothing left: the next start is a plain one.
    TSetupForm& form = CreateForm();
    EXPECT_EQ(Boxes->Texts().size(), 2u);
    EXPECT_EQ(form.InfoText.Text(), "InfoText");
    RemoveTree(logPath);
}

} // namespace
