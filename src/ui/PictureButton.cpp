#include "ui/PictureButton.h"

#include "pictures/Resample.h"
#include "ui/Accessible.h"
#include "ui/Application.h"
#include "ui/Dpi.h"
#include "ui/HighContrast.h"

#include <algorithm>

#include <commctrl.h>
#include <oleacc.h>

namespace {
// Picture's shape in one system colour, its own colours left out. Its light parts (the white
// inside a sign, the face of a folder) count as background, so the shape keeps its inner lines.
TPixels InColour(const TPixels& Picture, int SystemColour) {
    const COLORREF colour = GetSysColor(SystemColour);
    TPixels result(Picture.Width, Picture.Height);
    for (std::size_t i = 0; i < Picture.Data.size(); ++i) {
        const std::uint32_t p = Picture.Data[i];
        const unsigned alpha = AlphaOf(p);
        if (alpha == 0)
            continue;
        const double light =
            (0.299 * RedOf(p) + 0.587 * GreenOf(p) + 0.114 * BlueOf(p)) / alpha; // 0 to 1
        const auto cover = static_cast<unsigned>(alpha * std::clamp((1 - light) * 3, 0.0, 1.0));
        result.Data[i] = PackBGRA(GetRValue(colour) * cover / 255, GetGValue(colour) * cover / 255,
                                  GetBValue(colour) * cover / 255, cover);
    }
    return result;
}

// The picture at the DPI in effect, laid over the button face; in high contrast its shape in
// SystemColour.
TBitmap ButtonImage(const TPixels& Picture, int SystemColour) {
    if (Picture.Width <= 0 || Picture.Height <= 0)
        return TBitmap();
    const int width = Scale(Picture.Width), height = Scale(Picture.Height);
    const TPixels sized = width == Picture.Width && height == Picture.Height
                              ? Picture
                              : ResampleLanczos3(Picture, width, height);
    return TBitmap(
        OverBackground(HighContrast() ? InColour(sized, SystemColour) : sized, ButtonFacePixel()));
}

// Button as the tool of its tooltip, with Text to show.
TOOLINFOA TipTool(HWND Button, const std::string& Text) {
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(Button);
    tool.uId = reinterpret_cast<UINT_PTR>(Button);
    tool.lpszText = const_cast<char*>(Text.c_str());
    return tool;
}
} // namespace

TPictureButton::~TPictureButton() {
    // A button already destroyed took its tooltip, which it owns, along.
    if (FTip && FHandle)
        DestroyWindow(FTip);
}

void TPictureButton::Create(const TPictureButtonArgs& Args) {
    FFlat = Args.Flat;
    FSource = Args.Picture;
    FGreyedSource = Args.GreyedPicture;
    UpdatePictures();
    TControl::Create("BUTTON",
                     WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_OWNERDRAW |
                         (Args.Enabled ? 0 : WS_DISABLED),
                     0, Args.Parent, Args.Left, Args.Top, Args.Width, Args.Height, Args.Action);
    FTipText = Args.Action;
}

void TPictureButton::SetCaption(const std::string& Value) {
    TControl::SetCaption(Value);
    FTipText = Value;
    if (FTip) {
        TOOLINFOA tool = TipTool(FHandle, FTipText);
        SendMessageA(FTip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// The tooltip is made when the mouse first comes over the button, not with it: a window of its
// own for each button would slow the start-up down.
void TPictureButton::CreateTip() {
    FTip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, FHandle, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    if (FTip) {
        TOOLINFOA tool = TipTool(FHandle, FTipText);
        SendMessageA(FTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void TPictureButton::UpdatePictures() {
    FPicture = ButtonImage(FSource, COLOR_BTNTEXT);
    // In high contrast the disabled picture is the same shape in the grey text colour.
    FGreyedPicture = ButtonImage(HighContrast() ? FSource : FGreyedSource, COLOR_GRAYTEXT);
    if (FHandle)
        InvalidateRect(FHandle, nullptr, FALSE);
}

void TPictureButton::Click() {
    if (FHandle && IsWindowEnabled(FHandle))
        Application.Invoke(OnClick);
}

void TPictureButton::Command(WORD Code) {
    if (Code == BN_CLICKED)
        Click(); // may close the window; nothing of it is used afterwards
}

void TPictureButton::SetHot(bool Hot) {
    if (Hot == FHot)
        return;
    FHot = Hot;
    if (FFlat)
        InvalidateRect(FHandle, nullptr, FALSE);
}

LRESULT TPictureButton::Message(UINT Msg, WPARAM WParam, LPARAM LParam) {
    switch (Msg) {
    case WM_MOUSEMOVE:
        if (!FTip) {
            CreateTip();
            // From now on the tooltip follows the mouse itself; this first move it is told.
            MSG move{FHandle, Msg, WParam, LParam, static_cast<DWORD>(GetMessageTime()), {}};
            const DWORD at = GetMessagePos();
            move.pt = {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
            if (FTip)
                SendMessageA(FTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
        }
        if (!FHot) {
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, FHandle, 0};
            TrackMouseEvent(&track);
            SetHot(true);
        }
        break;
    case WM_MOUSELEAVE:
        SetHot(false);
        break;
    case BM_CLICK:
        // A disabled button ignores it, as it ignores the mouse.
        if (!IsWindowEnabled(FHandle))
            return 0;
        break;
    case WM_ENABLE:
        SetHot(false);
        break;
    case WM_ERASEBKGND:
        return 1; // DrawItem fills the whole button
    case WM_GETOBJECT: {
        bool handled = false;
        const LRESULT result = AccessibleObject(
            FHandle, {ROLE_SYSTEM_PUSHBUTTON, true, false, "Press"}, WParam, LParam, handled);
        if (handled)
            return result;
        break;
    }
    default:
        break;
    }
    return Default(Msg, WParam, LParam);
}

bool TPictureButton::DrawItem(const DRAWITEMSTRUCT& Item) {
    const HDC dc = Item.hDC;
    RECT box = Item.rcItem;
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    const bool enabled = (Item.itemState & ODS_DISABLED) == 0;
    const bool pressed = (Item.itemState & ODS_SELECTED) != 0;
    if (!FFlat)
        DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    else if (enabled && pressed)
        DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
    else if (enabled && FHot)
        DrawEdge(dc, &box, BDR_RAISEDINNER, BF_RECT);
    const TBitmap& picture = enabled ? FPicture : FGreyedPicture;
    const int shift = pressed ? 1 : 0;
    picture.Draw(dc, (box.right - box.left - picture.Width()) / 2 + box.left + shift,
                 (box.bottom - box.top - picture.Height()) / 2 + box.top + shift);
    // The focus rectangle only while the keyboard cues are shown (after a key was used).
    const LRESULT cues = SendMessageA(FHandle, WM_QUERYUISTATE, 0, 0);
    if ((Item.itemState & ODS_FOCUS) && !(Item.itemState & ODS_NOFOCUSRECT) &&
        !(cues & UISF_HIDEFOCUS)) {
        RECT focus = box;
        InflateRect(&focus, -Scale(FFlat ? 2 : 3), -Scale(FFlat ? 2 : 3));
        DrawFocusRect(dc, &focus);
    }
    return true;
}
