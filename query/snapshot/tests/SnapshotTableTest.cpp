// Snapshot tables as tables of the metadata tree: the columns built from a
// query's result columns, the SQL texts by which the database layer reads
// them, their stored forms, and the header and rows a table writes for the
// columns it is given.
#include "query/snapshot/AtLocalSnapShotTable.h"
#include "query/snapshot/AtRemoteSnapShotTable.h"

#include "data/snapfile/SnapshotFileReader.h"
#include "data/snapfile/tests/SnapshotFileTestSupport.h"

#include "ArchiveMode.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "BrnTypes.h"
#include "PathUtils.h"
#include "QuerySnapshotTable.h"
#include "ZelArchiveTestSupport.h"
#include "ZelSupport.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A result column as a statement describes it.
AtQCol* ResultColumn(const char* lpszName, int nSqlType, WORD wLength, WORD wPrecision = 0, BOOL bNullable = FALSE) {
    // The caller owns the column returned: the tests hand it to Add or hold it in a unique_ptr.
    // The type and the length go in through the constructor, precision and nullability afterwards.
    auto* pColumn = new AtQCol(nSqlType, lpszName, wLength);
    // The layout is read, changed and set back as a whole, so that setting the precision keeps the
    // values the constructor gave the other fields.
    AtQCol::RowLayout layout = pColumn->GetRowLayout();
    layout.nPrecision = wPrecision;
    pColumn->SetRowLayout(layout);
    pColumn->SetNullableOverride(bNullable);
    return pColumn;
}

// Names in child order, which is the order the columns were built in. The cast is unchecked, so
// the table's children must be AtColumn objects.
std::vector<CString> ColumnNames(const AtBaseSnapShotTable& table) {
    std::vector<CString> names;
    for (POSITION pos = table.GetChildList().GetHeadPosition(); pos != nullptr;)
        names.push_back(static_cast<AtColumn*>(table.GetChildList().GetNext(pos))->GetName());
    return names;
}

// Owns the query columns a test makes. A table in a test body is a local, destroyed before the
// fixture, so the columns outlive any table built from them.
class SnapshotTableTest : public ::testing::Test {
protected:
    // CObList holds bare pointers and deletes nothing itself, so the columns are freed here one by
    // one.
    ~SnapshotTableTest() override {
        while (!m_columns.IsEmpty()) delete m_columns.RemoveHead();
    }
    // Takes ownership and gives the same pointer back, so a test can make a column, register it
    // and keep it for a lookup in one line.
    AtQCol* Add(AtQCol* pColumn) {
        m_columns.AddTail(pColumn);
        return pColumn;
    }

    CObList m_columns;
    zeltest::TempFolder m_folder{"snaptable"};
};

TEST_F(SnapshotTableTest, ColumnsAreNamedAfterTheResultColumns) {
    // The number counts earlier columns of the same name, not positions: the fourth "Amount" is
    // the fifth column and still becomes "Amount4", because "Region" between them does not count.
    // A name of nothing but control characters counts as no name.
    for (const char* lpszName : {"Amount", "Amount", "Amount", "Region", "Amount", "\t\r\n"}) Add(ResultColumn(lpszName, 8, 8));
    AtLocalSnapShotTable table(m_folder.File("a.zst").c_str(), nullptr, "");
    table.BuildColumns(m_columns);
    const CString unnamed = ZelGetString(IDS_SNAPSHOT_UNNAMED_COLUMN);
    EXPECT_EQ(ColumnNames(table), (std::vector<CString>{"Amount", "Amount2", "Amount3", "Region", "Amount4", unnamed}));
    // A second build replaces the columns.
    table.BuildColumns(m_columns);
    // Six and not twelve: the columns of the first build are gone, and the repeated names did not
    // collide with them.
    EXPECT_EQ(table.GetChildList().GetCount(), 6);
}

