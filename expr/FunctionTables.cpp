#include "FunctionTables.h"

#include "CBuiltInFunctionDefinitionTable.h"
#include "CDatabaseFunctionDefinitionTable.h"
#include "FunctionDefinitionStrings.h"
#include "ZelAppContext.h"

#include <memory>

namespace {

std::atomic<CBuiltInFunctionDefinitionTable*> g_builtIn{nullptr};
// Held while the built-in table is looked at, built or dropped.
std::recursive_mutex g_builtInLock;
// The innermost scope's holder on this thread.
thread_local FunctionTableHolder* t_holder = nullptr;

// Without an installed source: the catalog the calling thread works for
// (a catalog of work set without a session's table), else the application's
// open catalog (no back-end type, no supported-function list).
class OpenCatalogSource : public IFunctionTableDatabase {
public:
    CString GetDatabaseCode() const override {
        IZelCatalogInUse* catalog = Catalog();
        return catalog ? catalog->GetDatabaseCode() : CString();
    }
    CString GetDatabaseName() const override {
        IZelCatalogInUse* catalog = Catalog();
        return catalog ? catalog->GetDatabaseName() : CString();
    }

private:
    static IZelCatalogInUse* Catalog() {
        IZelCatalogInUse* pOfWork = GetZelApp()->GetCatalogOfWork();
        return pOfWork != nullptr ? pOfWork : GetZelApp()->GetOpenCatalog();
    }
};

IFunctionTableDatabase* OpenCatalog() {
    static OpenCatalogSource openCatalog;
    return &openCatalog;
}

FunctionTableHolder& ProcessHolder() {
    static FunctionTableHolder holder(OpenCatalog());
    return holder;
}

// While a table is being loaded on a thread no one there may ask for the
// current table: a definition text being parsed would otherwise start
// building it again.
thread_local bool t_loading = false;

// A table being built: a load that throws (damaged definition files)
// releases it, so nothing is left behind and the next use builds it again.
struct ReleaseTable {
    void operator()(ZelObject* pTable) const { pTable->Release(); }
};
template <class Table>
using TableOwner = std::unique_ptr<Table, ReleaseTable>;

class LoadingScope {
public:
    LoadingScope() { t_loading = true; }
    ~LoadingScope() { t_loading = false; }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;
};

}  // namespace

FunctionTableHolder::~FunctionTableHolder() { Free(); }

void FunctionTableHolder::Free() {
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (CDatabaseFunctionDefinitionTable* table = m_table.load()) table->Release();
    m_table = nullptr;
}

void FunctionTableHolder::SetSource(IFunctionTableDatabase* source) {
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_source = source;
    Free();
}

CDatabaseFunctionDefinitionTable* FunctionTableHolder::Load() {
    if (t_loading) return nullptr;
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    Free();
    CBuiltInFunctionDefinitionTable* builtIn = GetBuiltInFunctionTable();
    m_builtForCode = m_source->GetDatabaseCode();
    m_builtForName = m_source->GetDatabaseName();
    TableOwner<CDatabaseFunctionDefinitionTable> table(new CDatabaseFunctionDefinitionTable(
        builtIn, m_builtForName, m_builtForCode, m_source, IDS_FUNCDEF_DATABASE_FILE, IDS_FUNCDEF_SECTION_BUILTIN,
        IDS_FUNCDEF_SECTION_COMMON, IDS_FUNCDEF_SECTION_DATABASE));
    {
        LoadingScope loading;
        table->Load();
    }
    m_table = table.release();
    return m_table;
}

CDatabaseFunctionDefinitionTable* FunctionTableHolder::Get() {
    if (t_loading) return m_table;
    const std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The table is kept while the database stays the same.
    if (m_table && m_source->GetDatabaseCode() == m_builtForCode && m_source->GetDatabaseName() == m_builtForName)
        return m_table;
    return Load();
}

FunctionTableScope::FunctionTableScope(FunctionTableHolder* holder) : m_previous(t_holder) { t_holder = holder; }

FunctionTableScope::~FunctionTableScope() { t_holder = m_previous; }

CBuiltInFunctionDefinitionTable* GetBuiltInFunctionTable() {
    // While a table loads on this thread, the built-in table is the one
    // built so far (this thread may hold the lock already).
    if (t_loading) return g_builtIn;
    const std::lock_guard<std::recursive_mutex> lock(g_builtInLock);
    if (g_builtIn) return g_builtIn;
    TableOwner<CBuiltInFunctionDefinitionTable> table(
        new CBuiltInFunctionDefinitionTable(IDS_FUNCDEF_BUILTIN_FILE, IDS_FUNCDEF_SECTION_BUILTIN, IDS_FUNCDEF_SECTION_COMMON));
    {
        LoadingScope loading;
        table->Load();
    }
    g_builtIn = table.release();
    return g_builtIn;
}

CDatabaseFunctionDefinitionTable* LoadDatabaseFunctionTable() { return ProcessHolder().Load(); }

CDatabaseFunctionDefinitionTable* GetCurrentFunctionTable() {
    return t_holder != nullptr ? t_holder->Get() : ProcessHolder().Get();
}

void SetFunctionTableDatabase(IFunctionTableDatabase* database) {
    ProcessHolder().SetSource(database != nullptr ? database : OpenCatalog());
}

void FreeFunctionTables() {
    ProcessHolder().Free();
    const std::lock_guard<std::recursive_mutex> lock(g_builtInLock);
    if (CBuiltInFunctionDefinitionTable* table = g_builtIn.load()) table->Release();
    g_builtIn = nullptr;
}
