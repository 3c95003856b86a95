// AtListFr: the frame of a tabular report. A row of columns (AtDetail, see
// AtDetail.h) repeats once per data row of the frame's query; group header
// and footer bands (form frames bound to a grouping column, sorted by
// ascending group level) print where a group starts and ends; a header
// object prints above the rows, a footer object after the last row, and a
// column-title band (AtColumnTitles) heads the columns.
//
// Grid lines. One line (style and colour) is drawn for four kinds of grid
// lines, each switched by its own flag: frame lines (the left and right
// edges of the columns, and a line above a group band that follows a row),
// group lines (above a row that starts a new group), column lines (after
// each column) and row lines (above every row). A grid line of style 0
// turns all four off when the frame is read.
//
// Repeat copies. While pages are formatted in page layout, row building
// inserts copies of the key columns at the left edge of each panel across;
// a copy shares its source's body. They are removed again at the next
// first-page formatting (RemoveRepeatCopies).
//
// Stored form: the AtFrame form; the columns, group headers and group
// footers as object lists; the grid line; the header object, footer object
// and column-title band as object references; both scroll-bar options (16
// bits each); two retired words in files older than build 15106; the
// page-restart column (a mediator record from build 15883, an AtQCol record
// from 15110 to 15882; in-memory copies hold the pointer); the break events
// (from 15110); the four grid flags (from 15111); page-after-header and
// page-before-footer (from 15121); detail rows (from 15360); query order
// (from 15893); keep-with-next and keep-together (from 15925).
//
// User-interface thread only.
#pragma once

#include "layout/model/AtDetail.h"
#include "layout/model/AtFrame.h"
#include "layout/props/CLine.h"

#include <functional>
#include <memory>
#include <vector>

class AtBreakEvent;
class AtColumnTitles;
class AtFormFr;
class IReportViewState;
class ReportQColMediator;
class XtabDefaultFormat;

class AtListFr : public AtFrame {
    DECLARE_SERIAL(AtListFr)
public:
    // Archive reading: lists, grid line and an unbound page-restart column;
    // Serialize fills the rest.
    AtListFr();
    // A new frame of the size, with a column-title band and the
    // application's list-frame border and pattern.
    explicit AtListFr(const SIZE& size);
    ~AtListFr() override;
    AtListFr(const AtListFr&) = delete;
    AtListFr& operator=(const AtListFr&) = delete;

    void Serialize(MFCArchive& ar) override;

