// Queries over the sample catalog that fill and read local snapshots, on
// SQLite and PostgreSQL: a query's rows written by its snapshot table into a
// snapshot file, read back through QSS."path". The expected rows come from
// a plain query over the same data.
#include "EngineQueryFixture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtGovernor.h"
#include "catalog/admin/AtUserProfile.h"
#include "AtExprPromptToken.h"
#include "AtQueryBuilder.h"
#include "ArchiveMode.h"
#include "Cloning.h"
#include "ColumnMap.h"
#include "ColumnMaking.h"
#include "ListMetaQuery.h"
#include "MetaQueryBuilder.h"
#include "MetaQuerySession.h"
#include "Exceptions.h"
#include "ProcessController.h"
#include "QColList.h"
#include "QuerySnapshotTable.h"
#include "BuildGates.h"
#include "BuildNumbers.h"
#include "ZelArchiveTestSupport.h"
#include "PrefStore.h"
#include "ZelPreferences.h"
#include "ZelStatusBar.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtFolder.h"
#include "query/snapshot/HotFileFolders.h"
#include "data/snapfile/SnapshotFileReader.h"
#include "query/snapshot/ReportSourceOpener.h"
#include "data/snapfile/SnapshotFileFormat.h"
#include "data/snapfile/tests/SnapshotFileTestSupport.h"
#include "query/snapshot/AtBaseSnapShotTable.h"
#include "query/snapshot/AtLocalSnapShotTable.h"
#include "data/sql/SqlQuery.h"
#include "query/xtab/AtXtabQuery.h"

using namespace sqlq;

namespace {

class SnapshotRuns : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_temporaryFiles = std::make_unique<TemporaryFilesFolder>("zel-snaprun");
        m_temp = m_temporaryFiles->Path();
    }
    void TearDown() override {
        m_temporaryFiles.reset();
        EngineQueryTest::TearDown();
    }

    // Customers with their city and credit limit, by customer name.
    void BuildCustomerList(AtPowerQuery& query) {
        query.SetOptionB(1);
        AtQCol* pName = AddColumn(query, "Customers", "Company Name");
        AddColumn(query, "Customers", "City");
        AddColumn(query, "Customers", "Credit Limit");
        query.SetColumnSort(pName, 1, 1);
    }
    static constexpr const char* kCustomerListSql =
        "SELECT company_name, city, credit_limit FROM customers ORDER BY company_name";

    // Every row of the snapshot file, read by the database layer as a table.
    EngineRows SnapshotRows(const CString& path, const char* lpszColumns) {
        return m_oracle.Rows(std::string("SELECT ") + lpszColumns + " FROM QSS.\"" + std::string(path) + "\"");
    }

    // The statement reads a snapshot file (on PostgreSQL through the
    // temporary table the layer loads it into).
    static bool ReadsSnapshot(std::string statement) {
        for (char& c : statement) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return statement.find("qss") != std::string::npos;
    }

    static std::string HexText(const std::vector<BYTE>& bytes) {
        std::string text;
        char pair[4];
        for (size_t i = 0; i < bytes.size(); ++i) {
            std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
            text += pair;
            text += (i % 16 == 15) ? "\n" : " ";
        }
        return text;
    }
    // The row width field of a data stream (after the name).
    static size_t RowWidth(const std::vector<BYTE>& stream) {
        if (stream.size() < 14) return 0;
        const size_t nName = stream[12] | (stream[13] << 8);
        const size_t at = 14 + nName + 4;
        if (stream.size() < at + 4) return 0;
        return stream[at] | (stream[at + 1] << 8) | (stream[at + 2] << 16) | (static_cast<size_t>(stream[at + 3]) << 24);
    }

    // The regions' codes and names, as a query ran them, kept as a hot file
    // in a folder of its own (with a file of the extension that is none),
    // listed under the parent: answers the file's hot-file folder.
    AtHotFileFolder* AddRegionsHotFile(AtFolder& parent) {
        AtPowerQuery first;
        first.SetOptionB(1);
        AtQCol* pCode = AddColumn(first, "Regions", "Region Code");
        AddColumn(first, "Regions", "Region Name");
        first.SetColumnSort(pCode, 1, 1);
        first.SetDataSourceKind(1, FALSE);
        EXPECT_TRUE(first.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(first));
        const std::string folder = m_temp + "/hot";
        std::filesystem::create_directories(folder);
        {
            AtLocalSnapShotTable hot((folder + "/regions." + ZelGetString(IDS_LOCAL_TABLE_EXTENSION)).c_str(),
                                     nullptr, "");
            hot.KeepFile();
            EXPECT_TRUE(hot.WriteSnapshot(nullptr, "Regions", &first, nullptr, FALSE, nullptr, 0, -1, TRUE));
        }
        // Another file of the folder is no hot file and is passed over.
        std::ofstream(folder + "/notes." + ZelGetString(IDS_LOCAL_TABLE_EXTENSION)) << "not a local data file";
        EXPECT_EQ(AddHotFileFolders(folder.c_str(), parent), 1);
        if (parent.GetChildren().IsEmpty()) return nullptr;
        return dynamic_cast<AtHotFileFolder*>(static_cast<CObject*>(parent.GetChildren().GetHead()));
    }
    // The column item of a hot-file folder.
    static AtDbCol* HotFileItem(AtHotFileFolder& file, const char* lpszName) {
        for (POSITION pos = file.GetChildren().GetHeadPosition(); pos != nullptr;) {
            auto* pChild = dynamic_cast<AtDbCol*>(static_cast<CObject*>(file.GetChildren().GetNext(pos)));
            if (pChild != nullptr && pChild->GetName() == lpszName) return pChild;
        }
        ADD_FAILURE() << "no hot-file column " << lpszName;
        return nullptr;
    }
    // A column of the hot file as the report wizard makes one: the file's
    // table joins the local tables of the query (its item root), where the
    // item finds its column when the query is generated.
    // With bPrivate the item holds the table's column itself instead of
    // finding it again by its address.
    static AtQCol* AddHotFileColumn(AtPowerQuery& query, AtHotFileFolder& file, const char* lpszName,
                                    BOOL bPrivate = FALSE) {
        AtDbCol* pItem = HotFileItem(file, lpszName);
        if (pItem == nullptr) return nullptr;
        AtColumn* pColumn =
            FindOrCreateSnapshotColumn(file.GetName(), pItem->GetName(), pItem->GetTypeCode(), query.GetItemRoot());
        EXPECT_NE(pColumn, nullptr);
        auto* pExpr = new AtExpr(new AtDbCol(pColumn, nullptr, pItem->GetName(), 0, bPrivate, FALSE, TRUE), nullptr,
                                 pItem->GetName(), 0);
        pExpr->SetDataType(ColumnTypeToExprType(pItem->GetTypeCode()));
        pExpr->Parse();
        auto* pQueryColumn = new AtQCol(pExpr);
        query.AddColumn(pQueryColumn, -1, FALSE, FALSE);
        pQueryColumn->AddPlacement(0, nullptr);
        return pQueryColumn;
    }
    // Every region with its customers: what a query joining the hot file
    // with the customers must give.
    static constexpr const char* kRegionCustomersSql =
        "SELECT r.region_name, r.region_code, c.company_name, c.region_code FROM regions r, customers c "
        "WHERE r.region_code = c.region_code ORDER BY c.company_name";
    // The customers' names and regions join the query, by name, on the
    // region code of the hot file's column.
    void JoinCustomersOnHotCode(AtPowerQuery& query, AtQCol* pHotCode) {
        AtQCol* pCompany = AddColumn(query, "Customers", "Company Name");
        AtQCol* pCustomerRegion = AddColumn(query, "Customers", "Region Code");
        query.SetColumnSort(pCompany, 1, 1);
        query.SetDetailFilter(
            MakeExpr(AtExpr::KindFilter, {ColumnToken(pHotCode), Tok(TokId::Equal), ColumnToken(pCustomerRegion)}),
            TRUE);
    }
    // The query runs, reads the hot file and gives every region with its
    // customers.
    void ExpectRegionCustomers(AtQuery& query) {
        ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
        const std::string statement = query.GetStatement()->GetSqlText().Str();
        EXPECT_TRUE(ReadsSnapshot(statement)) << statement;
        const EngineRows want = m_oracle.Rows(kRegionCustomersSql);
        ASSERT_FALSE(want.empty());
        EXPECT_TRUE(SameRows(AllRows(query), want)) << statement;
    }

    // While it lives, report sources open their report through it: it
    // hands out a deep copy of the given query (nothing when none is given)
    // and counts the reports opened.
    class ReportOpener : public IReportSourceOpener {
    public:
        explicit ReportOpener(AtQuery* pSource) : m_pSource(pSource), m_pPrevious(SetReportSourceOpener(this)) {}
        ~ReportOpener() override { SetReportSourceOpener(m_pPrevious); }
        ReportOpener(const ReportOpener&) = delete;
        ReportOpener& operator=(const ReportOpener&) = delete;
        AtQuery* OpenReportQuery(const CString&) override {
            ++m_nOpened;
            return m_pSource != nullptr ? CloneAs(m_pSource, ZEL_ARCHIVE_DEEP_COPY) : nullptr;
        }
        AtQuery* m_pSource;
        IReportSourceOpener* m_pPrevious;
        int m_nOpened = 0;
    };
    // The file of a report saved without data: its own stream and a
    // snapshot header of the version that says it holds only the layout.
    CString WriteReportFile(const char* lpszName, DWORD dwVersion = SnapshotFile::kVersion) {
        std::vector<BYTE> header(4 + SnapshotFile::kHeaderTextField + 2, 0);
        std::memcpy(header.data(), &dwVersion, 4);
        header[4 + SnapshotFile::kHeaderTextField] = 1;
        const CString path = (m_temp + "/" + lpszName).c_str();
        EXPECT_TRUE(snaptest::WriteCompoundFile(
            path, {{ZelGetString(IDS_REPORT_HEADER_STREAM), {1, 2, 3}}, {GetSnapshotHeaderStreamName(), header}}));
        return path;
    }
    static std::string TableText(AtLocalSnapShotTable& table) {
        CString text;
        table.GetSqlTableText(text);
        return std::string(text.Str());
    }
    // The message boxes shown since the presenter was cleared are the
    // given messages in order, each a stop box naming the table's file.
    void ExpectRefusals(AtLocalSnapShotTable& table, const std::vector<UINT>& messageIds) {
        const std::vector<ZelRecordingPresenter::Shown> boxes = m_presenter.Boxes();
        ASSERT_EQ(boxes.size(), messageIds.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            std::string start = ZelGetString(messageIds[i]);
            start = start.substr(0, start.find("%1"));
            EXPECT_EQ(boxes[i].text.rfind(start, 0), 0u) << i << ": " << boxes[i].text;
            EXPECT_NE(boxes[i].text.find(table.GetName().Str()), std::string::npos) << boxes[i].text;
            EXPECT_EQ(boxes[i].style & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP)) << i;
        }
    }
    static size_t FilesIn(const std::string& folder) {
        size_t nFiles = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            nFiles += entry.is_regular_file() ? 1 : 0;
        return nFiles;
    }

    // The temporary snapshot files go to a folder of this test's own.
    std::unique_ptr<TemporaryFilesFolder> m_temporaryFiles;
    std::string m_temp;
};

