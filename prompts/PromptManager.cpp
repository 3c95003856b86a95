/*
 * Keeps a working copy of an owner's prompt list and carries each operation out on that copy,
 * handing the result back through WriteBack. Binding decides everything else: a query is preferred
 * to a meta-query, and a folder tree counts only when neither is bound. Usage lookup walks filters
 * and column expressions by prompt name, and unused prompts are dropped on its answer. The
 * circularity check opens source reports recursively with one visited set per starting source. The
 * management dialog is bracketed by ClonePrompts before it and either CommitManagedPrompts or
 * RevertManagedPrompts after it. PromptCopyMap at the end shares no state with the manager.
 */
#include "PromptManager.h"

#include <algorithm>

#include "ArchiveMode.h"
#include "AtCatalogPickListPrompt.h"
#include "AtDataSetPrompt.h"
#include "AtExpr.h"
#include "AtExprToken.h"
#include "AtFilePickListPrompt.h"
#include "AtParameterPrompt.h"
#include "AtReportPickListPrompt.h"
#include "AtQuery.h"
#include "AtTypeInPrompt.h"
#include "Cloning.h"
#include "FileLocation.h"
#include "PathUtils.h"
#include "PromptCatalog.h"
#include "PromptDialogs.h"
#include "PromptServices.h"
#include "PromptStrings.h"
#include "StringUtils.h"
#include "ZelMessageBox.h"
#include "catalog/catfile/CatFile.h"

namespace {

// Source reports that name further source reports: deeper than this is
// taken for a ring.
constexpr int kMaxSourceDepth = 32;

// The key of a report path in a set of visited reports (compared without
// regard to case, as the paths of source reports are).
CString PathKey(const CString& path) {
    // Both steps are needed for one key per file: the full path removes differences of relative
    // spelling, the upper case those of letter case. The key serves comparison only and is not
    // used to open the report.
    CString key = GetFullPath(path);
    key.MakeUpper();
    return key;
}

// The prompts of a list's prompt tokens of an expression, in token order,
// each object once.
void AppendTokenPrompts(AtExpr* expression, AtPromptHolder::List& prompts) {
    if (expression == nullptr) return;
    for (AtExprToken* token : expression->GetTokenList()) {
        if (!token->IsPromptToken()) continue;
        // The cast gives null for a token whose prompt is not an AtPrompt, and such a token is
        // passed over below.
        auto* prompt = dynamic_cast<AtPrompt*>(token->GetPrompt());
        AtPromptHolder holder(prompt);
        if (prompt != nullptr && prompts.FindHolder(holder) == nullptr) prompts.AddTail(holder);
    }
}

// The report the query belongs to, as the prompt layer sees it.
IPromptReport* ReportOfQuery(const IPromptQuery* query) {
    return query != nullptr ? GetPromptServices().GetReportOf(query->GetReportDocument()) : nullptr;
}

}  // namespace

// IsKindOf also accepts derived classes, so the first test that matches decides the number. A null
// prompt and a prompt of none of these classes both answer None (0).
int PromptKindOf(const AtPrompt* prompt) {
    if (prompt == nullptr) return PromptKind::None;
    if (prompt->IsKindOf(RUNTIME_CLASS(AtTypeInPrompt))) return PromptKind::TypeIn;
    if (prompt->IsKindOf(RUNTIME_CLASS(AtFilePickListPrompt))) return PromptKind::FilePickList;
    if (prompt->IsKindOf(RUNTIME_CLASS(AtReportPickListPrompt))) return PromptKind::ReportPickList;
    if (prompt->IsKindOf(RUNTIME_CLASS(AtCatalogPickListPrompt))) return PromptKind::CatalogPickList;
    if (prompt->IsKindOf(RUNTIME_CLASS(AtParameterPrompt))) return PromptKind::Parameter;
    if (prompt->IsKindOf(RUNTIME_CLASS(AtDataSetPrompt))) return PromptKind::DataSet;
    return PromptKind::None;
}

// ================================================================ construction

PromptManager::PromptManager() { Init(kAllPromptTypes, TRUE); }

