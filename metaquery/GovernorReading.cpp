/*
 * Turns governor entries and query properties into the access, data-source and filter settings,
 * and writes edited settings back into the query. Governor entries are fetched through Read, which
 * flattens an entry's typed value and limit into LONGs with presence flags, so the readers need
 * not know which type an entry uses. DataSourceModeOf serves both directions: reading sets the
 * mode with it, and writing uses it to tell whether the mode was changed.
 */
#include "GovernorReading.h"

#include "AtQuery.h"
#include "MetaQueryParts.h"
#include "QuerySnapshotTable.h"
#include "QueryCatalogSession.h"
#include "catalog/admin/SettingStateTable.h"

namespace {

// One governor entry for the context, with its value and limit read in
// whatever form the entry keeps them.
struct Entry {
    // The raw record stays beside the flattened numbers because the edit state and the kind limit
    // block are read from it later.
    GovernorSetting setting;
    BOOL bHasValue = FALSE;
    LONG nValue = 0;
    BOOL bHasLimit = FALSE;
    LONG nLimit = 0;

    BOOL Imposed() const { return IsGovernorEntryImposed(setting); }
    // An entry without a value counts as off, and any nonzero value, -1 included, as on.
    BOOL Flag() const { return bHasValue && nValue != 0; }
};

// Asks the typed getters in turn and takes the first that answers. When none does, r is left
// alone, so an Entry keeps its 0. A DWORD of 0xFFFFFFFF comes out as -1, while a WORD of 0xFFFF
// comes out as 65535.
BOOL ReadValue(const GovernorSetting& s, LONG& r) {
    DWORD dw = 0;
    WORD w = 0;
    BOOL b = FALSE;
    int n = 0;
    if (s.GetCountValue(dw) || s.GetChoiceValue(dw) || s.GetKindValue(dw)) {
        r = static_cast<LONG>(dw);
        return TRUE;
    }
    if (s.GetShortValue(w)) {
        r = w;
        return TRUE;
    }
    if (s.GetFlagValue(b)) {
        r = b ? 1 : 0;
        return TRUE;
    }
    if (s.GetPermissionValue(n)) {
        r = n;
        return TRUE;
    }
    return FALSE;
}

// The kind limit is not tried here because it is a block of DWORDs, not one number;
// ReadAccessSettings fetches it from the raw record.
BOOL ReadLimit(const GovernorSetting& s, LONG& r) {
    DWORD dw = 0;
    WORD w = 0;
    BOOL b = FALSE;
    int n = 0;
    if (s.GetCountLimit(dw) || s.GetChoiceLimit(dw)) {
        r = static_cast<LONG>(dw);
        return TRUE;
    }
    if (s.GetShortLimit(w)) {
        r = w;
        return TRUE;
    }
    if (s.GetFlagLimit(b)) {
        r = b ? 1 : 0;
        return TRUE;
    }
    if (s.GetPermissionLimit(n)) {
        r = n;
        return TRUE;
    }
    return FALSE;
}

Entry Read(int nEntry, const GovernorContext& context) {
    Entry e;
    GetGovernorSetting(e.setting, nEntry, &context);
    e.bHasValue = ReadValue(e.setting, e.nValue);
    e.bHasLimit = ReadLimit(e.setting, e.nLimit);
    return e;
}

// The query's catalog is open.
BOOL IsCatalogOpen(const AtQuery& query) { return query.GetCatalogSession().GetCatFile() != nullptr; }

// The access page's data-source mode for a data-source kind; other kinds
// leave the mode as it is.
LONG DataSourceModeOf(LONG nKind, BOOL bRemoteSnapshot, LONG nMode) {
    // The mode alone cannot give the kind back: kinds 0 and 3 both give 0, and kinds 2 and 4 both
    // give 3. The remote snapshot matters for kind 1 only.
    switch (nKind) {
    case 0:
    case 3: return 0;
    case 1: return bRemoteSnapshot ? 2 : 1;
    case 2:
    case 4: return 3;
    default: return nMode;
    }
}

}  // namespace

