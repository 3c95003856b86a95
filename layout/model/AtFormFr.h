// AtFormFr: the free-form frame. It holds report objects at offsets of its
// own, like a page: the report frame, the page header, body and footer, the
// group bands and header and footer objects of list frames and free form
// reports are form frames. Each child sits in an AtFormObj entry (the
// object, owned, and its offset); the entry order is the drawing order
// (later entries lie in front).
//
// Group binding. With group mode 0 and a bound group mediator the frame is
// formed once per value of that column and its children step through the
// rows of that value; with any other group mode the frame is formed once
// per row (its own row steps answer none). A frame bound either way is
// data-bound.
//
// Repeating. With an across or down count above 1 the frame repeats its
// content in a grid of cells, one row (or value) per cell, filled across
// first or, with down-first, down first.
//
// Formatting (CreateInstance, CreateFormInstance, LayOutChildren) builds
// instances, which live in the instance layer above this library: the
// frame reaches them through IFormInstanceLayout (FormInstanceLayout.h),
// which the instance layer installs at start-up.
//
// Stored form: the AtFrame form; the child entries (an object list of
// AtFormObj); group mode (16 bits); across and down counts (2 bytes each);
// down-first (16 bits); the group mediator as an object record (from build
// 15883; older files hold the query column itself); repeat-on-new-page (16
// bits, from build 15925). An entry stores its object record and its offset
// as two 32-bit values (two 16-bit values before build 15928).
//
// User-interface thread only.
#pragma once

#include "layout/model/AtFrame.h"
#include "layout/model/ReportObjectIter.h"

class AtFormFr;
class IFormController;

// A layout position rounded to the grid when the snap-to-grid preference is
// on (a grid size below 1 does not snap).
int SnapToLayoutGrid(int nValue);

// One child of a form frame: the object (owned) and its offset.
class AtFormObj : public ZelObject, public IFormChildEntry {
    DECLARE_SERIAL(AtFormObj)
public:
    AtFormObj() = default;
    AtFormObj(AtRepObj* pObject, const SIZE& offset) : m_pObject(pObject), m_offset(offset) {}
    ~AtFormObj() override { delete m_pObject; }
    AtFormObj(const AtFormObj&) = delete;
    AtFormObj& operator=(const AtFormObj&) = delete;

    void Serialize(MFCArchive& ar) override;

    AtRepObj* GetEntryObject() const override { return m_pObject; }
    AtRepObj* GetObject() const { return m_pObject; }
    // Gives the object up (the entry is then deleted without it).
    AtRepObj* ReleaseObject() {
        AtRepObj* p = m_pObject;
        m_pObject = nullptr;
        return p;
    }
    // Takes the object (the one held before is deleted).
    void SetObject(AtRepObj* pObject);
    const SIZE& GetOffset() const { return m_offset; }
    void SetOffset(const SIZE& offset) { m_offset = offset; }

private:
    AtRepObj* m_pObject = nullptr;
    SIZE m_offset{0, 0};
};

// The paging modes of formatting.
enum FormPagingMode {
    FORM_PAGE_FIRST = 0,
    FORM_PAGE_NEXT_DOWN = 1,
    FORM_PAGE_NEXT_ACROSS = 2,
    FORM_PAGE_SAME = 3,
};

// How ReorderChild moves an entry.
enum FormReorder {
    FORM_REORDER_TO_END = 0,
    FORM_REORDER_TO_START = 1,
    FORM_REORDER_LATER = 2,
    FORM_REORDER_EARLIER = 3,
};

class AtFormFr : public AtFrame {
    DECLARE_SERIAL(AtFormFr)
public:
    // Archive reading: SetDefaults.
    AtFormFr();
    // SetDefaults, then the size.
    explicit AtFormFr(const SIZE& size);
    ~AtFormFr() override;

    void Serialize(MFCArchive& ar) override;

