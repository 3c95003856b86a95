/*
 * Runs a report as the root of its object tree: it owns the page header, body and footer, the
 * report's query, the picture library and an index from names to objects. Formatting enters at
 * FormatPage, which sets the paging state and has CreateFormInstance size the three parts,
 * sometimes in two passes because objects that avoid the last page can only be settled once that
 * page is known. Removal, templates and column remapping pass over the same three parts, so these
 * must be set before a page is formatted. Serialize reads a whole record into locals, checks it
 * and only then changes the frame's own fields.
 */
#include "layout/model/AtRepFr.h"

#include "layout/bitmaps/BMPLib.h"
#include "layout/model/AtRepBMP.h"

#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/OwnedObList.h"
#include "layout/model/PageInstanceLayout.h"
#include "layout/model/ReportObjectTreeIter.h"
#include "layout/model/ReportLayoutServices.h"

#include "AtQCol.h"
#include "AtQuery.h"
#include "prompts/drill/DrillDownPath.h"
#include "prompts/drill/DrillFilter.h"
#include "prompts/drill/ReportColumn.h"
#include "AtPrompt.h"
#include "PromptManager.h"
#include "PromptQueryServices.h"
#include "QueryPromptList.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include "ArchiveMode.h"
#include "BuildGates.h"
#include "BuildNumbers.h"
#include "MFCArchive.h"
#include "NotBuilt.h"
#include "ZelService.h"
#include "ZelTextIds.h"
#include "ZelMessageBox.h"
#include "ZelSupport.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

IMPLEMENT_SERIAL(AtRepFr, AtFormFr, 0)

