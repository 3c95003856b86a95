// The catalog item picker and the database column picker on the virtual X
// server, over the sample catalog: the item picker offers the items of the
// mask, keeps OK disabled until an item is chosen, and answers the chosen
// item (none for a folder or Cancel); the column picker enables OK on a
// column only and closes on a table without one.
#include "SampleQueryFixture.h"

#include <wx/dialog.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "WxModal.h"
#include "WxToolkit.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "controls/ZelTreeCtrl.h"
#include "dialogs/catalog/CatalogPickerDialog.h"
#include "dialogs/catalog/DatabasePickerDialog.h"

using namespace sqlq;

namespace {

// Tests both pickers without a modal loop: the runner hands the dialog that a picker has built to
// a function of the test and returns that function's number as the dialog's result. The function
// clicks in the tree's item book, looks at the OK button and answers wxID_OK or wxID_CANCEL. The
// picker call then turns the selection and that result into the chosen object or null, which the
// test compares.
class AnsweringRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string&) override { return answer(dialog); }
    // Must be set before a picker is run, since calling an empty std::function throws. Each test
    // replaces it between runs, and the lambdas capture locals by reference, so they are valid
    // only within that test.
    std::function<int(wxDialog&)> answer;
};

class CatalogPickerWindowTest : public SampleQueryTest {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        SampleQueryTest::SetUp();
        std::string why;
        ASSERT_TRUE(ZelWxStart(why)) << why;
        m_catalog.RefreshPermissionCache();
    }
    AtCatList* Root() { return m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING); }
    AnsweringRunner m_runner;
};

// The item of a folder of the picker's tree, chosen as a click chooses it.
TreeItem Choose(wxDialog& dialog, const std::string& folder, const std::string& item) {
    auto& tree = *dynamic_cast<ZelTreeWindow*>(dialog.FindWindow(kCatalogPickerTreeId));
    TreeItemBook& book = tree.Book();
    // Only the top level is compared with the folder name and only its direct children with the
    // item name, so an item in a deeper folder is not found.
    for (TreeItem top : book.VisibleItems()) {
        if (book.GetItemText(top) != folder) continue;
        // An empty item name stands for the folder itself: Choose(dialog, "Customers", "") clicks
        // the folder's own line.
        if (item.empty()) {
            book.ApplyClick(top, false, false);
            return top;
        }
        for (TreeItem child : book.GetChildren(top))
            if (book.GetItemText(child) == item) {
                book.ApplyClick(child, false, false);
                return child;
            }
    }
    // Reached when the folder or the item is missing; nothing has been clicked then, and callers
    // can compare the result to notice it.
    return kNoTreeItem;
}

TEST_F(CatalogPickerWindowTest, TheChosenItemIsTheAnswerAndAFolderOrCancelNone) {
    // Starts as true so that the later check for false also fails if the script never ran.
    bool bOkAtFirst = true;
    m_runner.answer = [&](wxDialog& dialog) {
        bOkAtFirst = dialog.FindWindow(wxID_OK)->IsEnabled();
        EXPECT_NE(Choose(dialog, "Customers", "City"), kNoTreeItem);
        return static_cast<int>(wxID_OK);
    };
    AtValue* pChosen = RunCatalogPicker(nullptr, m_runner, Root(), 510, 0);
    EXPECT_FALSE(bOkAtFirst);
    EXPECT_EQ(pChosen, Item("Customers", "City"));

    m_runner.answer = [&](wxDialog& dialog) {
        Choose(dialog, "Customers", "");
        return static_cast<int>(wxID_OK);
    };
    // The runner reports OK although a folder is selected, which a user could not do with the
    // button disabled. The picker must therefore check the selection itself and not rely on the
    // button.
    EXPECT_EQ(RunCatalogPicker(nullptr, m_runner, Root(), 510, 0), nullptr);
    // The opposite case: a valid item is selected, but the Cancel result outweighs it.
    m_runner.answer = [&](wxDialog& dialog) {
        Choose(dialog, "Customers", "City");
        return static_cast<int>(wxID_CANCEL);
    };
    EXPECT_EQ(RunCatalogPicker(nullptr, m_runner, Root(), 510, 0), nullptr);
    // Only booleans: the sample has none, the tree is empty.
    m_runner.answer = [&](wxDialog& dialog) {
        auto& tree = *dynamic_cast<ZelTreeWindow*>(dialog.FindWindow(kCatalogPickerTreeId));
        // An empty tree has no root item. OK is answered all the same, and the picker must return
        // null with nothing selected.
        EXPECT_EQ(tree.Book().GetRoot(), kNoTreeItem);
        return static_cast<int>(wxID_OK);
    };
    EXPECT_EQ(RunCatalogPicker(nullptr, m_runner, Root(), 1 << 1, 0), nullptr);
}

TEST_F(CatalogPickerWindowTest, TheChosenColumnIsTheAnswerAndATableClosesWithoutOne) {
    CObList list;
    m_catalog.GetRoot()->CollectTables(list);
    // Checked before GetHead, which needs a list that is not empty.
    ASSERT_FALSE(list.IsEmpty());
    AtTable* pTable = static_cast<AtTable*>(list.GetHead());
    // The return type is spelled out because a lambda would otherwise return the book by value,
    // and clicks on a copy would not reach the dialog.
    auto Book = [](wxDialog& dialog) -> TreeItemBook& {
        return dynamic_cast<ZelTreeWindow*>(dialog.FindWindow(kDatabasePickerTreeId))->Book();
    };
    AtColumn* pExpected = nullptr;
    // Both start as true, so each must be seen false by the script for the test to pass.
    bool bOkAtFirst = true, bOkOnTable = true;
    m_runner.answer = [&](wxDialog& dialog) {
        bOkAtFirst = dialog.FindWindow(wxID_OK)->IsEnabled();
        TreeItemBook& book = Book(dialog);
        // The tree line is found by the table object it stands for, not by its text.
        const TreeItem table = book.FindItem(pTable);
        book.ApplyClick(table, false, false);
        bOkOnTable = dialog.FindWindow(wxID_OK)->IsEnabled();
        const TreeItem column = book.GetChild(table);
        // The expected column is taken from the tree line about to be clicked, so the test does
        // not depend on a column name of the sample.
        pExpected = static_cast<AtColumn*>(book.GetObject(column));
        book.ApplyClick(column, false, false);
        EXPECT_TRUE(dialog.FindWindow(wxID_OK)->IsEnabled());
        return static_cast<int>(wxID_OK);
    };
    AtColumn* pChosen = RunDatabasePicker(nullptr, m_runner, m_catalog.GetRoot(), {pTable});
    EXPECT_FALSE(bOkAtFirst);
    EXPECT_FALSE(bOkOnTable);
    // Without this, two null pointers would compare equal below and hide a picker that returned
    // nothing.
    ASSERT_NE(pExpected, nullptr);
    EXPECT_EQ(pChosen, pExpected);

    // The table is clicked and OK is reported, so the answer is null because a table is not a
    // column, not because the dialog was cancelled.
    m_runner.answer = [&](wxDialog& dialog) {
        TreeItemBook& book = Book(dialog);
        book.ApplyClick(book.FindItem(pTable), false, false);
        return static_cast<int>(wxID_OK);
    };
    EXPECT_EQ(RunDatabasePicker(nullptr, m_runner, m_catalog.GetRoot(), {}), nullptr);
}

}  // namespace
