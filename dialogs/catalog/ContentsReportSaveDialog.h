// The save dialog of the catalog contents report on the toolkit: the
// program's save-file dialog ("contents-report-save") with an Options
// button below its own controls that opens the report's options
// ("contents-report-options": which sections the report holds). The options
// stay in the caller's options whether or not a file is chosen after them.
// CcrSaveDialogScope installs it as the contents report's ICcrSaveDialog
// while the windows run.
#pragma once

#include "catalog/report/CatalogContentsReport.h"

class IWxModalRunner;
class wxWindow;

enum CcrOptionsControlId {
    kCcrOptionsJoinsId = 10903,
    kCcrOptionsTablesId = 10904,
    kCcrOptionsFoldersId = 10905,
    kCcrOptionsUserClassesId = 10906,
};

// OK writes the boxes into the options.
bool RunCcrOptions(wxWindow* pParent, IWxModalRunner& runner, CcrOptions& options);

class WxCcrSaveDialog : public ICcrSaveDialog {
public:
    WxCcrSaveDialog(IWxModalRunner& runner, wxWindow* (*parent)()) : m_runner(runner), m_parent(parent) {}
    BOOL AskForFile(const CatalogContentsReport& report, CString& rPath, CcrOptions& rOptions) override;

private:
    IWxModalRunner& m_runner;
    wxWindow* (*m_parent)();
};

class CcrSaveDialogScope {
public:
    CcrSaveDialogScope(IWxModalRunner& runner, wxWindow* (*parent)());
    ~CcrSaveDialogScope();
    CcrSaveDialogScope(const CcrSaveDialogScope&) = delete;
    CcrSaveDialogScope& operator=(const CcrSaveDialogScope&) = delete;

private:
    WxCcrSaveDialog m_dialog;
    ICcrSaveDialog* m_pPrevious = nullptr;
};
