/*
 * Gives the setup wizard its texts. Each row of kTextRows names a setup key, a form and component
 * of the language file, a design text, the source of its fallback and whether it is cleaned.
 * TranslateRow picks the fallback, and TranslateText then tries the Translations section of
 * SetupIni, then the language file's item, then that fallback. Cleaned rows lose their first "..."
 * and their first '&'. SetupIni and LanguageFile are shared globals, and either may be null; each
 * lookup then falls through to the next source.
 */
#include "translations/WizardTexts.h"

#include "common/CodePage.h"
#include "common/Text.h"
#include "translations/Translations.h"

// The setup file's entries, or null when there are none; every lookup then gives its default.
std::unique_ptr<TINIStringList> SetupIni;

namespace {
constexpr const char* kTranslationsSection = "Translations";

// Indexed by Row - kFirstTextRow, so the rows must stay in the order of TTextRow. The
// static_assert below checks only their number. The columns are setup key, form, component, design
// text, fallback source and whether the text is cleaned.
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
};
static_assert(sizeof(kTextRows) / sizeof(kTextRows[0]) == kLastTextRow - kFirstTextRow + 1);

constexpr std::string_view kEllipsis = "...";
} // namespace

// Without a setup file this is Default; otherwise ReadEntry gets Default as its fallback.
std::string GetSetupValue(const std::string& Key, const std::string& Default) {
    if (!SetupIni)
        return Default;
    return VarToAnsi(SetupIni->ReadEntry(Key, TVariant(Default)));
}

// An empty SetupKey skips the setup file. An empty value found there also falls through, so the
// setup file cannot blank a text. Only the item's translated texts are used, never its source
// texts, so an item with no translation gives Default.
std::string TranslateText(const std::string& SetupKey, const std::string& FormName,
                          const std::string& ComponentName, const std::string& Default) {
    if (!SetupKey.empty() && SetupIni) {
        std::string value =
            VarToAnsi(SetupIni->ReadValue(kTranslationsSection, SetupKey, TVariant(std::string())));
        if (!value.empty())
            return value;
    }
    const TTranslateItem* item =
        LanguageFile ? LanguageFile->FindItem(FormName, ComponentName) : nullptr;
    if (!item)
        return Default;
    if (!item->TranslatedText1.empty())
        return std::string(item->TranslatedText1);
    if (!item->TranslatedText3.empty()) {
        // Only the first line break is replaced: "A\r\nB\r\nC" becomes "A / B\r\nC".
        std::string text(item->TranslatedText3);
        const std::size_t lineBreak = text.find("\r\n");
        if (lineBreak != std::string::npos)
            text.replace(lineBreak, 2, " / ");
        return text;
    }
    return Default;
}

// Only the first "..." is removed, and then the first '&'. For example "&Open..." becomes "Open",
// and "Save && Exit" becomes "Save & Exit".
std::u16string CleanCaption(const std::u16string& Caption) {
    std::u16string text = Caption;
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

// Row must lie between kFirstTextRow and kLastTextRow; it is not checked here.
const TTextRowInfo& TextRow(TTextRow Row) {
    return kTextRows[Row - kFirstTextRow];
}

std::string TranslateRow(TTextRow Row, const std::string& ControlCaption) {
    const TTextRowInfo& row = TextRow(Row);
    std::string fallback;
    // LanguageName and Author rows fall back to the language file's header, which is empty when
    // there is no LanguageFile. BuiltIn rows ignore ControlCaption.
    switch (row.DefaultFrom) {
    case TDefaultSource::ControlCaption:
        fallback = ControlCaption;
        break;
    case TDefaultSource::LanguageName:
        fallback = LanguageFile ? LanguageFile->LanguageName : std::string();
        break;
    case TDefaultSource::Author:
        fallback = LanguageFile ? LanguageFile->Author : std::string();
        break;
    case TDefaultSource::BuiltIn:
        fallback = row.DesignText;
        break;
    }
    std::string text = TranslateText(row.SetupKey, row.FormName, row.ComponentName, fallback);
    return row.Cleaned ? CleanCaptionAnsi(text) : text;
}

// For ControlCaption rows the design text stands in for the caption.
std::string TranslateRow(TTextRow Row) {
    return TranslateRow(Row, TextRow(Row).DesignText);
}

std::string ClosingMessage() {
    std::string text = TranslateRow(kRowDone);
    // A text that begins with "..." stays whole; otherwise only what follows the first "...".
    const std::size_t ellipsis = text.find(kEllipsis);
    // For example "Checking news... Done" becomes "Done". "...Done" is kept whole because its
    // ellipsis is at position 0. "Checking..." leaves only blanks, and the check below then turns
    // that into the design text.
    if (ellipsis != std::string::npos && ellipsis > 0)
        text = Trim(std::string_view(text).substr(ellipsis + kEllipsis.size()));
    if (Trim(text).empty())
        text = TextRow(kRowDone).DesignText;
    return text;
}