// Init has to come first: its Reset empties the collected list and the report, which would undo
// the assignments made below it.
PromptManager::PromptManager(IPromptQuery* query, WORD typeMask, BOOL dialogsAllowed, BOOL attachReport) {
    Init(typeMask, dialogsAllowed);
    m_query = query;
    if (query != nullptr) {
        m_collected = query->GetPromptHolders();
        // With attachReport off the report stays null, and BaseLocation then falls back on the
        // report being run.
        m_report = attachReport ? ReportOfQuery(query) : nullptr;
    }
}

PromptManager::PromptManager(IPromptQuery* query, AtPrompt* prompt, WORD typeMask, BOOL dialogsAllowed,
                             BOOL attachReport)
    : PromptManager(query, typeMask, dialogsAllowed, attachReport) {
    // The selection is set after the delegated constructor has finished. Reset does not touch
    // m_selected, so the order is not critical here, but a later Reset will not clear the
    // selection either.
    m_selected.Set(prompt);
}

PromptManager::PromptManager(AtNode* folderTree, WORD typeMask, BOOL dialogsAllowed) {
    Init(typeMask, dialogsAllowed);
    // The collected list starts empty: nothing is read from the tree here. The tree pointer alone
    // turns IsCatalogBound on, and it keeps IsQueryBound off even if a query is bound later.
    m_folderTree = folderTree;
}

PromptManager::PromptManager(AtNode* folderTree, AtPrompt* prompt, WORD typeMask, BOOL dialogsAllowed)
    : PromptManager(folderTree, typeMask, dialogsAllowed) {
    m_selected.Set(prompt);
}

PromptManager::PromptManager(IPromptMetaQuery* metaQuery, WORD typeMask, BOOL dialogsAllowed) {
    Init(typeMask, dialogsAllowed);
    BindToMetaQuery(metaQuery);
}

PromptManager::PromptManager(IPromptMetaQuery* metaQuery, AtPrompt* prompt, WORD typeMask, BOOL dialogsAllowed)
    : PromptManager(metaQuery, typeMask, dialogsAllowed) {
    m_selected.Set(prompt);
}

PromptManager::~PromptManager() {
    // Only the pointers are dropped. Nothing is written back or deleted, because the manager does
    // not own the query, the meta-query or the report; changes not yet written back are lost with
    // the manager.
    m_query = nullptr;
    m_metaQuery = nullptr;
    m_report = nullptr;
}

IPromptReport* PromptManager::GetReportBeingRun() const {
    ZelLinkDocument* document = GetReportDocumentOfRun(nullptr);
    if (document == nullptr && m_query != nullptr) document = m_query->GetReportDocument();
    return GetPromptServices().GetReportOf(document);
}

void PromptManager::Init(WORD typeMask, BOOL dialogsAllowed) {
    // The mask must be stored before Reset, which copies it into the initial mask.
    m_typeMask = typeMask;
    m_dialogsAllowed = dialogsAllowed ? 1 : 0;
    Reset();
}

int PromptManager::Reset() {
    // The initial mask follows the current one, not the constructor's: after SetTypeMask(252) a
    // Reset records 252 as the initial mask.
    m_initialTypeMask = m_typeMask;
    m_definition.reset();
    m_editedKind = 0;
    m_changed = 0;
    m_cascading = 0;
    m_selectedName.Empty();
    m_removed.RemoveAll();
    m_collected.RemoveAll();
    m_backup.RemoveAll();
    m_copies.clear();
    m_linkedQueries.clear();
    m_cascade.clear();
    m_report = nullptr;
    return 0;
}

// Unlike BindToMetaQuery this does not call Reset, so the removed list, the cascade, the selected
// name and the changed flag carry over from the earlier use.
void PromptManager::BindToQuery(IPromptQuery* query) {
    m_query = query;
    if (query == nullptr) return;
    m_collected = query->GetPromptHolders();
    m_report = ReportOfQuery(query);
}

