// Two catalogs over two databases in one process: the application's open
// catalog on SQLite, and a second catalog with a session of its own on
// PostgreSQL (on a second SQLite database when no PostgreSQL server is
// configured). Their queries run interleaved, each on its own database and
// under its own user class's governor, and each returns the rows of a plain
// query over its own data; calculated items of each catalog resolve in their
// own catalog, and each catalog's queries are converted into crosstabs in
// the meta-query session of their own catalog session.
#include "EngineQueryFixture.h"

#include <filesystem>
#include <memory>

#include "CDatabaseFunctionDefinitionTable.h"
#include "ColumnMap.h"
#include "CrosstabMetaQuery.h"
#include "ListMetaQuery.h"
#include "MetaQueryBuilder.h"
#include "MetaQueryConverter.h"
#include "MetaQuerySession.h"
#include "PrefStore.h"
#include "ZelPreferences.h"
#include "ZelTextIds.h"
#include "QueryCatalogSession.h"
#include "SampleQuery.h"
#include "ZelTestFolder.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "platform/brannoc/tests/BrnTestDb.h"
#include "query/xtab/AtXtabQuery.h"

using namespace sqlq;

namespace {

constexpr const char* kOrderLinesSql =
    "SELECT l.line_name, p.product_name, o.quantity FROM product_lines l, products p, order_lines o "
    "WHERE l.line_id = p.line_id AND o.product_id = p.product_id AND o.quantity > 2 "
    "ORDER BY l.line_name, p.product_name, o.quantity";

// The second database's product lines are named otherwise and its order
// lines hold other quantities, so that rows read from the wrong database
// show.
constexpr const char* kSecondDatabaseChange =
    "UPDATE product_lines SET line_name = line_name || ' (second)'; "
    "UPDATE order_lines SET quantity = quantity + 1 WHERE order_id % 2 = 0";

// The same order lines with the calculated item "Line Value": ten times
// the quantity in the first catalog, a hundred times in the second.
constexpr const char* kLineValuesSql[] = {
    "SELECT l.line_name, p.product_name, o.quantity * 10 FROM product_lines l, products p, order_lines o "
    "WHERE l.line_id = p.line_id AND o.product_id = p.product_id AND o.quantity > 2 "
    "ORDER BY l.line_name, p.product_name, o.quantity",
    "SELECT l.line_name, p.product_name, o.quantity * 100 FROM product_lines l, products p, order_lines o "
    "WHERE l.line_id = p.line_id AND o.product_id = p.product_id AND o.quantity > 2 "
    "ORDER BY l.line_name, p.product_name, o.quantity"};

// The first column of the metadata tree, depth first.
AtColumn* FirstColumn(CObList& children) {
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        CObject* pChild = children.GetNext(pos);
        if (auto* pColumn = dynamic_cast<AtColumn*>(pChild)) return pColumn;
        if (auto* pParent = dynamic_cast<AtParent*>(pChild))
            if (AtColumn* pFound = FirstColumn(pParent->GetChildList())) return pFound;
    }
    return nullptr;
}

// Rows of a plain statement over one test database, through a connection of
// the database layer's own.
class PlainRows {
public:
    ~PlainRows() {
        if (m_bAttached) m_server.Terminate();
    }
    bool Attach(const BrnTestDb& db) {
        long mustReport = 1;
        if (m_server.Initialize(&mustReport, "") != BRN_INIT_READY) return false;
        m_bAttached = true;
        return m_server.AttachDirect("Plain", db.connect.c_str(), db.user.c_str(), db.password.c_str(), db.code.c_str(),
                                     0, 0, nullptr, nullptr) == BRN_OK;
    }
    EngineRows Rows(const char* lpszSql) {
        EngineRows rows;
        BrnRequest request(&m_server);
        request.Initialize(0);
        request.SetSqlText(lpszSql);
        if (request.PrepareRequest() != 1 || BrnTestOpen(m_server, request) != BRN_OK) {
            ADD_FAILURE() << BrnTestExplain(m_server) << "\n" << lpszSql;
            return rows;
        }
        for (const std::vector<BYTE>& row : BrnTestFetchAll(m_server, request)) rows.push_back(BrnTestRowTexts(request, row));
        m_server.CursorClose(request);
        return rows;
    }

private:
    BrnSqlServer m_server;
    bool m_bAttached = false;
};

// The fetched rows and the error codes of a query, as EngineQueryTest
// reads them.
struct QueryRows : EngineQueryTest {
    using EngineQueryTest::Codes;
    using EngineQueryTest::FetchedRows;
};

