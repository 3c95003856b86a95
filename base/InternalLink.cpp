/*
 * Keeps a link from one file (the base) to another (the target) as two full paths plus a path
 * relative to the base's folder, so that the target can be found again after both files have moved
 * together. Resolve tries the stored target, then the relative path, then the document's file
 * search, and last asks the user. A ZelDocInternalLink takes its base from a document. Document
 * and link point at each other without owning, so registering and unregistering must stay paired,
 * and each destructor cuts the tie from its side.
 */
#include "InternalLink.h"

#include <algorithm>
#include <cstring>

#include "ArchiveMode.h"
#include "CFile.h"
#include "Exceptions.h"
#include "FileLocation.h"
#include "FileLocationPreferences.h"
#include "MFCArchive.h"
#include "PathUtils.h"
#include "ZelDocumentServices.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

IMPLEMENT_SERIAL(InternalLink, ZelObject, 1)
IMPLEMENT_SERIAL(ZelDocInternalLink, InternalLink, 1)

namespace {

// ReadRaw takes the two length bytes as a signed 16-bit number, so 32767 is the longest text that
// can be read back.
constexpr int kMaxRawLength = 0x7FFF;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasText(const char* lpsz) { return lpsz != nullptr && *lpsz != '\0'; }

// A path that names the same file whatever folder it is taken from.
bool IsAbsolutePath(const CString& path) {
    std::string_view v = path.View();
    if (v.empty()) return false;
    if (IsSeparator(v[0])) return true;
    return v.size() >= 3 && v[1] == ':' && IsSeparator(v[2]);
}

// The relative path joined onto the folder of the base path.
CString JoinOntoFolderOf(const CString& basePath, const CString& relative) {
    if (IsAbsolutePath(relative)) return relative;
    CString folder = GetDirectoryPart(basePath);
    if (folder.IsEmpty()) return relative;
    // A slash is added only to a folder written purely with slashes: "/data/r" gets a slash, while
    // "C:\r", a mixed path and a bare name get a backslash.
    if (!IsSeparator(folder.View().back())) folder += folder.Find('/') >= 0 && folder.Find('\\') < 0 ? '/' : '\\';
    return folder + relative;
}

}  // namespace

// ---- InternalLink ---------------------------------------------------------

InternalLink::InternalLink(const char* lpszBasePath, const char* lpszTargetPath) {
    // The base goes first: with the target still empty it computes nothing, and SetTargetPath then
    // works out the relative path once with both in place.
    SetBasePath(lpszBasePath);
    SetTargetPath(lpszTargetPath);
}

InternalLink::InternalLink(const char* lpszBasePath, const char* lpszTargetPath, const char* lpszRelativePath)
    : m_basePath(lpszBasePath), m_targetPath(lpszTargetPath), m_relativePath(lpszRelativePath) {}

InternalLink::InternalLink(const InternalLink& src)
    : ZelObject(src), m_basePath(src.m_basePath), m_targetPath(src.m_targetPath), m_relativePath(src.m_relativePath) {}

InternalLink& InternalLink::operator=(const InternalLink& src) {
    if (this != &src) {
        ZelObject::operator=(src);
        m_basePath = src.m_basePath;
        m_targetPath = src.m_targetPath;
        m_relativePath = src.m_relativePath;
    }
    return *this;
}

void InternalLink::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_basePath);
        ar.WriteString(m_targetPath);
        ar.WriteString(m_relativePath);
    } else {
        ar.ReadString(m_basePath);
        ar.ReadString(m_targetPath);
        ar.ReadString(m_relativePath);
    }
}

void InternalLink::Clear() {
    m_basePath.Empty();
    m_targetPath.Empty();
    m_relativePath.Empty();
}

BOOL InternalLink::IsEmpty() const {
    return m_basePath.IsEmpty() || (m_targetPath.IsEmpty() && m_relativePath.IsEmpty());
}

void InternalLink::SetBasePath(const char* lpszPath) {
    if (HasText(lpszPath) && FileExistsAtPath(lpszPath)) {
        m_basePath = GetFullPath(CString(lpszPath));
        // When the target cannot be found the old relative path is kept, because ResolveRelative
        // needs it to find the target from the new base.
        if (!m_targetPath.IsEmpty() && FileExistsAtPath(m_targetPath)) ComputeRelativePath();
    } else {
        m_basePath.Empty();
    }
}

