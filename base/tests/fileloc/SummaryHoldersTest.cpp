// Summary holders: what a holder writes into a compound file it reads back,
// the header fallbacks, the file kinds and the time stamps in several time
// zones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "FileLocTestSupport.h"
#include "InternalLink.h"
#include "ReportHeader.h"
#include "Storage.h"
#include "SummaryHolders.h"
#include "ZelSupport.h"

namespace {

// Supplies a fixed user name and company, so the summaries filled from the user do not depend on
// the machine the tests run on.
class UserServices : public ScriptedServices {
public:
    void GetUserName(CString& rName) override { rName = "Ada Tester"; }
    void GetCompany(CString& rCompany) override { rCompany = "Tester & Co"; }
};

// A function that returns a value cannot use ASSERT, so a failure is only recorded here and
// callers check for null. The storage is transacted: whatever is not committed before the release
// is lost. Tests that only release it therefore also check that the writing function commits.
IStorage* CreateFile(const std::string& path) {
    IStorage* pStorage = nullptr;
    EXPECT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED, 0,
                               &pStorage),
              S_OK);
    return pStorage;
}

// The time zone for the scope.
class TimeZoneScope {
public:
    // The member is initialised before the body runs, so TZ already holds the new zone when tzset
    // reads it.
    explicit TimeZoneScope(const char* zone) : m_env("TZ", std::string(zone)) { tzset(); }
    ~TimeZoneScope() { tzset(); }

private:
    EnvScope m_env;
};

class SummaryHoldersTest : public ::testing::Test {
protected:
    TempTree tree;
    UserServices services;
    // Declared after the services it points to, so it is set up after them and taken down before
    // them.
    ZelDocumentServicesScope scope{&services};
};

TEST_F(SummaryHoldersTest, CatalogHolderReadsBackWhatItWrote) {
    const std::string path = tree.Path("sales.zmc");
    const std::string master = tree.MakeFile("master.zmc");
    // The two times differ in every part, so a holder that mixed up its time fields would be
    // noticed.
    const CTime created(2024, 3, 9, 14, 30, 5);
    const CTime modified(2025, 7, 1, 8, 0, 0);
    {
        // The writing holder ends with this block. What is checked further down can therefore come
        // only from the file.
        CatalogSummary summary;
        summary.SetTitle("Sales");
        summary.SetSubject("Orders");
        EXPECT_TRUE(summary.SetAuthorFromUser());
        EXPECT_TRUE(summary.SetCompanyFromUser());
        EXPECT_TRUE(summary.SetAppnameFromApplication());
        summary.SetKeywords("north, south");
        summary.SetComments("für alle");
        summary.RecordCreateDate();
        summary.SetAppVersion(ZelGetVersionText());
        summary.SetCatalogVersion(15972);
        summary.SetCreateTime(created);
        summary.SetModifiedTime(modified);
        summary.SetUpdatedTime(modified);
        IStorage* pStorage = CreateFile(path);
        // The link is stored once the catalog file exists (its base must).
        InternalLink link(path.c_str(), master.c_str());
        // The link takes the catalog as its base and the master as its target. Both lie in the
        // same folder, which is why the relative path read back below is "./master.zmc".
        EXPECT_TRUE(summary.SetCatalogLink(&link));
        summary.SetLastSavedAsPath(path.c_str());
        ASSERT_NE(pStorage, nullptr);
        EXPECT_TRUE(summary.WriteToStorage(pStorage));
        pStorage->Release();
        EXPECT_FALSE(summary.IsReadOk());  // writing does not make a read
    }
    CatalogSummary read;
    EXPECT_TRUE(read.ReadFromFile(path.c_str()));
    EXPECT_TRUE(read.IsReadOk());
    EXPECT_STREQ(read.GetTitle(), "Sales");
    EXPECT_STREQ(read.GetSubject(), "Orders");
    EXPECT_STREQ(read.GetAuthor(), "Ada Tester");
    EXPECT_STREQ(read.GetCompany(), "Tester & Co");
    EXPECT_STREQ(read.GetAppname(), ZelGetProductName());
    EXPECT_STREQ(read.GetKeywords(), "north, south");
    EXPECT_STREQ(read.GetComments(), "für alle");
    // The text is made by RecordCreateDate, which is given no date, so the test can only ask that
    // there is one.
    EXPECT_FALSE(read.GetCreateDateText().IsEmpty());
    EXPECT_STREQ(read.GetAppVersion(), ZelGetVersionText());
    EXPECT_EQ(read.GetCatalogVersion(), 15972u);
    EXPECT_TRUE(read.HasSupportedVersion());
    EXPECT_EQ(read.GetCreateTime(), created);
    EXPECT_EQ(read.GetModifiedTime(), modified);
    EXPECT_EQ(read.GetUpdatedTime(), modified);
    EXPECT_STREQ(read.GetLastSavedAsPath(), path.c_str());
    InternalLink link;
    EXPECT_TRUE(read.GetCatalogLink(&link));
    EXPECT_EQ(link.GetBasePath(), CString(path));
    EXPECT_EQ(link.GetTargetPath(), CString(master));
    EXPECT_EQ(link.GetRelativePath(), CString("./master.zmc"));
}

