// Times the wizard form under Wine:
//  log  - the cost of one progress line (ShowInfo) when the log holds 10 lines and when it holds
//         10,000, and their ratio;
//  run  - the whole installation of a generated pack (5,000 files in 200 folders) on the
//         window's own thread (Install) against the run on its worker thread (Finish), and the
//         ratio;
//  alive - a run of 20,000 files on the worker thread while another thread sends the window a
//         message every 5 ms: the longest wait for an answer.
// Usage: wizard_bench [log|run|alive|all] [files] [rounds]

#include "BenchFiles.h"
#include "common/Paths.h"
#include "install/AppPaths.h"
#include "install/InstallRun.h"
#include "install/ItemCopier.h"
#include "ui/Application.h"
#include "wizard/MainUnit.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {
void WriteBytes(const std::string& Path, const std::string& Bytes) {
    std::ofstream(Path, std::ios::binary) << Bytes;
}

const std::string kRoot = "wizard-bench";

// setup.ini beside the program, a data folder with a language file and Files template files
// in 200 folders, a host folder with one preference set.
void WritePack(int Files) {
    const std::string root = AppDir() + kRoot;
    RemoveTree(root);
    const std::string data = root + "\\data";
    ForceDirectories(data);
    WriteBytes(AppDir() + "setup.ini", "DataDir=" + kRoot + "\\data\r\nTemplates=Pack\r\n");
    WriteBytes(data + "\\German.lang", "");
    GeneratePack(data + "\\Pack", Files, 200);
}

std::string Host() {
    return AppDir() + kRoot + "\\host";
}

void ResetHost() {
    RemoveTree(Host());
    ForceDirectories(Host() + "\\Preferences\\Default");
    WriteBytes(Host() + "\\Preferences\\Default\\std.ini",
               "[General]\r\nName=Std\r\n[Preferences]\r\nLanguage=English.lang\r\n");
}

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        TForm::DispatchLoopMessage(msg);
}

// Presses Finish and serves the window until the run on the worker thread has ended.
void FinishAndWait(TSetupForm& Form) {
    Form.SpeedButton4.Click();
    while (Form.Installing()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        Pump();
    }
}

// The form on its sets page, shown.
std::unique_ptr<TSetupForm> FormOnSetsPage() {
    auto form = std::make_unique<TSetupForm>();
    form->Show();
    form->PathEdit.SetText(Host());
    form->NextBtn1.Click();
    form->NextBtn2.Click();
    Pump();
    return form;
}

void BenchLog() {
    WritePack(0);
    auto form = FormOnSetsPage();
    form->PageControl.SetActivePage(form->TabSheet4);
    const std::string line = Host() + "\\German\\Pack\\f17\\file12345.tpl";
    auto perLine = [&](int Before, int Measured) {
        double best = 1e9;
        for (int round = 0; round < 3; ++round) {
            form->InfoText.Clear();
            form->ScrollBox.ContentChanged();
            for (int i = 0; i < Before; ++i)
                form->ShowInfo(line, false);
            const double start = Seconds();
            for (int i = 0; i < Measured; ++i)
                form->ShowInfo(line, false);
            best = std::min(best, (Seconds() - start) / Measured);
            Pump();
        }
        return best;
    };
    const double small = perLine(10, 200), large = perLine(10000, 200);
    std::printf("log: %.3f ms per line at 10 lines, %.3f ms at 10,000 lines, ratio %.2f\n",
                small * 1e3, large * 1e3, large / small);
}

// The form's log alone, without its progress bar.
class TFormLog : public TProgressSink {
  public:
    explicit TFormLog(TSetupForm& Form) : FForm(Form) {}
    void ShowInfo(const std::string& Text, bool SameLine) override {
        FForm.ShowInfo(Text, SameLine);
    }

  private:
    TSetupForm& FForm;
};

void BenchRun(int Files, int Rounds) {
    WritePack(Files);
    double syncBest = 1e9, threadBest = 1e9;
    // Both ways in turn, the order swapped every round: a run leaves the disk busy for the next.
    auto onWindowThread = [&](int Round) {
        ResetHost();
        auto form = FormOnSetsPage();
        form->InfoText.Clear();
        form->PageControl.SetActivePage(form->TabSheet4);
        // As Finish ran it before the worker thread: the lines through the form's ShowInfo,
        // painted one by one, and no progress bar.
        TInstallChoices choices;
        choices.HostDir = form->PathEdit.Text();
        choices.Templates = true;
        for (int i = 0; i < form->PrefSetsList.Count(); ++i)
            choices.PrefSetPaths.push_back(form->PrefSetsList.Value(i));
        TFormLog log(*form);
        const double start = Seconds();
        RunInstallation(form->Pack(), choices, log);
        const double elapsed = Seconds() - start;
        syncBest = std::min(syncBest, elapsed);
        std::printf("round %d: on the window's thread %.3f s (%d lines)\n", Round, elapsed,
                    form->InfoText.LineCount());
    };
    auto onWorkerThread = [&](int Round) {
        ResetHost();
        auto form = FormOnSetsPage();
        const double start = Seconds();
        FinishAndWait(*form);
        const double elapsed = Seconds() - start;
        threadBest = std::min(threadBest, elapsed);
        std::printf("round %d: on the worker thread %.3f s (%d lines)\n", Round, elapsed,
                    form->InfoText.LineCount());
    };
    for (int round = 1; round <= Rounds; ++round) {
        if (round % 2) {
            onWindowThread(round);
            onWorkerThread(round);
        } else {
            onWorkerThread(round);
            onWindowThread(round);
        }
    }
    std::printf("run: files %d: window's thread %.3f s, worker thread %.3f s, ratio %.3f\n", Files,
                syncBest, threadBest, threadBest / syncBest);
}

void BenchAlive(int Files) {
    WritePack(Files);
    ResetHost();
    auto form = FormOnSetsPage();
    const HWND window = form->Handle();
    std::atomic<bool> stop{false}, ended{false};
    std::atomic<int> probes{0}, late{0}, failed{0};
    std::atomic<long long> longestUs{0};
    std::thread probe([&] {
        while (!stop) {
            DWORD_PTR result = 0;
            const double start = Seconds();
            const bool ok =
                SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) != 0;
            const long long us = static_cast<long long>((Seconds() - start) * 1e6);
            if (stop)
                break;
            ++probes;
            if (!ok)
                ++failed;
            if (us > 100000)
                ++late;
            longestUs = std::max(longestUs.load(), us);
            Sleep(5);
        }
        ended = true;
    });
    const double start = Seconds();
    FinishAndWait(*form);
    const double elapsed = Seconds() - start;
    stop = true;
    while (!ended)
        Pump(); // the last probe waits for an answer
    probe.join();
    std::printf("alive: files %d, run %.3f s, %d probes, longest answer %.1f ms, %d over 100 ms, "
                "%d unanswered\n",
                Files, elapsed, probes.load(), longestUs / 1000.0, late.load(), failed.load());
}
} // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "all";
    const int files = argc > 2 ? std::atoi(argv[2]) : 0;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (what == "log" || what == "all")
        BenchLog();
    if (what == "run" || what == "all")
        BenchRun(files > 0 ? files : 5000, rounds);
    if (what == "alive" || what == "all")
        BenchAlive(files > 0 ? files : 20000);
    RemoveTree(AppDir() + kRoot);
    DeleteFileA((AppDir() + "setup.ini").c_str());
    CoUninitialize();
    return 0;
}
