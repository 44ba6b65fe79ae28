#pragma once
// The answer file of /SAVEINF and /LOADINF: the wizard's choices in an INI file, so that an
// administrator records them once and replays them on many machines. Its section [Setup] holds
// the keys Dir, Items and Sets, each with the value that its switch (/DIR, /ITEMS, /SETS)
// takes; a key that is missing is a switch not given.

#include "options/SetupOptions.h"

#include <string>
#include <vector>

// Reads the answer file. Throws ESetupError naming the file and the system's reason, or saying
// that it holds no [Setup] section.
TAnswers LoadAnswers(const std::string& FileName);

// The file's text for a host folder, the chosen items and the names of the chosen sets (none
// chosen: "none").
std::string AnswerText(const std::string& Dir, const TItemSet& Items,
                       const std::vector<std::string>& SetNames);

// Writes AnswerText to FileName through a temporary file beside it, which then takes its place.
// Throws ESetupError naming the file and the system's reason; an older file then stays as it was.
void SaveAnswers(const std::string& FileName, const std::string& Dir, const TItemSet& Items,
                 const std::vector<std::string>& SetNames);
