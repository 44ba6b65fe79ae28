/*
 * Walks every item of a language file, counting each of its non-empty source texts once under the
 * item's form and once in the total, and turns a set of counts into one line of text.
 */
#include "translations/TranslationStats.h"

#include <map>

namespace {
void Add(TTextCounts& Counts, std::string_view Source, std::string_view Translated) {
    ++Counts.Texts;
    if (Translated.empty()) {
        ++Counts.Untranslated;
        return;
    }
    ++Counts.Translated;
    // Identical is counted inside Translated, so a text equal to its source adds to both counts.
    if (Translated == Source)
        ++Counts.Identical;
}
} // namespace

TTranslationStats CountTexts(const TLanguageFile& File) {
    TTranslationStats stats;
    // Maps a form name to its place in stats.Forms, so each form gets one entry; a form appears
    // only once one of its items has a non-empty source text.
    std::map<std::string_view, std::size_t> formIndex;
    for (int i = 0; i < File.Count(); ++i) {
        const TTranslateItem& item = File.Items(i);
        const std::string_view texts[3][2] = {{item.SourceText1, item.TranslatedText1},
                                              {item.SourceText2, item.TranslatedText2},
                                              {item.SourceText3, item.TranslatedText3}};
        for (const auto& [source, translated] : texts) {
            if (source.empty())
                continue;
            const auto [entry, added] = formIndex.emplace(item.FormName, stats.Forms.size());
            if (added)
                stats.Forms.push_back({std::string(item.FormName), {}});
            Add(stats.Forms[entry->second].Counts, source, translated);
            Add(stats.Total, source, translated);
        }
    }
    return stats;
}

std::string CountsText(const TTextCounts& Counts) {
    return std::to_string(Counts.Texts) + (Counts.Texts == 1 ? " text, " : " texts, ") +
           std::to_string(Counts.Translated) + " translated, " +
           std::to_string(Counts.Untranslated) + " untranslated, " +
           std::to_string(Counts.Identical) + " identical to the source";
}