namespace {


IPageInstanceLayout& Pages() { return ZelService<IPageInstanceLayout>::Get(); }

// FormatReportColumns and ParseReportColumns must agree on these widths, which count characters
// and not bytes. The text starts with two number fields (40 characters), and a column then takes a
// number, a name and a number: 20 + 70 + 20 = 110 characters. A text of two columns is therefore
// 260 characters long.
constexpr int kNumberField = 20;
constexpr int kNameField = 70;
// More report columns than a query can have columns.
constexpr long kMostReportColumns = 4096;
// The largest side of a page, in tenths of a millimetre (3.2 m): the
// objects on a page are placed with 16-bit coordinates.
constexpr LONG kMaxPageExtent = 32767;

// What a report can have stored as its page size: none yet (0 x 0, a new
// report's until it meets a printer or the user chooses its paper), or a
// paper no larger than the coordinates reach. A page with one side of no
// length, a negative side or one larger than that comes from a damaged
// file: its rows could not be laid out.
bool IsStoredPageSize(const SIZE& size) {
    // The empty size has to be let through first, because the test below refuses a side of 0. So 0
    // x 0 and 2159 x 2794 pass, while 0 x 2794 and 40000 x 2794 do not.
    if (size.cx == 0 && size.cy == 0) return true;
    return size.cx > 0 && size.cy > 0 && size.cx <= kMaxPageExtent && size.cy <= kMaxPageExtent;
}

// The length in bytes of the first nChars characters of the UTF-8 text (all
// of it when shorter).
size_t Utf8Prefix(const std::string& text, size_t nChars) {
    // Steps over one byte and then over the continuation bytes (10xxxxxx) behind it, so a cut at
    // the result never splits a character. For the two-byte letter C3 A9 followed by "b", one
    // character gives 2 and two characters give 3.
    size_t at = 0;
    for (size_t n = 0; n < nChars && at < text.size(); ++n) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

// Counts the bytes that start a character. It goes with Utf8Prefix: a prefix of n characters has a
// length of at most n here, which AppendField relies on.
size_t Utf8Length(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// A field of nWidth characters: the text right-aligned with spaces, cut to
// the width.
void AppendField(std::string& out, const std::string& value, size_t nWidth) {
    // Cutting comes before padding: the cut text has at most nWidth characters, so the unsigned
    // subtraction below cannot wrap round. The value "42" in a field of 20 becomes 18 spaces and
    // "42"; a value that is too long keeps its front.
    const std::string cut = value.substr(0, Utf8Prefix(value, nWidth));
    out.append(nWidth - Utf8Length(cut), ' ');
    out += cut;
}

// Reads the next field of nWidth characters (fewer at the end of the text),
// trimmed.
std::string TakeField(const std::string& text, size_t& rAt, size_t nWidth) {
    // The start is held to the end of the text, since substr throws for a start beyond it. At the
    // end nBytes is 0, so the caller gets an empty field and rAt stays where it is; reading on
    // past the last record is therefore harmless.
    const size_t nBytes = Utf8Prefix(text.substr(std::min(rAt, text.size())), nWidth);
    std::string field = text.substr(std::min(rAt, text.size()), nBytes);
    rAt += nBytes;
    // Spaces inside the field stay, but a name that itself begins or ends with spaces loses them
    // on the way through the text. A field of nothing but spaces has no first character to cut
    // from and is answered as empty.
    const size_t first = field.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return field.substr(first, field.find_last_not_of(' ') - first + 1);
}

// A decimal field; anything that is not a number reads as 0.
long NumberOf(const std::string& field) {
    if (field.empty()) return 0;
    char* pEnd = nullptr;
    // The whole field must be used up by the number: "-5" gives -5, but "12x" stops at the "x" and
    // gives 0. A number too large for a long comes back as the largest long, which is why
    // ParseReportColumns limits the count it reads.
    const long value = std::strtol(field.c_str(), &pEnd, 10);
    return pEnd != nullptr && *pEnd == '\0' ? value : 0;
}

}  // namespace


// The tests are ordered so that a first page is never treated as the last or a middle one: in a
// report of one page an object marked PAGE_NOT_LAST is still shown. Down and across are judged
// separately, and one hit in either direction excludes the object. While bLastPage is still FALSE
// a later page counts as a middle page, which is what the first pass of FormatPage works with.
BOOL IsExcludedOnPage(const ReportPagingState& s, WORD wDown, WORD wAcross) {
    return (s.bFirstPage && (wDown & PAGE_NOT_FIRST)) || (!s.bFirstPage && s.bLastPage && (wDown & PAGE_NOT_LAST)) ||
           (!s.bLastPage && s.wPageDown > 0 && (wDown & PAGE_NOT_MIDDLE)) ||
           (s.wPanelAcross == 0 && (wAcross & PAGE_NOT_FIRST)) ||
           (s.wPanelAcross > 0 && s.bLastPanel && (wAcross & PAGE_NOT_LAST)) ||
           (!s.bLastPanel && s.wPanelAcross > 0 && (wAcross & PAGE_NOT_MIDDLE));
}

// A first page that is also the last needs no second pass, because IsExcludedOnPage gives the same
// answer for it whether bLastPage is set or not. The same holds for the first panel across and
// bLastPanel.
BOOL NeedsLastPageReformat(const ReportPagingState& s) {
    return (!s.bFirstPage && s.bLastPage) || (s.wPanelAcross != 0 && s.bLastPanel);
}

// ---- construction -----------------------------------------------------------------------------------

AtRepFr::AtRepFr() { SetName(CString()); }

// Only this constructor makes parts, a query and a library. The default constructor leaves that to
// Serialize, so a frame made with it must be read, or be given its parts through AdoptParts,
// before it is formatted.
AtRepFr::AtRepFr(NewReport) {
    SetName(CString());
    GetQueryMediator()->CreatePowerQuery(FALSE);
    m_pPictureLibrary = new BMPLib;
    SetNewReportDefaults();
}

void AtRepFr::SetNewReportDefaults() {
    // The order is left, top, right, bottom, as GetMargin and SetMargins use it. The unit is that
    // of the page size, a tenth of a millimetre: 31.8 mm at the sides and 25.4 mm above and below.
    const LONG margins[4] = {318, 254, 318, 254};
    std::copy(std::begin(margins), std::end(margins), m_margins);
    auto makePart = [this](UINT nNameId) {
        // A part has to be a child of this frame, which Serialize checks again when it reads one.
        // It starts with no size: the parent mode lets CreateFormInstance give it the page's
        // width, and the heights are worked out there too.
        auto* pPart = new AtFormFr(SIZE{0, 0});
        pPart->SetHorizontalMode(SIZE_MODE_PARENT);
        AddChild(pPart, SIZE{0, 0});
        pPart->SetUniqueName(CString(ZelGetString(nNameId)), CString());
        return pPart;
    };
    m_pHeader = makePart(IDS_PAGE_HEADER_NAME);
    m_pFooter = makePart(IDS_PAGE_FOOTER_NAME);
    m_pBody = makePart(IDS_PAGE_BODY_NAME);
    m_pBody->SetBorder(GetReportLayoutServices()->GetDefaultObjectBorder());
    m_pBody->SetPattern(GetReportLayoutServices()->GetDefaultObjectPattern());
    // Shown on pages; the page header and footer are never shown in screen
    // layout (SetHidden marks page bands hidden there).
    m_pHeader->SetHidden(FALSE);
    m_pFooter->SetHidden(FALSE);
    m_pBody->SetHidden(FALSE);
}

AtRepFr::~AtRepFr() {
    DeleteListObjects(m_oldPromptObjects);
    DeleteListObjects(m_reportColumns);
    DeleteListObjects(m_drillPaths);
    // The objects go before the report's own query: their segments give up
    // what they hold in it.
    CObList children;
    // The children are copied into a list of their own first, since RemoveChild changes the
    // frame's list during the walk. A child is taken out before it is deleted, so the frame never
    // lists an object that is gone.
    GetChildren(children);
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        auto* pChild = static_cast<AtRepObj*>(children.GetNext(pos));
        RemoveChild(pChild);
        delete pChild;
    }
    // The library outlives every picture: a picture gives its use of an
    // entry back when it goes.
    delete m_pPictureLibrary;
    GetQueryMediator()->DeleteQuery();
}

// ---- IReportRoot ------------------------------------------------------------------------------------

void AtRepFr::RemoveObjectName(const CString& name, AtRepObj* pObject) {
    // The entry goes only when it belongs to this object. If another object has been registered
    // under the same name, its entry stays.
    const auto it = m_names.find(std::string(name.GetString()));
    if (it != m_names.end() && it->second == pObject) m_names.erase(it);
}

BOOL AtRepFr::IsExcludedByPagePosition(WORD wDownBits, WORD wAcrossBits) {
    // A screen layout is not divided into pages, so position bits exclude nothing there and are
    // not recorded either.
    if (IsScreenLayout()) return FALSE;
    // Notes that some object on this page cares about middle or last pages; FormatPage looks for a
    // last page only when such a bit was seen. PAGE_NOT_FIRST is left out because the first page
    // is known before formatting starts. The bits must be noted whatever the answer is, since an
    // object shown now may have to go in the second pass.
    m_paging.wDownSeen |= wDownBits & (PAGE_NOT_MIDDLE | PAGE_NOT_LAST);
    m_paging.wAcrossSeen |= wAcrossBits & (PAGE_NOT_MIDDLE | PAGE_NOT_LAST);
    return IsExcludedOnPage(m_paging, wDownBits, wAcrossBits);
}

BOOL AtRepFr::IsSuppressedOnPage(AtRepObj& object) {
    return IsExcludedByPagePosition(object.GetDownSuppression(), object.GetAcrossSuppression());
}

BOOL AtRepFr::IsPageBand(const AtRepObj* pObject) {
    return pObject != nullptr && (pObject == m_pHeader || pObject == m_pFooter);
}

// ---- frame operations -------------------------------------------------------------------------------

void AtRepFr::SetDefaultDataFrame(AtFrame* pFrame) {
    // A data frame that is already set is kept. Otherwise the given frame is taken only while the
    // three parts together report exactly three frames; with two or four of them the call changes
    // nothing.
    if (m_pDataFrame != nullptr) return;
    CObList frames;
    CollectFrames(frames);
    if (frames.GetCount() == 3) m_pDataFrame = pFrame;
}

AtRepObj* AtRepFr::SetDataFrame(AtFrame* pFrame) {
    m_pDataFrame = pFrame;
    return this;
}

// The list runs from header to body to footer. A part that is still null, as in a frame that has
// not been read, is skipped.
void AtRepFr::CollectFrames(CObList& list) {
    for (AtFormFr* pPart : {m_pHeader, m_pBody, m_pFooter})
        if (pPart != nullptr) pPart->CollectFrames(list);
}

// The argument is ignored on purpose: whatever the caller asks for, the report as a whole stays
// shown.
void AtRepFr::SetHidden(BOOL) { AtFormFr::SetHidden(FALSE); }

// The report's own query takes the new column of each of its columns that
// the map replaces by exactly one (a placeholder bound to one column): the
// column joins the query at its end, shown. Columns that share one old
// column were placed in the query by whoever made them. The objects of the
// parts follow through the parts' own remapping.
void AtRepFr::RemapColumnsForQuery(ReportColumnFanOut& map, int) {
    ReportQueryMediator& own = *GetQueryMediator();
    AtQuery* pQuery = own.GetBoundQuery();
    if (pQuery == nullptr) return;
    // Shown and extra columns are gathered into one list before the query is changed, so the walk
    // below is not disturbed by the columns it adds.
    QMedList columns;
    own.GetColumns(columns);
    own.GetExtraColumns(columns);
    auto isListed = [](const CObList& list, const AtQCol* pColumn) {
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            if (list.GetNext(pos) == pColumn) return true;
        return false;
    };
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr; columns.GetNext(pos)) {
        std::vector<ReportQColMediator*> news;
        if (!columns.MediatorAt(pos)->FindInMap(map, news) || news.size() != 1) continue;
        ReportQColMediator* pNew = news.front();
        if (pNew == nullptr || !pNew->IsBound()) continue;
        AtQCol* pColumn = pNew->GetQCol();
        if (isListed(pQuery->GetColumnList(), pColumn) || isListed(pQuery->GetExtraColumns(), pColumn)) continue;
        // A column that another query lists stays there: two queries
        // holding one column would both delete it.
        AtQuery* pOther = pColumn->GetQuery();
        if (pOther != nullptr && pOther != pQuery &&
            (isListed(pOther->GetColumnList(), pColumn) || isListed(pOther->GetExtraColumns(), pColumn)))
            continue;
        pNew->MoveToQueryOf(own);
        own.AddColumn(*pNew, -1, FALSE, TRUE);
    }
}

