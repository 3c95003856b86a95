// Temporary names of local data files and the local-data source index.
#include "data/snapfile/SnapshotTempNames.h"
#include "data/snapfile/SourceNameIndex.h"

#include "PathUtils.h"
#include "ProcessController.h"
#include "ZelPreferences.h"
#include "ZelProfile.h"
#include "ZelSupport.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// A clock that stands still, so any difference between names comes from the counter and the file
// check, not from time passing.
DWORD FixedClock() { return 0xABC0; }

// Points TMPDIR at a test folder for the life of the object, so that the names are made there, and
// puts the earlier state back at the end.
class TempDirScope {
public:
    explicit TempDirScope(const std::string& path) {
        const char* lpszOld = std::getenv("TMPDIR");
        // An unset variable and an empty one are told apart, because the destructor must unset the
        // first and restore the second.
        m_bHad = lpszOld != nullptr;
        if (m_bHad) m_old = lpszOld;
        setenv("TMPDIR", path.c_str(), 1);
    }
    ~TempDirScope() { m_bHad ? (void)setenv("TMPDIR", m_old.c_str(), 1) : (void)unsetenv("TMPDIR"); }

private:
    bool m_bHad = false;
    std::string m_old;
};

// The exact numbers hold as long as no earlier call in this process used 0xABC0 or a higher
// number, because the generator keeps its last number between calls.
TEST(SnapshotTempNameTest, NamesMadeInOneMillisecondDiffer) {
    zeltest::TempFolder folder("snaptemp");
    TempDirScope temp(folder.Path());
    const ZelTickSource previous = ZelSetTickSource(FixedClock);
    const CString first = MakeSnapshotTempName();
    const CString second = MakeSnapshotTempName();
    // The earlier tick source comes back before the checks, so a failed expectation cannot leave
    // the fixed clock in place.
    ZelSetTickSource(previous);
    const CString suffix = ZelGetString(IDS_SNAPSHOT_TEMP_SUFFIX);
    // The clock in lower-case hexadecimal, then the next number.
    EXPECT_EQ(GetFileNamePart(first), CString("abc0") + suffix);
    EXPECT_EQ(GetFileNamePart(second), CString("abc1") + suffix);
    // Only the leading part of the folder's length is compared, so a trailing separator makes no
    // difference.
    EXPECT_EQ(GetDirectoryPart(first).Left(static_cast<int>(folder.Path().size())), CString(folder.Path().c_str()));
}

TEST(SnapshotTempNameTest, AnExistingFileIsPassedOver) {
    zeltest::TempFolder folder("snaptemp");
    TempDirScope temp(folder.Path());
    const ZelTickSource previous = ZelSetTickSource(FixedClock);
    const CString first = MakeSnapshotTempName();
    // The next number's file exists: the one after it is used.
    CString next;
    // stoul with base 16 reads the leading hexadecimal digits of the name and stops at the first
    // other character. If the first name has abc2, the blocking file gets abc3 and the second name
    // must have abc4. Starting from the name made, not from the clock, keeps the test independent
    // of names made earlier.
    next.Format("%lx", static_cast<unsigned long>(std::stoul(GetFileNamePart(first).Str(), nullptr, 16) + 1));
    folder.Write((next + ZelGetString(IDS_SNAPSHOT_TEMP_SUFFIX)).Str(), "x");
    const CString second = MakeSnapshotTempName();
    ZelSetTickSource(previous);
    CString expected;
    expected.Format("%lx", static_cast<unsigned long>(std::stoul(next.Str(), nullptr, 16) + 1));
    // Compares the digits only; the suffix is checked in the test above.
    EXPECT_EQ(GetFileNamePart(second).Left(expected.GetLength()), expected);
}

// Two processes that share the temporary folder and read the same clock
// still get names of their own: each name is claimed by creating its file.
TEST(SnapshotTempNameTest, ProcessesSharingTheFolderNeverShareAName) {
    zeltest::TempFolder folder("snaptemp");
    TempDirScope temp(folder.Path());
    const ZelTickSource previous = ZelSetTickSource(FixedClock);
    constexpr int kNames = 50;
    const std::string childList = folder.File("child-names.txt");
    // The child inherits the generator's last number along with the fixed clock, so both processes
    // begin at the same candidate and really compete for the names.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ofstream out(childList);
        for (int i = 0; i < kNames; ++i) out << MakeSnapshotTempName().Str() << "\n";
        out.close();
        // Leaves without running destructors, which would otherwise let the child clean up the
        // folder that the parent still uses. The stream is tested after the close, so a failed
        // flush is reported as status 1.
        _exit(out ? 0 : 1);
    }
    std::set<std::string> names;
    for (int i = 0; i < kNames; ++i) {
        const CString name = MakeSnapshotTempName();
        // The claim is an empty file, there as soon as the name is made.
        std::error_code ec;
        EXPECT_EQ(std::filesystem::file_size(name.Str(), ec), 0u) << name.Str();
        names.insert(name.Str());
    }
    int status = 0;
    // The child's list is complete only once it has ended, so the wait comes before the file is
    // read.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ZelSetTickSource(previous);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(childList);
    std::string line;
    int nChild = 0;
    while (std::getline(in, line)) {
        ++nChild;
        // insert gives false in second when the name is already in the set, whether it came from
        // the parent or from an earlier line of the child.
        EXPECT_TRUE(names.insert(line).second) << line << " was made by both processes";
    }
    // A short list would let the comparison pass without covering all of the child's names.
    EXPECT_EQ(nChild, kNames);
}

