// The formatted form of a list frame on one page: InListFr holds the
// instance of the list's header object and its column-title band
// (InColumnTitles) at its top and, below them, the bands of the page: row
// bands (RowInst, one cell instance per shown column) and group header and
// footer bands (HFInst, the instance of a group frame or of the list's
// footer object). A band is not an instance: it knows its top and the gap
// kept above its content for a grid line, and forwards drawing to what it
// holds.
//
// Band space: a band whose top is t lies t below the top of the list's
// body, which starts below the header band and the column-title band.
// Tops, gaps and heights are 32-bit.
//
// User-interface thread only.
#pragma once

#include "output/instances/InFixedFr.h"
#include "output/instances/InRepObj.h"
#include "output/instances/ListTextCellShapeRef.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class AtDetail;
class AtFormFr;
class AtListFr;
class IHtmlOutput;
class InListFr;

class IReportViewState;
class MFCArchive;

// A band of a list instance. Stored form: top and gap (32 bits each).
class ListInst : public ZelObject {
    DECLARE_DYNAMIC(ListInst)
public:
    ListInst() = default;
    ListInst(int nTop, int nGap) : m_nTop(nTop), m_nGap(nGap) {}
    ~ListInst() override = default;
    ListInst(const ListInst&) = delete;
    ListInst& operator=(const ListInst&) = delete;

    void Serialize(MFCArchive& ar) override;

    int GetTop() const { return m_nTop; }
    int GetGap() const { return m_nGap; }
    // Moves the band and what it holds down by the offset.
    virtual void OffsetY(int nOffset) { m_nTop += nOffset; }
    virtual int GetHeight() const = 0;
    virtual DWORD GetKey() const = 0;
    virtual void Draw(CDC* pDC) = 0;
    virtual void CollectInstances(std::vector<InRepObj*>& list) = 0;
    virtual InRepObj* FindInstance(const AtRepObj* pObject, DWORD dwKey) = 0;
    virtual void CollectInstancesOf(const AtRepObj* pObject, std::vector<InRepObj*>& list) = 0;
    // The instance under the point (the list's band space); null for none.
    virtual InRepObj* HitTest(const POINT& point) = 0;
    // The frame under the point (band space) and the point in its client
    // coordinates; null for none. The list itself answers for a text cell
    // with a mode.
    virtual InFrame* LocateAt(const POINT& point, POINT& rClientPoint, BOOL nMode) = 0;
    // A press at a point of band space: the first cell that takes it (a
    // row), or the band's content (a group band); FALSE when none does.
    virtual BOOL OnLButtonDown(IInstanceSelection&, const POINT&) { return FALSE; }
    virtual void SetParent(InRepObj* pList) = 0;
    virtual BOOL IsRow() const { return FALSE; }
    // The band as rows of the list's HTML table (InListFrHtml.cpp).
    virtual void WriteHtml(IHtmlOutput& writer, InListFr& list) = 0;
    virtual int GetGroupLevel() const { return 0; }

    // ---- panels across ----
    // The index of the last cell left of x (cell 0 always stays); FALSE
    // when no cell reaches x.
    virtual BOOL FindSplitCell(int, int&) const { return FALSE; }
    // What continues in the next panel goes to the carry-over list: the
    // cells after the index (rows), an empty placeholder (group bands).
    virtual void SplitAt(std::vector<std::unique_ptr<ListInst>>& carryOver, int nIndex) = 0;
    // The band of the next panel, in the new list; nPosition walks the
    // carry-over list, one entry per band.
    virtual ListInst* CloneForPanel(CDC* pDC, class InListFr& newList,
                                    std::vector<std::unique_ptr<ListInst>>& carryOver, size_t& nPosition) = 0;
    // The cells of the moved columns before the target's cell (appended
    // without a target), laid out again from the first one moved.
    virtual void MoveCells(InListFr&, const std::vector<AtDetail*>&, AtDetail*, BOOL) {}

private:
    int m_nTop = 0;
    int m_nGap = 0;
};

