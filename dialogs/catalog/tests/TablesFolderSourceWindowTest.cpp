// The Catalog > Tables dialog's folder source on the virtual X server, on
// SQLite and PostgreSQL: the folder source chosen with the mouse asks for
// its folder, lists the folder's local data files (a file that is no local
// data is left out), and a file added with the mouse becomes a table of a
// level named by the folder; OK saves it, and the items of its new folder
// give the file's rows when a query runs.
#include "TablesDialogFixture.h"

#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "controls/HierListBox.h"
#include "dialogs/catalog/CatalogTablesDialog.h"
#include "dialogs/catalog/model/TablesEditModel.h"
#include "platform/wxui/tests/RealInput.h"
#include "RegionsHotFile.h"

using namespace sqlq;

namespace {

using namespace tablestest;

class TablesFolderSourceTest : public TablesDialogTest {
protected:
    void SetUp() override {
        TablesDialogTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        fs::create_directories(m_folder / "hot");
        // The regions as a query read them, kept as a hotfile, beside a file
        // that is none.
        std::string why;
        ASSERT_TRUE(WriteRegionsHotFile(m_catalog, (m_folder / "hot" / "regions.zmb").string(), why)) << why;
        std::ofstream(m_folder / "hot" / "notes.zmb") << "not a local data file";
        OpenSampleCopy();
    }
};

TEST_P(TablesFolderSourceTest, AFolderSourcesFileAddedWithTheMouseBecomesATableWhoseItemsReadItsRows) {
    const std::string hot = (m_folder / "hot").string();
    const std::string path = hot + "/regions.zmb";
    TablesRunner runner;
    runner.folder = hot;
    std::vector<std::string> listed, shownFolder;
    std::string folderText;
    runner.script = [&](wxDialog& dialog) {
        auto* pSource = dynamic_cast<HierListBox*>(dialog.FindWindow(kTablesSourceListId));
        ASSERT_NE(pSource, nullptr);
        EXPECT_FALSE(dialog.FindWindow(kTablesBrowseFolderId)->IsEnabled());
        realinput::ClickOn(*dialog.FindWindow(kTablesFolderSourceId));
        ZelWxPumpUntil([&] { return pSource->Model().GetCount() > 0; }, 3000);
        listed = Texts(*pSource);
        folderText = dynamic_cast<wxTextCtrl&>(*dialog.FindWindow(kTablesSourceFolderId)).GetValue().utf8_string();
        const int nFile = pSource->FindText(HierListModel::kFindFromFirst, "regions.zmb");
        ASSERT_GE(nFile, 0) << ::testing::PrintToString(listed);
        const wxRect rect = pSource->GetItemRect(static_cast<size_t>(nFile));
        realinput::ClickAt(*pSource, wxPoint(rect.x + 30, rect.y + rect.height / 2));
        ASSERT_TRUE(dialog.FindWindow(kTablesAddId)->IsEnabled());
        realinput::ClickOn(*dialog.FindWindow(kTablesAddId));
        realinput::ClickOn(*dialog.FindWindow(wxID_OK));
    };
    catdlg::EditTablesModel model(m_catalog, nullptr);
    ASSERT_TRUE(model.AttachDatabase(FALSE, nullptr, catdlg::TABLES_TREE_DIALOG));
    ASSERT_TRUE(RunCatalogTables(nullptr, runner, model)) << ::testing::PrintToString(runner.names);
    EXPECT_EQ(std::count(runner.names.begin(), runner.names.end(), "tables-folder"), 1);
    EXPECT_EQ(listed, std::vector<std::string>{"regions.zmb"});
    EXPECT_EQ(folderText, hot);

    // Saved: the file is a table below a level named by its folder.
    AtTable* pTable = m_catalog.GetRoot()->FindTable(hot.c_str(), nullptr, nullptr, path.c_str());
    ASSERT_NE(pTable, nullptr);
    auto* pLevel = dynamic_cast<AtTblParent*>(pTable->GetParent());
    ASSERT_NE(pLevel, nullptr);
    EXPECT_EQ(pLevel->GetLevelKind(), AT_LEVEL_LOCAL_FOLDER);
    EXPECT_FALSE(m_catalog.IsModified());
    AtCatList* pList = m_catalog.GetCatList();
    auto* pFolder = dynamic_cast<AtFolder*>(static_cast<CObject*>(pList->GetChildren().GetTail()));
    ASSERT_NE(pFolder, nullptr);
    EXPECT_EQ(pTable->GetChildList().GetCount(), 2);
    std::vector<std::string> items;
    for (POSITION pos = pFolder->GetChildren().GetHeadPosition(); pos != nullptr;)
        items.push_back(static_cast<AtNode*>(pFolder->GetChildren().GetNext(pos))->GetName().GetString());
    EXPECT_EQ(items, (std::vector<std::string>{"Region Code", "Region Name"}));
    AtPowerQuery query;
    AtQCol* pCode = AddColumn(query, pFolder->GetName(), "Region Code");
    AddColumn(query, pFolder->GetName(), "Region Name");
    query.SetColumnSort(pCode, 1, 1);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    const EngineRows want = m_oracle.Rows("SELECT region_code, region_name FROM regions ORDER BY region_code");
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(SameRows(AllRows(query), want));
}

INSTANTIATE_TEST_SUITE_P(Engines, TablesFolderSourceTest, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
