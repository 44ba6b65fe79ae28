#pragma once
// langpack stats: how far a language file is translated, per form and in total.

#include "translations/TranslationStats.h"

#include <string>

// "Form: 3 texts, 2 translated, 1 untranslated, 0 identical to the source" per form, then
// "Total: ..."; in UTF-8.
std::string StatsText(const TTranslationStats& Stats);
// {"forms": [{"form", "texts", "translated", "untranslated", "identical"}], "total": {...}}
std::string StatsJson(const TTranslationStats& Stats);