TEST_P(SnapshotRuns, AQuerysRunWritesItsRowsIntoANewSnapshotFile) {
    AtPowerQuery query;
    BuildCustomerList(query);
    AtLocalSnapShotTable table("", nullptr, "");
    table.SetQuery(&query, &query);
    ASSERT_TRUE(table.FetchIntoNewFile(nullptr, FALSE)) << ::testing::PrintToString(Codes(query));
    EXPECT_TRUE(table.HasData());
    const CString path = table.GetName();
    EXPECT_EQ(std::filesystem::path(std::string(path)).parent_path(), std::filesystem::path(m_temp));
    const EngineRows want = m_oracle.Rows(kCustomerListSql);
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(SameRows(SnapshotRows(path, "*"), want));
    // The file goes with the table's discard.
    table.SetQuery(nullptr, nullptr);
    EXPECT_TRUE(table.Discard());
    EXPECT_FALSE(std::filesystem::exists(std::string(path)));
}

TEST_P(SnapshotRuns, AnswersGivenAsTextFetchTheFirstRowNowAndTheRestAsTheFileIsWritten) {
    AtPowerQuery query;
    BuildCustomerList(query);
    query.SetIncrementalRetrieval(1);
    AtLocalSnapShotTable table("", nullptr, "");
    table.SetQuery(&query, &query);
    CStringList answers;
    ASSERT_TRUE(table.FetchIntoNewFile(&answers, FALSE));
    // The answers belong to the one run.
    EXPECT_EQ(query.GetPromptAnswers(), nullptr);
    const EngineRows want = m_oracle.Rows(kCustomerListSql);
    EXPECT_EQ(query.GetFetchedRowCount(), want.size());
    EXPECT_TRUE(SameRows(SnapshotRows(table.GetName(), "*"), want));
    table.SetQuery(nullptr, nullptr);
    table.Discard();
}

