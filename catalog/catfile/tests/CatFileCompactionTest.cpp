// The compaction decision and the compaction by copy.
#include "CatFileTestSupport.h"

#include <filesystem>
#include <sys/stat.h>

#include "ZelPreferences.h"
#include "ZelProfile.h"
#include "ZelTextIds.h"

namespace {

// Stores the threshold as text under the same section and key that the catalog reads. A failed
// ASSERT leaves this helper but not the calling test.
void SetThreshold(const char* value) {
    const CString ini = PrefGetIniFileForSection(IDS_SECTION_OPTIONS);
    ASSERT_TRUE(ZelProfileWrite(ini.GetString(), ZelGetString(IDS_SECTION_OPTIONS),
                                ZelGetString(IDS_KEY_COMPACTION_THRESHOLD), std::string(value)));
}

// The share in use is a whole percentage compared with the threshold: 660000 of 1000000 gives 66,
// which at threshold 66 still counts as below, while 670000 gives 67 and counts as above.
// Thresholds 0 and 100 decide without regard to the share, and a negative size or a zero length
// cannot be measured.
TEST(CatFileCompaction, DecisionFromSizes) {
    struct Case {
        LONGLONG used, length;
        int threshold, expected;
    } cases[] = {
        {660000, 1000000, 66, CATFILE_COMPACT_BELOW_THRESHOLD},
        {661000, 1000000, 66, CATFILE_COMPACT_BELOW_THRESHOLD},  // 66.1 % truncates to 66
        {670000, 1000000, 66, CATFILE_COMPACT_ABOVE_THRESHOLD},
        {1, 1000000, 0, CATFILE_COMPACT_NEVER},
        {999999, 1000000, 100, CATFILE_COMPACT_FORCED},
        {-1, 1000000, 66, CATFILE_COMPACT_UNMEASURABLE},
        {10, -1, 66, CATFILE_COMPACT_UNMEASURABLE},
        {0, 0, 66, CATFILE_COMPACT_UNMEASURABLE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CatFile::DecideFromSizes(c.used, c.length, c.threshold), c.expected)
            << c.used << "/" << c.length << " at " << c.threshold;
}

// With no setting present the first call answers 66 and stores it, so the key appears in the ini
// file. The second half shows that a later change is picked up by the next call.
TEST_F(CatFileTest, ThresholdDefaultIsWrittenBack) {
    EXPECT_EQ(CatFile::GetCompactionThreshold(), 66);
    const CString ini = PrefGetIniFileForSection(IDS_SECTION_OPTIONS);
    EXPECT_EQ(ZelProfileReadString(ini.GetString(), ZelGetString(IDS_SECTION_OPTIONS),
                                   ZelGetString(IDS_KEY_COMPACTION_THRESHOLD)),
              "66");
    SetThreshold("40");
    EXPECT_EQ(CatFile::GetCompactionThreshold(), 40);
}

// Walks through the precedence of the decision: no request, then the force flag, then the
// thresholds 0 and 100, then the measured share. The file's write permission outranks even the
// force flag.
TEST_F(CatFileTest, DecisionFlags) {
    const std::string path = PathOf("flags.cat");
    MakeCatalog(path);
    CatFile file;
    ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    EXPECT_EQ(file.DecideCompaction(), CATFILE_COMPACT_NOT_REQUESTED);
    file.SetCompactionAllowed(1);
    SetThreshold("0");
    EXPECT_EQ(file.DecideCompaction(), CATFILE_COMPACT_NEVER);
    // Forced comes before the threshold.
    file.SetCompactionForced(1);
    EXPECT_EQ(file.DecideCompaction(), CATFILE_COMPACT_FORCED);
    file.SetCompactionForced(0);
    // The force flag is off again here, so the forced answer comes from the threshold of 100
    // alone.
    SetThreshold("100");
    EXPECT_EQ(file.DecideCompaction(), CATFILE_COMPACT_FORCED);
    SetThreshold("66");
    // The measured share depends on how the storage lays out this small file, so either outcome is
    // accepted.
    const int nMeasured = file.DecideCompaction();
    EXPECT_TRUE(nMeasured == CATFILE_COMPACT_BELOW_THRESHOLD || nMeasured == CATFILE_COMPACT_ABOVE_THRESHOLD);
    EXPECT_GT(CatFile::SumElementSizes(file.GetStorage()), 0);
    // A read-only file is never compacted, even when forced.
    file.SetCompactionForced(1);
    // The catalog has been open for shared reading all along without a READ_ONLY answer, so it is
    // the permission on disk that counts, not the open mode.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(file.DecideCompaction(), CATFILE_COMPACT_READ_ONLY);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    file.Close();
    // A catalog that was not opened has no file to examine, which is reported separately from a
    // failed measurement.
    CatFile missing;
    missing.SetCompactionAllowed(1);
    EXPECT_EQ(missing.DecideCompaction(), CATFILE_COMPACT_NO_STATUS);
}

// The copy is built beside the catalog under its name with the last character replaced by a tilde,
// so sales.cat uses sales.ca~. A file already there belongs to someone else and must survive
// untouched.
TEST_F(CatFileTest, CompactionReplacesTheFileInOneStep) {
    const std::string path = PathOf("sales.cat");
    MakeCatalog(path);
    const std::string temp = PathOf("sales.ca~");
    {
        // An existing temporary file prevents compaction (and is reported).
        WriteFileBytes(temp, {'k', 'e', 'e', 'p'});
        const std::vector<char> before = FileBytes(path);
        CatFile file;
        ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
        file.SetCompactionForced(1);
        EXPECT_EQ(file.ReleaseStorageAndCompact(), CATFILE_NOT_COMPACTED);
        EXPECT_TRUE(SawBox(IDS_CATFILE_CANNOT_COMPACT));
        EXPECT_EQ(FileBytes(path), before);
        EXPECT_EQ(FileBytes(temp), (std::vector<char>{'k', 'e', 'e', 'p'}));
        std::filesystem::remove(temp);
    }
    // Forced at close: the copy replaces the file and reads the same.
    {
        CatFile file;
        ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
        ASSERT_NE(file.GetRoot<CObject>(), nullptr);
        file.SetCompactionForced(1);
        ASSERT_TRUE(file.Save());
        // The inode is taken after Save and before Close, so a difference afterwards can come only
        // from the compaction at close.
        const ino_t inodeBefore = std::filesystem::exists(path) ? [&] {
            struct stat st {};
            ::stat(path.c_str(), &st);
            return st.st_ino;
        }() : 0;
        file.Close();
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_NE(st.st_ino, inodeBefore);  // a new file took its place
    }
    EXPECT_FALSE(std::filesystem::exists(temp));
    // A fresh object reads the replaced file, proving that both the header and the parts came
    // through the copy.
    CatFile again;
    ASSERT_EQ(again.Open(path.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    ASSERT_NE(again.GetRoot<TestRoot>(), nullptr);
    EXPECT_EQ(again.GetRoot<TestRoot>()->m_name, "root");
    EXPECT_EQ(again.GetNameSpace(), "SALES_NS");
}

}  // namespace
