/*
 * Keeps the parts of a list frame in step with each other: an ordered row of columns (AtDetail
 * entries with a body object each), group header and footer bands, a header, a footer, a title
 * band, break events and the page-restart column. PrepareForPage brings these parts up to date
 * with the query before a page is laid out; the formatting itself is left to the
 * IListInstanceLayout service. Edits arrive through InsertObjects, RemoveChild, RemoveDeleted and
 * RemapColumnsForQuery, which maintain the parent links and the column list. A repeat copy shares
 * the body of its source column, so CollectColumnBodies leaves copies out unless asked for all,
 * and a shared body is then visited once.
 */
#include "layout/model/AtListFr.h"

#include "layout/model/AtBreakEvent.h"
#include "layout/model/AtColTitles.h"
#include "layout/model/AtXColTitles.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListLineMetrics.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/ListInstanceLayout.h"
#include "layout/model/OwnedObList.h"
#include "layout/model/ReportLayoutServices.h"
#include "layout/model/ReportObjectIter.h"
#include "layout/model/ReportRoot.h"
#include "layout/model/XtabDefaultFormat.h"
#include "layout/props/AtBorder.h"
#include "layout/props/ReportObjectVisitor.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include "AtQCol.h"
#include "ArchiveMode.h"
#include "BuildGates.h"
#include "Cloning.h"
#include "BuildNumbers.h"
#include "MFCArchive.h"
#include "NotBuilt.h"
#include "ZelService.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <algorithm>
#include <memory>

IMPLEMENT_SERIAL(AtListFr, AtFrame, 0)

namespace {

// The level mode of a grouping column.
constexpr int kGroupingLevelMode = 1;

// The cast is unchecked: the caller names the type the list is known to hold. For a loaded frame
// that knowledge comes from the type tests in Serialize. The position must not be null.
template <class T>
T* At(const CObList& list, POSITION pos) {
    return static_cast<T*>(list.GetAt(pos));
}

// Without a view, hidden objects stay hidden.
BOOL ShowsHidden(IReportViewState* pView) { return pView != nullptr && pView->IsShowingHiddenObjects(); }

int GroupLevelOf(const AtFormFr& frame) { return frame.GetOwnGroupMediator().GetLevel(); }

// An object read into a fixed-object member: a form frame or null.
template <class T>
T* ReadFixed(MFCArchive& ar) {
    return ReadTypedOwnedObject<T>(ar);
}

}  // namespace

// ---- what lists ask of the report frame ----------------------------------------------------------

// A report root that does not format list pages has neither.
void IReportRoot::RequestPageNumberRestart() { ZEL_NOT_BUILT(); }
BOOL IReportRoot::IsFullWidth() { ZEL_NOT_BUILT(); }

// ---- construction ------------------------------------------------------------------------------

AtListFr::AtListFr() : m_pPageRestart(new ReportQColMediator) {}

// Builds a list ready for use, with grid, titles and default formats. The delegated default
// constructor supplies just the page-restart mediator, which is all that a frame about to be
// filled by Serialize needs.
AtListFr::AtListFr(const SIZE& size) : AtListFr() {
    SetSize(size);
    SetName(ZelGetString(IDS_LIST_FRAME_NAME));
    // Style 0 means that there is no grid line (see ComputeLayout and the end of Serialize), so a
    // new list starts with a line.
    m_gridLine.SetStyleAndColour(1, 0);
    CreateTitleBand();
    ReportLayoutServices* pServices = GetReportLayoutServices();
    AtRepObj::SetBorder(pServices->GetDefaultListBorder());
    AtRepObj::SetPattern(pServices->GetDefaultListPattern());
}

AtListFr::~AtListFr() { DeleteMembers(); }

// Serves both the destructor and Serialize, which runs it on a live frame; hence each pointer is
// set to null after its delete. It leaves no page-restart mediator behind, although other methods
// use m_pPageRestart without a test, so a caller that keeps the frame must install a new one at
// once.
void AtListFr::DeleteMembers() {
    DeleteListObjects(m_columns);
    DeleteListObjects(m_groupHeaders);
    DeleteListObjects(m_groupFooters);
    DeleteListObjects(m_breakEvents);
    delete m_pHeader;
    m_pHeader = nullptr;
    delete m_pFooter;
    m_pFooter = nullptr;
    delete m_pTitles;
    m_pTitles = nullptr;
    delete m_pPageRestart;
    m_pPageRestart = nullptr;
    DeleteListObjects(m_columnMemory);
}

// ---- stored form -------------------------------------------------------------------------------

void AtListFr::Serialize(MFCArchive& ar) {
    // The storing and the loading half must handle the fields in the same order, as nothing in the
    // stream marks where a field begins. The column memory is not stored.
    AtFrame::Serialize(ar);
    const int nMode = GetArchiveMode();
    // In these two modes the page-restart column travels as a bare address, which is usable only
    // while the copied frame still holds its mediator. LoadPageRestartColumn tests the same two
    // modes; a mode added on one side alone would put the stream out of step.
    const BOOL bRawPointers = nMode == ZEL_ARCHIVE_COPY_SHARED_REFS || nMode == ZEL_ARCHIVE_REPORT_OBJECT_COPY;
    if (ar.IsStoring()) {
        SerializeObList(ar, m_columns);
        SerializeObList(ar, m_groupHeaders);
        SerializeObList(ar, m_groupFooters);
        m_gridLine.Serialize(ar);
        ar.WriteObject(m_pHeader);
        ar.WriteObject(m_pFooter);
        ar.WriteObject(m_pTitles);
        // Each flag takes a 16-bit word of 0 or 1; loading treats any other value than 0 as set.
        ar.WriteUInt16(m_bHScroll ? 1u : 0u);
        ar.WriteUInt16(m_bVScroll ? 1u : 0u);
        if (bRawPointers)
            ar.WriteRawPointer(m_pPageRestart);
        else
            ar.WriteObject(m_pPageRestart);
        SerializeObList(ar, m_breakEvents);
        ar.WriteUInt16(m_bFrameLines ? 1u : 0u);
        ar.WriteUInt16(m_bGroupLines ? 1u : 0u);
        ar.WriteUInt16(m_bColumnLines ? 1u : 0u);
        ar.WriteUInt16(m_bRowLines ? 1u : 0u);
        ar.WriteUInt16(m_bPageAfterHeader ? 1u : 0u);
        ar.WriteUInt16(m_bPageBeforeFooter ? 1u : 0u);
        ar.WriteUInt16(m_bDetailRows ? 1u : 0u);
        ar.WriteUInt16(m_bQueryOrder ? 1u : 0u);
        ar.WriteUInt16(m_bKeepWithNext ? 1u : 0u);
        ar.WriteUInt16(m_bKeepTogether ? 1u : 0u);
        return;
    }
    // Everything is read before the frame changes: a damaged stream leaves
    // the frame as it was.
    ReadObList columns;
    // The predicates accept an object by its real class, and a null entry fails them too, because
    // dynamic_cast of null gives null. The unchecked casts of At rely on this for the rest of the
    // frame's life.
    columns.Read(ar, [](CObject* p) { return dynamic_cast<AtDetail*>(p) != nullptr; });
    ReadObList headers;
    headers.Read(ar, [](CObject* p) { return dynamic_cast<AtFormFr*>(p) != nullptr; });
    ReadObList footers;
    footers.Read(ar, [](CObject* p) { return dynamic_cast<AtFormFr*>(p) != nullptr; });
    // A repeat copy shares the body of a column of the same list; any other
    // link would leave a body without an owner or with two.
    for (POSITION pos = columns.list.GetHeadPosition(); pos != nullptr;) {
        const AtDetail* pColumn = At<AtDetail>(columns.list, pos);
        columns.list.GetNext(pos);
        if (!pColumn->IsRepeatCopy()) continue;
        const AtDetail* pSource = pColumn->GetRepeatSource();
        // A copy passes when it has a source, the source is not itself a copy, the source is an
        // entry of this same list, and both entries point to one body. Find compares addresses.
        if (pSource == nullptr || pSource->IsRepeatCopy() || columns.list.Find(const_cast<AtDetail*>(pSource)) == nullptr ||
            pSource->GetBody() != pColumn->GetBody())
            RefuseDamagedStream(ar, CArchiveException::badIndex);
    }
    CLine grid;
    grid.Serialize(ar);
    // The fixed objects stay in unique_ptr until the last read is done, so an exception further
    // down the stream deletes them instead of leaking them.
    std::unique_ptr<AtFormFr> pHeader(ReadFixed<AtFormFr>(ar));
    std::unique_ptr<AtFormFr> pFooter(ReadFixed<AtFormFr>(ar));
    std::unique_ptr<AtColumnTitles> pTitles(ReadFixed<AtColumnTitles>(ar));
    const UINT nHScroll = ar.ReadUInt16();
    const UINT nVScroll = ar.ReadUInt16();
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_LIST_RETIRED_WORDS)) {
        // Older files carry two more words at this point, and both must be consumed to reach the
        // next field. A first word other than 0 gives a list without a stored title object a new
        // title band; the second word has no effect.
        const UINT nFirst = ar.ReadUInt16();
        (void)ar.ReadUInt16();
        if (nFirst != 0 && pTitles == nullptr) pTitles = std::make_unique<AtColumnTitles>(TRUE);
    }
    ReportQColMediator* pRestartRead = nullptr;
    LoadPageRestartColumn(ar, pRestartRead);
    // Null, from an old file or an empty stored pointer, becomes an unbound mediator, so that
    // m_pPageRestart can be used without a null test.
    std::unique_ptr<ReportQColMediator> pRestart(pRestartRead != nullptr ? pRestartRead : new ReportQColMediator);
    ReadObList events;
    // These starting values are what a file gets when it is too old to hold the fields: all four
    // grid flags, detail rows and query order on, page and keep options off. A new stored field
    // needs such a default as well as a build test of its own.
    UINT flags[4] = {1, 1, 1, 1};
    UINT nAfterHeader = 0, nBeforeFooter = 0, nDetailRows = 1, nQueryOrder = 1, nKeepNext = 0, nKeepTogether = 0;
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_LIST_BREAK_EVENTS))
        events.Read(ar, [](CObject* p) { return dynamic_cast<AtBreakEvent*>(p) != nullptr; });
    // The four words come in the order in which they are written: frame, group, column and row
    // lines.
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_LIST_GRID_FLAGS))
        for (UINT& nFlag : flags) nFlag = ar.ReadUInt16();
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_LIST_PAGE_OPTIONS)) {
        nAfterHeader = ar.ReadUInt16();
        nBeforeFooter = ar.ReadUInt16();
    }
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_LIST_DETAIL_ROWS)) nDetailRows = ar.ReadUInt16();
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_LIST_QUERY_ORDER)) nQueryOrder = ar.ReadUInt16();
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_LIST_KEEP_OPTIONS)) {
        nKeepNext = ar.ReadUInt16();
        nKeepTogether = ar.ReadUInt16();
    }

    // This also discards the column memory, so formats remembered before the load are not given to
    // columns added after it.
    DeleteMembers();
    columns.MoveTo(m_columns);
    headers.MoveTo(m_groupHeaders);
    footers.MoveTo(m_groupFooters);
    events.MoveTo(m_breakEvents);
    m_gridLine.Copy(grid);
    m_pHeader = pHeader.release();
    m_pFooter = pFooter.release();
    m_pTitles = pTitles.release();
    m_pPageRestart = pRestart.release();
    m_bHScroll = nHScroll != 0;
    m_bVScroll = nVScroll != 0;
    m_bFrameLines = flags[0] != 0;
    m_bGroupLines = flags[1] != 0;
    m_bColumnLines = flags[2] != 0;
    m_bRowLines = flags[3] != 0;
    m_bPageAfterHeader = nAfterHeader != 0;
    m_bPageBeforeFooter = nBeforeFooter != 0;
    m_bDetailRows = nDetailRows != 0;
    m_bQueryOrder = nQueryOrder != 0;
    m_bKeepWithNext = nKeepNext != 0;
    m_bKeepTogether = nKeepTogether != 0;
    // The clean-up runs once after loading.
    m_bRepeatCopiesPresent = TRUE;
    // A grid without a line style cannot keep its flags: a stream with style 0 and flags 1, 1, 1,
    // 1 ends up with all four off.
    if (m_gridLine.GetStyle() == 0) m_bFrameLines = m_bGroupLines = m_bColumnLines = m_bRowLines = FALSE;
    AdoptAll();
    // The exclusive-or inverts these two bits and leaves the others alone. An old header with
    // neither bit set comes out with both set, which is how CreateHeaderBand starts a new header;
    // one with both set comes out with neither.
    if (m_pHeader != nullptr && IsFileBuildOlderThan(ar, ZEL_BUILD_LIST_HEADER_SUPPRESSION))
        m_pHeader->SetDownSuppression(m_pHeader->GetDownSuppression() ^ (SUPPRESS_MIDDLE | SUPPRESS_LAST));
}

