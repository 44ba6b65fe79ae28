#pragma once
// Holds an installation run at its next step while the user is asked whether to stop it, so
// that a Yes always finds the run still able to be taken back, however fast it works.

#include <windows.h>

class TRunHold {
  public:
    TRunHold();
    ~TRunHold();
    TRunHold(const TRunHold&) = delete;
    TRunHold& operator=(const TRunHold&) = delete;

    // For a new run: not held, and not past its last step.
    void Reset();
    // The asking thread: holds the run at its next step. False when the run is past the last
    // step at which it could stop: nothing to ask, it is ending by itself.
    bool Hold();
    // The asking thread: lets a held run go on.
    void Release();
    // The run, at each step: waits while it is held. Last marks the last step at which the run
    // can still be stopped; after it Hold says false.
    void Step(bool Last);

  private:
    CRITICAL_SECTION FLock;
    HANDLE FGoOn; // manual-reset: set while the run may go on
    bool FPastLast = false;
};
