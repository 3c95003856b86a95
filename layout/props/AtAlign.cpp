#include "layout/props/AtAlign.h"

#include "ArchiveMode.h"
#include "Exceptions.h"
#include "MFCArchive.h"

IMPLEMENT_SERIAL(AtAlign, ZelObject, 0)

// The kind asked of a reference record when no report-object class is
// linked into the program: no class derives from it, so every record that
// is not null is refused before anything is made.
class AtAlignNoReportObjectKind : public CObject {
    DECLARE_DYNAMIC(AtAlignNoReportObjectKind)
};
IMPLEMENT_DYNAMIC(AtAlignNoReportObjectKind, CObject)

namespace {

thread_local BOOL t_bClipboardWrite = FALSE;
thread_local const std::unordered_set<const ZelObject*>* t_pCarried = nullptr;

const CRuntimeClass* ReportObjectKind() {
    const CRuntimeClass* pClass = CRuntimeClass::FromName(kReportObjectClassName);
    return pClass != nullptr ? pClass : RUNTIME_CLASS(AtAlignNoReportObjectKind);
}

}  // namespace

AtAlign::AtAlign() = default;

AtAlign::AtAlign(const AtAlign& other)
    : ZelObject(other),
      m_nHorizontal(other.m_nHorizontal),
      m_nHorizontalRef(other.m_nHorizontalRef),
      m_pRefObject(other.m_pRefObject),
      m_nVertical(other.m_nVertical),
      m_nVerticalRef(other.m_nVerticalRef) {}

AtAlign& AtAlign::operator=(const AtAlign& other) {
    if (this != &other)
        Set(other.m_nHorizontal, other.m_nHorizontalRef, other.m_pRefObject, other.m_nVertical, other.m_nVerticalRef);
    return *this;
}

AtAlign::~AtAlign() = default;

void AtAlign::Set(int nHorizontal, int nHorizontalRef, ZelObject* pRefObject, int nVertical, int nVerticalRef) {
    m_nHorizontal = nHorizontal;
    m_nHorizontalRef = nHorizontalRef;
    m_pRefObject = pRefObject;
    m_nVertical = nVertical;
    m_nVerticalRef = nVerticalRef;
}

void AtAlign::GetHorizontal(int& nAlignment, int& nReference, ZelObject*& pRefObject) const {
    nAlignment = m_nHorizontal;
    nReference = m_nHorizontalRef;
    pRefObject = m_pRefObject;
}

void AtAlign::GetVertical(int& nAlignment, int& nReference) const {
    nAlignment = m_nVertical;
    nReference = m_nVerticalRef;
}

void AtAlign::ClearHorizontal() {
    m_nHorizontal = ALIGN_HORZ_NONE;
    m_nHorizontalRef = ALIGN_REF_NONE;
    m_pRefObject = nullptr;
}

void AtAlign::ClearVertical() {
    m_nVertical = ALIGN_VERT_NONE;
    m_nVerticalRef = ALIGN_REF_NONE;
}

namespace {

// One direction of DropBrokenAlignment: the alignment to its near edge
// (left, top), its middle or its far edge (right, bottom) is cleared when
// that edge moved; the middle one when either moved, unless it is centred
// on the frame (the form frame centres it again wherever it is dragged).
void DropBroken(int& nAlignment, int nReference, int nNear, int nMiddle, int nFar, bool bNearMoved,
                bool bFarMoved) {
    const bool bBroken = (nAlignment == nNear && bNearMoved) || (nAlignment == nFar && bFarMoved) ||
                         (nAlignment == nMiddle && (bNearMoved || bFarMoved) && nReference != ALIGN_REF_FRAME);
    if (bBroken) nAlignment = 0;
}

}  // namespace

void AtAlign::DropBrokenAlignment(const RECT& rcOld, const RECT& rcNew) {
    DropBroken(m_nHorizontal, m_nHorizontalRef, ALIGN_HORZ_LEFT, ALIGN_HORZ_CENTRE, ALIGN_HORZ_RIGHT,
               rcOld.left != rcNew.left, rcOld.right != rcNew.right);
    DropBroken(m_nVertical, m_nVerticalRef, ALIGN_VERT_TOP, ALIGN_VERT_MIDDLE, ALIGN_VERT_BOTTOM,
               rcOld.top != rcNew.top, rcOld.bottom != rcNew.bottom);
}

void AtAlign::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    const bool bRawPointer = GetArchiveMode() == ZEL_ARCHIVE_COPY_SHARED_REFS;
    if (ar.IsStoring()) {
        // A clipboard copy lands in another frame, where the object it was
        // aligned against is not.
        const bool bDropObject =
            m_pRefObject != nullptr && IsReportClipboardWrite() && !IsCarriedByClipboardWrite(m_pRefObject);
        const ZelObject* pRefObject = bDropObject ? nullptr : m_pRefObject;
        if (bRawPointer)
            ar.WriteRawPointer(pRefObject);
        else
            ar.WriteObject(pRefObject);
        ar.WriteWord(static_cast<SHORT>(bDropObject ? ALIGN_HORZ_NONE : m_nHorizontal));
        ar.WriteWord(static_cast<SHORT>(bDropObject ? ALIGN_REF_NONE : m_nHorizontalRef));
        ar.WriteWord(static_cast<SHORT>(m_nVertical));
        ar.WriteWord(static_cast<SHORT>(m_nVerticalRef));
        return;
    }
    ZelObject* pRefObject = nullptr;
    BOOL bCreated = FALSE;
    if (bRawPointer) {
        pRefObject = static_cast<ZelObject*>(ar.ReadRawPointer());
    } else {
        // Not owned here: when this record made the object, the frame that
        // owns it lists it later in the same stream.
        pRefObject = static_cast<ZelObject*>(ar.ReadSharedObject(ReportObjectKind(), bCreated));
    }
    SHORT values[4] = {};
    try {
        for (SHORT& n : values) ar.ReadWord(n);
    } catch (...) {
        // The read ends here, before any owner could list the object this
        // record made: it would be nobody's.
        if (bCreated && !ar.IsClaimed(pRefObject)) {
            ar.ForgetObject(pRefObject);
            delete pRefObject;
        }
        throw;
    }
    Set(values[0], values[1], pRefObject, values[2], values[3]);
}

ReportClipboardWriteScope::ReportClipboardWriteScope()
    : m_bPrevious(t_bClipboardWrite), m_pPreviousCarried(t_pCarried) {
    t_bClipboardWrite = TRUE;
    t_pCarried = nullptr;
}

ReportClipboardWriteScope::ReportClipboardWriteScope(const std::unordered_set<const ZelObject*>& carried)
    : m_bPrevious(t_bClipboardWrite), m_pPreviousCarried(t_pCarried) {
    t_bClipboardWrite = TRUE;
    t_pCarried = &carried;
}

ReportClipboardWriteScope::~ReportClipboardWriteScope() {
    t_bClipboardWrite = m_bPrevious;
    t_pCarried = m_pPreviousCarried;
}

BOOL IsReportClipboardWrite() { return t_bClipboardWrite; }

BOOL IsCarriedByClipboardWrite(const ZelObject* pObject) {
    return t_bClipboardWrite && t_pCarried != nullptr && t_pCarried->count(pObject) != 0 ? TRUE : FALSE;
}
