/*
 * Makes one catalog file per program and gives each test that catalog open, plus helpers that turn
 * its items into query columns and SQL text. SetUp opens the shared file, names it as the catalog
 * in use, makes sure a profile is active and then swaps in a settings table of the test's own;
 * TearDown undoes this. Tests then add columns, group them and ask Sql for the statement. The
 * token helpers allocate with new and feed MakeExpr or the column constructors.
 */
#include "SampleQueryFixture.h"

#include <cstdlib>
#include <filesystem>

#include <sstream>

#include "AtExprStructuralTokens.h"
#include "SampleCatalog.h"
#include "SampleQuery.h"
#include "ZelTestFolder.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/model/AtDbCol.h"
#include "platform/brannoc/tests/BrnTestDb.h"

namespace sqlq {

const std::string& SampleCatalogPath() {
    // Built once per program from the SQLite sample; the folder lives as
    // long as the program.
    static zeltest::TempFolder folder{"sample-queries"};
    // The function-local static runs this once, so a failed build is not tried again: the path
    // stays empty for every later caller, and SetUp checks for that.
    static const std::string path = [] {
        BrnTestDb sqlite;
        std::string why;
        if (!sqlite.Create("SQLite", why)) return std::string();
        SampleCatalogOptions options;
        options.createTime = 1700000000;
        std::ostringstream log;
        const SampleCatalogResult result = BuildSampleCatalog(sqlite.connect, folder.Path(), options, log);
        sqlite.Destroy();
        return result.catalogPath;
    }();
    return path;
}

// For the name "edit" the folder prefix is "zel-edit" and the file is edit.cat. The path is taken
// from m_folder, so m_folder must stay declared before m_path.
SampleCatalogCopy::SampleCatalogCopy(const std::string& name)
    : m_folder(("zel-" + name).c_str()), m_path(m_folder.File(name + ".cat")) {
    std::filesystem::copy_file(SampleCatalogPath(), m_path, std::filesystem::copy_options::overwrite_existing);
}

TemporaryFilesFolder::TemporaryFilesFolder(const char* lpszPrefix) : m_folder(lpszPrefix) {
    // The value is copied into a string because the pointer from getenv may not survive the setenv
    // below. The flag tells a variable that was unset from one that was set but empty.
    if (const char* lpszPrevious = std::getenv("TMPDIR")) {
        m_previous = lpszPrevious;
        m_bHadPrevious = true;
    }
    if (m_folder.Ok()) setenv("TMPDIR", m_folder.Path().c_str(), 1);
}

// The body runs before m_folder is destroyed, so TMPDIR no longer names the folder when that
// member goes.
TemporaryFilesFolder::~TemporaryFilesFolder() {
    m_bHadPrevious ? (void)setenv("TMPDIR", m_previous.c_str(), 1) : (void)unsetenv("TMPDIR");
}

AtExprToken* ColumnToken(AtQCol* pColumn) { return new AtExprAtValue(new AtQRef(pColumn)); }
AtExprToken* ItemToken(AtExpr* pItem) { return new AtExprAtValue(new AtQCatRef(pItem)); }
AtExprToken* Tok(int nId) { return CreateExprToken(nId); }
AtExprToken* Num(const char* lpszValue) { return new AtExprNumberConstant(lpszValue); }
AtExprToken* Str(const char* lpszValue) { return new AtExprStringConstant(lpszValue); }

AtExpr* MakeExpr(int nKind, std::initializer_list<AtExprToken*> tokens) {
    auto* pExpr = new AtExpr(nKind);
    // Tokens go in left to right as listed, and Parse runs only once the list is complete.
    for (AtExprToken* pToken : tokens) pExpr->AddToken(pToken);
    pExpr->Parse();
    return pExpr;
}

AtCatalogAdmin* CatalogGovernorApplication::GetOpenCatalogAdmin() {
    return m_catalog.IsOpen() ? m_catalog.GetCatalogAdmin(CATFILE_LOAD_IF_MISSING) : nullptr;
}

void SampleQueryTest::SetUp() {
    const std::string& path = SampleCatalogPath();
    ASSERT_FALSE(path.empty());
    ASSERT_EQ(m_catalog.Open(path.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    m_app.SetOpenCatalog(&m_catalog);
    ASSERT_NE(m_catalog.GetRoot(CATFILE_LOAD_IF_MISSING), nullptr);
    AtCatalogAdmin* pAdmin = m_catalog.GetCatalogAdmin(CATFILE_LOAD_IF_MISSING);
    ASSERT_NE(pAdmin, nullptr);
    if (!pAdmin->HasActiveProfile()) pAdmin->SetActiveProfile(AtCatalogAdmin::CreatorName(), "");
    m_settings.Install(&m_governorApp);
    m_pPreviousSettings = GetSettingStateTable();
    // GoogleTest runs TearDown even when an assertion above ended SetUp early. This flag, not the
    // saved pointer, says whether there is a table to put back, since the saved one may itself be
    // null.
    m_bSettingsInstalled = true;
    SetSettingStateTable(&m_settings);
}

void SampleQueryTest::TearDown() {
    // The table the program installed at start comes back, so that a later
    // test runs under the product's governor as the first one did.
    if (m_bSettingsInstalled) SetSettingStateTable(m_pPreviousSettings);
    m_bSettingsInstalled = false;
    // The context drops its pointer before the catalog it refers to is closed.
    m_app.SetOpenCatalog(nullptr);
    if (m_catalog.IsOpen()) m_catalog.Close();
}

AtExpr* SampleQueryTest::Item(const char* lpszFolder, const char* lpszItem) {
    return FindSampleItem(m_catalog, lpszFolder, lpszItem);
}

AtQCol* SampleQueryTest::AddColumn(AtPowerQuery& query, const char* lpszFolder, const char* lpszItem) {
    return AddCatalogColumn(m_catalog, query, lpszFolder, lpszItem);
}

AtQCol* AddCatalogColumn(CatFile& catalog, AtPowerQuery& query, const char* lpszFolder, const char* lpszItem) {
    AtExpr* pItem = FindSampleItem(catalog, lpszFolder, lpszItem);
    EXPECT_NE(pItem, nullptr) << lpszFolder << " / " << lpszItem;
    auto* pExpr = new AtExpr(new AtQCatRef(pItem), nullptr, lpszItem, 0);
    pExpr->Parse();
    auto* pColumn = new AtQCol(pExpr);
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    pColumn->AddPlacement(0, nullptr);
    return pColumn;
}

AtQCol* SampleQueryTest::AddAggregate(AtPowerQuery& query, AtExprToken* pAggregate, AtQCol* pOf,
                                      std::vector<AtQCol*> forColumns) {
    // With no "for" columns the constructor gets a null pointer rather than an empty list.
    auto* pExpr = new AtExpr(pAggregate, pOf, forColumns.empty() ? nullptr : &forColumns);
    auto* pColumn = new AtQCol(pExpr);
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    pColumn->AddPlacement(0, nullptr);
    return pColumn;
}

void SampleQueryTest::Group(AtPowerQuery& query, AtQCol* pColumn) { query.GroupColumn(pColumn, 0, TRUE); }

std::string SampleQueryTest::Sql(AtPowerQuery& query, CObList* pErrors) {
    CString text;
    // Takes the errors when the caller passes no list, and they are deleted below. With a caller's
    // list this one stays empty and the entries are left to the caller.
    CObList own;
    const BOOL bOk = query.GenerateSql(text, pErrors != nullptr ? pErrors : &own);
    while (!own.IsEmpty()) delete own.RemoveHead();
    // The prefix keeps whatever text was generated visible in a failing comparison, while marking
    // it as a failure.
    if (!bOk) return "<failed> " + std::string(text);
    return std::string(text);
}

}  // namespace sqlq
