#pragma once
// TEdit: a single-line edit box; its text is the caption.

#include "ui/Control.h"

struct TEditArgs {
    HWND Parent = nullptr;
    int Left = 0, Top = 0, Width = 0, Height = 0; // 96-DPI units
    std::string Text;
};

class TEdit : public TControl {
  public:
    void Create(const TEditArgs& Args);
    std::string Text() const { return Caption(); }
    void SetText(const std::string& Value) { SetCaption(Value); }
};
