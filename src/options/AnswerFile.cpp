#include "options/AnswerFile.h"

#include "common/CodePage.h"
#include "common/SetupError.h"
#include "common/Text.h"
#include "inistore/INIStringList.h"
#include "inistore/Utf8.h"

namespace {
const char kSection[] = "Setup";
} // namespace

TAnswers LoadAnswers(const std::string& FileName) {
    TINIStringList ini;
    ini.LoadFromFile(FileName);
    // An editor may save the file as UTF-8 with its mark, which would hide the first header.
    const bool utf8 = ini.Count() > 0 && StartsWith(ini[0], kUtf8Mark);
    if (utf8) {
        const std::string first = ini[0].substr(kUtf8Mark.size());
        ini.Delete(0);
        ini.Insert(0, first);
    }
    // Any other file (a log, a preference set) is no answer file: say so rather than run with
    // none of its values.
    if (!ini.FindSection(kSection))
        throw ESetupError("The answer file \"" + FileName + "\" holds no [Setup] section.");
    TAnswers answers;
    answers.FileName = FileName;
    const struct {
        const char* Key; // in small letters: people write keys in any case
        bool TAnswers::*Has;
        std::string TAnswers::*Value;
    } keys[] = {{"dir", &TAnswers::HasDir, &TAnswers::Dir},
                {"items", &TAnswers::HasItems, &TAnswers::Items},
                {"sets", &TAnswers::HasSets, &TAnswers::Sets}};
    std::string key, value;
    for (bool more = ini.FirstSectionEntry(kSection, key, value); more && !StartsWith(key, "[");
         more = ini.NextEntry(key, value))
        for (const auto& k : keys)
            if (!(answers.*k.Has) && EqualsLowerAscii(key, k.Key)) {
                answers.*k.Has = true; // the first entry of a key wins
                answers.*k.Value = utf8 ? WideToAnsi(DecodeUtf8(value)) : value;
            }
    return answers;
}

std::string AnswerText(const std::string& Dir, const TItemSet& Items,
                       const std::vector<std::string>& SetNames) {
    std::string items;
    const std::pair<bool, const char*> names[] = {{Items.Manual, "manual"},
                                                  {Items.Templates, "templates"},
                                                  {Items.Reports, "reports"},
                                                  {Items.Preferences, "preferences"}};
    for (const auto& [chosen, name] : names)
        if (chosen)
            items += (items.empty() ? "" : ",") + std::string(name);
    std::string sets;
    for (const std::string& name : SetNames)
        sets += (sets.empty() ? "" : ";") + name;
    return "[Setup]\r\nDir=" + Dir + "\r\nItems=" + items +
           "\r\nSets=" + (SetNames.empty() ? "none" : sets) + "\r\n";
}

void SaveAnswers(const std::string& FileName, const std::string& Dir, const TItemSet& Items,
                 const std::vector<std::string>& SetNames) {
    TINIStringList ini;
    ini.SetText(AnswerText(Dir, Items, SetNames));
    ini.SaveToFile(FileName);
}