void PromptManager::BindToMetaQuery(IPromptMetaQuery* metaQuery) {
    // Reset comes before the list is filled, since it empties m_collected. It runs before the null
    // test too, so binding to null leaves an empty list.
    Reset();
    m_metaQuery = metaQuery;
    if (metaQuery == nullptr) return;
    AtPromptHolder::List prompts;
    // The prompts are gathered in a local list, so the owner's own list is not altered while
    // tokens are being added.
    prompts = metaQuery->GetPromptHolders();
    if (prompts.IsEmpty() && metaQuery->GetPromptMetaQueryKind() != IPromptMetaQuery::SqlMetaQuery) {
        // A structured meta-query that lists no prompts takes those of its
        // detail filter's tokens (each prompt once).
        AppendTokenPrompts(metaQuery->GetFilter(0), prompts);
    }
    m_collected = prompts;
    // The owner receives the list at once, so that prompts found only in the filter's tokens are
    // listed in the meta-query from now on.
    metaQuery->SetPromptHolders(m_collected);
    // A meta-query does not know the report whose query it edits: its
    // caller sets the report (SetReport) when there is one.
    m_report = nullptr;
}

void PromptManager::WriteBack() {
    // A catalog-bound or unbound manager has no owner list, and the call then does nothing.
    if (m_query != nullptr) {
        m_query->SetPromptHolders(m_collected);
    } else if (m_metaQuery != nullptr) {
        m_metaQuery->SetPromptHolders(m_collected);
    }
}

// This points at the owner's list itself, not at m_collected, so a change that has not been
// written back is not seen through it.
const AtPromptHolder::List* PromptManager::OwnerPromptList() const {
    if (m_query != nullptr) return &m_query->GetPromptHolders();
    if (m_metaQuery != nullptr) return &m_metaQuery->GetPromptHolders();
    return nullptr;
}

// ================================================================ the prompt list

int PromptManager::AddPrompt(const AtPromptHolder& holder) {
    if (holder.Get() == nullptr) return 0;
    if (IsQueryBound()) {
        // The test is for the prompt held, not for its name. A caller that needs an unused name
        // calls MakeUniqueName before adding, as ParameterPromptForColumn does.
        if (m_collected.FindHolder(holder) != nullptr) return 0;
        m_collected.AddTail(const_cast<AtPromptHolder&>(holder));
        WriteBack();
        return 1;
    }
    if (IsCatalogBound()) {
        m_collected.AddTail(const_cast<AtPromptHolder&>(holder));
        return 1;
    }
    return 0;
}

AtPromptHolder PromptManager::FindPrompt(const char* name) const {
    return AtPromptHolder(name != nullptr ? m_collected.FindPromptByName(name) : nullptr);
}

BOOL PromptManager::HasPromptNamed(const char* name) const { return FindPrompt(name).Get() != nullptr; }

void PromptManager::MakeUniqueName(CString& name) const {
    CString candidate = name;
    // The suffix is always put on the name passed in, not on the last candidate. With Region and
    // Region_1 listed, Region gives Region_1, then Region_2, and never Region_1_1. The parameter
    // must therefore keep its value until the loop ends.
    for (int counter = 1; HasPromptNamed(candidate); ++counter) candidate.Format("%s_%d", static_cast<const char*>(name), counter);
    name = candidate;
}

BOOL PromptManager::GetFourFilters(AtExpr* filters[4]) const {
    // Every entry is cleared before any return, so callers may treat a null entry as a filter the
    // owner lacks.
    for (int i = 0; i < 4; ++i) filters[i] = nullptr;
    if (m_query != nullptr) {
        // In a crosstab the inner query's filters take places 0 and 1 and the crosstab's own take
        // 2 and 3. A plain query puts its own in 0 and 1. GetPromptUsage pairs these places with
        // its message table, so the two orders must change together.
        if (m_query->GetPromptQueryKind() == IPromptQuery::CrosstabQuery) {
            const IPromptQuery* inner = m_query->GetInnerQuery();
            if (inner == nullptr) return FALSE;
            filters[0] = inner->GetDetailFilter();
            filters[1] = inner->GetSummaryFilter();
            filters[2] = m_query->GetDetailFilter();
            filters[3] = m_query->GetSummaryFilter();
        } else {
            filters[0] = m_query->GetDetailFilter();
            filters[1] = m_query->GetSummaryFilter();
        }
        return TRUE;
    }
    if (m_metaQuery != nullptr) {
        const IPromptMetaQuery::Kind kind = m_metaQuery->GetPromptMetaQueryKind();
        if (kind == IPromptMetaQuery::SqlMetaQuery) return FALSE;
        // Only meta-queries other than crosstabs are turned away on the filter page state; a
        // crosstab always goes on to hand out four filters.
        if (kind != IPromptMetaQuery::CrosstabMetaQuery && m_metaQuery->GetFilterPageState() == 2) return FALSE;
        const int count = kind == IPromptMetaQuery::CrosstabMetaQuery ? 4 : 2;
        for (int i = 0; i < count; ++i) filters[i] = m_metaQuery->GetFilter(i);
        return TRUE;
    }
    return FALSE;
}

