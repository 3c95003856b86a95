// Fixtures of the file-location tests: a temporary folder tree, environment
// and working-folder scopes, preferences in the test's own INI file, a trace
// recorder, scripted application services and a report document.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CString.h"
#include "FileLocation.h"
#include "InternalLink.h"
#include "ZelAppContext.h"
#include "ZelDocumentServices.h"
#include "ZelTestFolder.h"

// A folder of its own under the system's temporary folder, removed at the
// end of the test.
class TempTree {
public:
    TempTree();

    const std::string& Root() const { return m_root; }
    // The native path of a relative path below the root.
    std::string Path(const std::string& relative) const { return m_root + "/" + relative; }
    // Creates the file (and its folders) with a little content.
    std::string MakeFile(const std::string& relative) const;
    std::string MakeFolder(const std::string& relative) const;
    void Rename(const std::string& from, const std::string& to) const;

private:
    zeltest::TempFolder m_folder{"zelfileloc"};
    std::string m_root = m_folder.Path();
};

// Sets (or, with nullopt, unsets) an environment variable for the scope.
class EnvScope {
public:
    EnvScope(const char* name, std::optional<std::string> value);
    ~EnvScope();
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};

// Makes a folder the working folder for the scope.
class WorkingFolderScope {
public:
    explicit WorkingFolderScope(const std::string& folder);
    ~WorkingFolderScope();
    WorkingFolderScope(const WorkingFolderScope&) = delete;
    WorkingFolderScope& operator=(const WorkingFolderScope&) = delete;

private:
    std::string m_previous;
};

// Writes a numbered preference (section and key by string number) into the
// product INI file of the test process.
void SetPreference(UINT nSection, UINT nKey, const std::string& value);

std::string CurrentFolder();

// An application context that keeps every trace line.
class TraceRecorder : public ZelAppContext {
public:
    void TraceCategory(const char* lpszCategory, const char* lpszFormat, ...) override;
    std::vector<std::string> lines;
    // The step number of the last "Trying" line, "" when none.
    std::string LastStepTried() const;
    // The step numbers of all "Trying" lines, in order.
    std::vector<std::string> StepsTried() const;
};

// Services with an active report and a scripted file dialog.
class ScriptedServices : public ZelDocumentServices {
public:
    ZelLinkDocument* GetActiveReport() override { return pActive; }
    BOOL ChooseFile(const ZelDocumentFileRequest& request, CString& rPath) override;

    ZelLinkDocument* pActive = nullptr;
    std::optional<std::string> chosen;  // nullopt: the user cancels
    std::vector<ZelDocumentFileRequest> requests;
};

// A report document with a path, a FileLocation and a modified flag.
class TestDocument : public ZelLinkDocument {
public:
    explicit TestDocument(const std::string& path = std::string()) : path(path) {}
    CString GetPathName() const override { return CString(path); }
    FileLocation& GetFileLocation() override { return location; }
    void SetModifiedFlag(BOOL bModified) override { modified = bModified; }

    std::string path;
    FileLocation location;
    BOOL modified = FALSE;
};