// ---- templates -------------------------------------------------------------------------------------

BOOL AtRepFr::ApplyTemplateFrom(AtRepFr& current) {
    // This frame is the template and takes over the query of the current report, not the other way
    // round. The steps depend on each other: conditions go, the objects move to the other query,
    // the query changes hands, the old one is deleted, and only then do the conditions and names
    // follow.
    ReportQueryMediator& own = *GetQueryMediator();
    ReportQueryMediator& theirs = *current.GetQueryMediator();
    // Refused before anything is changed: a report cannot be its own template, and without a query
    // in the current report there is nothing for the objects to move to.
    if (&current == this || theirs.GetBoundQuery() == nullptr) return FALSE;
    m_pView = current.m_pView;
    // The template's conditions name columns of its own query; they go
    // while that query is still bound, and the current query's come along
    // with it.
    own.RemoveAllConditions();
    // Remembered here because own names the current report's query after TakeQueryOf, and the
    // template's query could then no longer be reached to be deleted. A template without a query
    // gives null, for which the move is skipped and the delete does nothing.
    AtQuery* pTemplateQuery = own.GetBoundQuery();
    if (pTemplateQuery != nullptr) {
        // A copy that never owns names the template's query while the
        // objects leave it.
        ReportQueryMediator templateQuery(own);
        ReportColumnRemap byGroupingAndType;
        MoveToQuery(theirs, templateQuery, byGroupingAndType);
    }
    own.TakeQueryOf(theirs);
    delete pTemplateQuery;
    own.MergeConditions(theirs.GetConditions());
    RebuildNameIndex();
    return TRUE;
}

void AtRepFr::TakeOldPromptObjects(CObList& objects) {
    // Ownership moves with the pointers. This list must be emptied afterwards, because the
    // destructor deletes what is left in it and would otherwise free objects the caller now holds.
    objects.AddTail(&m_oldPromptObjects);
    m_oldPromptObjects.RemoveAll();
}

void AtRepFr::KeepOldPromptObjects(CObList& objects) {
    // The reverse of TakeOldPromptObjects: the frame owns the objects from here on, and the
    // caller's list is emptied so that it cannot delete them a second time.
    m_oldPromptObjects.AddTail(&objects);
    objects.RemoveAll();
}

void AtRepFr::ReleaseContent() {
    // Naming the report itself makes RemoveDeleted delete the contents of the header, footer and
    // body; the frame and its three parts stay. The query is let go only after that, so the
    // objects are deleted while it is still bound.
    CObList all;
    all.AddTail(this);
    RemoveDeleted(all);
    GetQueryMediator()->SetQuery(nullptr);
}

void AtRepFr::ResetContentSizes() {
    CObList objects;
    CollectObjects(objects);
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;)
        static_cast<AtRepObj*>(objects.GetNext(pos))->ResetAutoSize();
}

void AtRepFr::RebindToColumns(const CObList& columns) {
    const QMedList bound = columns.IsEmpty() || dynamic_cast<ReportQColMediator*>(columns.GetHead()) != nullptr
                               ? QMedList(columns)
                               : MakeQMedList(columns);
    // The columns made from one placeholder, in the list's order: each of
    // the placeholder's objects is shown once for each of them.
    std::vector<std::unique_ptr<ReportQColMediator>> placeholders;
    ReportColumnFanOut map;
    for (POSITION pos = bound.GetHeadPosition(); pos != nullptr; bound.GetNext(pos)) {
        ReportQColMediator* pBound = bound.MediatorAt(pos);
        // Only a column that was made from a placeholder takes part; unbound mediators and columns
        // without a template are passed over and their objects stay as they are.
        AtQCol* pTemplate = pBound->IsBound() ? pBound->GetQCol()->GetTemplateColumn() : nullptr;
        if (pTemplate == nullptr) continue;
        const ReportQColMediator placeholder(pTemplate);
        // The map is keyed by address, so a lookup with a fresh mediator would never match; the
        // keys are compared by value instead. If A1 and A2 come from placeholder P and B1 from Q,
        // the result is P with A1 and A2, and Q with B1.
        const auto known = std::find_if(map.begin(), map.end(), [&](const auto& entry) { return *entry.first == placeholder; });
        if (known != map.end()) {
            known->second.push_back(pBound);
            continue;
        }
        // The keys are owned here and must live until FanOutColumns returns. They are held through
        // pointers, so their addresses stay valid in the map while the vector grows.
        placeholders.push_back(std::make_unique<ReportQColMediator>(pTemplate));
        map[placeholders.back().get()] = {pBound};
    }
    FanOutColumns(map);
}

// The objects in the parts are remapped first, and the report's own query comes last. The query
// takes only replacements that stand alone: with P replaced by A1 and A2 and Q by B1, this step
// considers B1 and leaves A1 and A2 out.
void AtRepFr::FanOutColumns(ReportColumnFanOut& map) {
    if (map.empty()) return;
    for (AtFormFr* pPart : {m_pHeader, m_pFooter, m_pBody})
        if (pPart != nullptr) pPart->RemapColumnsForQuery(map, 0);
    RemapColumnsForQuery(map, 0);
}

// Works in two steps: it first turns the request into a list of objects that really go, and then
// detaches and deletes them. The three parts and the frame are never in that list, because the
// rest of the class uses the parts without a null check; naming one of them stands for its
// contents.
BOOL AtRepFr::RemoveDeleted(const CObList& deleted) {
    CObList gathered;
    auto gather = [&gathered](AtRepObj* pObject) {
        // An object may be named directly and also be reached through its part. It is entered
        // once, since it is deleted once for each entry below.
        if (pObject != nullptr && gathered.Find(pObject) == nullptr) gathered.AddTail(pObject);
    };
    auto gatherContents = [&gather](AtFormFr& part) {
        CObList children;
        part.GetChildren(children);
        for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
            gather(static_cast<AtRepObj*>(children.GetNext(pos)));
    };
    for (POSITION pos = deleted.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = dynamic_cast<AtRepObj*>(deleted.GetNext(pos));
        if (pObject == nullptr) continue;
        if (pObject == this) {
            for (AtFormFr* pPart : {m_pHeader, m_pFooter, m_pBody}) gatherContents(*pPart);
        } else if (pObject == m_pHeader || pObject == m_pFooter || pObject == m_pBody) {
            gatherContents(*static_cast<AtFormFr*>(pObject));
        } else if (auto* pTitle = dynamic_cast<AtTitleFr*>(pObject)) {
            // A title with format role 0 stands for the object it belongs to, so the owner is
            // deleted. For a title with another role nothing is gathered and the request has no
            // effect.
            if (pTitle->GetFormatRole() == 0) gather(pTitle->GetTitleOwner());
        } else {
            gather(pObject);
        }
    }
    // The data frame may be one of the doomed objects or lie somewhere inside one. This has to be
    // found out now, while the chain of parents can still be followed; afterwards the pointer
    // would name freed memory.
    for (POSITION pos = gathered.GetHeadPosition(); pos != nullptr && m_pDataFrame != nullptr;) {
        auto* pObject = static_cast<AtRepObj*>(gathered.GetNext(pos));
        if (pObject == m_pDataFrame || m_pDataFrame->HasAncestor(dynamic_cast<AtFrame*>(pObject)))
            m_pDataFrame = nullptr;
    }
    AtFormFr::RemoveDeleted(gathered);
    for (POSITION pos = gathered.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = static_cast<AtRepObj*>(gathered.GetNext(pos));
        // The name index holds plain pointers, so the object's entries go before the object does.
        // They are found by address and not by name, which also catches an entry under a name the
        // object no longer has.
        RemoveObjectNameOf(pObject);
        delete pObject;
    }
    return FALSE;
}