void PromptManager::AppendPromptUsage(const AtPrompt& prompt, AtExpr* expression, UINT messageId,
                                      const CString* subject, CString& usage) const {
    if (expression == nullptr) return;
    std::vector<AtExprToken*> tokens;
    expression->FindPromptTokens(&tokens, TRUE);
    for (AtExprToken* token : tokens) {
        const IExprPrompt* used = token->GetPrompt();
        // Names are matched with regard to letter case, and the prompt objects are not compared: a
        // token counts as a use when its prompt bears the same name.
        if (used == nullptr || !StringsMatch(used->GetPromptName(), prompt.GetName(), TRUE)) continue;
        usage += LoadPromptString(messageId);
        // With the subject Sales the line reads as the message, then ": Sales", then the line end.
        if (subject != nullptr) usage += ": " + *subject;
        usage += "\r\n";
        // One match is enough: an expression that uses the prompt three times still adds a single
        // line.
        return;
    }
}

void PromptManager::GetPromptUsage(const char* name, CString& usage) const {
    if (!IsQueryBound() || name == nullptr) return;
    // Typed SQL is not searched by name. One prompt expression anywhere in it makes every name
    // count as used, so RemoveUnusedPrompts then drops only superseded prompts.
    if (m_query != nullptr && m_query->GetPromptQueryKind() == IPromptQuery::TypeInQuery) {
        if (m_query->CollectPromptExpressions(nullptr)) usage = LoadPromptString(IDS_PROMPT_USED_IN_TYPED_SQL);
        return;
    }
    if (m_metaQuery != nullptr && m_metaQuery->GetPromptMetaQueryKind() == IPromptMetaQuery::SqlMetaQuery) {
        usage = LoadPromptString(IDS_PROMPT_USED_IN_TYPED_SQL);
        return;
    }
    // A temporary prompt carries the name because AppendPromptUsage takes a prompt. Its kind has
    // no effect, since only GetName is read from it.
    AtPromptHolder named(new AtTypeInPrompt);
    named->SetName(name);
    AtExpr* filters[4];
    if (!GetFourFilters(filters)) return;
    static constexpr UINT kFilterMessages[4] = {IDS_PROMPT_USED_IN_DETAIL_FILTER, IDS_PROMPT_USED_IN_SUMMARY_FILTER,
                                                IDS_PROMPT_USED_IN_XTAB_DETAIL_FILTER,
                                                IDS_PROMPT_USED_IN_XTAB_SUMMARY_FILTER};
    // Null filters are passed along as they are; AppendPromptUsage returns on them without adding
    // a line.
    for (int i = 0; i < 4; ++i) AppendPromptUsage(*named.Get(), filters[i], kFilterMessages[i], nullptr, usage);
    if (m_query != nullptr) {
        std::vector<AtExpr*> columns, extra;
        // A query keeps two sets of expressions, each reported with its own message, while a
        // meta-query below has a single set.
        m_query->GetColumnExpressions(columns, extra);
        for (AtExpr* e : columns) {
            const CString subject = e->GetName();
            AppendPromptUsage(*named.Get(), e, IDS_PROMPT_USED_IN_QUERY_COLUMN, &subject, usage);
        }
        for (AtExpr* e : extra) {
            const CString subject = e->GetName();
            AppendPromptUsage(*named.Get(), e, IDS_PROMPT_USED_IN_COLUMN, &subject, usage);
        }
    } else {
        std::vector<AtExpr*> columns;
        m_metaQuery->GetColumnExpressions(columns);
        for (AtExpr* e : columns) {
            const CString subject = e->GetName();
            AppendPromptUsage(*named.Get(), e, IDS_PROMPT_USED_IN_COLUMN, &subject, usage);
        }
    }
}

