#include "FunctionTables.h"

#include "CBuiltInFunctionDefinitionTable.h"
#include "CDatabaseFunctionDefinitionTable.h"
#include "FunctionDefinitionStrings.h"
#include "ZelAppContext.h"

namespace {

CBuiltInFunctionDefinitionTable* g_builtIn = nullptr;
CDatabaseFunctionDefinitionTable* g_database = nullptr;
IFunctionTableDatabase* g_source = nullptr;
// What the database table was built for.
CString g_builtForCode;
CString g_builtForName;

// Without an installed source: the catalog the calling thread works for
// (a query of another catalog runs), else the application's open catalog
// (no back-end type, no supported-function list).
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

IFunctionTableDatabase& Source() {
    static OpenCatalogSource openCatalog;
    return g_source ? *g_source : openCatalog;
}
// While a table is being loaded no one may ask for the current table: a
// definition text being parsed would otherwise start building it again.
bool g_loading = false;

class LoadingScope {
public:
    LoadingScope() { g_loading = true; }
    ~LoadingScope() { g_loading = false; }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;
};

void FreeDatabaseTable() {
    if (g_database) g_database->Release();
    g_database = nullptr;
}

}  // namespace

CBuiltInFunctionDefinitionTable* GetBuiltInFunctionTable() {
    if (g_builtIn || g_loading) return g_builtIn;
    auto* table = new CBuiltInFunctionDefinitionTable(IDS_FUNCDEF_BUILTIN_FILE, IDS_FUNCDEF_SECTION_BUILTIN,
                                                      IDS_FUNCDEF_SECTION_COMMON);
    {
        LoadingScope loading;
        table->Load();
    }
    g_builtIn = table;
    return g_builtIn;
}

CDatabaseFunctionDefinitionTable* LoadDatabaseFunctionTable() {
    if (g_loading) return nullptr;
    FreeDatabaseTable();
    CBuiltInFunctionDefinitionTable* builtIn = GetBuiltInFunctionTable();
    IFunctionTableDatabase& source = Source();
    g_builtForCode = source.GetDatabaseCode();
    g_builtForName = source.GetDatabaseName();
    auto* table = new CDatabaseFunctionDefinitionTable(builtIn, g_builtForName, g_builtForCode, &source,
                                                       IDS_FUNCDEF_DATABASE_FILE,
                                                       IDS_FUNCDEF_SECTION_BUILTIN, IDS_FUNCDEF_SECTION_COMMON,
                                                       IDS_FUNCDEF_SECTION_DATABASE);
    {
        LoadingScope loading;
        table->Load();
    }
    g_database = table;
    return g_database;
}

CDatabaseFunctionDefinitionTable* GetCurrentFunctionTable() {
    if (g_loading) return g_database;
    // The table is kept while the catalog's database stays the same.
    if (g_database) {
        IFunctionTableDatabase& source = Source();
        if (source.GetDatabaseCode() == g_builtForCode && source.GetDatabaseName() == g_builtForName) return g_database;
    }
    return LoadDatabaseFunctionTable();
}

void SetFunctionTableDatabase(IFunctionTableDatabase* database) {
    g_source = database;
    FreeDatabaseTable();
}

IFunctionTableDatabase* GetFunctionTableDatabase() { return g_source; }

void FreeFunctionTables() {
    FreeDatabaseTable();
    if (g_builtIn) g_builtIn->Release();
    g_builtIn = nullptr;
}