TEST_P(SnapshotRuns, AFailedRunLeavesNoFileBehind) {
    AtPowerQuery query;
    BuildCustomerList(query);
    AddColumn(query, "Regions", "Region Name");
    // The user class may read one table only: the run stops before the
    // database is asked.
    m_catalog.GetCatalogAdmin()->GetActiveProfile()->GetGovernor().SetMaxTablesPerReport(1);
    AtLocalSnapShotTable table("", nullptr, "");
    table.SetQuery(&query, &query);
    EXPECT_FALSE(table.FetchIntoNewFile(nullptr, FALSE));
    EXPECT_FALSE(table.HasData());
    EXPECT_FALSE(std::filesystem::exists(std::string(table.GetName())));
    table.SetQuery(nullptr, nullptr);
}

// A query's own snapshot saved elsewhere (a report saved with its data, a
// hot-file export): its data stream goes over as it is, row count included.
TEST_P(SnapshotRuns, SavingAQuerysOwnSnapshotCopiesItsRowsAndTheirCount) {
    AtPowerQuery query;
    BuildCustomerList(query);
    query.SetDataSourceKind(1, FALSE);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    auto* pOwn = dynamic_cast<AtLocalSnapShotTable*>(query.GetSnapshotTable());
    ASSERT_NE(pOwn, nullptr);
    ASSERT_TRUE(pOwn->HasData());
    const CString working = pOwn->GetName();
    const CString saved = (m_temp + "/saved.zst").c_str();
    ASSERT_TRUE(pOwn->WriteSnapshot(saved, "Customers", &query, nullptr, FALSE, nullptr, 0, -1, TRUE));
    EXPECT_EQ(pOwn->GetName(), working);
    SnapshotFileReader copy, original;
    ASSERT_TRUE(copy.Open(saved));
    ASSERT_TRUE(original.Open(working));
    EXPECT_EQ(copy.GetLayout().nRowsPresent, 12u);
    EXPECT_EQ(copy.GetLayout().dwRowCountField, original.GetLayout().dwRowCountField);
    EXPECT_EQ(copy.GetLayout().dwRowCountField, 12u);
    EXPECT_TRUE(SameRows(SnapshotRows(saved, "*"), m_oracle.Rows(kCustomerListSql)));
}

// The status bar's timed messages; its cancel button counts as pressed
// from the start.
class StoppingStatusBar : public ZelEmptyStatusBar {
public:
    void ShowMessage(const char* lpszText, UINT) override { messages.emplace_back(lpszText); }
    BOOL IsCancelPressed() const override { return TRUE; }
    std::vector<std::string> messages;
};

// The user stops the writing of the rows (the status bar's cancel button,
// seen between fetch batches of 5 rows): the rows written so far are kept
// as the snapshot, the file counts exactly those rows (the result buffer
// already holds more), and the status bar says it stopped after how many
// rows were fetched.
TEST_P(SnapshotRuns, AStopWhileTheRowsAreWrittenKeepsTheRowsWrittenSoFar) {
    ASSERT_TRUE(PrefWriteNumbered(IDS_SECTION_QUERY, IDS_KEY_ROWS_PER_FETCH, "5"));
    PrefReload();
    const EngineRows want = m_oracle.Rows(kCustomerListSql);
    ASSERT_EQ(want.size(), 12u);
    const EngineRows firstBatch(want.begin(), want.begin() + 5);
    AtPowerQuery query;
    BuildCustomerList(query);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    const CString earlier = (m_temp + "/earlier.zst").c_str();
    const CString fresh = (m_temp + "/fresh.zst").c_str();
    {
        AtLocalSnapShotTable table(earlier, nullptr, "");
        table.KeepFile();
        ASSERT_TRUE(table.WriteSnapshot(nullptr, "Customers", &query, nullptr, FALSE, nullptr, 0, -1, TRUE));
    }
    ASSERT_TRUE(SameRows(SnapshotRows(earlier, "*"), want));

    // Only a user at the screen can stop an operation.
    m_app.SetInteractive(TRUE);
    StoppingStatusBar bar;
    ZelStatusBarScope barScope(&bar);
    const std::string stopped = std::string(ZelGetString(IDS_STATUS_SNAPSHOT_STOPPED));
    for (const CString& path : {earlier, fresh}) {
        SCOPED_TRACE(path.Str());
        bar.messages.clear();
        {
            AtLocalSnapShotTable table(path, nullptr, "");
            table.KeepFile();
            EXPECT_TRUE(
                table.WriteSnapshotWithProgress(nullptr, "Customers", &query, nullptr, FALSE, nullptr, 0, -1, TRUE));
        }
        EXPECT_EQ(bar.messages, std::vector<std::string>{stopped + std::to_string(query.GetFetchedRowCount())});
        SnapshotFileReader reader;
        ASSERT_TRUE(reader.Open(path));
        EXPECT_EQ(reader.GetLayout().nRowsPresent, 5u);
        EXPECT_EQ(reader.GetLayout().dwRowCountField, 5u);
        EXPECT_TRUE(SameRows(SnapshotRows(path, "*"), firstBatch));
    }
    m_app.SetInteractive(FALSE);
    PrefWriteNumbered(IDS_SECTION_QUERY, IDS_KEY_ROWS_PER_FETCH, nullptr);
    PrefReload();
}

// The query reads its results from a snapshot: its run fills a new local
// snapshot from the database and its rows are then read from that file.
TEST_P(SnapshotRuns, AQueryReadingItsSnapshotFillsItAndReadsItsRowsFromIt) {
    AtPowerQuery query;
    BuildCustomerList(query);
    query.SetDataSourceKind(1, FALSE);
    ASSERT_TRUE(query.UsesSnapshotSource());
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    const EngineRows want = m_oracle.Rows(kCustomerListSql);
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(SameRows(AllRows(query), want));
    EXPECT_TRUE(query.IsSnapshotCurrent());
    // The statement read the file, not the database table.
    const std::string statement = query.GetStatement()->GetSqlText().Str();
    EXPECT_TRUE(ReadsSnapshot(statement)) << statement;
    EXPECT_EQ(statement.find("customers"), std::string::npos) << statement;
    IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(query.GetSnapshotTable());
    ASSERT_NE(pSnapshot, nullptr);
    ASSERT_TRUE(pSnapshot->IsLocalSnapshot());
    const CString path = pSnapshot->GetSnapshotName();
    EXPECT_TRUE(SameRows(SnapshotRows(path, "*"), want));
    // The SQL shown is the database query the rows came from.
    CString shown;
    ASSERT_TRUE(query.GetSqlText(shown));
    EXPECT_NE(std::string(shown.Str()).find("customers"), std::string::npos) << shown.Str();
    // The next run makes a new file and the old one goes.
    query.SetRefreshNeeded();
    query.SetResultsValid(FALSE);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    const CString next = QuerySnapshotOf(query.GetSnapshotTable())->GetSnapshotName();
    EXPECT_NE(next, path);
    EXPECT_FALSE(std::filesystem::exists(std::string(path)));
    EXPECT_TRUE(SameRows(AllRows(query), want));
}

