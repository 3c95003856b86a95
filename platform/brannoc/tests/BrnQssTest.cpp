// Snapshot files read as tables on both engines: SQLite through its
// virtual-table module over the data stream, PostgreSQL through a
// temporary table loaded by COPY. The test writes its file in the
// snapshot format (header stream, data stream of column records and
// fixed-width rows).
#include "BrnNotationFixture.h"
#include "BrnQssFile.h"

#include "Storage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace {

// One column of the snapshot. width is the number of bytes its cell takes in a row, without the
// null byte that follows a nullable cell; for a VARCHAR it includes the two length bytes in front
// of the text.
struct SnapColumn {
    std::string name;
    std::int32_t type;
    DWORD width;
    WORD precision, scale;
    bool nullable;
};

// Appends the bytes of v as the machine holds them, with no alignment between fields. Callers
// spell out T so that the field's size in the file does not depend on the type of the argument.
template <class T>
void Put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Writes a snapshot file: the columns, then rows of cells already in the
// row layout (a null cell is nullopt).
bool WriteSnapshot(const std::string& path, const std::vector<SnapColumn>& cols,
                   const std::vector<std::vector<std::optional<std::string>>>& rows, bool fillCount = true) {
    std::string data;
    // Holds the place of the header size, which is known only once the column records are written
    // and is patched in below.
    Put<DWORD>(data, 0);
    Put<DWORD>(data, 15106);
    // With fillCount false the header says zero rows although rows follow, so a reader cannot take
    // the count from here.
    Put<DWORD>(data, fillCount ? static_cast<DWORD>(rows.size()) : 0);
    const std::string file = std::filesystem::path(path).filename().string();
    Put<WORD>(data, static_cast<WORD>(file.size()));
    data += file;
    Put<DWORD>(data, static_cast<DWORD>(cols.size()));
    DWORD width = 0;
    // Each nullable column adds one byte to the row. The four columns of types.tmp give 4 + (12 +
    // 1) + 4 + (4 + 1) = 26.
    for (const auto& c : cols) width += c.width + (c.nullable ? 1 : 0);
    Put<DWORD>(data, width);
    for (const auto& c : cols) {
        Put<std::int32_t>(data, c.type);
        Put<DWORD>(data, c.width);
        Put<WORD>(data, c.precision);
        Put<WORD>(data, c.scale);
        Put<DWORD>(data, 1);
        Put<DWORD>(data, c.nullable ? 1 : 0);
        Put<WORD>(data, static_cast<WORD>(c.name.size()));
        data += c.name;
    }
    // Counts the bytes from after this field up to the first row, so it must be taken after the
    // last column record and before any cell. For s1.tmp with its single Amount column, 28 bytes
    // of header and 28 of column record make 56, and 52 is stored.
    const DWORD part = static_cast<DWORD>(data.size() - 4);
    std::memcpy(data.data(), &part, 4);
    for (const auto& r : rows)
        for (size_t k = 0; k < cols.size(); ++k) {
            // Each row needs an entry for each column, as r[k] is not checked. A null cell still
            // takes its full width, in blanks, so that the columns after it keep their offsets.
            std::string cell = r[k] ? *r[k] : std::string(cols[k].width, ' ');
            cell.resize(cols[k].width, ' ');
            data += cell;
            // The null byte comes after the cell: 0 for a value, 1 for null. A nullopt in a column
            // that is not nullable would leave blanks and no mark.
            if (cols[k].nullable) data += r[k] ? '\0' : '\1';
        }
    IStorage* stg = nullptr;
    // STGM_CREATE lets a second call replace the file at the same path, which the reload test
    // depends on.
    if (FAILED(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &stg))) return false;
    IStream* s = nullptr;
    bool ok = SUCCEEDED(stg->CreateStream(kBrnSnapshotDataStream, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &s));
    if (ok) {
        ULONG written = 0;
        // A short write counts as a failure too.
        ok = SUCCEEDED(s->Write(data.data(), static_cast<ULONG>(data.size()), &written)) && written == data.size();
        s->Release();
    }
    // The commit is skipped once a step has failed, but the storage is released on both paths.
    ok = ok && SUCCEEDED(stg->Commit(0));
    stg->Release();
    return ok;
}

std::string Double(double d) { return std::string(reinterpret_cast<const char*>(&d), sizeof d); }
// Lays out a VARCHAR cell: a two-byte length, the text, then zeros up to width. Varchar("north",
// 12) gives 5, 0, the five letters and five zeros. The text may have at most width - 2 bytes,
// because the length is written before the cell is brought to size.
std::string Varchar(const std::string& s, DWORD width) {
    std::string out;
    Put<WORD>(out, static_cast<WORD>(s.size()));
    out += s;
    out.resize(width, '\0');
    return out;
}
// A date cell is the number yyyymmdd in four bytes, 20200115 for 15 January 2020.
std::string Date(LONG yyyymmdd) { return std::string(reinterpret_cast<const char*>(&yyyymmdd), 4); }