TEST_F(SnapshotTableTest, ColumnsAreFoundByTheQueryColumnsId) {
    AtQCol* pFirst = Add(ResultColumn("A", 5, 4));
    // B is nullable where A is not, so the check below also shows that the nullable flag travels
    // from the query column to the built one.
    AtQCol* pSecond = Add(ResultColumn("B", 5, 4, 0, TRUE));
    AtLocalSnapShotTable table(m_folder.File("a.zst").c_str(), nullptr, "");
    table.BuildColumns(m_columns);
    EXPECT_EQ(table.FindColumn(pSecond)->GetName(), CString("B"));
    EXPECT_TRUE(table.FindColumn(pSecond)->IsNullable());
    // A null query column stands for the first column. This differs from a column that is unknown
    // to the table, which finds nothing.
    EXPECT_EQ(table.FindColumn(nullptr)->GetName(), CString("A"));
    // C has the same type and length as the others but never enters m_columns, so the table was
    // not built from it. It therefore needs an owner of its own.
    std::unique_ptr<AtQCol> pOther(ResultColumn("C", 5, 4));
    EXPECT_EQ(table.FindColumn(pOther.get()), nullptr);
    // Both lookups must end at the same column object: the one by query column goes by that
    // column's object id.
    EXPECT_EQ(table.FindColumnFor(pFirst->GetObjectID()), table.FindColumn(pFirst));
}

// Rows written from a query that reads sample rows (data source 2) or
// makes them (4) stop at its sample row count; "all rows" (-1) too. Other
// sources and a count of 0 leave the index alone.
TEST_F(SnapshotTableTest, TheLastRowIsClampedToTheOwnersSampleRows) {
    // One clamp: the owner's data source and sample row count, the row index asked for and the
    // index expected back.
    struct Case {
        int nKind;
        WORD wSampleRows;
        LONG nIn;
        LONG nOut;
    };
    // Indexes count from 0, so 5 sample rows end at index 4: both -1 and 10 become 4, while 3 is
    // already inside and stays. The row with 4 in and 4 out checks the boundary itself.
    const Case cases[] = {
        {2, 5, -1, 4}, {2, 5, 10, 4}, {2, 5, 3, 3}, {4, 5, -1, 4}, {4, 5, 4, 4},
        {0, 5, -1, -1}, {1, 5, 10, 10}, {3, 5, 10, 10}, {2, 0, -1, -1}, {2, 0, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.nKind) + ", " + std::to_string(c.wSampleRows) + " sample rows, row " +
                     std::to_string(c.nIn));
        // The owner is declared before the table, which is given its address, so it is destroyed
        // after the table.
        AtPowerQuery owner;
        owner.SetDataSourceKind(c.nKind, FALSE);
        owner.SetSampleRowCount(c.wSampleRows);
        AtLocalSnapShotTable table(m_folder.File("clamp.zst").c_str(), nullptr, "");
        table.SetOwnerQuery(&owner);
        // ClampRowIndex changes its argument in place, so it gets a copy and the constant case
        // keeps its input.
        LONG nRow = c.nIn;
        table.ClampRowIndex(nRow);
        EXPECT_EQ(nRow, c.nOut);
    }
    // Without an owner nothing is clamped.
    AtLocalSnapShotTable table(m_folder.File("clamp.zst").c_str(), nullptr, "");
    LONG nRow = -1;
    table.ClampRowIndex(nRow);
    EXPECT_EQ(nRow, -1);
}

TEST_F(SnapshotTableTest, LocalTableIsReadAsAQuotedPath) {
    AtLocalSnapShotTable plain("C:\\data\\x.tmp", nullptr, "");
    CString text;
    plain.GetSqlTableText(text);
    EXPECT_EQ(text, CString("QSS.\"C:\\data\\x.tmp\""));
    // A quote in the file name stays inside the quoted identifier.
    AtLocalSnapShotTable quoted("C:\\data\\a\"b.tmp", nullptr, "");
    // Emptied so that nothing of the first table's text can remain in the second result.
    text.Empty();
    quoted.GetSqlTableText(text);
    // The quote is doubled, as SQL escapes it within a quoted identifier: a"b.tmp is written
    // a""b.tmp, and the identifier ends at the last quote.
    EXPECT_EQ(text, CString("QSS.\"C:\\data\\a\"\"b.tmp\""));
    // A table made without a name gets a temporary file name.
    AtLocalSnapShotTable unnamed("", nullptr, "");
    // The generated name is not known in advance, so the test compares just its extension.
    EXPECT_EQ(GetExtensionPart(unnamed.GetName()), CString(ZelGetString(IDS_SNAPSHOT_TEMP_SUFFIX)));
}

