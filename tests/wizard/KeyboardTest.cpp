// The wizard driven by keys alone: posted through the form's event loop, no mouse message.

#include "WizardFixture.h"

#include "common/Text.h"
#include "install/AppPaths.h"
#include "install/HostLocations.h"
#include "ui/Application.h"

namespace {

// Each test starts on page 1 of a shown and activated form, with the focus on its first control;
// the pack has a guide and a template, and two preference sets exist, so the set list gets two
// entries.
class TKeyboardTest : public TWizardTest {
  protected:
    void SetUp() override {
        TWizardTest::SetUp();
        // The check box's caption is cleaned of its first "&": "&&Guide" shows "&Guide".
        WritePack("DataDir=data\r\nManual=guide.txt\r\nTemplates=tpl\r\n"
                  "[Translations]\r\nMANUAL=&&Guide\r\nPATHLABEL=&Host folder\r\n");
        WriteFile(Data + "guide.txt", "guide");
        WriteFile(Data + "tpl\\a.tpl", "a");
        WriteFile(DefaultSet, kSetText);
        WriteFile(UserSet, kSetText);
        // The proposal fills the host folder, so no typing is needed.
        Command = std::make_unique<TRegisteredCommand>(REG_SZ, "\"" + Host + "\\Tessaly.exe\"");
        CreateForm().Show();
        Form->FormActivate();
    }
    void TearDown() override {
        // The registration is released before the base tear-down runs.
        Command.reset();
        TWizardTest::TearDown();
    }
    // The name of the window with the focus, for messages.
    std::string FocusName() const {
        const HWND focus = GetFocus();
        TControl* control = TControl::FromHandle(focus);
        // A focused window that is no TControl is named by its handle number.
        return control ? control->Caption()
                       : "window " + std::to_string(reinterpret_cast<uintptr_t>(focus));
    }

    static constexpr const char* kSetText =
        "[General]\r\nName=Std\r\n[Preferences]\r\nLanguage=English.lang\r\n";
    const std::string DefaultSet = AppDir() + "host\\Preferences\\Default\\std.ini";
    // The user's own set, in a folder named after the user; with DefaultSet it gives the list its
    // two entries.
    const std::string UserSet = AppDir() + "host\\Preferences\\" + UserName() + "\\mine.ini";
    std::unique_ptr<TRegisteredCommand> Command;
};

TEST_F(TKeyboardTest, TabVisitsThePageControlsThenCloseBackNextFinish) {
    TSetupForm& f = *Form;
    // The tab order of each page, from its first control; disabled buttons are skipped.
    const struct {
        std::vector<TControl*> Order;
    } pages[] = {
        {{&f.PathEdit, &f.BrowseBtn, &f.CloseBtn1, &f.NextBtn1}},
        {{&f.ManualCheck, &f.TemplatesCheck, &f.CloseBtn2, &f.BackBtn2, &f.NextBtn2}},
        {{&f.PrefSetsList, &f.SpeedButton1, &f.SpeedButton2, &f.SpeedButton4}},
    };
    for (size_t page = 0; page < std::size(pages); ++page) {
        // After the backward loop the focus is back on the page's first control, and Enter there
        // moves forward.
        if (page > 0)
            PostKey(VK_RETURN); // forward to the next page
        SCOPED_TRACE("page " + std::to_string(page + 1));
        const std::vector<TControl*>& order = pages[page].Order;
        ASSERT_EQ(GetFocus(), order.front()->Handle()) << FocusName();
        // With 4 controls the Tabs reach indices 1, 2, 3 and then 4 % 4 = 0: the last Tab wraps to
        // the first control.
        for (size_t i = 1; i <= order.size(); ++i) {
            PostKey(VK_TAB);
            EXPECT_EQ(GetFocus(), order[i % order.size()]->Handle()) << FocusName();
        }
        // Shift+Tab from the first control goes to the last one, then back down the list to the
        // first.
        for (size_t i = order.size(); i > 0; --i) {
            PostKey(VK_TAB, true);
            EXPECT_EQ(GetFocus(), order[i - 1]->Handle()) << FocusName();
        }
    }
    // Two Enters have moved forward twice, so the walk ends on page 3.
    EXPECT_EQ(f.PageControl.ActivePage(), &f.TabSheet3);
}

TEST_F(TKeyboardTest, KeysAloneDriveAWholeInstallation) {
    TSetupForm& f = *Form;
    ASSERT_EQ(f.PathEdit.Text(), Host);
    ASSERT_EQ(f.ManualCheck.Caption(), "&Guide");
    // Each key, then the page and the window with the focus; a check after some of them.
    enum TKey { Tab, ShiftTab, Enter, Esc, Space, Down, AltG, AltH };
    const struct {
        TKey Key;
        TPanel& Page;
        TControl& Focus;
        const char* Note;
    } steps[] = {
        {Enter, f.TabSheet2, f.ManualCheck, "Enter goes forward from the edit"},
        {Space, f.TabSheet2, f.ManualCheck, "unchecks the users guide"},
        {AltG, f.TabSheet2, f.ManualCheck, "the accelerator checks it again"},
        {Tab, f.TabSheet2, f.TemplatesCheck, ""},
        {Space, f.TabSheet2, f.TemplatesCheck, "unchecks the templates"},
        {ShiftTab, f.TabSheet2, f.ManualCheck, ""},
        {ShiftTab, f.TabSheet2, f.NextBtn2, "wraps to the last button"},
        {ShiftTab, f.TabSheet2, f.BackBtn2, ""},
        {Enter, f.TabSheet1, f.PathEdit, "Enter presses the focused button"},
        {AltH, f.TabSheet1, f.PathEdit, "the label's accelerator leads to its edit"},
        {Tab, f.TabSheet1, f.BrowseBtn, ""},
        {Tab, f.TabSheet1, f.CloseBtn1, ""},
        {Tab, f.TabSheet1, f.NextBtn1, "Back is disabled"},
        {Space, f.TabSheet2, f.ManualCheck, "Space presses a button"},
        {Enter, f.TabSheet3, f.PrefSetsList, ""},
        {Space, f.TabSheet3, f.PrefSetsList, "unchecks the first set, the current one"},
        {Space, f.TabSheet3, f.PrefSetsList, "checks it again"},
        {Down, f.TabSheet3, f.PrefSetsList, ""},
        {Space, f.TabSheet3, f.PrefSetsList, "checks the user's set"},
    };
    // Every key is posted through the form's event loop; after each, the active page and the
    // focused window are checked against the step.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Note);
        switch (step.Key) {
        case Tab:
            PostKey(VK_TAB);
            break;
        case ShiftTab:
            PostKey(VK_TAB, true);
            break;
        case Enter:
            PostKey(VK_RETURN);
            break;
        case Esc:
            PostKey(VK_ESCAPE);
            break;
        case Space:
            PostKey(VK_SPACE);
            break;
        case Down:
            PostKey(VK_DOWN);
            break;
        case AltG:
            PostAltKey('g');
            break;
        case AltH:
            PostAltKey('h');
            break;
        }
        EXPECT_EQ(f.PageControl.ActivePage(), &step.Page);
        EXPECT_EQ(GetFocus(), step.Focus.Handle()) << FocusName();
    }
    // Space unchecked the templates; the guide was unchecked and then checked again by Alt+G.
    EXPECT_FALSE(f.TemplatesCheck.Checked());
    // Finish, with the focus in the list: nothing is toggled there.
    PostKey(VK_RETURN);
    EXPECT_EQ(f.PageControl.ActivePage(), &f.TabSheet4);
    EXPECT_TRUE(f.PrefSetsList.Checked(0));
    EXPECT_TRUE(f.PrefSetsList.Checked(1));
    WaitForInstallation();