void AtRepFr::MoveChildBy(AtRepObj* pObject, const SIZE& offset) {
    // Moving the body down means a taller header and a footer shorter by the same amount. With an
    // offset of 50, a header of 100 becomes 150 and a footer of 120 becomes 70, so the body keeps
    // its height. If the body's height differs from the last one laid out, the footer is left
    // alone here, because CreateFormInstance adjusts it from that difference.
    if (pObject != m_pBody) return;
    m_pHeader->SetSize(SIZE{m_pHeader->GetWidth(), m_pHeader->GetHeight() + offset.cy});
    if (m_pBody->GetHeight() == m_nLastBodyHeight)
        m_pFooter->SetSize(SIZE{m_pFooter->GetWidth(), std::max(0, m_pFooter->GetHeight() - offset.cy)});
}

// ---- formatting -------------------------------------------------------------------------------------

InRepObj* AtRepFr::FormatPage(CDC* pDC, DWORD dwKey, int nMode, InRepObj* pPrevious) {
    IPageInstanceLayout& pages = Pages();
    ReportPagingState& s = m_paging;
    // The other modes leave bFirstPage as it is: a panel to the right of the first page still
    // belongs to the first page down.
    if (nMode == FORM_PAGE_FIRST) {
        s.bFirstPage = TRUE;
        s.bRestart = FALSE;
    } else if (nMode == FORM_PAGE_NEXT_DOWN) {
        s.bFirstPage = FALSE;
    }
    // Counting goes on from the page before and not from the last page formatted, so pages may be
    // asked for out of order. This must come before the switch, which adds the step: after a page
    // with number 2 down, the next one down gets 3.
    if (pPrevious != nullptr) pages.GetPageNumbers(pPrevious, s.wPageDown, s.wPanelAcross);
    switch (nMode) {
    case FORM_PAGE_FIRST:
        s.wPageDown = 0;
        s.wPanelAcross = 0;
        s.nDownSteps = 0;
        break;
    case FORM_PAGE_NEXT_DOWN:
        ++s.nDownSteps;
        // A restart sets the page number back to 0 but leaves bFirstPage FALSE, and nDownSteps
        // keeps counting. The request is used up here, so the page after this one counts on
        // normally.
        if (s.bRestart) {
            s.wPageDown = 0;
            s.bRestart = FALSE;
        } else {
            ++s.wPageDown;
        }
        break;
    case FORM_PAGE_NEXT_ACROSS:
        ++s.wPanelAcross;
        break;
    default:
        s.nDownSteps = 0;
        break;
    }
    // The first pass assumes that more pages and panels follow and starts with no bits seen. Left
    // over from the page before, these values would exclude the wrong objects or cause a needless
    // second pass.
    s.bLastPage = FALSE;
    s.bLastPanel = FALSE;
    s.wDownSeen = 0;
    s.wAcrossSeen = 0;

    auto format = [&] { return CreateFormFrameInstance(pDC, POINT{0, 0}, dwKey, nullptr, nMode, pPrevious); };
    InRepObj* pPage = format();
    // Take page 3 of 3 with an object marked PAGE_NOT_LAST: the first pass shows it and notes the
    // bit, nothing continues below, and so bLastPage is set. The page is then dropped and
    // formatted again without the object. If no object has such a bit, the question is not asked
    // and one pass is enough.
    if (s.wDownSeen != 0 && !pages.HasMoreDown(pPage)) s.bLastPage = TRUE;
    if (s.wAcrossSeen != 0 && !pages.HasMoreAcross(pPage)) s.bLastPanel = TRUE;
    // The objects that know the last page only show once it is known: one
    // more pass with the flags as they now stand.
    if (NeedsLastPageReformat(s)) {
        pages.DeletePage(pPage);
        pPage = nullptr;
        pPage = format();
    }
    try {
        // Runs on the final page only, after a possible second pass, since the values depend on
        // the rows that ended up on it. The page still belongs to this method, so a failure has to
        // delete it.
        PostFormatPage(pPage, pDC);
    } catch (...) {
        pages.DeletePage(pPage);
        throw;
    }
    return pPage;
}