BOOL IsGovernorEntryImposed(const GovernorSetting& setting) {
    // An empty record (no settings-state table installed) imposes nothing.
    if (!setting.HasValue() && !setting.HasLimit()) return FALSE;
    // A record with only a limit gets this far too, so it can be imposed without having a value.
    return setting.GetEditState() != GovernorSetting::EDIT_FREE;
}

int ReadDataSourceKind(const GovernorContext& context) {
    const Entry kind = Read(GSE_DATA_SOURCE_KIND, context);
    return kind.bHasValue ? static_cast<int>(kind.nValue) : 0;
}

void ReadDistinctOption(QueryFilterSet& filters, const GovernorContext& context) {
    const Entry distinct = Read(GSE_SELECT_DISTINCT, context);
    filters.SetOptionValue(distinct.Flag() ? 1 : 0);
    filters.SetOptionFree(distinct.Imposed() ? 0 : 1);
    // Without a limit the filters keep the limit flag they had.
    if (distinct.bHasLimit) filters.SetOptionLimitIsOne(distinct.nLimit == 1 ? 1 : 0);
}

// The order matters for option 2: the limit-rows entry sets it first, and the row count read after
// it may switch it off. Settings guarded by a missing value keep what they held before the call.
void ReadAccessSettings(AccessSettings& s, const GovernorContext& context, AtQuery& query) {
    using Put = void (*)(std::set<int>&, int, BOOL);
    const Put put = &AccessSettings::Put;
    s.m_nRemoteSnapshot = query.HasRemoteSnapshot() ? 1 : 0;

    const Entry kind = Read(GSE_DATA_SOURCE_KIND, context);
    if (kind.bHasValue) {
        s.m_nDataSourceMode = DataSourceModeOf(kind.nValue, query.HasRemoteSnapshot(), s.m_nDataSourceMode);
        // With the catalog closed, option 0 is off whatever the limit says. With it open, the
        // option follows block[0] and is left alone when there is no kind limit.
        if (!IsCatalogOpen(query)) put(s.CatalogOptions(), 0, FALSE);
        put(s.CatalogOptions(), 2, query.GetSnapshotTable() != nullptr);
        DWORD block[5] = {0, 0, 0, 0, 0};
        if (kind.setting.GetKindLimit(block)) {
            if (IsCatalogOpen(query)) put(s.CatalogOptions(), 0, block[0] != 0);
            put(s.CatalogOptions(), 1, block[1] != 0);
            put(s.CatalogOptions(), 3, block[2] != 0);
            const Entry sourceSwitch = Read(GSE_DATA_SOURCE_SWITCH, context);
            s.m_bEntry19Flag = sourceSwitch.Flag() ? 1 : 0;
            // The source switch is locked only when its entry is imposed and block[3] is nonzero
            // as well.
            put(s.LockedOptions(), 1, sourceSwitch.Imposed() && block[3] != 0);
        }
    }

    const Entry rows16 = Read(GSE_ROW_COUNT_16, context);
    // -1 stands for no value. It lies outside the WORD range, so WriteAccessSettings can tell it
    // from a real count and skip it.
    s.m_nEntry16Value = rows16.bHasValue ? static_cast<WORD>(rows16.nValue) : -1;
    s.InsertShortLimit(3, rows16.bHasLimit ? static_cast<WORD>(rows16.nLimit) : -1);

    const Entry sqlOption = Read(GSE_SQL_OPTION, context);
    // Only the value 1 enables this option; other nonzero values do not, unlike the options read
    // through Flag.
    put(s.EnabledOptions(), 0, sqlOption.bHasValue && sqlOption.nValue == 1);
    put(s.LockedOptions(), 0, sqlOption.Imposed());

    put(s.EnabledOptions(), 1, Read(GSE_DATA_SOURCE_SWITCH, context).Flag());

    const Entry limitRows = Read(GSE_LIMIT_ROWS, context);
    if (limitRows.bHasValue) {
        s.m_bEntry21Flag = limitRows.Flag() ? 1 : 0;
        put(s.EnabledOptions(), 2, limitRows.nValue != 0);
        put(s.LockedOptions(), 2, limitRows.Imposed());
    }

    const Entry rows = Read(GSE_ROWS_RETRIEVED, context);
    // A count of 5000 goes into both fields. A count of 0 or -1 stores -1 and turns option 2 off,
    // and a missing value stores -1 but leaves option 2 as it was set above.
    if (rows.bHasValue && rows.nValue != 0 && rows.nValue != -1) {
        s.m_nEntry5Value = s.m_nEntry5ValueCopy = rows.nValue;
    } else {
        s.m_nEntry5Value = s.m_nEntry5ValueCopy = -1;
        // A limit of none or of no rows cannot be switched on.
        if (rows.bHasValue) put(s.EnabledOptions(), 2, FALSE);
    }
    s.InsertLimit(2, rows.bHasLimit ? rows.nLimit : -1);

    const Entry override = Read(GSE_GOVERNOR_OVERRIDE, context);
    put(s.LockedOptions(), 3, override.Imposed());
    put(s.EnabledOptions(), 3, override.Flag());

    // Options 4 and 5 are locked whatever the governor holds. The state of 4 comes from the query,
    // that of 5 from a governor entry.
    put(s.LockedOptions(), 4, TRUE);
    put(s.EnabledOptions(), 4, query.GetBuilderOption() != 0);

    put(s.LockedOptions(), 5, TRUE);
    put(s.EnabledOptions(), 5, Read(GSE_QUERY_SWITCH, context).Flag());

    const Entry outerJoins = Read(GSE_OUTER_JOINS, context);
    // The lock applies to power queries only; the enabled state is taken from the entry for other
    // queries too.
    put(s.LockedOptions(), 6, query.IsPowerQuery() && outerJoins.Imposed());
    put(s.EnabledOptions(), 6, outerJoins.Flag());

    const Entry blobSwitch = Read(GSE_TEXT_BLOB_SWITCH, context);
    if (blobSwitch.bHasValue) {
        put(s.EnabledOptions(), 7, blobSwitch.nValue != 0);
        put(s.LockedOptions(), 7, blobSwitch.Imposed());
    }

    const Entry blobLimit = Read(GSE_TEXT_BLOB_LIMIT, context);
    s.m_nEntry11Value = blobLimit.bHasValue ? blobLimit.nValue : -1;
    s.InsertLimit(7, blobLimit.bHasLimit ? blobLimit.nLimit : -1);
}

