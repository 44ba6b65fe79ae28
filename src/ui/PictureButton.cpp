#include "ui/PictureButton.h"

#include "ui/Application.h"
#include "ui/Dpi.h"
#include "pictures/Resample.h"

#include <commctrl.h>
#include <windowsx.h>

namespace {
const char* const kButtonClass = "SetupPictureButton";

// The picture at the system DPI, laid over the button face.
TBitmap ButtonImage(const TPixels& Picture) {
    if (Picture.Width <= 0 || Picture.Height <= 0)
        return TBitmap();
    const int width = Scale(Picture.Width), height = Scale(Picture.Height);
    const TPixels sized = width == Picture.Width && height == Picture.Height
                              ? Picture
                              : ResampleLanczos3(Picture, width, height);
    return TBitmap(OverBackground(sized, ButtonFacePixel()));
}
} // namespace

TPictureButton::~TPictureButton() {
    // A button already destroyed took its tooltip, which it owns, along.
    if (FTip && FHandle)
        DestroyWindow(FTip);
}

void TPictureButton::Create(const TPictureButtonArgs& Args) {
    RegisterClassOnce(kButtonClass);
    FFlat = Args.Flat;
    FPicture = ButtonImage(Args.Picture);
    FGreyedPicture = ButtonImage(Args.GreyedPicture);
    TControl::Create(kButtonClass, WS_VISIBLE | WS_CLIPSIBLINGS, 0, Args.Parent, Args.Left,
                     Args.Top, Args.Width, Args.Height, Args.Action);
    SetEnabled(Args.Enabled);

    FTip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, FHandle, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    if (FTip) {
        TOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V1_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = Args.Parent;
        tool.uId = reinterpret_cast<UINT_PTR>(FHandle);
        tool.lpszText = const_cast<char*>(Args.Action.c_str());
        SendMessageA(FTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void TPictureButton::Click() {
    if (FHandle && IsWindowEnabled(FHandle))
        Application.Invoke(OnClick);
}

bool TPictureButton::MouseInside(LPARAM LParam) const {
    RECT r{};
    GetClientRect(FHandle, &r);
    const POINT p{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
    return PtInRect(&r, p) != FALSE;
}

void TPictureButton::SetState(bool Pressed, bool Hot) {
    if (Pressed == FPressed && Hot == FHot)
        return;
    FPressed = Pressed;
    FHot = Hot;
    InvalidateRect(FHandle, nullptr, TRUE);
}

LRESULT TPictureButton::Message(UINT Msg, WPARAM WParam, LPARAM LParam) {
    switch (Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Pressed without taking the focus away from the control the user is typing in.
        FTracking = true;
        SetCapture(FHandle);
        SetState(true, true);
        return 0;
    case WM_MOUSEMOVE: {
        const bool inside = MouseInside(LParam);
        if (!FHot && inside) {
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, FHandle, 0};
            TrackMouseEvent(&track);
        }
        SetState(FTracking && inside, inside);
        return 0;
    }
    case WM_MOUSELEAVE:
        SetState(FPressed, false);
        return 0;
    case WM_LBUTTONUP: {
        const bool clicked = FTracking && MouseInside(LParam);
        FTracking = false;
        ReleaseCapture();
        SetState(false, MouseInside(LParam));
        if (clicked)
            Click(); // may close the window; nothing of it is used afterwards
        return 0;
    }
    case WM_CAPTURECHANGED:
        FTracking = false;
        SetState(false, FHot);
        return 0;
    case BM_CLICK:
        Click();
        return 0;
    case WM_ENABLE:
        FTracking = false;
        SetState(false, false);
        InvalidateRect(FHandle, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        return TCustomControl::Message(Msg, WParam, LParam);
    }
}

void TPictureButton::Paint(HDC DC, const RECT&) {
    RECT box{};
    GetClientRect(FHandle, &box);
    FillRect(DC, &box, GetSysColorBrush(COLOR_BTNFACE));
    const bool enabled = IsWindowEnabled(FHandle) != FALSE;
    if (!FFlat)
        DrawFrameControl(DC, &box, DFC_BUTTON, DFCS_BUTTONPUSH | (FPressed ? DFCS_PUSHED : 0));
    else if (enabled && FPressed)
        DrawEdge(DC, &box, BDR_SUNKENOUTER, BF_RECT);
    else if (enabled && FHot)
        DrawEdge(DC, &box, BDR_RAISEDINNER, BF_RECT);
    const TBitmap& picture = enabled ? FPicture : FGreyedPicture;
    const int shift = FPressed ? 1 : 0;
    picture.Draw(DC, (box.right - picture.Width()) / 2 + shift,
                 (box.bottom - picture.Height()) / 2 + shift);
}