// One data row: a cell instance per shown column, side by side. Stored
// form: the band part; the cells as a counted list of object records; the
// cell height (32 bits); the key (4 bytes).
class RowInst : public ListInst {
    DECLARE_SERIAL(RowInst)
public:
    RowInst() = default;
    RowInst(DWORD dwKey, int nTop, int nGap) : ListInst(nTop, nGap), m_dwKey(dwKey) {}
    ~RowInst() override;

    // Rows are made and freed by the thousand on every page: their memory
    // is recycled (RecycledBlocks.h).
    static void* operator new(std::size_t nSize);
    static void operator delete(void* pBlock, std::size_t nSize) noexcept;

    void Serialize(MFCArchive& ar) override;
    int GetHeight() const override { return m_nCellHeight + GetGap(); }
    DWORD GetKey() const override { return m_dwKey; }
    void Draw(CDC* pDC) override;
    void CollectInstances(std::vector<InRepObj*>& list) override;
    InRepObj* FindInstance(const AtRepObj* pObject, DWORD dwKey) override;
    void CollectInstancesOf(const AtRepObj* pObject, std::vector<InRepObj*>& list) override;
    InRepObj* HitTest(const POINT& point) override;
    InFrame* LocateAt(const POINT& point, POINT& rClientPoint, BOOL nMode) override;
    BOOL OnLButtonDown(IInstanceSelection& selection, const POINT& point) override;
    void SetParent(InRepObj* pList) override;
    BOOL IsRow() const override { return TRUE; }
    void OffsetY(int nOffset) override;
    // One table row of the cells.
    void WriteHtml(IHtmlOutput& writer, InListFr& list) override;
    BOOL FindSplitCell(int x, int& rnIndex) const override;
    void SplitAt(std::vector<std::unique_ptr<ListInst>>& carryOver, int nIndex) override;
    ListInst* CloneForPanel(CDC* pDC, InListFr& newList, std::vector<std::unique_ptr<ListInst>>& carryOver,
                            size_t& nPosition) override;
    void MoveCells(InListFr& list, const std::vector<AtDetail*>& moved, AtDetail* pTarget, BOOL bRight) override;

    // Takes the cell (appended).
    void AddCell(InRepObj* pCell) { m_cells.push_back(pCell); }
    // Room for the cells of a row of n columns, made once.
    void ReserveCells(size_t n) { m_cells.reserve(n); }
    const std::vector<InRepObj*>& GetCells() const { return m_cells; }
    // The cells on one baseline: each moves down by the difference between
    // the largest ascent and its own; the row's height is the tallest cell.
    void AlignCells();
    // Every cell's x grows by the amount (those after the index only).
    void OffsetCellsX(int nAmount) { OffsetCellsXAfter(-1, nAmount); }
    void OffsetCellsXAfter(int nIndex, int nAmount);

private:
    DWORD m_dwKey = 0;
    std::vector<InRepObj*> m_cells;  // owned
    int m_nCellHeight = 0;
};

// A group header or footer band, or the list's footer object. Stored form:
// the band part; the band instance as an object record; the kind (16
// bits); the group level (1 byte).
class HFInst : public ListInst {
    DECLARE_SERIAL(HFInst)
public:
    HFInst() = default;
    // Takes the band instance (null for a placeholder).
    HFInst(InRepObj* pBand, int nTop, int nKind, int nLevel, int nGap);
    ~HFInst() override;

