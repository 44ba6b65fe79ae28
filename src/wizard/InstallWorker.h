#pragma once
// TInstallWorker: runs a job (the installation run) on a thread of its own and hands its
// progress to the GUI thread. The job writes through the worker's sink from its thread; the
// lines wait in one queue, in order, so none is lost. The GUI thread takes what waits with Take,
// on a timer of its own; the window Target gets the message Notify once the job has ended. The
// job's thread posts nothing else: under Wine every message passes the same server as the
// job's file operations.

#include "install/ProgressSink.h"
#include "wizard/CriticalSection.h"

#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

class TInstallWorker : private TProgressSink {
  public:
    struct TLine {
        std::string Text;
        bool SameLine;
    };
    // What the job has written since the last Take.
    struct TBatch {
        std::vector<TLine> Lines;
        int Done = 0, Total = 0;  // the latest progress
        bool Ended = false;       // the job has returned or thrown
        std::exception_ptr Error; // what it threw
    };

    TInstallWorker() = default;
    ~TInstallWorker(); // waits for the job
    TInstallWorker(const TInstallWorker&) = delete;
    TInstallWorker& operator=(const TInstallWorker&) = delete;

    // Starts Job on a new thread; throws ESetupError when one is still running.
    void Start(HWND Target, UINT Notify, std::function<void(TProgressSink&)> Job);
    // True from Start until the batch that reports the end has been taken.
    bool Running() const { return FRunning; }
    // On the GUI thread: takes the waiting lines, the progress and the end.
    TBatch Take();

  private:
    void ShowInfo(const std::string& Text, bool SameLine) override;
    void ShowProgress(int Done, int Total) override;
    static unsigned __stdcall ThreadMain(void* Worker);
    void Run();  // on the job's thread
    void Join(); // waits for the job's thread, if there is one, and closes it

    HWND FTarget = nullptr;
    UINT FNotify = 0;
    std::function<void(TProgressSink&)> FJob;
    HANDLE FThread = nullptr;
    bool FRunning = false; // GUI thread only
    TCriticalSection FLock;
    TBatch FWaiting; // under FLock
};
