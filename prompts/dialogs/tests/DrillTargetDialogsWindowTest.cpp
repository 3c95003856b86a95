// The drill-through target dialogs on the virtual X server: a target added
// to a column through the customizing dialog and its target editor (a file
// of another kind refused first), kept in the frame's targets on OK and not
// on Cancel.
#include <gtest/gtest.h>

#include <wx/checklst.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WxToolkit.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "platform/wxui/tests/RealInput.h"
#include "prompts/dialogs/DrillTargetDialogs.h"
#include "prompts/dialogs/tests/PromptDialogDoubles.h"
#include "prompts/drill/DrillDownPath.h"
#include "prompts/drill/DrillTargetEditModel.h"
#include "prompts/drill/ReportColumn.h"
#include "controls/PlainLists.h"
#include "platform/wxui/tests/RealInput.h"

namespace fs = std::filesystem;

namespace {

using prompt_dialogs_test::AnsweringRunner;
using prompt_dialogs_test::Press;
using prompt_dialogs_test::RecordingPresenter;

// Target files are query definitions or reports of no readable kind: every
// existing file of the two extensions is a valid target with no columns.
class PlainEnvironment : public IDrillTargetEnvironment {
public:
    CString GetReportFolder() const override { return m_folder; }
    void SetReportFolder(const CString& folder) override { m_folder = folder; }
    CString GetActiveReportDirectory() const override { return m_folder; }
    CString GetActiveReportPath() const override { return CString(); }
    BOOL LocateReportFile(const CString&, const CString&, CString&) override { return FALSE; }
    int ReadReportHeader(const CString&, ReportHeader&) override { return 3; }
    BOOL IsCompatibleCatalogStamp(const CTime&) const override { return TRUE; }
    BOOL ReadReportColumns(const CString&, CObList&) override { return FALSE; }
    CString m_folder;
};



class DrillTargetDialogsWindowTest : public prompt_dialogs_test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        m_folder = fs::temp_directory_path() / ("zel-drill-targets-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        std::ofstream(m_folder / "target.zmr") << "x";
        m_env.m_folder = m_folder.string().c_str();
        DrillColumnChoice region;
        region.name = "Region";
        region.dataType = 3;
        DrillColumnChoice year;
        year.name = "Year";
        year.dataType = 2;
        m_columns = {region, year};
    }
    void TearDown() override {
        WindowTest::TearDown();
        ReleaseDrillPaths(m_framePaths);
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    // The customizing dialog adds a target to Region; true when it ended OK.
    bool AddTarget(bool bConfirm) {
        m_runner.handlers["drill-customize"] = [&, bConfirm](wxDialog& dialog) {
            Press(dialog, ID_DRILL_CUSTOMIZE_ADD);
            if (!bConfirm) return static_cast<int>(wxID_CANCEL);
            Press(dialog, wxID_OK);
            return dialog.GetReturnCode();
        };
        m_runner.handlers["drill-target"] = [&](wxDialog& dialog) {
            auto* pPath = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ID_DRILL_TARGET_PATH));
            auto* pColumns = dynamic_cast<OwnerDrawCheckListBox*>(dialog.FindWindow(ID_DRILL_TARGET_COLUMNS));
            EXPECT_NE(pColumns, nullptr);
            if (pColumns == nullptr) return static_cast<int>(wxID_CANCEL);
            EXPECT_EQ(pColumns->GetEntryCount(), 2);
            // The check box of the first column clicked by the user flips it.
            dialog.Show();
            ZelWxPumpUntil([&] { return dialog.IsShownOnScreen(); }, 30000);
            ZelWxPump(150);
            const bool bBefore = pColumns->IsChecked(0);
            const wxRect first = pColumns->GetItemRect(0);
            realinput::ClickAt(*pColumns, wxPoint(first.x + first.height / 2, first.y + first.height / 2));
            EXPECT_NE(pColumns->IsChecked(0), bBefore);
            ZelWxPump(600);  // not a double click
            realinput::ClickAt(*pColumns, wxPoint(first.x + first.height / 2, first.y + first.height / 2));
            EXPECT_EQ(pColumns->IsChecked(0), bBefore);
            dialog.Hide();
            // Another kind of file is refused and the dialog stays.
            pPath->SetValue(wxString::FromUTF8((m_folder / "target.txt").string()));
            Press(dialog, wxID_OK);
            EXPECT_NE(dialog.GetReturnCode(), wxID_OK);
            pPath->SetValue(wxString::FromUTF8((m_folder / "target.zmr").string()));
            Press(dialog, wxID_OK);
            return dialog.GetReturnCode();
        };
        DrillCustomizeModel model(m_env, "sales.zmr", m_framePaths, m_columns, "Region");
        DesktopDrillTargetDialogs dialogs(m_runner, [] { return static_cast<wxWindow*>(nullptr); });
        return dialogs.RunCustomize(model, "sales.zmr") == IDOK;
    }

    fs::path m_folder;
    PlainEnvironment m_env;
    std::vector<DrillColumnChoice> m_columns;
    CObList m_framePaths;
    AnsweringRunner m_runner;
    RecordingPresenter m_presenter;
    ZelScopedMessagePresenter m_presenterScope{&m_presenter};
};