    void Serialize(MFCArchive& ar) override;
    int GetHeight() const override { return (m_pBand != nullptr ? m_pBand->GetHeight() : 0) + GetGap(); }
    // The list's row the band stands at: the band instance's key, or the
    // row it was formed for when its frame has its own query (the instance
    // then shows that query's rows, whose keys are not the list's).
    DWORD GetKey() const override {
        if (m_bListRowKey) return m_dwListRowKey;
        return m_pBand != nullptr ? m_pBand->GetKey() : 0;
    }
    void SetListRowKey(DWORD dwKey) {
        m_dwListRowKey = dwKey;
        m_bListRowKey = TRUE;
    }
    void Draw(CDC* pDC) override;
    void CollectInstances(std::vector<InRepObj*>& list) override;
    InRepObj* FindInstance(const AtRepObj* pObject, DWORD dwKey) override;
    void CollectInstancesOf(const AtRepObj* pObject, std::vector<InRepObj*>& list) override;
    InRepObj* HitTest(const POINT& point) override;
    InFrame* LocateAt(const POINT& point, POINT& rClientPoint, BOOL nMode) override;
    BOOL OnLButtonDown(IInstanceSelection& selection, const POINT& point) override;
    void SetParent(InRepObj* pList) override;
    void OffsetY(int nOffset) override;
    // Rows of the children aligned to list columns, each in the cell of its
    // column, then one row spanning the columns for the other children.
    void WriteHtml(IHtmlOutput& writer, InListFr& list) override;
    int GetGroupLevel() const override { return m_nLevel; }
    void SplitAt(std::vector<std::unique_ptr<ListInst>>& carryOver, int nIndex) override;
    ListInst* CloneForPanel(CDC* pDC, InListFr& newList, std::vector<std::unique_ptr<ListInst>>& carryOver,
                            size_t& nPosition) override;

    // The same band formed again for the new list instance (mode 0 when a
    // page is formed again, 2 for the next panel across).
    HFInst* Reform(CDC* pDC, InListFr& newList, int nPagingMode) const;

    // 1 for a group header band, 0 for a footer band.
    int GetKind() const { return m_nKind; }
    BOOL IsHeader() const { return m_nKind == 1; }
    int GetLevel() const { return m_nLevel; }
    InRepObj* GetBand() const { return m_pBand; }
    // The group frame or footer object the band shows.
    AtFormFr* GetBandFrame() const;

private:
    // The new band, at the same list row as this one.
    HFInst* WithListRowKey(HFInst* pBand) const;

    InRepObj* m_pBand = nullptr;  // owned
    DWORD m_dwListRowKey = 0;
    BOOL m_bListRowKey = FALSE;
    int m_nKind = 0;
    int m_nLevel = 0;
};

// The column-title band of one page: the title instances at the columns
// the list instance shows. Stored form: that of InFixedFr.
class InColumnTitles : public InFixedFr {
    DECLARE_SERIAL(InColumnTitles)
public:
    InColumnTitles() = default;
    InColumnTitles(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent)
        : InFixedFr(pDC, pObject, position, dwKey, pParent) {}

    // One table row: every title's cell in band order.
    void WriteHtmlCell(IHtmlOutput& writer) override;

    // The own rectangle less only the top and bottom insets: the titles
    // reach over the left and right edges of the band.
    void GetRect(RECT& rect) const override;
    // The band's parent when it is a list instance, else the grandparent
    // when that is one, else null.
    InListFr* FindOwningList() const;
    // Objects placed on the titles become columns of the owning list.
    BOOL InsertObjectsAt(CDC* pDC, CObList& objects, const POINT& point, const SIZE& grabOffset) override;
    // The instance of the band's title at the one-based column index; null
    // for 0 and past the last title.
    InRepObj* GetTitleForColumn(int nColumn) const;
    // The smaller of the client height and the height of the lowest title.
    int GetMinTitleHeight() const;
    // After a column move: the titles of the moved columns (in column
    // order) before the target's title (appended without one), then every
    // title laid out again from the first title's x, each the previous one
    // plus its width and the list's column gap.
    void ApplyColumnMove(const std::vector<AtDetail*>& moved, AtDetail* pTarget);
};

// A point of a list's client space in one of its selection zones.
enum ListSelectionZone {
    LIST_ZONE_COLUMN = 0,  // selects a whole column
    LIST_ZONE_ROW = 1,     // selects a whole row
};

// The cursors a list asks for over its selection zones.
constexpr UINT kListColumnZoneCursor = 1022;
constexpr UINT kListRowZoneCursor = 1023;

