/*
 * Writes the counts of TTranslationStats as lines of text or as one JSON object: one entry per
 * form in the order given, then the total.
 */
#include "Stats.h"

#include "Show.h"

#include "common/CodePage.h"

namespace {
std::string CountsJson(const TTextCounts& Counts) {
    return "\"texts\": " + std::to_string(Counts.Texts) +
           ", \"translated\": " + std::to_string(Counts.Translated) +
           ", \"untranslated\": " + std::to_string(Counts.Untranslated) +
           ", \"identical\": " + std::to_string(Counts.Identical);
}
} // namespace

std::string StatsText(const TTranslationStats& Stats) {
    std::string text;
    // A form without a name reads "(no form name)" in the text listing, while the JSON gives ""
    // for it.
    for (const TFormCounts& form : Stats.Forms)
        text += (form.FormName.empty() ? "(no form name)" : AnsiToUtf8(form.FormName)) + ": " +
                CountsText(form.Counts) + '\n';
    return text + "Total: " + CountsText(Stats.Total) + '\n';
}

std::string StatsJson(const TTranslationStats& Stats) {
    std::string json = "{\n  \"forms\": [";
    const char* separator = "\n";
    for (const TFormCounts& form : Stats.Forms) {
        // Writes a newline before the first form and a comma with a newline before each later one.
        json += separator;
        json += "    {\"form\": " + JsonString(AnsiToUtf8(form.FormName)) + ", " +
                CountsJson(form.Counts) + '}';
        separator = ",\n";
    }
    // With no forms this gives "forms": [] on one line.
    json += Stats.Forms.empty() ? "],\n" : "\n  ],\n";
    return json + "  \"total\": {" + CountsJson(Stats.Total) + "}\n}\n";
}
