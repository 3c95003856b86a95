// Internal links: stored references from one file to another (a report to
// its catalog, a catalog to its master catalog, pick-list prompts to their
// value file or report) that find their target again when files move.
//
// A link keeps three paths: the base (the file that holds the link, as it
// was when the link was last set), the target, and the target relative to
// the base's folder. When the target is no longer at its absolute path,
// Resolve tries the relative path from the base's folder, then the file
// search of the active report (FileLocation::LocateFile), then the user; the
// found path becomes the new target.
//
// ZelDocInternalLink is a link owned by an object inside a report document:
// the document (a ZelLinkDocument) registers it and keeps its base path equal
// to the document's own path.
//
// Paths are stored texts (Windows or POSIX form, see FileLocation.h); the
// existence tests map them with ZelNativePath. Resolving never changes the
// process's working folder: relative paths are joined onto the base's folder.
// User-interface thread only.
#pragma once

#include <vector>

#include "CString.h"
#include "ZelObject.h"
#include "wintypes.h"

class CFile;
class FileLocation;
class MFCArchive;
class ZelDocInternalLink;
class ZelLinkDocument;

// The link types InternalLink::Resolve is told (they choose the question and
// the dialog); any other value names a catalog.
enum ZelLinkType : UINT {
    ZEL_LINK_MASTER_CATALOG_DEFAULT = 0,
    ZEL_LINK_REPORT_CATALOG = 632,    // a report's catalog
    ZEL_LINK_MASTER_CATALOG = 633,    // a catalog's master catalog
    ZEL_LINK_PICKLIST_FILE = 634,     // the value file of a file pick-list prompt
    ZEL_LINK_PICKLIST_REPORT = 635,   // the report of a report pick-list prompt
};

class InternalLink : public ZelObject {
    DECLARE_SERIAL(InternalLink)
public:
    InternalLink() = default;
    // SetBasePath, then SetTargetPath (so both must exist to be kept).
    InternalLink(const char* lpszBasePath, const char* lpszTargetPath);
    // The three texts as they are.
    InternalLink(const char* lpszBasePath, const char* lpszTargetPath, const char* lpszRelativePath);
    InternalLink(const InternalLink& src);
    InternalLink& operator=(const InternalLink& src);
    ~InternalLink() override = default;

    using ZelObject::Serialize;
    // The three paths as archive strings: base, target, relative.
    void Serialize(MFCArchive& ar) override;

    void Clear();
    // TRUE without a base, or without both target and relative path.
    BOOL IsEmpty() const;

    const CString& GetBasePath() const { return m_basePath; }
    const CString& GetTargetPath() const { return m_targetPath; }
    const CString& GetRelativePath() const { return m_relativePath; }

    // An existing path becomes the base (in full form) and, when the target
    // exists too, the relative path is computed again; anything else empties
    // the base.
    void SetBasePath(const char* lpszPath);
    // SetBasePath only when the full form of the path differs from the base
    // ignoring case.
    void UpdateBasePath(const char* lpszPath);
    // An existing path becomes the target (in full form); the relative path
    // is computed again in any case. TRUE when the target changed (ignoring
    // case).
    BOOL SetTargetPath(const char* lpszPath);
    // The full form of the path (empty for none) becomes the target without
    // testing that it exists; then the relative path is computed again.
    void SetTargetPathAsIs(const char* lpszPath);
    // Relative path: empty when base or target is empty; the target itself
    // when base and target are the same text or lie on different drives;
    // otherwise the relative folder path from the base's folder to the
    // target's, followed by the target's file name.
    void ComputeRelativePath();

    // Finds the target through the relative path: joined onto the base's
    // folder first, then taken as it stands. TRUE with the full path.
    BOOL ResolveRelative(CString& rPath);
    // The target when it exists; else the relative path (the target is then
    // updated); else the file search of the link's report document (the
    // active one for a link of no document); else,
    // with bAskUser, a question and a file dialog (the chosen file becomes
    // the target). nStringId is the custom text of the report and pick-list
    // dialogs; nLinkType one of ZelLinkType.
    virtual BOOL Resolve(CString& rPath, BOOL bAskUser, UINT nStringId, UINT nLinkType);
    // The report document the link belongs to; null for a link of none.
    virtual ZelLinkDocument* GetLinkDocument() const { return nullptr; }