    // Done: the close button has the focus and Enter presses it.
    EXPECT_EQ(GetFocus(), f.CloseBtnX.Handle()) << FocusName();
    EXPECT_EQ(ReadFile(Host + "\\German\\guide.txt"), "guide");
    // The unchecked templates are not copied; the checked guide is.
    EXPECT_FALSE(FileExists(Host + "\\German\\tpl\\a.tpl"));
    const std::string saved = "[General]\r\nName=Std\r\n[Preferences]\r\nLanguage=German.lang\r\n";
    EXPECT_EQ(ReadFile(DefaultSet), saved);
    // Both checked sets, the default and the user's, are switched to German.lang.
    EXPECT_EQ(ReadFile(UserSet), saved);
    EXPECT_TRUE(Boxes->Texts().empty());
    PostKey(VK_RETURN);
    EXPECT_TRUE(QuitRequested());
}

TEST_F(TKeyboardTest, EscDoesWhatTheCloseButtonDoes) {
    // On each page Esc ends the program, as the enabled close button does.
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        // The first pass uses the form from SetUp; later passes build a new one, because Esc
        // destroyed the last.
        if (!Form) {
            CreateForm().Show();
            Form->FormActivate();
        }
        // Page n is reached with n - 1 Enters: from the edit, then from the check box.
        for (int i = 1; i < page; ++i)
            PostKey(VK_RETURN);
        PostKey(VK_ESCAPE);
        EXPECT_EQ(Form->Handle(), nullptr);
        EXPECT_TRUE(QuitRequested());
        Form.reset();
        // The quit request is cleared so that the next pass starts a live form.
        Application.Terminated = false;
    }
}

TEST_F(TKeyboardTest, SetListHasACurrentEntryOnceFilled) {
    TSetupForm& f = *Form;
    // The list is empty until page 3 fills it, so no entry is current.
    EXPECT_EQ(f.PrefSetsList.Current(), -1); // empty
    PostKey(VK_RETURN);
    PostKey(VK_RETURN);
    ASSERT_EQ(f.PageControl.ActivePage(), &f.TabSheet3) << FocusName();
    ASSERT_EQ(f.PrefSetsList.Count(), 2);
    EXPECT_EQ(f.PrefSetsList.Current(), 0);
    PostKey(VK_DOWN);
    EXPECT_EQ(f.PrefSetsList.Current(), 1);
    // Filled anew on the next pass: the first entry is current again.
    PostKey(VK_TAB, true); // Finish
    PostKey(VK_TAB, true); // Back
    // Enter on SpeedButton2 goes back to page 2, and the next Enter moves forward to page 3 again,
    // which fills the list anew.
    PostKey(VK_RETURN);
    PostKey(VK_RETURN);
    EXPECT_EQ(f.PageControl.ActivePage(), &f.TabSheet3);
    EXPECT_EQ(f.PrefSetsList.Current(), 0);
}

} // namespace