void PromptManager::RemoveUnusedPrompts() {
    if (m_query == nullptr || !IsQueryBound()) return;
    for (POSITION pos = m_collected.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on before the prompt is judged, so the saved position can be removed
        // without disturbing the walk.
        POSITION here = pos;
        AtPrompt* prompt = m_collected.GetNext(pos)->Get();
        if (prompt == nullptr) continue;
        // A superseded prompt goes without a usage check. The lookup is by name and could find the
        // equal prompt that took its place, which would keep the superseded one listed.
        BOOL remove = prompt->IsSuperseded();
        // Other kinds, such as a type-in prompt or a file pick list, stay listed even when nothing
        // uses them.
        if (!remove && (prompt->IsParameterPrompt() || prompt->IsDataSetPrompt() || prompt->IsCatalogReference())) {
            CString usage;
            GetPromptUsage(prompt->GetName(), usage);
            remove = usage.IsEmpty();
        }
        if (remove) m_collected.RemoveAt(here);
    }
    WriteBack();
}

void PromptManager::ClearQueryPrompts() {
    if (m_query == nullptr || !IsQueryBound()) return;
    m_collected.RemoveAll();
    WriteBack();
}

// ================================================================ circular report sources

FileLocation* PromptManager::BaseLocation() const {
    // A null answer has a wide effect: OpenSourceReport gives up before trying the path, so
    // CheckReportSource answers 0 even for a path that could be opened directly.
    if (IsCatalogBound()) {
        CatFile* catalog = GetCurrentCatFile();
        return catalog != nullptr ? catalog->GetFileLocation() : nullptr;
    }
    if (IsQueryBound()) {
        // Sources are named from where the report the manager works in is,
        // else the report being run.
        IPromptReport* report = m_report != nullptr ? m_report : GetReportBeingRun();
        return report != nullptr ? report->GetFileLocation() : nullptr;
    }
    return nullptr;
}

BOOL PromptManager::CheckReportPickListSources(const char* reportPath) {
    const AtPromptHolder::List* prompts = OwnerPromptList();
    if (prompts == nullptr) return FALSE;
    for (POSITION pos = prompts->GetHeadPosition(); pos != nullptr;) {
        const auto* pick = DYNAMIC_DOWNCAST(AtReportPickListPrompt, prompts->GetNext(pos)->Get());
        // Each pick list is checked with a new visited set, so two pick lists over the same report
        // do not count as a ring. An unusable source (0) is passed over; only 2 ends the search.
        if (pick != nullptr && CheckReportSource(pick->GetReportPath(), reportPath) == 2) return TRUE;
    }
    return FALSE;
}

int PromptManager::CheckReportSource(const char* sourcePath, const char* originPath) {
    std::set<CString> visited;
    return CheckSource(sourcePath != nullptr ? sourcePath : "", originPath, visited, 0);
}

std::unique_ptr<IPromptReport> PromptManager::OpenSourceReport(const CString& path, CString* locatedPath) {
    FileLocation* base = BaseLocation();
    if (base == nullptr) return nullptr;
    IPromptServices& services = GetPromptServices();
    CTime stamp;
    CString located = path;
    // The path is tried as written first. Only when it cannot be opened is it looked for from the
    // base location, and the header is then read again because kind and stamp must describe the
    // file actually found.
    PromptReportFileKind kind = services.ReadReportHeader(path, stamp);
    if (kind == PromptReportFileKind::CannotOpen) {
        CString found;
        if (!base->LocateFile(path, found, ZEL_LOCATE_REPORT, FALSE)) return nullptr;
        located = found;
        kind = services.ReadReportHeader(located, stamp);
    }
    if (kind != PromptReportFileKind::Report && kind != PromptReportFileKind::Snapshot) return nullptr;
    // Only a live report has to match the catalog by its stamp; a snapshot is accepted without
    // that test.
    if (kind == PromptReportFileKind::Report && !services.IsCompatibleCatalogStamp(stamp)) return nullptr;
    std::unique_ptr<IPromptReport> report = services.OpenReport(located);
    if (report == nullptr) return nullptr;
    // The caller's path is written only on success, so after a null result it holds what it held
    // before.
    if (locatedPath != nullptr) *locatedPath = located;
    return report;
}