// A user class that minimizes its connect time reads every result from a
// local snapshot made by the run.
TEST_P(SnapshotRuns, AClassMinimizingConnectTimeReadsItsResultsFromLocalSnapshots) {
    m_catalog.GetCatalogAdmin()->GetActiveProfile()->GetClientServer().SetMinimizeConnectTime(TRUE);
    AtPowerQuery query;
    BuildCustomerList(query);
    EXPECT_EQ(query.GetDataSourceKind(), 3);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    EXPECT_TRUE(SameRows(AllRows(query), m_oracle.Rows(kCustomerListSql)));
    IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(query.GetSnapshotTable());
    ASSERT_NE(pSnapshot, nullptr);
    EXPECT_TRUE(pSnapshot->HasData());
    const std::string statement = query.GetStatement()->GetSqlText().Str();
    EXPECT_TRUE(ReadsSnapshot(statement)) << statement;
}

// The working snapshot of a run belongs to the query and to its copies,
// which read the same file: it stays while one of them is left and goes
// with the last.
TEST_P(SnapshotRuns, AQuerysWorkingSnapshotGoesWithTheQueryAndItsLastCopy) {
    auto* pQuery = new AtPowerQuery;
    BuildCustomerList(*pQuery);
    pQuery->SetDataSourceKind(1, FALSE);
    ASSERT_TRUE(pQuery->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pQuery));
    const CString path = QuerySnapshotOf(pQuery->GetSnapshotTable())->GetSnapshotName();
    ASSERT_TRUE(std::filesystem::exists(std::string(path)));
    std::unique_ptr<AtQuery> pCopy(dynamic_cast<AtQuery*>(Clone(pQuery, ZEL_ARCHIVE_QUERY_COPY)));
    ASSERT_NE(pCopy, nullptr);
    ASSERT_NE(QuerySnapshotOf(pCopy->GetSnapshotTable()), nullptr);
    EXPECT_EQ(QuerySnapshotOf(pCopy->GetSnapshotTable())->GetSnapshotName(), path);
    pQuery->Release();
    EXPECT_TRUE(SameRows(SnapshotRows(path, "*"), m_oracle.Rows(kCustomerListSql)));
    pCopy.reset();
    EXPECT_FALSE(std::filesystem::exists(std::string(path)));
    // A file the user named is never the table's to delete.
    const CString kept = (m_temp + "/kept.zst").c_str();
    {
        AtLocalSnapShotTable table(kept, nullptr, "");
        table.KeepFile();
        AtPowerQuery source;
        BuildCustomerList(source);
        ASSERT_TRUE(source.Execute(FALSE, TRUE));
        ASSERT_TRUE(table.WriteSnapshot(nullptr, "Customers", &source, nullptr, FALSE, nullptr, 0, -1, TRUE));
        EXPECT_TRUE(table.Discard());
    }
    EXPECT_TRUE(std::filesystem::exists(std::string(kept)));
}

// A batch runs a query on the server only when it reads the server's
// tables alone; its SQL is the query's own, governor checks included.
TEST_P(SnapshotRuns, ABatchRunsOnTheServerOnlyWhatReadsNoLocalTable) {
    AtPowerQuery query;
    BuildCustomerList(query);
    DWORD dwFlags = 0;
    EXPECT_TRUE(query.GetBatchObstacles(dwFlags));
    EXPECT_EQ(dwFlags, 0u);
    CString text;
    ASSERT_TRUE(query.GenerateBatchSql(text, TRUE)) << ::testing::PrintToString(Codes(query));
    EXPECT_NE(std::string(text.Str()).find("customers"), std::string::npos) << text.Str();

    // A column of a local table of the query's own (as a hot-file column is
    // made) keeps the batch local.
    AtPowerQuery local;
    BuildCustomerList(local);
    ASSERT_NE(FindOrCreateSnapshotColumn((m_temp + "/regions.zst").c_str(), "region_code", 1, local.GetItemRoot()),
              nullptr);
    dwFlags = 0;
    EXPECT_FALSE(local.GetBatchObstacles(dwFlags));
    EXPECT_EQ(dwFlags, AtQuery::kBatchObstacleLocalTables);
}

// A report saved without its data, used as a table: the table opens the
// report's query, runs it and reads its rows from a refresh file; a reset
// runs it again into a new file; a report that cannot be opened is refused
// now and on every later use of the table.
TEST_P(SnapshotRuns, AReportSavedWithoutItsDataIsReadThroughARunOfItsQuery) {
    AtPowerQuery source;
    BuildCustomerList(source);
    ReportOpener opener(&source);
    {
        AtLocalSnapShotTable table(WriteReportFile("customers.rep"), nullptr, "");
        table.KeepFile();
        ASSERT_TRUE(table.IsLayoutOnlySource());
        ASSERT_TRUE(table.RefreshFromSource());
        const CString first = table.GetRefreshFile();
        ASSERT_FALSE(first.IsEmpty());
        EXPECT_EQ(TableText(table), "QSS.\"" + std::string(first.Str()) + "\"");
        const EngineRows want = m_oracle.Rows(kCustomerListSql);
        ASSERT_FALSE(want.empty());
        EXPECT_TRUE(SameRows(m_oracle.Rows("SELECT * FROM " + TableText(table)), want));
        // Current rows are not fetched again; after a reset they are, into
        // a new file.
        ASSERT_TRUE(table.RefreshFromSource());
        EXPECT_EQ(table.GetRefreshFile(), first);
        table.ResetSource();
        ASSERT_TRUE(table.RefreshFromSource());
        EXPECT_NE(table.GetRefreshFile(), first);
        EXPECT_FALSE(std::filesystem::exists(std::string(first.Str())));
        EXPECT_TRUE(SameRows(m_oracle.Rows("SELECT * FROM " + TableText(table)), want));
        EXPECT_EQ(opener.m_nOpened, 1);
    }

    ReportOpener missing(nullptr);
    {
        AtLocalSnapShotTable table(WriteReportFile("gone.rep"), nullptr, "");
        table.KeepFile();
        m_presenter.Clear();
        EXPECT_THROW(table.RefreshFromSource(), CUserException);
        EXPECT_THROW(table.RefreshFromSource(), CUserException);
        EXPECT_EQ(missing.m_nOpened, 1);  // the later use is refused at once
        ExpectRefusals(table, {IDS_REPORT_SOURCE_CANNOT_OPEN, IDS_REPORT_SOURCE_CANNOT_OPEN});
        EXPECT_EQ(table.GetSourceErrorState(), 1);
        EXPECT_TRUE(table.GetRefreshFile().IsEmpty());
    }
}

