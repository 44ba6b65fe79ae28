#pragma once
// langpack stats: how far a language file is translated, per form and in total.

#include "translations/TranslationStats.h"

#include <ostream>

// "Form: 3 texts, 2 translated, 1 untranslated, 0 identical to the source" per form, then
// "Total: ..."; in UTF-8.
void WriteStatsText(const TTranslationStats& Stats, std::ostream& Out);
// {"forms": [{"form", "texts", "translated", "untranslated", "identical"}], "total": {...}}
void WriteStatsJson(const TTranslationStats& Stats, std::ostream& Out);
