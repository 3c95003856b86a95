// The expression editor's catalog item and database column choosers on the
// virtual X server, over the sample catalog: a double click on the
// palette's entry opens the picker, and what is chosen there comes into the
// expression.
#include "SampleQueryFixture.h"

#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "AtExpr.h"
#include "WxModal.h"
#include "WxToolkit.h"
#include "ShownRunner.h"
#include "app/frames/tests/RealInput.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "controls/ZelTreeCtrl.h"
#include "dialogs/catalog/CatalogPickerDialog.h"
#include "dialogs/catalog/DatabasePickerDialog.h"
#include "AtExprStructuralTokens.h"
#include "AtQRef.h"
#include "expreditor/ExprEditCtrl.h"
#include "expreditor/model/CatalogItemTokens.h"
#include "expreditor/model/ExprEditCommands.h"
#include "expreditor/model/TokenPalette.h"

using namespace sqlq;

namespace {

// Hosts the editor panel in a dialog of its own and drives it with real mouse input, while the
// pickers it opens are answered by scripts set in m_runner. A test sets its script first, then
// calls ChooseThrough.
class ExprEditorChoosersWindowTest : public SampleQueryTest {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        SampleQueryTest::SetUp();
        std::string why;
        ASSERT_TRUE(ZelWxStart(why)) << why;
        m_catalog.RefreshPermissionCache();
    }

    // Shows an editor of a catalog calculation, double-clicks the palette's
    // entry of the command and answers the edit's text afterwards.
    std::string ChooseThrough(int nCommand, const ExprEditContext& context) {
        wxDialog dialog(nullptr, wxID_ANY, "Expression");
        // The panel is a child of the dialog, which deletes it, so the text has to be copied out
        // before this method returns.
        auto* pPanel = new ExprEditorPanel(&dialog, m_runner, context, nullptr, AtExpr::KindCalculation, TRUE);
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        pSizer->Add(pPanel, 1, wxEXPAND);
        dialog.SetSizer(pSizer);
        dialog.SetClientSize(640, 320);
        std::string text;
        realinput::RunShown(dialog, [&] {
            // Stays -1 when no row has the command. Folder rows are ruled out before the cast,
            // which holds only for token rows; if several rows match, the last one wins.
            int nRow = -1;
            const auto& rows = pPanel->GetPaletteRows();
            for (size_t i = 0; i < rows.size(); ++i)
                if (!rows[i]->IsFolder() && static_cast<const TokToken*>(rows[i])->GetCommandId() == nCommand) nRow = static_cast<int>(i);
            wxListBox& palette = pPanel->GetPalette();
            // The mouse can only hit a row that is scrolled into view.
            if (nRow >= 0) palette.EnsureVisible(nRow);
            realinput::Pump([] { return false; }, 100);
            // With no row found the click is skipped, but the steps go on, so the dialog is still
            // ended below.
            EXPECT_TRUE(nRow >= 0 && realinput::ClickRow(palette, nRow)) << "no palette row of the command";
            wxUIActionSimulator user;
            // The simulator acts where the pointer is, so this lands on the row ClickRow has just
            // clicked.
            user.MouseDblClick();
            // A recorded run shows that a picker was opened, not that its answer has reached the
            // edit; the second pump leaves time for that before the text is read.
            realinput::Pump([this] { return !m_runner.ran.empty(); }, 2000);
            realinput::Pump([] { return false; }, 300);
            text = pPanel->GetEditCtrl().GetEdit().GetValue().utf8_string();
            dialog.EndModal(wxID_OK);
        });
        return text;
    }

    // A member, so that it outlives the dialog and panel that ChooseThrough builds around it.
    ShownRunner m_runner;
};