// A report whose query is a crosstab query cannot stand for a table: it
// is refused as one, and every later use of that table object as a report
// that cannot be opened, without opening it again.
TEST_P(SnapshotRuns, AReportOfACrosstabQueryIsRefusedAsATable) {
    AtXtabQuery crosstab;
    ReportOpener opener(&crosstab);
    AtLocalSnapShotTable table(WriteReportFile("crosstab.rep"), nullptr, "");
    table.KeepFile();
    m_presenter.Clear();
    EXPECT_THROW(table.RefreshFromSource(), CUserException);
    EXPECT_EQ(table.GetSourceErrorState(), 2);
    EXPECT_EQ(table.GetReportSourceQuery(), nullptr);
    EXPECT_THROW(table.OpenSource(), CUserException);
    EXPECT_THROW(table.BuildRequestTable(), CUserException);
    EXPECT_EQ(opener.m_nOpened, 1);
    ExpectRefusals(table, {IDS_REPORT_SOURCE_IS_CROSSTAB, IDS_REPORT_SOURCE_CANNOT_OPEN,
                           IDS_REPORT_SOURCE_CANNOT_OPEN});
    EXPECT_TRUE(table.GetRefreshFile().IsEmpty());
}

// A header of the old version has no layout-only flag: whatever its byte
// there holds, the file is read as a snapshot with rows and no report is
// opened for it.
TEST_P(SnapshotRuns, AFileOfTheOldSnapshotVersionIsNeverALayoutOnlySource) {
    AtPowerQuery source;
    BuildCustomerList(source);
    ReportOpener opener(&source);
    AtLocalSnapShotTable table(WriteReportFile("old.rep", SnapshotFile::kOldVersion), nullptr, "");
    table.KeepFile();
    EXPECT_FALSE(table.IsLayoutOnlySource());
    EXPECT_TRUE(table.OpenSource());
    EXPECT_TRUE(table.RefreshFromSource());
    CObList prompts;
    EXPECT_FALSE(table.CollectSourcePrompts(prompts, TRUE));
    EXPECT_EQ(opener.m_nOpened, 0);
    EXPECT_TRUE(table.GetRefreshFile().IsEmpty());
    EXPECT_EQ(TableText(table), "QSS.\"" + std::string(table.GetName().Str()) + "\"");
}

// The source query runs without a user: a prompt with no answer and no
// prompt to take one from fails the refresh before any file is written.
TEST_P(SnapshotRuns, AReportSourceWithAnUnansweredUnlinkedPromptWritesNoRefreshFile) {
    AtPowerQuery source;
    source.SetOptionB(1);
    AtQCol* pName = AddColumn(source, "Customers", "Company Name");
    AtQCol* pLimit = AddColumn(source, "Customers", "Credit Limit");
    source.SetColumnSort(pName, 1, 1);
    AtPromptHolder minimum = AddQueryPrompt(source, "Minimum credit", 2, nullptr);
    source.SetDetailFilter(
        MakeExpr(AtExpr::KindFilter, {ColumnToken(pLimit), Tok(TokId::GreaterThan), new AtExprPromptToken(minimum)}),
        TRUE);
    ReportOpener opener(&source);
    const size_t nFilesBefore = FilesIn(m_temp);
    AtLocalSnapShotTable table(WriteReportFile("prompted.rep"), nullptr, "");
    table.KeepFile();
    m_presenter.Clear();
    EXPECT_THROW(table.RefreshFromSource(), CUserException);
    ExpectRefusals(table, {IDS_REPORT_SOURCE_QUERY_FAILED});
    EXPECT_FALSE(table.IsRefreshed());
    EXPECT_TRUE(table.GetRefreshFile().IsEmpty());
    EXPECT_EQ(FilesIn(m_temp), nFilesBefore + 1);  // the report file alone
    EXPECT_EQ(opener.m_nOpened, 1);
}

// When the refresh file cannot be written (its folder is gone) the table
// says so, keeps no refresh file and is refused on every later use.
TEST_P(SnapshotRuns, AReportSourceWhoseRefreshFileCannotBeWrittenIsRefusedFromThenOn) {
    AtPowerQuery source;
    BuildCustomerList(source);
    ReportOpener opener(&source);
    AtLocalSnapShotTable table(WriteReportFile("unwritable.rep"), nullptr, "");
    table.KeepFile();
    const std::string missingFolder = m_temp + "/no-such-folder";
    setenv("TMPDIR", missingFolder.c_str(), 1);
    m_presenter.Clear();
    EXPECT_THROW(table.RefreshFromSource(), CUserException);
    setenv("TMPDIR", m_temp.c_str(), 1);
    EXPECT_EQ(table.GetSourceErrorState(), 3);
    EXPECT_FALSE(table.IsRefreshed());
    EXPECT_TRUE(table.GetRefreshFile().IsEmpty());
    EXPECT_THROW(table.RefreshFromSource(), CUserException);
    ExpectRefusals(table, {IDS_REPORT_SOURCE_NOT_WRITTEN, IDS_REPORT_SOURCE_CANNOT_OPEN});
    EXPECT_FALSE(std::filesystem::exists(missingFolder));
}

