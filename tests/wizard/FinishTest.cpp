/*
 * Tests what pressing SpeedButton4 on the preference-set page does: run the installation, report
 * through ExitCode, message boxes and the InfoText page, and mirror that page into a log file. The
 * fixture writes a pack with a guide and a default preference set, points the host folder at the
 * test's host and presses both Next buttons, so each test starts on the preference-set page.
 * RecreateFormLoggingTo replaces the form with one built from a TWizardStart whose Log is set. The
 * log file is then expected to equal the page text converted to UTF-8 plus one closing CRLF.
 */
#include "WizardFixture.h"

#include "common/CodePage.h"
#include "common/Text.h"
#include "install/AppPaths.h"
#include "options/SetupOptions.h"
#include "ui/Application.h"
#include "wizard/LogFile.h"

namespace {

// The form, as a type of its own for the tests of Finish.
class TWatchedForm : public TSetupForm {
  public:
    using TSetupForm::TSetupForm;
};

// Every test starts here on the preference-set page, with the single set written to SetPath listed
// (the first test asserts a count of 1).
class TFinishTest : public TWizardTest {
  protected:
    void SetUp() override {
        TWizardTest::SetUp();
        WritePack("DataDir=data\r\nManual=guide.txt\r\n");
        WriteFile(Data + "guide.txt", "guide");
        WriteFile(SetPath, "[General]\r\nName=Std\r\n[Preferences]\r\nLanguage=English.lang\r\n");
        Form = std::make_unique<TWatchedForm>();
        Form->PathEdit.SetText(Host);
        Press(Form->NextBtn1);
        Press(Form->NextBtn2);
    }
    TWatchedForm& Watched() { return static_cast<TWatchedForm&>(*Form); }
    // A new form that writes its progress lines to Log as well.
    void RecreateFormLoggingTo(TLogFile& Log) {
        TWizardStart start;
        start.Log = &Log;
        // The old form is destroyed before the new one is built, so two forms never exist at once.
        Form.reset();
        Form = std::make_unique<TWatchedForm>(start);
    }

    // The default preference set that the run rewrites; it starts with Language=English.lang.
    const std::string SetPath = AppDir() + "host\\Preferences\\Default\\std.ini";
};

TEST_F(TFinishTest, FinishRunsTheInstallationAndThenEnablesClose) {
    ASSERT_EQ(Form->PrefSetsList.Count(), 1);
    // Before the run the exit code still reports a cancel, so closing now would count as
    // cancelled.
    EXPECT_EQ(Form->ExitCode, kExitCancelled);
    Press(Form->SpeedButton4);
    // While the run works the button offers to cancel it.
    ASSERT_TRUE(Form->Installing());
    EXPECT_TRUE(Form->CloseBtnX.Enabled());
    EXPECT_EQ(Form->CloseBtnX.Caption(), "Cancel");
    WaitForInstallation();
    EXPECT_EQ(Form->ExitCode, kExitInstalled);

    EXPECT_TRUE(Boxes->Texts().empty());
    EXPECT_EQ(Form->PageControl.ActivePage(), &Form->TabSheet4);
    EXPECT_TRUE(Form->CloseBtnX.Enabled());
    EXPECT_EQ(Form->CloseBtnX.Caption(), "Close");
    EXPECT_TRUE(FileExists(Host + "\\German.lang"));
    EXPECT_EQ(ReadFile(Host + "\\German\\guide.txt"), "guide");
    EXPECT_EQ(ReadFile(SetPath),
              "[General]\r\nName=Std\r\n[Preferences]\r\nLanguage=German.lang\r\n");
    // The log starts with the run's first line and ends with the closing message.
    const std::string log = Form->InfoText.Text();
    EXPECT_FALSE(StartsWith(log, "\r\n")) << log;
    EXPECT_NE(log.find("German.lang"), std::string::npos) << log;
    // The last 8 characters are two CRLFs (4) and "Done" (4): an empty line before the closing
    // message.
    EXPECT_EQ(log.substr(log.size() - 8), "\r\n\r\nDone") << log;

    Press(Form->CloseBtnX);
    // After the run, Close ends the program through a quit request.
    EXPECT_TRUE(QuitRequested());
}

TEST_F(TFinishTest, SaveFailureIsShownLoggedAndCloseStaysPossible) {
    {
        // The run has to end inside this block, while the file is held; leaving the block releases
        // it, so the reads below see the untouched file.
        const THeldFile held(SetPath, true); // readable, but it cannot be replaced
        Press(Form->SpeedButton4);
        WaitForInstallation();
    }
    EXPECT_EQ(Form->ExitCode, kExitSetNotSaved);
    const std::vector<std::string> texts = Boxes->Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("std.ini"), std::string::npos) << texts[0];
    const std::string log = Form->InfoText.Text();
    EXPECT_NE(log.find(texts[0]), std::string::npos) << log;
    // A failed save ends the log without the closing message.
    EXPECT_EQ(log.find("Done"), std::string::npos) << log;
    EXPECT_EQ(ReadFile(SetPath),
              "[General]\r\nName=Std\r\n[Preferences]\r\nLanguage=English.lang\r\n");
    EXPECT_TRUE(Form->CloseBtnX.Enabled());
}

