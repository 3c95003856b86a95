// The holder through which code outside the application layer reaches a
// report document: it owns the document it made, or refers to one it was
// given (owning it only when told). An assigned proxy refers to the other
// proxy's document without owning it.
#pragma once

#include "ReportDocument.h"

class CZelDocProxy {
public:
    // A new document, owned.
    CZelDocProxy() : m_pDoc(new CZelDoc), m_bOwned(TRUE) {}
    CZelDocProxy(CZelDoc* pDoc, BOOL bOwned) : m_pDoc(pDoc), m_bOwned(bOwned) {}
    CZelDocProxy(const CZelDocProxy&) = delete;
    virtual ~CZelDocProxy() { Release(); }
    CZelDocProxy& operator=(const CZelDocProxy& other) {
        if (this != &other) {
            Release();
            m_pDoc = other.m_pDoc;
            m_bOwned = FALSE;
        }
        return *this;
    }

    CZelDoc* GetDocument() const { return m_pDoc; }
    BOOL OwnsDocument() const { return m_bOwned; }

    // ---- forwarders ----
    ReportQueryMediator* GetQueryFrame() const { return m_pDoc->GetQueryFrame(); }
    BOOL OpenDocument(const CString& path, const CZelDoc::OpenContext& context, int* pnOpenCatalog = nullptr) {
        return m_pDoc->OpenDocument(path, context, pnOpenCatalog);
    }
    BOOL IsSnapshot() const { return m_pDoc->IsSnapshot(); }
    WORD GetFileBuild() const { return m_pDoc->GetFileBuild(); }
    DWORD GetCatalogListId() const { return m_pDoc->GetCatalogListId(); }
    CString GetSignature() const { return m_pDoc->GetSignature(); }
    ReportSummary& GetSummary() const { return m_pDoc->GetSummary(); }
    FileLocation& GetFileLocation() const { return m_pDoc->GetFileLocation(); }
    AtRepObj* GetReportObject() const { return m_pDoc->GetReport(); }
    CString GetPathName() const { return m_pDoc->GetPathName(); }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_pDoc->SetModifiedFlag(bModified); }
    const CString& GetPromptAnswers() const { return m_pDoc->m_strPromptAnswers; }
    void SetPromptAnswers(const CString& answers) { m_pDoc->m_strPromptAnswers = answers; }
    BOOL ArePromptAnswersPending() const { return m_pDoc->m_bPromptAnswersPending; }
    void SetPromptAnswersPending(BOOL b) { m_pDoc->m_bPromptAnswersPending = b; }
    BOOL IsLayoutEditAllowed() const { return CZelDoc::IsLayoutEditAllowed(); }
    BOOL IsOpenedByAutomation() const { return m_pDoc->m_bOpenedByAutomation; }

private:
    void Release() {
        if (m_bOwned) delete m_pDoc;
        m_pDoc = nullptr;
        m_bOwned = FALSE;
    }

    CZelDoc* m_pDoc = nullptr;
    BOOL m_bOwned = FALSE;
};