int PromptManager::CheckSource(const CString& sourcePath, const char* originPath, std::set<CString>& visited,
                               int depth) {
    CString located;
    // The report must stay in this local until the function returns: the query below belongs to it
    // and is still being walked during the recursion.
    std::unique_ptr<IPromptReport> report = OpenSourceReport(sourcePath, &located);
    if (report == nullptr) return 0;
    IPromptQuery* query = report->GetQuery();
    // A source counts as usable only with a list or crosstab query. Other kinds answer 0 before
    // the report is entered in the visited set.
    if (query == nullptr || (query->GetPromptQueryKind() != IPromptQuery::ListQuery &&
                             query->GetPromptQueryKind() != IPromptQuery::CrosstabQuery)) {
        return 0;
    }
    // A report met again on the way down is a ring of sources, whether or
    // not the ring passes the active report.
    if (depth >= kMaxSourceDepth || !visited.insert(PathKey(located)).second) return 2;
    return SourceLeadsBack(*query, located, originPath, visited, depth) ? 2 : 1;
}

BOOL PromptManager::SourceLeadsBack(IPromptQuery& query, const CString& locatedPath, const char* originPath,
                                    std::set<CString>& visited, int depth) {
    m_report = GetReportBeingRun();
    const CString reference = m_report != nullptr ? m_report->GetPathName()
                                                  : CString(originPath != nullptr ? originPath : "");
    const AtPromptHolder::List& prompts = query.GetPromptHolders();
    for (POSITION pos = prompts.GetHeadPosition(); pos != nullptr;) {
        const auto* pick = DYNAMIC_DOWNCAST(AtReportPickListPrompt, prompts.GetNext(pos)->Get());
        if (pick == nullptr) continue;
        const CString source = pick->GetReportPath();
        // This compares paths as they are written, before any file is opened. A source that names
        // the same report in another spelling is still caught by CheckSource, whose key for that
        // report is already in the set.
        if (StringsMatch(source, locatedPath, FALSE) || (!reference.IsEmpty() && StringsMatch(source, reference, FALSE)))
            return TRUE;
        // Only 2 travels up the chain. A nested source that is missing or unusable does not make
        // the outer one circular.
        if (CheckSource(source, nullptr, visited, depth + 1) == 2) return TRUE;
    }
    return FALSE;
}

// ================================================================ the management dialog

BOOL PromptManager::ClonePrompts() {
    if (!IsQueryBound()) return FALSE;
    // The backup keeps which prompts are listed and in what order, the copies below keep their
    // contents. Reverting needs both, since the dialog may change either.
    m_backup = m_collected;
    m_copies.clear();
    BOOL all = TRUE;
    for (POSITION pos = m_collected.GetHeadPosition(); pos != nullptr;) {
        AtPrompt* prompt = m_collected.GetNext(pos)->Get();
        if (prompt == nullptr || m_copies.count(prompt) != 0) continue;
        auto* copy = static_cast<AtPrompt*>(Clone(prompt, ZEL_ARCHIVE_PROMPT_COPY));
        if (copy == nullptr) {
            // The remaining prompts are still copied after a failure, but the answer is FALSE and
            // the dialog callers then do not open.
            all = FALSE;
            continue;
        }
        AtPromptHolder holder(copy);
        copy->Release();  // the holder is the copy's only owner
        copy->CopyFrom(*prompt);  // also what no archive carries (links, state flags)
        m_copies.emplace(prompt, holder);
    }
    return all;
}

// This ends the span in which the edits can be undone. With the backup emptied, a later
// RevertManagedPrompts would take an empty list as the collected one.
void PromptManager::CommitManagedPrompts() {
    m_removed.RemoveAll();
    m_backup.RemoveAll();
    m_copies.clear();
    WriteBack();
    if (m_exchange.IsEmpty()) return;
    if (m_query != nullptr) {
        m_query->ReplacePrompts(m_exchange);
    } else if (m_metaQuery != nullptr) {
        m_metaQuery->RemapPrompts(m_exchange);
    }
}

