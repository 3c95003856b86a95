/*
 * Answers each request for a setting by running one routine picked from an array by entry number.
 * A request takes the lock, forgets the cached administration and evaluates its entry into a fresh
 * record, which the routine fills with a value, a limit and an edit state as far as they apply.
 * Routines ask for other entries through Evaluate, so one request can nest several evaluations
 * that share the cached administration. Install must have supplied both the routines and an
 * application before records carry anything. Which entry may ask for which is not arbitrary: the
 * override and layout-lock entries refer to each other and stop only because of the contexts they
 * pass.
 */
#include "SettingStateTable.h"

#include "AtCatalogAdmin.h"
#include "ZelService.h"

#include <algorithm>

namespace {

// These three accessors dereference the active profile directly, so the routines call them only
// once an administration is known to be there, mostly by way of Governed.
const AtGovernor& G(const AtCatalogAdmin& admin) { return admin.GetActiveProfile()->GetGovernor(); }
const AtClientServer& CS(const AtCatalogAdmin& admin) { return admin.GetActiveProfile()->GetClientServer(); }
const AtDbLogIn& L(const AtCatalogAdmin& admin) { return admin.GetActiveProfile()->GetDbLogIn(); }

// Minutes to seconds without wrapping round.
DWORD MinutesToSeconds(DWORD dwMinutes) {
    // The product is formed in 64 bits before the comparison: 71582788 minutes give 4294967280
    // seconds and fit, while 71582789 give 4294967340 and are capped at 0xFFFFFFFF.
    const unsigned long long n = static_cast<unsigned long long>(dwMinutes) * 60u;
    return n > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(n);
}

BOOL IsSameText(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

}  // namespace

void SetSettingStateTable(SettingStateTable* pTable) { ZelService<SettingStateTable>::Install(pTable); }
SettingStateTable* GetSettingStateTable() { return ZelService<SettingStateTable>::Find(); }

void GetGovernorSetting(GovernorSetting& rResult, int nEntry, const GovernorContext* pContext) {
    // A table named in the context wins over the application's, so a query's run is judged by its
    // own session.
    SettingStateTable* pTable = pContext != nullptr && pContext->pTable != nullptr ? pContext->pTable : GetSettingStateTable();
    if (pTable == nullptr) {
        // The caller's record is overwritten here too, so an earlier answer in it cannot pass for
        // a new one.
        rResult = GovernorSetting();
        return;
    }
    pTable->GetGovernorSetting(rResult, nEntry, pContext);
}

SettingStateTable::SettingStateTable() = default;
SettingStateTable::~SettingStateTable() = default;

void SettingStateTable::Install(IGovernorApplication* pApp) {
    // The position in this array is the entry number, so the order must match
    // GovernorSettingEntry. A routine left out of the list would still compile and leave a null
    // pointer at the end.
    static constexpr Routine kRoutines[GSE_ENTRY_COUNT] = {
        &SettingStateTable::E0,  &SettingStateTable::E1,  &SettingStateTable::E2,  &SettingStateTable::E3,
        &SettingStateTable::E4,  &SettingStateTable::E5,  &SettingStateTable::E6,  &SettingStateTable::E7,
        &SettingStateTable::E8,  &SettingStateTable::E9,  &SettingStateTable::E10, &SettingStateTable::E11,
        &SettingStateTable::E12, &SettingStateTable::E13, &SettingStateTable::E14, &SettingStateTable::E15,
        &SettingStateTable::E16, &SettingStateTable::E17, &SettingStateTable::E18, &SettingStateTable::E19,
        &SettingStateTable::E20, &SettingStateTable::E21, &SettingStateTable::E22, &SettingStateTable::E23,
        &SettingStateTable::E24, &SettingStateTable::E25, &SettingStateTable::E26, &SettingStateTable::E27,
        &SettingStateTable::E28, &SettingStateTable::E29,
    };
    m_pRoutines = std::make_unique<Routine[]>(GSE_ENTRY_COUNT);
    std::copy(std::begin(kRoutines), std::end(kRoutines), m_pRoutines.get());
    // The first application stays: a later call rebuilds the same routines but does not replace
    // it. After a call with null the table still counts as not installed, and a later call can
    // supply the application.
    if (m_pApp == nullptr) m_pApp = pApp;
}

void SettingStateTable::GetGovernorSetting(GovernorSetting& rResult, int nEntry, const GovernorContext* pContext) {
    // The mutex is recursive, so the thread that holds it can make a further request from inside
    // an evaluation without blocking itself.
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Forgetting the pointer here makes each request look up the administration afresh, so a
    // catalog opened or closed since the last one is noticed.
    m_pCachedAdmin = nullptr;
    Evaluate(rResult, nEntry, pContext);
}

// Unlike GetGovernorSetting this neither locks nor drops the cached administration, so nested
// evaluations work with the one their outer request found.
void SettingStateTable::Evaluate(GovernorSetting& rResult, int nEntry, const GovernorContext* pContext) {
    // The routine works on a separate empty record, and the caller's is assigned at the end. A
    // number outside 0 to 29 or a table not installed therefore yields an empty record, not a
    // stale one.
    GovernorSetting record;
    // Because IsInstalled is tested here, the routines use m_pApp without a null check of their
    // own.
    if (IsInstalled() && nEntry >= 0 && nEntry < GSE_ENTRY_COUNT) {
        const GovernorContext ctx = pContext != nullptr ? *pContext : GovernorContext();
        (this->*m_pRoutines[nEntry])(record, ctx);
    }
    rResult = record;
}

AtCatalogAdmin* SettingStateTable::CatalogAdmin() {
    // Only a found administration is remembered; while there is none, each call asks the
    // application again.
    if (m_pCachedAdmin == nullptr && m_pApp != nullptr) m_pCachedAdmin = m_pApp->GetOpenCatalogAdmin();
    return m_pCachedAdmin;
}

BOOL SettingStateTable::EntryFlag(int nEntry, const GovernorContext& ctx) {
    GovernorSetting r;
    Evaluate(r, nEntry, &ctx);
    return r.GetFlag();
}

BOOL SettingStateTable::Override(const GovernorContext& ctx) {
    // Entry 20 reports the query's switch as stored, so whether it takes effect is decided here.
    // That entry must not call Override or Governed in turn, or the two would recurse without end.
    if (!EntryFlag(GSE_GOVERNOR_OVERRIDE, ctx)) return FALSE;
    // Only the creator may lift a governor; for anyone else the switch a
    // report carries changes nothing.
    AtCatalogAdmin* pAdmin = CatalogAdmin();
    return pAdmin == nullptr || pAdmin->IsCreatorLoggedOn();
}

// The document is left out because it shapes only the limits and edit state of entry 15. The kind
// value comes from the query and the connect-time switch alone.
DWORD SettingStateTable::ComputeDataSourceKind(IGovernedQuery* pQuery) {
    GovernorContext ctx;
    ctx.pQuery = pQuery;
    GovernorSetting r;
    Evaluate(r, GSE_DATA_SOURCE_KIND, &ctx);
    DWORD k = 0;
    r.GetKindValue(k);
    return k;
}

BOOL SettingStateTable::IsLayoutEditAllowed(IGovernedDocument* pDocument) {
    GovernorContext ctx;
    ctx.pDocument = pDocument;
    return !EntryFlag(GSE_LAYOUT_LOCKED, ctx);
}

// Callers run this last, since it replaces whatever edit state they chose; the value and limit
// stay as computed.
void SettingStateTable::LayoutCheck(GovernorSetting& r, const GovernorContext& ctx) {
    if (ctx.pDocument != nullptr && !IsLayoutEditAllowed(ctx.pDocument)) r.SetEditState(GovernorSetting::EDIT_NONE);
}

// Sets slot 1 of the kind limits and, in one case, slot 2. A blocked query loses slot 1 only, a
// document makes both slots follow its query frame's binding, and without a document slot 1 is
// granted and slot 2 keeps what the caller put there.
void SettingStateTable::QueryFrameRule(DWORD (&s)[5], BOOL bBlocked, const GovernorContext& ctx) {
    if (bBlocked) {
        s[1] = 0;
    } else if (ctx.pDocument != nullptr) {
        const DWORD a = ctx.pDocument->IsQueryFrameBoundTo(ctx.pQuery) ? 1 : 0;
        s[1] = a;
        s[2] = a;
    } else {
        s[1] = 1;
    }
}

// ---- entries ----

void SettingStateTable::E0(GovernorSetting& r, const GovernorContext& ctx) {
    IGovernedQuery* q = ctx.pQuery;
    // A fixed or described column list rules out typed-in SQL before any permission is looked at.
    if (q != nullptr && (q->IsColumnListFixed() || q->HasDescribedColumn())) {
        r.SetFlagValue(FALSE);
        r.SetFlagLimit(FALSE);
        r.SetEditState(GovernorSetting::EDIT_NONE);
    } else {
        if (q != nullptr) r.SetFlagValue(q->IsTypeInQuery());
        const DWORD k = q != nullptr ? ComputeDataSourceKind(q) : 0;
        AtCatalogAdmin* pAdmin = CatalogAdmin();
        if (pAdmin != nullptr || (q != nullptr && k == 1)) {
            if (q != nullptr && (k == 1 || q->IsXtabQuery())) {
                r.SetFlagLimit(FALSE);
            } else if (Override(ctx) || (pAdmin != nullptr && G(*pAdmin).CanDirectEnterSQL())) {
                // The limit is only ever set to FALSE. Where typing SQL is permitted and a
                // database is attached, no limit is recorded at all, which the HasLimit test below
                // depends on.
                if (!m_pApp->IsDatabaseAttached()) r.SetFlagLimit(FALSE);
            } else {
                r.SetFlagLimit(FALSE);
            }
            r.SetEditState(GovernorSetting::EDIT_FREE);
            // A query that is already typed in keeps EDIT_FREE even under a FALSE limit. Only one
            // that is not yet typed in is locked, by a recorded limit or by the lack of the right
            // to create reports.
            if (!r.GetFlag()) {
                if (r.HasLimit())
                    r.SetEditState(GovernorSetting::EDIT_NONE);
                else if (!EntryFlag(GSE_CREATE_REPORTS, ctx))
                    r.SetEditState(GovernorSetting::EDIT_NONE);
            }
        } else {
            r.SetFlagLimit(FALSE);
            r.SetEditState(GovernorSetting::EDIT_FREE);
        }
    }
    LayoutCheck(r, ctx);
}

// Shared by the outer-join and select-distinct entries. The governor's permission code is settled
// first, because the query's option is then cut down according to the edit state it produced.
void SettingStateTable::PermissionEntry(GovernorSetting& r, const GovernorContext& ctx,
                                        int (*pfnCode)(const AtCatalogAdmin&),
                                        BOOL (*pfnOption)(const IGovernedQuery&)) {
    r.SetEditState(GovernorSetting::EDIT_FREE);
    if (Governed(ctx)) {
        const int nCode = pfnCode(*CatalogAdmin());
        r.SetPermissionLimit(nCode);
        // Any other code leaves the setting editable and shows only in the recorded limit.
        if (nCode == AT_PERMISSION_DENIED) r.SetEditState(GovernorSetting::EDIT_NONE);
    }
    if (ctx.pQuery == nullptr) return;
    if (ctx.pQuery->IsPowerQuery()) {
        BOOL v = pfnOption(*ctx.pQuery);
        // A denied permission turns the reported option off even when the query has it switched
        // on.
        if (r.HasLimit() && r.GetEditState() == GovernorSetting::EDIT_NONE) v = FALSE;
        r.SetFlagValue(v);
    } else {
        // For other queries the option is reported off and locked, whatever the governor permits;
        // a permission limit recorded above stays in the record.
        r.SetFlagValue(FALSE);
        r.SetEditState(GovernorSetting::EDIT_NONE);
    }
}

void SettingStateTable::E1(GovernorSetting& r, const GovernorContext& ctx) {
    r.SetEditState(GovernorSetting::EDIT_FREE);
    // The limit is set before the governor is asked, so an ungoverned caller still finds one,
    // which PermissionEntry does not give.
    r.SetPermissionLimit(0);
    if (Governed(ctx)) {
        const int nCode = G(*CatalogAdmin()).GetNonIndexSortingPermission();
        r.SetPermissionLimit(nCode);
        if (nCode == AT_PERMISSION_DENIED) r.SetEditState(GovernorSetting::EDIT_NONE);
    }
}

void SettingStateTable::E2(GovernorSetting& r, const GovernorContext& ctx) {
    PermissionEntry(
        r, ctx, [](const AtCatalogAdmin& a) { return G(a).GetOuterJoinPermission(); },
        [](const IGovernedQuery& q) { return q.GetOuterJoinOption(); });
}

void SettingStateTable::E3(GovernorSetting& r, const GovernorContext& ctx) {
    PermissionEntry(
        r, ctx, [](const AtCatalogAdmin& a) { return G(a).GetSelectDistinctPermission(); },
        [](const IGovernedQuery& q) { return q.GetDistinctOption(); });
}

void SettingStateTable::E4(GovernorSetting& r, const GovernorContext& ctx) {
    if (Governed(ctx)) r.SetPermissionLimit(G(*CatalogAdmin()).GetCrossProductPermission());
}

void SettingStateTable::E5(GovernorSetting& r, const GovernorContext& ctx) {
    // A maximum of 0 records no limit, so readers of the record are not held to zero rows.
    if (Governed(ctx) && G(*CatalogAdmin()).GetMaxRowsRetrieved() != 0)
        r.SetCountLimit(G(*CatalogAdmin()).GetMaxRowsRetrieved());
    IGovernedQuery* q = ctx.pQuery;
    if (q == nullptr) return;
    const BOOL bLimitRows = EntryFlag(GSE_LIMIT_ROWS, ctx);
    // With row limiting off the value starts at the largest DWORD, so any limit applied below wins
    // the comparison.
    DWORD v = bLimitRows ? q->GetRowLimit() : 0xFFFFFFFFu;
    DWORD dwLimit = 0;
    if (r.GetCountLimit(dwLimit) && dwLimit != 0) v = std::min(v, dwLimit);
    GovernorSetting kind;
    // The whole record is needed here, since the edit state depends on whether a kind was set at
    // all and ComputeDataSourceKind returns just the number.
    Evaluate(kind, GSE_DATA_SOURCE_KIND, &ctx);
    DWORD k = 0;
    const BOOL bHasKind = kind.GetKindValue(k);
    // Kind 2 is also held to the 16-bit row count. A row limit of 5000 under a governor maximum of
    // 1000 gives 1000, and a short count of 200 then lowers it to 200.
    if (bHasKind && k == 2) {
        GovernorSetting shortCount;
        Evaluate(shortCount, GSE_ROW_COUNT_16, &ctx);
        WORD w = 0;
        if (shortCount.GetShortValue(w)) v = std::min<DWORD>(v, w);
    }
    r.SetCountValue(v);
    r.SetEditState(bLimitRows && bHasKind && k != 2 ? GovernorSetting::EDIT_WITHIN_LIMIT : GovernorSetting::EDIT_NONE);
}

void SettingStateTable::E6(GovernorSetting& r, const GovernorContext& ctx) {
    if (Governed(ctx) && G(*CatalogAdmin()).GetRowsRetrievedWarnAfter() != 0)
        r.SetCountLimit(G(*CatalogAdmin()).GetRowsRetrievedWarnAfter());
}

void SettingStateTable::E7(GovernorSetting& r, const GovernorContext& ctx) {
    // The governor holds minutes and the record seconds, so 5 becomes 300; 0 records no limit.
    if (Governed(ctx) && G(*CatalogAdmin()).GetMaxQueryExecutionTime() != 0)
        r.SetCountLimit(MinutesToSeconds(G(*CatalogAdmin()).GetMaxQueryExecutionTime()));
}

void SettingStateTable::E8(GovernorSetting& r, const GovernorContext& ctx) {
    if (Governed(ctx) && G(*CatalogAdmin()).GetQueryExecutionTimeWarnAfter() != 0)
        r.SetCountLimit(MinutesToSeconds(G(*CatalogAdmin()).GetQueryExecutionTimeWarnAfter()));
}

// The order of the cases matters, as the first match decides: a fixed column list goes before the
// catalog test, and a typed-in query without its processing switch is pinned to 1 before the
// governor is consulted.
void SettingStateTable::E9(GovernorSetting& r, const GovernorContext& ctx) {
    IGovernedQuery* q = ctx.pQuery;
    if (q != nullptr) {
        if (q->IsColumnListFixed()) {
            r.SetShortLimit(0xFFFF);
            r.SetShortValue(q->GetProcessingLevel());
            r.SetEditState(GovernorSetting::EDIT_FREE);
        } else if (!m_pApp->OpenCatalogHasOtherDatabaseCode()) {
            r.SetShortLimit(0xFFFF);
            r.SetShortValue(0xFFFF);
            r.SetEditState(GovernorSetting::EDIT_NONE);
        } else if (q->IsTypeInQuery() && !q->GetProcessingSwitch()) {
            r.SetShortLimit(1);
            r.SetShortValue(1);
            r.SetEditState(GovernorSetting::EDIT_NONE);
        } else if (!Governed(ctx)) {
            r.SetShortValue(q->GetProcessingLevel());
            r.SetEditState(GovernorSetting::EDIT_FREE);
        } else {
            const WORD wLimit = CS(*CatalogAdmin()).GetQueryProcessing();
            r.SetShortLimit(wLimit);
            // The reported level never exceeds the profile's: a query at 3 under a limit of 2
            // reports 2, and the query itself is not changed.
            r.SetShortValue(std::min(q->GetProcessingLevel(), wLimit));
            r.SetEditState(GovernorSetting::EDIT_WITHIN_LIMIT);
        }
    }
    LayoutCheck(r, ctx);
}

void SettingStateTable::E10(GovernorSetting& r, const GovernorContext& ctx) {
    // Entries 15, 17 and 19 read this flag with an empty context, where no query can lift the
    // governor, so they see the profile's switch whenever there is an administration.
    if (!Governed(ctx)) {
        r.SetFlagValue(FALSE);
        r.SetEditState(GovernorSetting::EDIT_FREE);
        return;
    }
    const BOOL b = CS(*CatalogAdmin()).GetMinimizeConnectTime();
    r.SetFlagValue(b);
    r.SetEditState(GovernorSetting::EDIT_WITHIN_LIMIT);
    r.SetFlagLimit(b);
}

void SettingStateTable::E11(GovernorSetting& r, const GovernorContext& ctx) {
    // A separate test tells whether a limit exists, so a maximum of 0 characters is a real limit
    // here and brings the value down to 0.
    if (Governed(ctx) && G(*CatalogAdmin()).HasTextBlobLimit()) {
        r.SetCountLimit(G(*CatalogAdmin()).GetMaxTextBlobCharacters());
        r.SetEditState(GovernorSetting::EDIT_WITHIN_LIMIT);
    }
    if (ctx.pQuery == nullptr) return;
    DWORD v = ctx.pQuery->GetEffectiveBlobLimit();
    DWORD dwLimit = 0;
    if (r.GetCountLimit(dwLimit)) v = std::min(v, dwLimit);
    r.SetCountValue(v);
}

// Records a profile switch as both value and limit. Ungoverned means no administration or an
// override in force; both take the caller's fallback and are locked against editing.
void SettingStateTable::SwitchEntry(GovernorSetting& r, const GovernorContext& ctx, BOOL bUngoverned,
                                    BOOL (*pfnSwitch)(const AtCatalogAdmin&)) {
    if (!Governed(ctx)) {
        r.SetFlagValue(bUngoverned);
        r.SetEditState(GovernorSetting::EDIT_NONE);
        r.SetFlagLimit(bUngoverned);
        return;
    }
    const BOOL b = pfnSwitch(*CatalogAdmin());
    r.SetFlagValue(b);
    r.SetEditState(GovernorSetting::EDIT_WITHIN_LIMIT);
    r.SetFlagLimit(b);
}

void SettingStateTable::E12(GovernorSetting& r, const GovernorContext& ctx) {
    // The fallback is TRUE, unlike that of the other switches, so reports can be created with no
    // catalog open. Entry 27 relies on this to keep such layouts unlocked.
    SwitchEntry(r, ctx, TRUE, [](const AtCatalogAdmin& a) { return G(a).CanCreateNewReports(); });
}

void SettingStateTable::E13(GovernorSetting& r, const GovernorContext& ctx) {
    SwitchEntry(r, ctx, FALSE, [](const AtCatalogAdmin& a) { return G(a).CanAddOrModifyFolders(); });
}

void SettingStateTable::E14(GovernorSetting& r, const GovernorContext& ctx) {
    SwitchEntry(r, ctx, FALSE, [](const AtCatalogAdmin& a) { return G(a).CanAddOrModifyUserClasses(); });
}

// Works out the data-source kind and an array of five slots that becomes the kind limit. Requested
// kind 0 with an attached database, no document, no SQL text and no drill filter gives {1, 1, 1,
// 1, 0}; with a document whose query frame is not bound to the query it gives {1, 0, 0, 1, 0}.
void SettingStateTable::E15(GovernorSetting& r, const GovernorContext& ctx) {
    IGovernedQuery* q = ctx.pQuery;
    if (q == nullptr) return;
    IGovernedDocument* d = ctx.pDocument;
    DWORD s[5] = {0, 0, 0, 0, 0};
    DWORD k = q->GetRequestedDataSourceKind();
    if (q->IsColumnListFixed()) {
        s[4] = 1;
        r.SetKindValue(k);
        r.SetEditState(GovernorSetting::EDIT_NONE);
    } else if (k == 1 && d != nullptr && d->IsDetachedFromCatalog() && !q->HasSqlText()) {
        QueryFrameRule(s, q->HasDrillFilter(), ctx);
        r.SetKindValue(k);
        r.SetEditState(GovernorSetting::EDIT_NONE);
    } else {
        BOOL bSame = FALSE;
        if (m_pApp->HasOpenCatalog() && d != nullptr) {
            // Either match is enough, so a catalog whose file was moved or renamed is still
            // recognised by its creation time.
            bSame = IsSameText(d->GetCatalogPath(), m_pApp->GetOpenCatalogPath()) ||
                    d->GetCatalogListIdTime().GetTime() == m_pApp->GetOpenCatalogCreateTime().GetTime();
        }
        if (k != 1 || bSame || q->HasSqlText()) {
            GovernorContext none;
            // The empty context keeps the query's own override out of the question. A requested
            // kind 0 is reported as 3 when the switch is on, unless the query uses stored SQL or
            // mode 5; no other kind is altered.
            if (k == 0 && EntryFlag(GSE_MINIMIZE_CONNECT_TIME, none) && !q->UsesStoredSql() && !q->IsSqlMode5()) k = 3;
            r.SetKindValue(k);
            s[0] = (!q->HasSqlText() || bSame) ? 1 : 0;
            // This must come before QueryFrameRule, which may set the slot back to 0 for a
            // document.
            s[2] = 1;
            if (q->HasDrillFilter())
                s[1] = 0;
            else
                QueryFrameRule(s, !m_pApp->IsDatabaseAttached() && !q->HasSqlText(), ctx);
            // Tests the kind after the change above, so a request promoted from 0 to 3 still has
            // this slot granted.
            s[3] = (k == 0 || k == 3) ? 1 : 0;
            s[4] = 0;
            r.SetEditState(GovernorSetting::EDIT_WITHIN_LIMIT);
        } else {
            r.SetKindValue(k);
            QueryFrameRule(s, q->HasDrillFilter(), ctx);
            r.SetEditState(GovernorSetting::EDIT_NONE);
        }
    }
    r.SetKindLimit(s);
}

void SettingStateTable::E16(GovernorSetting& r, const GovernorContext& ctx) {
    // A governed profile with a maximum of 0 matches neither case, leaving both the short limit
    // and the edit state unset.
    if (!HasCatalogAdmin() || Override(ctx)) {
        r.SetEditState(GovernorSetting::EDIT_FREE);
    } else if (const DWORD dwMax = G(*CatalogAdmin()).GetMaxRowsRetrieved(); dwMax != 0) {
        // A limit above what 16 bits hold is "as many as 16 bits can say",
        // never the low bits (65536 would otherwise read as no limit).
        r.SetShortLimit(dwMax > 0xFFFFu ? 0xFFFF : static_cast<WORD>(dwMax));
        r.SetEditState(GovernorSetting::EDIT_WITHIN_LIMIT);
    }
    if (ctx.pQuery == nullptr) return;
    WORD v = ctx.pQuery->GetShortRowCount();
    WORD wLimit = 0;
    if (r.GetShortLimit(wLimit) && wLimit != 0) v = std::min(v, wLimit);
    r.SetShortValue(v);
}

void SettingStateTable::E17(GovernorSetting& r, const GovernorContext& ctx) {
    IGovernedQuery* q = ctx.pQuery;
    if (q == nullptr) return;
    GovernorContext none;
    // With the connect-time switch on, the option is reported as 0 and locked; stored SQL and mode
    // 5 are exempt, as in entry 15.
    if (!EntryFlag(GSE_MINIMIZE_CONNECT_TIME, none) || q->UsesStoredSql() || q->IsSqlMode5()) {
        r.SetChoiceValue(q->GetSqlOption());
        r.SetEditState(GovernorSetting::EDIT_FREE);
    } else {
        r.SetChoiceValue(0);
        r.SetEditState(GovernorSetting::EDIT_NONE);
    }
}

void SettingStateTable::E18(GovernorSetting& r, const GovernorContext& ctx) {
    r.SetFlagValue(ctx.pQuery != nullptr ? ctx.pQuery->GetEntry18Switch() : m_pApp->GetPreference37030());
    r.SetEditState(GovernorSetting::EDIT_FREE);
}

void SettingStateTable::E19(GovernorSetting& r, const GovernorContext& ctx) {
    IGovernedQuery* q = ctx.pQuery;
    if (q == nullptr) return;
    // The kind is not evaluated for a typed-in query, because the test below already excludes it.
    const DWORD k = q->IsTypeInQuery() ? 0 : ComputeDataSourceKind(q);
    if (!q->IsTypeInQuery() && (k == 0 || k == 3)) {
        BOOL f = q->GetDataSourceFlag();
        GovernorContext none;
        // Looks at the requested kind, not the computed one: a 3 asked for outright stays
        // editable, while a 3 that entry 15 derived from 0 is forced to TRUE and locked.
        if (q->GetRequestedDataSourceKind() != 0 || !EntryFlag(GSE_MINIMIZE_CONNECT_TIME, none) ||
            q->UsesStoredSql() || q->IsSqlMode5()) {
            r.SetEditState(GovernorSetting::EDIT_FREE);
        } else {
            r.SetEditState(GovernorSetting::EDIT_NONE);
            f = TRUE;
        }
        r.SetFlagValue(f);
        r.SetFlagLimit(f);
    } else {
        // Everything else is locked at a fixed answer: FALSE for a typed-in query, TRUE for the
        // remaining kinds.
        const BOOL f = !q->IsTypeInQuery();
        r.SetFlagValue(f);
        r.SetFlagLimit(f);
        r.SetEditState(GovernorSetting::EDIT_NONE);
    }
}

void SettingStateTable::E20(GovernorSetting& r, const GovernorContext& ctx) {
    r.SetEditState(GovernorSetting::EDIT_FREE);
    AtCatalogAdmin* pAdmin = CatalogAdmin();
    // Calling Governed here would lead back to this entry. The layout question does come back, but
    // by way of entry 12 with no document, so this test is skipped the second time.
    if (pAdmin != nullptr &&
        (!pAdmin->IsCreatorLoggedOn() || (ctx.pDocument != nullptr && !IsLayoutEditAllowed(ctx.pDocument))))
        r.SetEditState(GovernorSetting::EDIT_NONE);
    r.SetFlagValue(ctx.pQuery != nullptr ? ctx.pQuery->GetGovernorOverride() : FALSE);
}

void SettingStateTable::E21(GovernorSetting& r, const GovernorContext& ctx) {
    IGovernedQuery* q = ctx.pQuery;
    if (q == nullptr) return;
    const DWORD k = ComputeDataSourceKind(q);
    // Kinds 2 and 4 switch row limiting on regardless of the query's option and lock it.
    const BOOL bForced = k == 2 || k == 4;
    r.SetFlagValue(q->GetLimitRowsOption() || bForced);
    const DWORD edit = bForced ? GovernorSetting::EDIT_NONE : GovernorSetting::EDIT_FREE;
    r.SetEditState(edit);
    if (HasCatalogAdmin()) r.SetFlagLimit(bForced);
}

void SettingStateTable::E22(GovernorSetting& r, const GovernorContext& ctx) {
    // Asks for the administration and not for Governed, so a query's override does not lift this
    // switch.
    if (AtCatalogAdmin* pAdmin = CatalogAdmin()) {
        const BOOL bHas = G(*pAdmin).HasTextBlobLimit();
        r.SetFlagLimit(bHas);
        r.SetEditState(bHas ? GovernorSetting::EDIT_NONE : GovernorSetting::EDIT_FREE);
    }
    if (ctx.pQuery == nullptr) return;
    BOOL bLimitFlag = FALSE;
    const BOOL bHasLimit = r.GetFlagLimit(bLimitFlag);
    r.SetFlagValue(ctx.pQuery->GetBlobLimitOption() || (bHasLimit && bLimitFlag));
}

void SettingStateTable::E23(GovernorSetting& r, const GovernorContext& ctx) {
    SwitchEntry(r, ctx, FALSE, [](const AtCatalogAdmin& a) { return CS(a).GetSwitchA(); });
}

void SettingStateTable::E24(GovernorSetting& r, const GovernorContext& ctx) {
    // When not governed, this answers 0xFFFF in place of a level from the logon record.
    r.SetShortValue(Governed(ctx) ? static_cast<WORD>(L(*CatalogAdmin()).GetSecondIsolationLevel()) : 0xFFFF);
}

void SettingStateTable::E25(GovernorSetting& r, const GovernorContext& ctx) {
    r.SetShortValue(Governed(ctx) ? static_cast<WORD>(L(*CatalogAdmin()).GetReadIsolationLevel()) : 0xFFFF);
}

void SettingStateTable::E26(GovernorSetting& r, const GovernorContext& ctx) {
    SwitchEntry(r, ctx, FALSE, [](const AtCatalogAdmin& a) { return CS(a).GetSwitchB(); });
}

void SettingStateTable::E27(GovernorSetting& r, const GovernorContext& ctx) {
    IGovernedDocument* d = ctx.pDocument;
    if (d == nullptr) return;
    BOOL a = TRUE;
    GovernorSetting create;
    // The null context is essential. Passing this document on would lead through entry 12 and the
    // override entry back to this one, without end.
    Evaluate(create, GSE_CREATE_REPORTS, nullptr);
    BOOL bFlag = FALSE;
    if (create.GetFlagValue(bFlag)) a = bFlag;
    const BOOL b = d->IsOpenedShared();
    BOOL o = FALSE;
    if (AtCatalogAdmin* pAdmin = CatalogAdmin()) {
        IGovernedQuery* q = ctx.pQuery;
        // Layout checks pass only the document, so the query is taken from its query frame when it
        // has a report.
        if (q == nullptr && d->HasReport()) q = d->GetQueryFrameQuery();
        if (q != nullptr) o = q->GetGovernorOverride() && !pAdmin->IsCreatorLoggedOn();
    }
    // Any one reason locks the layout. A report whose override switch is set stays editable for
    // the creator if reports may be created and it is not opened shared, but is locked for every
    // other class.
    r.SetFlagValue(!a || b || o);
    r.SetEditState(GovernorSetting::EDIT_NONE);
}

void SettingStateTable::E28(GovernorSetting& r, const GovernorContext& ctx) {
    // As in the next entry, 0 records no limit; neither sets a value or an edit state.
    if (Governed(ctx) && G(*CatalogAdmin()).GetTablesPerReportWarnAfter() != 0)
        r.SetShortLimit(G(*CatalogAdmin()).GetTablesPerReportWarnAfter());
}

void SettingStateTable::E29(GovernorSetting& r, const GovernorContext& ctx) {
    if (Governed(ctx) && G(*CatalogAdmin()).GetMaxTablesPerReport() != 0)
        r.SetShortLimit(G(*CatalogAdmin()).GetMaxTablesPerReport());
}
