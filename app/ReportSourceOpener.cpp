/*
 * Opens saved report files without a window and presents their queries to the prompt layer.
 * OpenedReportSource::Open reads a whole file into a fresh CZelDoc, while ReadReportFileHeader
 * goes no further than the header stream. ReportDocumentSource looks the layout's queries up again
 * on each call but keeps one wrapper per query in m_owners, so a wrapper's pointer stays the same
 * for as long as the layout holds its query. ReportSourceServices passes requests on to these
 * pieces.
 */
#include "ReportSourceOpener.h"

#include "AtQuery.h"
#include "Cloning.h"
#include "PromptQueryServices.h"
#include "ReportRunStatistics.h"
#include "ArchiveMode.h"
#include "Storage.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/catfile/CatStreamFile.h"
#include "layout/model/AtRepObj.h"

std::unique_ptr<OpenedReportSource> OpenedReportSource::Open(const CString& path, ReportFileStatus* pStatus) {
    ReportFileHeader header;
    ReportFileContents contents;
    const ReportFileStatus status = ReadReportFile(path, header, contents);
    if (pStatus != nullptr) *pStatus = status;
    if (status != REPORT_FILE_OK) return nullptr;

    auto pDoc = std::make_unique<CZelDoc>();
    CZelDoc& doc = *pDoc;
    doc.GetHeader() = header;
    doc.SetReport(contents.pReport);
    // The document has the report from here on; clearing the pointer leaves it the only holder
    // when contents goes out of scope.
    contents.pReport = nullptr;
    for (POSITION pos = contents.links.GetHeadPosition(); pos != nullptr;)
        doc.AddLink(static_cast<ZelDocInternalLink*>(contents.links.GetNext(pos)));
    // The links have been handed to the document, so the list is emptied before contents is
    // destroyed.
    contents.links.RemoveAll();
    doc.SetPathName(path);
    // The files the report names are looked for from where it is now.
    doc.GetFileLocation().Set(path, path);
    doc.GetFileLocation().Locate();
    doc.m_bOpenedForReading = TRUE;
    doc.m_bQuietOpen = TRUE;
    // The constructor is private, which std::make_unique could not reach, hence the plain new.
    return std::unique_ptr<OpenedReportSource>(new OpenedReportSource(std::move(pDoc)));
}

ReportDocumentSource::~ReportDocumentSource() = default;

QueryNameList ReportDocumentSource::GetQueryList() const {
    QueryNameList queries;
    if (m_doc.GetReport() != nullptr) ReportQueryMediator::CollectQueriesBelow(m_doc.GetReport(), queries);
    return queries;
}

AtQuery* ReportDocumentSource::GetQueryFrameQuery() const { return FindReportFrameQuery(m_doc.GetReport()); }

// Finds the wrapper of a query or makes one, after dropping wrappers whose query has left the
// layout. Any call can therefore end the life of a wrapper handed out earlier, if the layout
// changed in between. A null query gives null.
AtQueryPromptOwner* ReportDocumentSource::OwnerOf(AtQuery* pQuery) {
    if (pQuery == nullptr) return nullptr;
    const QueryNameList queries = GetQueryList();
    auto held = [&](const AtQuery* p) {
        for (const auto& entry : queries)
            if (entry.second == p) return true;
        // The frame's query counts as held even when the list does not name it; otherwise asking
        // for another query would destroy the wrapper GetQuery returned.
        return p == GetQueryFrameQuery();
    };
    std::erase_if(m_owners, [&](const auto& owner) { return !held(&owner->GetQuery()); });
    for (const auto& owner : m_owners)
        if (&owner->GetQuery() == pQuery) return owner.get();
    // Wrappers are allocated singly, so growth of the vector moves only the owning pointers and
    // addresses already handed out stay good.
    m_owners.push_back(std::make_unique<AtQueryPromptOwner>(*pQuery));
    return m_owners.back().get();
}

IPromptQuery* ReportDocumentSource::GetQuery() { return OwnerOf(GetQueryFrameQuery()); }

// Appends to what the caller's vector already holds. A query listed under two names appears twice,
// with the same wrapper.
void ReportDocumentSource::GetQueries(std::vector<IPromptQuery*>& queries) {
    for (const auto& entry : GetQueryList()) queries.push_back(OwnerOf(entry.second));
}

// Compares wrappers by address, so only one obtained from this same source is recognised;
// otherwise the name is empty. With several names for one query, the first in the list wins.
CString ReportDocumentSource::GetQueryName(const IPromptQuery* query) {
    for (const auto& entry : GetQueryList())
        if (OwnerOf(entry.second) == query) return entry.first;
    return CString();
}