// Call this only after ClonePrompts. The saved contents are copied back into the original prompt
// objects instead of listing the copies, so whatever else refers to those objects sees the old
// values again. The backup list keeps the originals held while the map refers to them by plain
// pointer.
void PromptManager::RevertManagedPrompts() {
    if (IsQueryBound()) m_collected = m_backup;
    for (auto& [prompt, copy] : m_copies) {
        if (copy.Get() != nullptr) prompt->CopyFrom(*copy.Get());
    }
    m_working.Reset();
}

AtPromptHolder PromptManager::ManagePrompts() {
    // ClonePrompts stands last so that no copies are made when the dialog is not going to open
    // anyway.
    if (!AreDialogsAllowed() || !IsQueryBound() || !ClonePrompts()) return AtPromptHolder();
    if (GetPromptDialogs().ShowManagementDialog(*this, 0) == IDOK) {
        CommitManagedPrompts();
        // The choice is looked up by name after the commit, so a name no longer listed gives an
        // empty holder.
        return FindPrompt(m_selectedName);
    }
    RevertManagedPrompts();
    return AtPromptHolder();
}

BOOL PromptManager::EditPrompts() {
    if (!IsQueryBound() || !ClonePrompts()) return FALSE;
    if (GetPromptDialogs().ShowManagementDialog(*this, 1) == IDOK) {
        CommitManagedPrompts();
    } else {
        RevertManagedPrompts();
    }
    return m_changed != 0;
}

// ================================================================ order, parameters, dropped tokens

BOOL PromptManager::ApplyPromptOrder(const CStringList& names, BOOL markDocument) {
    // More names than prompts counts as a change at once. Fewer names that match the head of the
    // list do not: with A, B, C collected, the names A, B leave the order as it is.
    BOOL changed = names.GetCount() > m_collected.GetCount();
    POSITION held = m_collected.GetHeadPosition();
    for (POSITION pos = names.GetHeadPosition(); pos != nullptr && held != nullptr && !changed;) {
        const CString& name = names.GetNext(pos);
        const AtPrompt* prompt = m_collected.GetNext(held)->Get();
        if (prompt == nullptr || !StringsMatch(prompt->GetName(), name, TRUE)) changed = TRUE;
    }
    if (changed) {
        AtPromptHolder::List rest;
        // Prompts move one at a time from this copy to the collected list. With A, B, C collected
        // and the names C, A, the list becomes C, A and then B from the remainder.
        rest = m_collected;
        m_collected.RemoveAll();
        for (POSITION pos = names.GetHeadPosition(); pos != nullptr;) {
            POSITION found = rest.FindByName(names.GetNext(pos));
            // A name that no remaining prompt bears is skipped.
            if (found == nullptr) continue;
            m_collected.AddTail(rest.GetAt(found));
            // Removing the prompt just placed lets a repeated name find the next prompt of that
            // name, and prevents listing one prompt twice.
            rest.RemoveAt(found);
        }
        // Prompts the names did not mention go to the end, so that ordering never drops a prompt.
        m_collected += rest;
    }
    // This depends on the caller's wish, not on whether the order changed. A meta-query's list is
    // not written back here.
    if (m_query != nullptr && markDocument) {
        if (m_report != nullptr) m_report->SetModifiedFlag();
        WriteBack();
    }
    return changed;
}

