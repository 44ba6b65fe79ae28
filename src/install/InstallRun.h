#pragma once
// The installation run: copies the language file and the chosen items into the host folder and
// switches the checked preference sets to the new language.

#include "install/ProgressSink.h"
#include "install/RunHold.h"
#include "install/UninstallEntry.h"
#include "pack/Pack.h"

#include "common/SetupError.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct TInstallChoices {
    std::string HostDir; // the text of the host folder field
    bool Manual = false, Templates = false, Reports = false, Prefs = false; // item check boxes
    std::vector<std::string> PrefSetPaths; // paths of the checked preference sets, in list order
    // The host's per-user data folder: the sets lie in it or in the host folder, and so do the
    // sets that the record of an earlier run names.
    std::string UserDataDir;
    // Set from another thread to stop the run after the file being copied; may be null.
    const std::atomic<bool>* Cancel = nullptr;
    // Holds the run at its next step while another thread asks whether to cancel; may be null.
    TRunHold* Hold = nullptr;
    // The program that a finished run keeps in its record, for /UNDO from Apps & features
    // (UninstallEntry.h); without a path the run keeps none and leaves the list of installed
    // programs alone.
    TKeptProgram UndoProgram;
};

// Thrown by a run that was cancelled, after it has been taken back.
class EInstallCancelled : public ESetupError {
  public:
    EInstallCancelled() : ESetupError("The installation was cancelled.") {}
};

// What went wrong in a run that ended: the counts of its summary line.
struct TInstallResult {
    int FilesFailed = 0;     // copies that failed and items refused
    int SetsFailed = 0;      // checked preference sets that could not be read
    int FragmentsFailed = 0; // preference files that could not be applied
    int Failures() const { return FilesFailed + SetsFailed + FragmentsFailed; }
};

// The whole installation (Install of the form) of Pack, its language file and the items that
// its setup.ini names, into Choices.HostDir. Writes progress through Sink; a failed copy, an
// unreadable set or preference file and a refused path each get a line, and a count of them
// precedes the closing message (and is returned); a preference file without a Preferences section
// gets an uncounted line. Only changed sets are written.
// Before its first change the run writes its journal (RunJournal.h) into the host folder, and it
// first takes back a run there that did not finish (a record that may not be acted on stops the
// run before any change: EJournalRefused, RunJournal.h). When a set cannot be saved (after a
// progress line naming it), or anything else stops the run, it takes back everything it changed,
// with a line per step and a closing line, and throws ESetupError; the closing message is not
// written. A cancelled run (Choices.Cancel) is taken back the same way and throws
// EInstallCancelled. A finished run with Choices.UndoProgram keeps that program with the pack's
// texts in its record and enters itself in the list of installed programs; a line and a failure
// when that cannot be done. The entry of an earlier run goes when the journal replaces its
// record, so a run taken back leaves none.
TInstallResult RunInstallation(const TPack& Pack, const TInstallChoices& Choices,
                               TProgressSink& Sink);
