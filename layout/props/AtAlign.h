// AtAlign: how a report object is aligned inside its frame or against
// another report object, horizontally and vertically. The form frame
// instance places objects by it.
//
// The reference object is a report object (of the report objects' library,
// which this library does not know: it is held as a ZelObject) and is not
// owned by the alignment.
#pragma once

#include "Geometry.h"
#include "ZelObject.h"
#include "wintypes.h"

#include <unordered_set>

#include "query/mediators/QueryMediatorHost.h"

class MFCArchive;

// Horizontal alignments.
enum : int {
    ALIGN_HORZ_NONE = 0,
    ALIGN_HORZ_LEFT = 1,
    ALIGN_HORZ_CENTRE = 2,
    ALIGN_HORZ_RIGHT = 3,
};
// Vertical alignments.
enum : int {
    ALIGN_VERT_NONE = 0,
    ALIGN_VERT_TOP = 4,
    ALIGN_VERT_MIDDLE = 5,
    ALIGN_VERT_BOTTOM = 6,
};
// What an object is aligned against.
enum : int {
    ALIGN_REF_NONE = 0,
    ALIGN_REF_FRAME = 1,   // the containing frame
    ALIGN_REF_OBJECT = 2,  // another report object (horizontal only)
};

class AtAlign : public ZelObject {
    DECLARE_SERIAL(AtAlign)
public:
    // Everything 0, no reference object.
    AtAlign();
    AtAlign(const AtAlign& other);
    AtAlign& operator=(const AtAlign& other);
    ~AtAlign() override;

    void Set(int nHorizontal, int nHorizontalRef, ZelObject* pRefObject, int nVertical, int nVerticalRef);
    void GetHorizontal(int& nAlignment, int& nReference, ZelObject*& pRefObject) const;
    void GetVertical(int& nAlignment, int& nReference) const;
    // Alignment 0, reference 0 (and, horizontally, no object).
    void ClearHorizontal();
    void ClearVertical();

    int GetHorizontalAlignment() const { return m_nHorizontal; }
    int GetHorizontalReference() const { return m_nHorizontalRef; }
    ZelObject* GetReferenceObject() const { return m_pRefObject; }
    int GetVerticalAlignment() const { return m_nVertical; }
    int GetVerticalReference() const { return m_nVerticalRef; }

    // The user moved or resized the object from rcOld to rcNew: an
    // alignment whose edge moved no longer holds and is cleared (set to 0;
    // the references stay). Left: the left edge moved; right: the right
    // edge; centre: either, unless centred on the frame. The same for top,
    // bottom and middle.
    void DropBrokenAlignment(const RECT& rcOld, const RECT& rcNew);

    // The reference object (an object reference; in archive mode 2 the raw
    // pointer), then horizontal alignment, horizontal reference, vertical
    // alignment and vertical reference as 16 bits each, sign-extended when
    // read. While a clipboard write is marked (ReportClipboardWriteScope),
    // an alignment that names a reference object is written with a null
    // reference and horizontal alignment and reference 0.
    //
    // Reading takes the reference object from the stream without owning it:
    // the object's owner (its frame) lists it in the same stream. A record
    // that is not a report object is refused (CArchiveException badClass).
    void Serialize(MFCArchive& ar) override;

private:
    int m_nHorizontal = ALIGN_HORZ_NONE;
    int m_nHorizontalRef = ALIGN_REF_NONE;
    ZelObject* m_pRefObject = nullptr;
    int m_nVertical = ALIGN_VERT_NONE;
    int m_nVerticalRef = ALIGN_REF_NONE;
};

// kReportObjectClassName, the name of the runtime class of report objects
// (the kind an alignment's reference object must have), is the query
// mediators' own (query/mediators/QueryMediatorHost.h).

// Marks, for the lifetime of the scope and on the calling thread, that report
// objects are being written for the clipboard with a group frame that is
// another object: alignments then drop their object references. Given the
// objects the copy carries (each copied object and all it owns), only the
// references to other objects are dropped: a paste holds none of those, and
// nothing there would own them.
class ReportClipboardWriteScope {
public:
    ReportClipboardWriteScope();
    explicit ReportClipboardWriteScope(const std::unordered_set<const ZelObject*>& carried);
    ~ReportClipboardWriteScope();
    ReportClipboardWriteScope(const ReportClipboardWriteScope&) = delete;
    ReportClipboardWriteScope& operator=(const ReportClipboardWriteScope&) = delete;

private:
    BOOL m_bPrevious;
    const std::unordered_set<const ZelObject*>* m_pPreviousCarried;
};
BOOL IsReportClipboardWrite();
// While a clipboard write is marked: whether an alignment writes its
// reference to pObject (one the copy carries) rather than dropping it.
BOOL IsCarriedByClipboardWrite(const ZelObject* pObject);
