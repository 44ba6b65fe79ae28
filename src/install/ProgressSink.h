#pragma once
// Where the installation writes its progress lines. The wizard form implements it with its
// progress log; an implementation should cost O(1) per line so a run stays linear in its files.

#include <string>

class TProgressSink {
  public:
    virtual ~TProgressSink() = default;
    // Appends Text as a line of its own (SameLine false) or to the last line (SameLine true).
    virtual void ShowInfo(const std::string& Text, bool SameLine) = 0;
    // The work done so far: Done steps out of Total (the files to copy, then the preference
    // sets to save). Total is known before the first file is copied.
    virtual void ShowProgress(int /*Done*/, int /*Total*/) {}
};
