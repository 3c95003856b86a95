// InFormFr: the instance of a form frame (AtFormFr) for one row or group
// value. When the frame's rows do not all fit, the form carries a
// continuation: the row key at which the next page goes on. A repeating
// frame's instance stands for its whole block of cells (its width and
// height are the cell's times the repeat counts). With the navigator flag
// the form shows its layout frame's record navigator.
//
// InXFormFr: the form instance inside crosstabs; it takes only one text
// frame bound to a query column.
//
// Stored form: the fixed frame's form, then continuation pending (16 bits),
// continuation key (32), navigator (16); with the navigator flag the
// navigator's own state follows.
//
// User-interface thread only.
#pragma once

#include "output/instances/InFixedFr.h"

class AtFormFr;
class CObList;

class InFormFr : public InFixedFr {
    DECLARE_SERIAL(InFormFr)
public:
    InFormFr() = default;
    InFormFr(CDC* pDC, AtFormFr* pFrame, const POINT& position, DWORD dwKey, InRepObj* pParent);

    void Serialize(MFCArchive& ar) override;
    void Init(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent) override;
    BOOL IsFormInstance() const override { return TRUE; }
    // A repeating form never reports more across.
    InRepObj* SetMoreAcross() override;
    int GetWidth() const override;
    int GetHeight() const override;
    void DrawInterior(CDC* pDC) override;
    BOOL GetRowKey(DWORD& rdwKey) override;
    BOOL GetRowAfter(DWORD dwKey, DWORD& rdwAfter) override;
    BOOL GetRowBefore(DWORD dwKey, DWORD& rdwBefore) override;

    AtFormFr* GetFormFrame() const;

    // ---- continuation: the tests of the page formatter ----
    BOOL HasMoreDown() const { return IsMoreDown() || m_bContinuationPending; }
    BOOL HasMoreAcross() const { return IsMoreAcross(); }
    BOOL IsContinuationPending() const { return m_bContinuationPending; }
    DWORD GetContinuationKey() const { return m_dwContinuationKey; }
    // Pending at the key; unless the frame repeats the parent is marked more
    // down.
    void SetContinuation(DWORD dwKey);
    void ClearContinuation() { m_bContinuationPending = FALSE; }
    BOOL HasNavigator() const { return m_bNavigator; }
    void SetNavigator(BOOL b) { m_bNavigator = b; }

    // ---- alignment ----
    // Places the child by its alignment in the room; FALSE (the child left
    // alone) when it is aligned to a list column that cannot be found.
    BOOL AlignChild(InRepObj* pChild, const SIZE& room);
    void AlignChildren();

    // ---- editing through the view ----
    // Adds the objects to the layout frame stacked from the point minus the
    // grab offset (snapped to the grid when it is on), each one below the
    // last; names them in the report's index. Answers 1.
    BOOL InsertObjectsAt(CDC* pDC, CObList& objects, const POINT& point, const SIZE& grabOffset) override;
    // Objects dragged inside the view and dropped on this form (point and
    // grab offset in this form's client coordinates, the drag start in the
    // same coordinates): each is taken from its old form frame and added to
    // this form's frame at its old offset plus the move; rdelta is the move.
    // Answers whether the layout's structure changed (an object changed
    // frames, or its old parent kept it and it stays there): the view then
    // rebuilds its pages, else it patches them (ShiftMovedInstances).
    BOOL DropObjects(CObList& objects, const POINT& point, const SIZE& grabOffset, const POINT& dragStart,
                     SIZE& rDelta);
    // A move inside one form, on a page the view holds: every instance of a
    // moved object shifts by the delta and comes to the front of its parent.
    static void ShiftMovedInstances(InRepObj& page, const CObList& objects, const SIZE& delta);

private:
    enum class ColumnSpan { Found, Unchanged, Missing };
    // The span of the list column whose body is given, in this form's
    // client space, from the nearest list instance above this form:
    // Missing without such a list or column; Unchanged when the list is
    // not the one this form's frame belongs to, or the column is hidden.
    ColumnSpan FindColumnSpan(AtRepObj* pColumnBody, int& rnLeft, int& rnWidth) const;

    BOOL m_bContinuationPending = FALSE;
    DWORD m_dwContinuationKey = 0;
    BOOL m_bNavigator = FALSE;
};

class InXFormFr : public InFormFr {
    DECLARE_SERIAL(InXFormFr)
public:
    InXFormFr() = default;
    InXFormFr(CDC* pDC, AtFormFr* pFrame, const POINT& position, DWORD dwKey, InRepObj* pParent)
        : InFormFr(pDC, pFrame, position, dwKey, pParent) {}

    // The point converted by the client origin goes to the parent form.
    BOOL InsertObjectsAt(CDC* pDC, CObList& objects, const POINT& point, const SIZE& grabOffset) override;
    // Only a text frame bound to a query column.
    BOOL AcceptsObjects(AtRepObj* pObject) override;
};
