/*
 * Builds the catalogs, security store and environment that the session tests run on. One sample
 * database and catalog are built on first use, shared by the tests and removed when the test
 * program's environment is torn down. Each test works on file copies in its own folder, and the
 * Make functions reopen such a copy to change its profiles, database, header or distribution.
 * SetUp points the settings at that folder before it creates the session, and TearDown drops the
 * session before resetting the shared state. The remaining functions script logon answers and
 * gather what was shown or logged, so that a test can search it.
 */
#include "SessionTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ApplicationServices.h"
#include "SampleCatalog.h"
#include "Storage.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFileHeader.h"
#include "ZelAudit.h"
#include "ZelLogonDialogs.h"
#include "ZelPasswordHash.h"
#include "ZelProduct.h"
#include "ZelRegistry.h"
#include "ZelSecurityAdmin.h"
#include "ZelSecurityService.h"
#include "ZelSiteKey.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtDbLogIn.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/facades/DistributedCatalog.h"
#include "catalog/model/AtMeta.h"
#include "platform/brannoc/tests/BrnTestDb.h"

namespace apptest {

namespace {

// The program's sample database and catalog (the catalog names the
// database's file, so both live until the program ends).
struct SampleFiles {
    BrnTestDb sqlite;
    std::string catalog;
    zeltest::TempFolder folder{"zel-app-sample"};
    SampleFiles() {
        std::string why;
        // A failed database leaves the catalog path empty, which SetUp turns into a fatal failure
        // of the test.
        if (!sqlite.Create("SQLite", why)) return;
        SampleCatalogOptions options;
        options.createTime = 1700000000;
        std::ostringstream log;
        catalog = BuildSampleCatalog(sqlite.connect, folder.Path(), options, log).catalogPath;
    }
    ~SampleFiles() { sqlite.Destroy(); }
};

SampleFiles* g_pSample = nullptr;

// Each catalog a test derives from the sample is another catalog: its own
// creation time.
std::time_t NextCreateTime() {
    // The step comes before the return: the first call gives 1700100060, the second 1700100120.
    // Neither can equal the sample's own 1700000000.
    static std::time_t next = 1700100000;
    return next += 60;
}

class AppTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallApplicationServices(); }
    // Deleting here removes the database and folder while googletest is still running, not during
    // static destruction. The pointer is null if no test asked for the sample, and clearing it
    // lets a later request build a new one.
    void TearDown() override {
        delete g_pSample;
        g_pSample = nullptr;
    }
};

// Registered during static initialization, so it is in place before the tests run; googletest owns
// and deletes the object.
const ::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new AppTestEnvironment);

}  // namespace

// A failed build is not tried again: the pointer is already set, so later calls return the same
// empty path. The reference is valid until the environment's TearDown.
const std::string& SampleCatalogPath() {
    if (g_pSample == nullptr) g_pSample = new SampleFiles;
    return g_pSample->catalog;
}