ReportFileStatus ReadReportFileHeader(const CString& path, ReportFileHeader& header) {
    IStorage* pStorage = nullptr;
    HRESULT hr =
        StgOpenStorage(path, nullptr, STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &pStorage);
    // Only a missing file or folder counts as not found. Any other failure to open, such as a
    // sharing violation, is reported as a bad header.
    if (hr == STG_E_FILENOTFOUND || hr == STG_E_PATHNOTFOUND) return REPORT_FILE_NOT_FOUND;
    if (FAILED(hr) || pStorage == nullptr) return REPORT_FILE_BAD_HEADER;
    ReportFileStatus status = REPORT_FILE_BAD_HEADER;
    IStream* pStream = nullptr;
    // Structured storage requires exclusive sharing for a stream opened inside a storage, whatever
    // mode the storage itself was opened in.
    if (SUCCEEDED(pStorage->OpenStream(ReportHeaderStreamName(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                       &pStream)) &&
        pStream != nullptr) {
        try {
            CatStreamFile file(pStream, ReportHeaderStreamName());
            // Reads into a copy, so a refused or broken header leaves the caller's record
            // untouched.
            ReportFileHeader read = header;
            const int nKind = ReadReportHeader(file, read);
            file.Close();
            if (nKind != REPORT_KIND_REFUSED) {
                status = REPORT_FILE_OK;
                header = read;
            } else if (!ReportFileHeader::IsAcceptedVersion(read.wVersion)) {
                status = REPORT_FILE_REFUSED_VERSION;
            }
        } catch (const CException&) {
            // Catching here lets control reach the storage's release below after a failed read.
            status = REPORT_FILE_BAD_HEADER;
        }
    }
    pStorage->Release();
    return status;
}

// ---- the services ---------------------------------------------------------------------------------

std::unique_ptr<IPromptReport> ReportSourceServices::OpenReport(const CString& path) {
    return OpenedReportSource::Open(path);
}

PromptReportFileKind ReportSourceServices::ReadReportHeader(const CString& path, CTime& catalogStamp) {
    ReportFileHeader header;
    switch (ReadReportFileHeader(path, header)) {
    case REPORT_FILE_OK:
        break;
    case REPORT_FILE_NOT_FOUND:
        return PromptReportFileKind::CannotOpen;
    case REPORT_FILE_REFUSED_VERSION:
        return PromptReportFileKind::Unsupported;
    default:
        return PromptReportFileKind::Unreadable;
    }
    // Tested before the stamp is converted: a template leaves catalogStamp unset, and a header
    // with both flags set counts as a template.
    if (header.wTemplate != 0) return PromptReportFileKind::Template;
    catalogStamp = CTime(static_cast<time_t>(header.dwCatalogStamp));
    return header.wSnapshot != 0 ? PromptReportFileKind::Snapshot : PromptReportFileKind::Report;
}

IPromptReport* ReportSourceServices::GetReportOf(ZelLinkDocument* pDocument) {
    auto* pDoc = dynamic_cast<CZelDoc*>(pDocument);
    return pDoc != nullptr ? &pDoc->GetPromptReport() : nullptr;
}

BOOL ReportSourceServices::IsCompatibleCatalogStamp(const CTime& stamp) {
    CatFile* pCatalog = GetCurrentCatFile();
    return pCatalog != nullptr && pCatalog->IsOpen() && pCatalog->IsCompatibleStamp(stamp);
}

AtQuery* ReportSourceServices::OpenReportQuery(const CString& path) {
    // The opened report is closed on return, so the caller receives the copy and never a pointer
    // into the report.
    std::unique_ptr<OpenedReportSource> opened = OpenedReportSource::Open(path);
    AtQuery* pQuery = opened != nullptr ? opened->GetQueryFrameQuery() : nullptr;
    // The copy is taken while the report is open: its references resolve
    // as the report's do.
    return pQuery != nullptr ? CloneAs(pQuery, ZEL_ARCHIVE_DEEP_COPY) : nullptr;
}

ReportSourceServices& InstallReportSourceServices() {
    // Static because the registered pointers must stay valid after this function returns.
    static ReportSourceServices services;
    static bool installed = false;
    if (!installed) {
        installed = true;
        SetPromptServices(&services);
        SetReportSourceOpener(&services);
    }
    return services;
}