TEST_F(DrillTargetDialogsWindowTest, ATargetAddedToAColumnIsKeptOnOkOnly) {
    EXPECT_FALSE(AddTarget(false));
    EXPECT_EQ(m_framePaths.GetCount(), 0);

    m_presenter.shown.clear();
    ASSERT_TRUE(AddTarget(true));
    EXPECT_EQ(m_runner.asked, (std::vector<std::string>{"drill-customize", "drill-target", "drill-customize",
                                                        "drill-target"}));
    ASSERT_FALSE(m_presenter.shown.empty());  // the file of another kind was told
    ASSERT_EQ(m_framePaths.GetCount(), 1);
    auto* pPath = static_cast<DrillDownPath*>(m_framePaths.GetHead());
    EXPECT_EQ(fs::path(pPath->GetTargetPath().GetString()), m_folder / "target.zmr");
}

// The tree item of the label under the parent.
wxTreeItemId ChildItem(wxTreeCtrl& tree, const wxTreeItemId& parent, const wxString& label) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(parent, cookie); item.IsOk(); item = tree.GetNextChild(parent, cookie))
        if (tree.GetItemText(item) == label) return item;
    return wxTreeItemId();
}

// Region drills to a, b and c (in that order). c dragged with the mouse
// onto the upper half of a goes first; a dragged onto the column Year,
// whose targets it may not join, is refused with a beep. OK keeps the new
// order.
TEST_F(DrillTargetDialogsWindowTest, ATargetDraggedAmongItsColumnsTargetsTakesItsNewPlace) {
    for (const char* lpszName : {"a.zmr", "b.zmr", "c.zmr"}) {
        auto* pPath = new DrillDownPath;
        pPath->SetTargetPath((m_folder / lpszName).string().c_str());
        pPath->SetDrillColumn(new ReportColumn(CatListID(), "Region", 3));
        m_framePaths.AddTail(pPath);
    }
    int nBeepsAtRefusal = -1;
    std::vector<std::string> shown;
    m_runner.handlers["drill-customize"] = [&](wxDialog& dialog) {
        dialog.Show();
        ZelWxPumpUntil([] { return false; }, 300);
        auto& tree = dynamic_cast<wxTreeCtrl&>(*dialog.FindWindow(ID_DRILL_CUSTOMIZE_TREE));
        const wxTreeItemId region = ChildItem(tree, tree.GetRootItem(), "Region");
        EXPECT_TRUE(region.IsOk());
        auto rowOf = [&](const wxTreeItemId& item, int nEighths) {
            wxRect rect;
            EXPECT_TRUE(tree.GetBoundingRect(item, rect, true));
            return wxPoint(rect.GetX() + rect.GetWidth() / 2, rect.GetY() + rect.GetHeight() * nEighths / 8);
        };
        // The target is chosen, then dragged.
        const wxTreeItemId c = ChildItem(tree, region, "c.zmr");
        realinput::ClickAt(tree, rowOf(c, 4));
        realinput::Drag(tree, rowOf(c, 4), tree, rowOf(ChildItem(tree, region, "a.zmr"), 2));
        ZelWxPumpUntil([] { return false; }, 300);
        const wxTreeItemId regionNow = ChildItem(tree, tree.GetRootItem(), "Region");
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree.GetFirstChild(regionNow, cookie); item.IsOk(); item = tree.GetNextChild(regionNow, cookie))
            shown.push_back(tree.GetItemText(item).utf8_string());
        // Onto another column: refused.
        const int nBeeps = m_beeps;
        const wxTreeItemId a = ChildItem(tree, regionNow, "a.zmr");
        realinput::ClickAt(tree, rowOf(a, 4));
        realinput::Drag(tree, rowOf(a, 4), tree, rowOf(ChildItem(tree, tree.GetRootItem(), "Year"), 4));
        ZelWxPumpUntil([] { return false; }, 300);
        nBeepsAtRefusal = m_beeps - nBeeps;
        Press(dialog, wxID_OK);
        dialog.Hide();
        return dialog.GetReturnCode();
    };
    DrillCustomizeModel model(m_env, "sales.zmr", m_framePaths, m_columns, "Region");
    DesktopDrillTargetDialogs dialogs(m_runner, [] { return static_cast<wxWindow*>(nullptr); });
    ASSERT_EQ(dialogs.RunCustomize(model, "sales.zmr"), IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{"c.zmr", "a.zmr", "b.zmr"}));
    EXPECT_EQ(nBeepsAtRefusal, 1);
    std::vector<std::string> kept;
    for (POSITION pos = m_framePaths.GetHeadPosition(); pos != nullptr;)
        kept.push_back(fs::path(static_cast<DrillDownPath*>(m_framePaths.GetNext(pos))->GetTargetPath().GetString()).filename().string());
    EXPECT_EQ(kept, (std::vector<std::string>{"c.zmr", "a.zmr", "b.zmr"}));
}

}  // namespace
