// The report document's data and its contents stream.
#include "ReportDocument.h"

#include "ReportFile.h"
#include "layout/model/AtRepObj.h"
#include "layout/props/ZVStyle.h"

CZelDoc::CZelDoc() = default;

CZelDoc::~CZelDoc() {
    delete m_pReport;
    // The links are the report's: they leave the document's registration
    // as they go.
    for (POSITION pos = m_links.GetHeadPosition(); pos != nullptr;) delete m_links.GetNext(pos);
    m_links.RemoveAll();
}

void CZelDoc::SetReport(AtRepObj* pReport) {
    if (pReport == m_pReport) return;
    delete m_pReport;
    m_pReport = pReport;
}

AtRepObj* CZelDoc::TakeReport() {
    AtRepObj* pReport = m_pReport;
    m_pReport = nullptr;
    return pReport;
}

BOOL CZelDoc::AddLink(ZelDocInternalLink* pLink) {
    if (pLink == nullptr || m_links.Find(pLink) != nullptr) return FALSE;
    m_links.AddTail(pLink);
    pLink->SetBasePath(m_strPathName.GetString());
    return TRUE;
}

BOOL CZelDoc::RemoveLink(ZelDocInternalLink* pLink) {
    POSITION pos = pLink != nullptr ? m_links.Find(pLink) : nullptr;
    if (pos == nullptr) return FALSE;
    m_links.RemoveAt(pos);
    pLink->SetBasePath("");
    return TRUE;
}

void CZelDoc::SetPathName(const CString& path) {
    m_strPathName = path;
    for (POSITION pos = m_links.GetHeadPosition(); pos != nullptr;)
        static_cast<ZelDocInternalLink*>(m_links.GetNext(pos))->SetBasePath(path.GetString());
    UpdateInternalLinks();
}

void CZelDoc::SetStyleServices(StyleListSource source, StyleSink sink) {
    m_styleSource = std::move(source);
    m_styleSink = std::move(sink);
}

void CZelDoc::Serialize(CFile& file, BOOL bStoring) {
    if (bStoring) {
        // The holder borrows the document's objects for the write only and
        // lets go of them however the write ends.
        struct Borrowed {
            ReportFileContents contents;
            ~Borrowed() {
                contents.pReport = nullptr;
                contents.links.RemoveAll();
                contents.styles.RemoveAll();
            }
        } borrowed;
        borrowed.contents.pReport = m_pReport;
        borrowed.contents.links.AddTail(&m_links);
        if (m_styleSource) borrowed.contents.styles.AddTail(const_cast<CObList*>(&m_styleSource()));
        WriteReportContents(file, borrowed.contents);
        return;
    }
    ReportFileContents contents;
    LoadReportContents(file, m_header, contents);
    SetReport(contents.pReport);
    contents.pReport = nullptr;
    for (POSITION pos = m_links.GetHeadPosition(); pos != nullptr;) delete m_links.GetNext(pos);
    m_links.RemoveAll();
    for (POSITION pos = contents.links.GetHeadPosition(); pos != nullptr;)
        AddLink(static_cast<ZelDocInternalLink*>(contents.links.GetNext(pos)));
    contents.links.RemoveAll();
    if (m_styleSink)
        for (POSITION pos = contents.styles.GetHeadPosition(); pos != nullptr;)
            m_styleSink(*static_cast<const ZVStyle*>(contents.styles.GetNext(pos)));
}