TEST_F(SnapshotTableTest, DisplayTextShowsTheSourceAndTheAlias) {
    AtLocalSnapShotTable table("C:\\data\\Sales.zmb", nullptr, "Last year");
    CString text;
    // This overload fills in the display text, unlike GetName() without arguments, which returns
    // the table's file name. The folder is dropped and the alias comes first, with the file name
    // in brackets.
    table.GetName(text);
    EXPECT_EQ(text, CString("Last year (Sales.zmb)"));
}

TEST_F(SnapshotTableTest, RemoteTableIsReadThroughItsSubquery) {
    // Builds a remote table with the given number of columns and returns its SQL text. The text is
    // copied to a std::string because the table and the CString end with the call.
    auto remote = [](const char* lpszTable, const char* lpszMap, LONG nTables, int nColumns) {
        auto pTable = std::make_unique<AtRemoteSnapShotTable>("", nullptr, "", lpszTable, lpszMap, nTables, CStringList(),
                                                              RemoteConnectionTexts());
        // Passing the table as parent puts the column in its child list. They are all named "x" on
        // purpose: the expected texts say C1, C2 and so on, so the SQL goes by position and not by
        // name.
        for (int i = 0; i < nColumns; ++i) new AtSnapShotColumn("x", pTable.get(), ObjectID(), 5, 4, 0, 0, FALSE);
        CString text;
        pTable->GetSqlTableText(text);
        return std::string(text.Str());
    };
    // A map entry is a two-digit overflow table number, a C and a column number, in either case.
    // With "01C3" and three columns, C1 and C2 are read from IR and C3 from OVER01, which is table
    // RT_01. The joins follow the table count and not the map: "my-result" has an empty map and a
    // count of 1, and its overflow table is still joined.
    struct Case {
        const char* lpszTable;
        const char* lpszMap;
        LONG nTables;
        int nColumns;
        const char* lpszText;
    } cases[] = {
        {"RT", "01C3", 1, 3,
         "( select IR.C1 as \"C1\", IR.C2 as \"C2\", OVER01.C3 as \"C3\", IR.BI_RETAIN_ORDER from RT IR, RT_01 OVER01 "
         "where IR.BI_RETAIN_ORDER = OVER01.BI_RETAIN_ORDER order by IR.BI_RETAIN_ORDER )"},
        {"RT", "", 0, 1, "( select IR.C1 as \"C1\", IR.BI_RETAIN_ORDER from RT IR order by IR.BI_RETAIN_ORDER )"},
        {"RT", "01c2", 1, 2,
         "( select IR.C1 as \"C1\", OVER01.C2 as \"C2\", IR.BI_RETAIN_ORDER from RT IR, RT_01 OVER01 "
         "where IR.BI_RETAIN_ORDER = OVER01.BI_RETAIN_ORDER order by IR.BI_RETAIN_ORDER )"},
        {"RT", "", 0, 0, "( select , IR.BI_RETAIN_ORDER from RT IR order by IR.BI_RETAIN_ORDER )"},
        // A qualified name and a quoted part stay as they are.
        {"sales.\"Result A\"", "", 0, 0,
         "( select , IR.BI_RETAIN_ORDER from sales.\"Result A\" IR order by IR.BI_RETAIN_ORDER )"},
        // Outside input that is no identifier becomes one quoted identifier.
        {"RT IR; drop table x; --", "", 0, 0,
         "( select , IR.BI_RETAIN_ORDER from \"RT IR; drop table x; --\" IR order by IR.BI_RETAIN_ORDER )"},
        // An overflow table's name is the result table's with the suffix on
        // its last part, inside the quotes of a quoted part.
        {"sales.\"Result A\"", "01C1", 1, 1,
         "( select OVER01.C1 as \"C1\", IR.BI_RETAIN_ORDER from sales.\"Result A\" IR, sales.\"Result A_01\" OVER01 "
         "where IR.BI_RETAIN_ORDER = OVER01.BI_RETAIN_ORDER order by IR.BI_RETAIN_ORDER )"},
        {"my-result", "", 1, 1,
         "( select IR.C1 as \"C1\", IR.BI_RETAIN_ORDER from \"my-result\" IR, \"my-result_01\" OVER01 "
         "where IR.BI_RETAIN_ORDER = OVER01.BI_RETAIN_ORDER order by IR.BI_RETAIN_ORDER )"},
        // Map entries that are no number and alias are ignored.
        {"RT", "x1C1 01C1;drop", 0, 1, "( select IR.C1 as \"C1\", IR.BI_RETAIN_ORDER from RT IR order by IR.BI_RETAIN_ORDER )"},
    };
    // The whole text is compared, spaces included, so a change in the spacing of the generated SQL
    // also needs new expected texts here.
    for (const Case& c : cases) EXPECT_EQ(remote(c.lpszTable, c.lpszMap, c.nTables, c.nColumns), c.lpszText) << c.lpszText;
    // The tenth overflow table.
    const std::string ten = remote("RT", "10C1", 10, 1);
    // The number is padded to two digits and no further: 1 gives OVER01 and 10 gives OVER10, in
    // the alias as in the table name.
    EXPECT_NE(ten.find("OVER10.C1 as \"C1\""), std::string::npos);
    EXPECT_NE(ten.find(", RT_10 OVER10 where"), std::string::npos);
    // Every further overflow table adds its own join condition after the first, introduced by
    // "and".
    EXPECT_NE(ten.find(" and IR.BI_RETAIN_ORDER = OVER10.BI_RETAIN_ORDER"), std::string::npos);
    // A count from outside is bounded.
    EXPECT_EQ(remote("RT", "", 100000, 1).find("RT_100"), std::string::npos);
}

