#pragma once
// The one scaling helper: every pixel size of the user interface is written in 96-DPI units
// and passes through Scale, so text and pictures keep their proportions at any DPI.
// The DPI in effect starts as the system DPI; the form sets it when it lays itself out for its
// monitor (a monitor of another scale, or a work area too small for the design size).

#include <windows.h>

// The DPI the user interface is laid out at now.
int ScreenDpi();
// Makes Dpi the DPI in effect; values below 1 are taken as 96.
void SetScreenDpi(int Dpi);

// Value, given in 96-DPI units, in device pixels at the DPI in effect (rounded).
int Scale(int Value);

// The DPI of the monitor that Window lies on (the system DPI where the system has no
// per-monitor DPI).
int WindowDpi(HWND Window);
