// The settings-state table: one routine per governed setting (30 in all)
// that computes the setting's state for a report document and a query from
// the active user class's governor, client/server options and logon record
// and from the query's own options. The query layer, the dialogs, the report
// document and automation ask it instead of reading the governor.
//
// A query's governor-override switch lifts the limits only when the creator
// class is logged on: a switch stored in a report cannot free another class
// from its governor.
//
// The application owns one table and installs it at start-up (Install);
// until then every request answers an empty record.
//
// Threading: a request may come from the value-fetch worker too (its query
// copy asks for the governor while it runs); one lock serialises the
// requests, since an evaluation caches the administration it reads.
#pragma once

#include "GovernedContext.h"
#include "GovernorSetting.h"

#include <memory>
#include <mutex>

class AtCatalogAdmin;

// Entry numbers.
enum GovernorSettingEntry : int {
    GSE_TYPED_IN_SQL = 0,
    GSE_NON_INDEX_SORTING = 1,
    GSE_OUTER_JOINS = 2,
    GSE_SELECT_DISTINCT = 3,
    GSE_CROSS_PRODUCTS = 4,
    GSE_ROWS_RETRIEVED = 5,
    GSE_ROW_COUNT_WARNING = 6,
    GSE_EXECUTION_TIME = 7,
    GSE_EXECUTION_TIME_WARNING = 8,
    GSE_QUERY_PROCESSING = 9,
    GSE_MINIMIZE_CONNECT_TIME = 10,
    GSE_TEXT_BLOB_LIMIT = 11,
    GSE_CREATE_REPORTS = 12,
    GSE_MODIFY_FOLDERS = 13,
    GSE_MODIFY_USER_CLASSES = 14,
    GSE_DATA_SOURCE_KIND = 15,
    GSE_ROW_COUNT_16 = 16,
    GSE_SQL_OPTION = 17,
    GSE_QUERY_SWITCH = 18,
    GSE_DATA_SOURCE_SWITCH = 19,
    GSE_GOVERNOR_OVERRIDE = 20,
    GSE_LIMIT_ROWS = 21,
    GSE_TEXT_BLOB_SWITCH = 22,
    GSE_CLIENT_SERVER_A = 23,
    GSE_SECOND_ISOLATION_LEVEL = 24,
    GSE_READ_ISOLATION_LEVEL = 25,
    GSE_CLIENT_SERVER_B = 26,
    GSE_LAYOUT_LOCKED = 27,
    GSE_TABLES_WARNING = 28,
    GSE_TABLES_LIMIT = 29,
    GSE_ENTRY_COUNT = 30,
};

class SettingStateTable {
public:
    using Routine = void (SettingStateTable::*)(GovernorSetting&, const GovernorContext&);

    SettingStateTable();
    ~SettingStateTable();
    SettingStateTable(const SettingStateTable&) = delete;
    SettingStateTable& operator=(const SettingStateTable&) = delete;

    // Fills the 30 routines; sets the application when none is set yet.
    void Install(IGovernorApplication* pApp);
    BOOL IsInstalled() const { return m_pRoutines != nullptr && m_pApp != nullptr; }

    // Drops the cached administration, then evaluates the entry.
    void GetGovernorSetting(GovernorSetting& rResult, int nEntry, const GovernorContext* pContext);
    // Evaluates one entry (the routines call it for other entries).
    void Evaluate(GovernorSetting& rResult, int nEntry, const GovernorContext* pContext);

    // The data-source kind of entry 15 for the query without a document.
    DWORD ComputeDataSourceKind(IGovernedQuery* pQuery);
    // The negation of entry 27 for the document alone.
    BOOL IsLayoutEditAllowed(IGovernedDocument* pDocument);

private:
    AtCatalogAdmin* CatalogAdmin();
    BOOL HasCatalogAdmin() { return CatalogAdmin() != nullptr; }
    BOOL Override(const GovernorContext& ctx);
    BOOL Governed(const GovernorContext& ctx) { return HasCatalogAdmin() && !Override(ctx); }
    BOOL EntryFlag(int nEntry, const GovernorContext& ctx);
    void LayoutCheck(GovernorSetting& r, const GovernorContext& ctx);
    void QueryFrameRule(DWORD (&s)[5], BOOL bBlocked, const GovernorContext& ctx);
    void PermissionEntry(GovernorSetting& r, const GovernorContext& ctx, int (*pfnCode)(const AtCatalogAdmin&),
                         BOOL (*pfnOption)(const IGovernedQuery&));
    void SwitchEntry(GovernorSetting& r, const GovernorContext& ctx, BOOL bUngoverned,
                     BOOL (*pfnSwitch)(const AtCatalogAdmin&));

    void E0(GovernorSetting&, const GovernorContext&);
    void E1(GovernorSetting&, const GovernorContext&);
    void E2(GovernorSetting&, const GovernorContext&);
    void E3(GovernorSetting&, const GovernorContext&);
    void E4(GovernorSetting&, const GovernorContext&);
    void E5(GovernorSetting&, const GovernorContext&);
    void E6(GovernorSetting&, const GovernorContext&);
    void E7(GovernorSetting&, const GovernorContext&);
    void E8(GovernorSetting&, const GovernorContext&);
    void E9(GovernorSetting&, const GovernorContext&);
    void E10(GovernorSetting&, const GovernorContext&);
    void E11(GovernorSetting&, const GovernorContext&);
    void E12(GovernorSetting&, const GovernorContext&);
    void E13(GovernorSetting&, const GovernorContext&);
    void E14(GovernorSetting&, const GovernorContext&);
    void E15(GovernorSetting&, const GovernorContext&);
    void E16(GovernorSetting&, const GovernorContext&);
    void E17(GovernorSetting&, const GovernorContext&);
    void E18(GovernorSetting&, const GovernorContext&);
    void E19(GovernorSetting&, const GovernorContext&);
    void E20(GovernorSetting&, const GovernorContext&);
    void E21(GovernorSetting&, const GovernorContext&);
    void E22(GovernorSetting&, const GovernorContext&);
    void E23(GovernorSetting&, const GovernorContext&);
    void E24(GovernorSetting&, const GovernorContext&);
    void E25(GovernorSetting&, const GovernorContext&);
    void E26(GovernorSetting&, const GovernorContext&);
    void E27(GovernorSetting&, const GovernorContext&);
    void E28(GovernorSetting&, const GovernorContext&);
    void E29(GovernorSetting&, const GovernorContext&);

    std::unique_ptr<Routine[]> m_pRoutines;
    IGovernorApplication* m_pApp = nullptr;
    AtCatalogAdmin* m_pCachedAdmin = nullptr;  // of the running evaluation
    std::recursive_mutex m_mutex;              // held by each request
};

// The application's table for GetGovernorSetting (not owned; null: none):
// the windows' catalog session's; a query's run passes its own session's
// table in its GovernorContext instead.
void SetSettingStateTable(SettingStateTable* pTable);
SettingStateTable* GetSettingStateTable();
// The answer of the context's table, else of the application's table; an
// empty record when there is none.
void GetGovernorSetting(GovernorSetting& rResult, int nEntry, const GovernorContext* pContext);
