#pragma once
// How far a language file is translated. A text is a non-empty source text of an item (source
// texts 1 to 3); it is translated when the translated text of the same number is not empty.

#include "translations/Translations.h"

#include <string>
#include <vector>

struct TTextCounts {
    int Texts = 0;
    int Translated = 0;
    int Untranslated = 0; // translated text empty
    int Identical = 0;    // translated, and equal to the source text byte for byte
};

struct TFormCounts {
    std::string FormName; // 8-bit, as the items give it
    TTextCounts Counts;
};

struct TTranslationStats {
    std::vector<TFormCounts> Forms; // in the order of each form's first item
    TTextCounts Total;
};

TTranslationStats CountTexts(const TLanguageFile& File);

// "12 texts, 9 translated, 3 untranslated, 2 identical to the source"
std::string CountsText(const TTextCounts& Counts);