void WriteDataSourceChoice(const DataSourceSettings& d, AtQuery& query) {
    WORD wWord = 0;
    switch (d.GetSelectedKind()) {
    case 0: wWord = 1; break;
    case 1: wWord = 2; break;
    case 2: wWord = 0xFFFF; break;
    default: return;
    }
    // The setter runs only for a different word, so saving an unchanged choice does not touch the
    // query.
    if (query.GetQueryProcessingLevel() != wWord) query.SetProcessingLevel(wWord);
}

void ReadDataSourceSettings(DataSourceSettings& d, const GovernorContext& context, const AtQuery& query) {
    const Entry processing = Read(GSE_QUERY_PROCESSING, context);
    if (!processing.Imposed()) {
        d.SetGoverned(FALSE);
        for (int nKind = 0; nKind < 3; ++nKind) d.EraseRestricted(nKind);
    } else {
        d.SetGoverned(TRUE);
        const BOOL bNoLimit = !processing.bHasLimit;
        // Cut to a WORD, so that a limit of -1 and one of 65535 both compare equal to 0xFFFF. A
        // limit of 1 inserts nothing, 2 inserts kinds 0 and 1, and 0xFFFF or no limit inserts all
        // three.
        const LONG nLimit = static_cast<WORD>(processing.nLimit);
        if (bNoLimit || nLimit > 1) {
            d.InsertRestricted(0);
            d.InsertRestricted(1);
        }
        if (bNoLimit || nLimit == 0xFFFF) d.InsertRestricted(2);
    }
    const BOOL bServer = query.GetCatalogSession().HasOtherDatabaseCode();
    d.SetChoiceEnabled(!(query.IsTypeInQuery() || query.IsColumnListFixed() || bServer));
    if (processing.bHasValue) {
        // The reverse of WriteDataSourceChoice, except that word 0 also selects kind 2, which goes
        // back as 0xFFFF. Other words leave the selection as it is.
        switch (static_cast<WORD>(processing.nValue)) {
        case 0:
        case 0xFFFF: d.SetSelectedKind(2); break;
        case 1: d.SetSelectedKind(0); break;
        case 2: d.SetSelectedKind(1); break;
        default: break;
        }
    }
}

