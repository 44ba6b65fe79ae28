/*
 * Runs a job on its own thread and passes what it reports to the GUI thread through one shared
 * batch guarded by FLock. The job calls ShowInfo and ShowProgress, which add to FWaiting; when the
 * job returns or throws, Run marks the batch ended with the error and posts Notify. Take swaps out
 * the waiting lines and, once it has seen the end, joins the thread and clears FRunning so Start
 * may run again.
 */
#include "wizard/InstallWorker.h"

#include "common/SetupError.h"

#include <process.h>

TInstallWorker::~TInstallWorker() {
    Join();
}

void TInstallWorker::Join() {
    if (FThread == nullptr)
        return;
    WaitForSingleObject(FThread, INFINITE);
    CloseHandle(FThread);
    FThread = nullptr;
}

void TInstallWorker::Start(HWND Target, UINT Notify, std::function<void(TProgressSink&)> Job) {
    if (FRunning)
        throw ESetupError("The installation is still running.");
    Join();
    FTarget = Target;
    FNotify = Notify;
    FJob = std::move(Job);
    // Clears the previous run's lines, progress and end; no job thread runs here, so no lock is
    // needed.
    FWaiting = TBatch();
    // _beginthreadex rather than CreateThread: the job uses the C runtime.
    const auto thread = _beginthreadex(nullptr, 0, ThreadMain, this, 0, nullptr);
    if (thread == 0)
        throw ESetupError("The installation cannot start: no thread can be created.");
    FThread = reinterpret_cast<HANDLE>(thread);
    // Set only after the thread exists, so a failed start leaves the worker ready to try again.
    FRunning = true;
}

unsigned __stdcall TInstallWorker::ThreadMain(void* Worker) {
    static_cast<TInstallWorker*>(Worker)->Run();
    return 0;
}

void TInstallWorker::Run() {
    std::exception_ptr error;
    try {
        FJob(*this);
    } catch (...) {
        error = std::current_exception();
    }
    {
        const TCriticalSection::TLock lock(FLock);
        FWaiting.Ended = true;
        FWaiting.Error = error;
    }
    // A window that is gone takes nothing any more.
    PostMessageA(FTarget, FNotify, 0, 0);
}

TInstallWorker::TBatch TInstallWorker::Take() {
    TBatch batch;
    {
        const TCriticalSection::TLock lock(FLock);
        // The swap empties the queue in one step under the lock; Done and Total are copied, not
        // reset, so each batch carries the latest progress, while Ended and Error are cleared so
        // they are reported only once.
        batch.Lines.swap(FWaiting.Lines);
        batch.Done = FWaiting.Done;
        batch.Total = FWaiting.Total;
        batch.Ended = FWaiting.Ended;
        batch.Error = FWaiting.Error;
        FWaiting.Ended = false;
        FWaiting.Error = nullptr;
    }
    if (batch.Ended) {
        // After setting Ended, Run only posts Notify and returns, so this wait is short.
        Join(); // it has nothing left to do but return
        FRunning = false;
    }
    return batch;
}

void TInstallWorker::ShowInfo(const std::string& Text, bool SameLine) {
    const TCriticalSection::TLock lock(FLock);
    FWaiting.Lines.push_back({Text, SameLine});
}

void TInstallWorker::ShowProgress(int Done, int Total) {
    const TCriticalSection::TLock lock(FLock);
    FWaiting.Done = Done;
    FWaiting.Total = Total;
}