// A move of list columns as every instance of the list frame follows it:
// the moved columns (in column order) before the target (null: to the end),
// the direction, and the column order before the move. bInPlace: the
// instances may follow it in place; otherwise the pages are formatted
// again (a crosstab, or a moved body of kind code 1).
struct ColumnMove {
    std::vector<AtDetail*> moved;
    AtDetail* pTarget = nullptr;
    BOOL bRight = FALSE;
    std::vector<AtDetail*> before;
    bool bInPlace = false;
};

class InListFr : public InFrame {
    DECLARE_SERIAL(InListFr)
public:
    InListFr() = default;
    InListFr(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent);
    ~InListFr() override;

    // Stored form: the frame instance's form; the bands and the carry-over
    // list (a count, then each object record); both scrolling flags (16
    // bits each); the scroll-bar thickness, scroll offset and device scroll
    // offset (two 32-bit values each); the first visible column index,
    // scroll scale, row gap and column gap (32 bits each); the first column
    // (a raw pointer in in-memory copies, else an object reference); the
    // header band and the column-title band (object records).
    void Serialize(MFCArchive& ar) override;
    void Init(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent) override;
    // The client rectangle without the room the scroll bars keep at the
    // right and bottom edges.
    void GetRect(RECT& rect) const override;
    void DrawInterior(CDC* pDC) override;
    void CollectInstances(std::vector<InRepObj*>& list) override;
    void GetChildArray(std::vector<InRepObj*>& children) override;
    // A table of the list's border, width and background holding the table
    // of the grid (frame= and rules= from the grid flags): the header band
    // across the fitting columns, the title row, then every band's rows.
    void WriteHtml(IHtmlOutput& writer) override;
    InRepObj* FindInstance(const AtRepObj* pObject, DWORD dwKey) override;
    void CollectInstancesOf(const AtRepObj* pObject, std::vector<InRepObj*>& list) override;
    // A body point goes to the bands, any other to the header band and the
    // column-title band; the list itself when nothing answers.
    InRepObj* HitTest(const POINT& point) override;
    // The strip 20 units high at the top locates the list itself (mode 2,
    // or mode 1 while the list is scrolled down); a body point goes to the
    // bands, any other to the header band and the column-title band; else
    // the list with the client point.
    InFrame* LocateAt(const POINT& point, POINT& rClientPoint, BOOL nMode) override;
    // A click: a body point goes to the bands (a cell selects its column's
    // value in that row), any other to the header band and then the
    // column-title band; a point no instance takes selects the column's
    // value object under it, or else the list itself.
    BOOL OnLButtonDown(IInstanceSelection& selection, const POINT& point) override;
    // Over a selection zone, the zone's cursor (a crosstab's column zone is
    // the upper half of its headings).
    BOOL GetPointCursor(const POINT& point, UINT& rnCursor) override;

    AtListFr& GetListFrame() const;
    // ---- bands ----
    // Takes the band (appended).
    void AddBand(ListInst* pBand) { m_bands.emplace_back(pBand); }
    // Removes the last n bands and deletes them.
    void DropLastBands(size_t n);
    size_t GetBandCount() const { return m_bands.size(); }
    ListInst* GetBand(size_t n) const { return m_bands[n].get(); }
    ListInst* GetFirstBand() const { return m_bands.empty() ? nullptr : m_bands.front().get(); }
    ListInst* GetLastBand() const { return m_bands.empty() ? nullptr : m_bands.back().get(); }
    size_t GetCarryOverCount() const { return m_carryOver.size(); }
    // Keep-with-next: the group headers at the end of the page go to the
    // next page (unless they are all the page holds).
    void DropTrailingHeaders();
    // Keep-together, after a group footer did not fit: the bands that go
    // with it to the next page (unless they are all the page holds).
    void DropOrphanBands();
    BOOL IsAtEnd() const { return m_bAtEnd; }
    void SetAtEnd(BOOL b) { m_bAtEnd = b; }
    // Every band moves down by the offset (those from the index on).
    void OffsetBands(int nOffset) { OffsetBandsFrom(0, nOffset); }
    void OffsetBandsFrom(size_t nIndex, int nOffset);
    // The row band whose extent holds the body point (band space); null
    // on a group band or outside the bands.
    RowInst* RowAt(const POINT& bandPoint) const;

