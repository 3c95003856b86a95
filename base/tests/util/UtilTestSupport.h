// Helpers of the utility tests: a temporary folder of the test's own, values
// of the product INI file, and a change of the current folder for one scope.
#pragma once

#include "CString.h"
#include "wintypes.h"
#include "ZelTestFolder.h"

#include <filesystem>
#include <string>

// A temporary folder of the test's own (shared helper; its making is checked).
class TempFolder : public zeltest::TempFolder {
public:
    TempFolder();
};

// Writes (or with a null value removes) one value of the product INI file.
void SetProductIni(const std::string& section, const std::string& key, const char* value);

// Writes one value in the INI file that holds the preference section.
void SetPreferenceIni(UINT nSection, const std::string& key, const char* value);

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
