#pragma once
// Setup.exe and langpack.exe run from download folders, among files that anyone may have put
// there, with the highest rights the user has. A DLL planted beside them must never run. Their
// import tables name KERNEL32 and msvcrt alone (both always taken from the system); every other
// DLL is delay-loaded, so it is first loaded when it is first called, after RestrictDllSearch.
// The image's load configuration also asks Windows 10 and later to take every dependent DLL
// from the system folder.

// Limits the DLL search of the process to the system folder. Must be the program's first
// statement; nothing before it may call beyond KERNEL32.
void RestrictDllSearch();

// Loads the system DLLs that a window program and the system load on demand for it from the
// system folder by full path, so that later loads by name find them in memory. Right after
// RestrictDllSearch; a console program that loads no DLL of its own does without.
void PreloadSystemDlls();