// Files from build 15110 to 15882 hold the query column itself; in-memory
// copies hold the pointer of what the copied frame held.
void AtListFr::LoadPageRestartColumn(MFCArchive& ar, ReportQColMediator*& rpRead) {
    // Files this old hold no restart column. Nothing is read, and the caller's null stays in
    // place.
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_LIST_BREAK_EVENTS)) return;
    const int nMode = GetArchiveMode();
    const BOOL bRawPointers = nMode == ZEL_ARCHIVE_COPY_SHARED_REFS || nMode == ZEL_ARCHIVE_REPORT_OBJECT_COPY;
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_MEDIATOR_REPORT_OBJECT)) {
        AtQCol* pColumn = bRawPointers ? static_cast<AtQCol*>(ar.ReadRawPointer()) : ReadQColObject(ar);
        rpRead = new ReportQColMediator(pColumn);
        return;
    }
    if (bRawPointers) {
        // The copy gets a mediator of its own for the same column.
        const auto* pOriginal = static_cast<const ReportQColMediator*>(ar.ReadRawPointer());
        rpRead = pOriginal != nullptr ? new ReportQColMediator(*pOriginal) : nullptr;
        return;
    }
    rpRead = ReadTypedOwnedObject<ReportQColMediator>(ar);
}

// Gives every object just loaded its parent link, which this load does not take from the stream.
// It must run after the members are in place. A body shared by repeat copies is adopted once per
// entry, each time with the same parent.
void AtListFr::AdoptAll() {
    for (POSITION pos = m_columns.GetHeadPosition(); pos != nullptr;) {
        AtRepObj* pBody = At<AtDetail>(m_columns, pos)->GetBody();
        m_columns.GetNext(pos);
        if (pBody != nullptr) AdoptChild(pBody);
    }
    // The comma joins both steps into one loop body: the object at pos is used first, then GetNext
    // moves pos on. The same form recurs in the loops below, and swapping the two halves would
    // skip the head and read at a null position at the end.
    for (const CObList* pList : {&m_groupHeaders, &m_groupFooters})
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) AdoptChild(At<AtFormFr>(*pList, pos)), pList->GetNext(pos);
    if (m_pHeader != nullptr) AdoptChild(m_pHeader);
    if (m_pFooter != nullptr) AdoptChild(m_pFooter);
    if (m_pTitles != nullptr) AdoptChild(m_pTitles);
}

// ---- AtRepObj and AtFrame operations -----------------------------------------------------------

InRepObj* AtListFr::CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nPagingMode,
                                   int) {
    // A missing row pointer counts as row 0, and there is no previous instance to continue from.
    return FormatListInstance(pDC, POINT{room.cx, room.cy}, pRow != nullptr ? *pRow : 0, pParent, nPagingMode,
                              nullptr);
}

InRepObj* AtListFr::FormatListInstance(CDC* pDC, const POINT& position, DWORD dwRow, InRepObj* pParent,
                                       int nPagingMode, InRepObj* pPrevious) {
    return ZelService<IListInstanceLayout>::Get().FormatList(*this, pDC, position, dwRow, pParent, nPagingMode,
                                                             pPrevious);
}

// Widens columns whose width follows their content until their single-line titles fit. The body's
// present width is the lower limit, so a column does not shrink here: a body of 80 with titles of
// 95 and 70 becomes 95, and one of 120 stays at 120.
void AtListFr::FitAutoWidthColumns(CDC* pDC, const CObList& titleBands) {
    for (POSITION pos = m_columns.GetHeadPosition(); pos != nullptr;) {
        AtDetail* pColumn = At<AtDetail>(m_columns, pos);
        m_columns.GetNext(pos);
        AtRepObj* pBody = pColumn->GetBody();
        if (pBody == nullptr || pBody->GetHorizontalMode() != SIZE_MODE_CONTENT) continue;
        int nWidth = pBody->GetWidth();
        for (POSITION band = titleBands.GetHeadPosition(); band != nullptr;) {
            AtTitleFr* pTitle = At<AtColumnTitles>(titleBands, band)->FindTitleEntry(pColumn);
            titleBands.GetNext(band);
            // A title that is not laid out on a single line has no say in the width.
            if (pTitle == nullptr || !pTitle->IsSingleLineLayout()) continue;
            SIZE extent{0, 0};
            pTitle->GetExtent(pDC, 0, TRUE, FALSE, extent);
            nWidth = std::max<int>(nWidth, extent.cx);
        }
        pBody->SetWidthOnly(nWidth);
    }
}

// The order of the steps matters. Group bands whose column no longer groups are purged before the
// levels of the remaining ones are compared, column names are refreshed before the title bands are
// synchronised with the columns, and widths are fitted last because that looks up titles by their
// column.
void AtListFr::PrepareForPage(CDC* pDC, int nPagingMode, DWORD dwRow) {
    // Repeat copies go only at row 0 in a paging mode other than 1 and 2. In modes 1 and 2, or
    // when starting from a later row, the copies made so far stay in the column list.
    if (!(nPagingMode == 1 || nPagingMode == 2 || dwRow != 0)) RemoveRepeatCopies();
    PurgeBreakEvents();
    PurgeGroupFrames(m_groupHeaders);
    PurgeGroupFrames(m_groupFooters);
    SortGroupFrames(m_groupHeaders);
    SortGroupFrames(m_groupFooters);
    for (POSITION pos = m_columns.GetHeadPosition(); pos != nullptr;) At<AtDetail>(m_columns, pos)->RefreshName(), m_columns.GetNext(pos);
    CObList bands;
    CollectTitleBands(bands);
    for (POSITION pos = bands.GetHeadPosition(); pos != nullptr;)
        At<AtColumnTitles>(bands, pos)->SyncWithColumns(*this, nPagingMode, dwRow), bands.GetNext(pos);
    // In other paging modes the widths remain as they are.
    if (nPagingMode == 0 || nPagingMode == 3) FitAutoWidthColumns(pDC, bands);
}

