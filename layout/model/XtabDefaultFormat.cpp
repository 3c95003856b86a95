/*
 * Owns copies of the formats recorded for one entry, replaces them through its setters and moves
 * them through an archive. The border, font and pattern are cloned through one helper, while
 * conditional formats and the column mediator are copied by their own means. Each setter finishes
 * its copy before it deletes the old object. Serialize writes one fixed layout but reads by the
 * build of the file, and changes members only after the last read.
 */
#include "layout/model/XtabDefaultFormat.h"

#include "layout/model/OwnedObList.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtFont.h"
#include "layout/props/AtPattrn.h"
#include "query/mediators/ReportQColMediator.h"

#include "ArchiveMode.h"
#include "BuildGates.h"
#include "BuildNumbers.h"
#include "Cloning.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"

#include <memory>
#include <new>

// The schema number is 0; differences between stored forms are told apart in Serialize by the
// build of the file.
IMPLEMENT_SERIAL(XtabDefaultFormat, ZelObject, 0)

namespace {

template <class T>
T* CopyOf(const T* pObject) {
    if (pObject == nullptr) return nullptr;
    return dynamic_cast<T*>(Clone(pObject, ZEL_ARCHIVE_COPY_SHARED_REFS));
}

// The build of the report whose body the archive reads; 0 when it reads none.
WORD LoadingReportBuild(const CArchive& ar) {
    // The 0 matches no build that Serialize compares with, so the exact-build case there fails
    // when no report is being read.
    const IZelLoadingReport* pReport = GetArchiveLoadingReport(ar);
    return pReport != nullptr ? pReport->GetFileBuild() : 0;
}


}  // namespace

XtabDefaultFormat::~XtabDefaultFormat() {
    delete m_pBorder;
    delete m_pFont;
    delete m_pPattern;
    delete m_pColumn;
    ClearConditions();
}

void XtabDefaultFormat::ClearConditions() { DeleteListObjects(m_conditions); }

void XtabDefaultFormat::SetBorder(const AtBorder* pBorder) {
    // Copying comes before deleting, so passing the entry's own border, as GetBorder returns it,
    // still works.
    AtBorder* pCopy = CopyOf(pBorder);
    delete m_pBorder;
    m_pBorder = pCopy;
}

void XtabDefaultFormat::SetFont(const AtFont* pFont) {
    AtFont* pCopy = CopyOf(pFont);
    delete m_pFont;
    m_pFont = pCopy;
}

void XtabDefaultFormat::SetPattern(const AtPattrn* pPattern) {
    AtPattrn* pCopy = CopyOf(pPattern);
    delete m_pPattern;
    m_pPattern = pCopy;
}

void XtabDefaultFormat::SetConditions(const CObList& formats) {
    // The list may be this entry's own.
    CObList copies(10);
    for (POSITION pos = formats.GetHeadPosition(); pos != nullptr;) {
        auto* pFormat = dynamic_cast<IReportConditionalFormat*>(formats.GetNext(pos));
        // Null elements and objects of other classes are skipped, not treated as errors.
        if (pFormat == nullptr) continue;
        if (CObject* pCopy = pFormat->CopyFormat()) copies.AddTail(pCopy);
    }
    ClearConditions();
    // Only pointers move here: the local list does not delete its elements when it goes, so
    // m_conditions becomes their one owner.
    m_conditions.AddTail(&copies);
}

void XtabDefaultFormat::SetColumnMediator(const ReportQColMediator* pColumn) {
    ReportQColMediator* pCopy = pColumn != nullptr ? new (std::nothrow) ReportQColMediator(*pColumn) : nullptr;
    delete m_pColumn;
    m_pColumn = pCopy;
}

void XtabDefaultFormat::RemapConditions(ReportColumnRemap& map) {
    // A true result deletes the element. A format whose RemapColumns answers TRUE stays, including
    // one that remembers no column yet.
    DeleteListObjectsWhere(m_conditions, [&](CObject* pObject) {
        auto* pFormat = dynamic_cast<IReportConditionalFormat*>(pObject);
        return pFormat == nullptr || !pFormat->RemapColumns(map);
    });
}

void XtabDefaultFormat::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(m_pBorder);
        ar.WriteObject(m_pFont);
        ar.WriteObject(m_pPattern);
        ar.WriteString(m_text);
        ar.WriteDWord(m_dwTextFlags);
        ar.WriteDWord(static_cast<LONG>(m_nLevel));
        ar.WriteByte(m_byRole);
        SerializeObList(ar, m_conditions);
        ar.WriteDWord(static_cast<LONG>(m_nWidth));
        ar.WriteDWord(static_cast<LONG>(m_nHeight));
        // Modes keep 16 bits in the file: 2 is stored as 2, but 65538 would come back as 2 as
        // well.
        ar.WriteWord(static_cast<SHORT>(m_nHorizontalMode));
        ar.WriteWord(static_cast<SHORT>(m_nVerticalMode));
        ar.WriteDWord(static_cast<LONG>(m_nSampleRows));
        return;
    }
    // Read into locals; taken over only when all of it was read.
    std::unique_ptr<AtBorder> pBorder(ReadTypedOwnedObject<AtBorder>(ar));
    std::unique_ptr<AtFont> pFont(ReadTypedOwnedObject<AtFont>(ar));
    std::unique_ptr<AtPattrn> pPattern(ReadTypedOwnedObject<AtPattrn>(ar));
    CString text;
    ar.ReadString(text);
    const DWORD dwFlags = ar.ReadDWord();
    LONG nLevel = 0;
    ar.ReadDWord(nLevel);
    const BYTE byRole = ar.ReadByte();

    ReadObList conditions;
    // Older files have no list at this place; reading one would take the bytes that follow as its
    // count.
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_DEFAULT_FORMAT_CONDITIONS))
        conditions.Read(ar, [](CObject* p) { return dynamic_cast<IReportConditionalFormat*>(p) != nullptr; });

    LONG nWidth = 0;
    LONG nHeight = 0;
    SHORT nHorizontalMode = 2;
    SHORT nVerticalMode = 2;
    LONG nSampleRows = 0;
    // Builds 15901 and 15968 read the five values; 15900 and 15950 skip them and keep the defaults
    // above.
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_DEFAULT_FORMAT_SIZE) || LoadingReportBuild(ar) == ZEL_BUILD_DEFAULT_FORMAT_EARLY_SIZE) {
        ar.ReadDWord(nWidth);
        ar.ReadDWord(nHeight);
        ar.ReadWord(nHorizontalMode);
        ar.ReadWord(nVerticalMode);
        ar.ReadDWord(nSampleRows);
        // An extent equal to kMaxObjectExtent still passes. The check stands before the first
        // member changes, so a refusal leaves the entry intact.
        if (nWidth < 0 || nHeight < 0 || nWidth > kMaxObjectExtent || nHeight > kMaxObjectExtent || nSampleRows < 0)
            RefuseDamagedStream(ar, CArchiveException::generic);
    }

    // No archive read follows, so a short stream cannot leave the entry half replaced. m_pColumn
    // is not touched by loading.
    delete m_pBorder;
    m_pBorder = pBorder.release();
    delete m_pFont;
    m_pFont = pFont.release();
    delete m_pPattern;
    m_pPattern = pPattern.release();
    m_text = text;
    m_dwTextFlags = dwFlags;
    m_nLevel = nLevel;
    m_byRole = byRole;
    conditions.MoveTo(m_conditions);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nHorizontalMode = nHorizontalMode;
    m_nVerticalMode = nVerticalMode;
    m_nSampleRows = nSampleRows;
}
