// The report document's questions in the program's windows: its messages as
// the toolkit's message boxes, the upgrade question as a box with its own
// buttons, Save As through the program's Save As dialog with the types the
// document offers, and posted commands run by the main frame after the
// current one. Every dialog goes through the modal runner.
#pragma once

#include <functional>
#include <string>

#include "app/ReportDocumentUi.h"

class IWxModalRunner;
class wxWindow;

class DesktopReportDocumentUi : public IReportDocumentUi {
public:
    // parent: the window the dialogs belong to; post: runs a command after
    // the current one; rLastFolder: the report folder the file dialogs
    // share.
    DesktopReportDocumentUi(IWxModalRunner& runner, std::function<wxWindow*()> parent,
                            std::function<void(UINT)> post, std::string& rLastFolder)
        : m_runner(runner), m_parent(std::move(parent)), m_post(std::move(post)), m_rLastFolder(rLastFolder) {}

    int Message(UINT nTextId, UINT nStyle, const std::string& insert1, const std::string& insert2) override;
    // Names "upgrade"; Yes upgrades, No opens a copy.
    ReportUpgradeAnswer AskUpgrade(const std::string& text, const std::string& fileName) override;
    // Names "save-as".
    ReportSaveAsAnswer AskSaveAs(const ReportSaveAsRequest& request) override;
    // The save-with-data box is part of the Save As dialog: its answer is the
    // box's state when that dialog closed.
    int AskSaveWithData(const ReportSaveWithDataQuestion&) override { return m_bLastWithData ? IDYES : IDNO; }
    void PostCommand(UINT nCommand) override { m_post(nCommand); }

private:
    IWxModalRunner& m_runner;
    std::function<wxWindow*()> m_parent;
    std::function<void(UINT)> m_post;
    std::string& m_rLastFolder;
    BOOL m_bLastWithData = FALSE;
};
