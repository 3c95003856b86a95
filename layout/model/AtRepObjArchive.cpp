// The stored form of report objects.
#include "layout/model/AtRepObj.h"

#include "layout/model/OwnedObList.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "query/mediators/ReportQueryMediator.h"

#include "BuildGates.h"
#include "BuildNumbers.h"
#include "MFCArchive.h"

#include <memory>

namespace {

// Size-mode bits of the one flag word of files older than build 15131; the
// first set bit of a direction gives its mode.
constexpr WORD FLAG_HORIZONTAL_PARENT = 0x01;
constexpr WORD FLAG_VERTICAL_PARENT = 0x02;
constexpr WORD FLAG_VERTICAL_GROW = 0x04;
constexpr WORD FLAG_HORIZONTAL_GROW = 0x08;
constexpr WORD FLAG_HORIZONTAL_CONTENT = 0x10;
constexpr WORD FLAG_VERTICAL_CONTENT = 0x20;

int DecodeMode(WORD wFlags, WORD wParent, WORD wGrow, WORD wContent) {
    if (wFlags & wParent) return SIZE_MODE_PARENT;
    if (wFlags & wGrow) return SIZE_MODE_GROW;
    if (wFlags & wContent) return SIZE_MODE_CONTENT;
    return SIZE_MODE_FIXED;
}


}  // namespace

void AtRepObj::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    SerializeBase(ar);
}

void AtRepObj::SerializeBase(MFCArchive& ar) {
    if (ar.IsStoring())
        StoreBase(ar);
    else
        LoadBase(ar);
}

void AtRepObj::StoreBase(MFCArchive& ar) {
    m_align.Serialize(ar);
    SerializeObList(ar, m_conditionalFormats);
    ar.WriteObject(m_pPattern);
    ar.WriteObject(m_pBorder);
    ar.WriteString(m_name);
    ar.WriteDWord(static_cast<LONG>(m_nWidth));
    ar.WriteDWord(static_cast<LONG>(m_nHeight));
    ar.WriteWord(static_cast<SHORT>(m_nHorizontalMode));
    ar.WriteWord(static_cast<SHORT>(m_nVerticalMode));
    ar.WriteWord(static_cast<SHORT>(m_nKindCode));
    ar.WriteUInt16(static_cast<UINT>(m_nGroupFlag));
    ar.WriteUInt16(static_cast<UINT>(m_bHiddenOnScreen));
    ar.WriteUInt16(static_cast<UINT>(m_bHiddenOnPage));
    ar.WriteDWord(static_cast<LONG>(m_nSampleRows));
    ar.WriteWord(m_wDownSuppression);
    ar.WriteWord(m_wAcrossSuppression);
    ar.WriteByte(m_byFormatRole);
    m_pQueryMediator->Serialize(ar);
}

// Everything is read into locals first and taken over only when the whole
// base part has been read: a damaged stream leaves the object as it was.
void AtRepObj::LoadBase(MFCArchive& ar) {
    // The alignment does not own the object it names: the frame that holds
    // that object lists it later in the stream. When the read fails, an
    // object that the alignment's record made and nobody claimed is freed
    // here, since no frame will come to own it.
    const size_t nMark = ar.GetLoadMark();
    AtAlign align;
    try {
        LoadBaseInto(ar, align);
    } catch (...) {
        int nAlignment = 0;
        int nReference = 0;
        ZelObject* pReference = nullptr;
        align.GetHorizontal(nAlignment, nReference, pReference);
        if (pReference != nullptr && ar.IsLoadedSince(nMark, pReference) && !ar.IsClaimed(pReference)) {
            ar.ForgetObject(pReference);
            delete pReference;
        }
        throw;
    }
}

