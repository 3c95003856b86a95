// The catalog session's tests: each test gets its own configuration folder
// (preferences, registry, audit log), security file and site key, and copies
// of catalogs that the sample job's code writes over the SQLite sample
// database (which lives as long as the program):
//   the sample catalog as it is (classes Creator and User, no passwords);
//   a class catalog: Creator with a password, Analyst and Manager with
//     passwords under it, and optionally the security namespace "Sales";
//   a distributed copy of a catalog with its master;
//   a catalog marked distributed (its users must work on copies).
// The security file: namespace "Sales" (default) with classes Analyst and
// Manager; alice has both, bob only Analyst.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CatalogDocuments.h"
#include "CatalogSession.h"
#include "CatalogSessionUi.h"
#include "ZelAppContext.h"
#include "ZelMessageBox.h"
#include "ZelTestFolder.h"

struct BrnTestDb;

namespace apptest {

constexpr const char* kCreatorPassword = "Creator-Pass-9";
constexpr const char* kAnalystPassword = "Analyst-Pass-7";
constexpr const char* kManagerPassword = "Manager-Pass-5";
constexpr const char* kAlicePassword = "Alice-Right-Pass-1";
constexpr const char* kBobPassword = "Bob-Right-Pass-2";

// The sample catalog and its database, built once per program.
const std::string& SampleCatalogPath();

// Reports that can refuse to close.
class FakeDocuments : public NoCatalogDocuments {
public:
    bool HasDocuments() const override { return open; }
    bool HasCatalogDocuments() const override { return open; }
    bool CloseCatalogDocuments(bool) override {
        if (refuseClose) return false;
        open = false;
        return true;
    }
    bool open = false;
    bool refuseClose = false;
};

class CatalogSessionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Folder() const { return m_folder.Path(); }
    // A copy of the sample catalog in the test's folder.
    std::string CopySample(const std::string& name);
    // A copy with the classes above (and the namespace when not empty).
    // distributed: a catalog that hands out distributed copies (its users
    // work on copies of it).
    std::string MakeClassCatalog(const std::string& name, const std::string& namespaceText = "",
                                 bool bDistributed = false);
    // A distributed copy of master (automatic update as given).
    std::string MakeDistributedCopy(const std::string& master, const std::string& name, bool bAutomaticUpdate);
    // The class catalog over the PostgreSQL copy of the sample database that
    // pg made; Analyst signs on with the stored logon (the server's user id,
    // storedPassword).
    std::string MakePostgresCatalog(const std::string& name, const BrnTestDb& pg, const std::string& storedPassword);
    // A copy whose header carries the format version (and a writer text).
    std::string MakeCatalogOfVersion(const std::string& name, WORD wVersion, const char* lpszWriter);
    void BuildSecurityStore();
    void EnableAuditing();
    std::string AuditLog() const;
    // Everything the session and the lower layers showed or recorded.
    std::string EverythingShown() const;

    // A logon answer of the dialog.
    static LogonDialogAnswer Logon(const char* lpszClass, const char* lpszPassword, bool bConnect = false);

    zeltest::TempFolder m_folder{"zel-app-session"};
    ZelAppContext m_app;
    ZelAppScope m_appScope{&m_app};
    HeadlessCatalogSessionUi m_ui;
    FakeDocuments m_documents;
    ZelRecordingPresenter m_presenter;
    ZelScopedMessagePresenter m_presenterScope{&m_presenter};
    std::unique_ptr<CatalogSession> m_session;
};

}  // namespace apptest
