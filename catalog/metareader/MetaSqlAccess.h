// What the metadata reader and the Tables dialog's nodes need of the SQL
// environment: the attached database's server, its metadata features, the
// wait text of long readings, and catalogue requests (tables, columns,
// indexes) with their rows.
//
// The catalog sits below the database-access subsystem, so it reaches the
// SQL environment through IMetaSqlEnvironment. The application (or a test)
// installs one with SetMetaSqlEnvironment (the program's SQL environment:
// data/sql's InstallCatalogSqlEnvironments); without one no database is
// attached and every reading does nothing.
//
// User-interface thread only.
#pragma once

#include "Brannoc.h"
#include "CString.h"
#include "wintypes.h"

#include <memory>
#include <string>
#include <vector>

class IMetaSqlEnvironment {
public:
    virtual ~IMetaSqlEnvironment() = default;
    // The attached database's server, null when there is none.
    virtual BrnSqlServer* GetServer() = 0;
    virtual BOOL IsDatabaseAttached();
    // The layer's feature answers (one byte per id); 0 succeeds.
    virtual int Features(int nCount, const BYTE* pIds, signed char* pAnswers);
    // A request was closed. bKeepAttached FALSE lets the environment detach
    // the database when it is idle and the governor asks for it.
    virtual void OnRequestClosed(BOOL bKeepAttached) { (void)bKeepAttached; }
    // Shows the database layer's explanation of its last failure.
    virtual void ShowLayerError();
    // Wait text of a reading (nested calls keep one text) and the step after
    // every row (pumps messages; no cancel).
    virtual void BeginWaitMessage(UINT nStringId);
    virtual void StepWaitMessage();
    virtual void EndWaitMessage();

    int GetWaitDepth() const { return m_nWaitDepth; }

private:
    int m_nWaitDepth = 0;
};

// The installed environment, null when none. Set answers the previous one.
IMetaSqlEnvironment* GetMetaSqlEnvironment();
IMetaSqlEnvironment* SetMetaSqlEnvironment(IMetaSqlEnvironment* pEnvironment);
// The installed environment when a database is attached, else null.
IMetaSqlEnvironment* GetAttachedMetaSqlEnvironment();

class MetaSqlEnvironmentScope {
public:
    explicit MetaSqlEnvironmentScope(IMetaSqlEnvironment* p) : m_pPrevious(SetMetaSqlEnvironment(p)) {}
    ~MetaSqlEnvironmentScope() { SetMetaSqlEnvironment(m_pPrevious); }
    MetaSqlEnvironmentScope(const MetaSqlEnvironmentScope&) = delete;
    MetaSqlEnvironmentScope& operator=(const MetaSqlEnvironmentScope&) = delete;

private:
    IMetaSqlEnvironment* m_pPrevious;
};

// Holds the wait text for one scope.
class MetaWaitMessage {
public:
    MetaWaitMessage(IMetaSqlEnvironment& env, UINT nStringId) : m_env(env) { m_env.BeginWaitMessage(nStringId); }
    ~MetaWaitMessage() { m_env.EndWaitMessage(); }
    MetaWaitMessage(const MetaWaitMessage&) = delete;
    MetaWaitMessage& operator=(const MetaWaitMessage&) = delete;
    void Step() { m_env.StepWaitMessage(); }

private:
    IMetaSqlEnvironment& m_env;
};

// Kinds of catalogue request.
enum MetaRequestKind : int {
    META_REQUEST_TABLES = 1,
    META_REQUEST_COLUMNS = 2,
    META_REQUEST_INDEXES = 3,
};

// Name-list modes of column and index requests.
enum MetaNameListMode : DWORD {
    META_NAMES_ONE = 0,
    META_NAMES_SEVERAL = 1,
    META_NAMES_EXACT = 2,
};

// A name as one entry of a name list: in single quotes, a quote inside it
// doubled, so that a name can never end its entry early.
CString QuoteMetaName(const char* lpszName);
// Several names as one list: each quoted, separated by commas.
CString MakeMetaNameList(const std::vector<CString>& names);
// The mode for a list of n names: several when n > 1, else one.
inline DWORD GetNameListMode(size_t nNames) { return nNames > 1 ? META_NAMES_SEVERAL : META_NAMES_ONE; }

// The metadata features asked of the layer, in this order: '1' catalogs,
// '2' schemas, '4', '3', '6' synonyms, '5' keys of several tables in one
// request, '9' no key information.
struct MetaDataFeatures {
    BOOL bCatalogs = FALSE;
    BOOL bSchemas = FALSE;
    BOOL bCode4 = FALSE;
    BOOL bCode3 = FALSE;
    BOOL bSynonyms = FALSE;
    BOOL bKeysTogether = FALSE;
    BOOL bNoKeys = FALSE;
};
// All FALSE when no database is attached or the layer refuses.
void QueryMetaDataFeatures(MetaDataFeatures& features);

// One catalogue request: opened, fetched row by row, closed. The statement
// object of the metadata reader.
class MetaSqlRequest {
public:
    explicit MetaSqlRequest(IMetaSqlEnvironment& env);
    ~MetaSqlRequest();
    MetaSqlRequest(const MetaSqlRequest&) = delete;
    MetaSqlRequest& operator=(const MetaSqlRequest&) = delete;

    // Starts the request (catalog and schema: null or empty for none) and
    // opens its cursor. FALSE when it cannot be made or opened; the layer's
    // status then goes to *pStatus. With bShowErrors a failed open shows the
    // layer's explanation.
    BOOL Open(int nKind, const char* lpszCatalog, const char* lpszSchema, const char* lpszNames, DWORD dwArgument,
              int* pStatus, BOOL bShowErrors);
    // The next row; FALSE at the end or on an error (shown with bShowErrors).
    BOOL Fetch(BOOL bShowErrors = FALSE);
    // The column of the current row marked NULL by the layer.
    BOOL IsNull(int nColumn) const;
    // A text column of the current row, trailing blanks and null characters
    // cut; empty when NULL.
    CString GetText(int nColumn) const;
    // A 16-bit column of the current row; 0 when NULL.
    WORD GetWord(int nColumn) const;
    // Closes the cursor and releases the request.
    void Close(BOOL bKeepAttached);

    BOOL IsOpen() const { return m_bOpen; }

private:
    const BrnVarInfo* Var(int nColumn) const;

    IMetaSqlEnvironment& m_env;
    BrnSqlServer* m_pServer = nullptr;
    std::unique_ptr<BrnRequest> m_pRequest;
    std::vector<BrnVarInfo> m_vars;
    BOOL m_bOpen = FALSE;
};

// The length of a text without trailing blanks and null characters.
int TrimmedLength(const char* lpszText, int nLength);
