// The report document's automation object and the PDF publisher it hands
// out. The object holds its document: a report a client opened lives until
// the client closes it (CloseReport) or lets the object go.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "AutoObject.h"
#include "CString.h"

class AtQuery;
class IExportDocument;
class AtRepFr;
class CZelDoc;
class AutoReportDocument;

// Raises the automation error of an export or a publication whose output
// path names a report or a template (IsReportFileName); returns otherwise.
void RefuseReportFileName(const CString& path);

class AutoReportDocument : public CBaseAutoObject {
public:
    // A report a client opened: the object holds it until a window shows it
    // (Visible), and again once the window is hidden.
    explicit AutoReportDocument(std::unique_ptr<CZelDoc> pDocument);
    // A report the user opened: its window holds it.
    explicit AutoReportDocument(CZelDoc& windowDocument);
    CZelDoc* GetDocument() const { return m_pDocument; }
    // The document, or the error of a closed one.
    CZelDoc& Document() const;
    // The same for a member that reads the report's rows (retrieves,
    // publishes, exports, prints): the error of a closed catalog once the
    // catalog it was opened over has closed, and the error of a database
    // not connected when no source can give the rows.
    CZelDoc& DataDocument() const;
    // The catalog the report reads (null: none was open).
    void SetCatalog(const void* pCatalog) { m_pCatalog = pCatalog; }
    void OnCatalogClosed(const void* pCatalog) {
        if (pCatalog != nullptr && pCatalog == m_pCatalog) m_bCatalogClosed = true;
    }
    // Closes the document (its window too); the object stays for its
    // clients, every later call raising the error of a closed report.
    void CloseDocument();
    // The document's window closed it: the object refers to it no more.
    void LetDocumentGo();
    // The document in a report window of the program, shown as File > Open
    // shows one (the window takes it over); raises the error of a program
    // without windows. Nothing when it shows already.
    void ShowInWindow();
    // The window goes and the document comes back to the object.
    void HideWindow();
    // The user switch of the application (SetUserControl): shown or hidden
    // with the main window, where the program has windows.
    void FollowUserControl(BOOL bUser);

    // The title a client gave the report (Title, SaveAs), else the
    // document's.
    CString ReportTitle() const;
    const CString& GetClientTitle() const { return m_reportTitle; }
    // The answers by prompt name of the program (a batch run's) go to the
    // query's prompts of those names.
    void ApplyHostPromptAnswers(AtQuery& query) const;
    // The publishers made by this document that are still alive (each adds
    // and removes itself).
    void AddPublisher(CBaseAutoObject* pPublisher);
    void RemovePublisher(CBaseAutoObject* pPublisher);
    size_t GetPublisherCount() const { return m_publishers.size(); }

    static const DispatchMap& ClassDispatchMap();

protected:
    ~AutoReportDocument() override;
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    void GetApplicationObject(DispatchCall& call);
    void GetName(DispatchCall& call);
    void GetFullName(DispatchCall& call);
    void GetPath(DispatchCall& call);
    void GetModified(DispatchCall& call);
    void CloseReport(DispatchCall& call);
    void PublishPDF(DispatchCall& call);
    void PublishExcel(DispatchCall& call);
    void PublishHtml(DispatchCall& call);

    // Showing, saving, printing and running (AutoReportFile.cpp).
    void Title(DispatchCall& call);
    void ApplySaveWithData(const VARIANT& argument, int nPosition);
    void SaveUnder(const CString& path);
    void SaveAs(DispatchCall& call);
    void Save(DispatchCall& call);
    void ApplyTemplate(DispatchCall& call);
    void FileSetPrinter(DispatchCall& call);
    void Print(DispatchCall& call);
    void ResetRetrieval();
    // Runs the query when it has not run (or holds no rows it may keep),
    // then fetches every row (nMoreRows < 0) or up to nMoreRows more;
    // answers the rows fetched.
    long Retrieve(long nMoreRows);
    void RetrieveAll(DispatchCall& call);
    void RetrieveRows(DispatchCall& call);
    void SchedulerRetrieve(DispatchCall& call);
    void Reexecute(DispatchCall& call);
    void GetDataValue(DispatchCall& call);
    void SwitchDataSource(int nKind, UINT nRefused);
    void CreateSnapshot(DispatchCall& call);
    void UseDatabase(DispatchCall& call);
    void GetVisible(DispatchCall& call);
    void PutVisible(DispatchCall& call);
    void GetWindowState(DispatchCall& call);
    void PutWindowState(DispatchCall& call);
    void Activate(DispatchCall& call);
    void DumpObjectSummary(DispatchCall& call);
    void GetTestReportFrame(DispatchCall& call);

