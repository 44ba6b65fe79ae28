#pragma once
// The one scaling helper: every pixel size of the user interface is written in 96-DPI units
// and passes through Scale, so text and pictures keep their proportions at any system DPI.

// The system DPI (LOGPIXELSY of the screen), read once.
int ScreenDpi();

// Value, given in 96-DPI units, in device pixels at the system DPI (rounded).
int Scale(int Value);
