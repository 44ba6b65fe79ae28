#pragma once
// TForm: the program's one top-level window: a fixed dialog border with a close box, a client
// area of a given size, centred on the screen when first shown. Closing it ends the program.

#include "ui/Control.h"
#include "ui/Font.h"

#include <functional>
#include <memory>

struct TFormArgs {
    int ClientWidth = 0, ClientHeight = 0; // 96-DPI units
    std::string Caption;
    int IconId = 0; // resource id of the window's icon; 0 for none
};

class TForm : public TCustomControl {
  public:
    void Create(const TFormArgs& Args);
    // Shows the window, centred on its monitor's work area the first time (after OnFirstShow).
    void Show();
    // Makes the form's font anew for the DPI and the text size in effect and gives it to every
    // control that has it.
    void RebuildFont();
    // Sets the client area's size, keeping the window's top left corner.
    void SetClientSize(int Width, int Height);
    // Moves the window so it lies inside the work area of its monitor: centred, or near Place
    // (a window rectangle) when given.
    void PlaceOnWorkArea(const RECT* Place = nullptr);
    // Closes the window as its close box does: it is destroyed and the program asked to end.
    void Close();
    // Runs the event loop until the program is asked to end; gives the exit code.
    static int Run();
    // Handles one message of the event loop: the keys that move between controls and the
    // Enter, Esc and Alt+letter keys first, as in a dialog, then the rest.
    static void DispatchLoopMessage(MSG& Msg);

    TAlignList Children;
    std::function<void()> OnFirstShow;  // before the window is first placed and shown
    std::function<void()> OnActivate;   // each time the window becomes the active one
    std::function<void()> OnDefaultKey; // Enter, unless a push button has the focus
    std::function<void()> OnCancelKey;  // Esc
    // Asked before the window closes (close box, Alt+F4, Close); false keeps it open.
    std::function<bool()> OnCloseQuery;

  protected:
    LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam) override;

  private:
    std::unique_ptr<TFont> FFormFont;
    bool FShown = false;
};