class TwoCatalogSessions : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("ZEL_PG_START_FAILED") != nullptr)
            FAIL() << "the PostgreSQL test server did not start (scripts/pg-test-server.sh)";
        m_secondEngine = BrnTestDb::PgAvailable() ? "PostgreSQL" : "SQLite";
        ASSERT_TRUE(m_folder.Ok());
        setenv("XDG_CACHE_HOME", m_folder.Path().c_str(), 1);
        std::string why;
        ASSERT_TRUE(m_dbFirst.Create("SQLite", why)) << why;
        ASSERT_TRUE(m_dbSecond.Create(m_secondEngine, why)) << why;
        ASSERT_TRUE(m_dbSecond.RunScript(kSecondDatabaseChange, why)) << why;
        ASSERT_TRUE(m_plainFirst.Attach(m_dbFirst));
        ASSERT_TRUE(m_plainSecond.Attach(m_dbSecond));

        // Two catalog files: the sample catalog and a copy of it.
        const std::string& firstPath = SampleCatalogPath();
        ASSERT_FALSE(firstPath.empty());
        const std::string secondPath = m_folder.File("second.cat");
        std::filesystem::copy_file(firstPath, secondPath);
        for (auto [pCatalog, path] : {std::pair{&m_first, firstPath}, std::pair{&m_second, secondPath}}) {
            ASSERT_EQ(pCatalog->Open(path.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
            AtCatalogAdmin* pAdmin = pCatalog->GetCatalogAdmin(CATFILE_LOAD_IF_MISSING);
            ASSERT_NE(pAdmin, nullptr);
            if (!pAdmin->HasActiveProfile()) pAdmin->SetActiveProfile(AtCatalogAdmin::CreatorName(), "");
        }
        // The first catalog is the application's: the windows' session, on
        // the process's environment.
        m_app.SetOpenCatalog(&m_first);
        m_app.SetInteractive(FALSE);
        // Its user class governs through the process's settings table, as
        // the application installs it.
        m_firstSettings.Install(&m_firstGovernor);
        SetSettingStateTable(&m_firstSettings);
        m_mainEnvironment = GetSqlEnvironment();
        ASSERT_FALSE(m_mainEnvironment.IsEmpty());
        ASSERT_TRUE(Connect(*m_mainEnvironment.Get(), m_dbFirst));
        // The second has a session with an environment of its own.
        auto pOwn = std::make_unique<SqlEnvironment>(nullptr, FALSE);
        ASSERT_TRUE(pOwn->Initialize());
        ASSERT_TRUE(Connect(*pOwn, m_dbSecond));
        m_secondSession.SetOwnSqlEnvironment(std::move(pOwn));

        m_previousFactory = SetQueryRunResourceFactory(&CreateQueryResource);
        InstallPromptLayer();
        ASSERT_TRUE(PrefWriteNumbered(IDS_SECTION_QUERY, IDS_KEY_ROWS_PER_FETCH, "5"));
        PrefReload();
    }
    void TearDown() override {
        PrefWriteNumbered(IDS_SECTION_QUERY, IDS_KEY_ROWS_PER_FETCH, nullptr);
        PrefReload();
        SetQueryRunResourceFactory(m_previousFactory);
        m_secondSession.SetOwnSqlEnvironment(nullptr);
        m_mainEnvironment = SqlEnvironmentHandle();
        DestroySqlEnvironment();
        SetSettingStateTable(nullptr);
        m_app.SetOpenCatalog(nullptr);
        for (CatFile* pCatalog : {&m_first, &m_second})
            if (pCatalog->IsOpen()) pCatalog->Close();
        unsetenv("XDG_CACHE_HOME");
        m_dbFirst.Destroy();
        m_dbSecond.Destroy();
    }

    static bool Connect(SqlEnvironment& environment, const BrnTestDb& db) {
        int nCode = 0;
        const ConnectInfo definition("Sample", db.connect.c_str(), "LOCAL", db.code.c_str(), "");
        if (!environment.Connect(nullptr, definition, db.user.c_str(), db.password.c_str(), &nCode)) return false;
        environment.SetDatabaseAttached(TRUE);
        return true;
    }
    // The order lines of more than two pieces with their product and line,
    // over the catalog's items, fetched a batch at a time.
    // With lpszValue, the value column is that item of the order lines (the
    // quantity still filters, as a fourth column), and the lines are
    // grouped.
    static void BuildOrderLines(CatFile& catalog, AtPowerQuery& query, const char* lpszValue = nullptr) {
        query.SetOptionB(1);
        AtQCol* pLine = AddCatalogColumn(catalog, query, "Product Lines", "Line Name");
        AtQCol* pProduct = AddCatalogColumn(catalog, query, "Products", "Product Name");
        AtQCol* pValue = AddCatalogColumn(catalog, query, "Order Lines", lpszValue != nullptr ? lpszValue : "Quantity");
        AtQCol* pQuantity = lpszValue != nullptr ? AddCatalogColumn(catalog, query, "Order Lines", "Quantity") : pValue;
        query.SetColumnSort(pLine, 1, 1);
        query.SetColumnSort(pProduct, 2, 1);
        query.SetColumnSort(pValue, 3, 1);
        if (lpszValue != nullptr) query.GroupColumn(pLine, 0, TRUE);
        query.SetDetailFilter(MakeExpr(AtExpr::KindFilter, {ColumnToken(pQuantity), Tok(TokId::GreaterThan), Num("2")}),
                              TRUE);
        query.SetIncrementalRetrieval(1);
    }
    // The calculated item "Line Value" (the quantity times nFactor) in the
    // catalog's folder of order lines.
    static void AddLineValueItem(CatFile& catalog, const char* lpszFactor) {
        AtExpr* pQuantity = FindSampleItem(catalog, "Order Lines", "Quantity");
        ASSERT_NE(pQuantity, nullptr);
        AtExpr* pItem = MakeExpr(AtExpr::KindCalculation, {ItemToken(pQuantity), Tok(TokId::Multiply), Num(lpszFactor)});
        pItem->SetName("Line Value");
        AtCatList* pList = catalog.GetCatList(CATFILE_LOAD_IF_MISSING);
        // An identifier of its own, as a new item of the catalog gets one.
        pItem->MakeIDUnique(pList);
        for (POSITION pos = pList->GetChildren().GetHeadPosition(); pos != nullptr;) {
            auto* pFolder = dynamic_cast<AtFolder*>(pList->GetChildren().GetNext(pos));
            if (pFolder != nullptr && pFolder->GetName() == "Order Lines") {
                pFolder->AddChild(pItem);
                return;
            }
        }
        delete pItem;
        FAIL() << "no folder of order lines";
    }
    // The rows of the first three columns (without the quantity).
    static EngineRows FirstThree(EngineRows rows) {
        for (std::vector<std::string>& row : rows)
            if (row.size() > 3) row.resize(3);
        return rows;
    }
    static AtGovernor& GovernorOf(CatFile& catalog) {
        return catalog.GetCatalogAdmin()->GetActiveProfile()->GetGovernor();
    }

    ZelAppContext m_app;
    ZelAppScope m_appScope{&m_app};
    zeltest::TempFolder m_folder{"two-catalogs"};
    std::string m_secondEngine;
    BrnTestDb m_dbFirst, m_dbSecond;
    PlainRows m_plainFirst, m_plainSecond;
    CatFile m_first, m_second;
    CatalogGovernorApplication m_firstGovernor{m_first};
    SettingStateTable m_firstSettings;
    QueryCatalogSession m_secondSession{&m_second};
    SqlEnvironmentHandle m_mainEnvironment;
    QueryRunResourceFactory m_previousFactory = nullptr;
    ZelRecordingPresenter m_presenter;
    ZelScopedMessagePresenter m_presenterScope{&m_presenter};
};

