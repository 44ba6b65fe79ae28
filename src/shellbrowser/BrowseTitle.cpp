/*
 * Looks up a folder dialog text in the language file under "WT-" and the upper-cased title,
 * falling back to the title itself.
 */
#include "shellbrowser/BrowseTitle.h"

#include "common/Text.h"
#include "translations/Translations.h"

std::string TranslateBrowseTitle(const TLanguageFile* LanguageFile, const std::string& Title) {
    if (!LanguageFile)
        return Title;
    std::string text = LanguageFile->Translate("WT-" + UpperAscii(Title));
    return text.empty() ? Title : text;
}