void AtRepObj::LoadBaseInto(MFCArchive& ar, AtAlign& align) {
    std::unique_ptr<AtPattrn> pPattern;
    std::unique_ptr<AtBorder> pBorder;
    const BOOL bInlineFormats = IsFileBuildOlderThan(ar, ZEL_BUILD_OBJECT_FORMAT_REFERENCES);
    if (bInlineFormats) {
        pPattern = std::make_unique<AtPattrn>();
        pPattern->Serialize(ar);
        pBorder = std::make_unique<AtBorder>();
        pBorder->Serialize(ar);
    }
    align.Serialize(ar);

    ReadObList formats;
    formats.Read(ar, [](CObject* p) { return dynamic_cast<IReportConditionalFormat*>(p) != nullptr; });

    if (!bInlineFormats) {
        pPattern.reset(ReadTypedOwnedObject<AtPattrn>(ar));
        pBorder.reset(ReadTypedOwnedObject<AtBorder>(ar));
        // The writer always stores both; an object without them gets the
        // defaults rather than losing the invariant.
        if (!pPattern) pPattern = std::make_unique<AtPattrn>();
        if (!pBorder) pBorder = std::make_unique<AtBorder>();
    }

    CString name;
    ar.ReadString(name);

    LONG nWidth = 0;
    LONG nHeight = 0;
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_OBJECT_32BIT_SIZE)) {
        SHORT w = 0;
        SHORT h = 0;
        ar.ReadWord(w);
        ar.ReadWord(h);
        nWidth = w;
        nHeight = h;
    } else {
        ar.ReadDWord(nWidth);
        ar.ReadDWord(nHeight);
    }
    if (nWidth < 0 || nHeight < 0 || nWidth > kMaxObjectExtent || nHeight > kMaxObjectExtent)
        RefuseDamagedStream(ar, CArchiveException::generic);

    int nHorizontalMode = SIZE_MODE_FIXED;
    int nVerticalMode = SIZE_MODE_FIXED;
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_OBJECT_SIZE_MODES)) {
        WORD wFlags = 0;
        ar.ExtractWord(wFlags);
        nHorizontalMode = DecodeMode(wFlags, FLAG_HORIZONTAL_PARENT, FLAG_HORIZONTAL_GROW, FLAG_HORIZONTAL_CONTENT);
        nVerticalMode = DecodeMode(wFlags, FLAG_VERTICAL_PARENT, FLAG_VERTICAL_GROW, FLAG_VERTICAL_CONTENT);
        if (nHorizontalMode != SIZE_MODE_FIXED) nWidth = 0;
        if (nVerticalMode != SIZE_MODE_FIXED) nHeight = 0;
    } else {
        SHORT h = 0;
        SHORT v = 0;
        ar.ReadWord(h);
        ar.ReadWord(v);
        nHorizontalMode = h;
        nVerticalMode = v;
    }

    int nKindCode = 0;
    int nGroupFlag = 0;
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_OBJECT_KIND_CODE)) {
        SHORT code = 0;
        ar.ReadWord(code);
        nKindCode = code;
        nGroupFlag = static_cast<int>(ar.ReadUInt16());
    }
    const UINT nHiddenOnScreen = ar.ReadUInt16();
    const UINT nHiddenOnPage = ar.ReadUInt16();
    LONG nSampleRows = 0;
    ar.ReadDWord(nSampleRows);
    if (nSampleRows < 0) RefuseDamagedStream(ar, CArchiveException::generic);
    WORD wDown = 0;
    WORD wAcross = 0;
    ar.ReadWord(wDown);
    ar.ReadWord(wAcross);
    BYTE byRole = 0;
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_OBJECT_FORMAT_ROLE)) ar.ReadByte(byRole);

    // A mediator of its own that owns what it reads, made without this
    // object so that it does not take over the current mediator's query.
    auto pMediator = std::make_unique<ReportQueryMediator>(nullptr, 1);
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_OBJECT_QUERY_MEDIATOR)) pMediator->Serialize(ar);
    pMediator->SetReportObject(this);

    // All read: take it over.
    delete m_pPattern;
    m_pPattern = pPattern.release();
    delete m_pBorder;
    m_pBorder = pBorder.release();
    m_align = align;
    formats.MoveTo(m_conditionalFormats);
    m_name = name;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nHorizontalMode = nHorizontalMode;
    m_nVerticalMode = nVerticalMode;
    m_nKindCode = nKindCode;
    m_nGroupFlag = nGroupFlag;
    m_bHiddenOnScreen = static_cast<BOOL>(nHiddenOnScreen);
    m_bHiddenOnPage = static_cast<BOOL>(nHiddenOnPage);
    m_nSampleRows = nSampleRows;
    m_wDownSuppression = wDown;
    m_wAcrossSuppression = wAcross;
    m_byFormatRole = byRole;
    delete m_pQueryMediator;
    m_pQueryMediator = pMediator.release();
    m_pParent = nullptr;
}
