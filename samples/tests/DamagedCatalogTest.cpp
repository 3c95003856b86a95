// Damaged catalogs made from the sample catalog: each stream zeroed, cut,
// removed or replaced by a storage of the same name, the header's versions
// changed, bytes flipped at random. Every one is opened read-only and for
// editing, all its parts are loaded and its contents report is built: the
// open either fails with a clear error or reads fully, nothing crashes (the
// tests run under the sanitizers), and the file is byte-identical afterwards.
#include "DamagedCatalogs.h"

#include "SampleCatalog.h"

#include "BrnSampleData.h"
#include "BrnSqliteTools.h"
#include "Storage.h"
#include "ZelAppContext.h"
#include "ZelArchiveTestBytes.h"
#include "ZelSupport.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/joins/AtMap.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/CIdsMap.h"
#include "catalog/model/ValueDependencyMap.h"
#include "catalog/report/CatalogContentsReport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using zeltest::ReadFileText;

// The sample catalog, built once for the whole suite.
class DamagedCatalogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_pTemp = new zeltest::TempFolder("damaged-catalog");
        const std::string db = s_pTemp->File("sample.db");
        const std::string script = ReadFileText(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql");
        std::string why;
        if (!BrnCreateSqliteDatabase(db, script + BrnSampleGrowthSql(5), why)) return;
        ZelRecordingPresenter presenter;
        ZelScopedMessagePresenter scope(&presenter);
        InteractiveScope batch(FALSE);
        std::ostringstream log;
        const SampleCatalogResult result = BuildSampleCatalog(db, s_pTemp->File("out"), SampleCatalogOptions(), log);
        if (result.ok) s_catalog = result.catalogPath;
    }
    static void TearDownTestSuite() {
        delete s_pTemp;
        s_pTemp = nullptr;
    }
    void SetUp() override { ASSERT_FALSE(s_catalog.empty()) << "the sample catalog could not be built"; }

    static zeltest::TempFolder* s_pTemp;
    static std::string s_catalog;
    zeltest::TempFolder m_cases{"damaged-case"};
};

zeltest::TempFolder* DamagedCatalogTest::s_pTemp = nullptr;
std::string DamagedCatalogTest::s_catalog;

std::string FileBytes(const std::string& path) { return ReadFileText(path); }

// Opens the catalog in the mode, loads every part and builds its contents
// report. Answers whether it opened fully; otherwise the catalog is closed
// and the user was told (a message box, or a refused open).
bool OpenAndReadFully(const std::string& path, int nMode, std::string& why) {
    ZelRecordingPresenter presenter;
    ZelScopedMessagePresenter scope(&presenter);
    InteractiveScope batch(FALSE);
    CatFile file;
    const int rc = file.Open(path.c_str(), nMode, TRUE);
    if (rc != CATFILE_OPEN_OK) {
        why = "open refused (" + std::to_string(rc) + ")";
        return false;
    }
    OpenCatalogScope inUse(&file);
    const bool bRead = file.GetRoot(CATFILE_LOAD_IF_MISSING) != nullptr && file.GetMap() != nullptr &&
                       file.GetCatList() != nullptr && file.GetCatalogAdmin() != nullptr &&
                       file.GetValueDependencies() != nullptr && file.GetIdsMap() != nullptr;
    if (!bRead) {
        why = "contents refused";
        EXPECT_FALSE(file.IsOpen()) << path << ": a catalog that could not be read stays open";
        EXPECT_FALSE(presenter.Boxes().empty()) << path << ": refused without a message";
        return false;
    }
    CatalogContentsReport report(&file);
    EXPECT_FALSE(report.BuildText().empty());
    file.Close();
    return true;
}

TEST_F(DamagedCatalogTest, EveryDamageGivesAClearErrorOrAFullRead) {
    const std::vector<DamagedCatalog> cases = MakeDamagedCatalogs(s_catalog);
    ASSERT_GT(cases.size(), 40u);
    int nRefused = 0, nRead = 0;
    for (const DamagedCatalog& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_cases.File("case.zmc");
        std::filesystem::remove(path);
        if (!WriteDamagedCatalog(s_catalog, c, path)) {
            ADD_FAILURE() << c.name << ": the damaged copy could not be made";
            continue;
        }
        const std::string before = FileBytes(path);
        for (int nMode : {CATFILE_MODE_SHARED_READ, CATFILE_MODE_EDIT}) {
            std::string why;
            const bool bRead = OpenAndReadFully(path, nMode, why);
            (bRead ? nRead : nRefused)++;
            if (c.mustFail) {
                EXPECT_FALSE(bRead) << c.name << " opened although it cannot be read";
            }
        }
        EXPECT_TRUE(FileBytes(path) == before) << c.name << ": the file changed";
    }
    EXPECT_GT(nRefused, 0);
    EXPECT_GT(nRead, 0);
}

// The seed corpus of the catalog reader's fuzz target: the sample catalog and
// a damaged copy per kind of damage (scripts/run-fuzzers.sh asks for it).
TEST_F(DamagedCatalogTest, WritesCatalogSeedCorpusWhenAsked) {
    const char* lpszDir = std::getenv("ZEL_FUZZ_SEED_DIR");
    if (lpszDir == nullptr || *lpszDir == '\0') GTEST_SKIP() << "ZEL_FUZZ_SEED_DIR is not set";
    const std::string dir = lpszDir;
    std::filesystem::copy_file(s_catalog, dir + "/sample.zmc", std::filesystem::copy_options::overwrite_existing);
    int n = 0;
    for (const DamagedCatalog& c : MakeDamagedCatalogs(s_catalog)) {
        if (c.name.find("flipped") == std::string::npos && c.name.find("cut") == std::string::npos) continue;
        EXPECT_TRUE(WriteDamagedCatalog(s_catalog, c, dir + "/damaged-" + std::to_string(++n) + ".zmc"));
    }
    EXPECT_GT(n, 0);
}

// The catalogs on which the catalog reader's fuzz target once failed
// (fuzz/regressions/catalog_file_fuzz): each gives a clear error or a full
// read, in both modes, and stays as it was.
TEST_F(DamagedCatalogTest, CatalogsTheFuzzerBrokeOnGiveAClearErrorOrAFullRead) {
    const std::filesystem::path folder =
        std::filesystem::path(ZEL_SAMPLES_DIR) / ".." / "fuzz" / "regressions" / "catalog_file_fuzz";
    int nCases = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++nCases;
        const std::string path = m_cases.File("case.zmc");
        std::filesystem::copy_file(entry.path(), path, std::filesystem::copy_options::overwrite_existing);
        const std::string before = FileBytes(path);
        for (int nMode : {CATFILE_MODE_SHARED_READ, CATFILE_MODE_EDIT}) {
            std::string why;
            OpenAndReadFully(path, nMode, why);
        }
        EXPECT_TRUE(FileBytes(path) == before) << ": the file changed";
    }
    EXPECT_GE(nCases, 3);
}

// The undamaged copy reads fully, in both modes: the table's baseline.
TEST_F(DamagedCatalogTest, TheSampleItselfReadsFully) {
    const std::string path = m_cases.File("sample.zmc");
    std::filesystem::copy_file(s_catalog, path);
    for (int nMode : {CATFILE_MODE_SHARED_READ, CATFILE_MODE_EDIT}) {
        std::string why;
        EXPECT_TRUE(OpenAndReadFully(path, nMode, why)) << why;
    }
}

}  // namespace