TEST_F(SnapshotTableTest, RemoteColumnsAreNamedByPosition) {
    AtRemoteSnapShotTable table("", nullptr, "", "RT", "", 0, CStringList(), RemoteConnectionTexts());
    // The correlation number becomes the qualifier of the column names: 1 gives T1.
    table.SetCorrelationNumber(1);
    new AtSnapShotColumn("First", &table, ObjectID(), 5, 4, 0, 0, FALSE);
    // Added second although it is named "Third", so a result taken from the name or from sorting
    // could not give C2. Positions count from 1.
    auto* pThird = new AtSnapShotColumn("Third", &table, ObjectID(), 5, 4, 0, 0, FALSE);
    new AtSnapShotColumn("Second", &table, ObjectID(), 5, 4, 0, 0, FALSE);
    CString text;
    pThird->GetFullQualifiedName(text);
    EXPECT_EQ(text, CString("T1.\"C2\""));
    EXPECT_EQ(table.GetColumnPosition(pThird), 2);
    // A column without a parent is in no table's child list, and its position is -1 rather than 0.
    AtSnapShotColumn stray("Stray", nullptr, ObjectID(), 5, 4, 0, 0, FALSE);
    EXPECT_EQ(table.GetColumnPosition(&stray), -1);
}

// A copy under another alias reads the same result: the same name, parent,
// result table, overflow map and count, column names and connection; its
// columns are plain columns of the same names and types.
TEST_F(SnapshotTableTest, RemoteTableCopyReadsTheSameResult) {
    CStringList names;
    names.AddTail("Amount");
    names.AddTail("Region");
    RemoteConnectionTexts connection{"Sales", "host", "PG", "batch", "secret"};
    AtRemoteSnapShotTable table("R", nullptr, "", "RT", "01C2", 1, names, connection);
    new AtSnapShotColumn("Amount", &table, ObjectID(), 5, 4, 0, 0, FALSE);
    new AtSnapShotColumn("Region", &table, ObjectID(), 12, 20, 0, 0, TRUE);
    table.SetQualificationLevel(2);
    table.SetWeight(7);
    // The caller owns the copy. The unique_ptr holds it by its base type, and pCopy below only
    // borrows it.
    std::unique_ptr<AtBaseSnapShotTable> pBase(table.CreateCopy("Again"));
    auto* pCopy = dynamic_cast<AtRemoteSnapShotTable*>(pBase.get());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetName(), CString("R"));
    EXPECT_EQ(pCopy->GetAlias(), CString("Again"));
    EXPECT_EQ(pCopy->GetParent(), table.GetParent());
    EXPECT_EQ(pCopy->GetResultTable(), CString("RT"));
    EXPECT_EQ(pCopy->GetOverflowMap(), CString("01C2"));
    EXPECT_EQ(pCopy->GetOverflowCount(), 1);
    ASSERT_EQ(pCopy->GetColumnNames().GetCount(), 2);
    EXPECT_EQ(pCopy->GetColumnNames().GetTail(), CString("Region"));
    EXPECT_EQ(pCopy->GetConnection().database, CString("Sales"));
    EXPECT_EQ(pCopy->GetConnection().user, CString("batch"));
    EXPECT_EQ(pCopy->GetQualificationLevel(), 2);
    EXPECT_EQ(pCopy->GetWeight(), 7);
    ASSERT_EQ(pCopy->GetChildList().GetCount(), 2);
    auto* pSecond = static_cast<AtColumn*>(pCopy->GetChildList().GetTail());
    EXPECT_EQ(pSecond->GetName(), CString("Region"));
    EXPECT_EQ(pSecond->GetType(), 12);
    // A snapshot column in the original becomes an ordinary column in the copy, so code that walks
    // a copy's children must not cast them to AtSnapShotColumn.
    EXPECT_FALSE(pSecond->IsKindOf(RUNTIME_CLASS(AtSnapShotColumn)));
    CString original;
    CString copied;
    table.GetSqlTableText(original);
    pCopy->GetSqlTableText(copied);
    // The new alias does not show in the table text. Equal texts also prove that the overflow map,
    // the table count and the number of columns came across together.
    EXPECT_EQ(copied, original);
    EXPECT_TRUE(pCopy->HasData());
    EXPECT_TRUE(pCopy->GetSourceName().IsEmpty());
}