class BrnSnapshot : public BrnNotationFixture {
protected:
    std::string Path(const char* name) { return db_.folder.empty() ? "/tmp/" + std::string(name) : db_.folder + "/" + name; }
    // The base SetUp runs first because the folder is derived from the schema or folder it leaves
    // in db_. On PostgreSQL a folder named after the schema is created for the snapshot files; on
    // SQLite they go beside the database.
    void SetUp() override {
        BrnNotationFixture::SetUp();
        if (IsPg()) {
            folder_ = (std::filesystem::temp_directory_path() / ("brn-qss-" + db_.schema)).string();
            std::filesystem::create_directories(folder_);
        } else {
            folder_ = db_.folder;
        }
    }
    // Only the folder made in SetUp is removed here. On SQLite folder_ is db_'s own folder, so
    // this class leaves it alone.
    void TearDown() override {
        if (IsPg()) std::filesystem::remove_all(folder_);
        BrnNotationFixture::TearDown();
    }
    std::string File(const char* name) { return folder_ + "/" + name; }
    std::string folder_;
};

const std::vector<SnapColumn> kAmount = {{"Amount", BRN_TYPE_DOUBLE, 8, 0, 0, true}};

// Case 31 of the notation: one nullable number column, two rows.
TEST_P(BrnSnapshot, SnapshotFileReadsAsATable) {
    const std::string path = File("s1.tmp");
    ASSERT_TRUE(WriteSnapshot(path, kAmount, {{Double(1.5)}, {std::nullopt}}));
    BrnRequest req(&server_);
    req.Initialize(0);
    // The file is named as a table: its full path is the quoted name after the QSS qualifier.
    const std::string sql = "SELECT T1.\"Amount\" AS c1 FROM QSS.\"" + path + "\" T1";
    req.SetSqlText(sql.c_str());
    ASSERT_EQ(req.PrepareRequest(), 1) << BrnTestExplain(server_);
    // The native text shows which road was taken. PostgreSQL replaces the path with a temporary
    // table in FROM, while SQLite keeps the path as the name of the virtual table.
    const std::string text = NativeSql(req);
    if (IsPg()) {
        EXPECT_NE(text.find("COPY pg_temp.qss_1 FROM STDIN"), std::string::npos) << text;
        EXPECT_NE(text.find("FROM pg_temp.qss_1 T1"), std::string::npos) << text;
    } else {
        EXPECT_NE(text.find("CREATE VIRTUAL TABLE QSS.\"" + path + "\" USING qss("), std::string::npos) << text;
        EXPECT_NE(text.find("FROM QSS.\"" + path + "\" T1"), std::string::npos) << text;
    }
    BrnVarInfo vi;
    req.GetVarInfo(0, &vi);
    EXPECT_EQ(vi.sqlType, BRN_TYPE_DOUBLE);
    ExpectRows(Fetch(req), {{"1.5"}, {"NULL"}}, true);
    WORD flags = 0;
    EXPECT_EQ(server_.RequestUsageInfo(req, &flags), 1);
}

