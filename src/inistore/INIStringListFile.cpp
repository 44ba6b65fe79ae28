// Loading and saving of TINIStringList, each with RetryCount attempts RetryDelay apart.
#include "inistore/INIStringList.h"

#include "common/SetupError.h"
#include "inistore/FileAccess.h"

namespace {

// Runs Attempt until it succeeds; a failed attempt is followed by a wait, except the last one,
// whose error goes to the caller.
template <class Attempt> auto Retried(Attempt&& attempt) {
    for (int number = 1;; ++number) {
        try {
            return attempt();
        } catch (const ESetupError&) {
            if (number >= TINIStringList::RetryCount)
                throw;
        }
        Pause(TINIStringList::RetryDelay);
    }
}

} // namespace

void TINIStringList::LoadFromFile(const std::string& FileName) {
    SetText(Retried([&] { return ReadWholeFile(FileName); }));
}

void TINIStringList::SaveToFile(const std::string& FileName) const {
    const std::string text = Text();
    Retried([&] { ReplaceWholeFile(FileName, text); });
}