TEST_F(TFinishTest, LogFileHoldsThePagesLinesAndAFailedCopyGivesExitCode2) {
    // The pack is rewritten with a file that does not exist, so copying fails, and with a
    // translated closing message holding a non-ASCII byte, which checks the UTF-8 conversion of
    // the log.
    WritePack("DataDir=data\r\nManual=guide.txt\r\nFiles=missing.txt\r\n[Translations]\r\n"
              "DONE=Fertig \xE4\r\n");
    const std::string logPath = AppDir() + "finish log.txt";
    {
        TLogFile log;
        log.Open(logPath);
        RecreateFormLoggingTo(log);
        Form->PathEdit.SetText(Host);
        Press(Form->NextBtn1);
        Press(Form->NextBtn2);
        EXPECT_EQ(ReadFile(logPath), ""); // nothing before Finish
        Press(Form->SpeedButton4);
        WaitForInstallation();
        EXPECT_EQ(Form->ExitCode, kExitRunFailed);
    }
    // The TLogFile has been destroyed at the end of the block above, so the log file is complete
    // when it is read here.
    const std::string page = Form->InfoText.Text();
    EXPECT_NE(page.find("missing.txt"), std::string::npos) << page;
    EXPECT_EQ(ReadFile(logPath), AnsiToUtf8(page) + "\r\n");
    // 12 characters: two CRLFs (4), "Fertig " (7) and the one non-ASCII byte (1), the translation
    // taking the place of "Done".
    EXPECT_EQ(page.substr(page.size() - 12), "\r\n\r\nFertig \xE4");
    RemoveTree(logPath);
}

TEST_F(TFinishTest, LogFileFollowsThePageLineForLine) {
    const std::string logPath = AppDir() + "lines log.txt";
    // Each run is a list of ShowInfo calls, text and same-line flag; the texts include empty
    // lines, embedded CRLF, lone CR and LF, and a non-ASCII byte.
    const std::vector<std::vector<std::pair<std::string, bool>>> runs = {
        {{"", false}, {"Done", false}},
        {{"a", false}, {"b", true}, {"", false}, {"c\r\nd", false}, {"e\rf\n", true}},
        {{"", false}, {"x", true}, {"\xE9", false}},
    };
    for (const auto& run : runs) {
        {
            TLogFile log;
            log.Open(logPath);
            RecreateFormLoggingTo(log);
            // Only this run's lines may be on the page, so that page and log can be compared
            // whole.
            Form->InfoText.Clear();
            for (const auto& [text, sameLine] : run)
                Form->ShowInfo(text, sameLine);
        }
        EXPECT_EQ(ReadFile(logPath), AnsiToUtf8(Form->InfoText.Text()) + "\r\n");
    }
    RemoveTree(logPath);
}

} // namespace
