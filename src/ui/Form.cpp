#include "ui/Form.h"

#include "common/SetupError.h"
#include "ui/Application.h"
#include "ui/Dpi.h"
#include "ui/PictureButton.h"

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
    // The default font: text 13 pixels high at 96 DPI.
    FFormFont = std::make_unique<TFont>(TFont::DefaultFace(), 11);
    SetFont(FFormFont->Handle());
    Application.MainWindow = window;
}

void TForm::Show() {
    if (!FShown) {
        RECT r{};
        GetWindowRect(FHandle, &r);
        const int w = r.right - r.left, h = r.bottom - r.top;
        SetWindowPos(FHandle, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        FShown = true;
    }
    ShowWindow(FHandle, SW_SHOW);
    UpdateWindow(FHandle);
    // The first control in the tab order takes the keyboard.
    if (const HWND first = GetNextDlgTabItem(FHandle, nullptr, FALSE))
        SetFocus(first);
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