// Works on the real section that ResolveSourceName writes, number 2, and clears it before and
// after each test so that entries of one test are not counted in the next.
class SourceNameIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitSourceIndex();
        m_file = GetSourceIndexIniFile().Str();
        m_section = GetSourceIndexSection(2).Str();
        ZelProfileDeleteSection(m_file.c_str(), m_section);
    }
    void TearDown() override { ZelProfileDeleteSection(m_file.c_str(), m_section); }

    std::string m_file;
    std::string m_section;
    zeltest::TempFolder m_folder{"snapindex"};
};

TEST_F(SourceNameIndexTest, RegistersTheFileNameWithItsTimes) {
    const std::string path = m_folder.Write("Sales.zmb", "x");
    CString name;
    ASSERT_TRUE(ResolveSourceName(path.c_str(), name));
    EXPECT_EQ(name, CString("Sales.zmb"));
    const std::string value = ZelProfileReadString(m_file.c_str(), m_section, path);
    // mtime "l", registration time "l", the name.
    const size_t first = value.find("l,");
    ASSERT_NE(first, std::string::npos);
    // The search starts two characters on, past the "l," that ends the modification time.
    const size_t second = value.find("l,", first + 2);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(value.substr(second + 2), "Sales.zmb");
    // stoll stops at the letter l; the bound shows that a real clock reading was stored, not zero.
    EXPECT_GT(std::stoll(value.substr(first + 2)), 1600000000LL);
}

TEST_F(SourceNameIndexTest, WindowsFormPathsAndMissingFiles) {
    CString name;
    EXPECT_TRUE(ResolveSourceName("C:\\data\\Sales.zmb", name));
    EXPECT_EQ(name, CString("Sales.zmb"));
    // The part after the last separator is empty here, so the name is built from an empty base
    // name, a point and the local-data extension.
    EXPECT_TRUE(ResolveSourceName("C:\\data\\", name));
    EXPECT_EQ(name, CString(".") + ZelGetString(IDS_LOCAL_TABLE_EXTENSION));
    // Neither file exists: names, but no entries.
    EXPECT_TRUE(ZelProfileKeyNames(m_file.c_str(), m_section).empty());
}

TEST_F(SourceNameIndexTest, TrimKeepsTheMostRecentlyRegistered) {
    // Twelve entries registered at times 100 to 111, written in a shuffled
    // order; the two oldest go and the rest come back in ascending order.
    const int order[] = {5, 0, 11, 3, 1, 7, 9, 2, 10, 4, 8, 6};
    for (int n : order) {
        const std::string path = m_folder.Write("f" + std::to_string(n), "x");
        // The registration time is 100 + n. Of the twelve entries f0 and f1, with 100 and 101, are
        // dropped, so position i afterwards holds file i + 2. This relies on the default limit of
        // 10.
        ZelProfileWrite(m_file.c_str(), m_section, path, "1l," + std::to_string(100 + n) + "l,f" + std::to_string(n));
    }
    TrimSourceIndex();
    const std::vector<std::string> keys = ZelProfileKeyNames(m_file.c_str(), m_section);
    ASSERT_EQ(keys.size(), 10u);
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], m_folder.File("f" + std::to_string(i + 2)));
}

TEST_F(SourceNameIndexTest, BelowTheLimitNothingIsRewrittenButLostFilesGo) {
    for (int n = 0; n < 9; ++n) {
        const std::string path = m_folder.Write("g" + std::to_string(n), "x");
        // The times fall as n rises, so a rewrite in ascending order would put g8 first; g0 at the
        // front shows that the section was left alone. The entry without commas would also be lost
        // in a rewrite.
        ZelProfileWrite(m_file.c_str(), m_section, path, n == 4 ? "not parsed" : "1l," + std::to_string(200 - n) + "l,g");
    }
    // This is the tenth entry. It reaches the limit when counted, but its file does not exist, so
    // nine remain and the early return is taken.
    ZelProfileWrite(m_file.c_str(), m_section, m_folder.File("gone"), "1l,1l,gone");
    TrimSourceIndex();
    const std::vector<std::string> keys = ZelProfileKeyNames(m_file.c_str(), m_section);
    ASSERT_EQ(keys.size(), 9u);
    EXPECT_EQ(keys.front(), m_folder.File("g0"));
    EXPECT_EQ(ZelProfileReadString(m_file.c_str(), m_section, m_folder.File("g4")), "not parsed");
}

TEST_F(SourceNameIndexTest, DisplayNamesWithCommasSurviveATrim) {
    // Eleven entries force a rewrite that drops h0; the value of h10 must come back whole, with
    // the comma inside its name.
    for (int n = 0; n < 11; ++n) {
        const std::string path = m_folder.Write("h" + std::to_string(n), "x");
        ZelProfileWrite(m_file.c_str(), m_section, path, "1l," + std::to_string(300 + n) + "l,North, South " + std::to_string(n));
    }
    TrimSourceIndex();
    EXPECT_EQ(ZelProfileKeyNames(m_file.c_str(), m_section).size(), 10u);
    EXPECT_EQ(ZelProfileReadString(m_file.c_str(), m_section, m_folder.File("h10")), "1l,310l,North, South 10");
}

}  // namespace