// A query's rows kept as a local snapshot: the file holds them with their
// types, byte for byte as the golden data stream (written from the format
// and the sample data) says, and the file the run made holds the same rows.
TEST_P(SnapshotRuns, ASnapshotOfAQueryHoldsItsRowsAndTypesByteForByte) {
    AtPowerQuery query;
    query.SetOptionB(1);
    AtQCol* pCode = AddColumn(query, "Regions", "Region Code");
    AtQCol* pName = AddColumn(query, "Regions", "Region Name");
    query.SetColumnSort(pCode, 1, 1);
    query.SetDataSourceKind(1, FALSE);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    // The rows exported under a name of their own, as a hot file is.
    const CString path = (m_temp + "/regions.zst").c_str();
    AtLocalSnapShotTable hot(path, nullptr, "");
    hot.KeepFile();
    ASSERT_TRUE(hot.WriteSnapshot(nullptr, "Regions", &query, nullptr, FALSE, nullptr, 0, -1, TRUE));
    const std::vector<BYTE> written = snaptest::ReadStreamBytes(path, GetSnapshotDataStreamName());
    if (std::string(GetParam()) == "SQLite") {
        const std::vector<BYTE> golden = snaptest::ReadHexGolden("regions-query-SQLite.hex");
        ASSERT_FALSE(golden.empty());
        EXPECT_EQ(written, golden) << HexText(written);
    }
    // PostgreSQL describes the texts 4000 bytes wide: the rows read back
    // through the layer stand for the bytes there.
    EXPECT_TRUE(SameRows(SnapshotRows(path, "*"),
                         m_oracle.Rows("SELECT region_code, region_name FROM regions ORDER BY region_code")));
    // The columns read back are the query's, by name and type.
    SnapshotColumnNames columns;
    ASSERT_TRUE(AtLocalSnapShotTable::ReadColumnDescriptionsFromFile(path, columns));
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0], (std::pair<int, CString>{pCode->GetSqlType(), "region_code"}));
    EXPECT_EQ(columns[1], (std::pair<int, CString>{pName->GetSqlType(), "region_name"}));
    // The run's own file holds the same rows; on SQLite it differs only in
    // its name.
    const CString own = QuerySnapshotOf(query.GetSnapshotTable())->GetSnapshotName();
    EXPECT_TRUE(SameRows(SnapshotRows(own, "*"), SnapshotRows(path, "*")));
    if (std::string(GetParam()) != "SQLite") return;
    const std::vector<BYTE> ownBytes = snaptest::ReadStreamBytes(own, GetSnapshotDataStreamName());
    const size_t nRows = 4 * RowWidth(written);
    ASSERT_GT(nRows, 0u);
    ASSERT_GE(ownBytes.size(), nRows);
    ASSERT_GE(written.size(), nRows);
    EXPECT_TRUE(std::equal(ownBytes.end() - static_cast<std::ptrdiff_t>(nRows), ownBytes.end(),
                           written.end() - static_cast<std::ptrdiff_t>(nRows)));
}

// The rows of one query kept as a hot file are a table of the catalog's
// hot-file folder; a second query reads it through QSS."path" and joins it
// with a database table.
TEST_P(SnapshotRuns, ASecondQueryJoinsTheHotFileOfTheFirstWithADatabaseTable) {
    AtFolder hotFiles(nullptr, "Local data", 0);
    AtHotFileFolder* pFile = AddRegionsHotFile(hotFiles);
    ASSERT_NE(pFile, nullptr);
    ASSERT_EQ(pFile->GetChildren().GetCount(), 2);
    AtPowerQuery second;
    second.SetOptionB(1);
    AddHotFileColumn(second, *pFile, "region_name");
    AtQCol* pHotCode = AddHotFileColumn(second, *pFile, "region_code");
    ASSERT_NE(pHotCode, nullptr);
    JoinCustomersOnHotCode(second, pHotCode);
    ExpectRegionCustomers(second);
}

// The report wizard's road: columns of a hot file added by table and column
// name. The file gets one table under the query's item root, each name one
// column, and the query joins the file with a database table.
TEST_P(SnapshotRuns, ItemColumnsAddedByTableAndColumnNameReadTheHotFile) {
    AtFolder hotFiles(nullptr, "Local data", 0);
    AtHotFileFolder* pFile = AddRegionsHotFile(hotFiles);
    ASSERT_NE(pFile, nullptr);
    AtPowerQuery query(FALSE);
    CObList added;
    for (const char* lpszName : {"region_name", "region_code"}) {
        const AtDbCol* pItem = HotFileItem(*pFile, lpszName);
        ASSERT_NE(pItem, nullptr);
        ASSERT_TRUE(query.AddItemColumn(pFile->GetName(), pItem->GetName(), pItem->GetTypeCode(), &added));
    }
    ASSERT_EQ(added.GetCount(), 2);
    ASSERT_EQ(query.GetItemRoot()->GetChildList().GetCount(), 1);
    auto* pTable = static_cast<AtParent*>(query.GetItemRoot()->GetChildList().GetHead());
    EXPECT_EQ(pTable->GetChildList().GetCount(), 2);
    const WORD wCodeType = HotFileItem(*pFile, "region_code")->GetTypeCode();
    AtColumn* pCodeColumn = query.FindOrCreateItemColumn(pFile->GetName(), "region_code", wCodeType);
    ASSERT_NE(pCodeColumn, nullptr);
    EXPECT_EQ(query.FindOrCreateItemColumn(pFile->GetName(), "region_code", wCodeType), pCodeColumn);
    EXPECT_EQ(pTable->GetChildList().GetCount(), 2);
    EXPECT_EQ(query.GetItemRoot()->GetChildList().GetCount(), 1);

    auto* pHotCode = static_cast<AtQCol*>(added.GetTail());
    EXPECT_EQ(std::string(pHotCode->GetName()), "Region Code");
    ForEachQCol(added, [](AtQCol* c) { c->AddPlacement(0, nullptr); });
    JoinCustomersOnHotCode(query, pHotCode);
    ExpectRegionCustomers(query);
}

// A copy of a query that reads a hot file reads it too: the file's table
// travels in the copy's own item root, and the copy's items, private ones
// included, find their columns there (the source's tables may be gone).
TEST_P(SnapshotRuns, ACopyOfAQueryReadingAHotFileReadsTheFileThroughItsOwnTable) {
    AtFolder hotFiles(nullptr, "Local data", 0);
    AtHotFileFolder* pFile = AddRegionsHotFile(hotFiles);
    ASSERT_NE(pFile, nullptr);
    auto* pSource = new AtPowerQuery;
    pSource->SetOptionB(1);
    ASSERT_NE(AddHotFileColumn(*pSource, *pFile, "region_name", TRUE), nullptr);
    AtQCol* pHotCode = AddHotFileColumn(*pSource, *pFile, "region_code");
    ASSERT_NE(pHotCode, nullptr);
    JoinCustomersOnHotCode(*pSource, pHotCode);
    std::unique_ptr<AtPowerQuery> pFirst(dynamic_cast<AtPowerQuery*>(Clone(pSource, ZEL_ARCHIVE_DEEP_COPY)));
    ASSERT_NE(pFirst, nullptr);
    ASSERT_EQ(pFirst->GetItemRoot()->GetChildList().GetCount(), 1);
    EXPECT_NE(pFirst->GetItemRoot()->GetChildList().GetHead(), pSource->GetItemRoot()->GetChildList().GetHead());
    ExpectRegionCustomers(*pFirst);
    // A copy of the copy, run once both sources are gone.
    pSource->Release();
    std::unique_ptr<AtPowerQuery> pSecond(dynamic_cast<AtPowerQuery*>(Clone(pFirst.get(), ZEL_ARCHIVE_DEEP_COPY)));
    ASSERT_NE(pSecond, nullptr);
    pFirst.reset();
    ExpectRegionCustomers(*pSecond);
}