InRepObj* AtRepFr::CreateFormInstance(CDC* pDC, const POINT& position, DWORD dwRow, InRepObj*, int nPagingMode,
                                      InRepObj* pPrevious) {
    IPageInstanceLayout& pages = Pages();
    const BOOL bScreen = IsScreenLayout();
    SIZE page = GetSize();
    if (bScreen && m_pView != nullptr) {
        page = m_pView->GetClientExtent(pDC);
        // Under the two fitting zoom modes the window's extent is used for this page but not
        // remembered, so a later run without a window gets the extent seen under another zoom
        // mode.
        if (m_nZoomMode != ZOOM_FIT_WIDTH && m_nZoomMode != ZOOM_FIT_PAGE) m_screenExtent = page;
    } else if (bScreen && m_screenExtent.cx > 0 && m_screenExtent.cy > 0) {
        // No window shows the report (a run without windows): its screen
        // page is the one its last window had, which the report keeps; a
        // report that never had one takes its paper's.
        page = m_screenExtent;
    }
    InRepObj* pPage =
        pages.NewPage(*this, pDC, position, page, dwRow, m_paging.wPageDown, m_paging.wPanelAcross);
    try {
        // Content that goes on below may show only in an earlier panel of the row. The mark is
        // handed from panel to panel, so the last one still knows that pages follow and FormatPage
        // does not take it for the last page down.
        if (nPagingMode == FORM_PAGE_NEXT_ACROSS && pPrevious != nullptr && pages.HasMoreDown(pPrevious))
            pages.SetMoreDown(pPage);

        // Parts sized to the room the page gives take its width, and keep
        // their modes: a part fixed here would keep the width of the first
        // page ever formatted (in screen layout, a window not laid out yet)
        // whatever room later pages give.
        for (AtFormFr* pPart : {m_pHeader, m_pFooter, m_pBody})
            if (pPart->GetHorizontalMode() == SIZE_MODE_PARENT) pPart->SetWidthOnly(page.cx);
        const BOOL bShowHidden = ShowsHiddenObjects();
        auto shown = [&](AtRepObj& part) {
            // The condition is given the address of a copy, so the row used for the rest of the
            // layout cannot change through it.
            DWORD dwKey = dwRow;
            return bShowHidden || !(part.IsHidden() || part.IsConditionallyHidden(&dwKey));
        };
        const int nHeader = !bScreen && shown(*m_pHeader) ? m_pHeader->GetHeight() : 0;
        // A body height other than the last one laid out means that the body was resized in
        // between, and the footer makes up for it. With a last height of 2000, a body of 2100
        // turns a footer of 250 into 150, and a body of 1900 turns it into 350. A difference
        // larger than the footer leaves the footer as it is, and a last height of 0 means there is
        // nothing to compare with.
        if (!bScreen && m_pBody->GetHeight() != m_nLastBodyHeight && m_nLastBodyHeight != 0) {
            const int nDifference = m_pBody->GetHeight() - m_nLastBodyHeight;
            if (nDifference <= m_pFooter->GetHeight())
                m_pFooter->SetHeightOnly(std::max(0, m_pFooter->GetHeight() - nDifference));
        }
        int nFooter = 0;
        if (!bScreen && shown(*m_pFooter)) {
            nFooter = m_pFooter->GetHeight();
            // The footer would reach into the header, so it starts right below the header and gets
            // what is left. With a page of 1000, a header of 700 and a footer of 400, it is placed
            // at 700 with a height of 300. nFooter stays 400, and the body's height below is then
            // held at 0.
            if (page.cy - nFooter < nHeader) {
                SetChildOffset(m_pFooter, SIZE{0, nHeader});
                m_pFooter->SetHeightOnly(std::max(0, static_cast<int>(page.cy) - nHeader));
            } else {
                SetChildOffset(m_pFooter, SIZE{0, page.cy - nFooter});
            }
        }
        // The body gets whatever the two bands leave: a page of 2286 with a header of 200 and a
        // footer of 150 gives 1936. In screen layout both bands count as 0 and the body fills the
        // window.
        const int nBody = std::max(0, static_cast<int>(page.cy) - nFooter - nHeader);
        SetChildOffset(m_pBody, SIZE{0, nHeader});
        m_pBody->SetHeightOnly(nBody);
        // Recorded in screen layout as well, so that changing from screen to pages does not look
        // like a resized body and alter the footer.
        if (nBody != m_nLastBodyHeight) m_nLastBodyHeight = nBody;

        LayOutChildren(pDC, pPage, nPagingMode, pPrevious);
    } catch (...) {
        pages.DeletePage(pPage);
        throw;
    }
    return pPage;
}

void AtRepFr::PostFormatPage(InRepObj* pPage, CDC* pDC) {
    IPageInstanceLayout& pages = Pages();
    // The page's highest row walks every instance of the page: it is found
    // only for a report that shows report values.
    DWORD dwHighest = 0;
    BOOL bAboveZero = FALSE;
    bool bHighestFound = false;
    CObList objects;
    CollectObjects(objects);
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = static_cast<AtRepObj*>(objects.GetNext(pos));
        if (!pObject->HasReportValueSegment()) continue;
        // A flag of its own is needed, because FALSE in bAboveZero is also a valid answer and
        // cannot tell whether the search has been made.
        if (!bHighestFound) {
            bAboveZero = pages.GetHighestKey(pPage, dwHighest);
            bHighestFound = true;
        }
        pages.RefreshReportValues(pPage, *pObject, pDC, dwHighest, bAboveZero);
    }
}

BOOL AtRepFr::ShowsPageCount() {
    CObList objects;
    CollectObjects(objects);
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        auto* pText = dynamic_cast<AtTextFr*>(static_cast<AtRepObj*>(objects.GetNext(pos)));
        if (pText == nullptr) continue;
        for (POSITION at = pText->GetSegments().GetHeadPosition(); at != nullptr;) {
            auto* pSystem = dynamic_cast<AtTextSys*>(pText->GetSegments().GetNext(at));
            if (pSystem != nullptr && pSystem->GetKind() == IDS_SYS_PAGE_COUNT) return TRUE;
        }
    }
    return FALSE;
}

// ---- page settings ----------------------------------------------------------------------------------

void AtRepFr::SetZoom(int nMode, int nPercent) {
    m_nZoomMode = nMode;
    // Held to 20 to 200 percent: 10 becomes 20 and 500 becomes 200. The mode is taken as given.
    m_nZoomPercent = std::clamp(nPercent, 20, 200);
}

int AtRepFr::GetMargin(int nSide) const {
    switch (nSide) {
    case MARGIN_TOP:
        return m_margins[1];
    case MARGIN_BOTTOM:
        return m_margins[3];
    case MARGIN_LEFT:
        return m_margins[0];
    default:
        return m_margins[2];
    }
}

void AtRepFr::SetMargin(int nSide, int nValue) {
    // Turns the side number into a place in m_margins, which is ordered left, top, right, bottom:
    // side 0 goes to place 1 and side 3 to place 2. It must match the cases in GetMargin. A number
    // outside 0 to 3 would read past this table and is refused.
    static constexpr int kIndex[4] = {1, 3, 0, 2};
    if (nSide < 0 || nSide > 3) return;
    m_margins[kIndex[nSide]] = nValue;
    SizeToPage();
}

void AtRepFr::SetMargins(const RECT& margins) {
    m_margins[0] = margins.left;
    m_margins[1] = margins.top;
    m_margins[2] = margins.right;
    m_margins[3] = margins.bottom;
    SizeToPage();
}

void AtRepFr::StorePageSize(const SIZE& size) {
    // Setting the same size again keeps the paper code found for it. A new size puts the code back
    // to 0, "not looked up yet", for DeterminePaperCode. The frame itself is not resized here;
    // SetPageSize does that as well.
    if (size.cx == m_pageSize.cx && size.cy == m_pageSize.cy) return;
    m_pageSize = size;
    m_nPaperCode = 0;
}

void AtRepFr::FixQueryColumns() {
    std::vector<AtQuery*> fixed;
    PreOrderReportObjectIter objects(this);
    for (objects.First(); !objects.IsDone(); objects.Next()) {
        ReportQueryMediator* pMediator = objects.CurrentItem()->GetQueryMediator();
        AtQuery* pQuery = pMediator != nullptr ? pMediator->GetBoundQuery() : nullptr;
        // Several objects can share one query, so the queries already dealt with are remembered
        // and a shared one is fixed once.
        if (pQuery == nullptr || std::find(fixed.begin(), fixed.end(), pQuery) != fixed.end()) continue;
        fixed.push_back(pQuery);
        pMediator->SetColumnListFixed(TRUE);
    }
}

