#include "ui/Form.h"

#include "common/SetupError.h"
#include "ui/Application.h"
#include "ui/Dpi.h"
#include "ui/PictureButton.h"

#include <algorithm>

namespace {
const char* const kFormClass = "SetupForm";
const DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
const DWORD kFormExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
} // namespace

void TForm::Create(const TFormArgs& Args) {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof(existing);
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!GetClassInfoExA(instance, kFormClass, &existing)) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kFormClass;
        if (Args.IconId) {
            wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(Args.IconId));
            wc.hIconSm = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(Args.IconId),
                                                       IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                       GetSystemMetrics(SM_CYSMICON), 0));
        }
        RegisterClassExA(&wc);
    }
    RECT frame{0, 0, Scale(Args.ClientWidth), Scale(Args.ClientHeight)};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    HWND window = CreateWindowExA(kFormExStyle, kFormClass, Args.Caption.c_str(), kFormStyle,
                                  CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (!window)
        throw ESetupError("Cannot create the main window. " + SysErrorMessage(GetLastError()));
    Attach(window);
    // The default font: text 13 pixels high at 96 DPI, larger when the user made text bigger.
    FFormFont = std::make_unique<TFont>(TFont::DefaultFace(), TFont::MessageHeight96());
    SetFont(FFormFont->Handle());
    Application.MainWindow = window;
}

void TForm::Show() {
    if (!FShown) {
        if (OnFirstShow)
            Application.Invoke(OnFirstShow);
        PlaceOnWorkArea();
        FShown = true;
    }
    ShowWindow(FHandle, SW_SHOW);
    UpdateWindow(FHandle);
    // The first control in the tab order takes the keyboard.
    if (const HWND first = GetNextDlgTabItem(FHandle, nullptr, FALSE))
        SetFocus(first);
}

void TForm::RebuildFont() {
    const HFONT old = FFormFont ? FFormFont->Handle() : nullptr;
    auto font = std::make_unique<TFont>(TFont::DefaultFace(), TFont::MessageHeight96());
    const HFONT now = font->Handle();
    struct TSwap {
        HFONT Old, New;
    } swap{old, now};
    EnumChildWindows(
        FHandle,
        [](HWND Child, LPARAM Param) CALLBACK -> BOOL {
            const auto& s = *reinterpret_cast<const TSwap*>(Param);
            if (reinterpret_cast<HFONT>(SendMessageA(Child, WM_GETFONT, 0, 0)) == s.Old)
                SendMessageA(Child, WM_SETFONT, reinterpret_cast<WPARAM>(s.New), TRUE);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&swap));
    SetFont(now);
    FFormFont = std::move(font); // the old font goes once no control uses it
}

void TForm::SetClientSize(int Width, int Height) {
    RECT window{}, client{};
    GetWindowRect(FHandle, &window);
    GetClientRect(FHandle, &client);
    // The frame as the system draws it now, whatever the DPI.
    const int frameWidth = (window.right - window.left) - client.right;
    const int frameHeight = (window.bottom - window.top) - client.bottom;
    if (client.right != Width || client.bottom != Height)
        SetWindowPos(FHandle, nullptr, 0, 0, Width + frameWidth, Height + frameHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::PlaceOnWorkArea(const RECT* Place) {
    RECT r{};
    GetWindowRect(FHandle, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    const HMONITOR handle = Place ? MonitorFromRect(Place, MONITOR_DEFAULTTONEAREST)
                                  : MonitorFromWindow(FHandle, MONITOR_DEFAULTTONEAREST);
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoA(handle, &monitor))
        work = monitor.rcWork;
    int x = (work.left + work.right - w) / 2, y = (work.top + work.bottom - h) / 2;
    if (Place) {
        x = Place->left;
        y = Place->top;
    }
    // Inside the work area; its top left corner wins where the window is larger.
    x = std::max<int>(work.left, std::min<int>(x, work.right - w));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - h));
    SetWindowPos(FHandle, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::Close() {
    if (FHandle)
        SendMessageA(FHandle, WM_CLOSE, 0, 0);
}

int TForm::Run() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchLoopMessage(msg);
    return static_cast<int>(msg.wParam);
}

void TForm::DispatchLoopMessage(MSG& Msg) {
    // Tab, the arrow keys, Enter, Esc and the accelerators work as in a dialog. Enter and Esc
    // reach the window as the commands IDOK and IDCANCEL. A character for a window that a page
    // change has hidden goes straight to it: some dialog managers search accelerators from
    // there without end.
    const bool hiddenCharTarget =
        (Msg.message == WM_CHAR || Msg.message == WM_SYSCHAR) && !IsWindowVisible(Msg.hwnd);
    if (Application.MainWindow && !hiddenCharTarget &&
        IsDialogMessageA(Application.MainWindow, &Msg))
        return;
    TranslateMessage(&Msg);
    DispatchMessageA(&Msg);
}

LRESULT TForm::Message(UINT Msg, WPARAM WParam, LPARAM LParam) {
    LRESULT result = 0;
    if (ContainerMessage(FHandle, Msg, WParam, LParam, result))
        return result;
    switch (Msg) {
    case WM_SIZE: {
        RECT r{};
        GetClientRect(FHandle, &r);
        Children.Realign(r);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(WParam) != WA_INACTIVE)
            Application.Invoke(OnActivate);
        return Default(Msg, WParam, LParam);
    case WM_COMMAND:
        // From the dialog manager: IDOK for Enter, IDCANCEL for Esc.
        // Enter on a picture button presses that button (the dialog manager only presses
        // the buttons it draws itself).
        if (LParam == 0 && (LOWORD(WParam) == IDOK || LOWORD(WParam) == IDCANCEL)) {
            auto* button = dynamic_cast<TPictureButton*>(FromHandle(GetFocus()));
            if (LOWORD(WParam) == IDOK && button)
                button->Click();
            else
                Application.Invoke(LOWORD(WParam) == IDOK ? OnDefaultKey : OnCancelKey);
            return 0;
        }
        return Default(Msg, WParam, LParam);
    case WM_NEXTDLGCTL: {
        // The dialog manager moves the focus so for an accelerator of a label.
        HWND next = reinterpret_cast<HWND>(WParam);
        if (!LOWORD(LParam))
            next = GetNextDlgTabItem(FHandle, GetFocus(), WParam != 0 ? TRUE : FALSE);
        if (next && IsChild(FHandle, next))
            SetFocus(next);
        return 0;
    }
    case WM_CLOSE:
        if (OnCloseQuery) {
            bool close = true;
            Application.Invoke([&] { close = OnCloseQuery(); });
            if (!close)
                return 0;
        }
        DestroyWindow(FHandle);
        return 0;
    case WM_DESTROY:
        if (Application.MainWindow == FHandle) {
            Application.MainWindow = nullptr;
            Application.Terminate();
        }
        return 0;
    default:
        return TCustomControl::Message(Msg, WParam, LParam);
    }
}