    // ---- AtRepObj and AtFrame operations a list frame changes ----
    // The page loop (FormatListInstance without a previous instance).
    InRepObj* CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nPagingMode,
                             int nExtra) override;
    void CollectFrames(CObList& list) override;
    void CollectObjects(CObList& list) override;
    void CollectValueSegments(CObList& list) override;
    BOOL IsDataBound() override { return TRUE; }
    BOOL IsInRepeatingAreaFor(AtRepObj* pChild) override;
    BOOL RemoveDeleted(const CObList& deleted) override;
    void Accept(ReportObjectVisitor& visitor) override;
    void ResetBorder() override;
    void ResetPattern() override;
    AtFrame* FindGroupFrameFor(AtRepObj* pChild) override;
    AtFrame* FindBand(AtRepObj*& rpBand, BOOL& rbRepeating, AtRepObj* pObject) override;
    void RefreshChildren() override;
    BOOL InsertObjects(CObList& objects, BOOL bFlag) override;
    BOOL RemoveChild(AtRepObj* pObject) override;
    void GetChildren(CObList& list) override;
    BOOL IsFrameEnabled() override { return FALSE; }
    BOOL HasColumns() override { return TRUE; }
    BOOL IsListHeaderOrFooter(const AtRepObj* pObject) override;
    void CollectRelated(CObList& list, AtRepObj* pObject) override;
    BOOL IsListFrame() override { return TRUE; }
    AtFrame* GetDataFrame() override;
    BOOL PromptForQuery(IReportViewState* pView, const RECT& rect, AtFrame* pTemporaryParent) override;
    BiDirReportObjectIter* CreateChildIterator() override;
    BOOL RemoveColumnReferences(const QMedList& removed, CObList& obsolete, BOOL bFlag) override;
    using AtFrame::CollectColumnMediators;
    void CollectColumnMediators(QMedList& list, BOOL bConditions, int nReserved) override;
    void SetGroupAssociation(BOOL bLevel, const ReportQColMediator& column) override;
    void SetColumnAssociation(int nFirst, int nSecond) override;
    void RemapReferencesDeep(ReportColumnRemap& map) override;
    // Moving the layout to another query: the group frames of a mapped
    // grouping column are copied for the new column (those of a column the
    // map does not hold, or maps to a column that does not group, go), the
    // break events of a mapped column get a copy for the new column, those
    // of a column the map does not hold go.
    void RemapColumnsForQuery(ReportColumnFanOut& map, int nReserved) override;
    int GetColumnCount() override { return static_cast<int>(m_columns.GetCount()); }

    // ---- what a list frame adds ----
    // The page loop through the instance layer (ListInstanceLayout.h).
    InRepObj* FormatListInstance(CDC* pDC, const POINT& position, DWORD dwRow, InRepObj* pParent, int nPagingMode,
                                 InRepObj* pPrevious);
    // What the page loop does to the layout before a page: repeat copies
    // cleaned up (first or same page from row 0), break events and group
    // frames purged and sorted, column names refreshed, title bands
    // synchronised with the columns; on a first or same page the columns
    // whose width follows their content widen to their one-line titles.
    void PrepareForPage(CDC* pDC, int nPagingMode, DWORD dwRow);
    void FitAutoWidthColumns(CDC* pDC, const CObList& titleBands);
    // The width the columns need (lines and the frame's border included
    // with a device context) and the stored height scaled by the same
    // ratio; a stored width of 0 or less scales by 1.
    virtual SIZE ComputeLayout(CDC* pDC);
    // A new form frame of the size: group bands and the fixed objects.
    virtual AtFormFr* CreateCellFrame(const SIZE& size);

    // ---- columns ----
    const CObList& GetColumns() const { return m_columns; }
    AtDetail* GetColumnAt(int nIndex) const;
    // The n-th column whose body is not hidden (hidden ones count when the
    // view shows hidden objects); null past the end.
    AtDetail* GetVisibleColumn(IReportViewState* pView, int nIndex);
    AtDetail* FindColumnOf(const AtRepObj* pBody) const;
    // The first column whose body is a text frame bound to the column.
    AtDetail* FindColumnForMediator(const ReportQColMediator& column) const;
    void CollectColumnBodies(CObList& list, BOOL bAll) const;
    // The body of the next column at or after pos that is no repeat copy
    // (pos moves past it); null at the end. Every row walks the bodies this
    // way, without a list of its own.
    AtRepObj* NextColumnBody(POSITION& pos) const;
    void CollectColumns(CObList& list, BOOL bAll) const;
    BOOL HasColumnEntries() const { return !m_columns.IsEmpty(); }
    BOOL HasGroupFrames() const { return !m_groupHeaders.IsEmpty() || !m_groupFooters.IsEmpty(); }
    // 0 for a hidden body unless the view shows hidden objects.
    int GetColumnWidth(AtDetail& column, IReportViewState* pView);
    BOOL AllColumnsHidden();
    void SetColumnHeights(int nHeight);
    // Adds the object as a column before the given one (appended without);
    // a column-title band replaces the frame's band and answers null.
    AtDetail* AddColumn(AtRepObj* pObject, AtDetail* pBefore);
    // Puts the columns into the order of the query's columns; the previous
    // list places the columns the query does not name.
    void SyncColumnOrder(const CObList& previous);
    // The columns (in column order) taken out and put before the target
    // column, appended without one; every column-title band's titles
    // follow (AtListFrColumnMove.cpp).
    void MoveColumnsBefore(const std::vector<AtDetail*>& moved, AtDetail* pTarget);
    // A repeat copy of the column inserted before the given one (row
    // building at the left edge of a panel).
    AtDetail* InsertRepeatCopy(AtDetail& source, AtDetail* pBefore);
    void RemoveRepeatCopies();
    BOOL HasRepeatCopies() const { return m_bRepeatCopiesPresent; }

    // ---- group frames ----
    BOOL AddGroupFrame(const ReportQColMediator& column, BOOL bHeader);
    AtFormFr* FindGroupFrameFor(const ReportQColMediator& column, BOOL bHeader) const;
    AtFormFr* FindGroupFrameAt(int nLevel, BOOL bHeader) const;
    BOOL RemoveGroupFrame(const ReportQColMediator& column, BOOL bHeader);
    // The group's value in its header: the grouped column's header band is
    // made when missing and given a text of the column's value (aligned
    // under the column) when it shows none, and the column is marked so
    // that the rows leave it blank. Off: the rows show the value again (the
    // band stays). FALSE when the column shows no grouping column.
    BOOL ShowGroupValueInHeader(AtDetail& column, BOOL bOn);
    // The column's value stands in a header band shown for the row, so the
    // row leaves the column blank (a hidden or missing band keeps the value
    // in the row).
    BOOL ShowsValueInHeaderFor(const AtDetail& column, DWORD dwRow);
    const CObList& GetGroupHeaders() const { return m_groupHeaders; }
    const CObList& GetGroupFooters() const { return m_groupFooters; }
    // Deletes the frames of unbound or non-grouping columns.
    static void PurgeGroupFrames(CObList& frames);
    // One pass: each frame in turn gets the first later frame of a smaller
    // level in front of it.
    static void SortGroupFrames(CObList& frames);
    void PurgeBreakEvents();
    // After query columns were removed: the group frames of unbound
    // columns, the group footer of a removed column's level that holds only
    // aggregates, and with bFooter the footer object that does.
    void PurgeGroupFramesFor(const CObList& removed, BOOL bFooter);

    // ---- column memory: formats of removed columns ----
    void RememberColumnFormat(const XtabDefaultFormat& entry);
    // The entries that hold a font or a pattern replace the memory; the
    // given list is emptied.
    void SetColumnFormats(CObList& entries);
    const CObList& GetColumnMemory() const { return m_columnMemory; }

    // ---- rows (AtListRows.cpp) ----
    // Whether the object's value in the row repeats the group value of an
    // earlier row and is suppressed (n: the object's group level, b: the
    // row's break level).
    BOOL RepeatsGroupValue(ReportQueryMediator& query, AtRepObj& object, int nLevel, DWORD dwRow, int nBreakLevel);
    // The group level of a column's body. A body's level only changes with
    // the query's columns, and building its list of column mediators costs
    // more than the row tests themselves: the page loop passes one that
    // remembers the answers for the page.
    using GroupLevelOfBody = std::function<int(AtRepObj&)>;
    // Some column shows a cell in the row.
    BOOL RowHasContent(DWORD dwRow);
    BOOL RowHasContent(DWORD dwRow, const GroupLevelOfBody& levelOf);
    // The row starts a group, or a grouped value is shown in it.
    BOOL IsBreakRow(ReportQueryMediator& query, DWORD dwRow);
    BOOL IsBreakRow(ReportQueryMediator& query, DWORD dwRow, const GroupLevelOfBody& levelOf);
    // The object is shown for the row (hidden ones when the view shows
    // hidden objects).
    BOOL IsVisibleFor(AtRepObj& object, DWORD dwRow);
    // A group band of a level at least L stands next to the row: a later
    // header (from the position) visible for the row, or with no row before
    // it, or a footer visible for the row before (headers: from the first
    // footer; footers: from the position).
    BOOL HasAdjacentGroupBand(BOOL bHeader, POSITION from, int nLevel, DWORD dwRow);
    // No group band follows the group frame at the position.
    BOOL StandsAfterRow(BOOL bHeader, POSITION at, int nLevel, DWORD dwRow);
    // The row follows a group band.
    BOOL FollowsGroupBand(DWORD dwRow);
    // Some level has a group header printed again on new pages.
    BOOL HasRepeatedGroupHeaders();

    // ---- fixed objects ----
    BOOL CreateHeaderBand();
    BOOL DeleteHeaderBand();
    BOOL CreateFooterBand();
    BOOL DeleteFooterBand();
    BOOL CreateTitleBand();
    BOOL DeleteTitleBand();
    AtFormFr* GetHeaderObject() const { return m_pHeader; }
    AtFormFr* GetFooterObject() const { return m_pFooter; }
    AtColumnTitles* GetTitleBand() const { return m_pTitles; }
    // The frame's band, then every column-title band among the children of
    // the header object, the footer object, the group headers and footers.
    void CollectTitleBands(CObList& list);
    // Every title of the column, in every band, lets go of it.
    void ForgetTitlesOf(const AtDetail& column);
    void CollectBands(CObList& list) const;
    BOOL IsNotHeaderOrFooter(const AtRepObj* pObject) const;

    // ---- grid ----
    const CLine& GetGridLine() const { return m_gridLine; }
    void CopyGridLine(const CLine& line) { m_gridLine.Copy(line); }
    void GetGridFlags(BOOL& rbFrame, BOOL& rbGroup, BOOL& rbColumn, BOOL& rbRow) const;
    void SetGridFlags(BOOL bFrame, BOOL bGroup, BOOL bColumn, BOOL bRow);

    // ---- options ----
    BOOL HasHorizontalScrollBar() const { return m_bHScroll; }
    BOOL HasVerticalScrollBar() const { return m_bVScroll; }
    void SetScrollBars(BOOL bHorizontal, BOOL bVertical) {
        m_bHScroll = bHorizontal;
        m_bVScroll = bVertical;
    }
    BOOL PageAfterHeader() const { return m_bPageAfterHeader; }
    BOOL PageBeforeFooter() const { return m_bPageBeforeFooter; }
    void SetPageOptions(BOOL bAfterHeader, BOOL bBeforeFooter) {
        m_bPageAfterHeader = bAfterHeader;
        m_bPageBeforeFooter = bBeforeFooter;
    }
    BOOL ShowsDetailRows() const { return m_bDetailRows; }
    void SetDetailRows(BOOL b) { m_bDetailRows = b; }
    BOOL KeepsQueryOrder() const { return m_bQueryOrder; }
    void SetQueryOrder(BOOL b) { m_bQueryOrder = b; }
    BOOL KeepsWithNext() const { return m_bKeepWithNext; }
    BOOL KeepsTogether() const { return m_bKeepTogether; }
    void SetKeepOptions(BOOL bWithNext, BOOL bTogether) {
        m_bKeepWithNext = bWithNext;
        m_bKeepTogether = bTogether;
    }
    const CObList& GetBreakEvents() const { return m_breakEvents; }
    // Takes the event (appended).
    void AddBreakEvent(AtBreakEvent* pEvent);
    // The events replaced by copies of the given ones.
    void SetBreakEvents(const std::vector<std::unique_ptr<AtBreakEvent>>& events);
    const ReportQColMediator& GetPageRestartColumn() const { return *m_pPageRestart; }
    void SetPageRestartColumn(const ReportQColMediator& column);

