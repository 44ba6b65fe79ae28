#pragma once
// The optional items that the wizard offers: checked and enabled on its second page.

#include "pack/Pack.h"

struct TOfferedItems {
    bool Manual = false, Templates = false, Reports = false, Preferences = false;
};

// From the pack's setup.ini (Manual, Templates, Reports, Preferences not empty) and, for the
// preferences, the font descriptors of its language file.
TOfferedItems OfferedItems(const TPack& Pack);
