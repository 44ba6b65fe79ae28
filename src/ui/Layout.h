#pragma once
// Measuring for layouts: the size that a text needs in a window's font, and the room that a
// monitor offers a top-level window.

#include <string>

#include <windows.h>

// The size of Text drawn with Window's font: one line, or broken into lines of at most
// WrapWidth pixels when WrapWidth is above 0. Format adds DrawText flags (DT_NOPREFIX).
SIZE TextSize(HWND Window, const std::string& Text, int WrapWidth = 0, UINT Format = 0);

// The height of a line of text in Window's font.
int LineHeight(HWND Window);

// The work area of the monitor that Window lies on.
RECT WorkArea(HWND Window);

// The size of a window of these styles whose client area is Width x Height, with the frame as
// the system draws it at Dpi.
SIZE WindowSizeForClient(int Width, int Height, DWORD Style, DWORD ExStyle, int Dpi);
