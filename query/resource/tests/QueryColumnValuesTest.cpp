// A query's run resource on both engines, and the query column values over
// it: columns bound to the described result columns, rows fetched through
// the statement into the table buffer, values and nulls of rows, large
// values through blob buffers, text through a format; and the column
// operations that need no database.
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "data/memory/PageMem.h"
#include "query/resource/QueryResource.h"
#include "data/sql/SqlQuery.h"
#include "data/sql/tests/SqlTestSupport.h"
#include "data/values/SqlValueToText.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// Texts as they stand, numbers as their digits.
class PlainFormat : public ISqlValueFormat {
public:
    BOOL IsValid() const override { return TRUE; }
    BOOL IsPlainText() const override { return TRUE; }
    BOOL IsSqlLiteralFormat() const override { return FALSE; }
    int GetDataType() const override { return 1; }
    std::vector<int> GetSectionTokens(int, int, int) const override { return {}; }
    std::vector<CString> GetSectionLiterals(int nSection, int, int) const override {
        // Section 3 supplies the text shown for a missing value; the row test expects it for the
        // order that was not shipped.
        return nSection == 3 ? std::vector<CString>{"NULL"} : std::vector<CString>{};
    }
    CString FormatNumberText(const CString& digits, int nExponent, int, int) const override {
        // The "e" marks text that came through here: digits "125" with exponent 2 give "125e2".
        return digits + "e" + CString(std::to_string(nExponent));
    }
    CString FormatFloatText(const CString& text, int, int) const override { return text; }
    CString FormatDateTimeText(LONG date, LONG time) const override {
        // Both parts stay raw numbers, so a test can compare them exactly, as in
        // "20190414/102600000".
        return CString((std::to_string(date) + "/" + std::to_string(time)).c_str());
    }
    CString FormatIntervalText(LONG a, LONG b) const override {
        return CString((std::to_string(a) + "d" + std::to_string(b)).c_str());
    }
};

// Connects the process's own SQL environment to the test database and installs the real resource
// factory, so that each query built in a test gets a working QueryResource. Both are process-wide
// state, which is why TearDown puts the factory back and destroys the environment.
class QueryColumnValues : public SqlEngineTest {
protected:
    void SetUp() override {
        SqlEngineTest::SetUp();
        // A return from the base SetUp does not end this one, so a failed or skipped base has to
        // be checked for here.
        if (HasFatalFailure() || IsSkipped()) return;
        // The process id keeps test processes that run side by side out of each other's directory.
        m_cache = (std::filesystem::temp_directory_path() / ("zel-qcv-" + std::to_string(getpid()))).string();
        setenv("XDG_CACHE_HOME", m_cache.c_str(), 1);
        // The query's statement works on the process's environment.
        m_main = GetSqlEnvironment();
        ASSERT_FALSE(m_main.IsEmpty());
        int code = 0;
        ASSERT_TRUE(m_main->Connect(nullptr, Definition(), m_db.user.c_str(), m_db.password.c_str(), &code));
        m_main->SetDatabaseAttached(TRUE);
        m_previous = SetQueryRunResourceFactory(&CreateQueryResource);
    }
    void TearDown() override {
        SetQueryRunResourceFactory(m_previous);
        DestroySqlEnvironment();
        // With an error code, remove_all reports a failed removal there instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(m_cache, ec);
        unsetenv("XDG_CACHE_HOME");
        SqlEngineTest::TearDown();
    }
    static QueryResource& ResourceOf(AtQuery& query) {
        // The cast holds because SetUp installed CreateQueryResource, which makes nothing but
        // QueryResource objects.
        return static_cast<QueryResource&>(*query.GetRunResource().Get());
    }
    // Prepares the statement, binds one column per result column, opens it
    // and stores every row in the table buffer as a run does.
    std::vector<AtQCol*> Run(AtPowerQuery& query, const char* sql) {
        QueryResource& r = ResourceOf(query);
        SqlQuery& q = *r.GetStatement();
        q.SetSqlText(nullptr, sql);
        std::vector<AtQCol*> columns;
        for (int i = 0; i < q.GetColumnCount(); ++i) {
            // Type and name are placeholders; binding takes them from the result column, as the
            // checks of the stored name and the decimal type show.
            auto* c = new AtQCol(BRN_TYPE_VARCHAR, "", 0);
            query.AddColumn(c, -1, FALSE, FALSE);
            EXPECT_TRUE(c->BindToResultColumn(q, i));
            columns.push_back(c);
        }
        const UINT rowSize = static_cast<UINT>(q.GetRowSize());
        // A row in the table buffer is one byte longer than a row as fetched.
        r.GetTableBuffer()->Init(rowSize + 1, nullptr);
        r.GetTableBuffer()->SetRowGeometry(rowSize + 1, rowSize, rowSize);
        // The large values' memory, as the run sets it up for a result with
        // large values.
        r.GetLargeValueMemory()->SetSubPagesPerPage(4);
        r.GetLargeValueMemory()->SetPageSize(16384);
        EXPECT_TRUE(q.Open(nullptr, static_cast<DWORD>(-1), static_cast<DWORD>(-1), TRUE, 1));
        // Room for one row, since the loop fetches one at a time. SetFetchBuffer hands the memory
        // to the resource, which frees it through the same server, so it is not freed here.
        r.SetFetchBuffer(static_cast<BYTE*>(q.GetServer().BrnServAlloc(rowSize, 1)));
        unsigned long got = 0;
        while (q.BulkFetch(r.GetFetchBuffer(), 1, &got) && got == 1) {
            // Read before StoreRows, the end row is the index the new row is about to get.
            const DWORD row = r.GetTableBuffer()->GetEndRow();
            EXPECT_EQ(r.GetTableBuffer()->StoreRows(r.GetFetchBuffer(), 1), 1u);
            // Large values are read right after their row, into blob
            // buffers whose pointers take the locators' places.
            BYTE* slot = r.GetTableBuffer()->GetRow(row, CTableBuffer::kReadNoFetch);
            for (AtQCol* c : columns) {
                if (c->GetSqlType() != BRN_TYPE_BLOB && c->GetSqlType() != BRN_TYPE_LONGTEXT) continue;
                BOOL bNull = TRUE;
                // Called for the null flag alone: a null value has no locator to follow.
                c->GetValuePointer(row, bNull, CTableBuffer::kReadNoFetch);
                if (bNull) continue;
                ULONGLONG locator = 0;
                // memcpy, since the value's offset in the row need not be aligned for an 8-byte
                // read.
                std::memcpy(&locator, slot + c->GetRowLayout().nRowValueOffset, sizeof locator);
                auto* pBlob = new CBlobBuffer(8, *r.GetLargeValueMemory());
                BYTE chunk[128];
                // The chunk is smaller than the 599-byte picture of the test, so that value has to
                // arrive in several pieces.
                EXPECT_EQ(q.ReadBlobValue(locator, 1u << 20, *pBlob, chunk, sizeof chunk), BRN_OK);
                // From here on the slot holds a pointer instead of the locator, so the locator
                // must have been used by now.
                std::memcpy(slot + c->GetRowLayout().nRowValueOffset, &pBlob, sizeof pBlob);
                m_blobs.emplace_back(pBlob);
            }
        }
        return columns;
    }

