// The New Catalog dialog on the virtual X server over a SQLite copy of the
// sample database: a file in a missing folder is refused and the dialog
// stays; taking every table makes the catalog, open on its file, and asks
// for the Joins dialog; chosen tables go through the tables dialog, one
// clicked, one added with Ctrl, both dragged into the catalog's list by the
// X server's input.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "DefnEntryManager.h"
#include "WxModal.h"
#include "PrefAccessors.h"
#include "WxToolkit.h"
#include "ZelAppContext.h"
#include "ZelMessageBox.h"
#include "ZelTestFolder.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/logon/LogonSqlEnvironment.h"
#include "catalog/model/AtMeta.h"
#include "data/sql/CatalogSqlEnvironments.h"
#include "data/sql/SqlEnvironment.h"
#include "controls/HierListBox.h"
#include "dialogs/catalog/CatalogTablesDialog.h"
#include "dialogs/catalog/NewCatalogDialog.h"
#include "platform/brannoc/tests/BrnTestDb.h"
#include "platform/wxui/tests/RealInput.h"

namespace {

namespace fs = std::filesystem;

void Press(wxDialog& dialog) {
    wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
    press.SetEventObject(dialog.FindWindow(wxID_OK));
    dialog.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(press);
}

// Runs the steps of the dialog's name (a dialog without steps is OK'd).
class StepsRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override {
        names.push_back(name);
        if (name == "new-catalog" && steps) steps(dialog);
        else if (name == "catalog-tables" && tableSteps) tableSteps(dialog);
        else Press(dialog);
        return dialog.GetReturnCode() == wxID_OK ? wxID_OK : wxID_CANCEL;
    }
    std::function<void(wxDialog&)> steps, tableSteps;
    std::vector<std::string> names;
};

TEST(NewCatalogWindowTest, AMissingFolderIsRefusedEveryTableOrChosenOnesMakeTheCatalog) {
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

    // Chosen tables: the tables dialog lists the database and adds two.
    runner.names.clear();
    runner.steps = [&](wxDialog& dialog) {
        dynamic_cast<wxTextCtrl*>(dialog.FindWindow(kNewCatFileId))->SetValue(wxString::FromUTF8(folder.Path() + "/two"));
        Press(dialog);
    };
    bool bAddEnabledEmpty = true;
    bool bRetrieveShown = false;
    // Shown on the screen and worked with the X server's own input: one
    // table clicked, another added with Ctrl, and both dragged into the
    // catalog's list from the second.
    std::string catalogShown;
    runner.tableSteps = [&](wxDialog& dialog) {
        dialog.Show();
        ZelWxPumpUntil([&] { return dialog.IsShownOnScreen(); }, 30000);
        ZelWxPump(150);
        bAddEnabledEmpty = dialog.FindWindow(kTablesAddId)->IsEnabled();
        // Retrieve lists the database unless the auto-retrieve preference
        // (on by default) listed it as the dialog opened.
        bRetrieveShown = dialog.FindWindow(kTablesRetrieveId)->IsShown();
        if (bRetrieveShown) realinput::ClickOn(*dialog.FindWindow(kTablesRetrieveId));
        auto* pSource = dynamic_cast<HierListBox*>(dialog.FindWindow(kTablesSourceListId));
        auto* pCatalog = dynamic_cast<HierListBox*>(dialog.FindWindow(kTablesCatalogListId));
        ASSERT_NE(pSource, nullptr);
        ASSERT_NE(pCatalog, nullptr);
        const int nCustomers = pSource->FindText(HierListModel::kFindFromFirst, "customers");
        const int nOrders = pSource->FindText(HierListModel::kFindFromFirst, "orders");
        ASSERT_GE(nCustomers, 0);
        ASSERT_GE(nOrders, 0);
        const auto centre = [&](int n) {
            const wxRect rect = pSource->GetItemRect(static_cast<size_t>(n));
            return wxPoint(rect.x + 30, rect.y + rect.height / 2);
        };
        realinput::ClickAt(*pSource, centre(nCustomers));
        realinput::ClickAt(*pSource, centre(nOrders), wxMOUSE_BTN_LEFT, wxMOD_CONTROL);
        EXPECT_EQ(pSource->Model().GetSelCount(), 2);
        EXPECT_TRUE(dialog.FindWindow(kTablesAddId)->IsEnabled());
        // Past the double-click time: a new press.
        ZelWxPump(700);
        realinput::Drag(*pSource, centre(nOrders), *pCatalog, wxPoint(60, 60));
        for (int i = 0; i < pCatalog->Model().GetCount(); ++i)
            catalogShown += (i == 0 ? "" : " | ") + pCatalog->Model().GetItemText(i);
        realinput::ClickOn(*dialog.FindWindow(wxID_OK));
        dialog.Hide();
    };
    ASSERT_TRUE(RunNewCatalog(nullptr, runner, catalog, "", folder.Path().c_str(), &bNeedsJoins));
    EXPECT_FALSE(bAddEnabledEmpty);
    EXPECT_EQ(catalogShown, "SAMPLEDB | customers | orders");
    std::vector<std::string> asked{"new-catalog", "catalog-tables"};
    if (bRetrieveShown) asked.push_back("retrieve-tables");
    EXPECT_EQ(runner.names, asked);
    EXPECT_EQ(bRetrieveShown, PrefGetEditOption() == 0);
    {
        OpenCatalogScope inUse(&catalog);
        CObList tables;
        catalog.GetRoot<AtRoot>()->CollectTables(tables);
        EXPECT_EQ(tables.GetCount(), 2);
    }
    catalog.Close();
    environment.Detach();
    CDefnEntryManager::Get().Initialize(TRUE, (fs::path(folder.Path()) / "unused.ini").c_str());
    db.Destroy();
}

}  // namespace
