#include "Stats.h"

#include "Show.h"

#include "common/CodePage.h"

namespace {
void WriteCounts(const TTextCounts& Counts, std::ostream& Out) {
    Out << "\"texts\": " << Counts.Texts << ", \"translated\": " << Counts.Translated
        << ", \"untranslated\": " << Counts.Untranslated << ", \"identical\": " << Counts.Identical;
}
} // namespace

void WriteStatsText(const TTranslationStats& Stats, std::ostream& Out) {
    for (const TFormCounts& form : Stats.Forms)
        Out << (form.FormName.empty() ? "(no form name)" : AnsiToUtf8(form.FormName)) << ": "
            << CountsText(form.Counts) << '\n';
    Out << "Total: " << CountsText(Stats.Total) << '\n';
}

void WriteStatsJson(const TTranslationStats& Stats, std::ostream& Out) {
    Out << "{\n  \"forms\": [";
    const char* separator = "\n";
    for (const TFormCounts& form : Stats.Forms) {
        Out << separator << "    {\"form\": " << JsonString(AnsiToUtf8(form.FormName)) << ", ";
        WriteCounts(form.Counts, Out);
        Out << '}';
        separator = ",\n";
    }
    Out << (Stats.Forms.empty() ? "],\n" : "\n  ],\n") << "  \"total\": {";
    WriteCounts(Stats.Total, Out);
    Out << "}\n}\n";
}
