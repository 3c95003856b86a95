// A crosstab report saved with its data, on SQLite and PostgreSQL: the pivot
// goes into the report's file (and with column subtotals the detail table
// they sum up, in a storage of its own), and the reopened report reads the
// same rows, the subtotals included, without running the crosstab's list
// query. A report without subtotals holds no detail storage; a report whose
// stored rows are missing or damaged builds its pivot afresh.
#include "SampleCatalogReportTest.h"

#include "AtExprTokenFactory.h"
#include "DetailSpec.h"
#include "ExprTokenIds.h"
#include "ReportFile.h"
#include "Storage.h"
#include "data/snapfile/SnapshotFileFormat.h"
#include "data/snapfile/SnapshotFileReader.h"
#include "layout/model/AtRepFr.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"
#include "query/snapshot/AtXtabSnapshotTable.h"
#include "query/xtab/AtXtabQuery.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace apptest {
namespace {

class ReportCrosstabData : public SampleCatalogReportTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        CatalogSessionTest::SetUp();
        if (HasFatalFailure()) return;
        OpenSampleCatalog(GetParam());
    }

    std::string Path(const char* lpszName) const { return Folder() + "/" + lpszName; }
    static std::string FileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // The quantity of each region (rows) and product line (columns); with
    // bSubtotals also the region's quantity over every line (the column
    // overall, a subtotal the detail table sums up). The report's query is
    // the crosstab.
    // nTotalFunction: the cells' total function (7: each cell as its share
    // of its column's total over the report).
    std::unique_ptr<CZelDoc> NewCrosstabReport(bool bSubtotals, int nTotalFunction = 0) {
        auto pDoc = std::make_unique<CZelDoc>();
        EXPECT_TRUE(pDoc->OnNewDocument(m_context));
        auto* pReport = new AtRepFr(AtRepFr::NewReport{});
        pDoc->SetReport(pReport);
        ReportQueryMediator& own = *pReport->GetQueryMediator();
        auto* pList = static_cast<AtPowerQuery*>(own.GetQuery());
        pList->SetOptionB(1);
        AtQCol* pRegion = AddItemColumn(*pList, "Regions", "Region Name");
        AtQCol* pLine = AddItemColumn(*pList, "Product Lines", "Line Name");
        // The summed quantity reads the lines' quantity, which is not shown.
        AtQCol* pQuantity = AddItemColumn(*pList, "Order Lines", "Quantity", TRUE);
        pList->GroupColumn(pRegion, 0, TRUE);
        pList->GroupColumn(pLine, 0, TRUE);
        pList->SetColumnSort(pRegion, 1, 1);
        pList->SetColumnSort(pLine, 2, 1);
        std::vector<AtQCol*> groups{pRegion, pLine};
        auto* pSum = new AtQCol(new AtExpr(CreateExprToken(TokId::Sum), pQuantity, &groups));
        pList->AddColumn(pSum, -1, FALSE, FALSE);
        CObList marked;
        marked.AddTail(pSum);
        pList->MarkColumns(marked);
        QMedList rows, columnItems;
        rows.AddTail(new ReportQColMediator(pRegion));
        columnItems.AddTail(new ReportQColMediator(pLine));
        CObList cells;
        cells.AddTail(new DetailSpec(pSum, {0, 0}, nTotalFunction, XtabAggregate::Sum, FALSE, bSubtotals ? TRUE : FALSE, nullptr, 0));
        EXPECT_TRUE(own.MakeCrosstab(rows, columnItems, cells));
        EXPECT_TRUE(own.IsXtabQuery());
        return pDoc;
    }

    // The quantity of each region (rows) and product line (columns) as an
    // average of the order lines' quantities (plain values the pivot
    // averages), with the region's average over every line.
    std::unique_ptr<CZelDoc> NewAverageCrosstabReport() {
        auto pDoc = std::make_unique<CZelDoc>();
        EXPECT_TRUE(pDoc->OnNewDocument(m_context));
        auto* pReport = new AtRepFr(AtRepFr::NewReport{});
        pDoc->SetReport(pReport);
        ReportQueryMediator& own = *pReport->GetQueryMediator();
        auto* pList = static_cast<AtPowerQuery*>(own.GetQuery());
        pList->SetOptionB(1);
        AtQCol* pRegion = AddItemColumn(*pList, "Regions", "Region Name");
        AtQCol* pLine = AddItemColumn(*pList, "Product Lines", "Line Name");
        AtQCol* pQuantity = AddItemColumn(*pList, "Order Lines", "Quantity");
        pList->GroupColumn(pRegion, 0, TRUE);
        pList->GroupColumn(pLine, 0, TRUE);
        pList->SetColumnSort(pRegion, 1, 1);
        pList->SetColumnSort(pLine, 2, 1);
        CObList marked;
        marked.AddTail(pQuantity);
        pList->MarkColumns(marked);
        QMedList rows, columnItems;
        rows.AddTail(new ReportQColMediator(pRegion));
        columnItems.AddTail(new ReportQColMediator(pLine));
        CObList cells;
        cells.AddTail(new DetailSpec(pQuantity, {0, 0}, 0, XtabAggregate::Average, FALSE, TRUE, nullptr, 0));
        EXPECT_TRUE(own.MakeCrosstab(rows, columnItems, cells));
        EXPECT_TRUE(own.IsXtabQuery());
        return pDoc;
    }

    // Every row of the report's query, fetched.
    static SampleTable RunAndFetch(CZelDoc& doc) {
        EXPECT_EQ(doc.GetQueryFrame()->EnsureQueryData(), 1);
        DWORD dwLast = 0;
        EXPECT_TRUE(doc.GetQuery()->FetchAllRows(dwLast));
        return FetchedTable(*doc.GetQuery());
    }

    // Saves the report with its data at path (Save As answered) and closes
    // it.
    void SaveWithData(std::unique_ptr<CZelDoc> pDoc, const std::string& path) {
        m_docUi.saveAsAnswers.push_back({TRUE, path.c_str(), REPORT_SAVE_REPORT, FALSE, ""});
        m_docUi.saveWithDataAnswers.push_back(IDYES);
        ASSERT_TRUE(pDoc->DoSaveAs(nullptr, m_context)) << ::testing::PrintToString(m_docUi.messages);
        EXPECT_TRUE(pDoc->IsSnapshot());
        pDoc->OnCloseDocument();
    }

    // The rows of the snapshot streams in the storage of that name in the
    // report (the root itself for an empty name); -1 when it is not there.
    static long long StoredRows(const std::string& path, const char* lpszStorage) {
        IStorage* pRoot = nullptr;
        if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_WRITE, nullptr,
                                  0, &pRoot)))
            return -1;
        IStorage* pFrom = pRoot;
        if (*lpszStorage != '\0' &&
            FAILED(pRoot->OpenStorage(lpszStorage, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &pFrom))) {
            pRoot->Release();
            return -1;
        }
        long long nRows = -1;
        IStream* pData = nullptr;
        if (SUCCEEDED(pFrom->OpenStream(GetSnapshotDataStreamName(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                        &pData))) {
            SnapshotFileReader reader;
            if (reader.OpenStream(pData)) nRows = static_cast<long long>(reader.GetLayout().nRowsPresent);
            pData->Release();
        }
        if (pFrom != pRoot) pFrom->Release();
        pRoot->Release();
        return nRows;
    }

    // Opens the report and checks that its crosstab reads the rows without
    // its list query running.
    std::unique_ptr<CZelDoc> OpenFromStoredRows(const std::string& path) {
        auto pDoc = std::make_unique<CZelDoc>();
        EXPECT_TRUE(pDoc->OnOpenDocument(path.c_str(), m_context));
        AtQuery* pQuery = pDoc->GetQuery();
        EXPECT_NE(pQuery, nullptr);
        if (pQuery == nullptr) return pDoc;
        EXPECT_TRUE(pQuery->IsXtabQuery());
        EXPECT_TRUE(pQuery->IsSnapshotCurrent());
        return pDoc;
    }
    // Opens the report, whose crosstab has no stored rows it can read: it
    // runs its list query and gives the rows of before.
    void ExpectPivotBuiltAfresh(const std::string& path, const SampleTable& before) {
        auto pDoc = std::make_unique<CZelDoc>();
        ASSERT_TRUE(pDoc->OnOpenDocument(path.c_str(), m_context));
        ASSERT_NE(pDoc->GetQuery(), nullptr);
        EXPECT_FALSE(pDoc->GetQuery()->IsSnapshotCurrent());
        EXPECT_EQ(RunAndFetch(*pDoc).rows, before.rows);
        pDoc->OnCloseDocument();
    }
    static DWORD InnerRowsFetched(CZelDoc& doc) {
        AtQuery* pInner = static_cast<AtXtabQuery*>(doc.GetQuery())->GetInnerQuery();
        return pInner != nullptr ? pInner->GetFetchedRowCount() : 0;
    }

};

