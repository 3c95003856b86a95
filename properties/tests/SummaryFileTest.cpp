// Summary information in real compound files: written through the storage
// layer, read back by path, and read by an independent reader.
#include "CCatalogSummaryInfo.h"
#include "CDocSummaryInfo.h"
#include "CPropertySection.h"
#include "CPropertySet.h"
#include "PropertySetCodec.h"
#include "CReportSummaryInfo.h"
#include "CSummaryInfo.h"
#include "CTime.h"
#include "Storage.h"
#include "ZelTestFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr const char* kPython = "/usr/bin/python3";

// The UTC text olefile gives a FILETIME: "YYYY-MM-DD HH:MM:SS.ffffff".
std::string UtcText(const FILETIME& ft) {
    const time_t t = ZelFileTimeToTimeT(ft);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &utc);
    char micro[16];
    std::snprintf(micro, sizeof micro, ".%06u", static_cast<unsigned>((ZelFileTimeToULL(ft) / 10) % 1000000));
    return std::string(buffer) + micro;
}

bool CreateFile(const std::string& path, ZelComPtr<IStorage>& storage) {
    return SUCCEEDED(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                      storage.Put()));
}

// Runs the reader script on a file; its "key=value" lines as a map.
std::map<std::string, std::string> ReadWithOlefile(const std::string& path, std::string& error) {
    std::map<std::string, std::string> values;
    const std::string script = std::string(METAFOLD_TEST_DIR) + "/scripts/olefile_summary.py";
    int out[2];
    if (pipe(out) != 0) {
        error = "pipe failed";
        return values;
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        const char* argv[] = {kPython, script.c_str(), path.c_str(), nullptr};
        execv(kPython, const_cast<char* const*>(argv));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "reader failed with status " + std::to_string(status);
        return values;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

// The stored times behind the date texts.
class TimedSummary : public CSummaryInfo {
public:
    const FILETIME* Time(DWORD id) {
        return static_cast<const FILETIME*>(
            GetPropertySet()->GetSection(metafold::FMTID_SummaryInformation)->Get(id));
    }
};

class SummaryFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.Ok()); }

    // A report file with all four parts of its summary information.
    std::string WriteReportFile() {
        const std::string path = folder_.File("sales.rep");
        ZelComPtr<IStorage> storage;
        EXPECT_TRUE(CreateFile(path, storage));
        CSummaryInfo summary;
        summary.SetTitle("Sales by r\xC3\xA9gion");
        summary.SetSubject("Quarterly sales");
        summary.SetAuthor("Ann Author");
        summary.SetKeywords("sales; region");
        summary.SetComments("Made for the board");
        summary.SetLastAuthor("Bea Saver");
        summary.SetAppname("Zelvorant");
        summary.RecordCreateDate();
        summary.RecordSaveDate();
        summary.IncrRevNum();
        EXPECT_TRUE(summary.WriteToStorage(storage.Get()));

        CDocSummaryInfo doc;
        doc.SetCompany("Acme");
        doc.SetManager("Carl");
        doc.SetCategory("Reports");
        EXPECT_TRUE(doc.WriteToStorage(storage.Get()));

        CReportSummaryInfo report;
        report.SetAppVersion("6.0.15972");
        report.SetReportVersion(15972);
        report.SetIsTemplate(TRUE);
        report.SetCatalogLink("/data/sales.rep", "/data/cat/sales.cat", "cat/sales.cat");
        report.SetCatTimeStamp(&catalogTime_);
        EXPECT_TRUE(report.WriteToStorage(storage.Get()));
        EXPECT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
        return path;
    }

    zeltest::TempFolder folder_{"metafold"};
    FILETIME catalogTime_{0x12345670, 0x01DB0000};
};

}  // namespace

TEST_F(SummaryFileTest, EveryPartReadsBackByPath) {
    const std::string path = WriteReportFile();

    CSummaryInfo summary;
    ASSERT_TRUE(summary.ReadFromStorage(path.c_str()));
    EXPECT_STREQ(summary.GetTitle(), "Sales by r\xC3\xA9gion");
    EXPECT_STREQ(summary.GetAuthor(), "Ann Author");
    EXPECT_STREQ(summary.GetRevNum(), "1");
    EXPECT_FALSE(summary.GetCreateDate().IsEmpty());

    CDocSummaryInfo doc;
    ASSERT_TRUE(doc.ReadFromStorage(path.c_str()));
    EXPECT_STREQ(doc.GetCompany(), "Acme");

    CReportSummaryInfo report;
    ASSERT_TRUE(report.ReadFromStorage(path.c_str()));
    EXPECT_EQ(report.GetReportVersion(), 15972u);
    EXPECT_EQ(report.GetIsTemplate(), 1);
    ASSERT_NE(report.GetCatTimeStamp(), nullptr);
    EXPECT_EQ(report.GetCatTimeStamp()->dwLowDateTime, catalogTime_.dwLowDateTime);

    // A report file holds no catalog section.
    CCatalogSummaryInfo catalog;
    EXPECT_FALSE(catalog.ReadFromStorage(path.c_str()));
}

