// Queries over the sample catalog that the main job builds (samples/): the
// catalog is written once per test program from the SQLite sample database
// and opened as the catalog in use for each test; query columns are made
// from its folders' column items, aggregates and filters from tokens.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "AtExpr.h"
#include "AtExprAggregateTokens.h"
#include "AtExprConstantTokens.h"
#include "AtExprReferenceTokens.h"
#include "AtExprTokenFactory.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "ExprTokenIds.h"
#include "ZelAppContext.h"
#include "catalog/admin/SettingStateTable.h"
#include "catalog/catfile/CatFile.h"
#include "ZelTestFolder.h"



namespace sqlq {

// The sample catalog's file, built once.
const std::string& SampleCatalogPath();

// A writable copy of the sample catalog, <name>.cat, in a folder of its own
// that goes, with the copy, when the object goes.
class SampleCatalogCopy {
public:
    explicit SampleCatalogCopy(const std::string& name);
    const std::string& Path() const { return m_path; }

private:
    zeltest::TempFolder m_folder;
    std::string m_path;
};

// A token that refers to a query column.
AtExprToken* ColumnToken(AtQCol* pColumn);
// A token of a catalog item.
AtExprToken* ItemToken(AtExpr* pItem);
AtExprToken* Tok(int nId);
AtExprToken* Num(const char* lpszValue);
AtExprToken* Str(const char* lpszValue);
// An expression of the kind over the tokens (parsed).
AtExpr* MakeExpr(int nKind, std::initializer_list<AtExprToken*> tokens);
// A detail column over a folder's column item of the catalog, placed in
// the detail band.
AtQCol* AddCatalogColumn(CatFile& catalog, AtPowerQuery& query, const char* lpszFolder, const char* lpszItem);

// The governor's table as the application installs it, over the open
// catalog.
class CatalogGovernorApplication : public IGovernorApplication {
public:
    explicit CatalogGovernorApplication(CatFile& catalog) : m_catalog(catalog) {}
    AtCatalogAdmin* GetOpenCatalogAdmin() override;
    BOOL HasOpenCatalog() const override { return m_catalog.IsOpen(); }
    CString GetOpenCatalogPath() const override { return CString(); }
    CTime GetOpenCatalogCreateTime() const override { return CTime(); }
    BOOL OpenCatalogHasOtherDatabaseCode() const override { return TRUE; }
    BOOL IsDatabaseAttached() const override { return FALSE; }
    BOOL GetPreference37030() const override { return FALSE; }

private:
    CatFile& m_catalog;
};

// While it lives, the temporary files of the program (snapshot files,
// page files) go to a folder of their own, removed afterwards: TMPDIR
// points there, and is put back as it was.
class TemporaryFilesFolder {
public:
    explicit TemporaryFilesFolder(const char* lpszPrefix);
    ~TemporaryFilesFolder();
    TemporaryFilesFolder(const TemporaryFilesFolder&) = delete;
    TemporaryFilesFolder& operator=(const TemporaryFilesFolder&) = delete;
    const std::string& Path() const { return m_folder.Path(); }

private:
    zeltest::TempFolder m_folder;
    std::string m_previous;
    bool m_bHadPrevious = false;
};

class SampleQueryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The column item of a folder ("Customers", "City").
    AtExpr* Item(const char* lpszFolder, const char* lpszItem);
    // A detail column over the item, placed in the detail band.
    AtQCol* AddColumn(AtPowerQuery& query, const char* lpszFolder, const char* lpszItem);
    // aggregate ( column ) [ for c1 , c2 ], placed in the detail band.
    AtQCol* AddAggregate(AtPowerQuery& query, AtExprToken* pAggregate, AtQCol* pOf,
                         std::vector<AtQCol*> forColumns = {});
    // Groups the column at the next level.
    void Group(AtPowerQuery& query, AtQCol* pColumn);
    // The query's SQL text (generated; errors into errors when given).
    std::string Sql(AtPowerQuery& query, CObList* pErrors = nullptr);

    ZelAppContext m_app;
    ZelAppScope m_appScope{&m_app};
    CatFile m_catalog;
    CatalogGovernorApplication m_governorApp{m_catalog};
    SettingStateTable m_settings;
    // The table installed before this test's own (restored at TearDown).
    SettingStateTable* m_pPreviousSettings = nullptr;
    bool m_bSettingsInstalled = false;
};

}  // namespace sqlq