// The file form of such a query, a private item included, reads back: the
// file's table comes back under the read query's own item root, and the
// query runs as the one that was written.
TEST_P(SnapshotRuns, AQueryReadingAHotFileThroughAPrivateItemReadsBackFromItsFileForm) {
    AtFolder hotFiles(nullptr, "Local data", 0);
    AtHotFileFolder* pFile = AddRegionsHotFile(hotFiles);
    ASSERT_NE(pFile, nullptr);
    AtPowerQuery source;
    source.SetOptionB(1);
    ASSERT_NE(AddHotFileColumn(source, *pFile, "region_name", TRUE), nullptr);
    AtQCol* pHotCode = AddHotFileColumn(source, *pFile, "region_code", TRUE);
    ASSERT_NE(pHotCode, nullptr);
    JoinCustomersOnHotCode(source, pHotCode);
    zeltest::Bytes bytes;
    {
        ArchiveModeScope mode(ZEL_ARCHIVE_FILE);
        bytes = zeltest::StoreObject(&source);
    }
    std::unique_ptr<AtPowerQuery> pRead;
    {
        zeltest::TestReport report(ZEL_CURRENT_BUILD);
        zeltest::ReportBeingRead loading(&report);
        ArchiveModeScope mode(ZEL_ARCHIVE_FILE);
        ULONGLONG nLeft = 1;
        ASSERT_NO_THROW(nLeft = zeltest::LoadBytesLeft(bytes, [&](MFCArchive& ar) {
            pRead.reset(ReadTypedOwnedObject<AtPowerQuery>(ar));
        }));
        EXPECT_EQ(nLeft, 0u);
    }
    ASSERT_NE(pRead, nullptr);
    ASSERT_EQ(pRead->GetItemRoot()->GetChildList().GetCount(), 1);
    auto* pTable = static_cast<AtMeta*>(pRead->GetItemRoot()->GetChildList().GetHead());
    EXPECT_EQ(pTable->GetParent(), pRead->GetItemRoot());
    EXPECT_NE(pTable, source.GetItemRoot()->GetChildList().GetHead());
    // Written again, the same bytes.
    {
        ArchiveModeScope mode(ZEL_ARCHIVE_FILE);
        EXPECT_EQ(zeltest::StoreObject(pRead.get()), bytes);
    }
    ExpectRegionCustomers(*pRead);
}

// The same join as the user makes it: hot-file columns put into the query
// through its meta-query, which finds or makes the file's table under its
// own root and hands it to the query it writes.
TEST_P(SnapshotRuns, HotFileColumnsMadeByTheMetaQueryReadTheFileWhenTheQueryRuns) {
    AtFolder hotFiles(nullptr, "Local data", 0);
    AtHotFileFolder* pFile = AddRegionsHotFile(hotFiles);
    ASSERT_NE(pFile, nullptr);
    MetaQuerySessionScope session;
    AtPowerQuery query;
    query.SetOptionB(1);
    AtQCol* pCompany = AddColumn(query, "Customers", "Company Name");
    AddColumn(query, "Customers", "Region Code");
    query.SetColumnSort(pCompany, 1, 1);
    MetaQueryBuildRequest request;
    request.pQuery = &query;
    std::unique_ptr<ListMetaQuery> pMeta(static_cast<ListMetaQuery*>(MetaQueryBuilder::Instance().BuildMetaQuery(request)));
    ASSERT_NE(pMeta, nullptr);
    std::vector<LONG> ids;
    pMeta->GetColumnIds(ids);
    ASSERT_EQ(ids.size(), 2u);
    const Column customerRegion = pMeta->GetColumn(ids[1]);
    const Column name = MakeColumnForValue(HotFileItem(*pFile, "region_name"), &pMeta->GetQueryRoot());
    const Column code = MakeColumnForValue(HotFileItem(*pFile, "region_code"), &pMeta->GetQueryRoot());
    ASSERT_FALSE(name.IsNull());
    ASSERT_FALSE(code.IsNull());
    pMeta->InsertColumn(name, ids[0]);
    pMeta->InsertColumn(code, ids[0]);
    auto metaToken = [](const Column& column) {
        return CreateExprTokenFromValue(TokId::AtValue, ExprTokenValue(ExprTokenValue::ColumnHandle, column.GetBody()));
    };
    pMeta->GetFilterSet().SetFilter(
        FilterKind::Detail, MakeExpr(AtExpr::KindFilter, {metaToken(code), Tok(TokId::Equal), metaToken(customerRegion)}));
    std::unique_ptr<AtPowerQuery> pWritten(static_cast<AtPowerQuery*>(AtQueryBuilder::Instance().BuildQuery(*pMeta)));
    ASSERT_NE(pWritten, nullptr);
    pMeta.reset();
    DiscardedQueryColumns::Instance().DeleteAll();

    ASSERT_TRUE(pWritten->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pWritten));
    const std::string statement = pWritten->GetStatement()->GetSqlText().Str();
    EXPECT_TRUE(ReadsSnapshot(statement)) << statement;
    const EngineRows want = m_oracle.Rows(kRegionCustomersSql);
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(SameRows(AllRows(*pWritten), want)) << statement;
}