// Every cell type of the row layout, a file whose row count was never
// filled in, a join with a database table, and a reload once the file
// changes.
TEST_P(BrnSnapshot, EveryTypeJoinsAndReloadsWhenTheFileChanges) {
    const std::string path = File("types.tmp");
    // The widths are bytes in the row, so Name has room for ten bytes of text after its length.
    const std::vector<SnapColumn> cols = {
        {"Region", BRN_TYPE_CHAR, 4, 0, 0, false},
        {"Name", BRN_TYPE_VARCHAR, 12, 0, 0, true},
        {"K", BRN_TYPE_INTEGER, 4, 0, 0, false},
        {"Day", BRN_TYPE_DATE, 4, 0, 0, true},
    };
    LONG k1 = 1, k2 = 2;
    ASSERT_TRUE(WriteSnapshot(path, cols,
                              {{std::string("E   "), Varchar("north", 12), std::string(reinterpret_cast<char*>(&k1), 4), Date(20200115)},
                               {std::string("W   "), std::nullopt, std::string(reinterpret_cast<char*>(&k2), 4), std::nullopt}},
                              false));
    // The W row is dropped by the Region condition, which also shows that the literal 'E' matches
    // the stored "E" with its three blanks. K joins the file with the database table.
    const std::string sql = "SELECT T1.\"Region\" AS c1,T1.\"Name\" AS c2,T1.\"Day\" AS c3,T2.\"K\" AS c4 FROM QSS.\"" + path +
                            "\" T1, \"A\" T2 WHERE (T1.\"K\" = T2.\"K\") AND (T1.\"Region\" = 'E')";
    {
        BrnRequest req(&server_);
        req.Initialize(0);
        req.SetSqlText(sql.c_str());
        ASSERT_EQ(req.PrepareRequest(), 1) << BrnTestExplain(server_);
        // The texts are described as wide as the file holds them, so that a
        // snapshot of this result is no wider than this one.
        struct Want { SHORT sqlType; DWORD length; };
        // The VARCHAR length of 12 counts the two length bytes, as the file's own width does.
        const Want want[] = {{BRN_TYPE_CHAR, 4}, {BRN_TYPE_VARCHAR, 12}};
        for (int i = 0; i < 2; ++i) {
            BrnVarInfo vi;
            req.GetVarInfo(i, &vi);
            EXPECT_EQ(vi.sqlType, want[i].sqlType) << i;
            EXPECT_EQ(vi.length, want[i].length) << i;
        }
        ExpectRows(Fetch(req), {{"E", "north", "2020-01-15", "1"}}, true);
    }
    // A later file at the same path is read again (mtime and size change).
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Both E rows now carry K = 2 where the first file had 1, so an answer from the old contents
    // would show "north" and "1" and fail below.
    ASSERT_TRUE(WriteSnapshot(path, cols,
                              {{std::string("E   "), Varchar("south", 12), std::string(reinterpret_cast<char*>(&k2), 4), std::nullopt},
                               {std::string("E   "), Varchar("x", 12), std::string(reinterpret_cast<char*>(&k2), 4), std::nullopt},
                               {std::string("W   "), std::nullopt, std::string(reinterpret_cast<char*>(&k1), 4), std::nullopt}}));
    BrnRequest req(&server_);
    req.Initialize(0);
    req.SetSqlText(sql.c_str());
    ASSERT_EQ(req.PrepareRequest(), 1) << BrnTestExplain(server_);
    ExpectRows(Fetch(req), {{"E", "south", "NULL", "2"}, {"E", "x", "NULL", "2"}}, false);
}

// A missing or damaged file is refused with its reason and nothing runs.
TEST_P(BrnSnapshot, UnreadableFilesAreRefused) {
    BrnRequest req(&server_);
    req.Initialize(0);
    const std::string missing = "SELECT T1.\"Amount\" AS c1 FROM QSS.\"" + File("none.tmp") + "\" T1";
    req.SetSqlText(missing.c_str());
    EXPECT_EQ(req.PrepareRequest(), 0);
    EXPECT_NE(BrnTestExplain(server_).find("cannot be found"), std::string::npos);
    // The block around the stream below closes it, so the text is on disk before the request looks
    // at it.
    const std::string plain = File("plain.tmp");
    { std::ofstream(plain) << "not a compound file"; }
    const std::string bad = "SELECT T1.\"Amount\" AS c1 FROM QSS.\"" + plain + "\" T1";
    // The same request object is used again, so it is initialized before it takes the second text.
    req.Initialize(0);
    req.SetSqlText(bad.c_str());
    EXPECT_EQ(req.PrepareRequest(), 0);
    // BrnTestExplain reads messages until none are left, so the call after the first refusal has
    // already taken that one's text.
    EXPECT_NE(BrnTestExplain(server_).find("cannot be opened"), std::string::npos);
}

// Columns whose names differ only in case cannot be told apart by SQLite.
TEST_P(BrnSnapshot, CaseOnlyNamesAreRefusedWhereTheEngineFoldsThem) {
    const std::string path = File("case.tmp");
    // The two columns hold different values, 1 in amount and 2 in Amount, so the 2 expected on
    // PostgreSQL proves that the exact name was picked.
    ASSERT_TRUE(WriteSnapshot(path, {{"amount", BRN_TYPE_DOUBLE, 8, 0, 0, false}, {"Amount", BRN_TYPE_DOUBLE, 8, 0, 0, false}},
                              {{Double(1), Double(2)}}));
    BrnRequest req(&server_);
    req.Initialize(0);
    const std::string sql = "SELECT T1.\"Amount\" AS c1 FROM QSS.\"" + path + "\" T1";
    req.SetSqlText(sql.c_str());
    if (IsPg()) {
        ASSERT_EQ(req.PrepareRequest(), 1) << BrnTestExplain(server_);
        ExpectRows(Fetch(req), {{"2"}}, true);
    } else {
        EXPECT_EQ(req.PrepareRequest(), 0);
        EXPECT_NE(BrnTestExplain(server_).find("differ only in case"), std::string::npos);
    }
}

// Each test runs once for each engine name. The name also becomes the suffix of the test's name,
// where GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, BrnSnapshot, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