TEST_P(ReportCrosstabData, TheReopenedReportReadsItsSubtotalsFromTheFile) {
    const std::string path = Path("subtotals.zmr");
    SampleTable before;
    long long nSold = 0;  // region and line pairs with order lines
    {
        std::unique_ptr<CZelDoc> pDoc = NewCrosstabReport(true);
        before = RunAndFetch(*pDoc);
        ASSERT_EQ(before.rows.size(), 4u);               // the regions
        ASSERT_EQ(before.columns.size(), 1u + 4u + 1u);  // the region, a cell per line, the region's total
        auto* pTable = dynamic_cast<AtXtabSnapshotTable*>(pDoc->GetQuery()->GetSnapshotTable());
        ASSERT_NE(pTable, nullptr);
        ASSERT_NE(pTable->GetDetailTable(), nullptr);
        // The total is the sum of the region's cells (a line the region
        // did not sell has no cell).
        for (const auto& row : before.rows) {
            double dSum = 0;
            for (size_t c = 1; c + 1 < row.size(); ++c) {
                if (row[c].empty()) continue;
                dSum += std::stod(row[c]);
                ++nSold;
            }
            EXPECT_DOUBLE_EQ(std::stod(row.back()), dSum) << row[0];
        }
        SaveWithData(std::move(pDoc), path);
    }
    // A seed of the report file fuzzer: a report with a detail storage.
    if (const char* lpszSeeds = std::getenv("ZEL_FUZZ_SEED_DIR"))
        std::filesystem::copy_file(path, std::string(lpszSeeds) + "/crosstab-subtotals.zmr",
                                   std::filesystem::copy_options::overwrite_existing);
    // Another compound-file reader sees the detail storage and its streams.
    const std::string listing = ForeignListing(path);
    if (!listing.empty()) {
        const std::string detail = ReportCrosstabDetailStorageName();
        for (const std::string& element :
             {"storage " + detail, "stream " + detail + "/" + GetSnapshotHeaderStreamName().GetString(),
              "stream " + detail + "/" + GetSnapshotDataStreamName().GetString()})
            EXPECT_NE(listing.find(element + "\n"), std::string::npos) << element << "\n" << listing;
    }
    EXPECT_EQ(StoredRows(path, ""), 4);  // the pivot: a row per region
    // The detail table: a row per region and line sold.
    EXPECT_EQ(StoredRows(path, ReportCrosstabDetailStorageName()), nSold);

    for (int nRound = 0; nRound < 2; ++nRound) {
        std::unique_ptr<CZelDoc> pDoc = OpenFromStoredRows(path);
        ASSERT_NE(pDoc->GetQuery(), nullptr);
        const SampleTable after = RunAndFetch(*pDoc);
        EXPECT_EQ(after.columns, before.columns) << nRound;
        EXPECT_EQ(after.rows, before.rows) << nRound;
        EXPECT_EQ(InnerRowsFetched(*pDoc), 0u) << "the list query ran";
        // Saved again in place without running: the rows it read stay, the
        // detail rows with them.
        pDoc->SetModifiedFlag(TRUE);
        ASSERT_TRUE(pDoc->OnFileSave(m_context));
        pDoc->OnCloseDocument();
        EXPECT_EQ(StoredRows(path, ReportCrosstabDetailStorageName()), nSold) << nRound;
    }
}