TEST_F(SnapshotTableTest, RemoteTableNeverStoresThePassword) {
    RemoteConnectionTexts connection{"Sales", "host", "PG", "batch", "secret"};
    CStringList names;
    names.AddTail("Amount");
    AtRemoteSnapShotTable table("R", nullptr, "", "RT", "01C2", 1, names, connection);
    const zeltest::Bytes bytes = zeltest::StoreObject(&table);
    // The raw bytes are searched, not just the field read back, so the password would be found
    // wherever in the stored form it was written as plain text.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("secret"), std::string::npos);
    std::unique_ptr<AtRemoteSnapShotTable> pRead(zeltest::LoadObject<AtRemoteSnapShotTable>(bytes));
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetResultTable(), CString("RT"));
    EXPECT_EQ(pRead->GetOverflowMap(), CString("01C2"));
    EXPECT_EQ(pRead->GetOverflowCount(), 1);
    // The user is stored while the password is not, so a table that was read back has an
    // incomplete connection.
    EXPECT_EQ(pRead->GetConnection().user, CString("batch"));
    EXPECT_TRUE(pRead->GetConnection().password.IsEmpty());
}

TEST_F(SnapshotTableTest, ColumnStoredForm) {
    AtLocalSnapShotTable table("C:\\t.zst", nullptr, "");
    // Owner 7, time 1000 and random part 9 are all different, so a swapped order in the stored
    // form would show.
    const ObjectID id(7, CTime(1000), 9);
    auto* pColumn = new AtSnapShotColumn("YR", &table, id, 5, 4, 10, 2, TRUE);
    const zeltest::Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) { pColumn->Serialize(ar); });
    // After the column part: buffer size, precision, scale, nullable, the id
    // (time, owner, random part).
    const zeltest::Bytes tail(bytes.end() - 20, bytes.end());
    // Four 16-bit words and three 32-bit values make the 20 bytes, low byte first. The time comes
    // before the owner: 1000 is 0x03E8 and is stored as E8 3 0 0.
    EXPECT_EQ(tail, (zeltest::Bytes{4, 0, 10, 0, 2, 0, 1, 0, 0xE8, 3, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0}));
    // Here the column travels as a child of its table, so its class and its place in the child
    // list are checked as well as its own fields.
    std::unique_ptr<AtLocalSnapShotTable> pTable(zeltest::LoadObject<AtLocalSnapShotTable>(zeltest::StoreObject(&table)));
    ASSERT_NE(pTable, nullptr);
    ASSERT_EQ(pTable->GetChildList().GetCount(), 1);
    auto* pRead = dynamic_cast<AtSnapShotColumn*>(pTable->GetChildList().GetHead());
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetColumnId(), id);
    EXPECT_EQ(pRead->GetBufferSize(), 4);
    EXPECT_EQ(pRead->GetPrecision(), 10);
    EXPECT_EQ(pRead->GetScale(), 2);
    EXPECT_TRUE(pRead->IsNullable());
}