// The kind and the fixed state are taken before anything is written, because later decisions
// depend on what the query was.
void WriteAccessSettings(const AccessSettings& s, AtQuery& query, BOOL bListQuery) {
    const int nKindBefore = query.GetDataSourceKind();
    const BOOL bFixed = query.IsColumnListFixed();
    // The requested kind is written only when the page chose another mode:
    // kinds that share a mode (a stored kind 3, say) stay as they are.
    int nSetting = query.GetDataSourceSetting();
    // The -1 makes a kind outside 0 to 4 differ from each of the modes 0 to 3. For a stored kind 3
    // and page mode 0 both sides are 0, so the setting is kept.
    if (s.m_nDataSourceMode != DataSourceModeOf(nKindBefore, query.HasRemoteSnapshot(), -1)) {
        switch (s.m_nDataSourceMode) {
        case 0: {
            // Rows kept under a snapshot name no longer stand for what the
            // query reads. The query keeps no snapshot settings apart from
            // its snapshot table, so only its results go.
            const IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(query.GetSnapshotTable());
            const BOOL bNamedSnapshot = pSnapshot != nullptr && !pSnapshot->GetSnapshotName().IsEmpty();
            if (bNamedSnapshot || nKindBefore == 1 || nKindBefore == 2) query.ClearResultsAndInvalidate();
            nSetting = 0;
            break;
        }
        case 1: nSetting = 1; break;
        case 2: nSetting = 0; break;
        case 3: nSetting = bFixed ? 4 : 2; break;
        default: break;
        }
    }
    BOOL bSourceSwitch = query.GetDataSourceFlag();
    // A fixed column list forces the switch off. If the kind was 1 or 2 the query keeps its own
    // flag, and only otherwise does the page's option 1 count.
    if (bFixed)
        bSourceSwitch = FALSE;
    else if (nKindBefore != 1 && nKindBefore != 2)
        bSourceSwitch = s.IsEnabled(1);
    query.SetDataSourceFields(nSetting, query.GetSourceDataSourceKind(), bSourceSwitch);
    // Results that the new row limit makes stale are thrown away.
    const BOOL bLimit = s.IsEnabled(2);
    // Must run before the setters below, since it compares with the query's old limit. An
    // unlimited query stores -1, so switching on a limit of 100 differs and clears the results;
    // switching the limit off clears them only if it was on.
    if (bLimit ? query.GetRetrieveRowLimit() != s.m_nEntry5Value : query.GetLimitRowsOption())
        query.ClearResultsAndInvalidate();
    if (s.m_nEntry16Value >= 0 && static_cast<WORD>(s.m_nEntry16Value) != query.GetSampleRowCount()) {
        if (query.IsColumnListFixed()) query.Invalidate(TRUE);
        query.SetSampleRowCount(static_cast<WORD>(s.m_nEntry16Value));
    }
    query.SetIncrementalRetrieval(s.IsEnabled(0) ? 1 : 0);
    query.SetRetrieveRowLimitOn(bLimit);
    query.SetRetrieveRowLimit(bLimit ? s.m_nEntry5Value : -1);
    query.SetOptionC(s.IsEnabled(3) ? 1 : 0);
    query.SetBuilderOption(s.IsEnabled(4) ? 1 : 0);
    query.SetCompletionSound(s.IsEnabled(5) ? 1 : 0);
    if (bListQuery) {
        query.SetOptionB(s.IsEnabled(6) ? 1 : 0);
        query.SetTextBlobLimitOn(s.IsEnabled(7));
        // A negative value means the governor gave no limit, and the query then keeps its own.
        if (s.m_nEntry11Value >= 0) query.SetTextBlobLimit(static_cast<DWORD>(s.m_nEntry11Value));
    }
}