// Frames add themselves at the head of the list, so this one goes in last to stand before the
// frames found under it.
void AtListFr::CollectFrames(CObList& list) {
    CObList children;
    GetChildren(children);
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) At<AtRepObj>(children, pos)->CollectFrames(list), children.GetNext(pos);
    list.AddHead(this);
}

void AtListFr::CollectObjects(CObList& list) {
    // Each child adds itself at the head: collect in reverse so that the
    // list reads header, footer, titles, group headers, group footers,
    // column bodies.
    std::vector<AtRepObj*> order;
    if (m_pHeader != nullptr) order.push_back(m_pHeader);
    if (m_pFooter != nullptr) order.push_back(m_pFooter);
    if (m_pTitles != nullptr) order.push_back(m_pTitles);
    for (const CObList* pList : {&m_groupHeaders, &m_groupFooters})
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) order.push_back(At<AtRepObj>(*pList, pos)), pList->GetNext(pos);
    CObList bodies;
    CollectColumnBodies(bodies, FALSE);
    for (POSITION pos = bodies.GetHeadPosition(); pos != nullptr;) order.push_back(At<AtRepObj>(bodies, pos)), bodies.GetNext(pos);
    for (auto it = order.rbegin(); it != order.rend(); ++it) (*it)->CollectObjects(list);
    list.AddHead(this);
}

// Just the column bodies contribute; bands and titles are passed over.
void AtListFr::CollectValueSegments(CObList& list) {
    CObList bodies;
    CollectColumnBodies(bodies, FALSE);
    for (POSITION pos = bodies.GetHeadPosition(); pos != nullptr;) At<AtRepObj>(bodies, pos)->CollectValueSegments(list), bodies.GetNext(pos);
}

// Decides by exclusion: a non-null object that is not the header, the footer or the title band
// counts as repeating, which covers column bodies and group bands alike. The object is not checked
// to be a child. For null and the three fixed objects the base class answers.
BOOL AtListFr::IsInRepeatingAreaFor(AtRepObj* pChild) {
    if (pChild != nullptr && pChild != m_pHeader && pChild != m_pFooter && pChild != m_pTitles) return TRUE;
    return AtFrame::IsInRepeatingAreaFor(pChild);
}

// Each child is asked whether it goes, and the frame drops the pointers of those that answer TRUE.
// The objects themselves are not deleted here; only the AtDetail entry around a column body is.
// Children that stay have passed the request on to what they hold.
BOOL AtListFr::RemoveDeleted(const CObList& deleted) {
    for (POSITION pos = m_columns.GetHeadPosition(); pos != nullptr;) {
        // The position is kept because GetNext moves pos past the entry before it may be removed.
        POSITION at = pos;
        AtDetail* pColumn = At<AtDetail>(m_columns, pos);
        m_columns.GetNext(pos);
        AtRepObj* pBody = pColumn->GetBody();
        if (pColumn->IsRepeatCopy() || pBody == nullptr || !pBody->RemoveDeleted(deleted)) continue;
        DetachChild(pBody);
        // A column entry owns its body, so the body must be released before the entry is deleted.
        pColumn->ReleaseBody();
        m_columns.RemoveAt(at);
        ForgetTitlesOf(*pColumn);
        delete pColumn;
    }
    for (CObList* pList : {&m_groupHeaders, &m_groupFooters})
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
            POSITION at = pos;
            AtFormFr* pFrame = At<AtFormFr>(*pList, pos);
            pList->GetNext(pos);
            if (!pFrame->RemoveDeleted(deleted)) continue;
            pList->RemoveAt(at);
            DetachChild(pFrame);
        }
    // The parameter is generic because the three members differ in type: two form frames and a
    // title band. Taking the pointer by reference lets the lambda clear the member itself.
    auto unlinkDeleted = [&](auto*& rpFixed) {
        if (rpFixed == nullptr || !rpFixed->RemoveDeleted(deleted)) return;
        DetachChild(rpFixed);
        rpFixed = nullptr;
    };
    unlinkDeleted(m_pHeader);
    unlinkDeleted(m_pFooter);
    unlinkDeleted(m_pTitles);
    return AtFrame::RemoveDeleted(deleted);
}

// A title knows its column by pointer and the title bands rebuild their
// titles only at the next layout: a title lets go of its column when the
// column goes, so that nothing asks a deleted column through it before
// then (a crosstab's edit removes columns and then checks every object's
// bindings, titles among them).
void AtListFr::ForgetTitlesOf(const AtDetail& column) {
    CObList bands;
    CollectTitleBands(bands);
    for (POSITION pos = bands.GetHeadPosition(); pos != nullptr;) {
        // Several titles of a band may refer to the same column. Clearing the link is also what
        // ends the loop, since FindTitleEntry then no longer finds that title.
        auto* pBand = static_cast<AtColumnTitles*>(bands.GetNext(pos));
        while (AtTitleFr* pTitle = pBand->FindTitleEntry(&column)) pTitle->SetTitledEntry(nullptr);
    }
}

void AtListFr::Accept(ReportObjectVisitor& visitor) { visitor.VisitListFrame(*this); }

void AtListFr::ResetBorder() { AtRepObj::SetBorder(GetReportLayoutServices()->GetDefaultListBorder()); }
void AtListFr::ResetPattern() { AtRepObj::SetPattern(GetReportLayoutServices()->GetDefaultListPattern()); }

// Among the children, a group footer is its own group frame. Group headers, columns and fixed
// objects get null.
AtFrame* AtListFr::FindGroupFrameFor(AtRepObj* pChild) {
    return pChild != nullptr && m_groupFooters.Find(pChild) != nullptr ? static_cast<AtFrame*>(pChild) : nullptr;
}

// The return value is this frame in all cases; the result lies in the two references. Null gives
// no band. Header, footer and group bands are not repeating, titles are, and any other object is
// taken for a column body and reported as repeating without a check. For group bands this differs
// from IsInRepeatingAreaFor, which answers TRUE.
AtFrame* AtListFr::FindBand(AtRepObj*& rpBand, BOOL& rbRepeating, AtRepObj* pObject) {
    rpBand = nullptr;
    rbRepeating = FALSE;
    if (pObject == nullptr) return this;
    rpBand = pObject;
    if (pObject == m_pHeader || pObject == m_pFooter) return this;
    if (pObject == m_pTitles) {
        rbRepeating = TRUE;
        return this;
    }
    if (m_groupHeaders.Find(pObject) != nullptr || m_groupFooters.Find(pObject) != nullptr) return this;
    rbRepeating = TRUE;
    return this;
}

void AtListFr::RefreshChildren() {
    CObList children;
    GetChildren(children);
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) At<AtRepObj>(children, pos)->RefreshChildren(), children.GetNext(pos);
}

// The title band is brought into line with the query before the columns arrive. A list without a
// title band does not get one here, and a replaced band takes its titles with it.
BOOL AtListFr::InsertObjects(CObList& objects, BOOL bFlag) {
    ReportQueryMediator* pQuery = FindQueryMediator();
    const BOOL bXtab = pQuery != nullptr && pQuery->IsXtabQuery();
    if (m_pTitles != nullptr && bXtab != m_pTitles->IsCrosstabBand()) {
        DeleteTitleBand();
        CreateTitleBand();
    }
    // SyncColumnOrder needs the columns as they stood before the insertion, so the list is copied
    // first. The copy holds pointers only and owns nothing.
    CObList previous;
    previous.AddTail(&m_columns);
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) AddColumn(At<AtRepObj>(objects, pos), nullptr), objects.GetNext(pos);
    if (bFlag && m_bQueryOrder) SyncColumnOrder(previous);
    return TRUE;
}

// Handles column bodies alone: for a group band, the header, the footer or the titles the answer
// is FALSE and nothing changes. Besides the column itself, the repeat copies of that column are
// removed.
BOOL AtListFr::RemoveChild(AtRepObj* pObject) {
    BOOL bRemoved = FALSE;
    for (POSITION pos = m_columns.GetHeadPosition(); pos != nullptr;) {
        POSITION at = pos;
        AtDetail* pColumn = At<AtDetail>(m_columns, pos);
        m_columns.GetNext(pos);
        const AtDetail* pSource = pColumn->GetRepeatSource();
        const BOOL bMatch = pColumn->GetBody() == pObject || (pSource != nullptr && pSource->GetBody() == pObject);
        if (!bMatch) continue;
        // The removed object is handed back alive: it loses its parent and leaves its entry before
        // the entry is deleted. A repeat copy needs neither step, as its body belongs to the
        // source column.
        if (!pColumn->IsRepeatCopy() && pColumn->GetBody() != nullptr) {
            DetachChild(pColumn->GetBody());
            pColumn->ReleaseBody();
        }
        m_columns.RemoveAt(at);
        delete pColumn;
        bRemoved = TRUE;
    }
    // Repeat copies of a removed source must not keep pointing at it.
    if (bRemoved)
        DeleteListObjectsWhere(m_columns, [&](CObject* p) {
            const AtDetail* pSource = static_cast<AtDetail*>(p)->GetRepeatSource();
            return pSource != nullptr && m_columns.Find(const_cast<AtDetail*>(pSource)) == nullptr;
        });
    return bRemoved;
}

// Appends to the list without clearing it. The order (bodies, group headers, group footers,
// header, footer, titles) is the one in which the AtFrame operations reach the children, and it
// differs from the order that CollectObjects produces.
void AtListFr::GetChildren(CObList& list) {
    CollectColumnBodies(list, FALSE);
    list.AddTail(&m_groupHeaders);
    list.AddTail(&m_groupFooters);
    if (m_pHeader != nullptr) list.AddTail(m_pHeader);
    if (m_pFooter != nullptr) list.AddTail(m_pFooter);
    if (m_pTitles != nullptr) list.AddTail(m_pTitles);
}