    std::string m_cache;
    SqlEnvironmentHandle m_main;
    QueryRunResourceFactory m_previous = nullptr;
    // Owns the blob buffers that the rows point to with raw pointers. They take their memory from
    // the query's resource, so each test that reads large values clears the list while its query
    // is still alive.
    std::vector<std::unique_ptr<CBlobBuffer>> m_blobs;
};

TEST_P(QueryColumnValues, RowsOfBoundColumnsComeThroughTheTableBuffer) {
    {
        AtPowerQuery query;
        // Rows count from 0 in order of order_id: row 0 is order 2 and row 1 is order 12.
        auto columns = Run(query, "SELECT c.company_name, c.credit_limit, s.commission_rate, o.shipped_at "
                                  "FROM orders o JOIN customers c ON c.customer_id = o.customer_id "
                                  "LEFT JOIN sales_staff s ON s.staff_id = o.staff_id "
                                  "WHERE o.order_id IN (2, 12) ORDER BY o.order_id");
        // An assertion, because the lines below index the columns up to 3.
        ASSERT_EQ(columns.size(), 4u);
        EXPECT_TRUE(columns[0]->IsBound());
        EXPECT_EQ(std::string(columns[0]->GetStoredName()), "company_name");
        EXPECT_EQ(columns[1]->GetSqlType(), BRN_TYPE_DECIMAL);
        EXPECT_TRUE(query.HasFetchBuffer());
        PlainFormat format;
        CString text;
        columns[0]->GetValueText(1, text, format);
        EXPECT_EQ(std::string(text), "Harbor Supply");
        columns[1]->GetValueText(0, text, format);
        EXPECT_EQ(std::string(text), "42109.07");
        columns[3]->GetValueText(0, text, format);
        EXPECT_EQ(std::string(text), "20190414/102600000");
        // Order 12 was not shipped: its null arrives flagged and shows the
        // format's missing value.
        EXPECT_TRUE(columns[3]->IsNull(1));
        columns[3]->GetValueText(1, text, format);
        EXPECT_EQ(std::string(text), "NULL");
        EXPECT_FALSE(columns[0]->IsNull(0));
        // A row the buffer does not hold and cannot fetch is null.
        BOOL bNull = FALSE;
        // Only rows 0 and 1 were stored. The flag starts as FALSE so that the check proves the
        // call set it.
        EXPECT_EQ(columns[0]->GetValuePointer(5, bNull, CTableBuffer::kRead), nullptr);
        EXPECT_TRUE(bNull);
        ResourceOf(query).FreeStatement();
        m_blobs.clear();
    }
    // Checked after the inner block, when the statement is closed and the query is gone; a request
    // still open would keep the environment busy.
    EXPECT_TRUE(m_main->IsIdle());
}

