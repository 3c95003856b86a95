// The folders editor on the virtual X server, on a writable copy of the
// sample catalog: the tree shows the top-level folders, a folder selected
// in the tree is cut and comes back with Undo, a new folder named in the
// name box is saved by OK; a folder generated from a table chosen in the
// select-tables dialog is saved too.
#include "SampleQueryFixture.h"

#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/dialog.h>
#include <wx/textdlg.h>
#include <wx/treectrl.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "DialogButtons.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "WxModal.h"
#include "WxToolkit.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "controls/HierListBox.h"
#include "controls/ZelTreeCtrl.h"
#include "platform/wxui/tests/WindowGoldens.h"
#include "WxPaintBridge.h"
#include "MemoryClipboard.h"
#include "ZelClipboard.h"
#include "ZelService.h"
#include "dialogs/catalog/FoldersEditorDialog.h"
#include "dialogs/catalog/SelectTablesDialog.h"
#include "dialogs/catalog/TablesWarningDialogs.h"
#include "ShownRunner.h"
#include "WxPaintBridge.h"
#include "platform/wxui/tests/WindowGoldens.h"
#include "platform/wxui/tests/InputTaken.h"
#include <wx/uiaction.h>

namespace {

namespace fs = std::filesystem;

// Runs the test's steps in the editor, answers the name box, then presses OK.
class FoldersRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override {
        if (name == "catalog-folders-name") {
            dynamic_cast<wxTextEntryDialog&>(dialog).SetValue(answer);
            return wxID_OK;
        }
        if (name == "catalog-folders-source") {
            dynamic_cast<wxSingleChoiceDialog&>(dialog).SetSelection(1);  // from tables
            return wxID_OK;
        }
        if (name == "select-tables" && chooseTable) chooseTable(dialog);
        else if (steps) steps(dialog);
        PressDialogButton(dialog, wxID_OK);
        return dialog.GetReturnCode();
    }
    std::function<void(wxDialog&)> steps;
    std::function<void(wxDialog&)> chooseTable;
    wxString answer;
};

wxTreeItemId FindItem(wxTreeCtrl& tree, const wxString& text) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(tree.GetRootItem(), cookie); item.IsOk(); item = tree.GetNextChild(tree.GetRootItem(), cookie))
        if (tree.GetItemText(item) == text) return item;
    return wxTreeItemId();
}