    // Exports and the clipboard (AutoReportExport.cpp).
    using ExportRun = std::function<void(IExportDocument& exports, const char* lpszFile, BOOL* pbDone)>;
    void RunExport(const CString& path, const ExportRun& exportReport);
    void Export(DispatchCall& call);
    void ExportAscii(DispatchCall& call);
    void ExportSql(DispatchCall& call);
    void ExportText(DispatchCall& call);
    void ExportExcel(DispatchCall& call);
    void ExportData(DispatchCall& call);
    void ExportQueryDefinition(DispatchCall& call);
    void ExportHotfile(DispatchCall& call);
    void ExportWithOption(DispatchCall& call, BOOL bDbase);
    void ExportLotus(DispatchCall& call);
    void ExportDbase(DispatchCall& call);
    void CopyToClipboard(DispatchCall& call);
    void CopySpecialToClipboard(DispatchCall& call);
    void GetSelectedText(DispatchCall& call);
    void RunScript(DispatchCall& call);

    // Building the query (AutoReportQuery.cpp).
    // The query of the report's query frame, or the error of a report
    // without one.
    AtQuery& Query() const;
    void ZqAddQueryColumn(DispatchCall& call);
    void ZqDefineQueryColumn(DispatchCall& call);
    void ZqGroupQueryColumn(DispatchCall& call);
    void ZqAssociateQueryColumn(DispatchCall& call);
    void ZqSortQueryColumn(DispatchCall& call);
    void DefineFilter(DispatchCall& call, BOOL bSummary);
    void ZqDefineDetailFilter(DispatchCall& call);
    void ZqDefineSummaryFilter(DispatchCall& call);
    void ZqSetDistinct(DispatchCall& call);
    void ZqValidateQuery(DispatchCall& call);
    void GetSql(DispatchCall& call);
    void QueryDialog(DispatchCall& call);
    void GetInternalSql(DispatchCall& call);
    void GetQueryItems(DispatchCall& call);
    void GetSelectedFrames(DispatchCall& call);
    void GetAllSelectedFrames(DispatchCall& call);

    // Laying the report out (AutoReportLayout.cpp).
    enum LayoutKind { kLayoutList, kLayoutText, kLayoutColumnText };
    AtRepFr& ReportFrame() const;
    void AddLayoutObject(DispatchCall& call, int nKind);
    void ZqAddList(DispatchCall& call);
    void ZqAddText(DispatchCall& call);
    void ZqAddQueryColumnText(DispatchCall& call);
    void AddBand(DispatchCall& call, BOOL bHeader);
    void ZqAddHeader(DispatchCall& call);
    void ZqAddFooter(DispatchCall& call);
    void ZqRemoveColumnTitle(DispatchCall& call);
    void ZqSetPrimaryFrame(DispatchCall& call);
    void ZqSetReportBodyIdent(DispatchCall& call);

    // The document, held here (m_pOwned) or by its report window.
    CZelDoc* m_pDocument = nullptr;
    std::unique_ptr<CZelDoc> m_pOwned;
    const void* m_pCatalog = nullptr;  // compared only, never used
    bool m_bCatalogClosed = false;
    CString m_reportTitle;
    std::vector<CBaseAutoObject*> m_publishers;  // not owned
};

// Publishes its document's report as a PDF document: Reset (every page),
// Publish(file name), setDocOverrides(three switches, three values).
class AutoPdfPublisher : public CBaseAutoObject {
public:
    // Keeps a reference on the document's object while it lives.
    explicit AutoPdfPublisher(AutoReportDocument& document);
    static const DispatchMap& ClassDispatchMap();

protected:
    ~AutoPdfPublisher() override;
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    void Reset(DispatchCall& call);
    void Publish(DispatchCall& call);
    void SetDocOverrides(DispatchCall& call);

    AutoReportDocument& m_document;
    WORD m_wFirstPage = 0;
    WORD m_wLastPage = 65353;
    struct Overrides {
        BOOL bFirst, bSecond, bThird;
        short nFirst, nSecond, nThird;
    };
    std::unique_ptr<Overrides> m_pOverrides;
};

// Publishes its document's report as a spreadsheet: Reset, Publish(file
// name).
class AutoExcelPublisher : public CBaseAutoObject {
public:
    explicit AutoExcelPublisher(AutoReportDocument& document);
    static const DispatchMap& ClassDispatchMap();

protected:
    ~AutoExcelPublisher() override;
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    void Reset(DispatchCall& call);
    void Publish(DispatchCall& call);

    AutoReportDocument& m_document;
};

// Runs the report's query when it has not fetched its rows: the row count.
long RetrieveReportRows(CZelDoc& document);
