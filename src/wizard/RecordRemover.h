#pragma once
// /UNDO started through the list of installed programs runs from the copy of Setup.exe that the
// run keeps in its record, and no program can remove its own file while it runs. A copy of the
// program in a new folder of the temporary folder waits for its end and then removes that file
// and the record's folder.

#include <string>
#include <vector>

// The switch that starts a program as the remover; not for people.
constexpr const char* kRemoverSwitch = "/REMOVERECORD=";

// Starts the remover for Program, the record's copy of Setup.exe that is running now. Nothing
// happens when it cannot be started: the record's folder then keeps that file.
void RemoveRecordAfterExit(const std::string& Program);

// The remover's work, for the arguments that RemoveRecordAfterExit gives it: waits for the
// program that started it to end, removes its file (only a Setup.exe in a record's folder) and
// the folder when empty. Gives the exit code: 0, or 1 when anything stayed.
int RunRecordRemover(const std::vector<std::string>& Args);