// A query over a snapshot file, itself read through a snapshot: the second
// file describes its columns as the first does, texts no wider (the engine
// reads the first file's texts with their declared lengths).
TEST_P(SnapshotRuns, ASnapshotOfASnapshotKeepsItsColumnsWidths) {
    AtFolder hotFiles(nullptr, "Local data", 0);
    AtHotFileFolder* pFile = AddRegionsHotFile(hotFiles);
    ASSERT_NE(pFile, nullptr);
    AtPowerQuery second;
    second.SetOptionB(1);
    AtQCol* pCode = AddHotFileColumn(second, *pFile, "region_code");
    AddHotFileColumn(second, *pFile, "region_name");
    second.SetColumnSort(pCode, 1, 1);
    second.SetDataSourceKind(1, FALSE);
    ASSERT_TRUE(second.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(second));
    EXPECT_TRUE(SameRows(AllRows(second),
                         m_oracle.Rows("SELECT region_code, region_name FROM regions ORDER BY region_code")));
    IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(second.GetSnapshotTable());
    ASSERT_NE(pSnapshot, nullptr);
    SnapshotFileReader first, again;
    ASSERT_TRUE(first.Open(pFile->GetName()));
    ASSERT_TRUE(again.Open(pSnapshot->GetSnapshotName()));
    const SnapshotColumnList& want = first.GetLayout().columns;
    const SnapshotColumnList& got = again.GetLayout().columns;
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].name.Str());
        EXPECT_EQ(got[i].dwSqlType, want[i].dwSqlType);
        EXPECT_EQ(got[i].dwWidth, want[i].dwWidth);
    }
    EXPECT_EQ(again.GetLayout().dwRowWidth, first.GetLayout().dwRowWidth);
}

// A result that a batch run left on the server: the result table with one
// overflow table, numbered rows stored out of their order. The query that
// opens it reads it through the subquery that joins the two tables and
// keeps the stored order.
TEST_P(SnapshotRuns, ABatchedResultIsReadBackThroughItsRemoteSnapshot) {
    std::string error;
    ASSERT_TRUE(m_db.RunScript(
        "CREATE TABLE RT (C1 varchar(40), C2 integer, BI_RETAIN_ORDER integer);"
        "CREATE TABLE RT_01 (C3 varchar(20), BI_RETAIN_ORDER integer);"
        "INSERT INTO RT VALUES ('Zeta', 100, 2), ('Alpha', 300, 1), ('Mid', NULL, 3);"
        "INSERT INTO RT_01 VALUES ('Oslo', 2), ('Tromso', 3), ('Bergen', 1);",
        error))
        << error;
    AtPowerQuery query;
    query.SetOptionB(1);
    AddColumn(query, "Customers", "Company Name");
    AddColumn(query, "Customers", "Credit Limit");
    AddColumn(query, "Customers", "City");
    query.SetBatchedResult("RT", "01C3", 1, "SELECT company_name, credit_limit, city FROM customers");
    query.SetBatchedConnection("Sample", m_db.connect.c_str(), m_db.code.c_str(), m_db.user.c_str(),
                               m_db.password.c_str());
    // The database as the source turns to the result kept on the server.
    query.SetDataSourceKind(0, FALSE);
    ASSERT_TRUE(query.HasRemoteSnapshot());
    auto* pRemote = dynamic_cast<AtBaseSnapShotTable*>(query.GetSnapshotTable());
    ASSERT_NE(pRemote, nullptr);
    CString subquery;
    pRemote->GetSqlTableText(subquery);
    const std::string want =
        "( select IR.C1 as \"C1\", IR.C2 as \"C2\", OVER01.C3 as \"C3\", IR.BI_RETAIN_ORDER from RT IR, RT_01 OVER01 "
        "where IR.BI_RETAIN_ORDER = OVER01.BI_RETAIN_ORDER order by IR.BI_RETAIN_ORDER )";
    EXPECT_EQ(std::string(subquery.Str()), want);

    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    // The statement (as the layer reads it) selects from the two tables.
    const std::string statement = query.GetStatement()->GetSqlText().Str();
    EXPECT_NE(statement.find("FROM RT IR, RT_01 OVER01"), std::string::npos) << statement;
    EXPECT_EQ(statement.find("customers"), std::string::npos) << statement;
    // The rows as stored, in their stored order.
    const EngineRows rows = {{"Alpha", "300", "Bergen"}, {"Zeta", "100", "Oslo"}, {"Mid", "NULL", "Tromso"}};
    EXPECT_TRUE(SameRows(AllRows(query), rows)) << statement;
}

// A result table whose name is no plain identifier is read as one quoted
// name, and so is each of its overflow tables: the suffix goes inside the
// quotes.
TEST_P(SnapshotRuns, ABatchedResultUnderANameThatNeedsQuotesReadsItsOverflowTables) {
    std::string error;
    ASSERT_TRUE(m_db.RunScript(
        "CREATE TABLE \"Batch Result\" (C1 varchar(40), BI_RETAIN_ORDER integer);"
        "CREATE TABLE \"Batch Result_01\" (C2 varchar(20), BI_RETAIN_ORDER integer);"
        "INSERT INTO \"Batch Result\" VALUES ('Zeta', 2), ('Alpha', 1);"
        "INSERT INTO \"Batch Result_01\" VALUES ('Oslo', 2), ('Bergen', 1);",
        error))
        << error;
    AtPowerQuery query;
    query.SetOptionB(1);
    AddColumn(query, "Customers", "Company Name");
    AddColumn(query, "Customers", "City");
    query.SetBatchedResult("Batch Result", "01C2", 1, "SELECT company_name, city FROM customers");
    query.SetBatchedConnection("Sample", m_db.connect.c_str(), m_db.code.c_str(), m_db.user.c_str(),
                               m_db.password.c_str());
    query.SetDataSourceKind(0, FALSE);
    ASSERT_TRUE(query.HasRemoteSnapshot());
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    const std::string statement = query.GetStatement()->GetSqlText().Str();
    EXPECT_NE(statement.find("\"Batch Result_01\" OVER01"), std::string::npos) << statement;
    EXPECT_TRUE(SameRows(AllRows(query), EngineRows{{"Alpha", "Bergen"}, {"Zeta", "Oslo"}})) << statement;
}

// With no database attached, a query whose snapshot is current reads its
// rows from the file through the local data engine.
TEST_P(SnapshotRuns, ACurrentSnapshotIsReadWithoutTheDatabase) {
    AtPowerQuery query;
    BuildCustomerList(query);
    query.SetDataSourceKind(1, FALSE);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    const EngineRows want = m_oracle.Rows(kCustomerListSql);
    query.Invalidate(FALSE);
    m_env->DetachDatabase();
    ASSERT_FALSE(m_env->IsDatabaseAttached());
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    EXPECT_TRUE(query.GetStatement()->UsesHotFile());
    EXPECT_TRUE(m_env->IsHotFileAttached());
    EXPECT_TRUE(SameRows(AllRows(query), want));
}

INSTANTIATE_TEST_SUITE_P(Engines, SnapshotRuns, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
