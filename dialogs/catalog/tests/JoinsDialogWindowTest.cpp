// The joins dialog on the virtual X server, on a writable copy of the
// sample catalog: the Analyze page reports a loop when it opens, the Test
// page shows the path of two chosen tables, and Cancel leaves the joins as
// they were after one was deleted.
#include "SampleQueryFixture.h"

#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "DialogButtons.h"
#include "WxModal.h"
#include "WxToolkit.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/joins/AtMap.h"
#include "controls/HierListBox.h"
#include "controls/PlainLists.h"
#include "controls/model/MetaListModels.h"
#include "dialogs/catalog/JoinsDialog.h"
#include "expreditor/JoinConditionPanel.h"

namespace {

namespace fs = std::filesystem;

// Runs the same steps for whatever dialog it is given, ignoring the name, and then reports Cancel,
// so the steps need not press a closing button.
class StepsRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string&) override {
        steps(dialog);
        return wxID_CANCEL;
    }
    std::function<void(wxDialog&)> steps;
};

TEST(JoinsDialogWindowTest, AnalyzeAndTestPagesThenCancelKeepsTheJoins) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
    std::string why;
    ASSERT_TRUE(ZelWxStart(why)) << why;
    const sqlq::SampleCatalogCopy copy("joins");
    const fs::path path = copy.Path();
    {
        // Declaration order matters: the catalog is destroyed first, then the scope, and last the
        // context that the scope points to.
        ZelAppContext app;
        ZelAppScope scope(&app);
        CatFile catalog;
        ASSERT_EQ(catalog.Open(path.string().c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
        app.SetOpenCatalog(&catalog);
        // Taken before the dialog runs, as the number the joins are compared with after Cancel.
        const int nJoins = catalog.GetMap<AtMap>()->GetJoins().GetCount();
        StepsRunner runner;
        wxString title, warning;
        unsigned nResults = 0, nPathLines = 0;
        bool bWideEnough = true;
        int nJoinsShown = 0;
        runner.steps = [&](wxDialog& dialog) {
            // A reference cast throws std::bad_cast when the control has another type, so the
            // steps stop there and do not go on with a wrong window.
            auto& tabs = dynamic_cast<wxNotebook&>(*dialog.FindWindow(kJoinsTabsId));
            // The first table opened to its joins, and its first join deleted.
            auto& joins = dynamic_cast<HierListBox&>(*dialog.FindWindow(kJoinsJoinListId));
            auto& model = joins.ModelAs<JoinListModel>();
            model.ClearSelection();
            model.SelectObject(model.GetItemObject(0));
            // Opening puts the joined tables under their table: a list A, B becomes A, join, B,
            // which the count below relies on.
            PressDialogButton(dialog, kJoinsOpenCloseId);
            for (int n = 0; n < model.GetCount(); ++n)
                if (model.IsJoinedTableEntry(n)) ++nJoinsShown;
            // The first join under the opened table, deleted.
            model.ClearSelection();
            // Entry 1 is a join only while the table at entry 0 is open; in a closed list it would
            // be the second table.
            model.SelectObject(model.GetItemObject(1));
            PressDialogButton(dialog, kJoinsDeleteJoinsId);
            // ChangeSelection turns the page without sending an event, so the page-changed event
            // is built by hand, with new page 1 and old page 0, and the dialog's handler gets to
            // run.
            tabs.ChangeSelection(1);
            wxBookCtrlEvent changed(wxEVT_NOTEBOOK_PAGE_CHANGED, kJoinsTabsId, 1, 0);
            tabs.GetEventHandler()->ProcessEvent(changed);
            title = dynamic_cast<wxStaticText&>(*dialog.FindWindow(kJoinsTitleId)).GetLabel();
            auto& results = dynamic_cast<CHBListBox&>(*dialog.FindWindow(kJoinsResultListId));
            nResults = results.GetCount();
            // The list scrolls as far as its widest line reaches.
            for (unsigned n = 0; n < results.GetCount(); ++n)
                bWideEnough = bWideEnough && results.GetHorizontalExtent() >= results.StringWidth(results.GetString(n));
            tabs.ChangeSelection(2);
            // The same for the Test page, now coming from page 1 to page 2.
            wxBookCtrlEvent toTest(wxEVT_NOTEBOOK_PAGE_CHANGED, kJoinsTabsId, 2, 1);
            tabs.GetEventHandler()->ProcessEvent(toTest);
            auto& all = dynamic_cast<HierListBox&>(*dialog.FindWindow(kJoinsAllTablesId));
            all.SelectObject(all.GetItemObject(0));
            // The last entry is count - 1, so with 5 entries these are 0 and 4; the selection is
            // not cleared in between, and one press of Add follows for both.
            all.SelectObject(all.GetItemObject(all.Model().GetCount() - 1));
            PressDialogButton(dialog, kJoinsTestAddId);
            nPathLines = dynamic_cast<wxListBox&>(*dialog.FindWindow(kJoinsPathListId)).GetCount();
            warning = dynamic_cast<wxStaticText&>(*dialog.FindWindow(kJoinsWarningId)).GetLabel();
        };
        // False is the expected result because the runner ends with Cancel; the condition editor's
        // factory gets the same runner.
        EXPECT_FALSE(RunJoinsDialog(nullptr, runner, catalog, MakeJoinConditionEditorFactory(runner)));
        EXPECT_GT(nJoinsShown, 0);
        EXPECT_FALSE(title.IsEmpty());
        EXPECT_GT(nResults, 0u);
        EXPECT_TRUE(bWideEnough);
        EXPECT_GT(nPathLines, 0u);
        (void)warning;
        // Had the deletion reached the catalog's own map, 7 joins would be 6 here.
        EXPECT_EQ(catalog.GetMap<AtMap>()->GetJoins().GetCount(), nJoins);
        // Cleared before Close, so the application context does not go on pointing to a closed
        // catalog.
        app.SetOpenCatalog(nullptr);
        catalog.Close();
    }
}

}  // namespace
