/*
 * Picks the text for each wizard string from three sources in turn: the Translations section of
 * setup.ini, then the pack's language file item, then a default. kTextRows maps every TTextRow
 * value to its setup key, its language file item, its design text and where its default comes
 * from. TranslateRow looks up the row, chooses the fallback, runs TranslateText and cleans the
 * caption where the row asks for it. ClosingMessage further cuts the Done row at its first
 * ellipsis.
 */
#include "pack/WizardTexts.h"

#include "common/CodePage.h"
#include "common/Text.h"

namespace {
constexpr const char* kTranslationsSection = "Translations";

// The rows must stay in the order of TTextRow, because TextRow indexes this array by Row minus
// kFirstTextRow, so kRowManual (1) reads the first row.
const TTextRowInfo kTextRows[] = {
    {"MANUAL", "TessalyForm", "HelpMenu.HelpUsersGuideItem", "Users guide",
     TDefaultSource::ControlCaption, true},
    {"TEMPLATES", "SetupForm", "CopyTemplatesCheck", "Template files",
     TDefaultSource::ControlCaption, true},
    {"REPORTS", "Messages", "MN-REPORTS", "Reports", TDefaultSource::ControlCaption, true},
    {"PREFERENCES", "TessalyForm", "ToolsMenu.ToolsPreferencesItem", "Preferences",
     TDefaultSource::ControlCaption, true},
    {"PREFSETS", "PreferenceSetForm", "PrefListTabControl", "Preference sets",
     TDefaultSource::ControlCaption, true},
    {"LANGUAGE", "", "", "Language", TDefaultSource::LanguageName, false},
    {"AUTHOR", "", "", "by...", TDefaultSource::Author, false},
    {"PATHLABEL", "SetupForm", "Label1", "Select the Tessaly directory",
     TDefaultSource::ControlCaption, false},
    {"ITEMSLABEL", "ProjectOptionsForm", "FilesSheet",
     "Select the translated items you want to install", TDefaultSource::ControlCaption, false},
    {"SELDIR", "", "S-SELECT DIRECTORY", "Select directory", TDefaultSource::BuiltIn, false},
    {"DONE", "Messages", "S-CHECKINGNEWS DONE", "Done", TDefaultSource::BuiltIn, false},
    // The host's own edit menu has the words; its captions carry accelerators.
    {"COPY", "TessalyForm", "EditMenu.EditCopyItem", "Copy", TDefaultSource::BuiltIn, true},
    {"SELECTALL", "TessalyForm", "EditMenu.EditSelectAllItem", "Select all",
     TDefaultSource::BuiltIn, true},
    // Shown when the language file gives nothing, so in practice only setup.ini translates it.
    {"LANGFILEDAMAGED", "Messages", "S-LANGUAGE FILE DAMAGED", "Language file damaged!",
     TDefaultSource::BuiltIn, false},
    {"CANCELRUN", "SetupForm", "CancelRunQuestion", "Stop the installation and undo its changes?",
     TDefaultSource::BuiltIn, false},
    {"RUNTAKENBACK", "SetupForm", "RunTakenBackMessage",
     "An earlier installation into this folder did not finish. Its changes have been taken back.",
     TDefaultSource::BuiltIn, false},
    {"RUNNOTTAKENBACK", "SetupForm", "RunNotTakenBackMessage",
     "An earlier installation into this folder did not finish, and not all of its changes could "
     "be taken back. Setup tries again when it installs.",
     TDefaultSource::BuiltIn, false},
    // Shown when the pack is not there to translate it: in practice always the built-in text.
    {"EXTRACTPACK", "SetupForm", "ExtractPackMessage",
     "Setup.exe must be started from the pack's folder: extract all files of the pack first.",
     TDefaultSource::BuiltIn, false},
    {"PROGRAMSRUNNING", "SetupForm", "ProgramsRunningMessage",
     "These programs use files that Setup is about to change: %s. Yes: Setup closes them and "
     "goes on. No: look again, after you have closed them. Cancel: change nothing.",
     TDefaultSource::BuiltIn, false},
    {"PROGRAMSNOTCLOSED", "SetupForm", "ProgramsNotClosedMessage",
     "These programs did not close: %s.", TDefaultSource::BuiltIn, false},
    {"STARTAGAIN", "SetupForm", "StartAgainQuestion",
     "Setup closed programs before it changed their files. Start them again?",
     TDefaultSource::BuiltIn, false},
};
// Only the count is checked: a value added to TTextRow without a row stops the build, but a row
// out of order does not.
static_assert(sizeof(kTextRows) / sizeof(kTextRows[0]) == kLastTextRow - kFirstTextRow + 1);

constexpr std::string_view kEllipsis = "...";
} // namespace