TEST_P(QueryColumnValues, LargeValuesAreReadThroughTheirBlobBuffers) {
    AtPowerQuery query;
    auto columns = Run(query, "SELECT product_id, picture FROM products WHERE product_id IN (3, 4) ORDER BY product_id");
    ASSERT_EQ(columns.size(), 2u);
    AtQCol* picture = columns[1];
    // The row slot must be wide enough for the blob pointer that Run writes over the locator.
    EXPECT_GE(picture->GetBufferLength(), static_cast<int>(sizeof(void*)));
    CBlobBuffer* pBlob = picture->GetBlobBuffer(0);
    ASSERT_NE(pBlob, nullptr);
    EXPECT_EQ(pBlob->GetWrittenLength(), 599u);
    char part[10];
    DWORD got = 0;
    // 590 + 5 = 595, which is short of 599, so the answer is TRUE for more to come.
    EXPECT_TRUE(picture->ReadBlobText(0, 590, 5, part, &got)) << "data remains after the part";
    EXPECT_EQ(got, 5u);
    // From 595 only 4 of the 10 bytes asked for exist: the count says 4 and the answer is FALSE at
    // the end of the value.
    EXPECT_FALSE(picture->ReadBlobText(0, 595, 10, part, &got));
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(picture->GetBlobBuffer(1), nullptr) << "the second product has no picture";
    // The count still holds 4 from the call before, so the 0 below shows that a missing value
    // resets it.
    EXPECT_FALSE(picture->ReadBlobText(1, 0, 5, part, &got));
    EXPECT_EQ(got, 0u);
    ResourceOf(query).FreeStatement();
    // The blob buffers go before the query, which is declared first in this test and whose
    // resource holds their memory.
    m_blobs.clear();
}

SQL_ENGINES_INSTANTIATE(QueryColumnValues);

// ---- without a database ------------------------------------------------------------------

TEST(QueryColumnOperations, IdentifiersFromNames) {
    AtQCol column(BRN_TYPE_VARCHAR, "Net sales (%)", 0);
    std::unique_ptr<CString> id(column.MakeIdentifier(nullptr, 0, TRUE, FALSE));
    // The space between the words and the four characters that follow them cannot stand in an
    // identifier; each becomes one underscore, so the length stays 13.
    EXPECT_EQ(std::string(*id), "NET_SALES____");
    CStringList list;
    list.AddTail("NET_SALES____");
    id.reset(column.MakeIdentifier(&list, 0, TRUE, FALSE));
    // The plain identifier is already in the list, so a number is added; the new one joins the
    // list, which makes the count 2.
    EXPECT_EQ(std::string(*id), "NET_SALES____1");
    EXPECT_EQ(list.GetCount(), 2);
    // A limit of 3 cuts the name, and without the upper-case flag its letters stay as they are.
    id.reset(column.MakeIdentifier(nullptr, 3, FALSE, TRUE));
    EXPECT_EQ(std::string(*id), "Net");
    AtQCol unnamed(BRN_TYPE_VARCHAR, "", 0);
    id.reset(unnamed.MakeIdentifier(nullptr, 0, TRUE, FALSE));
    // An empty name falls back to the default text, upper-cased like any other name under that
    // flag.
    CString want = ZelGetString(IDS_DEFAULT_COLUMN_IDENTIFIER);
    want.MakeUpper();
    EXPECT_EQ(std::string(*id), std::string(want));
}

TEST(QueryColumnOperations, ExportFormatKindsBySqlType) {
    struct Case { int type; int scale; int precision; int kind; };
    // Type 4 changes kind with its scale: 0 gives 1, but 2 gives 4. Types 5 and 6 change with
    // precision: 9 digits give 2, 10 give 4. The other types listed have one kind each.
    const Case cases[] = {{1, 0, 0, 0}, {18, 0, 0, 0}, {4, 0, 5, 1},  {4, 2, 5, 4}, {5, 0, 9, 2}, {5, 0, 10, 4},
                          {6, 0, 9, 2}, {6, 0, 10, 4}, {7, 0, 0, 3},  {8, 0, 0, 4}, {11, 0, 0, 4}, {12, 0, 0, 6},
                          {13, 0, 0, 7}, {14, 0, 0, 8}, {15, 0, 0, 9}};
    for (const Case& c : cases) {
        AtQCol column(c.type, "x", 0);
        // The layout is changed in a local copy, so it takes effect only through SetRowLayout.
        AtQCol::RowLayout layout = column.GetRowLayout();
        layout.nScale = static_cast<WORD>(c.scale);
        layout.nPrecision = static_cast<WORD>(c.precision);
        column.SetRowLayout(layout);
        int kind = -1;
        EXPECT_TRUE(column.GetExportFormatKind(kind, FALSE)) << c.type;
        EXPECT_EQ(kind, c.kind) << c.type;
    }
    AtQCol blob(17, "x", 0);
    // 42 is none of the kinds above; finding it again shows that a refused type leaves the output
    // alone.
    int kind = 42;
    EXPECT_FALSE(blob.GetExportFormatKind(kind, FALSE));
    EXPECT_EQ(kind, 42);
}

}  // namespace