    // ---- scrolling in screen layout ----
    // The list frame's scroll-bar options as they hold for this instance
    // (screen layout, not inside another list's band).
    BOOL HasVerticalScrollBar() const { return m_bVScroll; }
    BOOL HasHorizontalScrollBar() const { return m_bHScroll; }
    // The room the shown bars take at the right (cx) and bottom (cy)
    // edges, logical units.
    void SetScrollBarRoom(SIZE room) { m_barThickness = room; }
    // Scrolled across: the header, the titles and the bands drawn and hit
    // by x plus the offset (0 or less).
    void SetHorizontalScrollOffset(int x) { m_scrollOffset.x = x; }
    POINT GetScrollOffset() const { return m_scrollOffset; }
    // The bands taken out (the caller owns them); the instance holds none.
    std::vector<std::unique_ptr<ListInst>> ReleaseBands();

    // ---- fixed bands (owned) ----
    void SetHeaderBand(InRepObj* pBand);
    void SetTitleBand(InRepObj* pBand);
    void DeleteTitleBand() { SetTitleBand(nullptr); }
    InRepObj* GetHeaderBand() const { return m_pHeader.get(); }
    InRepObj* GetTitleBand() const { return m_pTitles.get(); }
    // The heights of the header band and the column-title band.
    int GetHeaderHeight() const;
    // From (0, header height) to the client size, less the room of the
    // scroll bars.
    RECT GetBodyRect() const;

    // ---- columns ----
    AtDetail* GetFirstColumn() const { return m_pFirstColumn; }
    void SetFirstColumn(AtDetail* pColumn);
    int GetRowGap() const { return m_nRowGap; }
    // The grid line's thickness across (whatever the column lines).
    int GetLineGap() const { return m_nColumnGap; }
    // The column gap when the column lines are on, else 0.
    int GetColumnGap() const;
    // The column's width plus the column gap when it is positive and the
    // column lines are on; 0 for a hidden column unless the view shows
    // hidden objects.
    int GetColumnWidth(AtDetail& column) const;
    int GetUsedWidth() const { return m_nUsedWidth; }
    // x of the column's left edge (client space): the widths of the
    // columns from the first column up to it, or up to the repeat copy
    // that stands for it; -1 when neither follows the first column.
    int GetColumnX(const AtDetail& column) const;
    // Left edge and width of the column whose body is the object (or of a
    // repeat copy of it); FALSE when there is none, or when in page layout
    // it does not lie within the list's width (the first column always
    // does).
    BOOL GetColumnExtent(const AtRepObj* pObject, int& rnLeft, int& rnWidth) const;
    // Whether the view shows hidden objects.
    BOOL IsShowingHidden() const;
    // The columns from the first one whose widths stay within the list's
    // width (the first is always taken; hidden ones are skipped).
    void CollectFittingColumns(std::vector<AtDetail*>& columns) const;
    // The instance of the column's body (zero-based index among all
    // columns) for the row; null for a negative key or no such column.
    InRepObj* FindCellByColumnIndex(LONG nKey, int nIndex);
    // The instance for the row of the report object of the name (the
    // report frame's name index); null for a negative key, an empty name
    // or a name the index does not hold.
    InRepObj* FindInstanceByName(LONG nKey, const CString& name);

    // ---- cells written as HTML ----
    // The shapes of the columns' cells (ListTextCellShape, null for a column
    // whose cells are made the full way), found on the list's first page
    // and handed on from page to page.
    using HtmlCellShapes = std::vector<std::pair<const AtRepObj*, ListTextCellShapeRef>>;
    HtmlCellShapes& GetHtmlCellShapes() { return m_htmlCellShapes; }