void InternalLink::UpdateBasePath(const char* lpszPath) {
    if (GetFullPath(CString(lpszPath)) != m_basePath) SetBasePath(lpszPath);
}

BOOL InternalLink::SetTargetPath(const char* lpszPath) {
    const CString previous = m_targetPath;
    // A missing file leaves the old target in place, so an answer of FALSE means either that or
    // the same path again.
    if (HasText(lpszPath) && FileExistsAtPath(lpszPath)) m_targetPath = GetFullPath(CString(lpszPath));
    ComputeRelativePath();
    return m_targetPath != previous;
}

// Unlike SetTargetPath, this stores a path whose file does not exist, and clears the target on
// empty input.
void InternalLink::SetTargetPathAsIs(const char* lpszPath) {
    if (HasText(lpszPath))
        m_targetPath = GetFullPath(CString(lpszPath));
    else
        m_targetPath.Empty();
    ComputeRelativePath();
}

void InternalLink::ComputeRelativePath() {
    if (m_basePath.IsEmpty() || m_targetPath.IsEmpty()) {
        m_relativePath.Empty();
        return;
    }
    if (m_basePath == m_targetPath) {
        m_relativePath = m_targetPath;
        return;
    }
    const ZelPathParts base = SplitPath(m_basePath);
    const ZelPathParts target = SplitPath(m_targetPath);
    // No relative path leads from one drive to another, so the full target stands in for it;
    // ResolveRelative knows this case by the two being equal.
    if (base.drive != target.drive) {
        m_relativePath = m_targetPath;
        return;
    }
    CString relative;
    RelativeFolderPath(base.folder, target.folder, relative);
    m_relativePath = relative + target.name + target.extension;
}

BOOL InternalLink::ResolveRelative(CString& rPath) {
    if (m_relativePath.IsEmpty()) return FALSE;
    if (m_relativePath == m_targetPath && !FileExistsAtPath(m_relativePath)) return FALSE;
    if (!m_basePath.IsEmpty()) {
        const CString candidate = JoinOntoFolderOf(m_basePath, m_relativePath);
        if (FileExistsAtPath(candidate)) {
            rPath = GetFullPath(candidate);
            return TRUE;
        }
    }
    if (FileExistsAtPath(m_relativePath)) {
        rPath = GetFullPath(m_relativePath);
        return TRUE;
    }
    return FALSE;
}

BOOL InternalLink::Resolve(CString& rPath, BOOL bAskUser, UINT nStringId, UINT nLinkType) {
    rPath.Empty();
    if (!m_targetPath.IsEmpty() && FileExistsAtPath(m_targetPath)) {
        rPath = m_targetPath;
        return TRUE;
    }
    if (ResolveRelative(rPath)) {
        // The file turned up away from the stored target, so its new place is remembered and the
        // relative path is computed again. A file found by the document's search below is only
        // returned, and the link stays as it was.
        SetTargetPath(rPath);
        return TRUE;
    }
    rPath.Empty();
    ZelDocumentServices* pServices = ZelGetDocumentServices();
    // The report the link is of, whichever report is active; a link of no
    // document searches from the active one.
    ZelLinkDocument* pDocument = GetLinkDocument() != nullptr ? GetLinkDocument() : pServices->GetActiveReport();
    if (pDocument != nullptr && !m_targetPath.IsEmpty()) {
        const int nKind = nLinkType == ZEL_LINK_PICKLIST_REPORT ? ZEL_LOCATE_REPORT : ZEL_LOCATE_ANY;
        CString found;
        if (pDocument->GetFileLocation().LocateFile(m_targetPath, found, nKind, FALSE)) {
            rPath = found;
            return TRUE;
        }
    }
    if (!bAskUser) return FALSE;

    const UINT nQuestion = nLinkType == ZEL_LINK_PICKLIST_FILE     ? IDS_ASK_PICKLIST_FILE
                           : nLinkType == ZEL_LINK_PICKLIST_REPORT ? IDS_ASK_PICKLIST_REPORT
                                                                   : IDS_ASK_CATALOG;
    if (ZelMessageBoxById(nQuestion, MB_YESNO | MB_ICONQUESTION, m_targetPath) != IDYES) return FALSE;

    ZelDocumentFileRequest request;
    request.bOpen = TRUE;
    request.flags = ZEL_OFN_HIDEREADONLY | ZEL_OFN_FILEMUSTEXIST | ZEL_OFN_OVERWRITEPROMPT;
    if (nLinkType == ZEL_LINK_PICKLIST_REPORT) {
        request.kind = ZelDocumentFileRequest::openReportDialog;
        int k = -1;
        for (int i = 0; i < m_targetPath.GetLength(); ++i)
            if (IsSeparator(m_targetPath[i])) k = i;
        // k is the last separator: "C:\a\b.rpt" has it at 4 and gives "C:\a". A file right under
        // "/" gives an empty folder, and the base directory is used instead.
        CString folder = k >= 0 ? m_targetPath.Left(k) : CString();
        if (folder.IsEmpty() || !DirectoryExists(folder)) folder = PrefGetBaseDirectory();
        request.initialFolder = folder;
        request.filter = ExtensionFilter(m_targetPath);
        request.nCustomId = nStringId;
    } else if (nLinkType == ZEL_LINK_PICKLIST_FILE) {
        request.filter = ZelGetString(IDS_FILTER_ALL_FILES);
        request.initialFolder = pServices->GetLastCatalogDirectory();
        request.nCustomId = nStringId;
    } else {
        request.nTitleId = IDS_CATALOG_EXTENSION;
        request.filter = ZelGetString(IDS_FILTER_CATALOGS);
        request.initialFolder = pServices->GetLastCatalogDirectory();
        request.nCustomId = IDS_LOCATE_CATALOG_TEXT;
    }
    CString chosen;
    if (!pServices->ChooseFile(request, chosen) || chosen.IsEmpty() || !FileExistsAtPath(chosen)) return FALSE;
    SetTargetPath(chosen);
    rPath = chosen;
    if (nLinkType == ZEL_LINK_PICKLIST_FILE || nLinkType == ZEL_LINK_PICKLIST_REPORT) {
        if (pDocument != nullptr) pDocument->SetModifiedFlag(TRUE);
    }
    return TRUE;
}