// The pivot alone (no subtotals): the reopened report reads it, and saved
// again in place without running keeps it.
TEST_P(ReportCrosstabData, TheReopenedReportReadsThePivotItWasSavedWith) {
    const std::string path = Path("crosstab-data.zmr");
    SampleTable before;
    {
        std::unique_ptr<CZelDoc> pDoc = NewCrosstabReport(false);
        before = RunAndFetch(*pDoc);
        ASSERT_EQ(before.rows.size(), 4u);          // the regions
        ASSERT_EQ(before.columns.size(), 1u + 4u);  // the region, a cell per line
        SaveWithData(std::move(pDoc), path);
    }
    {
        SnapshotFileReader reader;
        ASSERT_TRUE(reader.Open(path.c_str()));
        EXPECT_EQ(reader.GetLayout().nRowsPresent, 4u);
    }
    std::unique_ptr<CZelDoc> pDoc = OpenFromStoredRows(path);
    ASSERT_NE(pDoc->GetQuery(), nullptr);
    const SampleTable after = RunAndFetch(*pDoc);
    EXPECT_EQ(after.columns, before.columns);
    EXPECT_EQ(after.rows, before.rows);
    // The list query under the crosstab never ran.
    EXPECT_EQ(InnerRowsFetched(*pDoc), 0u);
    // The pivot alone: the file holds no detail storage.
    EXPECT_EQ(StoredRows(path, ReportCrosstabDetailStorageName()), -1);

    // Saved again in place, the report keeps the rows it read.
    pDoc->SetModifiedFlag(TRUE);
    ASSERT_TRUE(pDoc->OnFileSave(m_context));
    pDoc->OnCloseDocument();
    pDoc.reset();
    SnapshotFileReader reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    EXPECT_EQ(reader.GetLayout().nRowsPresent, 4u);
}

