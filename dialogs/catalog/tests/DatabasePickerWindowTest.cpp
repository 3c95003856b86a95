// The database column picker on the virtual X server, over the sample
// catalog's metadata: OK is enabled on a column only; the chosen column is
// the answer, a double click on a table closes the picker without one.
#include "SampleQueryFixture.h"

#include <wx/dialog.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "WxModal.h"
#include "WxToolkit.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "controls/ZelTreeCtrl.h"
#include "dialogs/catalog/DatabasePickerDialog.h"

using namespace sqlq;

namespace {

// Hands every dialog to one callback, whatever its name. The callback must be set before the
// picker runs, since calling an empty std::function throws.
class AnsweringRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string&) override { return answer(dialog); }
    std::function<int(wxDialog&)> answer;
};

class DatabasePickerWindowTest : public SampleQueryTest {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        // This override hides the base set-up, so it is called by hand, and before m_catalog is
        // read below.
        SampleQueryTest::SetUp();
        std::string why;
        ASSERT_TRUE(ZelWxStart(why)) << why;
        CObList list;
        m_catalog.GetRoot()->CollectTables(list);
        ASSERT_FALSE(list.IsEmpty());
        // The list is local but only holds pointers, so the table outlives it. The assertion above
        // matters because GetHead needs a list that isn't empty.
        m_pTable = static_cast<AtTable*>(list.GetHead());
    }
    // Gives the item model behind the picker's tree, so that a test can select items without mouse
    // input.
    static TreeItemBook& Book(wxDialog& dialog) {
        return dynamic_cast<ZelTreeWindow*>(dialog.FindWindow(kDatabasePickerTreeId))->Book();
    }
    AnsweringRunner m_runner;
    AtTable* m_pTable = nullptr;
};

TEST_F(DatabasePickerWindowTest, TheChosenColumnIsTheAnswerAndATableCloseWithoutOne) {
    AtColumn* pExpected = nullptr;
    // Both flags start as the opposite of what is expected, so the test also fails if the callback
    // never runs.
    bool bOkAtFirst = true, bOkOnTable = true;
    m_runner.answer = [&](wxDialog& dialog) {
        bOkAtFirst = dialog.FindWindow(wxID_OK)->IsEnabled();
        TreeItemBook& book = Book(dialog);
        const TreeItem table = book.FindItem(m_pTable);
        book.ApplyClick(table, false, false);
        bOkOnTable = dialog.FindWindow(wxID_OK)->IsEnabled();
        // The expected column is read from the tree itself, as the table's child, so the test
        // depends on no column name. The cast relies on items below a table carrying columns.
        const TreeItem column = book.GetChild(table);
        pExpected = static_cast<AtColumn*>(book.GetObject(column));
        book.ApplyClick(column, false, false);
        // Checked inside the callback, while the column is still selected in the running dialog.
        EXPECT_TRUE(dialog.FindWindow(wxID_OK)->IsEnabled());
        return static_cast<int>(wxID_OK);
    };
    AtColumn* pChosen = RunDatabasePicker(nullptr, m_runner, m_catalog.GetRoot(), {m_pTable});
    EXPECT_FALSE(bOkAtFirst);
    EXPECT_FALSE(bOkOnTable);
    ASSERT_NE(pExpected, nullptr);
    EXPECT_EQ(pChosen, pExpected);

    // Here the dialog ends with wxID_OK while a table is selected, the state a double click on a
    // table leaves. The picker must answer null, not pass the table off as a column.
    m_runner.answer = [&](wxDialog& dialog) {
        TreeItemBook& book = Book(dialog);
        book.ApplyClick(book.FindItem(m_pTable), false, false);
        return static_cast<int>(wxID_OK);
    };
    EXPECT_EQ(RunDatabasePicker(nullptr, m_runner, m_catalog.GetRoot(), {}), nullptr);
}

}  // namespace
