#pragma once
// Files, folders and the host's registered command for the tests that run under Wine.

#include <functional>
#include <string>

// Files and folders by full Windows path.
void WriteFile(const std::string& Path, const std::string& Bytes); // creates missing folders
std::string ReadFile(const std::string& Path);                     // "<missing>" when absent
bool FileExists(const std::string& Path);
void MakeFolder(const std::string& Path);
void SetAttributes(const std::string& Path, unsigned long Attributes);
void RemoveTree(const std::string& Path); // clears attributes and deletes, if present
// Calls Visit with the full path, the name and whether it is a folder, for each entry of Folder
// (not "." and ".."), in the order of the folder search; a missing folder has none.
void ForEachEntry(const std::string& Folder,
                  const std::function<void(const std::string& Path, const std::string& Name,
                                           bool IsFolder)>& Visit);

// A file held open for as long as the object lives, as another program would hold it: without
// sharing (nobody else can open it), or as a reader that lets others read but not write.
class THeldFile {
  public:
    explicit THeldFile(const std::string& Path, bool ShareRead = false);
    ~THeldFile();
    THeldFile(const THeldFile&) = delete;
    THeldFile& operator=(const THeldFile&) = delete;

  private:
    void* FHandle;
};

// The default value of HKEY_CLASSES_ROOT\Tessaly\Shell\Open\Command: Type and raw Bytes, or
// the key without a default value. UnregisterHost removes the whole Tessaly key.
void RegisterHostCommand(unsigned long Type, const std::string& Bytes, bool WithValue = true);
void UnregisterHost();