TEST_F(SummaryHoldersTest, CatalogWithoutSummaryTakesTheHeader) {
    const std::string path = tree.Path("bare.zmc");
    IStorage* pStorage = CreateFile(path);
    ASSERT_NE(pStorage, nullptr);
    // Commits a storage without any stream, which leaves a valid compound file that simply has no
    // summary.
    ASSERT_EQ(pStorage->Commit(STGC_DEFAULT), S_OK);
    pStorage->Release();

    ZelRecordingPresenter presenter;
    // Messages go to the recording presenter while this scope lasts, so the test can count them
    // and no user has to answer.
    ZelScopedMessagePresenter presenterScope(&presenter);
    CatalogSummary summary;
    EXPECT_FALSE(summary.ReadFromFile(path.c_str()));
    EXPECT_FALSE(summary.IsReadOk());
    EXPECT_TRUE(presenter.Boxes().empty());  // the file opened; only its streams are missing
    CatalogHeaderValues header;
    header.writerVersion = "6.0.15500";
    header.formatVersion = 15500;
    header.created = CTime(2020, 1, 2, 3, 4, 5);
    // The fallback after a failed read: the header's version and times take the place of the
    // missing streams, and the holder then counts as read.
    EXPECT_TRUE(summary.SetFromHeader(header));
    EXPECT_TRUE(summary.IsReadOk());
    EXPECT_EQ(summary.GetCatalogVersion(), 15500u);
    EXPECT_STREQ(summary.GetAppVersion(), "6.0.15500");
    EXPECT_EQ(summary.GetCreateTime(), header.created);

    // A storage that cannot be written gives FALSE, and the file keeps no
    // summary.
    IStorage* pReadOnly = nullptr;
    // STGM_PRIORITY opens for reading only, which is what makes the write below fail.
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_PRIORITY, nullptr, 0, &pReadOnly), S_OK);
    EXPECT_FALSE(summary.WriteToStorage(pReadOnly));
    pReadOnly->Release();
    CatalogSummary again;
    EXPECT_FALSE(again.ReadFromFile(path.c_str()));

    // A file that cannot be opened is reported to the user.
    EXPECT_FALSE(summary.ReadFromFile(tree.Path("missing.zmc").c_str()));
    // The presenter has been recording since before the first read, so a count of 1 also confirms
    // that the reads of the bare file showed nothing.
    EXPECT_EQ(presenter.Boxes().size(), 1u);
}

TEST_F(SummaryHoldersTest, CatalogVersionsSupported) {
    CatalogSummary summary;
    // Checks both ends of the supported range and the number just outside each: 15116 and 15972
    // are accepted, 15115 and 15973 are not.
    for (DWORD v : {15115u, 15116u, 15972u, 15973u}) {
        summary.SetCatalogVersion(v);
        EXPECT_EQ(summary.HasSupportedVersion(), v == 15116u || v == 15972u) << v;
    }
}

