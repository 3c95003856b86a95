// The column value pick list on the virtual X server, over a value source
// of the test's own run by the real value-fetch worker: the values arrive
// and the end is told, a preselected value the source lacks is appended and
// selected, OK follows the count asked for, and the maximum of the fetch
// ends the list.
#include <gtest/gtest.h>

#include <wx/listbox.h>
#include <wx/stattext.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CollLists.h"
#include "WxToolkit.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "prompts/dialogs/ColumnValuePickListDialog.h"
#include "prompts/dialogs/tests/PromptDialogDoubles.h"

namespace {

// Rows "V0", "V1", ... with the literals 'V0', 'V1', ...
class CountingSource : public IValueFetchSource {
public:
    explicit CountingSource(DWORD dwRows) : m_dwRows(dwRows) {}
    BOOL Run() override { return TRUE; }
    BOOL FetchFirstRow() override { return m_dwRows > 0; }
    BOOL FetchNextRow(DWORD dwRow) override { return dwRow + 1 < m_dwRows; }
    BOOL IsNull(DWORD) override { return FALSE; }
    void GetTexts(DWORD dwRow, CString& display, CString& sqlLiteral) override {
        display.Format("V%u", static_cast<unsigned>(dwRow));
        sqlLiteral = "'" + display + "'";
    }
    CObList& GetErrorList() override { return m_errors; }
    void Release() override {}
    CString GetFailureReason() const override { return CString(); }

private:
    DWORD m_dwRows;
    CObList m_errors;
};

std::string Label(wxDialog& dialog, int nId) {
    auto* pText = dynamic_cast<wxStaticText*>(dialog.FindWindow(nId));
    return pText != nullptr ? pText->GetLabel().utf8_string() : "";
}

class ColumnValuePickListWindowTest : public prompt_dialogs_test::WindowTest {
protected:
    static bool WaitForTheEnd(ColumnValuePickListDialog& dialog) {
        return ZelWxPumpUntil([&] { return dialog.IsEnded(); }, 10000);
    }
};

TEST_F(ColumnValuePickListWindowTest, OneValueFromTheFetchedAndThePreselected) {
    ColumnValuePickListDialog::Options options;
    options.columnName = "Region";
    options.count = 1;
    options.preselected = {{"East", "'East'"}};
    ColumnValuePickListDialog dialog(nullptr, std::make_unique<CountingSource>(3), options);
    ASSERT_TRUE(WaitForTheEnd(dialog));
    wxListBox* pList = dialog.GetList();
    ASSERT_EQ(pList->GetCount(), 4u);
    EXPECT_EQ(pList->GetString(3).utf8_string(), "East");
    EXPECT_FALSE(pList->HasMultipleSelection());
    EXPECT_EQ(pList->GetSelection(), 3);
    EXPECT_EQ(Label(dialog, ID_PICKLIST_END_TEXT), ZelGetString(IDS_PICKLIST_ALL_FETCHED));
    EXPECT_FALSE(dialog.FindWindow(ID_PICKLIST_PAUSE)->IsShown());
    EXPECT_TRUE(dialog.FindWindow(wxID_OK)->IsEnabled());
    pList->SetSelection(1);
    dialog.UpdateSelection();
    ASSERT_TRUE(dialog.Accept());
    EXPECT_EQ(dialog.GetChosenValues(), (std::vector<CString>{"'V1'"}));
}

TEST_F(ColumnValuePickListWindowTest, AnExactCountEnablesOkAndTheMaximumEndsTheList) {
    ColumnValuePickListDialog::Options options;
    options.columnName = "Line";
    options.count = 3;
    options.tooMany = "Three values, please.";
    ColumnValuePickListDialog dialog(nullptr, std::make_unique<CountingSource>(150), options);
    ASSERT_TRUE(WaitForTheEnd(dialog));
    wxListBox* pList = dialog.GetList();
    EXPECT_EQ(pList->GetCount(), 100u);  // the pick lists' maximum
    EXPECT_EQ(Label(dialog, ID_PICKLIST_END_TEXT), ZelGetString(IDS_PICKLIST_MAXIMUM_REACHED));
    dialog.Pause();  // after the end: nothing
    EXPECT_FALSE(dialog.IsPaused());
    for (int n : {0, 5}) pList->SetSelection(n);
    dialog.UpdateSelection();
    EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
    pList->SetSelection(9);
    dialog.UpdateSelection();
    EXPECT_TRUE(dialog.FindWindow(wxID_OK)->IsEnabled());
    ASSERT_TRUE(dialog.Accept());
    EXPECT_EQ(dialog.GetChosenValues(), (std::vector<CString>{"'V0'", "'V5'", "'V9'"}));
}

}  // namespace