// The copy opened for editing as the catalog in use, with the creator's
// class active.
void OpenForEditing(CatFile& catalog, ZelAppContext& app, const fs::path& path) {
    ASSERT_EQ(catalog.Open(path.string().c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    app.SetOpenCatalog(&catalog);
    ASSERT_TRUE(catalog.GetCatalogAdmin<AtCatalogAdmin>()->SetActiveProfile(AtCatalogAdmin::CreatorName(), ""));
}

TEST(FoldersEditorWindowTest, CutAndUndoInTheTreeThenANewFolderSavedByOk) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
    std::string why;
    ASSERT_TRUE(ZelWxStart(why)) << why;
    const sqlq::SampleCatalogCopy copy("folders");
    const fs::path path = copy.Path();
    {
        ZelAppContext app;
        ZelAppScope scope(&app);
        CatFile catalog;
        OpenForEditing(catalog, app, path);
        FoldersRunner runner;
        runner.answer = "Made In The Window";
        bool bCutEnabled = true, bShown = false, bGone = false, bBack = false, bEmptyShown = false;
        wxImage editing;
        runner.steps = [&](wxDialog& dialog) {
            auto& tree = dynamic_cast<wxTreeCtrl&>(*dialog.FindWindow(kFoldersTreeId));
            bCutEnabled = dialog.FindWindow(kFoldersCutId)->IsEnabled();
            const wxTreeItemId customers = FindItem(tree, "Customers");
            bShown = customers.IsOk();
            if (!bShown) return;
            // Cut and Undo by their picture buttons, clicked as a user
            // clicks them; the program's tree keeps its own selection.
            dialog.Show();
            ZelWxPumpUntil([&] { return dialog.IsShownOnScreen(); }, 30000);
            ZelWxPump(100);
            auto& book = dynamic_cast<ZelTreeWindow&>(tree).Book();
            wxRect item;
            tree.GetBoundingRect(customers, item, true);
            realinput::ClickAt(tree, wxPoint(item.x + item.width / 2, item.y + item.height / 2));
            ZelWxPumpUntil([&] { return dialog.FindWindow(kFoldersCutId)->IsEnabled(); }, 2000);
            realinput::Click(*dialog.FindWindow(kFoldersCutId));
            bGone = ZelWxPumpUntil([&] { return !FindItem(tree, "Customers").IsOk(); }, 2000);
            wxImage shot;
            if (ZelCaptureWindow(dialog, shot)) {
                wxRect row = dialog.FindWindow(kFoldersCutId)->GetRect();
                row.Union(dialog.FindWindow(kFoldersUndoId)->GetRect());
                row.Offset(dialog.ClientToScreen(wxPoint(0, 0)) - dialog.GetScreenPosition());
                editing = shot.GetSubImage(row);
            }
            realinput::Click(*dialog.FindWindow(kFoldersUndoId));
            bBack = ZelWxPumpUntil([&] { return FindItem(tree, "Customers").IsOk(); }, 2000);
            dialog.Hide();
            book.ClearSelection();
            PressDialogButton(dialog, kFoldersNewFolderId);
            // The new folder holds nothing, and shows all the same.
            bEmptyShown = FindItem(tree, "Made In The Window").IsOk();
        };
        EXPECT_TRUE(RunFoldersEditor(nullptr, runner, nullptr));
        EXPECT_FALSE(bCutEnabled);  // nothing selected at the start
        EXPECT_TRUE(bShown);
        EXPECT_TRUE(bGone);
        EXPECT_TRUE(bBack);
        EXPECT_TRUE(bEmptyShown);
        ASSERT_TRUE(editing.IsOk());
        ExpectMatchesGolden(editing, "folders-editor-editing-buttons");
        app.SetOpenCatalog(nullptr);
        catalog.Close();
        ASSERT_EQ(catalog.Open(path.string().c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
        EXPECT_NE(catalog.GetCatList<AtCatList>()->FindByName("Made In The Window", RUNTIME_CLASS(AtFolder)), nullptr);
        EXPECT_NE(catalog.GetCatList<AtCatList>()->FindByName("Customers", RUNTIME_CLASS(AtFolder)), nullptr);
        catalog.Close();
    }
}

TEST(FoldersEditorWindowTest, AFolderGeneratedFromATableChosenInTheSelectTablesDialogIsSaved) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
    std::string why;
    ASSERT_TRUE(ZelWxStart(why)) << why;
    const sqlq::SampleCatalogCopy copy("folders-generated");
    const fs::path path = copy.Path();
    ZelAppContext app;
    ZelAppScope scope(&app);
    CatFile catalog;
    OpenForEditing(catalog, app, path);
    const INT_PTR nBefore = catalog.GetCatList<AtCatList>()->GetChildren().GetCount();
    CObList tables;
    catalog.GetRoot()->CollectTables(tables);
    ASSERT_FALSE(tables.IsEmpty());
    FoldersRunner runner;
    bool bOkBeforeChoice = true;
    runner.steps = [](wxDialog& dialog) { PressDialogButton(dialog, kFoldersGenerateId); };
    runner.chooseTable = [&](wxDialog& dialog) {
        bOkBeforeChoice = dialog.FindWindow(wxID_OK)->IsEnabled();
        dynamic_cast<HierListBox*>(dialog.FindWindow(kSelectTablesListId))->SelectObject(tables.GetHead());
    };
    EXPECT_TRUE(RunFoldersEditor(nullptr, runner, nullptr));
    EXPECT_FALSE(bOkBeforeChoice);
    app.SetOpenCatalog(nullptr);
    catalog.Close();
    ASSERT_EQ(catalog.Open(path.string().c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    EXPECT_EQ(catalog.GetCatList<AtCatList>()->GetChildren().GetCount(), nBefore + 1);
    catalog.Close();
}

TEST(FoldersEditorWindowTest, AColumnItemIsRenamedInTheColumnNameDialogByClicksAndTyping) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
    std::string why;
    ASSERT_TRUE(ZelWxStart(why)) << why;
    const sqlq::SampleCatalogCopy copy("folders-column");
    const fs::path path = copy.Path();
    ZelAppContext app;
    ZelAppScope scope(&app);
    CatFile catalog;
    OpenForEditing(catalog, app, path);
    ShownRunner runner;
    bool bClicked = false;
    runner.scripts["catalog-folders"] = [&](wxDialog& dialog) {
        auto& tree = dynamic_cast<wxTreeCtrl&>(*dialog.FindWindow(kFoldersTreeId));
        const wxTreeItemId customers = FindItem(tree, "Customers");
        ASSERT_TRUE(customers.IsOk());
        tree.Expand(customers);
        realinput::Pump([] { return false; }, 200);
        wxTreeItemIdValue cookie;
        wxTreeItemId city;
        for (wxTreeItemId item = tree.GetFirstChild(customers, cookie); item.IsOk(); item = tree.GetNextChild(customers, cookie))
            if (tree.GetItemText(item) == "City") city = item;
        ASSERT_TRUE(city.IsOk());
        wxRect rect;
        ASSERT_TRUE(tree.GetBoundingRect(city, rect, true));
        realinput::ClickAt(tree, rect.GetPosition() + wxPoint(rect.GetWidth() / 2, rect.GetHeight() / 2));
        bClicked = dialog.FindWindow(kFoldersPropertiesId)->IsEnabled();
        realinput::Click(*dialog.FindWindow(kFoldersPropertiesId));
        realinput::Click(*dialog.FindWindow(wxID_OK));
    };
    runner.scripts["column-name"] = [](wxDialog& dialog) {
        wxWindow& edit = *dialog.FindWindow(kColumnNameId);
        realinput::Click(edit);
        wxUIActionSimulator user;
        user.Char('a', wxMOD_CONTROL);
        user.Text("Town");
        realinput::Pump([] { return false; }, 200);
        realinput::Click(*dialog.FindWindow(wxID_OK));
    };
    EXPECT_TRUE(RunFoldersEditor(nullptr, runner, nullptr));
    EXPECT_TRUE(bClicked);
    EXPECT_EQ(runner.ran, (std::vector<std::string>{"catalog-folders", "column-name"}));
    app.SetOpenCatalog(nullptr);
    catalog.Close();
    ASSERT_EQ(catalog.Open(path.string().c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    EXPECT_NE(catalog.GetCatList<AtCatList>()->FindByName("Customers\\Town"), nullptr);
    EXPECT_EQ(catalog.GetCatList<AtCatList>()->FindByName("Customers\\City"), nullptr);
    catalog.Close();
}

// City dragged by the mouse from the Customers folder onto another open
// top-level folder (its name in rTarget), Ctrl held at the release when
// bCopy, then OK; the tree's picture after the drop in pShot when given.
static void DragCityOntoAnOpenFolder(const fs::path& path, bool bCopy, std::string& rTarget, wxImage* pShot = nullptr) {
    ZelAppContext app;
    ZelAppScope scope(&app);
    CatFile catalog;
    OpenForEditing(catalog, app, path);
    std::string& target = rTarget;
    ShownRunner runner;
    runner.scripts["catalog-folders"] = [&](wxDialog& dialog) {
        auto& tree = dynamic_cast<wxTreeCtrl&>(*dialog.FindWindow(kFoldersTreeId));
        const wxTreeItemId customers = FindItem(tree, "Customers");
        ASSERT_TRUE(customers.IsOk());
        // The last top-level folder but Customers is the target, open.
        wxTreeItemId folder;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree.GetFirstChild(tree.GetRootItem(), cookie); item.IsOk(); item = tree.GetNextChild(tree.GetRootItem(), cookie))
            if (item != customers && tree.ItemHasChildren(item)) folder = item;
        ASSERT_TRUE(folder.IsOk());
        target = tree.GetItemText(folder).utf8_string();
        tree.Expand(customers);
        tree.Expand(folder);
        realinput::Pump([] { return false; }, 200);
        wxTreeItemId city;
        for (wxTreeItemId item = tree.GetFirstChild(customers, cookie); item.IsOk(); item = tree.GetNextChild(customers, cookie))
            if (tree.GetItemText(item) == "City") city = item;
        ASSERT_TRUE(city.IsOk());
        // A press soon after a click would come as a double click: the
        // item is dragged without being clicked first (it goes alone).
        ASSERT_TRUE(realinput::DragTreeItem(tree, city, tree, folder, bCopy));
        // The drop is carried out once the drag has ended, and the tree
        // filled again: OK or a picture before then would miss it.
        const bool bDropped = realinput::Pump([&] {
            const wxTreeItemId now = FindItem(tree, wxString::FromUTF8(target));
            if (!now.IsOk()) return false;
            wxTreeItemIdValue inner;
            for (wxTreeItemId item = tree.GetFirstChild(now, inner); item.IsOk(); item = tree.GetNextChild(now, inner))
                if (tree.GetItemText(item) == "City") return true;
            return false;
        }, realinput::InputTaken::kWaitMs);
        EXPECT_TRUE(bDropped) << "City never showed in " << target;
        if (pShot != nullptr) {
            // The pointer off the tree, so that no tip covers it.
            wxUIActionSimulator().MouseMove(dialog.ClientToScreen(wxPoint(dialog.GetClientSize().GetWidth() - 4, 4)));
            realinput::Pump([] { return false; }, 600);
            tree.ScrollTo(tree.GetFirstVisibleItem());
            tree.Refresh();
            tree.Update();
            realinput::Pump([] { return false; }, 200);
            EXPECT_TRUE(ZelCaptureWindow(tree, *pShot));
        }
        // The dialog ends by this click, not by the runner's cancel after
        // the script: waited for until the button has taken it.
        EXPECT_TRUE(realinput::InputTaken().Click(*dialog.FindWindow(wxID_OK)));
    };
    EXPECT_TRUE(RunFoldersEditor(nullptr, runner, nullptr));
    app.SetOpenCatalog(nullptr);
    catalog.Close();
}

TEST(FoldersEditorWindowTest, AnItemDraggedOntoAnOpenFolderMovesIntoIt) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
    std::string why;
    ASSERT_TRUE(ZelWxStart(why)) << why;
    const sqlq::SampleCatalogCopy copy("folders-drag");
    std::string target;
    wxImage shot;
    DragCityOntoAnOpenFolder(copy.Path(), false, target, &shot);
    // Folders, values and calculations with their pictures, the moved item
    // in its open folder.
    ASSERT_TRUE(shot.IsOk());
    ExpectMatchesGolden(shot, "folders-editor-tree");
    CatFile catalog;
    ASSERT_EQ(catalog.Open(copy.Path().c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    EXPECT_EQ(catalog.GetCatList<AtCatList>()->FindByName("Customers\\City"), nullptr);
    EXPECT_NE(catalog.GetCatList<AtCatList>()->FindByName((target + "\\City").c_str()), nullptr) << target;
    catalog.Close();
}

// With Ctrl held at the release the dragged item is copied: it stays where
// it was and a copy lands in the folder.
TEST(FoldersEditorWindowTest, AnItemDraggedWithCtrlHeldIsCopiedIntoTheFolder) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
    std::string why;
    ASSERT_TRUE(ZelWxStart(why)) << why;
    const sqlq::SampleCatalogCopy copy("folders-drag-copy");
    // A copy puts the copied items' paths on the clipboard.
    MemoryClipboard clipboard;
    IZelClipboard* pPrevious = ZelService<IZelClipboard>::Install(&clipboard);
    std::string target;
    DragCityOntoAnOpenFolder(copy.Path(), true, target);
    ZelService<IZelClipboard>::Install(pPrevious);
    CatFile catalog;
    ASSERT_EQ(catalog.Open(copy.Path().c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    EXPECT_NE(catalog.GetCatList<AtCatList>()->FindByName("Customers\\City"), nullptr);
    EXPECT_NE(catalog.GetCatList<AtCatList>()->FindByName((target + "\\City").c_str()), nullptr) << target;
    catalog.Close();
}

// Generate Folder clicked, "the query of a report" chosen in the source
// list with the mouse: the report the opener hands over (a list query of
// the order lines' quantity and the customers' city, with a detail filter)
// becomes a folder named by the report's catalog, saved by OK.
TEST(FoldersEditorWindowTest, AFolderGeneratedFromAReportQueryIsSaved) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
    std::string why;
    ASSERT_TRUE(ZelWxStart(why)) << why;
    const sqlq::SampleCatalogCopy copy("folders-report");
    const fs::path path = copy.Path();
    ZelAppContext app;
    ZelAppScope scope(&app);
    CatFile catalog;
    OpenForEditing(catalog, app, path);
    int nOpened = 0;
    FoldersReportOpener opener = [&](wxWindow*, catdlg::FolderReportQuery& rQuery) {
        ++nOpened;
        auto pQuery = std::make_shared<AtPowerQuery>();
        AtQCol* pQuantity = sqlq::AddCatalogColumn(catalog, *pQuery, "Order Lines", "Quantity");
        AtQCol* pCity = sqlq::AddCatalogColumn(catalog, *pQuery, "Customers", "City");
        pQuery->SetDetailFilter(sqlq::MakeExpr(AtExpr::KindFilter, {sqlq::ColumnToken(pQuantity), sqlq::Tok(TokId::GreaterThan),
                                                                    sqlq::Num("3")}), TRUE);
        rQuery.path = "/reports/lines.zmr";
        rQuery.catalogName = "Lines Report";
        rQuery.pDetailFilter = pQuery->GetDetailFilter();
        rQuery.columns = {pQuantity->GetExpression(), pCity->GetExpression()};
        rQuery.pKeep = pQuery;
        return catdlg::FolderReportOutcome::Opened;
    };
    ShownRunner runner;
    bool bChosen = false;
    runner.scripts["catalog-folders"] = [&](wxDialog& dialog) {
        realinput::Click(*dialog.FindWindow(kFoldersGenerateId));
        realinput::Pump([] { return false; }, 200);
        realinput::Click(*dialog.FindWindow(wxID_OK));
    };
    runner.scripts["catalog-folders-source"] = [&](wxDialog& dialog) {
        wxListBox* pList = nullptr;
        for (wxWindow* pChild : dialog.GetChildren())
            if (auto* pBox = dynamic_cast<wxListBox*>(pChild)) pList = pBox;
        ASSERT_NE(pList, nullptr);
        bChosen = realinput::ClickRowText(*pList, wxString::FromUTF8(ZelGetString(IDS_FOLDERS_SOURCE_REPORT)));
        realinput::Click(*dialog.FindWindow(wxID_OK));
    };
    EXPECT_TRUE(RunFoldersEditor(nullptr, runner, nullptr, opener));
    EXPECT_TRUE(bChosen);
    EXPECT_EQ(nOpened, 1);
    app.SetOpenCatalog(nullptr);
    catalog.Close();
    ASSERT_EQ(catalog.Open(path.string().c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    AtCatList& list = *catalog.GetCatList<AtCatList>();
    EXPECT_NE(list.FindByName("Lines Report\\Quantity"), nullptr);
    EXPECT_NE(list.FindByName("Lines Report\\City"), nullptr);
    EXPECT_NE(list.FindByName((std::string("Lines Report\\") + ZelGetString(IDS_PROMPT_USED_IN_DETAIL_FILTER)).c_str()), nullptr);
    catalog.Close();
}

}  // namespace
