#include "WizardFixture.h"

#include "common/Text.h"
#include "install/AppPaths.h"
#include "ui/Application.h"

namespace {

// The form with a record of CloseBtnX's state at each progress line.
class TWatchedForm : public TSetupForm {
  public:
    void ShowInfo(const std::string& Text, bool SameLine) override {
        CloseEnabledWhileRunning = CloseEnabledWhileRunning || CloseBtnX.Enabled();
        TSetupForm::ShowInfo(Text, SameLine);
    }
    bool CloseEnabledWhileRunning = false;
};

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

    const std::string SetPath = AppDir() + "host\\Preferences\\Default\\std.ini";
};

TEST_F(TFinishTest, FinishRunsTheInstallationAndThenEnablesClose) {
    ASSERT_EQ(Form->PrefSetsList.Count(), 1);
    Press(Form->SpeedButton4);
    WaitForInstallation();

    EXPECT_TRUE(Boxes->Texts().empty());
    EXPECT_EQ(Form->PageControl.ActivePage(), &Form->TabSheet4);
    EXPECT_FALSE(Watched().CloseEnabledWhileRunning);
    EXPECT_TRUE(Form->CloseBtnX.Enabled());
    EXPECT_TRUE(FileExists(Host + "\\German.lang"));
    EXPECT_EQ(ReadFile(Host + "\\German\\guide.txt"), "guide");
    EXPECT_EQ(ReadFile(SetPath),
              "[General]\r\nName=Std\r\n[Preferences]\r\nLanguage=German.lang\r\n");
    // The log starts with the run's first line and ends with the closing message.
    const std::string log = Form->InfoText.Text();
    EXPECT_FALSE(StartsWith(log, "\r\n")) << log;
    EXPECT_NE(log.find("German.lang"), std::string::npos) << log;
    EXPECT_EQ(log.substr(log.size() - 8), "\r\n\r\nDone") << log;

    Press(Form->CloseBtnX);
    EXPECT_TRUE(QuitRequested());
}

TEST_F(TFinishTest, SaveFailureIsShownLoggedAndCloseStaysPossible) {
    {
        const THeldFile held(SetPath, true); // readable, but it cannot be replaced
        Press(Form->SpeedButton4);
        WaitForInstallation();
    }
    const std::vector<std::string> texts = Boxes->Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("std.ini"), std::string::npos) << texts[0];
    const std::string log = Form->InfoText.Text();
    EXPECT_NE(log.find(texts[0]), std::string::npos) << log;
    EXPECT_EQ(log.find("Done"), std::string::npos) << log;
    EXPECT_EQ(ReadFile(SetPath),
              "[General]\r\nName=Std\r\n[Preferences]\r\nLanguage=English.lang\r\n");
    EXPECT_TRUE(Form->CloseBtnX.Enabled());
}

} // namespace
