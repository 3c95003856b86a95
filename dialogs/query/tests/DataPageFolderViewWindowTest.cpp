// The Data page's folder view on the virtual X server, on SQLite and
// PostgreSQL: the item source switched to the local data files of a folder
// by real input asks for the folder, lists each hotfile of it as a folder
// of its columns (a file that is no local data is left out), and columns
// taken from it by double-clicks give the file's rows when the query runs.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/stattext.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "QueryDialogsTestSupport.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/frames/tests/RealInput.h"
#include "dialogs/query/QueryDialog.h"
#include "dialogs/query/model/QueryEditModel.h"
#include "RegionsHotFile.h"
#include "query/snapshot/SnapshotServices.h"

using namespace sqlq;
using namespace querydlg;
using querydlgtest::Control;

namespace {

class DataPageFolderViewTest : public querydlgtest::QueryWindowTest {
protected:
    void SetUp() override {
        QueryWindowTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        static const bool bInstalled = (InstallSnapshotServices(), true);
        (void)bInstalled;
        m_temporaryFiles = std::make_unique<TemporaryFilesFolder>("zel-folderview-window");
        m_folder = m_temporaryFiles->Path() + "/hot";
        std::filesystem::create_directories(m_folder);
        std::string why;
        ASSERT_TRUE(WriteRegionsHotFile(m_catalog, m_folder + "/regions.zmb", why)) << why;
        std::ofstream(m_folder + "/notes.zmb") << "not a local data file";
        m_catalog.RefreshPermissionCache();
    }
    void TearDown() override {
        m_temporaryFiles.reset();
        QueryWindowTest::TearDown();
    }

    std::unique_ptr<TemporaryFilesFolder> m_temporaryFiles;
    std::string m_folder;
};

// The items the tree shows, by their texts.
std::vector<std::string> Texts(CatalogItemTree& tree) {
    std::vector<std::string> texts;
    for (TreeItem item : tree.Book().VisibleItems()) texts.push_back(tree.Book().GetItemText(item));
    return texts;
}

TreeItem ItemNamed(CatalogItemTree& tree, const std::string& text) {
    for (TreeItem item : tree.Book().VisibleItems())
        if (tree.Book().GetItemText(item) == text) return item;
    return kNoTreeItem;
}

TEST_P(DataPageFolderViewTest, TheFolderViewListsTheHotfilesAndItsColumnsReadTheFilesRows) {
    int nAsked = 0;
    std::string start = "unasked";
    m_runner.handlers["hotfile-folder"] = [&](wxDialog& dialog) {
        // The toolkit's own folder picker: answered as the user's choice.
        auto& picker = dynamic_cast<wxDirDialog&>(dialog);
        ++nAsked;
        start = picker.GetPath().utf8_string();
        // The toolkit's picker moves its own view on SetPath and hands out
        // the folder it accepted; the accepted folder is set as its accept
        // sets it.
        picker.wxDirDialogBase::SetPath(wxString::FromUTF8(m_folder));
        return static_cast<int>(wxID_OK);
    };
    std::vector<std::string> shown;
    std::string path;
    m_runner.handlers["query-dialog"] = [&](wxDialog& dialog) {
        return realinput::RunShown(dialog, [&] {
            auto& source = Control<wxChoice>(dialog, kDataSourceId);
            auto& tree = Control<CatalogItemTree>(dialog, kDataItemTreeId);
            EXPECT_FALSE(Control<wxButton>(dialog, kDataFolderId).IsEnabled());
            // The source's list opened with the mouse, the second entry
            // taken at the keyboard.
            realinput::Click(source);
            realinput::Key(WXK_DOWN);
            realinput::Key(WXK_RETURN);
            ASSERT_TRUE(realinput::Pump([&] { return source.GetSelection() == 1 && nAsked == 1; }, 30000))
                << source.GetSelection();
            shown = Texts(tree);
            path = Control<wxStaticText>(dialog, kDataFolderPathId).GetLabel().utf8_string();
            EXPECT_TRUE(Control<wxButton>(dialog, kDataFolderId).IsEnabled());
            // The file's folder opened, two of its columns taken.
            // Each file's folder is named by the file's full path.
            const TreeItem file = ItemNamed(tree, m_folder + "/regions.zmb");
            ASSERT_NE(file, kNoTreeItem) << ::testing::PrintToString(shown);
            ASSERT_TRUE(realinput::ClickTreeItem(tree, tree.WxItem(file), true));
            realinput::Pump([&] { return ItemNamed(tree, "region_name") != kNoTreeItem; }, 2000);
            for (const char* lpszColumn : {"region_name", "region_code"}) {
                const TreeItem column = ItemNamed(tree, lpszColumn);
                ASSERT_NE(column, kNoTreeItem) << lpszColumn << " " << ::testing::PrintToString(Texts(tree));
                ASSERT_TRUE(realinput::ClickTreeItem(tree, tree.WxItem(column), true));
            }
            EXPECT_EQ(Control<ZelTreeWindow>(dialog, kDataListId).GetCount(), 2u);
            realinput::Click(*dialog.FindWindow(wxID_OK));
        });
    };
    AtPowerQuery empty;
    std::unique_ptr<AtQuery> pCopy;
    const QueryEditModel::Applied applied = EditListQuery(
        nullptr, m_runner, empty, QueryPage::Data,
        [&](QueryEditModel& model, QueryEditModel::Applied) { pCopy = model.TakeWorkingCopy(); },
        m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING));
    // No folder was set: the view asked for one, starting nowhere.
    EXPECT_EQ(nAsked, 1);
    EXPECT_EQ(start, "");
    EXPECT_EQ(shown, std::vector<std::string>{m_folder + "/regions.zmb"});
    EXPECT_EQ(path, m_folder);
    // The query without columns before takes its new columns itself.
    ASSERT_NE(applied, QueryEditModel::Applied::Nothing);
    AtQuery& edited = applied == QueryEditModel::Applied::IntoWorkingCopy && pCopy ? *pCopy : empty;
    ASSERT_TRUE(edited.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(edited));
    EngineRows got = AllRows(edited);
    EngineRows want = m_oracle.Rows("SELECT region_name, region_code FROM regions");
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(SameRows(got, want));
}

INSTANTIATE_TEST_SUITE_P(Engines, DataPageFolderViewTest, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