void AtRepFr::DeterminePaperCode(const std::function<int(int, int)>& findPaper) {
    if (m_nPaperCode != 0 || m_pageSize.cx <= 0 || m_pageSize.cy <= 0 || !findPaper) return;
    const int nCode = findPaper(m_pageSize.cx, m_pageSize.cy);
    // A paper that was not found is kept as -1 and not as 0, so that the search is not repeated on
    // the next call. In a stored report -1 becomes 0, and the search is made anew after reading.
    m_nPaperCode = nCode > 0 ? nCode : -1;
}

void AtRepFr::SetPageSize(const SIZE& size) {
    StorePageSize(size);
    SizeToPage();
}

void AtRepFr::SizeToPage() {
    // The frame covers the page without its margins: 2159 x 2794 with margins of 318 and 254 gives
    // 1523 x 2286. Margins wider than the page, or a page size of 0 x 0, give 0 and no negative
    // size.
    SetSize(SIZE{std::max<LONG>(0, m_pageSize.cx - m_margins[0] - m_margins[2]),
                 std::max<LONG>(0, m_pageSize.cy - m_margins[1] - m_margins[3])});
}

BMPLib* AtRepFr::GetPictureLibrary() {
    // A report read from a file without a library gets an empty one.
    if (m_pPictureLibrary == nullptr) m_pPictureLibrary = new BMPLib;
    return m_pPictureLibrary;
}

// ---- report columns ---------------------------------------------------------------------------------

void AtRepFr::FormatReportColumns(CString& text, const CObList& columns) {
    const long nCount = static_cast<long>(columns.GetCount());
    std::string out;
    // For three columns this field holds 490 and the next one 3. The reader goes by the count
    // alone.
    AppendField(out, std::to_string(nCount * 150 + 40), kNumberField);
    AppendField(out, std::to_string(nCount), kNumberField);
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        const auto* pColumn = static_cast<const ReportColumn*>(columns.GetNext(pos));
        AppendField(out, std::to_string(static_cast<long>(pColumn->GetCatalogId().GetSerial())), kNumberField);
        // A longer name is cut: it would push every later field out of place.
        AppendField(out, pColumn->GetName().GetString(), kNameField);
        AppendField(out, std::to_string(pColumn->GetDataType()), kNumberField);
    }
    text = out.c_str();
}

void AtRepFr::ParseReportColumns(const CString& text, CObList& columns) {
    const std::string in = text.GetString();
    // The position moves on with each field taken, so the fields have to be read in exactly the
    // order in which FormatReportColumns writes them, including the first one that is not used.
    size_t at = 0;
    TakeField(in, at, kNumberField);  // not the real length: ignored
    const long nCount = NumberOf(TakeField(in, at, kNumberField));
    // A text with fewer records than its count still yields the count's
    // records (the missing ones empty); a damaged count is held to the most
    // columns a report can have.
    const long nRecords = std::clamp(nCount, 0L, kMostReportColumns);
    for (long i = 0; i < nRecords; ++i) {
        const long nId = NumberOf(TakeField(in, at, kNumberField));
        const std::string name = TakeField(in, at, kNameField);
        const long nNumber = NumberOf(TakeField(in, at, kNumberField));
        // Adding at the head turns the order round: a text with A, B, C yields the list C, B, A.
        // The new objects belong to the caller, who has to delete them.
        columns.AddHead(new ReportColumn(CatListID(static_cast<DWORD>(nId)), CString(name.c_str()),
                                         static_cast<int>(nNumber)));
    }
}

void AtRepFr::BuildReportColumns(CObList& columns) {
    // The report's own column list takes precedence over the query's columns. Either way new
    // objects are added to the list, so callers such as ReportColumnsText delete what they get
    // without touching the report.
    if (!m_reportColumns.IsEmpty()) {
        for (POSITION pos = m_reportColumns.GetHeadPosition(); pos != nullptr;)
            columns.AddTail(new ReportColumn(*static_cast<const ReportColumn*>(m_reportColumns.GetNext(pos))));
        return;
    }
    ReportQueryMediator* pMediator = FindQueryMediator();
    AtQuery* pQuery = pMediator != nullptr ? pMediator->GetQuery() : nullptr;
    if (pQuery == nullptr) return;
    CObList queryColumns;
    pQuery->GetReportColumns(queryColumns);
    for (POSITION pos = queryColumns.GetHeadPosition(); pos != nullptr;)
        if (auto* pColumn = dynamic_cast<AtQCol*>(queryColumns.GetNext(pos))) columns.AddTail(MakeReportColumn(*pColumn));
}

CString AtRepFr::ReportColumnsText() {
    CObList columns;
    BuildReportColumns(columns);
    CString text;
    FormatReportColumns(text, columns);
    DeleteListObjects(columns);
    return text;
}

BOOL AtRepFr::HasReportColumn(const CString& name) {
    CObList columns;
    BuildReportColumns(columns);
    BOOL bFound = FALSE;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr && !bFound;)
        bFound = static_cast<const ReportColumn*>(columns.GetNext(pos))->NameEquals(name);
    DeleteListObjects(columns);
    return bFound;
}

void AtRepFr::RemoveColumnsAndDrillFilter(const CObList& columns) {
    auto usesColumn = [&](const ReportColumn* pLink) {
        // A drill path may have no drill column; a null one matches nothing.
        if (pLink == nullptr) return false;
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
            const auto* pColumn = dynamic_cast<const AtQCol*>(columns.GetNext(pos));
            if (pColumn != nullptr && pLink->MatchesQueryColumn(*pColumn)) return true;
        }
        return false;
    };
    DeleteListObjectsWhere(m_drillPaths, [&](CObject* p) {
        const auto* pPath = static_cast<const DrillDownPath*>(p);
        // A drill path is of use only with its columns complete, so it goes when its drill column
        // or any one of its linked columns is removed.
        if (usesColumn(pPath->GetDrillColumn())) return true;
        const CObList& links = pPath->GetLinkedColumns();
        for (POSITION pos = links.GetHeadPosition(); pos != nullptr;)
            if (usesColumn(static_cast<const ReportColumn*>(links.GetNext(pos)))) return true;
        return false;
    });
    DeleteListObjectsWhere(m_reportColumns, [&](CObject* p) { return usesColumn(static_cast<const ReportColumn*>(p)); });
    ReportQueryMediator* pMediator = FindQueryMediator();
    AtQuery* pQuery = pMediator != nullptr ? pMediator->GetQuery() : nullptr;
    const auto* pFilter = pQuery != nullptr ? dynamic_cast<const DrillFilter*>(pQuery->GetDrillFilter()) : nullptr;
    if (pFilter == nullptr) return;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        const auto* pColumn = dynamic_cast<const AtQCol*>(columns.GetNext(pos));
        if (pColumn == nullptr || !pFilter->IsColumnFiltered(*pColumn)) continue;
        // The filter would refer to a column the query no longer has.
        pQuery->SetDrillFilter(nullptr);
        ZelMessageBoxById(IDS_DRILL_FILTER_REMOVED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
}

// ---- name index -------------------------------------------------------------------------------------

BOOL AtRepFr::RegisterName(AtRepObj* pObject, const CString& name) {
    const std::string key = (name.IsEmpty() ? pObject->GetName() : name).GetString();
    // An existing entry is never replaced: FALSE tells the caller that the name is taken, and the
    // earlier object keeps it. An object can be registered under more than one name, since the
    // given name need not be its own.
    return m_names.emplace(key, pObject).second ? TRUE : FALSE;
}

