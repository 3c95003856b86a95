// The report document without its windows: the data a report, template or
// snapshot report keeps while it is open, and the serialization of its
// contents stream. Opening, saving and the commands come on top of this.
#pragma once

#include "CString.h"
#include "CollLists.h"
#include "FileLocation.h"
#include "InternalLink.h"
#include "ReportFileHeader.h"
#include "wintypes.h"

#include <functional>
#include <memory>

class AtRepObj;
class CFile;
class ZVStyle;

class CZelDoc : public ZelLinkDocument {
public:
    // A new document: the header of a new screen report (version 15972),
    // no report object, links-update pending.
    CZelDoc();
    ~CZelDoc() override;

    // ---- the report object ----
    AtRepObj* GetReport() const { return m_pReport; }
    // Deletes the previous report object.
    void SetReport(AtRepObj* pReport);
    // Hands the report object over and leaves none.
    AtRepObj* TakeReport();

    // ---- the header ----
    ReportHeader& GetHeader() { return m_header; }
    const ReportHeader& GetHeader() const { return m_header; }
    BOOL IsTemplate() const { return m_header.wTemplate != 0; }
    BOOL IsSnapshot() const { return m_header.wSnapshot != 0; }
    BOOL GetScreenMode() const { return m_header.wScreenReport != 0; }
    void SetScreenReport(BOOL bScreen) { m_header.wScreenReport = bScreen ? 1 : 0; }
    WORD GetFileBuild() const { return m_header.wVersion; }
    const CString& GetCatalogName() const { return m_header.strCatalogName; }
    DWORD GetCatalogListId() const { return m_header.dwCatalogStamp; }
    CString GetSignature() const { return m_header.GetVersionText(); }

    // ---- links ----
    // FALSE when the link is null or already held; its base becomes the
    // document's path.
    BOOL AddLink(ZelDocInternalLink* pLink);
    // FALSE when the link is not held; its base is emptied.
    BOOL RemoveLink(ZelDocInternalLink* pLink);
    const CObList& GetLinks() const { return m_links; }

    // ---- the modified state (the flag only; OLE items are not asked) ----
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL bModified = TRUE) override { m_bModified = bModified; }

    // ---- ZelLinkDocument ----
    CString GetPathName() const override { return m_strPathName; }
    void SetPathName(const CString& path);
    FileLocation& GetFileLocation() override { return m_fileLocation; }
    BOOL IsMadeThroughAutomation() const override { return m_bOpenedByAutomation; }

    // ---- the contents stream ----
    // The application's styles, written with the report.
    using StyleListSource = std::function<const CObList&()>;
    // Offered every style read with a report; the application copies those
    // it lacks (the document keeps none).
    using StyleSink = std::function<void(const ZVStyle&)>;
    void SetStyleServices(StyleListSource source, StyleSink sink);

    // Stores (bStoring) or loads the contents at the file's position. Loading
    // replaces the report object and the links only when the whole contents
    // read; a failure passes its exception on and leaves the document as it
    // was. Loading uses the header's version as the file's build.
    void Serialize(CFile& file, BOOL bStoring);

    // ---- flags of the open document ----
    BOOL m_bOpenedForReading = FALSE;
    BOOL m_bNeverSaved = FALSE;
    BOOL m_bFirstActivation = FALSE;
    BOOL m_bLinksUpdatePending = TRUE;
    BOOL m_bCatalogMoved = FALSE;
    BOOL m_bSnapshotChanged = FALSE;
    BOOL m_bQuietOpen = FALSE;
    BOOL m_bPromptAnswersPending = FALSE;
    BYTE m_bPromptAnswersGiven = FALSE;
    CString m_strPromptAnswers;
    BOOL m_bDetachedFromCatalog = FALSE;
    BOOL m_bClosing = FALSE;
    BOOL m_bOpenedByAutomation = FALSE;
    // The file a copy was opened from; empty otherwise.
    CString m_strCopyOfPath;
    BOOL m_bEmbeddedNew = FALSE;
    // The template a new report was made from.
    CString m_strTemplatePath;
    // Read by PDF publishing for the document's information fields.
    CString m_strInfoTexts[4];

private:
    ReportHeader m_header;
    AtRepObj* m_pReport = nullptr;
    CObList m_links;
    BOOL m_bModified = FALSE;
    CString m_strPathName;
    FileLocation m_fileLocation;
    StyleListSource m_styleSource;
    StyleSink m_styleSink;
};