BOOL AtListFr::IsListHeaderOrFooter(const AtRepObj* pObject) {
    // The null test is needed because a null object would compare equal to an absent header or
    // footer, whose members are null as well.
    return pObject != nullptr && !IsNotHeaderOrFooter(pObject);
}

// Related to a text are the text columns of the same format role. Role 0 means no role, so such a
// text has no relations. When the given text is itself a column body, it appears in the result.
void AtListFr::CollectRelated(CObList& list, AtRepObj* pObject) {
    if (pObject == nullptr || !pObject->IsKindOf(AtTextFr::GetThisClass()) || pObject->GetFormatRole() == 0) return;
    CObList bodies;
    CollectColumnBodies(bodies, FALSE);
    for (POSITION pos = bodies.GetHeadPosition(); pos != nullptr;) {
        AtRepObj* pBody = At<AtRepObj>(bodies, pos);
        bodies.GetNext(pos);
        if (pBody->IsKindOf(AtTextFr::GetThisClass()) && pBody->GetFormatRole() == pObject->GetFormatRole())
            list.AddTail(pBody);
    }
}

// ---- query columns -----------------------------------------------------------------------------

AtFrame* AtListFr::GetDataFrame() {
    // With a crosstab query the list answers for itself instead of leaving the choice to the base
    // class.
    ReportQueryMediator* pQuery = FindQueryMediator();
    if (pQuery != nullptr && pQuery->IsXtabQuery()) return this;
    return AtFrame::GetDataFrame();
}

BOOL AtListFr::PromptForQuery(IReportViewState* pView, const RECT&, AtFrame* pTemporaryParent) {
    // A frame without a query of its own has nothing to define, which counts as success. When
    // there is a query, a view is needed to ask for it.
    if (!GetOwnQueryMediator().IsQuery(nullptr)) return TRUE;
    if (pView == nullptr) return FALSE;
    // The frame's own query is defined in the query dialog, the frame under
    // its new parent meanwhile.
    TemporaryParent link(*this, pTemporaryParent);
    return pView->DefineFrameQuery(this);
}

BiDirReportObjectIter* AtListFr::CreateChildIterator() {
    // The iterator walks a list of its own, kept with the frame until the
    // next iterator is made.
    m_iterated.RemoveAll();
    GetChildren(m_iterated);
    return new BiDirReportObjectListIter(m_iterated);
}

// A body that answers TRUE is reported in obsolete and stays in the list; removing it is left to
// the caller. The answers of bands and titles are dropped, so they are not reported by this
// method, whose own answer is FALSE throughout.
BOOL AtListFr::RemoveColumnReferences(const QMedList& removed, CObList& obsolete, BOOL bFlag) {
    AtFrame::RemoveColumnReferences(removed, obsolete, bFlag);
    CObList bodies;
    CollectColumnBodies(bodies, FALSE);
    for (POSITION pos = bodies.GetHeadPosition(); pos != nullptr;) {
        AtRepObj* pBody = At<AtRepObj>(bodies, pos);
        bodies.GetNext(pos);
        if (pBody->RemoveColumnReferences(removed, obsolete, bFlag)) obsolete.AddTail(pBody);
    }
    for (const CObList* pList : {&m_groupHeaders, &m_groupFooters})
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;)
            At<AtRepObj>(*pList, pos)->RemoveColumnReferences(removed, obsolete, bFlag), pList->GetNext(pos);
    for (AtRepObj* pFixed : {static_cast<AtRepObj*>(m_pHeader), static_cast<AtRepObj*>(m_pFooter),
                             static_cast<AtRepObj*>(m_pTitles)})
        if (pFixed != nullptr) pFixed->RemoveColumnReferences(removed, obsolete, bFlag);
    // The mediator is emptied, not deleted, because the pointer must stay valid.
    if (m_pPageRestart->IsBound() && m_pPageRestart->FindInList(removed) != nullptr) *m_pPageRestart = ReportQColMediator();
    // An unbound event belongs to the whole list and survives the removal of any column.
    DeleteListObjectsWhere(m_breakEvents, [&](CObject* p) {
        const ReportQColMediator& column = static_cast<AtBreakEvent*>(p)->GetMediator();
        return column.IsBound() && column.FindInList(removed) != nullptr;
    });
    return FALSE;
}

// The page-restart column is no child, so the base class would not find it. With bConditions it is
// added even if the list already holds it; without, only when it is absent.
void AtListFr::CollectColumnMediators(QMedList& list, BOOL bConditions, int nReserved) {
    if (m_pPageRestart->IsBound() && (bConditions || m_pPageRestart->FindInMediatorList(list) == nullptr))
        list.AddColumn(*m_pPageRestart);
    AtFrame::CollectColumnMediators(list, bConditions, nReserved);
}

// The first argument is typed BOOL but carries three values: 0 for column bodies, 1 for headers
// and titles, 2 for footers. Group bands are given their own grouping column in place of the
// column passed in.
void AtListFr::SetGroupAssociation(BOOL, const ReportQColMediator& column) {
    CObList bodies;
    CollectColumnBodies(bodies, FALSE);
    for (POSITION pos = bodies.GetHeadPosition(); pos != nullptr;) At<AtRepObj>(bodies, pos)->SetGroupAssociation(0, column), bodies.GetNext(pos);
    for (POSITION pos = m_groupHeaders.GetHeadPosition(); pos != nullptr;) {
        AtFormFr* pFrame = At<AtFormFr>(m_groupHeaders, pos);
        m_groupHeaders.GetNext(pos);
        pFrame->SetGroupAssociation(1, pFrame->GetOwnGroupMediator());
    }
    for (POSITION pos = m_groupFooters.GetHeadPosition(); pos != nullptr;) {
        AtFormFr* pFrame = At<AtFormFr>(m_groupFooters, pos);
        m_groupFooters.GetNext(pos);
        pFrame->SetGroupAssociation(2, pFrame->GetOwnGroupMediator());
    }
    if (m_pHeader != nullptr) m_pHeader->SetGroupAssociation(1, column);
    if (m_pTitles != nullptr) m_pTitles->SetGroupAssociation(1, column);
    if (m_pFooter != nullptr) m_pFooter->SetGroupAssociation(2, column);
}

// The caller's first argument is ignored and replaced by a kind for each child: 0 for bodies, 2
// for group footers, 1 for the rest. The list footer gets 1 here, although SetGroupAssociation
// gives it 2.
void AtListFr::SetColumnAssociation(int, int nSecond) {
    CObList bodies;
    CollectColumnBodies(bodies, FALSE);
    for (POSITION pos = bodies.GetHeadPosition(); pos != nullptr;) At<AtRepObj>(bodies, pos)->SetColumnAssociation(0, nSecond), bodies.GetNext(pos);
    for (POSITION pos = m_groupHeaders.GetHeadPosition(); pos != nullptr;)
        At<AtRepObj>(m_groupHeaders, pos)->SetColumnAssociation(1, nSecond), m_groupHeaders.GetNext(pos);
    // A group footer passes its own group column on (as its binding's
    // association kind).
    for (POSITION pos = m_groupFooters.GetHeadPosition(); pos != nullptr;) {
        AtFormFr* pFrame = At<AtFormFr>(m_groupFooters, pos);
        m_groupFooters.GetNext(pos);
        pFrame->SetColumnAssociation(2, nSecond);
    }
    for (AtRepObj* pFixed : {static_cast<AtRepObj*>(m_pHeader), static_cast<AtRepObj*>(m_pFooter),
                             static_cast<AtRepObj*>(m_pTitles)})
        if (pFixed != nullptr) pFixed->SetColumnAssociation(1, nSecond);
}

// The base class takes care of the children. Break events and the page-restart column are not
// children, so they are mapped here; an event keeps its two words and changes just its column.
// Columns without an entry in the map stay as they are.
void AtListFr::RemapReferencesDeep(ReportColumnRemap& map) {
    AtFrame::RemapReferencesDeep(map);
    for (POSITION pos = m_breakEvents.GetHeadPosition(); pos != nullptr;) {
        auto* pEvent = At<AtBreakEvent>(m_breakEvents, pos);
        m_breakEvents.GetNext(pos);
        ReportQColMediator* pMapped = nullptr;
        if (!pEvent->GetMediator().FindInMap(map, pMapped) || pMapped == nullptr) continue;
        ReportQColMediator column;
        DWORD dwFirst = 0, dwSecond = 0;
        pEvent->Get(column, dwFirst, dwSecond);
        pEvent->Set(*pMapped, dwFirst, dwSecond);
    }
    ReportQColMediator* pMapped = nullptr;
    if (m_pPageRestart->FindInMap(map, pMapped) && pMapped != nullptr) *m_pPageRestart = *pMapped;
}

