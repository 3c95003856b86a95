/*
 * Opens the query editor for the queries that belong to the selection, a menu entry, a chosen
 * object or a frame, and answers which of its commands are enabled. QueryChainOf is the common
 * step: it turns a layout object into the list of queries the host's EditQuery gets, outermost
 * first. RunQueryEditCommand is the entry for commands and branches to the numbered menu, the
 * chooser or the selection. BuildQueryMenu and RunQueryMenuItem belong together, since the entry's
 * text is what leads back to the object. The subreport functions check or create a frame's own
 * query before they open the same editor.
 */
#include "view/commands/QueryEditCommands.h"

#include "view/ViewCommandTarget.h"
#include "view/commands/ViewQueryHost.h"

#include "layout/model/AtFrame.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtRepObj.h"
#include "query/mediators/QMedList.h"

#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <algorithm>
#include <cstdio>

namespace viewcmd {
namespace {

// Of several selected objects the first one decides; without a selection the report itself stands
// in.
AtRepObj* SelectedOrReport(const ViewCommandTarget& target) {
    const std::vector<AtRepObj*> selected = target.SelectedObjects();
    return selected.empty() ? static_cast<AtRepObj*>(&target.Report()) : selected.front();
}

// The queries of the object and the objects above it, the outermost first.
QueryNameList QueryChainOf(AtRepObj& object) {
    QueryNameList chain;
    // An object without a query mediator of its own gives an empty chain, which the callers treat
    // as nothing to edit.
    if (ReportQueryMediator* pOwn = object.GetQueryMediator()) pOwn->CollectQueriesAbove(chain);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

bool IsCrosstabReport(const ViewCommandTarget& target) {
    ReportQueryMediator* pFrame = target.Report().GetQueryMediator();
    return pFrame != nullptr && pFrame->GetBoundQuery() != nullptr && pFrame->IsXtabQuery();
}

// Every selected object resolves to the same query mediator (a null one
// after a non-null one differs); true with nothing selected.
bool SelectionHasOneQuery(const ViewCommandTarget& target) {
    ReportQueryMediator* pFirst = nullptr;
    for (AtRepObj* pObject : target.SelectedObjects()) {
        ReportQueryMediator* p = pObject->FindQueryMediator();
        // Null mediators at the start are passed over: null, A, A counts as one query, while A,
        // null does not.
        if (pFirst == nullptr)
            pFirst = p;
        else if (p != pFirst)
            return false;
    }
    return true;
}

int RunEditQuery(const ViewCommandTarget& target, IViewQueryHost& host, int nStartPage) {
    QueryNameList chain;
    GetSelectedQueries(target, chain);
    // No query means no dialog, and the caller gets the same answer as for a cancelled one.
    if (chain.empty()) return IDCANCEL;
    return host.EditQuery(chain, nStartPage, nullptr);
}

// The item text without its numbered prefix ("&1 ", "1&0 "): what follows
// the first blank.
CString NameOfMenuText(const CString& text) {
    // "&1 Orders by month" has its first blank at 2 and gives "Orders by month"; later blanks
    // belong to the name. A text without a blank gives an empty name.
    const int nBlank = text.Find(' ');
    return nBlank < 0 ? CString() : text.Mid(nBlank + 1);
}

void RunQueryMenuItem(const ViewCommandTarget& target, IViewQueryHost& host, const CString& menuText) {
    const CString name = NameOfMenuText(menuText);
    AtRepFr& report = target.Report();
    AtRepObj* pObject = report.FindByName(name);
    // The report's entry may carry a text from the string table instead of an object name. It is
    // tried only after FindByName, so an object of that name comes first.
    if (pObject == nullptr && name == ZelGetString(IDS_REPORT_FRAME_QUERY_NAME)) pObject = &report;
    if (pObject == nullptr) return;
    const QueryNameList chain = QueryChainOf(*pObject);
    if (chain.empty()) return;
    host.EditQuery(chain, 0, pObject->GetDataFrame());
}

void RunChooseQuery(IViewQueryHost& host) {
    AtRepObj* pChosen = host.ChooseReportQuery();
    if (pChosen == nullptr) return;
    const QueryNameList chain = QueryChainOf(*pChosen);
    if (chain.empty()) return;
    host.EditQuery(chain, 0, nullptr);
}

}  // namespace

ReportQueryMediator* GetSelectedQueries(const ViewCommandTarget& target, QueryNameList& chain) {
    AtRepObj* pObject = SelectedOrReport(target);
    // The chain starts from the object's GetQueryMediator, the result comes from
    // FindQueryMediator. A non-null result therefore does not promise a chain with entries.
    chain = QueryChainOf(*pObject);
    return pObject->FindQueryMediator();
}

ReportQueryMediator* GetSelectedQueryFrame(const ViewCommandTarget& target) {
    QueryNameList chain;
    return GetSelectedQueries(target, chain);
}

QueryNameList CollectQueryUsers(const ViewCommandTarget& target) {
    QueryNameList users;
    ReportQueryMediator::CollectQueriesBelow(&target.Report(), users);
    return users;
}

// Collects the report's queries anew on each call and stores nothing, so the answer follows the
// present layout.
bool HasQueriesMenu(const ViewCommandTarget& target) { return CollectQueryUsers(target).size() >= 2; }

std::vector<QueryMenuItem> BuildQueryMenu(const ViewCommandTarget& target) {
    QueryNameList entries;
    if (target.HasSelection()) {
        GetSelectedQueries(target, entries);
        // The selected object's own query first, the report's last.
        std::reverse(entries.begin(), entries.end());
    } else {
        entries = CollectQueryUsers(target);
    }
    std::vector<QueryMenuItem> items;
    // Both ends of the command range are usable, hence the + 1. Queries beyond it get no entry,
    // since their numbers would run past kQueryMenuLast.
    const size_t n = std::min<size_t>(entries.size(), kQueryMenuLast - kQueryMenuFirst + 1);
    for (size_t j = 0; j < n; ++j) {
        char prefix[48];
        // The tenth puts its accelerator on the second digit of 10.
        if (j + 1 < 10)
            std::snprintf(prefix, sizeof prefix, "&%zu ", j + 1);
        else
            std::snprintf(prefix, sizeof prefix, "%zu&%zu ", (j + 1) / 10, (j + 1) % 10);
        // Entry 3 reads "&3 name" and entry 12 "1&2 name". The prefix must hold exactly one blank,
        // at its end, because NameOfMenuText cuts at the first one to get the name back.
        items.push_back({static_cast<UINT>(kQueryMenuFirst + j), CString(prefix) + entries[j].first});
    }
    return items;
}

bool IsQueryEditCommand(UINT nCommand) {
    switch (nCommand) {
        case kQueryEdit:
        case kQueryEditItem:
        case kQuerySortPage:
        case kQueryFilterPage:
        case kQueryFilterPageAlt:
        case kQueryAccessPage:
        case kQueryProfilePage:
        case kChooseQuery:
        case kQueryDataPage:
            return true;
        default:
            // The numbered menu entries have no constants of their own and are known by their
            // range alone.
            return nCommand >= kQueryMenuFirst && nCommand <= kQueryMenuLast;
    }
}

bool IsQueryEditCommandEnabled(UINT nCommand, const ViewCommandTarget& target) {
    const bool bEdit = target.Document().IsLayoutEditAllowed() != FALSE;
    switch (nCommand) {
        case kQuerySortPage:
        case kQueryFilterPage:
        case kQueryFilterPageAlt:
            return bEdit && SelectionHasOneQuery(target);
        case kChooseQuery:
            return bEdit && !CollectQueryUsers(target).empty();
        // These two pages can be opened even where the document allows no layout edit.
        case kQueryAccessPage:
        case kQueryProfilePage:
            return true;
        // Numbers that are no query command end up here as well, so this answer means something
        // only for those IsQueryEditCommand accepts.
        default:
            return bEdit;
    }
}

int QueryStartPage(UINT nCommand, const ViewCommandTarget& target) {
    const bool bCrosstab = IsCrosstabReport(target);
    switch (nCommand) {
        case kQueryEdit:
        case kQueryEditItem:
            return kQueryPageLast;
        case kQuerySortPage:
            return 1;
        case kQueryFilterPage:
        case kQueryFilterPageAlt:
            // In a crosstab report the pages from the filter on come one place earlier, while the
            // sort page is 1 in both kinds.
            return bCrosstab ? 2 : 3;
        case kQueryAccessPage:
            return bCrosstab ? 3 : 4;
        case kQueryProfilePage:
            return bCrosstab ? 4 : 5;
        default:
            return 0;
    }
}

void RunQueryEditCommand(UINT nCommand, const ViewCommandTarget& target, IViewQueryHost& host,
                         const CString& menuText) {
    // Lives until the function returns, so it spans the early returns and the dialogs opened
    // below.
    ViewFeatureScope feature(host, viewfeature::kQueryEdit);
    if (nCommand >= kQueryMenuFirst && nCommand <= kQueryMenuLast) {
        RunQueryMenuItem(target, host, menuText);
        return;
    }
    if (nCommand == kChooseQuery) {
        RunChooseQuery(host);
        return;
    }
    RunEditQuery(target, host, QueryStartPage(nCommand, target));
    // A report the governor keeps from layout changes is not marked changed
    // by a look at its profile.
    if (nCommand == kQueryProfilePage && !target.Document().IsLayoutEditAllowed())
        target.Document().SetModifiedFlag(FALSE);
}

BOOL DefineFrameQuery(const ViewCommandTarget& target, IViewQueryHost& host, AtFrame* pFrame) {
    if (pFrame == nullptr) return FALSE;
    ReportQueryMediator* pOwn = pFrame->GetQueryMediator();
    if (pOwn == nullptr) return FALSE;
    // Created only when the frame has none, and before the chain is collected for the dialog. An
    // existing query is edited as it is.
    if (pOwn->GetBoundQuery() == nullptr) pOwn->CreatePowerQuery(host.IsTemplate());
    const QueryNameList chain = QueryChainOf(*pFrame);
    (void)target;
    // The snapshot flag and the frame's name are touched only after OK.
    if (host.EditQuery(chain, 0, pFrame) != IDOK) return FALSE;
    host.SetSnapshot(FALSE);
    const CString word = ZelGetString(IDS_FRAME_QUERY_SUFFIX_WORD);
    if (!word.IsEmpty()) {
        const CString suffix(ZelInsertTexts(ZelGetString(IDS_FRAME_QUERY_SUFFIX), word).c_str());
        // The suffix is added only if the name does not contain it yet, so defining the query
        // again does not lengthen the name. An empty suffix word leaves the name alone.
        if (pFrame->GetName().Find(suffix) < 0) pFrame->SetUniqueName(pFrame->GetName(), suffix);
    }
    return TRUE;
}

BOOL InsertSubreportQuery(const ViewCommandTarget& target, IViewQueryHost& host) {
    const std::vector<AtRepObj*> selected = target.SelectedObjects();
    // No selection, several objects and a single object that is no frame all give null and share
    // one message.
    auto* pFrame = selected.size() == 1 ? dynamic_cast<AtFrame*>(selected.front()) : nullptr;
    if (pFrame == nullptr) {
        host.MessageBox(IDS_SUBREPORT_NEEDS_ONE_FRAME, MB_OK);
        return FALSE;
    }
    QMedList columns;
    pFrame->CollectColumnMediators(columns, FALSE, 0);
    // The frame must not hold columns yet; this is checked before DefineFrameQuery can create a
    // query for it.
    if (!columns.IsEmpty()) {
        host.MessageBox(IDS_SUBREPORT_FRAME_HAS_COLUMNS, MB_OK);
        return FALSE;
    }
    return DefineFrameQuery(target, host, pFrame);
}

bool IsDataDefinitionEnabled(const ViewCommandTarget& target) {
    ReportQueryMediator* pReport = target.Report().FindQueryMediator();
    if (pReport == nullptr || !pReport->IsPowerQuery()) return false;
    const std::vector<AtRepObj*> selected = target.SelectedObjects();
    if (selected.size() != 1) return false;
    QMedList columns;
    selected.front()->CollectColumnMediators(columns, FALSE, 0);
    // Exactly one column must come from the object: a frame with two columns is refused just like
    // one with none.
    return columns.GetCount() == 1;
}

void CollectSelectedColumns(const ViewCommandTarget& target, QMedList& columns) {
    for (AtRepObj* pObject : target.SelectedObjects()) {
        QMedList own;
        pObject->CollectColumnMediators(own, FALSE, 0);
        for (POSITION pos = own.GetHeadPosition(); pos != nullptr;) {
            // The mediator is read before GetNext moves pos on to the following entry.
            const ReportQColMediator* p = own.MediatorAt(pos);
            own.GetNext(pos);
            // Unbound columns are left out. A column reached through two selected objects, such as
            // a frame and a field inside it, is added once, at the place where it was met first.
            if (p->IsBound() && columns.Find(*p) == nullptr) columns.AddColumn(*p);
        }
    }
}

}  // namespace viewcmd