private:
    void DeleteMembers();
    // Every child's parent link set to this frame (after reading).
    void AdoptAll();
    void LoadPageRestartColumn(MFCArchive& ar, ReportQColMediator*& rpRead);
    template <class T>
    BOOL DeleteFixed(T*& rpMember);
    CObList& GroupList(BOOL bHeader) { return bHeader ? m_groupHeaders : m_groupFooters; }
    const CObList& GroupList(BOOL bHeader) const { return bHeader ? m_groupHeaders : m_groupFooters; }
    void RemapGroupFrames(CObList& frames, ReportColumnFanOut& map);
    void RemapBreakEvents(ReportColumnFanOut& map);
    // Whether no column at or before the column in the previous list has a
    // format role (or the column is not in it).
    static BOOL IsDetachedColumn(const CObList& previous, const AtDetail* pColumn);

    CObList m_columns{10};        // AtDetail*, owned
    CObList m_groupHeaders{10};   // AtFormFr*, owned
    CObList m_groupFooters{10};   // AtFormFr*, owned
    AtFormFr* m_pHeader = nullptr;
    AtFormFr* m_pFooter = nullptr;
    AtColumnTitles* m_pTitles = nullptr;
    BOOL m_bHScroll = TRUE;
    BOOL m_bVScroll = TRUE;
    CLine m_gridLine;
    BOOL m_bFrameLines = TRUE;
    BOOL m_bGroupLines = TRUE;
    BOOL m_bColumnLines = TRUE;
    BOOL m_bRowLines = FALSE;
    CObList m_breakEvents{10};    // AtBreakEvent*, owned
    BOOL m_bPageAfterHeader = FALSE;
    BOOL m_bPageBeforeFooter = FALSE;
    ReportQColMediator* m_pPageRestart = nullptr;  // owned, never null
    BOOL m_bDetailRows = TRUE;
    BOOL m_bRepeatCopiesPresent = FALSE;            // not stored
    BOOL m_bQueryOrder = TRUE;
    CObList m_columnMemory{10};   // XtabDefaultFormat*, owned
    CObList m_iterated{10};       // the children the last child iterator walks, not owned
    BOOL m_bKeepWithNext = FALSE;
    BOOL m_bKeepTogether = FALSE;
};
