#pragma once
// TControl: the base of every control wrapper. It owns one child window (destroyed with the
// wrapper), offers the properties the form uses and routes the window's messages to Message.
// Positions and sizes read or set here are device pixels; creation arguments are 96-DPI units.

#include <string>
#include <vector>

#include <windows.h>

class TControl {
  public:
    TControl() = default;
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    HWND Handle() const { return FHandle; }

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int Left, int Top, int Width, int Height);

    bool Visible() const;
    void SetVisible(bool Value);
    bool Enabled() const;
    void SetEnabled(bool Value);
    std::string Caption() const;
    virtual void SetCaption(const std::string& Value);
    void SetFont(HFONT Font);
    HFONT Font() const;

    // The wrapper of a window created by this layer, or nullptr.
    static TControl* FromHandle(HWND Window);

  protected:
    // Creates the window (position and size in 96-DPI units) and attaches it.
    void Create(const char* ClassName, DWORD Style, DWORD ExStyle, HWND Parent, int Left, int Top,
                int Width, int Height, const std::string& Text = {});
    // Makes this wrapper the owner of Window: routes its messages to Message and destroys it
    // with the wrapper.
    void Attach(HWND Window);
    // Messages of the window; the default passes them on.
    virtual LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam);
    LRESULT Default(UINT Msg, WPARAM WParam, LPARAM LParam);
    // A WM_COMMAND notification about this control, sent to its parent.
    virtual void Command(WORD /*Code*/) {}
    // A WM_NOTIFY about this control, sent to its parent.
    virtual LRESULT Notify(NMHDR* /*Header*/) { return 0; }
    // WM_DRAWITEM for this owner-drawn control, sent to its parent; true when drawn.
    virtual bool DrawItem(const DRAWITEMSTRUCT& /*Item*/) { return false; }
    // Registers a window class whose behaviour lives in the wrappers' Message (once per name).
    static void RegisterClassOnce(const char* ClassName, UINT Style = CS_HREDRAW | CS_VREDRAW);
    // What every window that holds controls does for its children: routes notifications to
    // their wrappers and paints static controls on the button face. True when handled.
    static bool ContainerMessage(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam,
                                 LRESULT& Result);

    HWND FHandle = nullptr;

  private:
    static LRESULT CALLBACK SubclassProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam,
                                         UINT_PTR Id, DWORD_PTR Data);
};

// A control of a window class of this layer: keeps its font and paints through Paint.
class TCustomControl : public TControl {
  protected:
    LRESULT Message(UINT Msg, WPARAM WParam, LPARAM LParam) override;
    // Paints the invalid part Area; the device context has the control's font selected.
    virtual void Paint(HDC /*DC*/, const RECT& /*Area*/) {}
    HFONT FFont = nullptr;
};

enum class TAlign { None, Top, Left, Client };

// The aligned children of a window, placed in the order they were added: each top
// or left child takes its strip of the remaining area, a client child takes the rest.
class TAlignList {
  public:
    void Add(TControl& Control, TAlign Align) { FItems.push_back({&Control, Align}); }
    void Realign(const RECT& Area) const;

  private:
    struct TItem {
        TControl* Control;
        TAlign Align;
    };
    std::vector<TItem> FItems;
};
