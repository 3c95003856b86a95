// The catalog item picker on the virtual X server, over the sample
// catalog: it offers the items of the mask, keeps OK disabled until an item
// is chosen, and answers the chosen item (none for a folder or Cancel).
#include "SampleQueryFixture.h"

#include <wx/dialog.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "WxModal.h"
#include "WxToolkit.h"
#include "catalog/model/AtFolder.h"
#include "controls/ZelTreeCtrl.h"
#include "dialogs/catalog/CatalogPickerDialog.h"

using namespace sqlq;

namespace {

class AnsweringRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string&) override { return answer(dialog); }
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
    for (TreeItem top : book.VisibleItems()) {
        if (book.GetItemText(top) != folder) continue;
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
    return kNoTreeItem;
}

TEST_F(CatalogPickerWindowTest, TheChosenItemIsTheAnswerAndAFolderOrCancelNone) {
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
    EXPECT_EQ(RunCatalogPicker(nullptr, m_runner, Root(), 510, 0), nullptr);
    m_runner.answer = [&](wxDialog& dialog) {
        Choose(dialog, "Customers", "City");
        return static_cast<int>(wxID_CANCEL);
    };
    EXPECT_EQ(RunCatalogPicker(nullptr, m_runner, Root(), 510, 0), nullptr);
    // Only booleans: the sample has none, the tree is empty.
    m_runner.answer = [&](wxDialog& dialog) {
        auto& tree = *dynamic_cast<ZelTreeWindow*>(dialog.FindWindow(kCatalogPickerTreeId));
        EXPECT_EQ(tree.Book().GetRoot(), kNoTreeItem);
        return static_cast<int>(wxID_OK);
    };
    EXPECT_EQ(RunCatalogPicker(nullptr, m_runner, Root(), 1 << 1, 0), nullptr);
}

}  // namespace