TEST_F(SummaryHoldersTest, ReportFileKinds) {
    struct KindCase {
        const char* label;
        DWORD version;
        int isTemplate;
        int isSnapshot;
        int kind;
    };
    // Reports are supported from 15135 to 15972, a later start than for catalogs. The "too old"
    // case also carries the template flag, to show that the version is judged before the flags.
    const KindCase cases[] = {
        {"report", 15972, 0, 0, ZEL_REPORT_FILE_REPORT},
        {"template", 15972, 1, 0, ZEL_REPORT_FILE_TEMPLATE},
        {"snapshot", 15135, 0, 1, ZEL_REPORT_FILE_SNAPSHOT},
        {"too old", 15134, 1, 0, ZEL_REPORT_FILE_UNSUPPORTED_VERSION},
        {"too new", 15973, 0, 0, ZEL_REPORT_FILE_UNSUPPORTED_VERSION},
    };
    for (const KindCase& c : cases) {
        const std::string path = tree.Path(std::string(c.label) + ".zmr");
        {
            ReportSummary summary;
            summary.SetReportVersion(c.version);
            summary.SetIsTemplate(c.isTemplate);
            summary.SetIsSnapShot(c.isSnapshot);
            IStorage* pStorage = CreateFile(path);
            ASSERT_NE(pStorage, nullptr);
            EXPECT_TRUE(summary.WriteToStorage(pStorage));
            pStorage->Release();
        }
        ReportSummary probe;
        EXPECT_TRUE(probe.ReadFromFile(path.c_str())) << c.label;
        EXPECT_EQ(probe.GetFileKind(), c.kind) << c.label;
    }
    // Not a compound file, or no file at all: unreadable, and nobody is asked.
    ZelRecordingPresenter presenter;
    // Installed to prove silence: unlike the catalog holder, the report holder shows no message
    // when a file is missing.
    ZelScopedMessagePresenter presenterScope(&presenter);
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the loop reads the file.
    std::ofstream(tree.Path("plain.zmr")) << "not a compound file";
    for (const char* name : {"plain.zmr", "missing.zmr"}) {
        ReportSummary probe;
        EXPECT_FALSE(probe.ReadFromFile(tree.Path(name).c_str()));
        EXPECT_EQ(probe.GetFileKind(), ZEL_REPORT_FILE_UNREADABLE) << name;
    }
    EXPECT_TRUE(presenter.Boxes().empty());
}

