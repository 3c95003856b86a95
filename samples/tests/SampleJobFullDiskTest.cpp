// The main job writing into a disk too small for its outputs (a tmpfs of a
// few KiB, mounted for the test): whichever step meets the full disk fails
// with its message, every message's inserts filled, the job ends with status
// 1, and no file it leaves is cut short (each is as long as the same file of
// a run with room, give or take the digits of a time) or a temporary one.
// The job's list of what it wrote is shorter after a failed run: it names
// what that run left, each of which is there.
#include "SampleSteps.h"
#include "SampleWrittenList.h"

#include "BrnSampleData.h"
#include "BrnSqliteTools.h"
#include "ZelArchiveTestBytes.h"
#include "ZelFileSizeLimit.h"
#include "ZelRunProgram.h"
#include "ZelSmallDisk.h"
#include "ZelTestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every file below the folder by its path in it, with its size.
std::map<std::string, std::uintmax_t> FileSizes(const std::string& folder) {
    std::map<std::string, std::uintmax_t> sizes;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) sizes[fs::relative(entry.path(), folder).string()] = entry.file_size();
    return sizes;
}

TEST(SampleJobOnAFullDisk, TheStepThatMeetsItFailsWithItsMessageAndNoFileIsLeftCut) {
    const char* lpszBin = std::getenv("ZEL_BIN_DIR");
    ASSERT_NE(lpszBin, nullptr);
    const std::string program = std::string(lpszBin) + "/zelsample";
    zeltest::TempFolder temp("sample-full-disk");
    const std::string db = temp.Path() + "/sample.db";
    std::string why;
    ASSERT_TRUE(BrnCreateSqliteDatabase(
        db, zeltest::ReadFileText(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql") + BrnSampleGrowthSql(200), why))
        << why;
    const std::string roomy = temp.Path() + "/out";
    const zeltest::ProgramRun full = zeltest::RunProgram({program, "--answer", "2021", db, roomy});
    ASSERT_EQ(full.status, 0) << full.out << full.err;
    const std::map<std::string, std::uintmax_t> complete = FileSizes(roomy);

    // From a disk that holds no catalog to one short of the last outputs.
    int nFailed = 0;
    for (const unsigned nKiB : {8u, 16u, 28u, 40u, 48u, 52u, 64u, 80u, 100u}) {
        SCOPED_TRACE(std::to_string(nKiB) + " KiB");
        zeltest::SmallDisk disk("sample-disk", nKiB);
        if (!disk.Ok()) GTEST_SKIP() << disk.Why();
        const zeltest::ProgramRun run = zeltest::RunProgram({program, "--answer", "2021", db, disk.Path()});
        if (run.status == 0) {
            EXPECT_EQ(FileSizes(disk.Path()).size(), complete.size());
            continue;
        }
        ++nFailed;
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        EXPECT_NE(run.err.find("error: "), std::string::npos) << run.err;
        EXPECT_EQ((run.out + run.err).find('%'), std::string::npos) << run.out << run.err;
        const std::map<std::string, std::uintmax_t> left = FileSizes(disk.Path());
        for (const SampleWrittenFile& file :
             ParseSampleWrittenList(zeltest::ReadFileText(disk.Path() + "/" + SAMPLE_WRITTEN_LIST)))
            EXPECT_EQ(left.count(file.path), 1u)
                << "the list of what the run wrote names " << file.path << ", which is not there";
        for (const auto& [name, size] : left) {
            if (name == SAMPLE_WRITTEN_LIST) continue;
            EXPECT_NE(fs::path(name).filename().string().front(), '.') << name << " is a temporary file";
            const auto known = complete.find(name);
            if (known == complete.end()) {
                ADD_FAILURE() << name << " is no output of the job";
                continue;
            }
            EXPECT_LE(known->second, size + 16) << name << " is cut short";
        }
    }
    EXPECT_GT(nFailed, 3);
}

// The same job where no file may grow past a few KiB (the file-size limit,
// the tests' stand-in for a full disk under every folder at once): the
// query's row buffer then cannot take its first page. Whichever step meets
// it ends with its error line and status 1, never an abort, and the lines
// the job printed before are there.
TEST(SampleJobOnAFullDisk, ARowBufferThatCannotGrowFailsItsStepWithItsMessage) {
    const char* lpszBin = std::getenv("ZEL_BIN_DIR");
    ASSERT_NE(lpszBin, nullptr);
    const std::string program = std::string(lpszBin) + "/zelsample";
    zeltest::TempFolder temp("sample-file-limit");
    const std::string db = temp.Path() + "/sample.db";
    std::string why;
    ASSERT_TRUE(BrnCreateSqliteDatabase(
        db, zeltest::ReadFileText(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql") + BrnSampleGrowthSql(200), why))
        << why;
    bool bRowBufferMet = false;
    for (const unsigned nKiB : {8u, 11u, 12u, 13u, 16u}) {
        SCOPED_TRACE(std::to_string(nKiB) + " KiB");
        const std::string out = temp.Path() + "/out" + std::to_string(nKiB);
        zeltest::ProgramRun run;
        {
            ZelFileSizeLimit limit(static_cast<rlim_t>(nKiB) * 1024);
            ASSERT_TRUE(limit.Ok());
            run = zeltest::RunProgram({program, "--answer", "2021", db, out});
        }
        ASSERT_EQ(run.status, 1) << run.out << run.err;
        EXPECT_NE(run.err.find("error: "), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("terminate"), std::string::npos) << run.err;
        EXPECT_EQ((run.out + run.err).find('%'), std::string::npos) << run.out << run.err;
        EXPECT_NE(run.out.find("Read the metadata: "), std::string::npos) << run.out;
        if (run.err.find("The disk is full under the temporary file of the rows in ") != std::string::npos)
            bRowBufferMet = true;
    }
    EXPECT_TRUE(bRowBufferMet) << "no run met the row buffer's limit";
}

}  // namespace
