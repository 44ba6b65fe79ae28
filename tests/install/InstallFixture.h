#pragma once
// A folder tree of its own below the test program's folder (the pack's data folder "data\" and a
// host folder "host\"), DataDir pointing at it, and a sink that records the progress lines.

#include "install/ProgressSink.h"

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
    std::vector<std::string> Lines;
    std::function<void(const std::string&)> OnLine; // lets a test act in the middle of a run
};

// A file held open without sharing, so nobody else can open it, until the object goes.
class THeldFile {
  public:
    explicit THeldFile(const std::string& Path);
    ~THeldFile();
    THeldFile(const THeldFile&) = delete;
    THeldFile& operator=(const THeldFile&) = delete;

  private:
    void* FHandle;
};

class TInstallTree : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::string Root; // full path with backslash
    std::string Data; // AppDir + DataDir
    std::string Host; // without trailing backslash, as the host folder field holds it
    TRecordingSink Sink;
};

// Files and folders by full Windows path.
void WriteFile(const std::string& Path, const std::string& Bytes); // creates missing folders
std::string ReadFile(const std::string& Path);                     // "<missing>" when absent
bool FileExists(const std::string& Path);
void MakeFolder(const std::string& Path);
void SetAttributes(const std::string& Path, unsigned long Attributes);
void RemoveTree(const std::string& Path); // clears read-only and deletes, if present
