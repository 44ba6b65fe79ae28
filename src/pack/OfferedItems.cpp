/*
 * Decides which optional items the pack offers: each setup.ini key with a non-empty value, and
 * preferences also when any of the four font descriptors is set.
 */
#include "pack/OfferedItems.h"

#include "pack/SetupKeys.h"

TOfferedItems OfferedItems(const TPack& Pack) {
    const TLanguageFile& language = Pack.LanguageFile;
    const bool fonts = !language.MainFont.empty() || !language.BrowserFont.empty() ||
                       !language.EditorFont.empty() || !language.GridFont.empty();
    TOfferedItems offered;
    offered.Manual = !GetSetupValue(Pack, kKeyManual, "").empty();
    offered.Templates = !GetSetupValue(Pack, kKeyTemplates, "").empty();
    offered.Reports = !GetSetupValue(Pack, kKeyReports, "").empty();
    offered.Preferences = !GetSetupValue(Pack, kKeyPreferences, "").empty() || fonts;
    return offered;
}
