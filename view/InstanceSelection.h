// The report view's selection: what the user selected, as layout objects
// with the instance keys (row keys) that were picked. A few rows of a list
// column are one object with key ranges; a whole column is one object whose
// record covers every instance. It answers which instances of the page
// shown are covered, paints their highlight over the page and keeps the
// rectangle tracker around them while they share one parent.
//
// The instance tree fills it on clicks and bands (IInstanceSelection); the
// selection tool and the view's commands change and read it.
//
// User-interface thread only.
#pragma once

#include "output/instances/InRepObj.h"
#include "view/RectTracker.h"

#include <memory>
#include <vector>

class AtRepObj;
class CDC;
struct CRuntimeClass;
class InRepFr;
class ReportView;

// One object's record: ascending inclusive key ranges; none means every
// instance of the object.
class InstanceRange {
public:
    explicit InstanceRange(AtRepObj* pObject) : m_pObject(pObject) {}
    InstanceRange(AtRepObj* pObject, DWORD dwKey) : m_pObject(pObject) { m_ranges = {dwKey, dwKey}; }
    InstanceRange(AtRepObj* pObject, DWORD dwFirst, DWORD dwLast) : m_pObject(pObject) { m_ranges = {dwFirst, dwLast}; }

    AtRepObj* Object() const { return m_pObject; }
    // The ranges as pairs (first, last).
    const std::vector<DWORD>& Ranges() const { return m_ranges; }
    bool HasRanges() const { return !m_ranges.empty(); }
    void SelectAll() { m_ranges.clear(); }
    void AddKey(DWORD dwKey);
    void AddRange(DWORD dwFirst, DWORD dwLast);
    void RemoveKey(DWORD dwKey);
    bool Contains(DWORD dwKey) const;
    // False when the record covers every instance.
    bool GetBounds(DWORD& rdwFirst, DWORD& rdwLast) const;

private:
    AtRepObj* m_pObject;
    std::vector<DWORD> m_ranges;
};

class InstanceSelection : public IInstanceSelection {
public:
    InstanceSelection() = default;
    ~InstanceSelection() override = default;
    InstanceSelection(const InstanceSelection&) = delete;
    InstanceSelection& operator=(const InstanceSelection&) = delete;

    void SetView(ReportView* pView) { m_pView = pView; }

    // ---- IInstanceSelection ----
    void AddObject(AtRepObj* pObject) override { SelectAllOf(pObject); }
    void AddInstance(AtRepObj* pObject, DWORD dwKey) override { SelectInstance(pObject, dwKey); }
    void MarkRowSelection() override { SetRowBoundary(); }

    // ---- changes (each resets the adjustment and drops the tracker) ----
    void Clear();
    void SelectAllOf(AtRepObj* pObject);
    void SelectInstance(AtRepObj* pObject, DWORD dwKey);
    void SelectRange(AtRepObj* pObject, DWORD dwFirst, DWORD dwLast);
    void DeselectAllOf(AtRepObj* pObject);
    // A record left without keys goes: removing one instance of a whole
    // column deselects the column.
    void RemoveInstance(AtRepObj* pObject, DWORD dwKey);
    // Removes the records of column-title frames.
    void RemoveTitleFrames();
    void SetRowBoundary() { m_bRowBoundary = true; }
    bool IsRowBoundarySelection() const { return m_bRowBoundary; }

    // ---- reading ----
    bool IsEmpty() const override { return m_records.empty(); }
    int GetCount() const { return static_cast<int>(m_records.size()); }
    const InstanceRange* FindRange(const AtRepObj* pObject) const;
    // Appends the objects in the order they were selected; false when none.
    bool GetSelectedObjects(std::vector<AtRepObj*>& list) const;
    // Appends the covered instances of the page; true when any.
    bool CollectInstances(InRepFr* pPage, std::vector<InRepObj*>& list) const;
    // The smallest first and largest last key; false when empty or when a
    // record covers every instance.
    bool GetRowSpan(DWORD& rdwFirst, DWORD& rdwLast) const;
    bool GetObjectRowRanges(const AtRepObj* pObject, std::vector<DWORD>& ranges) const;
    bool GetObjectRowSpan(const AtRepObj* pObject, DWORD& rdwFirst, DWORD& rdwLast) const;
    // The one instance of a one-key selection on the view's page, else null.
    InRepObj* GetSingleInstance() const;
    // The object when every record refers to it (so only with one record).
    AtRepObj* GetCommonObject() const;
    InRepObj* GetFirstInstanceOfCommonObject() const;
    // The parent instance all covered instances of the page share.
    InRepObj* GetCommonParent(InRepFr* pPage) const;
    AtRepObj* GetCommonFrame() const { return m_pCommonFrame; }
    // The page rectangles of the covered instances of the view's page
    // (empty when none).
    CRect GetUnionRect() const;
    bool AnyOfClass(const CRuntimeClass* pClass) const;
    bool AnyShowsReportValue() const;
    void CollectChildrenOf(const AtRepObj* pParent, std::vector<AtRepObj*>& list) const;
    // Exactly one object, in a list frame, whose record covers every
    // instance.
    bool IsWholeColumnSelection() const;

    // ---- the tracker ----
    void AddToAdjustment(int dl, int dt, int dr, int db);
    void ResetAdjustment();
    const CRect& GetAdjustment() const { return m_adjust; }
    // Rebuilds the tracker from the covered instances of the page; the
    // rectangle the tracker may be painted in (the common parent's clipped
    // rectangle), empty when there is none.
    CRect UpdateTracker(InRepFr* pPage);
    CZelRectTracker* GetTracker() const { return m_pTracker.get(); }

    // The highlight of the covered instances and the tracker, painted over
    // the page on the DC it was drawn on.
    void Draw(CDC& dc, InRepFr* pPage);

    // The selected text frames' row texts over the selected rows: cells
    // separated by tabs, rows ended by CR LF, then one 0 byte; false when
    // there is nothing to write.
    bool WriteAsText(std::string& out) const;

private:
    InstanceRange* Find(const AtRepObj* pObject);
    InstanceRange& FindOrAdd(AtRepObj* pObject);
    void Changed();
    InRepFr* Page() const;

    std::vector<std::unique_ptr<InstanceRange>> m_records;
    AtRepObj* m_pCommonFrame = nullptr;
    ReportView* m_pView = nullptr;
    bool m_bRowBoundary = false;
    std::unique_ptr<CZelRectTracker> m_pTracker;
    CRect m_adjust;
};
