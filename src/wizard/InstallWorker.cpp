#include "wizard/InstallWorker.h"

#include "common/SetupError.h"

TInstallWorker::~TInstallWorker() {
    if (FThread.joinable())
        FThread.join();
}

void TInstallWorker::Start(HWND Target, UINT Notify, std::function<void(TProgressSink&)> Job) {
    if (FRunning)
        throw ESetupError("The installation is still running.");
    if (FThread.joinable())
        FThread.join();
    FTarget = Target;
    FNotify = Notify;
    FWaiting = TBatch();
    FRunning = true;
    FThread = std::thread([this, job = std::move(Job)] {
        std::exception_ptr error;
        try {
            job(*this);
        } catch (...) {
            error = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(FLock);
            FWaiting.Ended = true;
            FWaiting.Error = error;
        }
        // A window that is gone takes nothing any more.
        PostMessageA(FTarget, FNotify, 0, 0);
    });
}

TInstallWorker::TBatch TInstallWorker::Take() {
    TBatch batch;
    {
        const std::lock_guard<std::mutex> lock(FLock);
        batch.Lines.swap(FWaiting.Lines);
        batch.Done = FWaiting.Done;
        batch.Total = FWaiting.Total;
        batch.Ended = FWaiting.Ended;
        batch.Error = FWaiting.Error;
        FWaiting.Ended = false;
        FWaiting.Error = nullptr;
    }
    if (batch.Ended) {
        FThread.join(); // it has nothing left to do but return
        FRunning = false;
    }
    return batch;
}

void TInstallWorker::ShowInfo(const std::string& Text, bool SameLine) {
    const std::lock_guard<std::mutex> lock(FLock);
    FWaiting.Lines.push_back({Text, SameLine});
}

void TInstallWorker::ShowProgress(int Done, int Total) {
    const std::lock_guard<std::mutex> lock(FLock);
    FWaiting.Done = Done;
    FWaiting.Total = Total;
}