TEST_F(ExprEditorChoosersWindowTest, TheCatalogItemChosenInThePickerComesIntoTheExpression) {
    m_runner.scripts["catalog-picker"] = [](wxDialog& picker) {
        auto& tree = *dynamic_cast<ZelTreeWindow*>(picker.FindWindow(kCatalogPickerTreeId));
        TreeItemBook& book = tree.Book();
        // Looks for City below Customers only. If either is missing nothing gets selected, and the
        // search for "City" in the text fails the test.
        for (TreeItem top : book.VisibleItems())
            if (book.GetItemText(top) == "Customers")
                for (TreeItem child : book.GetChildren(top))
                    if (book.GetItemText(child) == "City") book.ApplyClick(child, false, false);
        realinput::Click(*picker.FindWindow(wxID_OK));
    };
    ExprEditContext context;
    context.hasCatalog = TRUE;
    context.catalogFolders = m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING);
    const std::string text = ChooseThrough(ExprCmd::CatalogItems, context);
    // Comparing the whole list also proves that the double click opened one picker, once.
    EXPECT_EQ(m_runner.ran, std::vector<std::string>{"catalog-picker"});
    EXPECT_NE(text.find("City"), std::string::npos) << text;
}

TEST_F(ExprEditorChoosersWindowTest, TheDatabaseColumnChosenInThePickerComesIntoTheExpression) {
    CObList tables;
    m_catalog.GetRoot()->CollectTables(tables);
    ASSERT_FALSE(tables.IsEmpty());
    auto* pTable = static_cast<AtTable*>(tables.GetHead());
    // Filled in by the script while the picker is up, and compared with the expression afterwards.
    CString chosen;
    m_runner.scripts["database-picker"] = [&](wxDialog& picker) {
        TreeItemBook& book = dynamic_cast<ZelTreeWindow*>(picker.FindWindow(kDatabasePickerTreeId))->Book();
        const TreeItem table = book.FindItem(pTable);
        book.ApplyClick(table, false, false);
        const TreeItem column = book.GetChild(table);
        if (auto* pColumn = static_cast<AtColumn*>(book.GetObject(column))) chosen = pColumn->GetName();
        book.ApplyClick(column, false, false);
        realinput::Click(*picker.FindWindow(wxID_OK));
    };
    ExprEditContext context;
    context.hasDatabase = TRUE;
    context.databaseRoot = m_catalog.GetRoot();
    const std::string text = ChooseThrough(ExprCmd::DatabaseColumn, context);
    EXPECT_EQ(m_runner.ran, std::vector<std::string>{"database-picker"});
    // Needed before the search: find of an empty string returns 0, not npos, so the check below
    // would pass with no column chosen.
    ASSERT_FALSE(chosen.IsEmpty());
    EXPECT_NE(text.find(std::string(chosen)), std::string::npos) << text;
}

// Calls MakeCatalogItemTokens directly, without a window. Its second argument decides between one
// token that refers to the catalog item and a copy of the item's own tokens.
TEST_F(ExprEditorChoosersWindowTest, AQueryKeepsAReferenceToTheItemAndACatalogCalculationACopy) {
    AtExpr* pCity = Item("Customers", "City");
    ASSERT_NE(pCity, nullptr);
    std::vector<AtExprToken*> tokens = MakeCatalogItemTokens(pCity, true);
    ASSERT_EQ(tokens.size(), 1u);
    auto* pReference = dynamic_cast<AtExprAtValue*>(tokens[0]);
    ASSERT_NE(pReference, nullptr);
    auto* pCatRef = dynamic_cast<AtQCatRef*>(pReference->GetValue());
    ASSERT_NE(pCatRef, nullptr);
    // The same pointer, not an equal item: the reference leads to the catalog's own object.
    EXPECT_EQ(pCatRef->GetValue(), pCity);
    // The caller releases the tokens it is given. pReference and pCatRef were reached through this
    // one and must not be used from here on.
    tokens[0]->Release();

    tokens = MakeCatalogItemTokens(pCity, false);
    // An item of two or more tokens comes back with two extra: 2 give 4, 3 give 5. A single token
    // comes back alone, as 1.
    ASSERT_EQ(tokens.size(), pCity->GetTokenList().size() >= 2 ? pCity->GetTokenList().size() + 2 : 1u);
    for (AtExprToken* pToken : tokens) {
        // A token that refers to no value passes too, since a dynamic_cast of null gives null;
        // only a reference to a catalog item fails.
        EXPECT_EQ(dynamic_cast<AtQCatRef*>(pToken->GetReferencedValue()), nullptr);
        pToken->Release();
    }
    // A null item gives an empty list, so there is nothing to release.
    EXPECT_TRUE(MakeCatalogItemTokens(nullptr, true).empty());
}

}  // namespace
