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
    // Shows the window, centred on the screen the first time.
    void Show();
    // Closes the window as its close box does: it is destroyed and the program asked to end.
    void Close();
    // Runs the event loop until the program is asked to end; gives the exit code.
    static int Run();
    // Handles one message of the event loop: the keys that move between controls and the
    // Enter, Esc and Alt+letter keys first, as in a dialog, then the rest.
    static void DispatchLoopMessage(MSG& Msg);

    TAlignList Children;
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