    // The raw stream form of the report file header: for base, target and
    // relative path a signed 16-bit little-endian length n and n bytes. FALSE
    // when the file fails, a length is negative, the data ends early, or (on
    // writing) a text is longer than a 16-bit length can say. Reading stops
    // at the first bad text; the texts read before it stay.
    BOOL WriteRaw(CFile* pFile) const;
    BOOL ReadRaw(CFile* pFile);

protected:
    CString m_basePath;
    CString m_targetPath;
    CString m_relativePath;
};

// The document side of ZelDocInternalLink: a report document keeps the links
// of its objects registered and their base paths equal to its own path.
class ZelLinkDocument {
public:
    ZelLinkDocument() = default;
    // Links still registered forget the document (they are not destroyed).
    virtual ~ZelLinkDocument();
    ZelLinkDocument(const ZelLinkDocument&) = delete;
    ZelLinkDocument& operator=(const ZelLinkDocument&) = delete;

    // The document's path name (empty while it has none).
    virtual CString GetPathName() const = 0;
    // The document's FileLocation (filled when it opens).
    virtual FileLocation& GetFileLocation() = 0;
    // Marks the document modified.
    virtual void SetModifiedFlag(BOOL bModified = TRUE) = 0;
    // The document was made (created empty or opened) through automation;
    // its queries check their prompt tokens against their prompt lists
    // before they run.
    virtual BOOL IsMadeThroughAutomation() const { return FALSE; }

    // FALSE for null or a link already registered; otherwise the link's base
    // becomes the document's path and the link joins the list.
    BOOL RegisterInternalLink(ZelDocInternalLink* pLink);
    // FALSE for null or a link that is not registered; otherwise the link
    // leaves the list and its base is emptied.
    BOOL UnregisterInternalLink(ZelDocInternalLink* pLink);
    // Brings every registered link's base to the document's path; called
    // after the document's path changes.
    void UpdateInternalLinks();

    const std::vector<ZelDocInternalLink*>& GetInternalLinks() const { return m_links; }

private:
    std::vector<ZelDocInternalLink*> m_links;
};

class ZelDocInternalLink : public InternalLink {
    DECLARE_SERIAL(ZelDocInternalLink)
public:
    ZelDocInternalLink() = default;
    // No base; the target; registered with the document when there is one.
    ZelDocInternalLink(ZelLinkDocument* pDocument, const char* lpszTargetPath);
    // A copy has the paths of its source and no document.
    ZelDocInternalLink(const ZelDocInternalLink& src);
    // Copies the paths; the document stays.
    ZelDocInternalLink& operator=(const ZelDocInternalLink& src);
    // Unregisters from its document.
    ~ZelDocInternalLink() override;

    using InternalLink::Serialize;
    // The link's paths, then in the in-memory copy modes 2, 3, 4 and 7 the
    // document pointer: a copy registers with the same document as its
    // source. Loaded in any other mode the link has no document.
    void Serialize(MFCArchive& ar) override;

    ZelLinkDocument* GetDocument() const { return m_pDocument; }
    ZelLinkDocument* GetLinkDocument() const override { return m_pDocument; }
    // The same document: its path becomes the base when they differ. Another
    // one: the link leaves the old document, and registers with the new one
    // (bRegister) or only takes its path as the base; null empties the base.
    void SetDocument(ZelLinkDocument* pDocument, BOOL bRegister);

private:
    friend class ZelLinkDocument;
    ZelLinkDocument* m_pDocument = nullptr;
};

// Helpers of the links.
// 1 for A or a, 2 for B, ...; 0 for a character that is no letter.
int DriveNumberOfLetter(char ch);
// "(*" + ext + ")|*" + ext + "||" with the path's extension (point included).
CString ExtensionFilter(const char* lpszPath);
