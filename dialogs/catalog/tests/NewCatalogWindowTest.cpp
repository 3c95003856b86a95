// The New Catalog dialog on the virtual X server over a SQLite copy of the
// sample database: a file in a missing folder is refused and the dialog
// stays; taking every table makes the catalog, open on its file, and asks
// for the Joins dialog.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "DefnEntryManager.h"
#include "WxModal.h"
#include "WxToolkit.h"
#include "ZelAppContext.h"
#include "ZelMessageBox.h"
#include "ZelTestFolder.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/logon/LogonSqlEnvironment.h"
#include "catalog/model/AtMeta.h"
#include "data/sql/CatalogSqlEnvironments.h"
#include "data/sql/SqlEnvironment.h"
#include "dialogs/catalog/NewCatalogDialog.h"
#include "platform/brannoc/tests/BrnTestDb.h"

namespace {

namespace fs = std::filesystem;

void Press(wxDialog& dialog) {
    wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
    press.SetEventObject(dialog.FindWindow(wxID_OK));
    dialog.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(press);
}

class StepsRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override {
        names.push_back(name);
        if (steps) steps(dialog);
        return dialog.GetReturnCode() == wxID_OK ? wxID_OK : wxID_CANCEL;
    }
    std::function<void(wxDialog&)> steps;
    std::vector<std::string> names;
};

TEST(NewCatalogWindowTest, AMissingFolderIsRefusedAndEveryTableMakesTheCatalog) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
    std::string why;
    ASSERT_TRUE(ZelWxStart(why)) << why;
    zeltest::TempFolder folder("zel-newcat-win");
    BrnTestDb db;
    ASSERT_TRUE(db.Create("SQLite", why)) << why;
    ASSERT_TRUE(CDefnEntryManager::Get().Initialize(TRUE, (fs::path(folder.Path()) / "databases.ini").c_str()));
    ASSERT_TRUE(CDefnEntryManager::Get().AddEntry(CDefnEntry("SAMPLEDB", db.connect.c_str(), "LOCAL", "SL", "")));
    SqlEnvironment environment{nullptr, TRUE};
    ASSERT_TRUE(environment.Initialize());
    SqlEnvironmentLogon logon(&environment);
    SqlEnvironmentMeta meta(&environment);
    LogonSqlEnvironmentScope logonScope(&logon);
    MetaSqlEnvironmentScope metaScope(&meta);
    ZelRecordingPresenter presenter;
    ZelScopedMessagePresenter presenterScope(&presenter);

    CatFile catalog;
    StepsRunner runner;
    bool bStayedOpen = false;
    runner.steps = [&](wxDialog& dialog) {
        auto* pFile = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(kNewCatFileId));
        pFile->SetValue(wxString::FromUTF8(folder.Path() + "/missing/sales"));
        Press(dialog);
        bStayedOpen = dialog.GetReturnCode() != wxID_OK;
        dialog.FindWindow(wxID_OK)->Enable(true);
        pFile->SetValue(wxString::FromUTF8(folder.Path() + "/sales"));
        dynamic_cast<wxRadioButton*>(dialog.FindWindow(kNewCatAllTablesId))->SetValue(true);
        Press(dialog);
    };
    BOOL bNeedsJoins = FALSE;
    ASSERT_TRUE(RunNewCatalog(nullptr, runner, catalog, "", folder.Path().c_str(), &bNeedsJoins));
    EXPECT_TRUE(bStayedOpen);
    EXPECT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_TRUE(bNeedsJoins);
    ASSERT_TRUE(catalog.IsOpen());
    EXPECT_EQ(std::string(catalog.GetPathName().GetString()), folder.Path() + "/sales.zmc");
    {
        OpenCatalogScope inUse(&catalog);
        CObList tables;
        catalog.GetRoot<AtRoot>()->CollectTables(tables);
        EXPECT_EQ(tables.GetCount(), 7);
    }
    catalog.Close();
    environment.Detach();
    CDefnEntryManager::Get().Initialize(TRUE, (fs::path(folder.Path()) / "unused.ini").c_str());
    db.Destroy();
}

}  // namespace
