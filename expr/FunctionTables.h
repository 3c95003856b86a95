// The function definition tables of the running program: the built-in
// table, created and loaded on first demand, and the database table of the
// open catalog's database, which is the current function table that user
// function tokens, the token factory, the automation translator and the
// editor's palette look functions up in.
//
// The database table is built for the database of the application's open
// catalog, or of the catalog the calling thread works for while a query of
// another catalog session runs (its two-letter code and name,
// IZelCatalogInUse), and built again on first use after that database
// changed: a catalog opened, created or connected to another database, or
// queries of two catalogs over two kinds of database run in turn. A source of its own (IFunctionTableDatabase,
// for instance one that also passes on the database layer's back-end type
// and supported-function list) can be installed in place of the open
// catalog. Without an open catalog the code is empty and the table holds the
// built-in definitions only. User-interface thread only.
#pragma once

#include "CString.h"

class CBuiltInFunctionDefinitionTable;
class CDatabaseFunctionDefinitionTable;
class CFunctionDefinitionTable;

// What the database table needs of the open catalog and its database.
class IFunctionTableDatabase {
public:
    virtual ~IFunctionTableDatabase() = default;
    // The catalog's two-letter database code and database name.
    virtual CString GetDatabaseCode() const = 0;
    virtual CString GetDatabaseName() const = 0;
    // The database layer's answers: the back-end type (asked for the code
    // "SY"; empty when none) and the names of the functions the database
    // supports, separated by ";" (empty when unknown).
    virtual CString GetBackEndDataBaseType() const { return CString(); }
    virtual CString GetSupportedFunctions() const { return CString(); }
};

// The built-in table; created and loaded on the first call.
CBuiltInFunctionDefinitionTable* GetBuiltInFunctionTable();
// The current function table: the database table, built on first demand.
CDatabaseFunctionDefinitionTable* GetCurrentFunctionTable();
// Deletes the database table and builds it again for the installed source.
CDatabaseFunctionDefinitionTable* LoadDatabaseFunctionTable();
// Installs the source (not owned; null: the open catalog again) and drops
// the database table, which the next use builds again. The source must
// outlive its installation.
void SetFunctionTableDatabase(IFunctionTableDatabase* database);
IFunctionTableDatabase* GetFunctionTableDatabase();
// Deletes both tables (at exit, and when the definition files changed).
void FreeFunctionTables();