    // ---- panels across (page layout) ----
    // Some column after the first ones does not fit the instance's width,
    // or repeat copies of the key columns follow the ordinary columns: the
    // next panel starts at the stop column. rnLastCell: the index of the
    // last cell of each row that stays on this panel.
    BOOL NeedsNextPanel(int& rnLastCell, AtDetail** ppStop = nullptr) const;
    BOOL NeedsNextPanel() const {
        int nLast = 0;
        return NeedsNextPanel(nLast);
    }
    // Every band gives what lies after the last cell of this panel to the
    // carry-over list (group bands an empty placeholder).
    void SplitBands(int nLastCell);
    // Fills this instance, the next panel across, from the previous one:
    // the header band and the column-title band formed again, each band
    // continued from the carry-over list, the first column the previous
    // panel's stop column.
    void BuildNextPanel(InListFr& previous, CDC* pDC);

    // ---- columns moved in place ----
    // Every band's cells and the column-title band follow the move; a
    // first column that was the old one becomes the new one.
    void ApplyColumnMove(const std::vector<AtDetail*>& moved, AtDetail* pTarget, BOOL bRight, AtDetail* pOldFirst,
                         AtDetail* pNewFirst);

    // ---- editing by drag and drop (InListFrEditing.cpp) ----
    // Where a point of the list's client space lies for a drop: among the
    // columns (report objects move or come in as columns), the top strip
    // 20 units high or the column-title band (query columns are added),
    // or a crosstab title level (the crosstab is regrouped).
    enum DropZone { DROP_AMONG_COLUMNS = 0, DROP_QUERY_COLUMNS = 1, DROP_CROSSTAB_LEVEL = 2 };
    // The zone of the client point; rpColumn: the column before which a
    // drop goes (null: after the last). bDropMode: the strips count;
    // bSplitHalves: a point in a column's right half goes after it;
    // pnInsertX: the insertion x (client space); bAcceptRepeats: repeat
    // copies are columns too; bCrosstabTitles: what is dragged is only
    // crosstab titles over the cells (AreAcrossTitles): the row headings
    // are then the title-level zone.
    int ColumnAt(const POINT& client, AtDetail*& rpColumn, BOOL bDropMode, BOOL bSplitHalves, int* pnInsertX,
                 BOOL bAcceptRepeats, BOOL bCrosstabTitles) const;
    // Whether the objects may drop in the zone: new query columns only from
    // text frames of no format role; a crosstab list only objects of its
    // own query.
    BOOL CanDropObjectsIn(int nZone, const std::vector<AtRepObj*>& objects) const;
    // The insertion marker for objects dragged to the client point (page
    // coordinates) and the drop effect: 0 refuses, 16 a marker between the
    // columns, 21 a column or title-level insertion. nDropMode 2: the
    // strips count.
    DWORD GetDropMarker(const POINT& client, int nDropMode, const std::vector<AtRepObj*>& objects, RECT& rMarker) const;
    // Objects from outside the list become new columns before the column at
    // the client point. Answers 1.
    BOOL InsertColumnObjectsAt(CDC* pDC, const std::vector<AtRepObj*>& objects, const POINT& client);
    // Placed or pasted objects become new columns at the point.
    BOOL InsertObjectsAt(CDC* pDC, CObList& objects, const POINT& point, const SIZE& grabOffset) override;
    // Columns of this list (or crosstab titles of it, standing for the
    // columns they span) dropped at the client point move before the
    // column there; TRUE when the list frame's columns changed, after
    // beforeChange ran (the caller's undo step).
    // pMove, when given, gets what moved (for the in-place move of the
    // other instances).
    BOOL DropColumnsAt(const std::vector<AtRepObj*>& objects, const POINT& client,
                       const std::function<void()>& beforeChange, ColumnMove* pMove = nullptr);
    // The moved columns (in column order) before the target (null: to the
    // end); FALSE when nothing moves (the block dropped right after itself
    // or onto one of its own columns).
    BOOL MoveColumns(const std::vector<AtDetail*>& moved, AtDetail* pTarget, ColumnMove* pMove = nullptr);
    // An instance of the list frame formatted before the move rearranges
    // its cells and titles as the move says, without being formatted again.
    void FollowColumnMove(const ColumnMove& move);
    // Query columns of the list's own query dropped on the top strip or the
    // column-title band go across: a plain list becomes a crosstab over
    // them, a crosstab takes them as new title levels at the level under
    // the point (its column items there, outermost first). The rows keep
    // every other grouped column. FALSE, with nothing changed and
    // beforeChange not run, when no dropped column is of this query or
    // all of them go across already.
    BOOL AddDroppedColumns(const std::vector<AtRepObj*>& objects, const POINT& client,
                           const std::function<void()>& beforeChange);
    // Crosstab titles of the list's band dropped on its row headings: their
    // levels leave the titles and go down into the rows (with no level
    // left across, the list is the inner query's list again). FALSE, with
    // nothing changed and beforeChange not run, for anything else.
    BOOL RegroupCrosstabLevels(const std::vector<AtRepObj*>& titles, const std::function<void()>& beforeChange);
    // Every object is a title over this crosstab list's cells (a level of
    // what goes across).
    BOOL AreAcrossTitles(const std::vector<AtRepObj*>& objects) const;
    // How many title levels lie above a drop at the client point (0 for a
    // plain list, or above the first level).
    int GetAcrossInsertionLevel(const POINT& client) const;
    BOOL WouldMoveColumns(const std::vector<AtDetail*>& moved, AtDetail* pTarget) const;