BOOL InternalLink::WriteRaw(CFile* pFile) const {
    if (pFile == nullptr) return FALSE;
    const CString* texts[] = {&m_basePath, &m_targetPath, &m_relativePath};
    // All lengths are checked before the first byte is written, so a text that is too long does
    // not leave a partial record in the file.
    for (const CString* text : texts)
        if (text->GetLength() > kMaxRawLength) return FALSE;
    try {
        for (const CString* text : texts) {
            const int n = text->GetLength();
            // Low byte first: a length of 300 (0x012C) is written as 2C 01.
            const BYTE length[2] = {static_cast<BYTE>(n & 0xFF), static_cast<BYTE>((n >> 8) & 0xFF)};
            pFile->Write(length, 2);
            if (n > 0) pFile->Write(text->GetString(), static_cast<UINT>(n));
        }
    } catch (CFileException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL InternalLink::ReadRaw(CFile* pFile) {
    if (pFile == nullptr) return FALSE;
    CString* texts[] = {&m_basePath, &m_targetPath, &m_relativePath};
    try {
        // Each text is stored as soon as it is read, so a failure on the second or third leaves
        // the link with the earlier ones already replaced.
        for (CString* text : texts) {
            BYTE length[2] = {0, 0};
            if (pFile->Read(length, 2) != 2) return FALSE;
            const int n = static_cast<SHORT>(static_cast<WORD>(length[0] | (length[1] << 8)));
            if (n < 0) return FALSE;
            CString value;
            if (n > 0) {
                char* buffer = value.GetBufferSetLength(n);
                const UINT got = pFile->Read(buffer, static_cast<UINT>(n));
                value.ReleaseBuffer(static_cast<int>(got));
                if (got != static_cast<UINT>(n)) return FALSE;
            }
            *text = value;
        }
    } catch (CFileException&) {
        return FALSE;
    } catch (CMemoryException&) {
        return FALSE;
    }
    return TRUE;
}

// ---- ZelLinkDocument ------------------------------------------------------

ZelLinkDocument::~ZelLinkDocument() {
    // Links can outlive the document; without this their destructors would call
    // UnregisterInternalLink on an object that is gone.
    for (ZelDocInternalLink* pLink : m_links) pLink->m_pDocument = nullptr;
}

BOOL ZelLinkDocument::RegisterInternalLink(ZelDocInternalLink* pLink) {
    if (pLink == nullptr || std::find(m_links.begin(), m_links.end(), pLink) != m_links.end()) return FALSE;
    pLink->SetBasePath(GetPathName());
    m_links.push_back(pLink);
    return TRUE;
}

BOOL ZelLinkDocument::UnregisterInternalLink(ZelDocInternalLink* pLink) {
    auto it = std::find(m_links.begin(), m_links.end(), pLink);
    if (pLink == nullptr || it == m_links.end()) return FALSE;
    m_links.erase(it);
    // Only the base path is cleared. The link's m_pDocument stays as it is, so a caller that keeps
    // the link must set it afterwards, as SetDocument and Serialize do.
    pLink->SetBasePath(nullptr);
    return TRUE;
}

void ZelLinkDocument::UpdateInternalLinks() {
    // SetDocument never changes the list for this document, but a copy keeps
    // the walk safe whatever a link does.
    const std::vector<ZelDocInternalLink*> links = m_links;
    for (ZelDocInternalLink* pLink : links) pLink->SetDocument(this, FALSE);
}

// ---- ZelDocInternalLink ---------------------------------------------------

ZelDocInternalLink::ZelDocInternalLink(ZelLinkDocument* pDocument, const char* lpszTargetPath)
    : InternalLink(nullptr, lpszTargetPath), m_pDocument(pDocument) {
    // The InternalLink constructor was given a null base, so there is no relative path until
    // registration supplies the document's path.
    if (m_pDocument != nullptr) m_pDocument->RegisterInternalLink(this);
}

// The copy gets the paths but neither the document nor a place in its list.
ZelDocInternalLink::ZelDocInternalLink(const ZelDocInternalLink& src) : InternalLink(src) {}

// The left side keeps its own document and registration, although its base path is now that of the
// source.
ZelDocInternalLink& ZelDocInternalLink::operator=(const ZelDocInternalLink& src) {
    InternalLink::operator=(src);
    return *this;
}

ZelDocInternalLink::~ZelDocInternalLink() {
    if (m_pDocument != nullptr) m_pDocument->UnregisterInternalLink(this);
}

void ZelDocInternalLink::Serialize(MFCArchive& ar) {
    InternalLink::Serialize(ar);
    const int nMode = GetArchiveMode();
    const bool bCopyMode = nMode == ZEL_ARCHIVE_COPY_SHARED_REFS || nMode == ZEL_ARCHIVE_DEEP_COPY ||
                           nMode == ZEL_ARCHIVE_CATALOG_VALUE_COPY || nMode == ZEL_ARCHIVE_SQL_EXPR_COPY;
    if (ar.IsStoring()) {
        // A pointer means something only inside the running process, so it goes into the archive
        // in the copy modes alone. Loading must run in a copy mode too, or the reader gets out of
        // step with the data.
        if (bCopyMode) ar.WriteRawPointer(m_pDocument);
        return;
    }
    ZelLinkDocument* pDocument = bCopyMode ? static_cast<ZelLinkDocument*>(ar.ReadRawPointer()) : nullptr;
    // The old document must drop the link before m_pDocument is overwritten, otherwise its list
    // would keep a pointer that outlasts the link.
    if (m_pDocument != nullptr && m_pDocument != pDocument) m_pDocument->UnregisterInternalLink(this);
    m_pDocument = pDocument;
    if (m_pDocument != nullptr) m_pDocument->RegisterInternalLink(this);
}

void ZelDocInternalLink::SetDocument(ZelLinkDocument* pDocument, BOOL bRegister) {
    if (pDocument == m_pDocument) {
        if (pDocument != nullptr) {
            const CString path = pDocument->GetPathName();
            // UpdateInternalLinks relies on this branch: it passes the document the link already
            // has, and only a changed path is taken over.
            if (path != m_basePath) SetBasePath(path);
        }
        return;
    }
    if (m_pDocument != nullptr) m_pDocument->UnregisterInternalLink(this);
    m_pDocument = pDocument;
    if (pDocument == nullptr)
        SetBasePath(nullptr);
    else if (bRegister)
        pDocument->RegisterInternalLink(this);
    else
        SetBasePath(pDocument->GetPathName());
}

// ---- helpers --------------------------------------------------------------

int DriveNumberOfLetter(char ch) {
    if (ch >= 'A' && ch <= 'Z') return ch - 'A' + 1;
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 1;
    return 0;
}

CString ExtensionFilter(const char* lpszPath) {
    const CString ext = GetExtensionPart(CString(lpszPath));
    // An extension part of ".rpt" gives "(*.rpt)|*.rpt||", where the first bar parts the shown
    // text from the pattern.
    return "(*" + ext + ")|*" + ext + "||";
}