TEST_F(SummaryHoldersTest, ReportHolderRoundTripAndHeaderFallback) {
    const std::string reportPath = tree.MakeFile("r/a.zmr");
    const std::string catalogPath = tree.MakeFile("c/x.zmc");
    ReportHeader header;
    // With no NUL at the end, the version text has to be taken by length. All 12 characters must
    // come back, with nothing from the fields behind them.
    std::memcpy(header.signature, "6.0.15972ABC", 12);  // fills all 12 bytes, no NUL
    header.version = 15972;
    header.templateFlag = 0;
    header.snapshotFlag = 1;
    header.screenReportFlag = 1;
    // One link serves two getters below: its base, the report, becomes the last saved path, and
    // its target becomes the catalog path.
    header.catalogLink = InternalLink(reportPath.c_str(), catalogPath.c_str());
    // Half past two on this day occurs twice on Central European clocks, because summer time ends
    // that night.
    header.catalogTime = CTime(2023, 10, 29, 2, 30, 0);
    header.startMacro = "start.zmac";
    header.wizardWord = 0;

    ReportSummary summary;
    EXPECT_TRUE(summary.SetFromHeader(header));
    EXPECT_TRUE(summary.IsReadOk());
    EXPECT_STREQ(summary.GetAppVersion(), "6.0.15972ABC");
    EXPECT_EQ(summary.GetFileKind(), ZEL_REPORT_FILE_SNAPSHOT);
    EXPECT_TRUE(summary.GetReportWizardCompatible());
    EXPECT_STREQ(summary.GetLastSavedAsPath(), reportPath.c_str());
    EXPECT_EQ(summary.GetCatalogAbsolutePath(), CString(catalogPath));
    summary.SetWindowRect(CRect(10, 20, 300, 400));
    summary.SetIsMaximized(1);
    summary.SetTitle("Quarter");

    const std::string path = tree.Path("saved.zmr");
    IStorage* pStorage = CreateFile(path);
    ASSERT_NE(pStorage, nullptr);
    EXPECT_TRUE(summary.WriteToStorage(pStorage));
    // The summary streams copy into another file.
    const std::string copyPath = tree.Path("copy.zmr");
    IStorage* pCopy = CreateFile(copyPath);
    ASSERT_NE(pCopy, nullptr);
    // Copies while both files are open, after the source was written. The target is released
    // without a commit here, so the copy function has to commit it.
    EXPECT_TRUE(CopyReportSummary(pStorage, pCopy));
    pCopy->Release();
    pStorage->Release();

    // The original and the copy must pass the same checks, so a stream left out by the copying
    // shows up in the second round.
    for (const std::string& file : {path, copyPath}) {
        ReportSummary read;
        EXPECT_TRUE(read.ReadFromFile(file.c_str()));
        EXPECT_STREQ(read.GetTitle(), "Quarter");
        EXPECT_EQ(read.GetReportVersion(), 15972u);
        EXPECT_EQ(read.GetIsSnapShot(), 1);
        EXPECT_EQ(read.GetIsScreenReport(), 1);
        EXPECT_EQ(read.GetIsMaximized(), 1);
        EXPECT_EQ(read.GetWindowRect(), CRect(10, 20, 300, 400));
        EXPECT_STREQ(read.GetStartMacro(), "start.zmac");
        EXPECT_EQ(read.GetCatTimeStamp(), header.catalogTime);
        InternalLink link;
        read.GetCatalogLink(&link);
        EXPECT_EQ(link.GetTargetPath(), CString(catalogPath));
        // Relative to the link's base in folder r, not to the file that holds the summary. Seen
        // from saved.zmr, which lies beside both folders, the path would have no "..".
        EXPECT_EQ(link.GetRelativePath(), CString("../c/x.zmc"));
    }

    // Only this word changes, from 0 to 3, so it alone decides that the report no longer counts as
    // compatible.
    header.wizardWord = 3;
    ReportSummary other;
    other.SetFromHeader(header);
    EXPECT_FALSE(other.GetReportWizardCompatible());
}

TEST_F(SummaryHoldersTest, TimeStampsComeBackInEveryTimeZone) {
    // Built before the loop changes the zone, so each stamp is one fixed moment and only the
    // conversions run under the different zones. The last one is 4294967296, one more than 32
    // unsigned bits can hold, so a stamp cut to 32 bits would come back as 0.
    const CTime stamps[] = {CTime(2024, 3, 31, 1, 59, 59), CTime(2024, 10, 27, 12, 0, 0), CTime(1999, 12, 31, 23, 59, 59),
                            CTime(2037, 1, 1, 0, 0, 0), CTime(static_cast<time_t>(0x100000000LL))};
    // Three of these zones are off UTC by a fraction of an hour: St. John's by 3:30, Kathmandu by
    // 5:45 and Chatham by 12:45. An offset handled in whole hours would fail there.
    for (const char* zone : {"UTC", "Europe/Berlin", "America/St_Johns", "Asia/Kathmandu", "Pacific/Chatham"}) {
        TimeZoneScope tz(zone);
        for (const CTime& stamp : stamps) {
            ReportSummary summary;
            EXPECT_TRUE(summary.SetCatTimeStamp(stamp));
            EXPECT_EQ(summary.GetCatTimeStamp(), stamp) << zone << " " << stamp.GetTime();
            CatalogSummary catalog;
            EXPECT_TRUE(catalog.SetModifiedTime(stamp));
            EXPECT_EQ(catalog.GetModifiedTime(), stamp) << zone;
        }
    }
    // None stored, and stamps before 1970, read as 0.
    ReportSummary empty;
    EXPECT_EQ(empty.GetCatTimeStamp(), CTime(0));
    // A FILETIME counts from 1601, so all zeros lies before the first moment a CTime of 0 stands
    // for. The conversion gives 0 rather than a negative time.
    FILETIME before1970{};  // 1601
    EXPECT_EQ(FileTimeToCTime(&before1970), CTime(0));
    EXPECT_EQ(FileTimeToCTime(nullptr), CTime(0));
}

}  // namespace