// One old column may turn into several new ones. With columns A, B and a map from A to X and Y,
// copies of A's body go in before A, giving X, Y, A, B; A's body is noted as obsolete and passed
// to DeleteFromReport at the end.
void AtListFr::RemapColumnsForQuery(ReportColumnFanOut& map, int) {
    AtFrame::RemapColumnsForQuery(map, 0);
    CObList bands;
    CollectTitleBands(bands);
    CObList obsolete;
    std::vector<AtDetail*> before;
    // The loop runs over a snapshot because AddColumn changes m_columns meanwhile; otherwise the
    // copies could be visited and mapped again.
    for (POSITION pos = m_columns.GetHeadPosition(); pos != nullptr;) before.push_back(At<AtDetail>(m_columns, pos)), m_columns.GetNext(pos);
    for (AtDetail* pColumn : before) {
        AtRepObj* pBody = pColumn->GetBody();
        if (pColumn->IsRepeatCopy() || pBody == nullptr) continue;
        // A column of a text or a column picture gives way to the copies of
        // its body that show the new columns; each copy's column lends its
        // title from the old one.
        CObList copies;
        pBody->MakeCopiesForQuery(map, copies);
        // A body that makes no copies keeps its column unchanged.
        if (copies.IsEmpty()) continue;
        CObList newColumns;
        for (POSITION pos = copies.GetHeadPosition(); pos != nullptr;) {
            AtDetail* pNew = AddColumn(At<AtRepObj>(copies, pos), pColumn);
            copies.GetNext(pos);
            pColumn->AddToRemapList(pNew);
            newColumns.AddTail(pNew);
        }
        for (POSITION pos = bands.GetHeadPosition(); pos != nullptr;)
            At<AtColumnTitles>(bands, pos)->CloneTitleFor(pColumn, newColumns), bands.GetNext(pos);
        obsolete.AddTail(pBody);
    }
    // Header and footer are mapped in place, whereas the group bands below are replaced by copies,
    // since each of those is tied to one grouping column.
    for (AtFormFr* pFixed : {m_pHeader, m_pFooter})
        if (pFixed != nullptr) pFixed->RemapColumnsForQuery(map, 0);
    RemapGroupFrames(m_groupHeaders, map);
    RemapGroupFrames(m_groupFooters, map);
    RemapBreakEvents(map);
    // Deletion waits until the titles have been cloned, because cloning still reads from the old
    // columns.
    DeleteFromReport(*this, obsolete);
    RebuildReportNames(*this);
}

// Each old band is replaced by one copy per new grouping column, inserted where the band stood: a
// band for A with A mapped to X and Y leaves bands for X and Y, in that order. A band whose column
// has no mapping, or whose first new column is null or does not group, is deleted without a
// replacement.
void AtListFr::RemapGroupFrames(CObList& frames, ReportColumnFanOut& map) {
    std::vector<AtFormFr*> before;
    for (POSITION pos = frames.GetHeadPosition(); pos != nullptr;) before.push_back(At<AtFormFr>(frames, pos)), frames.GetNext(pos);
    for (AtFormFr* pFrame : before) {
        // A copy of the mediator, not a reference, so that the comparisons below do not depend on
        // the band.
        const ReportQColMediator group = pFrame->GetOwnGroupMediator();
        std::vector<ReportQColMediator*> mapped;
        if (group.FindInMap(map, mapped) && !mapped.empty() && mapped.front() != nullptr &&
            mapped.front()->GetLevelMode() == 1) {
            // One copy per new column: it groups by that column, and its
            // objects show the new columns where the frame's showed the old.
            for (ReportQColMediator* pMapped : mapped) {
                if (pMapped == nullptr) continue;
                auto* pCopy = CloneAs(pFrame, ZEL_ARCHIVE_COPY_SHARED_REFS);
                if (pCopy == nullptr) AfxThrowMemoryException();
                frames.InsertBefore(frames.Find(pFrame), pCopy);
                pCopy->SetParent(this);
                // Each copy works with a narrowed map in which the band's own column leads to just
                // the one new column, while other columns keep all their targets. With the full
                // map, the band for X would also show the objects of Y.
                ReportColumnFanOut forThisColumn = map;
                for (auto& [pOld, news] : forThisColumn)
                    if (pOld != nullptr && *pOld == group) news = {pMapped};
                pCopy->RemapColumnsForQuery(forThisColumn, 0);
                pCopy->SetGroupMediator(0, *pMapped);
            }
        }
        frames.RemoveAt(frames.Find(pFrame));
        DetachChild(pFrame);
        delete pFrame;
    }
}

void AtListFr::RemapBreakEvents(ReportColumnFanOut& map) {
    for (POSITION pos = m_breakEvents.GetHeadPosition(); pos != nullptr;) {
        const POSITION at = pos;
        auto* pEvent = At<AtBreakEvent>(m_breakEvents, pos);
        m_breakEvents.GetNext(pos);
        // Whole-list events do not depend on a column and are left alone.
        if (!pEvent->GetMediator().IsBound()) continue;  // an event of the whole list
        std::vector<ReportQColMediator*> mapped;
        // An event whose column has no successor in the new query is removed, and with it its page
        // breaks.
        if (!pEvent->GetMediator().FindInMap(map, mapped) || mapped.empty()) {
            m_breakEvents.RemoveAt(at);
            delete pEvent;
            continue;
        }
        // A copy per new column: that column with the event's two words
        // (all an event holds).
        for (ReportQColMediator* pMapped : mapped)
            if (pMapped != nullptr)
                m_breakEvents.InsertBefore(at, new AtBreakEvent(*pMapped, pEvent->GetFirstWord(), pEvent->GetSecondWord()));
    }
}

// First drops group bands without a bound column from both lists. Then, for each removed column,
// the footer at its level goes if it holds nothing but aggregates; a footer with other content
// stays. The group headers of the removed columns are not touched by that second step.
void AtListFr::PurgeGroupFramesFor(const CObList& removed, BOOL bFooter) {
    for (CObList* pList : {&m_groupHeaders, &m_groupFooters})
        DeleteListObjectsWhere(*pList, [](CObject* p) { return !static_cast<AtFormFr*>(p)->GetOwnGroupMediator().IsBound(); });
    for (POSITION pos = removed.GetHeadPosition(); pos != nullptr;) {
        CObject* pRemoved = removed.GetNext(pos);
        const auto* pMediator = dynamic_cast<const ReportQColMediator*>(pRemoved);
        // The list may hold mediators or plain query columns. An entry that is not a mediator is
        // cast to AtQCol unchecked, so callers must not put in anything else.
        const ReportQColMediator column = pMediator != nullptr ? *pMediator : ReportQColMediator(static_cast<AtQCol*>(pRemoved));
        if (!column.IsBound()) continue;
        AtFormFr* pAtLevel = FindGroupFrameAt(column.GetLevel(), FALSE);
        if (pAtLevel != nullptr && pAtLevel->HoldsOnlyAggregates()) RemoveGroupFrame(column, FALSE);
    }
    if (bFooter && m_pFooter != nullptr && m_pFooter->HoldsOnlyAggregates()) DeleteFooterBand();
}

// Keeps the formats of a column for AddColumn to restore. Entries are appended and AddColumn stops
// at the first match, so when the same column is remembered twice, the earlier entry counts.
void AtListFr::RememberColumnFormat(const XtabDefaultFormat& entry) {
    auto* pCopy = new XtabDefaultFormat;
    pCopy->SetPattern(entry.GetPattern());
    pCopy->SetFont(entry.GetFont());
    pCopy->SetTextFlags(entry.GetTextFlags());
    pCopy->SetColumnMediator(entry.GetColumnMediator());
    pCopy->SetText(entry.GetText());
    pCopy->SetRole(entry.GetRole());
    m_columnMemory.AddTail(pCopy);
}

// Takes the entries over and leaves the caller's list empty. An entry with neither font nor
// pattern is deleted, even if it has a text or flags, so callers must not hold on to pointers from
// the list.
void AtListFr::SetColumnFormats(CObList& entries) {
    DeleteListObjects(m_columnMemory);
    while (!entries.IsEmpty()) {
        auto* pEntry = static_cast<XtabDefaultFormat*>(entries.RemoveHead());
        if (pEntry->GetFont() != nullptr || pEntry->GetPattern() != nullptr)
            m_columnMemory.AddTail(pEntry);
        else
            delete pEntry;
    }
}

// ---- layout ------------------------------------------------------------------------------------

SIZE AtListFr::ComputeLayout(CDC* pDC) {
    // The width is the sum of the column widths, plus grid lines and border when a device context
    // is given. Without one, lines and border count as nothing. Repeat copies are entries of the
    // list too, so a shared body is counted once for each of them.
    IListLineMetrics* pMetrics = pDC != nullptr ? &ZelService<IListLineMetrics>::Get() : nullptr;
    const BOOL bLine = m_gridLine.GetStyle() != 0;
    const BOOL bShowHidden = ShowsHidden(GetReportView());
    int nWidth = 0;
    for (POSITION pos = m_columns.GetHeadPosition(); pos != nullptr;) {
        AtRepObj* pBody = At<AtDetail>(m_columns, pos)->GetBody();
        m_columns.GetNext(pos);
        if (pBody == nullptr) continue;
        int w = pBody->GetWidth();
        // A column of width 0 gets no line of its own.
        if (w > 0 && bLine && m_bColumnLines && pMetrics != nullptr) w += pMetrics->LineLogicalWidthX(m_gridLine, *pDC);
        if (pBody->IsHidden() && !bShowHidden) continue;
        nWidth += w;
    }
    if (pMetrics != nullptr) {
        if (bLine && m_bFrameLines) nWidth += 2 * pMetrics->LineLogicalWidthX(m_gridLine, *pDC);
        // The border inset takes the width reached so far as input, so it is added last.
        nWidth += pMetrics->BorderInsetWidthX(GetBorder(nullptr, FALSE), *pDC, nWidth);
    }
    // A frame whose stored width is 0 or less keeps its height.
    const float fScale = GetWidth() > 0 ? static_cast<float>(nWidth) / static_cast<float>(GetWidth()) : 1.0f;
    // The height is scaled by the same factor as the width: a frame stored as 400 by 200 whose
    // columns come to 600 gets the factor 1.5 and a height of 300. The fraction is cut off.
    return SIZE{nWidth, static_cast<LONG>(static_cast<float>(GetHeight()) * fScale)};
}

