#pragma once
// Taking back the last finished installation into a host folder (Setup.exe /UNDO), from the
// record that its journal keeps.

#include "install/JournalRecord.h"
#include "install/ProgressSink.h"

#include <string>

struct TUndoResult {
    bool Found = false; // there was a run to take back
    int Failures = 0;   // steps that failed
};

// First takes back a run into HostDir that did not finish, as every run does. Then, for the last
// finished run: each preference value it wrote goes back to the value before (or is removed where
// the run added it), but only where the set still holds the value the run wrote; each file it
// added is removed and each file it replaced gets its old bytes back, only where the file is as
// the run left it; the folders it created go when empty. A line names each step, each value and
// file left alone, and each failure; a closing line follows. The record is gone afterwards.
// Files, sets and the folders the run wrote into get back their times where they get back their
// old bytes. Without a record: one line saying there is nothing to take back. A record that may
// not be acted on (RunJournal.h) is refused before any change: throws EJournalRefused.
// The host folder's entry in the list of installed programs goes too (UninstallEntry.h). When
// Program, the running program, is the copy that the record keeps, its file stays in the
// record's folder for RemoveRecordAfterExit.
TUndoResult UndoLastRun(const TJournalRoots& Roots, TProgressSink& Sink,
                        const std::string& Program = "");
