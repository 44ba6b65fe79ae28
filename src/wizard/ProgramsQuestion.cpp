/*
 * Asks the user about running programs that use the host's files, and closes them on request.
 * AskAboutRunningPrograms loops: it searches, asks Yes/No/Cancel, and on Yes closes the programs
 * through CloseAndNote, which appends those that ended to Closed. Every round searches again, so
 * the function returns true only once the search finds none. OfferToStartAgain later takes that
 * Closed list.
 */
#include "wizard/ProgramsQuestion.h"

#include "common/Text.h"
#include "pack/WizardTexts.h"
#include "ui/Application.h"

#include <algorithm>

namespace {
// Long enough for a program to save its work; then the user hears which did not close.
const unsigned long kCloseWaitMs = 15000;
} // namespace

std::vector<TRunningProgram> CloseAndNote(const std::vector<TRunningProgram>& Programs,
                                          std::vector<TRunningProgram>& Closed) {
    // ClosePrograms waits up to kCloseWaitMs and gives back those still running.
    const std::vector<TRunningProgram> left = ClosePrograms(Programs, kCloseWaitMs);
    // Matching is by ProcessId: with Programs 10 and 20 and 20 left, only 10 is appended. Closed
    // is never cleared here, so successive rounds add up.
    for (const TRunningProgram& program : Programs)
        if (std::none_of(left.begin(), left.end(), [&](const TRunningProgram& Left) {
                return Left.ProcessId == program.ProcessId;
            }))
            Closed.push_back(program);
    return left;
}

bool AskAboutRunningPrograms(const TPack& Pack, const std::string& HostDir,
                             const std::vector<std::string>& Files,
                             std::vector<TRunningProgram>& Closed) {
    for (;;) {
        const std::vector<TRunningProgram> programs = FindRunningPrograms(HostDir, Files);
        if (programs.empty())
            return true;
        const int answer =
            Application.ShowMessage(ReplaceFirst(TranslateRow(Pack, kRowProgramsRunning), "%s",
                                                 ProgramNames(programs, ", ")),
                                    MB_YESNOCANCEL | MB_ICONWARNING);
        if (answer == IDCANCEL)
            return false;
        // No, or any other answer than Yes or Cancel, just searches again.
        if (answer != IDYES)
            continue; // look again
        const std::vector<TRunningProgram> left = CloseAndNote(programs, Closed);
        // Those named here come back in the next round's question if they still run.
        if (!left.empty())
            Application.ShowMessage(ReplaceFirst(TranslateRow(Pack, kRowProgramsNotClosed), "%s",
                                                 ProgramNames(left, ", ")),
                                    MB_OK | MB_ICONWARNING);
    }
}

void OfferToStartAgain(const TPack& Pack, const std::vector<TRunningProgram>& Closed) {
    // Nothing is asked when Setup closed nothing.
    if (!Closed.empty() && Application.ShowMessage(TranslateRow(Pack, kRowStartAgain),
                                                   MB_YESNO | MB_ICONQUESTION) == IDYES)
        StartProgramsAgain(Closed);
}
