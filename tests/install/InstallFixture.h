#pragma once
// A folder tree of its own below the test program's folder (the pack's data folder "data\" and a
// host folder "host\"), a pack whose data folder it is, and a sink that records the progress lines.

#include "install/JournalRecord.h"
#include "install/ProgressSink.h"
#include "pack/Pack.h"
#include "support/WinTestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class TRecordingSink : public TProgressSink {
  public:
    void ShowInfo(const std::string& Text, bool SameLine) override {
        EXPECT_FALSE(SameLine);
        Lines.push_back(Text);
        if (OnLine)
            OnLine(Text);
    }
    void ShowProgress(int Done, int Total) override {
        if (OnProgress)
            OnProgress(Done, Total);
    }
    std::vector<std::string> Lines;
    std::function<void(const std::string&)> OnLine; // lets a test act in the middle of a run
    std::function<void(int, int)> OnProgress;
};

// Every folder and file below Folder, sorted, with each file's bytes: "name\\" for a folder,
// "name=bytes" for a file, one per line.
std::string TreeText(const std::string& Folder);

class TInstallTree : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::string Root; // full path with backslash
    std::string Data; // the pack's data folder, with backslash
    std::string Host; // without trailing backslash, as the host folder field holds it
    // The sets lie below Root, which stands for the per-user data folder.
    TJournalRoots Roots() const { return {Host, Root}; }
    TRecordingSink Sink;
    TPack Pack; // the program's folder with the data folder above; no setup.ini, no language
};
