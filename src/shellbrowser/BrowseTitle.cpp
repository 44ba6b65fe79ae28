#include "shellbrowser/BrowseTitle.h"

#include "common/Text.h"
#include "translations/Translations.h"

std::string TranslateBrowseTitle(const TLanguageFile* LanguageFile, const std::string& Title) {
    if (!LanguageFile)
        return Title;
    std::string Text = LanguageFile->Translate("WT-" + UpperAscii(Title));
    return Text.empty() ? Title : Text;
}