bool FindTranslation(const TPack& Pack, const std::string& SetupKey, const std::string& FormName,
                     const std::string& ComponentName, std::string& Text) {
    if (!SetupKey.empty()) {
        // With an empty default, an empty value and a missing value both fall through to the
        // language file.
        std::string value = VarToAnsi(
            Pack.SetupIni.ReadValue(kTranslationsSection, SetupKey, TVariant(std::string())));
        if (!value.empty()) {
            Text = std::move(value);
            return true;
        }
    }
    const TTranslateItem* item = Pack.LanguageFile.FindItem(FormName, ComponentName);
    if (!item)
        return false;
    if (!item->TranslatedText1.empty()) {
        Text = std::string(item->TranslatedText1);
        return true;
    }
    if (!item->TranslatedText3.empty()) {
        Text = std::string(item->TranslatedText3);
        // "Line one\r\nLine two" becomes "Line one / Line two"; a second CR LF stays as it is.
        const std::size_t lineBreak = Text.find("\r\n");
        if (lineBreak != std::string::npos)
            Text.replace(lineBreak, 2, " / ");
        return true;
    }
    return false;
}

std::string TranslateText(const TPack& Pack, const std::string& SetupKey,
                          const std::string& FormName, const std::string& ComponentName,
                          const std::string& Default) {
    std::string text;
    return FindTranslation(Pack, SetupKey, FormName, ComponentName, text) ? text : Default;
}

std::u16string CleanCaption(const std::u16string& Caption) {
    std::u16string text = Caption;
    // The ellipsis is removed first, then the ampersand, so "&Open..." becomes "Open"; only the
    // first "&" goes, so "A&&B" becomes "A&B".
    const std::size_t ellipsis = text.find(u"...");
    if (ellipsis != std::u16string::npos)
        text.erase(ellipsis, 3);
    const std::size_t accelerator = text.find(u'&');
    if (accelerator != std::u16string::npos)
        text.erase(accelerator, 1);
    return text;
}

std::string CleanCaptionAnsi(const std::string& Caption) {
    return WideToAnsi(CleanCaption(AnsiToWide(Caption)));
}

// There is no range check: Row must lie between kFirstTextRow and kLastTextRow, or the index
// leaves the array.
const TTextRowInfo& TextRow(TTextRow Row) {
    return kTextRows[Row - kFirstTextRow];
}

std::string TranslateRow(const TPack& Pack, TTextRow Row, const std::string& ControlCaption) {
    const TTextRowInfo& row = TextRow(Row);
    std::string fallback;
    // The fallback is used only when neither setup.ini nor the language file has a text for the
    // row.
    switch (row.DefaultFrom) {
    case TDefaultSource::ControlCaption:
        fallback = ControlCaption;
        break;
    case TDefaultSource::LanguageName:
        fallback = Pack.LanguageFile.LanguageName;
        break;
    case TDefaultSource::Author:
        fallback = Pack.LanguageFile.Author;
        break;
    case TDefaultSource::BuiltIn:
        fallback = row.DesignText;
        break;
    }
    std::string text = TranslateText(Pack, row.SetupKey, row.FormName, row.ComponentName, fallback);
    // Cleaning applies to a translated text as well as to the fallback: a ControlCaption row with
    // the caption "&Users guide..." and no translation yields "Users guide".
    return row.Cleaned ? CleanCaptionAnsi(text) : text;
}

std::string TranslateRow(const TPack& Pack, TTextRow Row) {
    // ControlCaption rows therefore fall back on their DesignText; for the other sources the
    // caption passed is unused.
    return TranslateRow(Pack, Row, TextRow(Row).DesignText);
}

std::string ClosingMessage(const TPack& Pack) {
    // kRowDone is not a cleaned row, so its "..." reaches the split below.
    std::string text = TranslateRow(Pack, kRowDone);
    // A text that begins with "..." stays whole; otherwise only what follows the first "...".
    const std::size_t ellipsis = text.find(kEllipsis);
    // "Installing... Done" becomes "Done", while "...Done" has its ellipsis at 0 and stays whole.
    if (ellipsis != std::string::npos && ellipsis > 0)
        text = Trim(std::string_view(text).substr(ellipsis + kEllipsis.size()));
    // A text that ends at its first "...", such as "Finished...", leaves a blank remainder and
    // falls back to "Done".
    if (Trim(text).empty())
        text = TextRow(kRowDone).DesignText;
    return text;
}
