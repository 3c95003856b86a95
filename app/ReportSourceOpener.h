// A saved report opened without windows as the source of something else:
// a pick list that offers a column of its query, a data set whose
// sub-query is its query, the column list of a data-set definition, or a
// snapshot table that stands for a report saved without its data. The
// report is read whole from its file (ReportFile.h) against the catalog in
// use, which its query's references resolve to; nothing of it is shown and
// it is closed when the holder goes.
//
// ReportSourceServices answer the prompt layer and the snapshot tables
// through these opened reports; InstallReportSourceServices installs them
// once at start-up. When report documents open as a user opens them, the
// same services can open them that way.
#pragma once

#include <memory>
#include <vector>

#include "CString.h"
#include "PromptManager.h"
#include "PromptQueryServices.h"
#include "PromptRunServices.h"
#include "ReportDocument.h"
#include "ReportFile.h"
#include "query/mediators/ReportQueryMediator.h"
#include "query/snapshot/ReportSourceOpener.h"

class AtQuery;

// A report document as the prompt layer sees it (the document is not
// owned and must outlive the view): its queries are those its layout holds
// at each call.
class ReportDocumentSource : public IPromptReport {
public:
    explicit ReportDocumentSource(CZelDoc& doc) : m_doc(doc) {}
    ~ReportDocumentSource() override;
    ReportDocumentSource(const ReportDocumentSource&) = delete;
    ReportDocumentSource& operator=(const ReportDocumentSource&) = delete;

    CZelDoc& GetDocument() { return m_doc; }
    // The queries of the layout by their objects' names, breadth first
    // from the report frame.
    QueryNameList GetQueryList() const;
    // The query of the report's query frame (FindReportFrameQuery); null
    // for a report without.
    AtQuery* GetQueryFrameQuery() const;

    // ---- IPromptReport ----
    CString GetPathName() const override { return m_doc.GetPathName(); }
    FileLocation* GetFileLocation() override { return &m_doc.GetFileLocation(); }
    IPromptQuery* GetQuery() override;
    void GetQueries(std::vector<IPromptQuery*>& queries) override;
    CString GetQueryName(const IPromptQuery* query) override;
    void SetModifiedFlag() override { m_doc.SetModifiedFlag(); }
    ZelLinkDocument* GetLinkDocument() override { return &m_doc; }
    BOOL IsQueryFlagSet() override { return FALSE; }
    BOOL IsDetachedFromCatalog() override { return m_doc.m_bDetachedFromCatalog; }
    CString GetPendingAnswerText() override { return m_doc.m_strPromptAnswers; }
    void SetPendingAnswerText(const CString& text) override { m_doc.m_strPromptAnswers = text; }
    BOOL AreAnswersPending() override { return m_doc.m_bPromptAnswersPending; }
    void SetAnswersPending(BOOL pending) override { m_doc.m_bPromptAnswersPending = pending; }
    BOOL AnswersEveryPrompt() override { return m_doc.m_bPromptAnswersGiven != 0; }
    void SetAnswerEveryPrompt(BOOL every) override { m_doc.m_bPromptAnswersGiven = every ? 1 : 0; }
    BOOL IsSnapshot() override { return m_doc.IsSnapshot(); }
    BatchedPromptValues* GetBatchedPromptValues() override { return &m_batchedValues; }
    BOOL UsesBatchedValues() override { return m_bUsesBatchedValues; }
    // The report's queries take their answers from its batched values.
    void SetUsesBatchedValues(BOOL bUses) { m_bUsesBatchedValues = bUses; }

private:
    // The view of a query of the layout; views of queries the layout no
    // longer holds are dropped.
    AtQueryPromptOwner* OwnerOf(AtQuery* pQuery);

    CZelDoc& m_doc;
    std::vector<std::unique_ptr<AtQueryPromptOwner>> m_owners;
    BatchedPromptValues m_batchedValues;
    BOOL m_bUsesBatchedValues = FALSE;
};

// A report file opened into a document of its own, closed when this goes.
class OpenedReportSource : public ReportDocumentSource {
public:
    // The report at path, read whole; null when it cannot be read (the
    // status, when asked for, says why: a missing file, a damaged one, a
    // version this program does not read).
    static std::unique_ptr<OpenedReportSource> Open(const CString& path, ReportFileStatus* pStatus = nullptr);

private:
    explicit OpenedReportSource(std::unique_ptr<CZelDoc> pDoc)
        : ReportDocumentSource(*pDoc), m_pDoc(std::move(pDoc)) {}

    std::unique_ptr<CZelDoc> m_pDoc;
};

// Reads only the header record of the report file at path.
ReportFileStatus ReadReportFileHeader(const CString& path, ReportFileHeader& header);

class ReportSourceServices : public PromptRunServices, public IReportSourceOpener {
public:
    // ---- IPromptServices ----
    std::unique_ptr<IPromptReport> OpenReport(const CString& path) override;
    PromptReportFileKind ReadReportHeader(const CString& path, CTime& catalogStamp) override;
    // The catalog in use is open and accepts reports of that stamp.
    BOOL IsCompatibleCatalogStamp(const CTime& stamp) override;
    IPromptReport* GetBatchReport() override { return m_pBatchReport; }
    // A report document's own view (CZelDoc::GetPromptReport); null for
    // another kind of document.
    IPromptReport* GetReportOf(ZelLinkDocument* pDocument) override;

    // ---- IReportSourceOpener ----
    // A deep copy of the query of the report's query frame.
    AtQuery* OpenReportQuery(const CString& path) override;

    // The report of the batch operation in progress (not owned; null when
    // none is): data sets take their answers from its batched values and
    // leave theirs there.
    void SetBatchReport(IPromptReport* pReport) { m_pBatchReport = pReport; }

private:
    IPromptReport* m_pBatchReport = nullptr;
};

// The services above, installed once (a second call changes nothing).
ReportSourceServices& InstallReportSourceServices();