// Ratio cells are the cell over its total: reopened from the file they
// read the stored cells through the same quotient, not the bare cells.
TEST_P(ReportCrosstabData, RatioCellsReadTheStoredCellsAsTheirRatios) {
    const std::string path = Path("ratios.zmr");
    SampleTable before;
    {
        std::unique_ptr<CZelDoc> pDoc = NewCrosstabReport(false, 7);
        before = RunAndFetch(*pDoc);
        ASSERT_EQ(before.rows.size(), 4u);
        // Each line's shares over the regions add up to 1.
        for (size_t c = 1; c < before.columns.size(); ++c) {
            double dShares = 0;
            for (const auto& row : before.rows)
                if (!row[c].empty()) dShares += std::stod(row[c]);
            EXPECT_NEAR(dShares, 1.0, 1e-9) << before.columns[c];
        }
        SaveWithData(std::move(pDoc), path);
    }
    std::unique_ptr<CZelDoc> pDoc = OpenFromStoredRows(path);
    ASSERT_NE(pDoc->GetQuery(), nullptr);
    EXPECT_EQ(RunAndFetch(*pDoc).rows, before.rows);
    EXPECT_EQ(InnerRowsFetched(*pDoc), 0u);
}

// Without detail rows in the file (saved without its rows, or the detail
// storage gone) the reopened crosstab builds its pivot afresh: its
// subtotals named a detail table that no file keeps.
TEST_P(ReportCrosstabData, WithoutStoredDetailRowsThePivotIsBuiltAfresh) {
    for (const bool bWithData : {false, true}) {
        SCOPED_TRACE(bWithData ? "detail storage gone" : "saved without its rows");
        const std::string path = Path(bWithData ? "no-detail.zmr" : "no-rows.zmr");
        SampleTable before;
        {
            std::unique_ptr<CZelDoc> pDoc = NewCrosstabReport(true);
            before = RunAndFetch(*pDoc);
            m_docUi.saveAsAnswers.push_back({TRUE, path.c_str(), REPORT_SAVE_REPORT, FALSE, ""});
            m_docUi.saveWithDataAnswers.push_back(bWithData ? IDYES : IDNO);
            ASSERT_TRUE(pDoc->DoSaveAs(nullptr, m_context));
            pDoc->OnCloseDocument();
        }
        if (bWithData) {
            IStorage* pRoot = nullptr;
            ASSERT_TRUE(SUCCEEDED(StgOpenStorage(path.c_str(), nullptr,
                                                 STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                                 &pRoot)));
            EXPECT_TRUE(SUCCEEDED(pRoot->DestroyElement(ReportCrosstabDetailStorageName())));
            EXPECT_TRUE(SUCCEEDED(pRoot->Commit(STGC_DEFAULT)));
            pRoot->Release();
        } else {
            EXPECT_EQ(StoredRows(path, ReportCrosstabDetailStorageName()), -1);
        }
        ExpectPivotBuiltAfresh(path, before);
    }
}

