#pragma once
// TProgressBar: the system's progress bar, showing Position out of Max.

#include "ui/Control.h"

struct TProgressBarArgs {
    HWND Parent = nullptr;
    int Left = 0, Top = 0, Width = 0, Height = 0; // 96-DPI units
};

class TProgressBar : public TControl {
  public:
    void Create(const TProgressBarArgs& Args);
    // Position is limited to 0..Max; a Max of 0 shows an empty bar.
    void SetProgress(int Position, int Max);
    int Position() const;
    int Max() const;
};