AtRepObj* AtRepFr::FindByName(const CString& name) const {
    const auto it = m_names.find(std::string(name.GetString()));
    return it != m_names.end() ? it->second : nullptr;
}

AtRepObj* AtRepFr::RemoveName(const CString& name) {
    const auto it = m_names.find(std::string(name.GetString()));
    if (it == m_names.end()) return nullptr;
    AtRepObj* pObject = it->second;
    m_names.erase(it);
    return pObject;
}

void AtRepFr::RemoveObjectNameOf(AtRepObj* pObject) {
    // Walks the whole index because an object may stand under several names. Erasing makes the
    // current position invalid, so the walk goes on from the one that erase returns.
    for (auto it = m_names.begin(); it != m_names.end();)
        it = it->second == pObject ? m_names.erase(it) : std::next(it);
}

void AtRepFr::RebuildNameIndex() {
    m_names.clear();
    CObList objects;
    CollectObjects(objects);
    for (POSITION pos = objects.GetTailPosition(); pos != nullptr;) {
        auto* pObject = static_cast<AtRepObj*>(objects.GetPrev(pos));
        if (pObject == this) continue;
        // The walk runs from the end, so of two objects with the same name the later one in the
        // list keeps it and the earlier one is renamed. Objects without a name get one here, which
        // lets the whole tree be found by name afterwards.
        if (pObject->GetName().IsEmpty() || FindByName(pObject->GetName()) != nullptr)
            pObject->SetName(pObject->MakeUniqueName(pObject->GetName(), CString()));
        RegisterName(pObject, CString());
    }
}

// ---- stored form ------------------------------------------------------------------------------------

void AtRepFr::PurgePrompts() {
    // A catalog prompt that nothing of the query uses any longer, and a
    // prompt under the placeholder name, are not stored with the report:
    // the text frames that show them get literal segments instead.
    AtQuery* pQuery = GetQueryMediator()->GetBoundQuery();
    AtPromptHolder::List* pHolders = pQuery != nullptr ? PromptHoldersOf(*pQuery) : nullptr;
    if (pHolders == nullptr || pHolders->IsEmpty()) return;
    AtQueryPromptOwner owner(*pQuery);
    PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
    CObList purged;
    for (POSITION pos = pHolders->GetHeadPosition(); pos != nullptr;) {
        AtPrompt* pPrompt = pHolders->GetNext(pos)->Get();
        if (pPrompt == nullptr) continue;
        const CString name = pPrompt->GetName();
        BOOL bPurge = name == "~~~~~~~~";
        // For names that begin with a backslash the usage alone decides: an empty usage text means
        // that nothing needs the prompt. Other prompts go only under the placeholder name.
        if (name.Left(1) == "\\") {
            CString usage;
            manager.GetPromptUsage(name, usage);
            bPurge = usage.IsEmpty();
        }
        if (bPurge) purged.AddTail(pPrompt);
    }
    // The list only borrows the prompts, so it is not deleted here; they stay with the query's
    // holders.
    if (!purged.IsEmpty()) RemovePromptSegments(purged);
}

void AtRepFr::AdoptParts(AtFormFr* pHeader, AtFormFr* pFooter, AtFormFr* pBody) {
    m_pHeader = pHeader;
    m_pFooter = pFooter;
    m_pBody = pBody;
}