    // ---- AtRepObj and AtFrame operations a form frame changes ----
    // The form frame's instance (see CreateFormFrameInstance); the room is
    // the position in the parent's client area.
    InRepObj* CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nPagingMode,
                             int nExtra) override;
    // TRUE without an own query; the prompts of an own query are asked by
    // the view.
    BOOL PromptForQuery(IReportViewState* pView, const RECT& rect, AtFrame* pTemporaryParent) override;
    void CollectFrames(CObList& list) override;
    void CollectObjects(CObList& list) override;
    BOOL IsFormFrame() override { return TRUE; }
    BOOL HasChildrenFor(AtRepObj* pObject) override;
    void CollectValueSegments(CObList& list) override;
    void FindColumnContext(BOOL& rbFound, ReportQColMediator& rColumn) override;
    BOOL IsDataBound() override;
    BOOL IsInRepeatingAreaFor(AtRepObj* pChild) override;
    BOOL RemoveDeleted(const CObList& deleted) override;
    BOOL RemoveColumnReferences(const QMedList& removed, CObList& obsolete, BOOL bFlag) override;
    using AtFrame::CollectColumnMediators;
    void CollectColumnMediators(QMedList& list, BOOL bConditions, int nReserved) override;
    void Accept(ReportObjectVisitor& visitor) override;
    BiDirReportObjectIter* CreateChildIterator() override;
    void ResetBorder() override;
    void ResetPattern() override;
    void AdaptToParent(CDC* pDC, AtFrame* pNewParent) override;
    void SetGroupAssociation(BOOL bLevel, const ReportQColMediator& column) override;
    void SetColumnAssociation(int nFirst, int nSecond) override;
    void RefreshChildren() override;
    void RemapReferences(ReportColumnRemap& map, BOOL bFlag) override;
    void RemapReferencesDeep(ReportColumnRemap& map) override;
    BOOL IsHorizontalModeAllowed(int nMode) override;
    BOOL IsVerticalModeAllowed(int nMode) override;
    // The group column and every child follow the map; a child that gives
    // way to copies is removed from the report.
    void RemapColumnsForQuery(ReportColumnFanOut& map, int nReserved) override;
    AtFrame* GetEnclosingBand() override { return this; }
    BOOL GetRowAfter(DWORD dwRow, DWORD& rdwNext) override;
    BOOL GetRowBefore(DWORD dwRow, DWORD& rdwPrevious) override;
    BOOL IsInnerChild(AtRepObj* pObject, int nSide) override;
    BOOL InsertObjects(CObList& objects, BOOL bFlag) override;
    BOOL RemoveChild(AtRepObj* pObject) override;
    void GetChildren(CObList& list) override;
    void CollectRelated(CObList& list, AtRepObj* pObject) override;

    // ---- what a form frame adds ----
    // The formatting entry with every argument: repeating and the record
    // navigator, then CreateFormInstance (see FormInstanceLayout.h). Answers
    // null when the cells of a repeating frame went to the parent instance.
    InRepObj* CreateFormFrameInstance(CDC* pDC, const POINT& position, DWORD dwRow, InRepObj* pParent,
                                      int nPagingMode, InRepObj* pPrevious);
    // A new form instance with its children laid out (the report frame
    // makes its page here).
    virtual InRepObj* CreateFormInstance(CDC* pDC, const POINT& position, DWORD dwRow, InRepObj* pParent,
                                         int nPagingMode, InRepObj* pPrevious);
    // The object's entry offset grows by the offset.
    virtual void MoveChildBy(AtRepObj* pObject, const SIZE& offset);
    // Creates, places and aligns the instances of the children in the form
    // instance; writes the aligned positions back into the offsets.
    void LayOutChildren(CDC* pDC, InRepObj* pForm, int nPagingMode, InRepObj* pPrevious);

    // ---- children ----
    // A new entry at the offset, appended; the object's parent set.
    void AddChild(AtRepObj* pObject, const SIZE& offset);
    AtFormObj* FindEntry(const AtRepObj* pObject) const;
    POSITION FindEntryPosition(const AtRepObj* pObject) const;
    BOOL SetChildOffset(const AtRepObj* pObject, const SIZE& offset);
    BOOL GetChildOffset(const AtRepObj* pObject, SIZE& rOffset) const;
    const CObList& GetEntries() const { return m_children; }
    int GetChildCount() const { return static_cast<int>(m_children.GetCount()); }
    // Appends the child objects that the list does not hold yet.
    void CollectAllChildren(CObList& list);
    // The children whose horizontal alignment refers to an object of the
    // list.
    void CollectAnchoredChildren(const CObList& objects, CObList& out);
    // Moves a child's entry (FormReorder); a last entry stays last for
    // "later" and a first stays first for "earlier".
    void ReorderChild(AtRepObj* pObject, int nHow);

    // ---- group binding (the report frame's when it is the parent) ----
    void SetGroupBinding(int nMode, AtQCol* pColumn);
    void SetGroupMediator(int nMode, const ReportQColMediator& column);
    int GetGroupBinding(AtQCol*& rpColumn);
    int GetGroupMediator(ReportQColMediator& rColumn);
    void UnbindGroup();
    int GetGroupMode() const { return m_nGroupMode; }
    const ReportQColMediator& GetOwnGroupMediator() const { return *m_pGroupMediator; }

    // ---- moving to another query ----
    // Whether the replacement at the index (one of the copies made for the
    // old object) takes its position from a list column: in a band of a
    // list frame, a copy aligned under a column follows it to the column at
    // the same index of that column's remap list (a summary, or a copy of
    // the column's own value) or to its first one (a grouping column,
    // anything else, which then stacks); an alignment that cannot follow
    // keeps its kind without its object, one under no column is cleared.
    BOOL RemapColumnBindings(CObList& replacements, int nIndex, AtRepObj& old);

    // ---- repeating ----
    void SetRepeat(int nAcross, int nDown, BOOL bDownFirst);
    int GetAcrossCount() const { return m_nAcross; }
    int GetDownCount() const { return m_nDown; }
    BOOL IsDownFirst() const { return m_bDownFirst; }
    BOOL IsRepeating() const { return m_nAcross > 1 || m_nDown > 1; }
    BOOL RepeatsOnNewPage() const { return m_bRepeatOnNewPage; }
    void SetRepeatOnNewPage(BOOL b) { m_bRepeatOnNewPage = b; }

    // ---- record navigator (screen layout) ----
    BOOL NeedsFormController();
    // The navigator when one is needed (made on demand), else null (an
    // existing one is deleted unless the DC prints).
    IFormController* GetFormController(CDC* pDC);
    IFormController* FindFormController() const { return m_pFormController; }

    // ---- nested rows ----
    BOOL NextNestedRow(DWORD dwRow, DWORD& rdwNext, BOOL& rbInterrupted);
    BOOL PreviousNestedRow(DWORD dwRow, DWORD& rdwPrevious, BOOL& rbInterrupted);
    BOOL LastNestedRow(DWORD dwRow, DWORD& rdwLast, BOOL& rbInterrupted);

    // ---- editing ----
    // Stacks the objects at x 5 below the children aligned to the same
    // anchor.
    void InsertAligned(CObList& objects);
    // Whether the two objects' horizontal alignments refer to the same
    // anchor.
    static BOOL SameAnchor(AtRepObj& first, AtRepObj& second);
    // The grouping command: the objects (children of this frame) move into
    // a new form frame over the bounding box of their instance rectangles.
    AtFormFr* MoveObjectsToFrame(const CObList& objects, const std::vector<RECT>& instanceRects);
    // The ungrouping command: the child frame's entries move into this frame
    // before it; its objects are appended to the list.
    void MoveObjectOut(AtFormFr* pChild, CObList& moved);
    BOOL HoldsOnlyAggregates();
    void MarkQueryColumns();

private:
    // The group column's part of RemapColumnsForQuery; narrows the working
    // map the children are remapped with.
    void RemapGroupColumn(ReportColumnFanOut& map, ReportColumnFanOut& work);
    void SetDefaults();
    // The frame whose group binding counts: the report frame when it is the
    // parent, else this one.
    AtFormFr* GroupOwner();
    // The parent test of the nested-row searches.
    BOOL StopsAtParentBreak(DWORD dwRow);
    // The next row of the frame's own stepping, before the parent test.
    BOOL NextOwnRow(DWORD dwRow, DWORD& rdwNext, BOOL& rbInterrupted);
    void LoadGroupMediator(MFCArchive& ar, ReportQColMediator*& rpRead);
    void DeleteEntry(POSITION pos);

    CObList m_children{10};                      // AtFormObj*, owned
    int m_nGroupMode = 0;
    ReportQColMediator* m_pGroupMediator = nullptr;  // owned, never null
    IFormController* m_pFormController = nullptr;    // owned, not stored
    int m_nAcross = 1;
    int m_nDown = 1;
    BOOL m_bDownFirst = FALSE;
    BOOL m_bRepeatOnNewPage = FALSE;
};
