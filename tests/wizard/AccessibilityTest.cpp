// What a screen reader gets through oleacc from the real form: roles, names, states, values.

#include "WizardFixture.h"

#include "common/CodePage.h"

#include <oleacc.h>

namespace {

// Role stays -1 when no role could be read; HasName and HasValue record whether the call returned
// S_OK, apart from the text, which may be empty either way.
struct TAccessibleRead {
    LONG Role = -1;
    bool HasName = false;
    std::string Name;
    LONG State = 0;
    bool HasValue = false;
    std::string Value;
};

// Takes ownership of Text and frees it, so the caller must not use it afterwards; a null BSTR
// gives an empty string, and SysStringLen bounds the conversion.
std::string FromBstr(BSTR Text) {
    std::string text = Text ? WideToAnsi(std::u16string(reinterpret_cast<const char16_t*>(Text),
                                                        SysStringLen(Text)))
                            : std::string();
    SysFreeString(Text);
    return text;
}

// The client object of Window as AccessibleObjectFromWindow gives it, read for the window itself.
TAccessibleRead ReadAccessible(HWND Window) {
    TAccessibleRead read;
    IAccessible* object = nullptr;
    // EXPECT rather than ASSERT, so a failure is reported and the empty read below (Role -1) still
    // comes back.
    EXPECT_EQ(AccessibleObjectFromWindow(Window, static_cast<DWORD>(OBJID_CLIENT),
                                         __uuidof(IAccessible), reinterpret_cast<void**>(&object)),
              S_OK);
    if (!object)
        return read;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    // CHILDID_SELF asks about the window's object itself, not one of its children.
    self.lVal = CHILDID_SELF;
    VARIANT value;
    VariantInit(&value);
    if (object->get_accRole(self, &value) == S_OK && value.vt == VT_I4)
        read.Role = value.lVal;
    // The role came back as VT_I4, which holds nothing to free, so the variant is simply reset for
    // reuse.
    VariantInit(&value);
    if (object->get_accState(self, &value) == S_OK && value.vt == VT_I4)
        read.State = value.lVal;
    BSTR text = nullptr;
    read.HasName = object->get_accName(self, &text) == S_OK;
    read.Name = FromBstr(text);
    // Reset so that, if get_accValue fails without writing, FromBstr does not free the name's
    // string a second time.
    text = nullptr;
    read.HasValue = object->get_accValue(self, &text) == S_OK;
    read.Value = FromBstr(text);
    // Balances the reference that AccessibleObjectFromWindow handed out.
    object->Release();
    return read;
}

class TAccessibilityTest : public TWizardTest {
  protected:
    void SetUp() override {
        TWizardTest::SetUp();
        // Each test's form then finds a pack with only a DataDir line.
        WritePack("DataDir=data\r\n");
    }
};

TEST_F(TAccessibilityTest, ButtonsArePushButtonsNamedByTheirText) {
    TSetupForm& f = CreateForm();
    for (const TButtonAtStart& b : ButtonsAtStart(f)) {
        SCOPED_TRACE(b.Action);
        char className[32] = {};
        GetClassNameA(b.Button.Handle(), className, sizeof(className));
        EXPECT_STREQ(className, "Button");
        EXPECT_NE(GetWindowLongA(b.Button.Handle(), GWL_STYLE) & WS_TABSTOP, 0);
        const TAccessibleRead read = ReadAccessible(b.Button.Handle());
        EXPECT_EQ(read.Role, ROLE_SYSTEM_PUSHBUTTON);
        EXPECT_TRUE(read.HasName);
        EXPECT_EQ(read.Name, b.Action);
        // A disabled button must be both unavailable and not focusable, and an enabled one the
        // reverse.
        EXPECT_EQ((read.State & STATE_SYSTEM_UNAVAILABLE) != 0, !b.Enabled) << read.State;
        EXPECT_EQ((read.State & STATE_SYSTEM_FOCUSABLE) != 0, b.Enabled) << read.State;
    }
    // The state follows the button.
    f.CloseBtnX.SetEnabled(true);
    EXPECT_EQ(ReadAccessible(f.CloseBtnX.Handle()).State & STATE_SYSTEM_UNAVAILABLE, 0);
}

TEST_F(TAccessibilityTest, LogIsReadOnlyTextWhoseValueIsTheLog) {
    TSetupForm& f = CreateForm();
    f.PageControl.SetActivePage(f.TabSheet4);
    f.InfoText.Clear();
    // The empty line must survive, and the non-ASCII byte must come back unchanged through the
    // wide round trip in FromBstr.
    for (const char* line : {"C:\\Tessaly\\German.lang", "", "Sch\xF6n", "Done"})
        f.ShowInfo(line, false);
    const std::string log = "C:\\Tessaly\\German.lang\r\n\r\nSch\xF6n\r\nDone";
    ASSERT_EQ(f.InfoText.Text(), log);

    const TAccessibleRead read = ReadAccessible(f.InfoText.Handle());
    EXPECT_EQ(read.Role, ROLE_SYSTEM_TEXT);
    EXPECT_TRUE(read.HasValue);
    EXPECT_EQ(read.Value, log);
    EXPECT_NE(read.State & STATE_SYSTEM_READONLY, 0);
    EXPECT_EQ(read.State & STATE_SYSTEM_UNAVAILABLE, 0);

    // The window text is the log, whole or cut to the buffer given.
    const HWND window = f.InfoText.Handle();
    EXPECT_EQ(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(log.size()));
    const struct {
        size_t Buffer;
        std::string Expected;
    } cases[] = {{log.size() + 1, log}, {log.size() + 100, log}, {5, log.substr(0, 4)}, {1, ""}};
    for (const auto& c : cases) {
        // Filled with '#', so c_str ends at the NUL that the window wrote.
        std::string buffer(c.Buffer, '#');
        const LRESULT copied =
            SendMessageA(window, WM_GETTEXT, c.Buffer, reinterpret_cast<LPARAM>(buffer.data()));
        EXPECT_EQ(copied, static_cast<LRESULT>(c.Expected.size())) << c.Buffer;
        EXPECT_EQ(std::string(buffer.c_str()), c.Expected) << c.Buffer;
    }
    EXPECT_EQ(f.InfoText.Caption(), log);
}

// Global, since a WinEvent callback carries no pointer of the test's own.
std::vector<HWND> ValueChanges;
void CALLBACK OnValueChange(HWINEVENTHOOK, DWORD, HWND Window, LONG Object, LONG Child, DWORD,
                            DWORD) {
    // Keeps only events about a window's client object itself.
    if (Object == OBJID_CLIENT && Child == CHILDID_SELF)
        ValueChanges.push_back(Window);
}

TEST_F(TAccessibilityTest, EachNewLineTellsScreenReadersThatTheTextChanged) {
    TSetupForm& f = CreateForm();
    f.InfoText.Clear();
    // Pumped before hooking, so events from Clear are not counted.
    Pump();
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, OnValueChange,
                        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    ValueChanges.clear();
    for (int i = 0; i < 3; ++i)
        f.ShowInfo("line " + std::to_string(i), false);
    Pump();
    UnhookWinEvent(hook);
    // Exactly one change per line shown, each from the log window.
    EXPECT_EQ(ValueChanges, std::vector<HWND>(3, f.InfoText.Handle()));
}

} // namespace