// Damaged stored rows (a zeroed or cut stream of the pivot or of the detail
// table) are not read: the report opens, builds its pivot afresh when it
// runs, and its file stays as it was.
TEST_P(ReportCrosstabData, DamagedStoredRowsAreNotReadAndTheFileStays) {
    const std::string saved = Path("whole.zmr");
    SampleTable before;
    {
        std::unique_ptr<CZelDoc> pDoc = NewCrosstabReport(true);
        before = RunAndFetch(*pDoc);
        SaveWithData(std::move(pDoc), saved);
    }
    struct Case {
        const char* storage;  // "" the root
        CString stream;
        bool bZeroed;         // else cut to half
    };
    const char* detail = ReportCrosstabDetailStorageName();
    int n = 0;
    for (const Case& c : {Case{"", GetSnapshotDataStreamName(), true}, Case{detail, GetSnapshotDataStreamName(), true},
                          Case{detail, GetSnapshotDataStreamName(), false},
                          Case{detail, GetSnapshotHeaderStreamName(), true}}) {
        SCOPED_TRACE(std::string(c.storage) + "/" + c.stream.GetString() + (c.bZeroed ? " zeroed" : " cut"));
        const std::string path = Path(("damaged" + std::to_string(n++) + ".zmr").c_str());
        std::filesystem::copy_file(saved, path);
        {
            IStorage* pRoot = nullptr;
            ASSERT_TRUE(SUCCEEDED(StgOpenStorage(path.c_str(), nullptr,
                                                 STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                                 &pRoot)));
            IStorage* pIn = pRoot;
            if (*c.storage != '\0') {
                ASSERT_TRUE(SUCCEEDED(pRoot->OpenStorage(c.storage, nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                                         nullptr, 0, &pIn)));
            }
            IStream* pStream = nullptr;
            ASSERT_TRUE(SUCCEEDED(pIn->OpenStream(c.stream, nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &pStream)));
            STATSTG stat{};
            pStream->Stat(&stat, STATFLAG_NONAME);
            ULARGE_INTEGER size{};
            size.QuadPart = stat.cbSize.QuadPart / 2;
            if (c.bZeroed) {
                const std::vector<BYTE> zeros(static_cast<size_t>(stat.cbSize.QuadPart), 0);
                LARGE_INTEGER start{};
                pStream->Seek(start, STREAM_SEEK_SET, nullptr);
                ULONG nWritten = 0;
                pStream->Write(zeros.data(), static_cast<ULONG>(zeros.size()), &nWritten);
            } else {
                pStream->SetSize(size);
            }
            pStream->Release();
            if (pIn != pRoot) {
                pIn->Commit(STGC_DEFAULT);
                pIn->Release();
            }
            ASSERT_TRUE(SUCCEEDED(pRoot->Commit(STGC_DEFAULT)));
            pRoot->Release();
        }
        const std::string bytes = FileBytes(path);
        ExpectPivotBuiltAfresh(path, before);
        EXPECT_EQ(FileBytes(path), bytes);
    }
}

