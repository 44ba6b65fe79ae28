/*
 * Writes Key=Value into Section of each loaded set in turn; unless Force is set, a set holding a
 * non-empty value keeps it. Each set written is marked Modified.
 */
#include "install/PrefFile.h"

void SetPreference(TPrefFiles& PrefFiles, const std::string& Section, const std::string& Key,
                   const std::string& Value, bool Force) {
    for (const auto& set : PrefFiles) {
        if (!Force &&
            !VarToAnsi(set->Ini->ReadValue(Section, Key, TVariant(std::string()))).empty())
            continue;
        set->Ini->WriteValue(Section, Key, TVariant(Value));
        set->Modified = true;
    }
}