TEST_F(TwoCatalogSessions, QueriesOfTwoCatalogsRunInterleavedEachOnItsOwnDatabase) {
    SCOPED_TRACE("second database on " + m_secondEngine);
    const EngineRows wantFirst = m_plainFirst.Rows(kOrderLinesSql);
    EngineRows wantSecond = m_plainSecond.Rows(kOrderLinesSql);
    ASSERT_GT(wantFirst.size(), 3u);
    ASSERT_GT(wantSecond.size(), 3u);

    // The first query works on the windows' session; the second is bound
    // to its own catalog's session.
    AtPowerQuery first, second;
    BuildOrderLines(m_first, first);
    BuildOrderLines(m_second, second);
    second.SetCatalogSession(&m_secondSession);
    EXPECT_EQ(first.GetCatalogSession().GetCatFile(), &m_first);
    EXPECT_EQ(second.GetCatalogSession().GetCatFile(), &m_second);

    // Both statements stay open, a batch of five rows fetched, while the
    // other one fetches.
    ASSERT_TRUE(first.Execute(TRUE, FALSE));
    ASSERT_TRUE(second.Execute(TRUE, FALSE));
    EXPECT_EQ(first.GetFetchedRowCount(), 5u);
    EXPECT_EQ(second.GetFetchedRowCount(), 5u);
    EXPECT_FALSE(first.HasEnded());
    EXPECT_FALSE(second.HasEnded());
    DWORD dwLast = 0;
    EXPECT_TRUE(first.FetchAllRows(dwLast));
    EXPECT_TRUE(second.FetchAllRows(dwLast));
    EXPECT_TRUE(SameRows(QueryRows::FetchedRows(first), wantFirst));
    EXPECT_TRUE(SameRows(QueryRows::FetchedRows(second), wantSecond));
    // The application's open catalog stayed the first one throughout.
    EXPECT_EQ(m_app.GetOpenCatalog(), &m_first);

    // Each catalog's user class governs its own queries only: a cap of
    // three rows on the second catalog's class ends the second query's
    // fetch, while the first one, run again meanwhile, reads every row.
    GovernorOf(m_second).SetMaxRowsRetrieved(3);
    AtPowerQuery again, capped;
    BuildOrderLines(m_first, again);
    BuildOrderLines(m_second, capped);
    capped.SetCatalogSession(&m_secondSession);
    ASSERT_TRUE(capped.Execute(TRUE, FALSE));
    ASSERT_TRUE(again.Execute(TRUE, FALSE));
    capped.FetchAllRows(dwLast);
    EXPECT_TRUE(again.FetchAllRows(dwLast));
    wantSecond.resize(3);
    EXPECT_TRUE(SameRows(QueryRows::FetchedRows(capped), wantSecond));
    EXPECT_EQ(QueryRows::Codes(capped), (std::vector<int>{QueryErrorCode::RowsToRetrieveReached}));
    EXPECT_TRUE(SameRows(QueryRows::FetchedRows(again), wantFirst));
    EXPECT_TRUE(again.GetErrorList().IsEmpty());
}

