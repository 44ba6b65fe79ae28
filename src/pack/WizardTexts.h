#pragma once
// The choice of every text that the wizard shows: from the "Translations" section of the
// pack's setup.ini, else from its language file, else built in; and the table of those texts.

#include "pack/Pack.h"

#include <string>

// The text for one wizard string: the non-empty value of SetupKey in section "Translations"
// of the pack's setup.ini as read; else, for the item FormName/ComponentName of its language
// file, its TranslatedText1, or its TranslatedText3 with the first CR LF turned into " / ";
// else Default. Nothing is trimmed or cleaned.
// TranslateText without its default: false, with Text untouched, when the text would fall
// back on Default.
bool FindTranslation(const TPack& Pack, const std::string& SetupKey, const std::string& FormName,
                     const std::string& ComponentName, std::string& Text);
std::string TranslateText(const TPack& Pack, const std::string& SetupKey,
                          const std::string& FormName, const std::string& ComponentName,
                          const std::string& Default);

// Removes the first "..." and then the first "&" of a caption.
std::u16string CleanCaption(const std::u16string& Caption);
// CleanCaption for 8-bit text, through the ANSI code page and back.
std::string CleanCaptionAnsi(const std::string& Caption);

// The translated texts of the wizard, numbered as in its text table.
enum TTextRow {
    kRowManual = 1,          // caption of ManualCheck
    kRowTemplates,           // caption of TemplatesCheck
    kRowReports,             // caption of ReportsCheck
    kRowPreferences,         // caption of PrefsCheck
    kRowPreferenceSets,      // caption of PreferenceSetLabel
    kRowLanguage,            // caption of languagePanel
    kRowAuthor,              // caption of SubTitlePanel
    kRowPathLabel,           // caption of PathEditLabel
    kRowItemsLabel,          // caption of ItemListLabel
    kRowSelectDirectory,     // WindowTitle of the folder dialog, on each press of Browse
    kRowDone,                // the closing progress line of the installation run
    kRowCopy,                // "Copy" in the context menu of the progress log
    kRowSelectAll,           // "Select all" in the context menu of the progress log
    kRowLanguageFileDamaged, // the message when start-up finds a language file of no use
    kRowCancelRun,           // the question before a running installation is stopped and undone
    kRowRunTakenBack,        // the message when start-up has taken back a run that did not finish
    kRowRunNotTakenBack,     // the same when a step of taking it back failed
    kRowExtractPack,         // the message when Setup.exe lies in a folder of its own, no pack
    kRowProgramsRunning,     // the question when programs use the host's files; %s: their names
    kRowProgramsNotClosed,   // the message when some of them did not close; %s: their names
    kRowStartAgain,          // the question after a run for which Setup closed programs
};
constexpr int kFirstTextRow = kRowManual;
constexpr int kLastTextRow = kRowStartAgain;

// Where a row's default text comes from.
enum class TDefaultSource {
    ControlCaption, // the target control's caption, read just before the call
    LanguageName,   // the language file's LanguageName
    Author,         // the language file's Author
    BuiltIn,        // the row's DesignText
};

struct TTextRowInfo {
    const char* SetupKey;      // key in section "Translations" of setup.ini
    const char* FormName;      // item of the language file
    const char* ComponentName; //
    const char* DesignText;    // the target's text as designed (the default of BuiltIn rows)
    TDefaultSource DefaultFrom;
    bool Cleaned; // the result passes through CleanCaption
};

// The table entry of a row (kFirstTextRow to kLastTextRow).
const TTextRowInfo& TextRow(TTextRow Row);

// The text of a row through TranslateText; ControlCaption is the default of ControlCaption
// rows and is ignored by the others. The result is cleaned where the row says so.
std::string TranslateRow(const TPack& Pack, TTextRow Row, const std::string& ControlCaption);
// The same, with the row's DesignText as the control's caption.
std::string TranslateRow(const TPack& Pack, TTextRow Row);

// The closing line of the installation run: row kRowDone; when "..." occurs after its first
// character, only the trimmed text after the first "..."; "Done" when that is blank.
std::string ClosingMessage(const TPack& Pack);
