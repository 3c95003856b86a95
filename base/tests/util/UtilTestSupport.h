// Helpers of the utility tests: a temporary folder of the test's own, values
// of the product INI file, and a change of the current folder for one scope.
#pragma once

#include "CString.h"

#include <filesystem>
#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // Path of a file in the folder (not created).
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    // Creates a file with the text; answers its path.
    std::string Write(const std::string& name, const std::string& text = std::string()) const;
    // Creates a sub-folder; answers its path.
    std::string Folder(const std::string& name) const;

private:
    std::string m_path;
};

// Writes (or with a null value removes) one value of the product INI file.
void SetProductIni(const std::string& section, const std::string& key, const char* value);

// Changes the current folder for the lifetime of the scope.
class CurrentFolderScope {
public:
    explicit CurrentFolderScope(const std::string& folder);
    ~CurrentFolderScope();
    CurrentFolderScope(const CurrentFolderScope&) = delete;
    CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

private:
    std::filesystem::path m_previous;
};
