// Damaged copies of the saved sample report, each opened as a user opens it
// (through the catalog session, with its catalog), then run and published
// as PDF, spreadsheet, HTML and delimited text: every stream filled, cut and
// lengthened, the directory's lengths changed, the file's sectors wiped,
// the catalog link bent, bytes flipped (seeded, so every run damages
// alike). None may crash (the tests run under the sanitizers), hang, write
// the file, or open as an empty report; the damages no reader can read
// through must be refused.
#include "ReportFileRun.h"

#include "ApplicationServices.h"
#include "CFile.h"
#include "ReportDocument.h"
#include "ReportFileHeader.h"
#include "ReportOpen.h"
#include "ZelAppContext.h"
#include "ZelMessageBox.h"
#include "ZelTestFolder.h"
#include "app/CatalogSession.h"
#include "app/ReportFile.h"
#include "layout/model/AtRepFr.h"
#include "platform/storage/testsupport/DamagedCompoundFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

using zeltest::CompoundFileDamage;

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DamagedReportEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallApplicationServices(); }
};
const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new DamagedReportEnvironment);

struct DamagedReport {
    CompoundFileDamage damage;
    bool mustFail = false;  // no reader can read the report through it
};

// The header stream rewritten through change (read and written with the
// report's own header code).
std::function<void(std::string&)> ChangeHeader(std::function<void(ReportFileHeader&)> change) {
    return [change](std::string& bytes) {
        ReportFileHeader header;
        if (ReadReportHeader(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), header) == REPORT_KIND_REFUSED)
            return;
        change(header);
        CMemFile file;
        WriteReportHeader(file, header);
        const size_t nLength = static_cast<size_t>(file.GetLength());
        BYTE* pBuffer = file.Detach();
        bytes.assign(reinterpret_cast<const char*>(pBuffer), nLength);
        std::free(pBuffer);
    };
}

