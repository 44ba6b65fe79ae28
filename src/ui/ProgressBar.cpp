/*
 * Wraps the common-controls progress bar: Create registers its window class, makes the bar and
 * starts it at 0 of 0, and SetProgress sends the range and the position only when they differ from
 * what the control reports back.
 */
#include "ui/ProgressBar.h"

#include <commctrl.h>

#include <algorithm>

void TProgressBar::Create(const TProgressBarArgs& Args) {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&classes);
    TControl::Create(PROGRESS_CLASSA, WS_VISIBLE, 0, Args.Parent, Args.Left, Args.Top, Args.Width,
                     Args.Height);
    SetProgress(0, 0);
}

void TProgressBar::SetProgress(int Position, int Max) {
    Max = std::max(0, Max);
    // An empty range would draw nothing at all; 0 of 1 draws the empty bar.
    const int range = std::max(1, Max);
    if (this->Max() != range)
        SendMessageA(FHandle, PBM_SETRANGE32, 0, range);
    // Clamped to Max, not to range, so SetProgress(3, 0) sets the range 1 and the position 0, the
    // empty bar.
    const int position = std::clamp(Position, 0, Max);
    if (this->Position() != position)
        SendMessageA(FHandle, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

int TProgressBar::Position() const {
    return static_cast<int>(SendMessageA(FHandle, PBM_GETPOS, 0, 0));
}

int TProgressBar::Max() const {
    return static_cast<int>(SendMessageA(FHandle, PBM_GETRANGE, FALSE, 0));
}