void AtRepFr::Serialize(MFCArchive& ar) {
    AtFormFr::Serialize(ar);
    const BOOL bUndo = GetArchiveMode() == ZEL_ARCHIVE_UNDO;
    if (ar.IsStoring()) {
        ar.WriteUInt16(m_bFullWidth ? 1u : 0u);
        // Purging changes the text frames of the live report. A snapshot for undo must leave the
        // report as it is and therefore skips it.
        if (!bUndo) PurgePrompts();
        ar.WriteUInt16(static_cast<UINT>(m_options[0]));
        ar.WriteUInt16(static_cast<UINT>(m_options[1]));
        ar.WriteUInt16(m_bPortrait ? 1u : 0u);
        ar.WriteUInt16(static_cast<UINT>(m_options[2]));
        ar.WriteWord(static_cast<SHORT>(m_nZoomPercent));
        ar.WriteWord(static_cast<SHORT>(m_nZoomMode));
        ar.WriteObject(m_pDataFrame);
        ar.WriteString(m_firstText);
        ar.WriteString(m_secondText);
        ar.WriteRect16(RECT{m_margins[0], m_margins[1], m_margins[2], m_margins[3]});
        ar.WriteObject(m_pHeader);
        ar.WriteObject(m_pFooter);
        ar.WriteObject(m_pBody);
        if (bUndo) {
            // A snapshot lives only inside the running program, so the library and the view are
            // named by address. A stored report gets the library itself and no view, since a
            // window's address means nothing in a file.
            ar.WriteRawPointer(m_pPictureLibrary);
            ar.WriteRawPointer(m_pView);
        } else {
            ar.WriteObject(m_pPictureLibrary);
        }
        WriteOwnedObList(ar, &m_drillPaths);
        ar.WriteUInt16(m_bDrillOption ? 1u : 0u);
        ar.WriteDWord(static_cast<LONG>(m_pageSize.cx));
        ar.WriteDWord(static_cast<LONG>(m_pageSize.cy));
        ar.WriteWord(static_cast<SHORT>(bUndo || m_nPaperCode != -1 ? m_nPaperCode : 0));
        ar.WriteDWord(static_cast<LONG>(m_screenExtent.cx));
        ar.WriteDWord(static_cast<LONG>(m_screenExtent.cy));
        ar.WriteUInt16(m_bFollowsPrinter ? 1u : 0u);
        return;
    }

    // Everything is read before the frame changes; what the frame would own
    // is freed when the stream ends early.
    CObList oldHolders;
    CObList oldPrompts;
    CObList* pDrillPaths = nullptr;
    std::unique_ptr<AtQuery> pOldQuery;
    std::unique_ptr<BMPLib> pLibrary;
    // Holds references, so it sees the lists as they stand when the method ends. On an exception
    // it frees what was read; on success the objects have moved to the frame and it deletes only
    // the empty drill path list. The third member refers to the pointer because the list is made
    // later.
    struct FreeLists {
        CObList& a;
        CObList& b;
        CObList*& c;
        ~FreeLists() {
            DeleteListObjects(a);
            DeleteListObjects(b);
            if (c != nullptr) DeleteListObjects(*c);
            delete c;
        }
    } freeLists{oldHolders, oldPrompts, pDrillPaths};

    // Fields that came or went with a build are read only for files that have them, at the place
    // where they were written. One wrong gate would shift everything after it, so a change to the
    // storing branch needs a matching gate here.
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_REPORT_NO_OLD_HOLDERS)) SerializeObList(ar, oldHolders, TRUE);
    UINT nFullWidth = 0;
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_REPORT_FULL_WIDTH)) nFullWidth = ar.ReadUInt16();
    LONG options[3] = {0, 0, 0};
    options[0] = static_cast<LONG>(ar.ReadUInt16());
    options[1] = static_cast<LONG>(ar.ReadUInt16());
    const UINT nPortrait = ar.ReadUInt16();
    options[2] = static_cast<LONG>(ar.ReadUInt16());
    SHORT nZoomPercent = 0;
    SHORT nZoomMode = 0;
    ar.ReadWord(nZoomPercent);
    ar.ReadWord(nZoomMode);
    AtFrame* pDataFrame = ReadTypedObject<AtFrame>(ar);
    const CString first = ar.ReadString();
    const CString second = ar.ReadString();
    RECT margins{};
    ar.ReadRect16(margins);
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_REPORT_QUERY_IN_MEDIATOR)) pOldQuery.reset(ReadTypedOwnedObject<AtQuery>(ar));
    AtFormFr* pHeader = ReadTypedObject<AtFormFr>(ar);
    AtFormFr* pFooter = ReadTypedObject<AtFormFr>(ar);
    AtFormFr* pBody = ReadTypedObject<AtFormFr>(ar);
    // A file holds no view, so the frame keeps the one it already has; only a snapshot replaces
    // it.
    IReportViewState* pView = m_pView;
    // An undo snapshot names the library that the snapshot's report keeps
    // alive; the frame read from it takes the library over.
    BMPLib* pSnapshotLibrary = nullptr;
    if (bUndo) {
        pSnapshotLibrary = static_cast<BMPLib*>(static_cast<CObject*>(ar.ReadRawPointer()));
        pView = static_cast<IReportViewState*>(ar.ReadRawPointer());
    } else {
        std::unique_ptr<CObject> pRead(ar.ReadOwnedObject());
        if (pRead != nullptr) {
            auto* pTyped = dynamic_cast<BMPLib*>(pRead.get());
            // The object is still owned by pRead at this point, so one of the wrong class is freed
            // when the exception leaves. It is released only after the check has passed.
            if (pTyped == nullptr) AfxThrowArchiveException(CArchiveException::badClass);
            pRead.release();
            pLibrary.reset(pTyped);
        }
    }
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_REPORT_DRILL_PATHS)) ReadOwnedObList(ar, pDrillPaths, TRUE, RUNTIME_CLASS(DrillDownPath));
    // Reports older than the option behave as if it were switched on.
    UINT nDrillOption = 1;
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_REPORT_DRILL_OPTION)) nDrillOption = ar.ReadUInt16();
    auto readSize = [&ar] {
        LONG cx = 0;
        LONG cy = 0;
        ar.ReadDWord(cx);
        ar.ReadDWord(cy);
        return SIZE{cx, cy};
    };
    SIZE pageSize{2159, 2794};  // US Letter
    int nPaperCode = 1;
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_REPORT_PAGE_SIZE)) {
        pageSize = readSize();
        if (!IsStoredPageSize(pageSize)) AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
        SHORT nCode = 0;
        ar.ReadWord(nCode);
        nPaperCode = nCode;
    }
    SIZE screenExtent{0, 0};
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_REPORT_SCREEN_EXTENT)) screenExtent = readSize();
    UINT nFollows = 0;
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_REPORT_FOLLOWS_PRINTER)) nFollows = ar.ReadUInt16();
    const bool bOldPrompts = !IsFileBuildOlderThan(ar, ZEL_BUILD_REPORT_OLD_PROMPTS_FIRST) &&
                             IsFileBuildOlderThan(ar, ZEL_BUILD_REPORT_OLD_PROMPTS_END);
    if (bOldPrompts) SerializeObList(ar, oldPrompts, TRUE);

    // The three parts must be three of this frame's own children.
    for (AtFormFr* pPart : {pHeader, pFooter, pBody})
        if (pPart == nullptr || FindEntry(pPart) == nullptr) AfxThrowArchiveException(CArchiveException::badIndex);
    // The three must also differ from one another: one frame used as both header and body would be
    // given two offsets and two heights during layout.
    if (pHeader == pFooter || pHeader == pBody || pFooter == pBody)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // A data frame outside this report is forgotten and the report is still read, unlike a wrong
    // part, without which no page could be laid out.
    if (pDataFrame != nullptr && !pDataFrame->HasAncestor(this)) pDataFrame = nullptr;
    // The report's reader hands the old prompt lists to the report's query.
    KeepOldPromptObjects(oldHolders);
    KeepOldPromptObjects(oldPrompts);

    m_bFullWidth = nFullWidth != 0;
    std::copy(std::begin(options), std::end(options), m_options);
    m_bPortrait = nPortrait != 0;
    m_nZoomPercent = nZoomPercent;
    m_nZoomMode = nZoomMode;
    m_pDataFrame = pDataFrame;
    m_firstText = first;
    m_secondText = second;
    m_margins[0] = margins.left;
    m_margins[1] = margins.top;
    m_margins[2] = margins.right;
    m_margins[3] = margins.bottom;
    AdoptParts(pHeader, pFooter, pBody);
    m_pView = pView;
    BMPLib* pNewLibrary = bUndo ? pSnapshotLibrary : pLibrary.release();
    // A snapshot can name the very library the frame already holds; deleting it would leave the
    // frame with a freed one, so the two addresses are compared first.
    if (pNewLibrary != m_pPictureLibrary) delete m_pPictureLibrary;
    m_pPictureLibrary = pNewLibrary;
    // Pictures read from the file hand the library entries their records
    // made over to the report's library.
    if (!bUndo && m_pPictureLibrary != nullptr) {
        // Not needed for undo: a picture read from a snapshot names its entry by address and owns
        // none. It has to wait until the frame has its library, which takes the entries over.
        CObList objects;
        CollectObjects(objects);
        for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;)
            if (auto* pPicture = dynamic_cast<AtRepBMP*>(static_cast<CObject*>(objects.GetNext(pos))))
                pPicture->JoinLibrary(*m_pPictureLibrary);
    }
    if (pDrillPaths != nullptr) {
        // The paths read replace the old ones. The pointers are copied over and the list that was
        // read is emptied, so that the clean-up at the end frees just the list and not the paths.
        DeleteListObjects(m_drillPaths);
        m_drillPaths.AddTail(pDrillPaths);
        pDrillPaths->RemoveAll();
    }
    m_bDrillOption = nDrillOption != 0;
    m_pageSize = pageSize;
    m_nPaperCode = nPaperCode;
    m_screenExtent = screenExtent;
    m_bFollowsPrinter = nFollows != 0;

    if (pOldQuery != nullptr) BindQuery(pOldQuery.release());
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_REPORT_LINKED_MEDIATORS)) {
        CObList objects;
        CollectObjects(objects);
        for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
            auto* pObject = static_cast<AtRepObj*>(objects.GetNext(pos));
            pObject->GetQueryMediator()->SetReportObject(pObject);
        }
    }
    // An index that already has entries is kept, because building it anew could rename objects.
    if (m_names.empty()) RebuildNameIndex();
}