AtFormFr* AtListFr::CreateCellFrame(const SIZE& size) { return new AtFormFr(size); }

// ---- columns -----------------------------------------------------------------------------------

AtDetail* AtListFr::GetColumnAt(int nIndex) const {
    // The index counts all entries, hidden columns and repeat copies included. GetVisibleColumn
    // counts differently, so the two indexes must not be mixed.
    if (nIndex < 0 || nIndex >= m_columns.GetCount()) return nullptr;
    return At<AtDetail>(m_columns, m_columns.FindIndex(nIndex));
}

// For columns A, B (hidden) and C, index 1 gives C, or B when the view shows hidden objects. A
// column without a body counts as visible. A negative or too large index gives null.
AtDetail* AtListFr::GetVisibleColumn(IReportViewState* pView, int nIndex) {
    const BOOL bShowHidden = ShowsHidden(pView);
    for (POSITION pos = m_columns.GetHeadPosition(); pos != nullptr;) {
        AtDetail* pColumn = At<AtDetail>(m_columns, pos);
        m_columns.GetNext(pos);
        AtRepObj* pBody = pColumn->GetBody();
        if (pBody != nullptr && pBody->IsHidden() && !bShowHidden) continue;
        if (nIndex-- == 0) return pColumn;
    }
    return nullptr;
}

// Compares bodies by address and returns the first match. While repeat copies exist, that may be a
// copy standing before its source.
AtDetail* AtListFr::FindColumnOf(const AtRepObj* pBody) const {
    for (POSITION pos = m_columns.GetHeadPosition(); pos != nullptr;) {
        AtDetail* pColumn = At<AtDetail>(m_columns, pos);
        m_columns.GetNext(pos);
        if (pColumn->GetBody() == pBody) return pColumn;
    }
    return nullptr;
}

// Finds a column by the query column it shows. Only text bodies can match, and repeat copies are
// skipped so that the result is the column that owns the body.
AtDetail* AtListFr::FindColumnForMediator(const ReportQColMediator& column) const {
    for (POSITION pos = m_columns.GetHeadPosition(); pos != nullptr;) {
        AtDetail* pColumn = At<AtDetail>(m_columns, pos);
        m_columns.GetNext(pos);
        auto* pText = dynamic_cast<AtTextFr*>(pColumn->GetBody());
        if (pText != nullptr && !pColumn->IsRepeatCopy() && pText->GetSoleColumnMediator().Equals(column))
            return pColumn;
    }
    return nullptr;
}

// With bAll a shared body appears once for each repeat copy as well, so the list must not then be
// used to change or delete bodies one by one.
void AtListFr::CollectColumnBodies(CObList& list, BOOL bAll) const {
    for (POSITION pos = m_columns.GetHeadPosition(); pos != nullptr;) {
        const AtDetail* pColumn = At<AtDetail>(m_columns, pos);
        m_columns.GetNext(pos);
        if ((bAll || !pColumn->IsRepeatCopy()) && pColumn->GetBody() != nullptr) list.AddTail(pColumn->GetBody());
    }
}

// Steps through the bodies; the caller starts with the head position and repeats until null is
// returned. After the last body pos may already be null, so the loop must test the returned
// pointer and not pos.
AtRepObj* AtListFr::NextColumnBody(POSITION& pos) const {
    while (pos != nullptr) {
        const AtDetail* pColumn = At<AtDetail>(m_columns, pos);
        m_columns.GetNext(pos);
        if (!pColumn->IsRepeatCopy() && pColumn->GetBody() != nullptr) return pColumn->GetBody();
    }
    return nullptr;
}

void AtListFr::CollectColumns(CObList& list, BOOL bAll) const {
    for (POSITION pos = m_columns.GetHeadPosition(); pos != nullptr;) {
        AtDetail* pColumn = At<AtDetail>(m_columns, pos);
        m_columns.GetNext(pos);
        if (bAll || !pColumn->IsRepeatCopy()) list.AddTail(pColumn);
    }
}

// A column that is not shown takes no room, and neither does one without a body.
int AtListFr::GetColumnWidth(AtDetail& column, IReportViewState* pView) {
    AtRepObj* pBody = column.GetBody();
    if (pBody == nullptr) return 0;
    if (pBody->IsHidden() && !ShowsHidden(pView)) return 0;
    return pBody->GetWidth();
}

// Columns without a body do not count as visible, so a list with no columns at all answers TRUE.
BOOL AtListFr::AllColumnsHidden() {
    for (POSITION pos = m_columns.GetHeadPosition(); pos != nullptr;) {
        AtRepObj* pBody = At<AtDetail>(m_columns, pos)->GetBody();
        m_columns.GetNext(pos);
        if (pBody != nullptr && !pBody->IsHidden()) return FALSE;
    }
    return TRUE;
}

void AtListFr::SetColumnHeights(int nHeight) {
    for (POSITION pos = m_columns.GetHeadPosition(); pos != nullptr;) {
        AtDetail* pColumn = At<AtDetail>(m_columns, pos);
        m_columns.GetNext(pos);
        if (!pColumn->IsRepeatCopy() && pColumn->GetBody() != nullptr) pColumn->GetBody()->SetHeight(nHeight);
    }
}

// Takes over the object. An ordinary object becomes a column and its entry is returned. Null is
// returned for a null object, but also for a title band, which is accepted and becomes the list's
// own band, so null does not by itself mean failure.
AtDetail* AtListFr::AddColumn(AtRepObj* pObject, AtDetail* pBefore) {
    if (pObject == nullptr) return nullptr;
    auto* pText = dynamic_cast<AtTextFr*>(pObject);
    const ReportQColMediator column = pText != nullptr ? pText->GetSoleColumnMediator() : ReportQColMediator();
    if (column.IsBound() && !m_columnMemory.IsEmpty()) {
        // A remembered column of the same query column gives back its
        // formats (a text without a query column has none).
        ReportQColMediator associated;
        // The memory is searched by the associated column, not by the text's column itself, so
        // entries must be stored under the associated column to be found.
        column.GetAssociatedColumn(associated);
        for (POSITION pos = m_columnMemory.GetHeadPosition(); pos != nullptr;) {
            XtabDefaultFormat* pEntry = At<XtabDefaultFormat>(m_columnMemory, pos);
            m_columnMemory.GetNext(pos);
            const ReportQColMediator* pRemembered = pEntry->GetColumnMediator();
            if (pRemembered == nullptr || !pRemembered->Equals(associated)) continue;
            // The text pointer needs no test here: the column is bound only if it came from a
            // text.
            if (pEntry->GetPattern() != nullptr) pText->SetPattern(*pEntry->GetPattern());
            if (pEntry->GetFont() != nullptr) pText->SetFont(*pEntry->GetFont());
            pText->SetAlignment(pEntry->GetTextFlags());
            pText->SetText(pEntry->GetText());
            break;
        }
    }
    if (auto* pBand = dynamic_cast<AtColumnTitles*>(pObject)) {
        DeleteTitleBand();
        m_pTitles = pBand;
        AdoptChild(pBand);
        return nullptr;
    }
    // Growing text is switched to content width because FitAutoWidthColumns handles no other mode.
    if (pText != nullptr && pText->GetHorizontalMode() == SIZE_MODE_GROW) pText->SetHorizontalMode(SIZE_MODE_CONTENT);
    auto* pColumn = new AtDetail(pObject, 0);
    // If pBefore is not in the list, Find gives null and the column goes to the end.
    POSITION before = pBefore != nullptr ? m_columns.Find(pBefore) : nullptr;
    if (before != nullptr) {
        // A column put before another takes over its name, which is how the replacements made by
        // RemapColumnsForQuery keep the name of the old column.
        pColumn->SetNameAndFixed(pBefore->GetName(), pBefore->IsNameFixed());
        m_columns.InsertBefore(before, pColumn);
    } else {
        m_columns.AddTail(pColumn);
    }
    AdoptChild(pObject);
    // Runs after adoption and after the remembered formats, so where both set the same property,
    // the format recorded for the role stands.
    if (pText != nullptr && pText->GetFormatRole() != 0) ApplyDefaultFormat(pText);
    return pColumn;
}

// TRUE when the column stood before the first role-bearing column of the earlier order. With T, S
// and U, where only S has a role, T gives TRUE, while S and U give FALSE. A column not in the
// earlier order gives TRUE only if no column there had a role.
BOOL AtListFr::IsDetachedColumn(const CObList& previous, const AtDetail* pColumn) {
    for (POSITION pos = previous.GetHeadPosition(); pos != nullptr;) {
        const AtDetail* pEntry = At<AtDetail>(previous, pos);
        previous.GetNext(pos);
        if (pEntry->GetBody() != nullptr && pEntry->GetBody()->GetFormatRole() != 0) return FALSE;
        if (pEntry == pColumn) return TRUE;
    }
    return TRUE;
}