std::vector<DamagedReport> MakeDamagedReports(const std::string& report, const std::string& folder) {
    std::vector<DamagedReport> cases;
    auto add = [&cases](std::string name, std::function<bool(IStorage&)> elements, bool bMustFail) {
        cases.push_back({CompoundFileDamage{std::move(name), std::move(elements), nullptr}, bMustFail});
    };
    auto addBytes = [&cases](std::string name, std::function<void(std::string&)> bytes) {
        cases.push_back({CompoundFileDamage{std::move(name), nullptr, std::move(bytes)}, false});
    };
    auto stream = [](const std::string& path, std::function<void(std::string&)> change) {
        return [path, change](IStorage& root) { return zeltest::RewriteCompoundStream(root, path, change); };
    };

    const std::string contents = ReportContentsStreamName();
    const std::string header = ReportHeaderStreamName();
    // Without these two a report cannot be read at all.
    const std::set<std::string> required = {contents, header};
    for (const zeltest::CompoundElement& e : zeltest::ListCompoundElements(report)) {
        const std::string p = e.path;
        const bool bRequired = required.count(p) != 0;
        // Stream fills, cuts and lengthenings.
        add(p + " zeroed", stream(p, [](std::string& b) { b.assign(b.size(), '\0'); }), bRequired);
        add(p + " first half zeroed", stream(p, [](std::string& b) { std::fill(b.begin(), b.begin() + b.size() / 2, '\0'); }),
            p == contents);
        add(p + " second half zeroed", stream(p, [](std::string& b) { std::fill(b.begin() + b.size() / 2, b.end(), '\0'); }),
            false);
        add(p + " filled with 0xFF", stream(p, [](std::string& b) { b.assign(b.size(), '\xFF'); }), bRequired);
        add(p + " cut to half", stream(p, [](std::string& b) { b.resize(b.size() / 2); }), bRequired);
        for (size_t nShort = 1; nShort <= 6; ++nShort) {
            add(p + " " + std::to_string(nShort) + " bytes short",
                stream(p, [nShort](std::string& b) { b.resize(b.size() > nShort ? b.size() - nShort : 0); }),
                p == contents);
        }
        add(p + " emptied", stream(p, [](std::string& b) { b.clear(); }), bRequired);
        add(p + " lengthened by zeroes", stream(p, [](std::string& b) { b.append(600, '\0'); }), false);
        add(p + " lengthened by its own bytes", stream(p, [](std::string& b) { b += b; }), false);
        add(p + " removed", [p](IStorage& r) { return zeltest::RemoveCompoundElement(r, p); }, bRequired);
        add(p + " replaced by a storage", [p](IStorage& r) { return zeltest::ReplaceByStorage(r, p); }, bRequired);
        for (unsigned seed = 1; seed <= 6; ++seed) {
            add(p + " flipped (seed " + std::to_string(seed) + ")",
                stream(p, [seed](std::string& b) { zeltest::FlipBytes(b, seed); }), false);
        }
        // The lengths the directory gives the stream (its sectors unchanged).
        const std::string name = p.substr(p.rfind('/') + 1);
        for (long nDelta : {-6L, -3L, -1L, 1L, 7L, 513L, 70000L}) {
            addBytes(p + " directory length " + std::to_string(nDelta), [name, nDelta](std::string& b) {
                unsigned long nSize = 0;
                if (zeltest::GetDirectoryStreamSize(b, name, nSize))
                    zeltest::SetDirectoryStreamSize(b, name, static_cast<unsigned long>(static_cast<long>(nSize) + nDelta));
            });
        }
        for (unsigned long nSize : {0UL, 0xFFFFFFFFUL}) {
            addBytes(p + " directory length " + std::to_string(nSize),
                     [name, nSize](std::string& b) { zeltest::SetDirectoryStreamSize(b, name, nSize); });
        }
    }

    // The catalog link: another place, a folder, the report itself, a FIFO,
    // a missing file, and another catalog's stamp with each.
    const std::string fifo = folder + "/link.fifo";
    ::mkfifo(fifo.c_str(), 0600);
    const std::string other = folder + "/link-folder";
    std::filesystem::create_directories(other);
    const std::vector<std::pair<std::string, std::string>> targets = {
        {"a missing file", folder + "/gone/sample.cat"}, {"a folder", other},       {"the report itself", report},
        {"a FIFO", fifo},                                {"an empty path", ""},      {"/dev/zero", "/dev/zero"}};
    for (const auto& link : targets) {
        const std::string target = link.second;
        for (bool bOtherStamp : {false, true}) {
            add("catalog link to " + link.first + (bOtherStamp ? " with another stamp" : ""),
                stream(header, ChangeHeader([target, bOtherStamp](ReportFileHeader& h) {
                           h.strLinkTarget = target.c_str();
                           h.strLinkRelative = target.empty() ? "" : "./link-target";
                           if (bOtherStamp) h.dwCatalogStamp += 3600;
                       })),
                false);
        }
    }
    add("catalog name 300 characters long", stream(header, ChangeHeader([](ReportFileHeader& h) {
                                                       h.strCatalogName = CString(std::string(300, 'c').c_str());
                                                   })),
        false);

    // The file's sectors, its length, and bytes anywhere in it.
    const size_t nFileBytes = FileBytes(report).size();
    for (size_t nSector = 0; nSector * 512 < nFileBytes; ++nSector) {
        const size_t at = nSector * 512;
        addBytes("sector " + std::to_string(nSector) + " zeroed",
                 [at](std::string& b) { std::fill(b.begin() + at, b.begin() + std::min(at + 512, b.size()), '\0'); });
        addBytes("sector " + std::to_string(nSector) + " filled with 0xFF",
                 [at](std::string& b) { std::fill(b.begin() + at, b.begin() + std::min(at + 512, b.size()), '\xFF'); });
        if (at + 1024 <= nFileBytes)
            addBytes("sector " + std::to_string(nSector) + " swapped with the next", [at](std::string& b) {
                std::swap_ranges(b.begin() + at, b.begin() + at + 512, b.begin() + at + 512);
            });
    }
    for (size_t nCut : {size_t(1), size_t(5), size_t(511), size_t(512), nFileBytes / 2, size_t(513)}) {
        addBytes("file " + std::to_string(nCut) + " bytes short",
                 [nCut](std::string& b) { b.resize(b.size() > nCut ? b.size() - nCut : 0); });
    }
    for (unsigned seed = 1; seed <= 80; ++seed) {
        addBytes("file flipped (seed " + std::to_string(seed) + ")",
                 [seed](std::string& b) { zeltest::FlipBytes(b, seed); });
    }
    return cases;
}

class DamagedReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_pFolder = new zeltest::TempFolder("damaged-report");
        s_pSetting = new SampleReportSetting;
        std::ifstream in(std::string(ZEL_SAMPLES_DIR) + "/sample-db.sql");
        const std::string script(std::istreambuf_iterator<char>(in), {});
        ZelRecordingPresenter presenter;
        ZelScopedMessagePresenter scope(&presenter);
        InteractiveScope batch(FALSE);
        if (!s_pSetting->Make(s_pFolder->Path(), script, s_why)) {
            delete s_pSetting;
            s_pSetting = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete s_pSetting;
        s_pSetting = nullptr;
        delete s_pFolder;
        s_pFolder = nullptr;
    }
    void SetUp() override { ASSERT_NE(s_pSetting, nullptr) << "the sample report could not be made: " << s_why; }

    // Runs the file as a user's report is run; the file stays as it was.
    static ReportFileRun Run(const std::string& path) {
        ZelRecordingPresenter presenter;
        ZelScopedMessagePresenter scope(&presenter);
        InteractiveScope batch(FALSE);
        std::string why;
        EXPECT_TRUE(s_pSetting->KeepCatalogOpen(why)) << why;
        const std::string before = FileBytes(path);
        const ReportFileRun run = RunReportFile(path, s_pSetting->Session(), s_pFolder->Path(), {"2021"});
        EXPECT_TRUE(FileBytes(path) == before) << "the open wrote the file";
        return run;
    }

    static zeltest::TempFolder* s_pFolder;
    static SampleReportSetting* s_pSetting;
    static std::string s_why;
};

zeltest::TempFolder* DamagedReportTest::s_pFolder = nullptr;
SampleReportSetting* DamagedReportTest::s_pSetting = nullptr;
std::string DamagedReportTest::s_why;

// The undamaged report opens with its catalog, runs and publishes all four
// ways: the baseline of the table below.
TEST_F(DamagedReportTest, TheSampleReportRunsAndPublishesEveryWay) {
    const ReportFileRun run = Run(s_pSetting->ReportPath());
    EXPECT_TRUE(run.opened);
    EXPECT_TRUE(run.catalogOpened);
    EXPECT_TRUE(run.hasReport);
    EXPECT_TRUE(run.ran);
    EXPECT_EQ(run.published, 4);
}

TEST_F(DamagedReportTest, EveryDamageIsRefusedOrOpensAsWhatItHolds) {
    const std::vector<DamagedReport> cases = MakeDamagedReports(s_pSetting->ReportPath(), s_pFolder->Path());
    ASSERT_GE(cases.size(), 300u);
    const std::string path = s_pFolder->File("damaged-report.zmr");
    int nOpened = 0, nRefused = 0, nPublished = 0;
    for (const DamagedReport& c : cases) {
        SCOPED_TRACE(c.damage.name);
        std::filesystem::remove(path);
        if (!zeltest::WriteDamagedCopy(s_pSetting->ReportPath(), c.damage, path)) {
            ADD_FAILURE() << c.damage.name << ": the damaged copy could not be made";
            continue;
        }
        // A crash ends the program before the trace is shown: ZEL_DAMAGE_TRACE
        // names each case as it starts.
        if (std::getenv("ZEL_DAMAGE_TRACE") != nullptr) std::fprintf(stderr, "case: %s\n", c.damage.name.c_str());
        const auto start = std::chrono::steady_clock::now();
        const ReportFileRun run = Run(path);
        const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A case takes well under a second; a minute is a margin no load
        // reaches, and still tells a damage that sends the read into a
        // near-endless loop.
        EXPECT_LT(seconds, 60.0) << c.damage.name << " took " << seconds << " s";
        (run.opened ? nOpened : nRefused)++;
        if (run.published == 4) ++nPublished;
        if (run.opened) {
            EXPECT_TRUE(run.hasReport) << c.damage.name << " opened as an empty report";
        }
        if (c.mustFail) {
            EXPECT_FALSE(run.opened) << c.damage.name << " opened although it cannot be read";
        }
    }
    // Both roads are taken: damage outside the contents leaves a report
    // that runs and publishes.
    EXPECT_GT(nRefused, 0);
    EXPECT_GT(nOpened, 0);
    EXPECT_GT(nPublished, 0);
}

