#pragma once
// TCheckBox: a check box with its caption.

#include "ui/Control.h"

struct TCheckBoxArgs {
    HWND Parent = nullptr;
    int Left = 0, Top = 0, Width = 0, Height = 0; // 96-DPI units
    std::string Caption;
};

class TCheckBox : public TControl {
  public:
    void Create(const TCheckBoxArgs& Args);
    bool Checked() const;
    void SetChecked(bool Value);
};