// Puts the columns that show query columns into query order first, then fits the others in. With
// columns T, S, U, of which only S has a role and shows a query column, the new order starts as S;
// T goes before S, and U, with its own index 2 past the end, is appended, giving T, S, U.
void AtListFr::SyncColumnOrder(const CObList& previous) {
    ReportQueryMediator* pQuery = FindQueryMediator();
    if (pQuery == nullptr) return;
    CObList ordered;
    QMedList queryColumns;
    pQuery->GetColumns(queryColumns);
    for (POSITION pos = queryColumns.GetHeadPosition(); pos != nullptr;) {
        AtDetail* pColumn = FindColumnForMediator(*queryColumns.MediatorAt(pos));
        queryColumns.GetNext(pos);
        // The test keeps a column from being entered twice when the query names the same column
        // more than once.
        if (pColumn != nullptr && ordered.Find(pColumn) == nullptr) ordered.AddTail(pColumn);
    }
    auto firstRoleBearing = [&]() -> POSITION {
        for (POSITION pos = ordered.GetHeadPosition(); pos != nullptr; ordered.GetNext(pos)) {
            AtRepObj* pBody = At<AtDetail>(ordered, pos)->GetBody();
            if (pBody != nullptr && pBody->GetFormatRole() != 0) return pos;
        }
        return nullptr;
    };
    int n = 0;
    // n is the index in the old order and also advances for columns that are already placed.
    for (POSITION pos = m_columns.GetHeadPosition(); pos != nullptr; ++n) {
        AtDetail* pColumn = At<AtDetail>(m_columns, pos);
        m_columns.GetNext(pos);
        if (ordered.Find(pColumn) != nullptr) continue;
        if (IsDetachedColumn(previous, pColumn)) {
            POSITION at = firstRoleBearing();
            if (at != nullptr)
                ordered.InsertBefore(at, pColumn);
            else
                ordered.AddTail(pColumn);
            continue;
        }
        // The crosstab cell area belongs to the crosstab list, which is not
        // built yet; a plain list places the column at its own index.
        POSITION at = ordered.FindIndex(n);
        // FindIndex gives null when fewer than n + 1 columns are placed so far; the column then
        // goes to the end.
        if (at != nullptr)
            ordered.InsertBefore(at, pColumn);
        else
            ordered.AddTail(pColumn);
    }
    // Only pointers change places. By now ordered holds each entry of m_columns, repeat copies
    // included, so clearing the list loses nothing.
    m_columns.RemoveAll();
    m_columns.AddTail(&ordered);
}

// The copy belongs to the column list and shares the source's body, which already has this frame
// as its parent and so is not adopted again. The returned pointer is valid until
// RemoveRepeatCopies runs or the source is removed.
AtDetail* AtListFr::InsertRepeatCopy(AtDetail& source, AtDetail* pBefore) {
    auto* pCopy = new AtDetail;
    pCopy->MakeRepeatCopyOf(source);
    POSITION before = pBefore != nullptr ? m_columns.Find(pBefore) : nullptr;
    if (before != nullptr)
        m_columns.InsertBefore(before, pCopy);
    else
        m_columns.AddTail(pCopy);
    // Without this mark RemoveRepeatCopies would return at once and the copy would stay.
    m_bRepeatCopiesPresent = TRUE;
    return pCopy;
}

// The flag spares the search when no copies can be there. It may be TRUE without any copy, as
// after loading; that costs one pass and does no harm.
void AtListFr::RemoveRepeatCopies() {
    if (!m_bRepeatCopiesPresent) return;
    CObList bands;
    CollectTitleBands(bands);
    DeleteListObjectsWhere(m_columns, [&](CObject* p) {
        auto* pColumn = static_cast<AtDetail*>(p);
        if (!pColumn->IsRepeatCopy()) return false;
        for (POSITION pos = bands.GetHeadPosition(); pos != nullptr;) {
            AtColumnTitles* pBand = At<AtColumnTitles>(bands, pos);
            bands.GetNext(pos);
            // The title is unlinked before its column entry is deleted, so that it does not keep
            // the address of a deleted entry.
            if (AtTitleFr* pTitle = pBand->FindTitleEntry(pColumn)) pTitle->SetTitledEntry(nullptr);
        }
        return true;
    });
    m_bRepeatCopiesPresent = FALSE;
}

// ---- group frames ------------------------------------------------------------------------------

BOOL AtListFr::AddGroupFrame(const ReportQColMediator& column, BOOL bHeader) {
    // There is at most one header and one footer per column, so a second request changes nothing
    // and answers FALSE.
    if (FindGroupFrameFor(column, bHeader) != nullptr) return FALSE;
    AtFormFr* pFrame = CreateCellFrame(SIZE{0, 100});
    AdoptChild(pFrame);
    pFrame->RenewUniqueName();
    pFrame->SetGroupMediator(0, column);
    CString name;
    AfxFormatString1(name, bHeader ? IDS_GROUP_HEADER_NAME : IDS_GROUP_FOOTER_NAME, column.GetName().GetString());
    pFrame->SetName(name);
    CObList& list = GroupList(bHeader);
    const int nLevel = column.GetLevel();
    // The band goes before the first one of a higher level: with levels 1 and 3 present, a band of
    // level 2 lands between them. A band of an equal level goes behind those already there.
    POSITION pos = list.GetHeadPosition();
    for (; pos != nullptr; list.GetNext(pos))
        if (GroupLevelOf(*At<AtFormFr>(list, pos)) > nLevel) break;
    if (pos != nullptr)
        list.InsertBefore(pos, pFrame);
    else
        list.AddTail(pFrame);
    // The band is created with width 0 and gets its width from this mode.
    pFrame->SetHorizontalMode(SIZE_MODE_CLIENT_WIDTH);
    return TRUE;
}

AtFormFr* AtListFr::FindGroupFrameFor(const ReportQColMediator& column, BOOL bHeader) const {
    const CObList& list = GroupList(bHeader);
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        AtFormFr* pFrame = At<AtFormFr>(list, pos);
        list.GetNext(pos);
        if (pFrame->GetOwnGroupMediator().Equals(column)) return pFrame;
    }
    return nullptr;
}

// Looks by level, where FindGroupFrameFor looks by column; of several bands at one level the first
// is returned.
AtFormFr* AtListFr::FindGroupFrameAt(int nLevel, BOOL bHeader) const {
    const CObList& list = GroupList(bHeader);
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        AtFormFr* pFrame = At<AtFormFr>(list, pos);
        list.GetNext(pos);
        if (GroupLevelOf(*pFrame) == nLevel) return pFrame;
    }
    return nullptr;
}

// Unlike RemoveDeleted, this deletes the band itself. Pointers to it or to objects it holds are
// invalid afterwards.
BOOL AtListFr::RemoveGroupFrame(const ReportQColMediator& column, BOOL bHeader) {
    AtFormFr* pFrame = FindGroupFrameFor(column, bHeader);
    if (pFrame == nullptr) return FALSE;
    CObList& list = GroupList(bHeader);
    list.RemoveAt(list.Find(pFrame));
    DetachChild(pFrame);
    delete pFrame;
    return TRUE;
}

// A band survives only while its column is bound and still a grouping column. PrepareForPage runs
// this, so bands left over from a changed query are gone before their levels are compared.
void AtListFr::PurgeGroupFrames(CObList& frames) {
    DeleteListObjectsWhere(frames, [](CObject* p) {
        const ReportQColMediator& column = static_cast<AtFormFr*>(p)->GetOwnGroupMediator();
        return !column.IsBound() || column.GetLevelMode() != kGroupingLevelMode;
    });
}

void AtListFr::SortGroupFrames(CObList& frames) {
    for (POSITION pos = frames.GetHeadPosition(); pos != nullptr;) {
        AtFormFr* pFrame = At<AtFormFr>(frames, pos);
        const int nLevel = GroupLevelOf(*pFrame);
        POSITION later = pos;
        frames.GetNext(later);
        for (; later != nullptr; frames.GetNext(later)) {
            AtFormFr* pLater = At<AtFormFr>(frames, later);
            if (GroupLevelOf(*pLater) >= nLevel) continue;
            frames.RemoveAt(later);
            frames.InsertBefore(pos, pLater);
            break;
        }
        frames.GetNext(pos);
    }
}

// A page restart takes effect through the event of the same column (see CollectListBreakFlags), so
// a restart column without such an event is cleared. Invalid events go first; otherwise one of
// them could keep the restart column in place.
void AtListFr::PurgeBreakEvents() {
    DeleteListObjectsWhere(m_breakEvents, [](CObject* p) { return !static_cast<AtBreakEvent*>(p)->IsValid(); });
    if (!m_pPageRestart->IsBound()) return;
    for (POSITION pos = m_breakEvents.GetHeadPosition(); pos != nullptr;) {
        const AtBreakEvent* pEvent = At<AtBreakEvent>(m_breakEvents, pos);
        m_breakEvents.GetNext(pos);
        if (pEvent->GetMediator().Equals(*m_pPageRestart)) return;
    }
    *m_pPageRestart = ReportQColMediator();
}

// The list takes the event over and deletes it later, so it must come from new.
void AtListFr::AddBreakEvent(AtBreakEvent* pEvent) { m_breakEvents.AddTail(pEvent); }

// Stores copies; the caller's events remain its own.
void AtListFr::SetBreakEvents(const std::vector<std::unique_ptr<AtBreakEvent>>& events) {
    DeleteListObjectsWhere(m_breakEvents, [](CObject*) { return true; });
    for (const std::unique_ptr<AtBreakEvent>& pEvent : events) m_breakEvents.AddTail(new AtBreakEvent(*pEvent));
}

// PurgeBreakEvents clears this column again unless a break event on the same column is in the list
// by the time the next page is prepared.
void AtListFr::SetPageRestartColumn(const ReportQColMediator& column) { *m_pPageRestart = column; }

// ---- fixed objects -----------------------------------------------------------------------------

