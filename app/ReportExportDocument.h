// What exports and spreadsheet publishing ask of an open report document:
// its query, where its data come from (a snapshot, the connected database,
// a hot file), its names and folders, and a status line. Save As hands one
// of these, made over the document and its open context, to the export
// filter host and to the spreadsheet publisher; the PDF and spreadsheet
// publishers reach the report's view through it.
#pragma once

#include "ReportDocument.h"
#include "output/export/ExportDocument.h"
#include "output/publish/PublishDocument.h"
#include "view/ReportView.h"

#include <optional>

class ReportExportDocument : public IExportDocument, public IPublishDocument {
public:
    ReportExportDocument(CZelDoc& doc, const CZelDoc::OpenContext& context) : m_doc(doc), m_context(context) {}

    AtQuery* GetExportQuery() override { return m_doc.GetQuery(); }
    BOOL IsReportTemplate() const override { return m_doc.IsTemplate(); }
    BOOL IsSnapshotData() const override;
    BOOL IsDatabaseConnected() const override;
    BOOL CatalogHasDatabase() const override;
    BOOL HasHotFileAttached() const override;
    CString GetDatabaseName() const override;
    CString GetReportCatalogName() const override { return m_doc.GetCatalogName(); }
    CString GetTitle() const override { return m_doc.GetTitle(); }
    CString GetPathName() const override { return m_doc.GetPathName(); }
    BOOL RunReportQueries() override { return m_doc.RunReportQueries() != 0; }
    BOOL IsInteractive() const override;
    CString GetDefaultReportFolder() const override;
    CString GetDecimalSeparator() const override;
    // The report's rows as a hot file at the path (the header text is the
    // report's catalog name).
    BOOL WriteHotfile(const char* lpszPath) override;
    void ShowStatusText(const CString& text, UINT nMilliseconds) override;

    // The layout the report is formatted in: its report frame's (the view
    // keeps it with the document's; a document without windows leaves it in
    // page layout whatever its file says). A publish switches it and puts it
    // back as it was; the document's own flag, which its file keeps, is not
    // the run's to change (put back through it, a report without windows
    // would go on in screen layout, without its page header and footer).
    BOOL IsScreenLayout() const override;
    void SetScreenLayout(BOOL bScreen) override;
    // The document's first view, while its window shows the report.
    IReportViewState* GetFirstView() const override;
    IPublishView* GetPublishView() override;
    void UpdateAllViews(int nHint) override { m_doc.UpdateAllViews(nHint); }

private:
    CZelDoc& m_doc;
    const CZelDoc::OpenContext& m_context;
    // Made for the first view the run meets; made again if the view changed.
    std::optional<ReportViewPublishing<ReportView>> m_publishView;
    ReportView* m_pPublishedView = nullptr;
};
