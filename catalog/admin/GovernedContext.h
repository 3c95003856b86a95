// What the settings-state table reads of a report document, of a query and
// of the application. The query layer, the report document and the
// application object implement these; the table depends on nothing else.
#pragma once

#include "CString.h"
#include "CTime.h"
#include "wintypes.h"

class AtCatalogAdmin;
class SettingStateTable;

// A report's query, as far as its governed options go.
class IGovernedQuery {
public:
    virtual ~IGovernedQuery() = default;
    // List or grouped query (crosstab queries are list queries too).
    virtual BOOL IsPowerQuery() const = 0;
    virtual BOOL IsTypeInQuery() const = 0;
    virtual BOOL IsXtabQuery() const = 0;
    virtual BOOL GetGovernorOverride() const = 0;
    virtual BOOL GetLimitRowsOption() const = 0;
    virtual DWORD GetRowLimit() const = 0;
    virtual BOOL GetBlobLimitOption() const = 0;
    // The character count when the blob option is on, else 0xFFFFFFFF.
    virtual DWORD GetEffectiveBlobLimit() const = 0;
    virtual WORD GetShortRowCount() const = 0;
    virtual WORD GetProcessingLevel() const = 0;
    // Typed-in SQL queries: off fixes the processing level at 1.
    virtual BOOL GetProcessingSwitch() const = 0;
    virtual DWORD GetSqlOption() const = 0;
    virtual BOOL IsSqlMode5() const = 0;
    virtual BOOL UsesStoredSql() const = 0;
    virtual BOOL HasSqlText() const = 0;
    virtual BOOL GetDataSourceFlag() const = 0;
    // The stored kind; 3 when it is 0 and the data-source flag is set.
    virtual DWORD GetRequestedDataSourceKind() const = 0;
    virtual BOOL GetEntry18Switch() const = 0;
    virtual BOOL HasDrillFilter() const = 0;
    virtual BOOL IsColumnListFixed() const = 0;
    virtual BOOL HasDescribedColumn() const = 0;
    virtual BOOL GetDistinctOption() const = 0;
    virtual BOOL GetOuterJoinOption() const = 0;
};

// A report document.
class IGovernedDocument {
public:
    virtual ~IGovernedDocument() = default;
    virtual BOOL IsDetachedFromCatalog() const = 0;
    virtual CString GetCatalogPath() const = 0;
    // The time part of the document's catalog-list identifier.
    virtual CTime GetCatalogListIdTime() const = 0;
    virtual BOOL IsOpenedShared() const = 0;
    virtual BOOL HasReport() const = 0;
    // Whether the report's query frame is bound to the query.
    virtual BOOL IsQueryFrameBoundTo(const IGovernedQuery* pQuery) const = 0;
    // The query of the report's query frame, or null.
    virtual IGovernedQuery* GetQueryFrameQuery() const = 0;
};

// The application, for the table.
class IGovernorApplication {
public:
    virtual ~IGovernorApplication() = default;
    // The open catalog's administration (loaded when needed) when a catalog
    // is open, else null.
    virtual AtCatalogAdmin* GetOpenCatalogAdmin() = 0;
    virtual BOOL HasOpenCatalog() const = 0;
    virtual CString GetOpenCatalogPath() const = 0;
    virtual CTime GetOpenCatalogCreateTime() const = 0;
    // The open catalog's database has a code other than DB, PX and BT.
    virtual BOOL OpenCatalogHasOtherDatabaseCode() const = 0;
    virtual BOOL IsDatabaseAttached() const = 0;
    // Preference IDS_KEY_NEW_QUERY_OPTION_B.
    virtual BOOL GetPreference37030() const = 0;
};

// The pair a setting is asked for; either may be null. pTable: the table of
// the query's catalog session, null for the process's table.
struct GovernorContext {
    IGovernedDocument* pDocument = nullptr;
    IGovernedQuery* pQuery = nullptr;
    SettingStateTable* pTable = nullptr;
};