AtPromptHolder PromptManager::ParameterPromptForColumn(const char* name, const ObjectID& columnId,
                                                      int columnDataType) {
    if (!IsQueryBound() || columnId.IsNull()) return AtPromptHolder();
    m_selected.Reset();
    m_selected = FindPrompt(name);
    const auto* parameter = DYNAMIC_DOWNCAST(AtParameterPrompt, m_selected.Get());
    // A listed prompt is reused only if it is a parameter prompt for this very column. If CustId
    // is already a type-in prompt, or a parameter for another column, a new prompt CustId_1 is
    // made.
    if (parameter == nullptr || !parameter->IsParameterFor(columnId)) {
        m_editedKind = PromptKind::Parameter;
        m_working.Reset();
        auto* prompt = new AtParameterPrompt;
        AtPromptHolder holder(prompt);
        CString unique = name != nullptr ? name : "";
        MakeUniqueName(unique);
        prompt->SetName(unique);
        prompt->SetDataType(columnDataType);
        prompt->SetColumnID(columnId);
        m_selected = holder;
        // Name, type and column are set before this call because it also hands the list to the
        // owner.
        AddPrompt(holder);
        m_working.Reset();
    } else if (m_selected->GetDataType() == 0) {
        // A reused prompt takes the column's type only while its own is 0; a type already set is
        // left alone.
        m_selected->SetDataType(columnDataType);
    }
    return m_selected;
}

void PromptManager::RebindDroppedPromptTokens(AtExpr* expression) {
    if (expression == nullptr) return;
    // The selection is borrowed inside the loop and put back at the end, so the caller's selected
    // prompt survives the drop.
    const AtPromptHolder kept = m_selected;
    for (AtExprToken* token : expression->GetTokenList()) {
        if (!token->IsPromptToken()) continue;
        auto* dropped = dynamic_cast<AtPrompt*>(token->GetPrompt());
        if (dropped == nullptr) continue;
        AtPromptHolder p(dropped);
        m_selected = p;
        AtPromptHolder result = p;
        // A prompt whose name is free is listed as it stands. With the name taken, an equal listed
        // prompt replaces it, and otherwise it is renamed: a differing Region becomes Region_1 and
        // keeps its own definition.
        if (HasPromptNamed(dropped->GetName())) {
            AtPrompt* equal = nullptr;
            for (POSITION pos = m_collected.GetHeadPosition(); pos != nullptr && equal == nullptr;) {
                AtPrompt* q = m_collected.GetNext(pos)->Get();
                // Superseded prompts are left out of the search, so a token is not pointed at one
                // that has itself been replaced.
                if (q != nullptr && !q->IsSuperseded() && q->IsEqual(dropped)) equal = q;
            }
            if (equal == dropped) {
                result = p;
            } else if (equal != nullptr) {
                // The replaced prompt is still listed, but marked; RemoveUnusedPrompts takes it
                // out later on the strength of that mark.
                dropped->SetSuperseded(TRUE);
                AddPrompt(p);
                result.Set(equal);
            } else {
                CString unique = dropped->GetName();
                MakeUniqueName(unique);
                dropped->SetName(unique);
                AddPrompt(p);
            }
        } else {
            AddPrompt(p);
        }
        // The token is set in all cases; where no equal prompt was found, it gets back the prompt
        // it already had.
        token->SetPromptHolder(&result);
    }
    m_selected = kept;
}

// ================================================================ the copy map

PromptCopyMap& PromptCopyMap::Instance() {
    // The map is made on the first call and lives until the program ends.
    static PromptCopyMap map;
    return map;
}

BOOL PromptCopyMap::Add(const AtPromptHolder& prompt, const AtPromptHolder& copy) {
    // emplace does not overwrite. If a prompt is added again with another copy, FindCopy still
    // gives the first one and the answer is FALSE, yet the new copy does get its entry leading
    // back to the prompt.
    const bool first = m_copies.emplace(prompt.Get(), copy).second;
    const bool second = m_prompts.emplace(copy.Get(), prompt).second;
    return first && second;
}

AtPromptHolder PromptCopyMap::FindCopy(const AtPromptHolder& prompt) const {
    // The key is the prompt object itself, so an equal prompt in another object is not found.
    auto it = m_copies.find(prompt.Get());
    return it != m_copies.end() ? it->second : AtPromptHolder();
}

AtPromptHolder PromptCopyMap::FindPromptOfCopy(const AtPromptHolder& copy) const {
    auto it = m_prompts.find(copy.Get());
    return it != m_prompts.end() ? it->second : AtPromptHolder();
}

void PromptCopyMap::Clear() {
    // Both directions are emptied together, so that neither lookup can answer a pair the other no
    // longer knows.
    m_copies.clear();
    m_prompts.clear();
}
