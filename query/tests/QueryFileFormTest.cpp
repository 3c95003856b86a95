// The file form of queries: a golden list query file that reads back with
// its grouping, summaries, filters and sorts and is written again byte for
// byte; hand-made files of older builds read with their defaults; the
// batched-result password in no stored form; damaged files refused without
// harm; class conversion.
#include "QueryTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ArchiveMode.h"
#include "BuildGates.h"
#include "Cloning.h"
#include "Exceptions.h"
#include "QColList.h"
#include "data/errors/QueryErrorFactories.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"

using namespace qtest;
using zeltest::Bytes;
using zeltest::Cat;
using zeltest::DWord;
using zeltest::Str;
using zeltest::Word;

namespace {

constexpr const char* kPassword = "Pw-9f3ZqK";
constexpr const char* kGoldenName = "list-query-15972.bin";

std::string GoldenPath() {
    const char* dir = std::getenv("ZEL_SOURCE_DIR");
    return std::string(dir != nullptr ? dir : ".") + "/query/tests/data/" + kGoldenName;
}

Bytes ReadFileBytes(const std::string& path) {
    const std::string text = zeltest::ReadFileText(path);
    return Bytes(text.begin(), text.end());
}

// The query written as a top-level object in the archive mode.
Bytes StoreQuery(const AtQuery& query, int nMode = ZEL_ARCHIVE_FILE) {
    ArchiveModeScope mode(nMode);
    return zeltest::StoreObject(&query);
}

// Reads a list query as a report of the build holds it; null when the read
// fails (the exception is swallowed and reported through the flag).
AtPowerQuery* LoadQuery(const Bytes& bytes, WORD wBuild, BOOL* pFailed = nullptr, ULONGLONG* pLeft = nullptr,
                        int nMode = ZEL_ARCHIVE_FILE) {
    zeltest::TestReport report(wBuild);
    zeltest::ReportBeingRead loading(&report);
    ArchiveModeScope mode(nMode);
    AtPowerQuery* pQuery = nullptr;
    try {
        const ULONGLONG nLeft = zeltest::LoadBytesLeft(bytes, [&](MFCArchive& ar) {
            pQuery = ReadTypedOwnedObject<AtPowerQuery>(ar);
        });
        if (pLeft != nullptr) *pLeft = nLeft;
    } catch (CException&) {
        if (pFailed != nullptr) *pFailed = TRUE;
        return nullptr;
    }
    if (pFailed != nullptr) *pFailed = FALSE;
    return pQuery;
}

// The list query of the golden file: Region and City grouped at levels 1
// and 2, Amount at detail, Total = sum(Amount) associated with level 1,
// sorted by Region ascending and Amount descending, a detail filter on
// Amount and a summary filter on Total, a batched-result connection.
std::unique_ptr<AtPowerQuery> MakeGoldenQuery() {
    auto pQuery = std::make_unique<AtPowerQuery>(FALSE);
    AtQCol* pRegion = AddPlainColumn(*pQuery, "Region", kTextSqlType);
    AtQCol* pCity = AddPlainColumn(*pQuery, "City", kTextSqlType);
    AtQCol* pAmount = AddPlainColumn(*pQuery, "Amount");
    AtQCol* pTotal = AddSumColumn(*pQuery, pAmount, "Total");
    pQuery->GroupColumn(pRegion, 0, FALSE);
    pQuery->GroupColumn(pCity, 0, FALSE);
    pQuery->AssociateColumn(pTotal, 1);
    pQuery->SetColumnSort(pRegion, 0, QColSort::Ascending);
    pQuery->SetColumnSort(pAmount, 0, QColSort::Descending);
    pTotal->AddPlacement(1, pRegion);

    auto* pDetail = new AtExpr(AtExpr::KindFilter);
    pDetail->AddToken(new AtExprAtValue(new AtQRef(pAmount)));
    pDetail->AddToken(new AtExprOperatorGreaterThan);
    pDetail->AddToken(new AtExprNumberConstant("10"));
    pDetail->SetName("Large amounts");
    pQuery->SetDetailFilter(pDetail, FALSE);
    auto* pSummary = new AtExpr(AtExpr::KindCondition);
    pSummary->AddToken(new AtExprAtValue(new AtQRef(pTotal)));
    pSummary->AddToken(new AtExprOperatorGreaterThan);
    pSummary->AddToken(new AtExprNumberConstant("100"));
    pSummary->SetName("Large totals");
    pQuery->SetSummaryFilter(pSummary, FALSE);

    pQuery->SetBatchedResult("RESULT_T", "01Notes 02Memo", 2, "select 1");
    pQuery->SetBatchedConnection("Sales", "host=db|", "PG", "batchuser", kPassword);
    pQuery->SetDistinct(TRUE);
    return pQuery;
}

AtQCol* ColumnNamed(AtQuery& query, const char* lpszName) {
    return FindQCol(query.GetOwnColumns(), [&](AtQCol* c) { return c->GetName() == lpszName; });
}

TEST(QueryFileForm, WritesTheGoldenFileWhenAsked) {
    // Run with ZEL_WRITE_QUERY_GOLDEN=1 to make the golden file again.
    if (std::getenv("ZEL_WRITE_QUERY_GOLDEN") == nullptr) GTEST_SKIP() << "ZEL_WRITE_QUERY_GOLDEN not set";
    const Bytes bytes = StoreQuery(*MakeGoldenQuery());
    std::filesystem::create_directories(std::filesystem::path(GoldenPath()).parent_path());
    std::ofstream(GoldenPath(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
}

TEST(QueryFileForm, TheGoldenListQueryReadsBackAndIsWrittenByteForByte) {
    const Bytes golden = ReadFileBytes(GoldenPath());
    ASSERT_FALSE(golden.empty()) << GoldenPath();
    ULONGLONG nLeft = 1;
    std::unique_ptr<AtPowerQuery> pQuery(LoadQuery(golden, ZEL_CURRENT_BUILD, nullptr, &nLeft));
    ASSERT_NE(pQuery, nullptr);
    EXPECT_EQ(nLeft, 0u);

    ASSERT_EQ(pQuery->GetColumnCount(), 4);
    AtQCol* pRegion = ColumnNamed(*pQuery, "Region");
    AtQCol* pCity = ColumnNamed(*pQuery, "City");
    AtQCol* pAmount = ColumnNamed(*pQuery, "Amount");
    AtQCol* pTotal = ColumnNamed(*pQuery, "Total");
    ASSERT_TRUE(pRegion && pCity && pAmount && pTotal);
    for (AtQCol* c : {pRegion, pCity, pAmount, pTotal}) EXPECT_EQ(c->GetQuery(), pQuery.get());
    EXPECT_EQ(pRegion->GetGroupingKind(), QColGrouping::Grouped);
    EXPECT_EQ(pRegion->GetLevel(), 1);
    EXPECT_EQ(pCity->GetLevel(), 2);
    EXPECT_EQ(pTotal->GetGroupingKind(), QColGrouping::Associated);
    EXPECT_EQ(pTotal->GetAssociationMode(), QColAssociation::Explicit);
    EXPECT_EQ(pTotal->GetLevel(), 1);
    EXPECT_TRUE(pTotal->IsSummary());
    EXPECT_EQ(pTotal->GetPlacementCount1(), 1);
    EXPECT_EQ(pTotal->GetPlacementGroups().GetHead(), pRegion);
    EXPECT_EQ(pRegion->GetSortOrder(), QColSort::Ascending);
    EXPECT_EQ(pRegion->GetSortPosition(), 1);
    EXPECT_EQ(pAmount->GetSortOrder(), QColSort::Descending);
    EXPECT_EQ(pAmount->GetSortPosition(), 2);
    // The summary refers to the column read with it, not to a copy.
    EXPECT_TRUE(pTotal->RefersToColumn(pAmount));
    ASSERT_NE(pQuery->GetDetailFilter(), nullptr);
    EXPECT_EQ(pQuery->GetDetailFilter()->GetName(), "Large amounts");
    EXPECT_TRUE(pQuery->GetDetailFilter()->RefersToColumn(pAmount));
    ASSERT_NE(pQuery->GetSummaryFilter(), nullptr);
    EXPECT_TRUE(pQuery->GetSummaryFilter()->RefersToColumn(pTotal));
    EXPECT_TRUE(pQuery->IsDistinct());
    EXPECT_EQ(pQuery->GetResultTableName(), "RESULT_T");
    EXPECT_EQ(pQuery->GetResultLocation(), "host=db");
    EXPECT_EQ(pQuery->GetResultUser(), "batchuser");
    EXPECT_TRUE(pQuery->GetResultPassword().IsEmpty());
    // A query read from a file has no errors, drill filter or statistics.
    EXPECT_TRUE(pQuery->GetOwnErrorList().IsEmpty());
    EXPECT_FALSE(pQuery->HasDrillFilterMember());
    EXPECT_EQ(pQuery->GetRunRecord(0).nCount, 0u);
    EXPECT_TRUE(pQuery->IsResultsValid());  // a database query

    EXPECT_EQ(StoreQuery(*pQuery), golden);
}

TEST(QueryFileForm, TheBatchedPasswordIsInNoStoredForm) {
    std::unique_ptr<AtPowerQuery> pQuery = MakeGoldenQuery();
    int nWritten = 0;
    for (int nMode = 0; nMode <= ZEL_ARCHIVE_XTAB_QUERY_COPY; ++nMode) {
        try {
            const Bytes bytes = StoreQuery(*pQuery, nMode);
            ++nWritten;
            EXPECT_FALSE(zeltest::Contains(bytes, kPassword)) << "archive mode " << nMode;
            EXPECT_TRUE(zeltest::Contains(bytes, "batchuser")) << "archive mode " << nMode;
        } catch (CException&) {
            // A mode whose copies this query cannot make stores nothing.
        }
    }
    EXPECT_GE(nWritten, 6);
    // Copies keep it in memory, from the query they copy.
    std::unique_ptr<AtPowerQuery> pCopy(CloneAs(pQuery.get(), ZEL_ARCHIVE_DEEP_COPY));
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetResultPassword(), kPassword);
}

TEST(QueryFileForm, AClearTextPasswordOfAnOldFileIsDropped) {
    AtPowerQuery query;
    query.SetBatchedConnection("Sales", "host", "PG", "olduser", "");
    Bytes bytes = StoreQuery(query);
    // The stored empty password follows the user's name: put one there.
    const Bytes empty = Cat({Str("olduser"), Str("")});
    auto at = std::search(bytes.begin(), bytes.end(), empty.begin(), empty.end());
    ASSERT_NE(at, bytes.end());
    const Bytes withPassword = Cat({Str("olduser"), Str(kPassword)});
    at = bytes.erase(at, at + static_cast<std::ptrdiff_t>(empty.size()));
    bytes.insert(at, withPassword.begin(), withPassword.end());

    ULONGLONG nLeft = 1;
    std::unique_ptr<AtPowerQuery> pRead(LoadQuery(bytes, ZEL_CURRENT_BUILD, nullptr, &nLeft));
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(nLeft, 0u);
    EXPECT_EQ(pRead->GetResultUser(), "olduser");
    EXPECT_TRUE(pRead->GetResultPassword().IsEmpty());
    EXPECT_FALSE(zeltest::Contains(StoreQuery(*pRead), kPassword));
}

TEST(QueryFileForm, BatchedFlagsAreWrittenAsZero) {
    AtPowerQuery query;
    query.SetBatchedResultUnsaved(TRUE);
    query.SetBatchedResultToBeRead(TRUE);
    std::unique_ptr<AtPowerQuery> pRead(LoadQuery(StoreQuery(query), ZEL_CURRENT_BUILD));
    ASSERT_NE(pRead, nullptr);
    EXPECT_FALSE(pRead->IsBatchedResultUnsaved());
    EXPECT_FALSE(pRead->IsBatchedResultToBeRead());
    EXPECT_FALSE(query.IsBatchedResultUnsaved());  // cleared in the query itself
    // An undo copy carries them.
    query.SetBatchedResultUnsaved(TRUE);
    std::unique_ptr<AtPowerQuery> pUndo(CloneAs(&query, ZEL_ARCHIVE_UNDO));
    ASSERT_NE(pUndo, nullptr);
    EXPECT_TRUE(pUndo->IsBatchedResultUnsaved());
}

TEST(QueryFileForm, BatchedResultTextsAreTrimmedButTheSqlTextIsKeptAsSent) {
    AtPowerQuery query;
    query.SetBatchedResult(" \tRESULT_T\r\n", "\v01Notes ", 2, "  select 1\n");
    query.SetBatchedConnection("\fSales ", " host=db | \t", "\tPG", " batchuser\n", " secret ");
    EXPECT_EQ(query.GetResultTableName(), "RESULT_T");
    EXPECT_EQ(query.GetOverflowMap(), "01Notes");
    EXPECT_EQ(query.GetResultSqlText(), "  select 1\n");
    EXPECT_EQ(query.GetResultDatabaseName(), "Sales");
    EXPECT_EQ(query.GetResultLocation(), "host=db ");  // one trailing separator goes, after the trim
    EXPECT_EQ(query.GetResultType(), "PG");
    EXPECT_EQ(query.GetResultUser(), "batchuser");
    EXPECT_EQ(query.GetResultPassword(), "secret");
    query.SetBatchedConnection("Sales", "a||", "PG", "u", "");
    EXPECT_EQ(query.GetResultLocation(), "a|");

    query.GetResultColumnNames().AddTail("C1");
    query.SetBatchedReport(TRUE);
    query.SetBatchedResultUnsaved(TRUE);
    query.SetBatchedResultToBeRead(TRUE);
    query.ClearBatchedResult();
    EXPECT_TRUE(query.GetResultTableName().IsEmpty());
    EXPECT_TRUE(query.GetOverflowMap().IsEmpty());
    EXPECT_TRUE(query.GetResultSqlText().IsEmpty());
    EXPECT_EQ(query.GetOverflowTableCount(), 0);
    EXPECT_TRUE(query.GetResultColumnNames().IsEmpty());
    EXPECT_TRUE(query.GetResultLocation().IsEmpty());
    EXPECT_TRUE(query.GetResultUser().IsEmpty());
    EXPECT_FALSE(query.IsBatchedReport());
    EXPECT_FALSE(query.IsBatchedResultUnsaved());
    EXPECT_FALSE(query.IsBatchedResultToBeRead());
}

// ---- files of older builds, made by hand -----------------------------------------------------

// What a hand-made old file holds in the fields that differ.
struct OldQuery {
    WORD wBuild = ZEL_CURRENT_BUILD;
    int nQueryUse = 0;      // as the build stores it
    DWORD dwCreated = 0x30000000;
    const char* lpszSourceSql = "";
};

// An empty list query as a report of that build stores it: every item that
// the build has, with fixed values.
Bytes OldEmptyListQuery(const OldQuery& q) {
    const WORD b = q.wBuild;
    Bytes out = zeltest::ClassRecord("AtPowerQuery", 0);
    auto add = [&](const Bytes& part) { out.insert(out.end(), part.begin(), part.end()); };
    add(Word(0));  // columns
    add(Word(0));  // extra columns
    if (b >= 15882) {
        add(Cat({Str("T"), Str(""), Str(""), DWord(0), Word(0)}));  // table, map, sql, count, names
        add(Cat({Str("DB"), Str("LOC"), Str("TY"), Str("USR"), Str("")}));
        add(Cat({DWord(1), DWord(1), Word(0)}));  // the two flags (dropped), kept objects
    }
    add(Word(0));                                  // no snapshot table
    add(Word(1));                                  // data-source setting
    if (b >= 15118) add(Word(0));                  // source kind
    add(Word(30));                                 // sample rows
    add(Word(1));                                  // incremental
    add(Cat({Word(0), Word(0), Word(0), Word(0)}));  // option B, sound, marker 3, option C
    add(Word(0));                                  // processing restricted
    add(Word(0xFFFF));                             // processing level
    add(Word(0));                                  // stored word B
    add(DWord(0));                                 // stored word C
    add(Word(0));                                  // row limit on
    add(DWord(0xFFFFFFFF));                        // row limit
    add(DWord(256));                               // blob limit
    add(Word(1));                                  // blob limit on
    add(Word(0));                                  // fixed column list
    add(Cat({Word(0), Word(0)}));                  // filters disabled
    if (b >= 15113) add(Cat({Word(static_cast<WORD>(q.nQueryUse)), Word(0)}));
    if (b >= 15119) add(Str(q.lpszSourceSql));
    if (b >= 15135) add(Word(0));                  // catalog binding
    if (b >= 15137) add(DWord(q.dwCreated));
    if (b >= 15166) add(Word(0));                  // prompt holders
    if (b >= 15930) add(Cat({Word(0), Word(0)}));  // join objects, join path
    // The list query's part: an empty item root, no filters.
    add(Cat({Str(""), Word(0)}));                  // root name, parent
    if (b >= 15127) add(Cat({DWord(0), DWord(0)}));
    add(Word(0));                                  // root items
    add(Word(0));                                  // the empty join map
    add(DWord(1));                                 // next table number
    add(Cat({Word(0), Word(0), Word(0), Word(0)}));  // filters, distinct, preference
    add(Word(0));                                  // no extra expressions
    add(Cat({Word(0), Word(0)}));                  // option flag and state
    if (b >= 15119) add(Cat({Word(0), Word(0), Word(0), Word(0), Str("")}));
    if (b >= 15124) add(Word(0));                  // saved order
    if (b >= 15134) add(Word(1));                  // reuse flag
    return out;
}

TEST(QueryFileFormGates, BeforeBuild15882NoBatchedResultIsStored) {
    for (WORD wBuild : {WORD(15880), WORD(15882)}) {
        ULONGLONG nLeft = 1;
        std::unique_ptr<AtPowerQuery> pQuery(LoadQuery(OldEmptyListQuery({wBuild}), wBuild, nullptr, &nLeft));
        ASSERT_NE(pQuery, nullptr) << wBuild;
        EXPECT_EQ(nLeft, 0u) << wBuild;
        EXPECT_EQ(pQuery->GetResultTableName(), wBuild >= 15882 ? "T" : "") << wBuild;
        EXPECT_FALSE(pQuery->IsBatchedResultUnsaved());
        EXPECT_TRUE(pQuery->GetKeptObjects().IsEmpty());
        EXPECT_EQ(pQuery->GetDataSourceSetting(), 1);
    }
}

TEST(QueryFileFormGates, QueryUseAndSourceTextOfOldBuilds) {
    struct Case {
        OldQuery file;
        int nUse;
        const char* lpszSql;
    };
    const Case cases[] = {
        {{15112, 0, 0x30000000, ""}, QueryUse::Ordinary, ""},        // neither stored
        {{15114, 0, 0x30000000, ""}, QueryUse::Ordinary, ""},        // a u16, no text yet
        {{15140, 1, 0x30000000, "select *"}, QueryUse::StoredSql, "select *"},
        {{15140, 0, 0x30000000, ""}, QueryUse::Ordinary, ""},
        {{15142, 3, 0x30000000, ""}, QueryUse::XtabInner, ""},       // the word itself
    };
    for (const Case& c : cases) {
        ULONGLONG nLeft = 1;
        std::unique_ptr<AtPowerQuery> pQuery(LoadQuery(OldEmptyListQuery(c.file), c.file.wBuild, nullptr, &nLeft));
        ASSERT_NE(pQuery, nullptr) << c.file.wBuild;
        EXPECT_EQ(nLeft, 0u) << c.file.wBuild;
        EXPECT_EQ(pQuery->GetQueryUse(), c.nUse) << c.file.wBuild;
        EXPECT_EQ(pQuery->GetSourceSqlText(), c.lpszSql) << c.file.wBuild;
        EXPECT_FALSE(pQuery->IsSourceQueryBound());
    }
    // A stored-SQL query of a build before its request parts were stored
    // gets its FROM list built again from its tables: a query without
    // tables has none.
    BOOL bFailed = FALSE;
    std::unique_ptr<AtPowerQuery> pStored(LoadQuery(OldEmptyListQuery({15114, 7}), 15114, &bFailed));
    EXPECT_FALSE(bFailed);
    ASSERT_NE(pStored, nullptr);
    EXPECT_TRUE(pStored->UsesStoredSql());
    EXPECT_EQ(pStored->GetSavedJoin(), nullptr);
}

TEST(QueryFileFormGates, OldFilesHaveAFixedCreationTime) {
    std::unique_ptr<AtPowerQuery> pOld(LoadQuery(OldEmptyListQuery({15136}), 15136));
    ASSERT_NE(pOld, nullptr);
    EXPECT_EQ(pOld->GetCreationTime(), CTime(1995, 2, 16, 12, 0, 0));
    // Before build 15118 one word stands for both data-source fields.
    std::unique_ptr<AtPowerQuery> pOlder(LoadQuery(OldEmptyListQuery({15117}), 15117));
    ASSERT_NE(pOlder, nullptr);
    EXPECT_EQ(pOlder->GetSourceDataSourceKind(), 1);
    std::unique_ptr<AtPowerQuery> pNew(LoadQuery(OldEmptyListQuery({15137, 0, 0x31000000}), 15137));
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->GetCreationTime(), CTime(0x31000000));
}

// ---- damaged files -----------------------------------------------------------------------------

TEST(QueryFileFormDamage, EveryTruncationIsRefusedWithoutHarm) {
    const Bytes golden = ReadFileBytes(GoldenPath());
    ASSERT_FALSE(golden.empty());
    for (size_t n = 0; n < golden.size(); n += 3) {
        BOOL bFailed = FALSE;
        std::unique_ptr<AtPowerQuery> pQuery(LoadQuery(Bytes(golden.begin(), golden.begin() + n), ZEL_CURRENT_BUILD, &bFailed));
        EXPECT_TRUE(bFailed) << "cut at " << n;
    }
}

TEST(QueryFileFormDamage, AColumnListHoldingAnotherClassIsRefused) {
    AtPowerQuery query;
    AddPlainColumn(query, "Amount");
    Bytes bytes = StoreQuery(query);
    // The column's class record names AtQCol; make it name another class
    // of the same length that the program knows (AtQRef).
    const Bytes name = zeltest::Text("AtQCol");
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    std::copy(name.begin(), name.end(), at);  // unchanged: the control read succeeds
    BOOL bFailed = TRUE;
    std::unique_ptr<AtPowerQuery> pControl(LoadQuery(bytes, ZEL_CURRENT_BUILD, &bFailed));
    EXPECT_FALSE(bFailed);
    const Bytes other = zeltest::Text("AtExpr");
    std::copy(other.begin(), other.end(), at);
    std::unique_ptr<AtPowerQuery> pDamaged(LoadQuery(bytes, ZEL_CURRENT_BUILD, &bFailed));
    EXPECT_TRUE(bFailed);
    EXPECT_EQ(pDamaged, nullptr);
}

TEST(QueryFileFormDamage, AHugeKeyValueCountIsRefused) {
    AtPowerQuery query;
    AddPlainColumn(query, "Amount")->SetFlags(0xA5);
    Bytes bytes = StoreQuery(query);
    // After the column's flags byte: the associated column (null), the key
    // columns (none) and the key-value count.
    const Bytes marker = Cat({zeltest::Byte(0xA5), Word(0), Word(0), Word(0)});
    auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    ASSERT_NE(at, bytes.end());
    at[5] = 0xFF;
    at[6] = 0x7F;
    BOOL bFailed = FALSE;
    std::unique_ptr<AtPowerQuery> pDamaged(LoadQuery(bytes, ZEL_CURRENT_BUILD, &bFailed));
    EXPECT_TRUE(bFailed);
}

// ---- references of files read without their catalog --------------------------------------------

class FileReferenceTest : public QueryTest {};

TEST_F(FileReferenceTest, ACatalogReferenceThatDoesNotResolveIsErrorOneHundredTwo) {
    OpenCatalog();
    AtPowerQuery query;
    auto* pColumn = new AtQCol(new AtExpr(new AtQCatRef(m_pMargin), nullptr, "Margin", 0));
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    const Bytes bytes = StoreQuery(query);
    // The catalog loses the item before the report is read again.
    m_pSales->RemoveChild(m_pMargin);
    std::unique_ptr<AtExpr> gone(m_pMargin);

    std::unique_ptr<AtPowerQuery> pRead(LoadQuery(bytes, ZEL_CURRENT_BUILD));
    ASSERT_NE(pRead, nullptr);
    AtQCol* pReadColumn = pRead->GetColumnAt(1);
    ASSERT_NE(pReadColumn, nullptr);
    CString text;
    pReadColumn->GetExpression()->GetDisplayText(text);  // no target: nothing to show, no crash
    EXPECT_FALSE(pReadColumn->IsSummary());
    int nResult = 0;
    EXPECT_FALSE(pRead->ResolveReferences(nResult, TRUE));
    const CObList& errors = pRead->GetOwnErrorList();
    const QueryExeError* pLost = nullptr;
    for (POSITION pos = errors.GetHeadPosition(); pos != nullptr;) {
        auto* e = static_cast<const QueryExeError*>(errors.GetNext(pos));
        if (e->GetCodeValue() == QueryErrorCode::LostCatalogReference) pLost = e;
    }
    ASSERT_NE(pLost, nullptr);
    EXPECT_EQ(pLost->GetQueryId(), pRead->GetQueryId());
    EXPECT_TRUE(HasCatalogSyncError(errors));
}

TEST(QueryColumnTransfer, AColumnWithoutAQueryTravelsWithTheNullId) {
    AtQCol column(ColumnExpr("Loose"));
    std::unique_ptr<AtQCol> pCopy(CloneAs(&column, ZEL_ARCHIVE_TRANSFER));
    ASSERT_NE(pCopy, nullptr);
    EXPECT_TRUE(pCopy->GetQueryId().IsNull());
    EXPECT_EQ(pCopy->GetName(), "Loose");
    // In a file a column needs its query.
    ArchiveModeScope file(ZEL_ARCHIVE_FILE);
    EXPECT_ANY_THROW(zeltest::StoreObject(&column));
}

TEST(QueryColumnTransfer, UndoCopiesOfTheQueryShareTheRunResource) {
    AtPowerQuery query;
    AddPlainColumn(query, "Amount");
    AddErrorIfNew(query.GetErrorList(), MakeGovPermissionError(query.GetQueryId(), 104));
    std::unique_ptr<AtPowerQuery> pUndo(CloneAs(&query, ZEL_ARCHIVE_UNDO));
    ASSERT_NE(pUndo, nullptr);
    EXPECT_EQ(pUndo->GetRunResource().Get(), query.GetRunResource().Get());
    EXPECT_EQ(pUndo->GetQueryId(), query.GetQueryId());
    EXPECT_EQ(pUndo->GetOwnErrorList().GetCount(), 1);
}

TEST(QueryColumnTransfer, AnUndoCopyReadAfterItsQueryWentAwayGetsAResourceOfItsOwn) {
    Bytes bytes;
    DWORD dwKey = 0;
    {
        AtPowerQuery doomed;
        AddPlainColumn(doomed, "X");
        dwKey = doomed.GetRunResource()->GetRegistryKey();
        bytes = StoreQuery(doomed, ZEL_ARCHIVE_UNDO);
    }
    EXPECT_EQ(IQueryRunResource::FindByKey(dwKey), nullptr);
    std::unique_ptr<AtPowerQuery> pRead(LoadQuery(bytes, ZEL_CURRENT_BUILD, nullptr, nullptr, ZEL_ARCHIVE_UNDO));
    ASSERT_NE(pRead, nullptr);
    ASSERT_NE(pRead->GetRunResource().Get(), nullptr);
    EXPECT_NE(pRead->GetRunResource()->GetRegistryKey(), dwKey);
    EXPECT_EQ(pRead->GetRunResource()->GetTableBufferOwner(), pRead.get());
}

TEST(QueryConversion, ConvertingMovesColumnsAndKeepsTheOldQueryIntact) {
    std::unique_ptr<AtPowerQuery> pOld = MakeGoldenQuery();
    std::unique_ptr<AtQuery> pNew(pOld->ConvertToClass(RUNTIME_CLASS(AtPowerQuery)));
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->GetColumnCount(), 4);
    EXPECT_EQ(pOld->GetColumnCount(), 0);
    ForEachQCol(pNew->GetOwnColumns(), [&](AtQCol* c) { EXPECT_EQ(c->GetQuery(), pNew.get()); });
    EXPECT_EQ(pNew->GetResultPassword(), kPassword);
    EXPECT_EQ(pNew->GetResultTableName(), "RESULT_T");
    EXPECT_EQ(pOld->ConvertToClass(RUNTIME_CLASS(AtQCol)), nullptr);  // not a query class
}

}  // namespace