TEST_F(SnapshotTableTest, OldClassNameReadsAsALocalTable) {
    AtLocalSnapShotTable table("C:\\t.zst", nullptr, "");
    zeltest::Bytes bytes = zeltest::StoreObject(&table);
    // The class record of the table names the class older builds wrote.
    const std::string from = "AtLocalSnapShotTable";
    const std::string to = "AtSnapShotTable";
    std::string text(bytes.begin(), bytes.end());
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    // The length of the class name is stored just before it, its low byte two bytes ahead of the
    // text. This check fails if that layout changes, before the wrong byte is patched.
    ASSERT_EQ(bytes[at - 2], from.size());
    // The name shrinks from 20 to 15 characters, so the length must be patched too or the reader
    // would take five bytes of the following data as part of the name. The replacement moves just
    // the bytes after the name, so at - 2 still points to the length.
    text.replace(at, from.size(), to);
    text[at - 2] = static_cast<char>(to.size());
    bytes.assign(text.begin(), text.end());
    CObject* pObject = nullptr;
    // Read as the base class, so that the stored name alone decides which class is made. The
    // object then belongs to the caller.
    zeltest::LoadBytes(bytes, [&](MFCArchive& ar) { pObject = ar.ReadOwnedObject(RUNTIME_CLASS(AtBaseSnapShotTable)); });
    std::unique_ptr<CObject> pOwned(pObject);
    ASSERT_NE(pObject, nullptr);
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(AtLocalSnapShotTable)));
    EXPECT_EQ(static_cast<AtLocalSnapShotTable*>(pObject)->GetName(), CString("C:\\t.zst"));
}

TEST_F(SnapshotTableTest, CopiesCarryTheDataFlagsFilesDoNot) {
    AtLocalSnapShotTable table("C:\\t.zst", nullptr, "");
    // Attaching a file also renames the table: the name read back below is C:\rows.zst, not the
    // one given to the constructor.
    table.AttachFile("C:\\rows.zst");
    table.KeepFile();
    {
        // The mode holds until the end of this block, for storing and loading alike. The same two
        // calls after the block use the ordinary file form.
        ArchiveModeScope mode(ZEL_ARCHIVE_DEEP_COPY);
        std::unique_ptr<AtLocalSnapShotTable> pCopy(zeltest::LoadObject<AtLocalSnapShotTable>(zeltest::StoreObject(&table)));
        ASSERT_NE(pCopy, nullptr);
        EXPECT_TRUE(pCopy->HasData());
        EXPECT_FALSE(pCopy->OwnsFile());
    }
    std::unique_ptr<AtLocalSnapShotTable> pRead(zeltest::LoadObject<AtLocalSnapShotTable>(zeltest::StoreObject(&table)));
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetName(), CString("C:\\rows.zst"));
    // Both flags are the reverse of what the stored table had: a table read from a file starts
    // without data and owning its file.
    EXPECT_FALSE(pRead->HasData());
    EXPECT_TRUE(pRead->OwnsFile());
}

