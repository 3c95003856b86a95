// What the tests of the view's commands share: a document and a window
// host that record what the commands ask of them, and an undo document
// over the test's report (its snapshots are real; restoring is not used).
#pragma once

#include "view/ReportView.h"
#include "view/UndoStack.h"

#include "layout/model/AtRepFr.h"

#include <vector>

namespace viewtest {

class RecordingDocument : public IReportViewDocument {
public:
    BOOL GetScreenMode() const override { return TRUE; }
    void SetScreenReport(BOOL) override {}
    BOOL RunReportQueries() override { return TRUE; }
    BOOL HasPendingQuery() const override { return FALSE; }
    BOOL IsLayoutEditAllowed() const override { return TRUE; }
    void SetModifiedFlag(BOOL bModified) override { modified = bModified; }
    void UpdateAllViews(int nHint) override { hints.push_back(nHint); }
    BOOL modified = FALSE;
    std::vector<int> hints;
};

class QuietViewHost : public IReportViewHost {
public:
    void InvalidateView() override {}
    void EnablePageButtons(bool) override {}
};

class ReportUndoDocument : public IUndoDocument {
public:
    explicit ReportUndoDocument(AtRepFr& report) : m_report(report) {}
    BOOL GetScreenMode() const override { return TRUE; }
    void SetScreenReport(BOOL) override {}
    AtRepFr* GetReport() override { return &m_report; }
    void SetReport(AtRepFr*) override {}
    void SetModifiedFlag(BOOL) override {}
    BOOL HasPathName() const override { return FALSE; }
    BOOL IsLayoutEditAllowed() const override { return TRUE; }
    void ViewsAfterRestore(bool, int) override {}
    void DeleteContents() override {}

private:
    AtRepFr& m_report;
};

}  // namespace viewtest