// An average's total over plain values sums the cells' shares of the rows
// it covers, which the detail table holds. A file an earlier build wrote
// holds the cells' own averages there: reopened, its totals average what
// is stored (as that build showed them), never add the averages up; a file
// of this build reads its shares as they are.
TEST_P(ReportCrosstabData, AnAveragesTotalReadsTheStoredCellAveragesOfAnEarlierBuildAsAnAverage) {
    const std::string path = Path("averages.zmr");
    SampleTable before;
    {
        std::unique_ptr<CZelDoc> pDoc = NewAverageCrosstabReport();
        before = RunAndFetch(*pDoc);
        ASSERT_EQ(before.rows.size(), 4u);
        ASSERT_EQ(before.columns.size(), 1u + 4u + 1u);
        SaveWithData(std::move(pDoc), path);
    }
    {
        SCOPED_TRACE("as this build wrote it");
        std::unique_ptr<CZelDoc> pDoc = OpenFromStoredRows(path);
        const SampleTable after = RunAndFetch(*pDoc);
        EXPECT_EQ(after.rows, before.rows);
        EXPECT_EQ(InnerRowsFetched(*pDoc), 0u);
        pDoc->OnCloseDocument();
    }

    // The earlier build's detail rows: each region's rows in the order of
    // its lines, each holding its cell's average (the pivot's cell).
    const std::string old = Path("averages-old.zmr");
    std::filesystem::copy_file(path, old);
    {
        IStorage* pRoot = nullptr;
        ASSERT_TRUE(SUCCEEDED(
            StgOpenStorage(old.c_str(), nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &pRoot)));
        IStream* pMain = nullptr;
        ASSERT_TRUE(SUCCEEDED(pRoot->OpenStream(GetSnapshotDataStreamName(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pMain)));
        IStorage* pDetail = nullptr;
        ASSERT_TRUE(SUCCEEDED(pRoot->OpenStorage(ReportCrosstabDetailStorageName(), nullptr,
                                                 STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &pDetail)));
        IStream* pRows = nullptr;
        ASSERT_TRUE(SUCCEEDED(pDetail->OpenStream(GetSnapshotDataStreamName(), nullptr,
                                                  STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &pRows)));
        SnapshotDataLayout mainLayout, detailLayout;
        ASSERT_TRUE(ReadSnapshotDataLayout(pMain, mainLayout));
        ASSERT_TRUE(ReadSnapshotDataLayout(pRows, detailLayout));
        // The main table: the row id, the region, a cell per line (each
        // value and its null byte); the detail table: the row id, the
        // region, the total's share.
        ASSERT_EQ(mainLayout.columns.size(), 1u + 1u + 4u);
        ASSERT_EQ(detailLayout.columns.size(), 3u);
        const auto offsetOf = [](const SnapshotColumnList& columns, size_t n) {
            DWORD dwOffset = 0;
            for (size_t i = 0; i < n; ++i) dwOffset += columns[i].GetCellBytes();
            return dwOffset;
        };
        std::vector<std::vector<BYTE>> averages;  // the cells with rows, region by region
        std::vector<BYTE> row;
        for (ULONGLONG n = 0; n < mainLayout.nRowsPresent; ++n) {
            ASSERT_TRUE(ReadSnapshotRow(pMain, mainLayout, n, row));
            for (size_t c = 2; c < mainLayout.columns.size(); ++c) {
                const SnapshotColumnEntry& entry = mainLayout.columns[c];
                const DWORD dwAt = offsetOf(mainLayout.columns, c);
                if (entry.IsNullable() && row[dwAt + entry.dwWidth] != 0) continue;
                averages.emplace_back(row.begin() + dwAt, row.begin() + dwAt + entry.dwWidth);
            }
        }
        ASSERT_EQ(detailLayout.nRowsPresent, averages.size());
        ASSERT_EQ(detailLayout.columns[2].dwWidth, averages.front().size());
        for (ULONGLONG n = 0; n < detailLayout.nRowsPresent; ++n) {
            LARGE_INTEGER at{};
            at.QuadPart = static_cast<LONGLONG>(detailLayout.nFirstRowOffset + n * detailLayout.dwRowWidth +
                                                offsetOf(detailLayout.columns, 2));
            ASSERT_TRUE(SUCCEEDED(pRows->Seek(at, STREAM_SEEK_SET, nullptr)));
            ULONG nWritten = 0;
            pRows->Write(averages[n].data(), static_cast<ULONG>(averages[n].size()), &nWritten);
            ASSERT_EQ(nWritten, averages[n].size());
        }
        pRows->Release();
        pMain->Release();
        pDetail->Commit(STGC_DEFAULT);
        pDetail->Release();
        ASSERT_TRUE(SUCCEEDED(pRoot->Commit(STGC_DEFAULT)));
        pRoot->Release();
    }
    std::unique_ptr<CZelDoc> pDoc = OpenFromStoredRows(old);
    const SampleTable after = RunAndFetch(*pDoc);
    EXPECT_EQ(InnerRowsFetched(*pDoc), 0u);
    ASSERT_EQ(after.rows.size(), before.rows.size());
    bool bSeveral = false;
    for (size_t r = 0; r < after.rows.size(); ++r) {
        const auto& row = after.rows[r];
        SCOPED_TRACE(row[0]);
        // The cells read as stored; the total is the average of the cells.
        EXPECT_EQ(std::vector<std::string>(row.begin(), row.end() - 1),
                  std::vector<std::string>(before.rows[r].begin(), before.rows[r].end() - 1));
        double dSum = 0;
        int nCells = 0;
        for (size_t c = 1; c + 1 < row.size(); ++c) {
            if (row[c].empty()) continue;
            dSum += std::stod(row[c]);
            ++nCells;
        }
        bSeveral = bSeveral || nCells > 1;
        ASSERT_FALSE(row.back().empty());
        EXPECT_NEAR(std::stod(row.back()), dSum / nCells, 1e-9);
    }
    EXPECT_TRUE(bSeveral) << "no region's total covers several cells";
    pDoc->OnCloseDocument();
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportCrosstabData, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace apptest
