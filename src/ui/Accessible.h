#pragma once
// The accessible object of a control of this layer. The system's standard object describes a
// window of an unknown class as a plain client area (and some systems describe every button,
// list and owner-drawn control so); a control that answers WM_GETOBJECT with this object is
// seen with its true role, name, state and value. Everything else (location, navigation,
// parent, children, hit testing) comes from the standard object.

#include <windows.h>

struct TAccessibleTraits {
    LONG Role = 0;            // ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_TEXT, ...
    bool NameIsText = true;   // the name is the window text (without its accelerator mark)
    bool ValueIsText = false; // the value is the window text, and it cannot be edited
    const char* DefaultAction = nullptr; // e.g. "Press": the action posts BM_CLICK
};

// The answer to WM_GETOBJECT (WParam, LParam) for Window; Handled is false for objects other
// than the client area, which the caller passes on.
LRESULT AccessibleObject(HWND Window, const TAccessibleTraits& Traits, WPARAM WParam, LPARAM LParam,
                         bool& Handled);