TEST_F(TwoCatalogSessions, CalculatedItemsAndCrosstabConversionsOfTwoCatalogsStayWithTheirOwnCatalog) {
    SCOPED_TRACE("second database on " + m_secondEngine);
    AddLineValueItem(m_first, "10");
    AddLineValueItem(m_second, "100");
    const EngineRows wantFirst = m_plainFirst.Rows(kLineValuesSql[0]);
    const EngineRows wantSecond = m_plainSecond.Rows(kLineValuesSql[1]);
    ASSERT_GT(wantFirst.size(), 3u);

    // A metadata reference resolves in the catalog of the session whose
    // work is in hand: the two catalogs are copies, each column's id the
    // same in both.
    AtColumn* pFirstColumn = FirstColumn(m_first.GetRoot<AtRoot>()->GetChildList());
    ASSERT_NE(pFirstColumn, nullptr);
    const ExprMetaId id = pFirstColumn->GetMetaId();
    IExprMetaObject* pSecondColumn = m_secondSession.GetExprEnvironment().FindMetaObject(id);
    ASSERT_NE(pSecondColumn, nullptr);
    EXPECT_NE(pSecondColumn, static_cast<IExprMetaObject*>(pFirstColumn));
    EXPECT_EQ(GetExprEnvironment().FindMetaObject(id), static_cast<IExprMetaObject*>(pFirstColumn));
    {
        CatalogSessionScope scope(m_secondSession);
        EXPECT_EQ(GetExprEnvironment().FindMetaObject(id), pSecondColumn);
        EXPECT_EQ(GetSqlColumnResolver(), m_secondSession.GetSqlColumnResolver());
        // The windows' session inside the second one's work is the
        // application's catalog again.
        // Its own function table, for its own catalog's database.
        EXPECT_EQ(GetCurrentFunctionTable(), m_secondSession.GetOwnFunctionTables()->Get());
        CatalogSessionScope windows(GetWindowsCatalogSession());
        EXPECT_EQ(GetExprEnvironment().FindMetaObject(id), static_cast<IExprMetaObject*>(pFirstColumn));
        EXPECT_NE(GetCurrentFunctionTable(), m_secondSession.GetOwnFunctionTables()->Get());
    }
    EXPECT_EQ(GetExprEnvironment().FindMetaObject(id), static_cast<IExprMetaObject*>(pFirstColumn));

    // Queries over each catalog's calculated item, interleaved.
    AtPowerQuery first, second;
    BuildOrderLines(m_first, first, "Line Value");
    BuildOrderLines(m_second, second, "Line Value");
    second.SetCatalogSession(&m_secondSession);
    ASSERT_TRUE(first.Execute(TRUE, FALSE));
    ASSERT_TRUE(second.Execute(TRUE, FALSE));
    DWORD dwLast = 0;
    EXPECT_TRUE(second.FetchAllRows(dwLast));
    EXPECT_TRUE(first.FetchAllRows(dwLast));
    EXPECT_TRUE(SameRows(FirstThree(QueryRows::FetchedRows(first)), wantFirst));
    EXPECT_TRUE(SameRows(FirstThree(QueryRows::FetchedRows(second)), wantSecond));

    // Each one made a crosstab through the meta-query layer: both list
    // meta-queries are built before either is converted, each in its own
    // catalog session's meta-query session, and each working query runs on
    // its own catalog's database.
    AtPowerQuery firstList, secondList;
    BuildOrderLines(m_first, firstList, "Line Value");
    BuildOrderLines(m_second, secondList, "Line Value");
    secondList.SetCatalogSession(&m_secondSession);
    std::unique_ptr<ListMetaQuery> pFirstMeta, pSecondMeta;
    MetaQueryBuildRequest request;
    request.pQuery = &firstList;
    pFirstMeta.reset(static_cast<ListMetaQuery*>(MetaQueryBuilder::Instance().BuildMetaQuery(request)));
    request.pQuery = &secondList;
    pSecondMeta.reset(static_cast<ListMetaQuery*>(MetaQueryBuilder::Instance().BuildMetaQuery(request)));
    ASSERT_NE(pFirstMeta, nullptr);
    ASSERT_NE(pSecondMeta, nullptr);
    ICatalogSessionPart* pSecondPart = m_secondSession.GetPart(CatalogSessionPartKind::MetaQuery);
    ASSERT_NE(pSecondPart, nullptr);
    EXPECT_NE(pSecondPart, static_cast<ICatalogSessionPart*>(&MetaQuerySession::Current()));
    EXPECT_EQ(GetWindowsCatalogSession().GetPart(CatalogSessionPartKind::MetaQuery), nullptr);

    MetaQueryConverter converter{nullptr};
    std::unique_ptr<CrosstabMetaQuery> pFirstCrosstab(converter.ListToCrosstab(*pFirstMeta, nullptr));
    std::unique_ptr<CrosstabMetaQuery> pSecondCrosstab(converter.ListToCrosstab(*pSecondMeta, nullptr));
    ASSERT_NE(pFirstCrosstab, nullptr);
    ASSERT_NE(pSecondCrosstab, nullptr);
    const std::pair<CrosstabMetaQuery*, const EngineRows*> conversions[] = {{pFirstCrosstab.get(), &wantFirst},
                                                                           {pSecondCrosstab.get(), &wantSecond}};
    for (const auto& [pMeta, pWant] : conversions) {
        auto* pCrosstab = dynamic_cast<AtXtabQuery*>(pMeta->GetReplacementQuery());
        ASSERT_NE(pCrosstab, nullptr);
        AtQuery* pInner = pCrosstab->GetInnerQuery();
        ASSERT_NE(pInner, nullptr);
        pInner->FetchAllRows(dwLast);
        EXPECT_TRUE(SameRows(FirstThree(QueryRows::FetchedRows(*pInner)), *pWant));
    }
    auto* pSecondXtab = dynamic_cast<AtXtabQuery*>(pSecondCrosstab->GetReplacementQuery());
    ASSERT_NE(pSecondXtab, nullptr);
    EXPECT_EQ(&pSecondXtab->GetCatalogSession(), &m_secondSession);

    // What the driver of the dialog does at its end, in each session: the
    // meta-queries go, then the queries they ended with.
    AtQuery* pFirstXtab = pFirstCrosstab->GetReplacementQuery();
    pFirstCrosstab.reset();
    pFirstMeta.reset();
    delete pFirstXtab;
    DiscardedQueryColumns::Instance().DeleteAll();
    CatalogSessionScope scope(m_secondSession);
    pSecondCrosstab.reset();
    pSecondMeta.reset();
    delete pSecondXtab;
    DiscardedQueryColumns::Instance().DeleteAll();
}

}  // namespace