TEST_F(SummaryFileTest, PathReadsFailForMissingAndForeignFiles) {
    CSummaryInfo summary;
    EXPECT_FALSE(summary.ReadFromStorage(folder_.File("missing.rep").c_str()));
    const std::string text = folder_.File("notes.txt");
    std::ofstream(text) << "not a compound file";
    EXPECT_FALSE(summary.ReadFromStorage(text.c_str()));
    CDocSummaryInfo doc;
    EXPECT_FALSE(doc.ReadFromStorage(text.c_str()));
    EXPECT_FALSE(summary.ReadFromStorage(static_cast<const char*>(nullptr)));
}

TEST_F(SummaryFileTest, AnIndependentReaderSeesTheSameSummary) {
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << kPython << " is not installed";
    const std::string path = WriteReportFile();
    TimedSummary summary;
    ASSERT_TRUE(summary.ReadFromStorage(path.c_str()));

    std::string error;
    auto seen = ReadWithOlefile(path, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(seen["title"], summary.GetTitle());
    EXPECT_EQ(seen["subject"], "Quarterly sales");
    EXPECT_EQ(seen["author"], summary.GetAuthor());
    EXPECT_EQ(seen["keywords"], "sales; region");
    EXPECT_EQ(seen["comments"], "Made for the board");
    EXPECT_EQ(seen["last_saved_by"], "Bea Saver");
    EXPECT_EQ(seen["revision_number"], "1");
    EXPECT_EQ(seen["creating_application"], "Zelvorant");
    EXPECT_EQ(seen["company"], "Acme");
    EXPECT_EQ(seen["manager"], "Carl");
    EXPECT_EQ(seen["category"], "Reports");
    EXPECT_EQ(seen["security"], "0");
    EXPECT_EQ(seen["report.2"], "6.0.15972");
    EXPECT_EQ(seen["report.3"], "15972");
    EXPECT_EQ(seen["report.4"], "True");
    EXPECT_EQ(seen["report.17"], "/data/cat/sales.cat");
    EXPECT_EQ(seen["report.19"], UtcText(catalogTime_));
    EXPECT_EQ(seen["create_time"], UtcText(*summary.Time(12)));
    EXPECT_EQ(seen["last_saved_time"], UtcText(*summary.Time(13)));
}

TEST_F(SummaryFileTest, AnIndependentReaderSeesTheCatalogSection) {
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << kPython << " is not installed";
    const std::string path = folder_.File("sales.cat");
    FILETIME created{0x00C0FFEE, 0x01DA0000};
    {
        ZelComPtr<IStorage> storage;
        ASSERT_TRUE(CreateFile(path, storage));
        CSummaryInfo summary;
        summary.SetTitle("Sales catalog");
        ASSERT_TRUE(summary.WriteToStorage(storage.Get()));
        CCatalogSummaryInfo catalog;
        catalog.SetAppVersion("6.0.15972");
        catalog.SetCatalogVersion(15972);
        catalog.SetCatCreateTimeStamp(&created);
        catalog.SetLastSavedAsPath("/data/cat/sales.cat");
        ASSERT_TRUE(catalog.WriteToStorage(storage.Get()));
        ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    }
    std::string error;
    auto seen = ReadWithOlefile(path, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(seen["title"], "Sales catalog");
    EXPECT_EQ(seen["catalog.1"], std::to_string(static_cast<SHORT>(CP_UTF8)));
    EXPECT_EQ(seen["catalog.2"], "6.0.15972");
    EXPECT_EQ(seen["catalog.3"], "15972");
    EXPECT_EQ(seen["catalog.19"], UtcText(created));
    EXPECT_EQ(seen["catalog.67"], "/data/cat/sales.cat");
    EXPECT_EQ(seen.count("report.2"), 0u);
}
