#pragma once
// The wizard's question before a run changes anything, when programs use the host's files.

#include "install/RunningPrograms.h"
#include "pack/Pack.h"

#include <string>
#include <vector>

// Lists the programs that use Files or run from HostDir, in the pack's language, and offers:
// close them and go on (those that do not close are named, and the question comes again while
// any runs), look again, or cancel. True when none runs any more; Closed then holds those that
// Setup closed. False when the user cancelled: nothing was changed.
bool AskAboutRunningPrograms(const TPack& Pack, const std::string& HostDir,
                             const std::vector<std::string>& Files,
                             std::vector<TRunningProgram>& Closed);

// After a run for which Setup closed programs: asks whether to start them again, and does.
void OfferToStartAgain(const TPack& Pack, const std::vector<TRunningProgram>& Closed);

// Closes Programs (ClosePrograms) and adds those that ended to Closed; gives those still running.
std::vector<TRunningProgram> CloseAndNote(const std::vector<TRunningProgram>& Programs,
                                          std::vector<TRunningProgram>& Closed);