BOOL AtListFr::CreateHeaderBand() {
    if (m_pHeader != nullptr) return FALSE;
    m_pHeader = CreateCellFrame(SIZE{0, 100});
    // A new header starts with both bits set, in line with what Serialize makes of old files; a
    // new footer gets no such setting.
    m_pHeader->SetDownSuppression(SUPPRESS_MIDDLE | SUPPRESS_LAST);
    AdoptChild(m_pHeader);
    m_pHeader->SetUniqueNameFromString(IDS_LIST_HEADER_NAME, CString());
    m_pHeader->SetHorizontalMode(SIZE_MODE_CLIENT_WIDTH);
    return TRUE;
}

BOOL AtListFr::CreateFooterBand() {
    if (m_pFooter != nullptr) return FALSE;
    m_pFooter = CreateCellFrame(SIZE{0, 100});
    AdoptChild(m_pFooter);
    m_pFooter->SetUniqueNameFromString(IDS_LIST_FOOTER_NAME, CString());
    m_pFooter->SetHorizontalMode(SIZE_MODE_CLIENT_WIDTH);
    return TRUE;
}

// Chooses the kind of band from the query and parent found at the time of the call. If the query
// later changes its kind, InsertObjects is the place where the band is replaced.
BOOL AtListFr::CreateTitleBand() {
    if (m_pTitles != nullptr) return FALSE;
    ReportQueryMediator* pQuery = FindQueryMediator();
    AtFrame* pParent = GetParent();
    std::unique_ptr<AtColumnTitles> pBand;
    // A crosstab list standing inside another list still gets the plain title band.
    if (pQuery != nullptr && pQuery->IsXtabQuery() && (pParent == nullptr || !pParent->IsListFrame()))
        pBand = std::make_unique<AtXColumnTitles>(TRUE);
    else
        pBand = std::make_unique<AtColumnTitles>(TRUE);
    // The unique_ptr holds the band while it is being named; the member is set last, so a throw in
    // between leaves the list without a band.
    AdoptChild(pBand.get());
    pBand->RenewUniqueName();
    m_pTitles = pBand.release();
    return TRUE;
}

template <class T>
BOOL AtListFr::DeleteFixed(T*& rpMember) {
    // Answers FALSE when there was nothing to delete, so callers may use it without asking first.
    if (rpMember == nullptr) return FALSE;
    DetachChild(rpMember);
    delete rpMember;
    rpMember = nullptr;
    return TRUE;
}

BOOL AtListFr::DeleteHeaderBand() { return DeleteFixed(m_pHeader); }
BOOL AtListFr::DeleteFooterBand() { return DeleteFixed(m_pFooter); }
BOOL AtListFr::DeleteTitleBand() { return DeleteFixed(m_pTitles); }

BOOL AtListFr::IsNotHeaderOrFooter(const AtRepObj* pObject) const {
    return pObject != m_pHeader && pObject != m_pFooter;
}

// Besides the list's own title band, which comes first, title bands may stand inside the header,
// the footer or a group band. Only direct children of those are looked at. Code that changes or
// deletes columns uses this list to reach all titles that may point to them.
void AtListFr::CollectTitleBands(CObList& list) {
    if (m_pTitles != nullptr) list.AddTail(m_pTitles);
    std::vector<AtFrame*> bands;
    if (m_pHeader != nullptr) bands.push_back(m_pHeader);
    if (m_pFooter != nullptr) bands.push_back(m_pFooter);
    for (const CObList* pList : {&m_groupHeaders, &m_groupFooters})
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) bands.push_back(At<AtFrame>(*pList, pos)), pList->GetNext(pos);
    for (AtFrame* pBand : bands) {
        CObList children;
        pBand->GetChildren(children);
        for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
            CObject* pChild = children.GetNext(pos);
            if (dynamic_cast<AtColumnTitles*>(pChild) != nullptr) list.AddTail(pChild);
        }
    }
}

// This overload of AddTail appends the elements of the other list, not the list as one object. It
// takes a non-const pointer, hence the cast, but leaves its source unchanged. Columns and titles
// are not included.
void AtListFr::CollectBands(CObList& list) const {
    list.AddTail(const_cast<CObList*>(&m_groupHeaders));
    list.AddTail(const_cast<CObList*>(&m_groupFooters));
    if (m_pHeader != nullptr) list.AddTail(m_pHeader);
    if (m_pFooter != nullptr) list.AddTail(m_pFooter);
}

// ---- grid --------------------------------------------------------------------------------------

void AtListFr::GetGridFlags(BOOL& rbFrame, BOOL& rbGroup, BOOL& rbColumn, BOOL& rbRow) const {
    rbFrame = m_bFrameLines;
    rbGroup = m_bGroupLines;
    rbColumn = m_bColumnLines;
    rbRow = m_bRowLines;
}

// The flags alone draw nothing: ComputeLayout, for one, counts lines only when the grid line has a
// style other than 0.
void AtListFr::SetGridFlags(BOOL bFrame, BOOL bGroup, BOOL bColumn, BOOL bRow) {
    m_bFrameLines = bFrame;
    m_bGroupLines = bGroup;
    m_bColumnLines = bColumn;
    m_bRowLines = bRow;
}

// ---- the group's value in its header ---------------------------------------------------------------

namespace {

// The grouping column the body shows, when it shows one.
const ReportQColMediator* GroupingColumnOf(AtRepObj& body, QMedList& columns) {
    // The result points to a mediator in the caller's list, so that list must outlive it. The
    // first bound grouping column with a level above 0 is taken, even if the body shows several.
    body.CollectColumnMediators(columns, FALSE, 0);
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr; columns.GetNext(pos)) {
        const ReportQColMediator* pColumn = columns.MediatorAt(pos);
        if (pColumn->IsBound() && pColumn->GetLevelMode() == kGroupingLevelMode && pColumn->GetLevel() > 0)
            return pColumn;
    }
    return nullptr;
}

// Each direct child is asked for its columns, and one match is enough.
BOOL BandShowsColumn(AtFormFr& band, const ReportQColMediator& column) {
    CObList children;
    band.GetChildren(children);
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        auto* pChild = dynamic_cast<AtRepObj*>(static_cast<CObject*>(children.GetNext(pos)));
        if (pChild == nullptr) continue;
        QMedList shown;
        pChild->CollectColumnMediators(shown, FALSE, 0);
        if (shown.Find(column) != nullptr) return TRUE;
    }
    return FALSE;
}

}  // namespace

// Turning the option on makes sure that a group header exists and shows the value, then marks the
// column. A body without a grouping column answers FALSE before anything has changed. Repeat
// copies are refused, as they follow their source in ShowsValueInHeaderFor.
BOOL AtListFr::ShowGroupValueInHeader(AtDetail& column, BOOL bOn) {
    AtRepObj* pBody = column.GetBody();
    if (pBody == nullptr || column.IsRepeatCopy()) return FALSE;
    // Turning it off clears only the mark; the header band and the value in it stay.
    if (!bOn) {
        column.SetValueInGroupHeader(FALSE);
        return TRUE;
    }
    QMedList columns;
    const ReportQColMediator* pGrouping = GroupingColumnOf(*pBody, columns);
    if (pGrouping == nullptr) return FALSE;
    // Remembers whether the band is new, because height and margin are set just for a new one. An
    // existing band answers FALSE here and is found by the next line.
    const BOOL bNewBand = AddGroupFrame(*pGrouping, TRUE);
    AtFormFr* pBand = FindGroupFrameFor(*pGrouping, TRUE);
    if (pBand == nullptr) return FALSE;
    // A band of its own is as tall as a row with a small margin above and
    // below the value.
    constexpr int kBandMargin = 10;
    const SIZE cell = pBody->GetSize();
    // A cell 50 high gives a band of 70, with the value at 10 and 10 left below it.
    if (bNewBand) pBand->SetHeight(cell.cy + 2 * kBandMargin);
    // Keeps the value from being added twice when the option is turned off and on again, or when
    // the band already shows the column.
    if (!BandShowsColumn(*pBand, *pGrouping)) {
        auto* pValue = new AtTextFr(cell, *pGrouping, FALSE);
        if (auto* pText = dynamic_cast<AtTextFr*>(pBody)) pValue->SetFont(pText->GetFont());
        // The value stands where its column starts, wherever the grid's
        // lines and a widened column put the cells.
        AtAlign align;
        align.Set(ALIGN_HORZ_LEFT, ALIGN_REF_OBJECT, pBody, 0, 0);
        pValue->SetAlign(align);
        // An existing band keeps its height, so the value goes in at offset 0 without a margin.
        pBand->AddChild(pValue, SIZE{0, bNewBand ? kBandMargin : 0});
    }
    column.SetValueInGroupHeader(TRUE);
    return TRUE;
}

// TRUE only if the column is marked, its body still has a group level, and a header band at that
// level exists and is visible for this row.
BOOL AtListFr::ShowsValueInHeaderFor(const AtDetail& column, DWORD dwRow) {
    // A key column repeated on a panel across follows its source.
    if (column.IsRepeatCopy() && column.GetRepeatSource() != nullptr)
        return ShowsValueInHeaderFor(*column.GetRepeatSource(), dwRow);
    if (!column.ShowsValueInGroupHeader() || column.GetBody() == nullptr) return FALSE;
    // The level is asked for anew on each call, so a marked column that has stopped grouping
    // answers FALSE although its mark remains.
    const int nLevel = column.GetBody()->GetGroupLevel();
    if (nLevel <= 0) return FALSE;
    AtFormFr* pBand = FindGroupFrameAt(nLevel, TRUE);
    // Visibility is decided row by row, so the answer may change within one list.
    return pBand != nullptr && IsVisibleFor(*pBand, dwRow);
}