    // ---- selection zones (headless) ----
    // Whether the client point lies in the column zone or the row zone;
    // bar: the system scroll-bar width (vertical bar) and height
    // (horizontal bar) in logical units.
    BOOL HitSelectionZone(const POINT& clientPoint, const SIZE& bar, int& rnZone) const;
    // The system scroll-bar width and height in logical units that size the
    // zones a press selects a row or a column in; none until it is given.
    void SetSelectionZoneBar(SIZE bar) { m_zoneBar = bar; }
    SIZE GetSelectionZoneBar() const { return m_zoneBar; }

    // The grid lines over the bands (band space): lines between and beside
    // the columns, and above rows and group bands.
    void DrawGridLines(CDC* pDC);

protected:
    // The vertical grid lines in band space (the crosstab list adds the
    // separators of its title levels).
    virtual void DrawColumnLines(CDC* pDC, const RECT& clip);
    // The column lines run up through the column-title band.
    virtual BOOL ColumnLinesCrossTitles() const { return TRUE; }
    // A press in a selection zone: the row or the titles beside it, or the
    // column under it, added to the selection; FALSE outside the zones.
    virtual BOOL SelectInZone(IInstanceSelection& selection, const POINT& client);
    // Whether a client point inside the column-title band lies in the column
    // zone: the band's top part, half as high as its lowest title.
    virtual BOOL IsInTitlesColumnZone(const InColumnTitles& titles, const POINT& client) const;

private:
    // A press or hit at a point of the parent's client space: FALSE outside
    // the list; else the client point, the band-space point and whether it
    // lies in the body (where the bands are).
    BOOL LocatePress(const POINT& point, POINT& rClient, POINT& rBand, BOOL& rbBody) const;
    void ComputeUsedWidth();
    void DrawRowLines(CDC* pDC);
    void DrawRowLine(CDC* pDC, int y, DWORD dwKey, BOOL bForced);

    std::vector<std::unique_ptr<ListInst>> m_bands;
    std::vector<std::unique_ptr<ListInst>> m_carryOver;
    std::unique_ptr<InRepObj> m_pHeader;
    std::unique_ptr<InRepObj> m_pTitles;
    BOOL m_bHScroll = FALSE;
    BOOL m_bVScroll = FALSE;
    SIZE m_barThickness{0, 0};
    SIZE m_zoneBar{0, 0};
    POINT m_scrollOffset{0, 0};
    POINT m_deviceScrollOffset{0, 0};
    LONG m_nFirstVisibleColumn = 0;
    DWORD m_dwScrollScale = 1;
    AtDetail* m_pFirstColumn = nullptr;
    AtDetail* m_pStopColumn = nullptr;  // where the next panel starts (not stored)
    int m_nRowGap = 0;
    int m_nColumnGap = 0;
    int m_nUsedWidth = 0;
    BOOL m_bAtEnd = FALSE;
    HtmlCellShapes m_htmlCellShapes;
};