// A failed assertion leaves only this function, with m_session still null, so a derived SetUp has
// to check HasFatalFailure before using the session. The variables are set before the caches are
// reset, so that nothing from the previous test's folder is kept.
void CatalogSessionTest::SetUp() {
    ASSERT_TRUE(m_folder.Ok());
    ASSERT_FALSE(SampleCatalogPath().empty());
    const std::string config = Folder() + "/config";
    std::filesystem::create_directories(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("ZEL_SECURITY_FILE", (Folder() + "/security.txt").c_str(), 1);
    setenv("ZEL_SITE_KEY_FILE", (Folder() + "/keys/site.key").c_str(), 1);
    ZelRegResetCache();
    ZelAuditResetSwitchCache();
    ZelSetPasswordHashStrength(ZelHashStrength::Minimum);
    ZelSecurityResetForTests();
    m_app.SetInteractive(TRUE);
    m_session = std::make_unique<CatalogSession>(m_ui, m_documents);
}

// The session goes first, while the audit log and security state it may use still exist.
void CatalogSessionTest::TearDown() {
    m_session.reset();
    if (ZelAuditLogIsActive()) ZelAuditLogShutdown();
    ZelSetSiteKeyFilePath("");
    ZelSecurityResetForTests();
    ZelSetLogonPrompter(nullptr);
    ZelRegResetCache();
}

std::string CatalogSessionTest::CopySample(const std::string& name) {
    const std::string path = Folder() + "/" + name;
    // The copy keeps the sample's creation time, and a second call with the same name replaces the
    // earlier file.
    std::filesystem::copy_file(SampleCatalogPath(), path, std::filesystem::copy_options::overwrite_existing);
    return path;
}

std::string CatalogSessionTest::MakePostgresCatalog(const std::string& name, const BrnTestDb& pg,
                                                    const std::string& storedPassword) {
    const std::string path = MakeClassCatalog(name);
    CatFile file;
    EXPECT_EQ(file.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    OpenCatalogScope inUse(&file);
    AtDBase* pDatabase = file.GetRoot()->GetDatabase();
    EXPECT_NE(pDatabase, nullptr);
    // EXPECT only records the failure, and ASSERT cannot be used in a function that returns a
    // value, so this check prevents the null dereference.
    if (pDatabase == nullptr) return path;
    // "^" asks for the user id, "^?" for the password.
    pDatabase->SetDefinitionStrings("Sample", pg.connect.c_str(), "", pg.code.c_str(), "^ ^?");
    // The profile exists because MakeClassCatalog added it.
    AtDbLogIn& logon = file.GetCatalogAdmin()->FindUserProfile("Analyst")->GetDbLogIn();
    logon.SetUseOwnLogon(FALSE);
    EXPECT_TRUE(logon.SetValue(IDS_LOGON_KEY_USER, pg.user.c_str()));
    EXPECT_TRUE(logon.SetValue(IDS_LOGON_KEY_PASSWORD, storedPassword.c_str()));
    EXPECT_TRUE(file.Save());
    file.Close();
    return path;
}

std::string CatalogSessionTest::MakeClassCatalog(const std::string& name, const std::string& namespaceText,
                                                 bool bDistributed) {
    const std::string path = CopySample(name);
    CatFile file;
    EXPECT_EQ(file.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    OpenCatalogScope inUse(&file);
    AtCatalogAdmin* pAdmin = file.GetCatalogAdmin();
    EXPECT_NE(pAdmin, nullptr);
    if (pAdmin == nullptr) return path;
    AtUserProfile* pCreator = pAdmin->GetCreatorProfile();
    // The sample's creator logs on with an empty password; from here on this catalog needs
    // kCreatorPassword.
    pCreator->SetPassword(kCreatorPassword);
    EXPECT_TRUE(pAdmin->AddUserProfile(new AtUserProfile("Analyst", kAnalystPassword), pCreator));
    EXPECT_TRUE(pAdmin->AddUserProfile(new AtUserProfile("Manager", kManagerPassword), pCreator));
    if (bDistributed) pAdmin->MakeDistributed();
    file.SetNameSpace(namespaceText.c_str());
    file.SetCreateTime(CTime(NextCreateTime()));
    EXPECT_TRUE(file.Save());
    file.Close();
    return path;
}

std::string CatalogSessionTest::MakeDistributedCopy(const std::string& master, const std::string& name,
                                                    bool bAutomaticUpdate) {
    const std::string path = Folder() + "/" + name;
    CatFile masterFile;
    EXPECT_EQ(masterFile.Open(master.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    {
        // The inner block ends the scope, and destroys the copy, before the master is closed.
        OpenCatalogScope inUse(&masterFile);
        CatFile copy;
        EXPECT_TRUE(copy.Create(path.c_str()));
        EXPECT_TRUE(CreateDistributedCopy(copy, masterFile, "The distributed sample"));
        copy.GetCatalogAdmin()->SetAutomaticUpdate(bAutomaticUpdate);
        EXPECT_TRUE(copy.Save());
        copy.Close();
    }
    masterFile.Close();
    return path;
}

std::string CatalogSessionTest::MakeCatalogOfVersion(const std::string& name, WORD wVersion, const char* lpszWriter) {
    const std::string path = CopySample(name);
    // The catalog file writes only its own version: the header record is
    // written over directly.
    CatFileHeader header;
    // Starting from the existing header keeps the fields that are not set below.
    EXPECT_TRUE(CatFile::ReadHeaderFromFile(path.c_str(), header));
    header.SetVersion(wVersion);
    header.SetVersionText(lpszWriter);
    header.SetCreateTime(CTime(NextCreateTime()));
    IStorage* pStorage = nullptr;
    EXPECT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                             &pStorage),
              S_OK);
    if (pStorage == nullptr) return path;
    IStream* pStream = nullptr;
    EXPECT_EQ(pStorage->OpenStream(ZelGetString(IDS_CATFILE_HEADER_STREAM), nullptr,
                                   STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &pStream),
              S_OK);
    if (pStream != nullptr) {
        // Emptying the stream first leaves no tail of the old record if the new one is shorter.
        ULARGE_INTEGER zero{};
        pStream->SetSize(zero);
        header.Write(pStream);
        pStream->Release();
    }
    // The storage is opened transacted, so the new header reaches the file only with this commit;
    // releasing without it would discard the change.
    EXPECT_EQ(pStorage->Commit(STGC_DEFAULT), S_OK);
    pStorage->Release();
    return path;
}

// The namespace comes first because the classes, users and grants name it. Alice holds two classes
// and bob only Analyst, so tests can cover both an ambiguous and a single match.
void CatalogSessionTest::BuildSecurityStore() {
    ASSERT_EQ(ZelSecAddNamespace("Sales"), 0);
    ASSERT_EQ(ZelSecSetDefaultNamespace("Sales"), 0);
    ASSERT_EQ(ZelSecAddUserClass("Sales", "Analyst", "Reads the order tables"), 0);
    ASSERT_EQ(ZelSecAddUserClass("Sales", "Manager", "Edits the catalog"), 0);
    ASSERT_EQ(ZelSecAddUser("Sales", "alice", kAlicePassword), 0);
    ASSERT_EQ(ZelSecAddUser("Sales", "bob", kBobPassword), 0);
    ASSERT_EQ(ZelSecGrantUserClass("Sales", "alice", "Analyst"), 0);
    ASSERT_EQ(ZelSecGrantUserClass("Sales", "alice", "Manager"), 0);
    ASSERT_EQ(ZelSecGrantUserClass("Sales", "bob", "Analyst"), 0);
}

void CatalogSessionTest::EnableAuditing() {
    ASSERT_TRUE(ZelRegWriteString(HKEY_LOCAL_MACHINE, ZelGetProductFullRegistryKey() + "\\Audit", "Auditing", "true"));
    ASSERT_TRUE(ZelAuditLogInitialize("zelvorant", "1", "", 0));
}

// A log file that does not exist gives an empty string.
std::string CatalogSessionTest::AuditLog() const {
    std::ifstream in(ZelAuditLogPath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Joins the questions asked, the message boxes, the status text and the audit log, so one search
// can show that a password appears in none of them. A question becomes a line of the form
// kind:number:text.
std::string CatalogSessionTest::EverythingShown() const {
    std::string text;
    for (const SessionUiRecord& r : m_ui.asked) text += r.kind + ":" + std::to_string(r.number) + ":" + r.text + "\n";
    for (const auto& shown : m_presenter.Boxes()) text += shown.text + "\n";
    text += m_ui.statusText + "\n" + AuditLog();
    return text;
}

LogonDialogAnswer CatalogSessionTest::Logon(const char* lpszClass, const char* lpszPassword, bool bConnect) {
    LogonDialogAnswer answer;
    answer.ok = true;
    answer.userClass = lpszClass;
    answer.password = lpszPassword;
    answer.connect = bConnect;
    return answer;
}

}  // namespace apptest