// The rows given byte by byte (as the sample rows of a template are) make
// the file the format describes, byte for byte.
TEST_F(SnapshotTableTest, HeaderAndRowsOfTheColumnsGivenMatchTheGoldenFile) {
    // Names, types, lengths, precisions and nullability all go into the header, so these three
    // columns must stay in step with the golden file and with the layout of GoldenRows.
    Add(ResultColumn("REGION", BRN_TYPE_CHAR, 4));
    Add(ResultColumn("YR", BRN_TYPE_INTEGER, 4, 10, TRUE));
    Add(ResultColumn("AMT", BRN_TYPE_DOUBLE, 8, 15, TRUE));
    const CString path = m_folder.File("orders.zst").c_str();
    AtLocalSnapShotTable table(path, nullptr, "");
    table.SetHeaderText("Orders");
    ASSERT_TRUE(table.WriteHeader(&m_columns, nullptr, TRUE, FALSE));
    const std::vector<BYTE> rows = snaptest::GoldenRows();
    ASSERT_TRUE(table.WriteBytes(rows.data(), static_cast<UINT>(rows.size())));
    // The file is closed before it is read, since the checks below open it again by its path.
    ASSERT_TRUE(table.Close(FALSE));
    std::vector<BYTE> golden = snaptest::ReadHexGolden("orders-data-stream.hex");
    golden[8] = 0;  // the row count is not filled in
    // Just the data stream is compared, not the whole file that contains it.
    EXPECT_EQ(snaptest::ReadStreamBytes(path, GetSnapshotDataStreamName()), golden);
    SnapshotColumnNames names;
    ASSERT_TRUE(AtLocalSnapShotTable::ReadColumnDescriptionsFromFile(path, names));
    EXPECT_EQ(names.size(), 3u);
    EXPECT_TRUE(AtLocalSnapShotTable::HasValidDataStream(path));
    EXPECT_FALSE(AtLocalSnapShotTable::IsLayoutOnlyFile(path));
}

TEST_F(SnapshotTableTest, LongColumnsTakeTheLongTextLimit) {
    Add(ResultColumn("NOTES", BRN_TYPE_LONGTEXT, 8, 0, TRUE));
    Add(ResultColumn("PICTURE", BRN_TYPE_BLOB, 8));
    AtLocalSnapShotTable table(m_folder.File("long.zst").c_str(), nullptr, "");
    table.BuildColumns(m_columns);
    // A limit and the column width it must give: -1 means no limit and gives 256, and anything
    // above 32000 is cut to 32000. 31999 and 10 pass unchanged, so there is no lower bound at 256.
    struct Case {
        LONG nLimit;
        DWORD dwWidth;
    } cases[] = {{-1, 256}, {40000, 32000}, {32000, 32000}, {31999, 31999}, {10, 10}};
    for (const Case& c : cases) {
        const SnapshotColumnList entries = MakeSnapshotColumnEntries(table, c.nLimit);
        ASSERT_EQ(entries.size(), 2u);
        for (const SnapshotColumnEntry& entry : entries) {
            // Long text and binary columns are both described with the same type, whatever the
            // limit.
            EXPECT_EQ(entry.dwSqlType, 1u);
            EXPECT_EQ(entry.dwWidth, c.dwWidth) << c.nLimit;
        }
    }
    // Without a governed limit a long column is 256 bytes wide, its null
    // indicator one more.
    ASSERT_TRUE(table.WriteHeader(&m_columns, nullptr, FALSE, FALSE));
    ASSERT_TRUE(table.Close(FALSE));
    SnapshotFileReader reader;
    ASSERT_TRUE(reader.Open(table.GetName()));
    // NOTES is nullable and takes 256 + 1 bytes, PICTURE is not and takes 256, which makes a row
    // 513 bytes wide.
    EXPECT_EQ(reader.GetLayout().dwRowWidth, 257u + 256u);
}

TEST_F(SnapshotTableTest, DiscardDeletesOnlyAFileTheTableOwns) {
    const CString path = m_folder.File("owned.zst").c_str();
    AtLocalSnapShotTable owned(path, nullptr, "");
    Add(ResultColumn("A", 5, 4));
    // A header without any rows is enough to make a file with a valid data stream, which is what
    // the checks below look for.
    ASSERT_TRUE(owned.WriteHeader(&m_columns, nullptr, TRUE, FALSE));
    ASSERT_TRUE(owned.Close(FALSE));
    // A second table on the same path that gives up ownership. It must be discarded first, while
    // the file still exists, or its check would prove nothing.
    AtLocalSnapShotTable kept(path, nullptr, "");
    kept.KeepFile();
    // Discard reports success even when it leaves the file in place, so its result does not tell
    // whether a file was deleted.
    EXPECT_TRUE(kept.Discard());
    EXPECT_TRUE(AtLocalSnapShotTable::HasValidDataStream(path));
    EXPECT_TRUE(owned.Discard());
    EXPECT_FALSE(AtLocalSnapShotTable::HasValidDataStream(path));
}

}  // namespace