// A report that has no paper yet (the page size a new report is saved with
// until it meets a printer) is no damage: it opens, and is published on the
// default paper as its view would show it.
TEST_F(DamagedReportTest, AReportWithoutPaperIsPublishedOnTheDefaultPaper) {
    ReportFileHeader header;
    ReportFileContents contents;
    ASSERT_EQ(ReadReportFile(s_pSetting->ReportPath().c_str(), header, contents), REPORT_FILE_OK);
    static_cast<AtRepFr*>(contents.pReport)->StorePageSize(SIZE{0, 0});
    const std::string path = s_pFolder->File("no-paper.zmr");
    ASSERT_EQ(WriteReportFile(path.c_str(), header, contents), REPORT_FILE_OK);
    const ReportFileRun run = Run(path);
    EXPECT_TRUE(run.ran);
    EXPECT_EQ(run.published, 4);
    // US Letter in points.
    EXPECT_NE(FileBytes(s_pFolder->File("run.pdf")).find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
}

// The seed corpus of the fuzz target that opens reports with their catalog
// (scripts/run-fuzzers.sh asks for it): the sample report and a damaged
// copy of each kind.
TEST_F(DamagedReportTest, WritesReportCatalogSeedCorpusWhenAsked) {
    const char* lpszDir = std::getenv("ZEL_FUZZ_SEED_DIR");
    if (lpszDir == nullptr || *lpszDir == '\0') GTEST_SKIP() << "ZEL_FUZZ_SEED_DIR is not set";
    const std::string dir = lpszDir;
    std::filesystem::copy_file(s_pSetting->ReportPath(), dir + "/sample-report.zmr",
                               std::filesystem::copy_options::overwrite_existing);
    const std::vector<DamagedReport> cases = MakeDamagedReports(s_pSetting->ReportPath(), s_pFolder->Path());
    int n = 0;
    for (size_t i = 0; i < cases.size(); i += 12)
        EXPECT_TRUE(zeltest::WriteDamagedCopy(s_pSetting->ReportPath(), cases[i].damage,
                                              dir + "/damaged-" + std::to_string(++n) + ".zmr"));
}

// The reports the report readers' fuzz targets once failed on: each opens
// cleanly without a catalog and with one, run and published.
TEST_F(DamagedReportTest, ReportsTheFuzzersBrokeOnOpenCleanlyWithAndWithoutTheirCatalog) {
    int nCases = 0;
    for (const char* lpszTarget : {"report_file_fuzz", "report_catalog_fuzz"}) {
        const std::filesystem::path folder =
            std::filesystem::path(ZEL_SAMPLES_DIR) / ".." / "fuzz" / "regressions" / lpszTarget;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().filename().string());
            ++nCases;
            const std::string path = s_pFolder->File("regression.zmr");
            std::filesystem::copy_file(entry.path(), path, std::filesystem::copy_options::overwrite_existing);
            {
                ZelRecordingPresenter presenter;
                ZelScopedMessagePresenter scope(&presenter);
                InteractiveScope batch(FALSE);
                CZelDoc doc;
                if (doc.OpenDocument(path.c_str(), CZelDoc::OpenContext())) {
                    EXPECT_NE(doc.GetReport(), nullptr);
                }
            }
            const ReportFileRun run = Run(path);
            if (run.opened) {
                EXPECT_TRUE(run.hasReport);
            }
        }
    }
    EXPECT_GE(nCases, 6);
}

}  // namespace
