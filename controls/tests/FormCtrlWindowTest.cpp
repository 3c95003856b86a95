// The form frame's navigation panel in a view: its four buttons follow the
// rows, a move redraws the views, the end found does not.
#include "controls/tests/ControlsWindowTest.h"

#include <wx/frame.h>

#include "controls/FormCtrl.h"

namespace {

// Rows are the keys 1 to 3, so the neighbours are plain arithmetic on the key. Row 1 has nothing
// before it and row 3 nothing after it. In those cases the call returns false and leaves the
// output key untouched.
class ThreeRows : public IFormRowSource {
public:
    bool GetRowBefore(DWORD key, DWORD& before) override {
        if (key <= 1) return false;
        before = key - 1;
        return true;
    }
    bool GetRowAfter(DWORD key, DWORD& after, bool& error) override {
        error = false;
        if (key >= 3) return false;
        after = key + 1;
        return true;
    }
    // The key passed in is ignored: the last row is 3 from wherever the panel stands.
    bool GetLastRow(DWORD, DWORD& last, bool& ranToEnd) override {
        last = 3;
        ranToEnd = true;
        return true;
    }
};

}  // namespace

TEST_F(ControlsWindowTest, TheNavigationPanelFollowsTheRowsAndRedrawsOnAMove) {
    wxFrame view(nullptr, wxID_ANY, "Report");
    ThreeRows rows;
    int redraws = 0;
    auto* pPanel = new FormCtrl(&view, rows, [&] { ++redraws; });
    pPanel->SetRow(1);
    wxWindow* pFirst = view.FindWindow(FormCtrl::kFirstId);
    wxWindow* pNext = view.FindWindow(FormCtrl::kFirstId + 2);
    wxWindow* pLast = view.FindWindow(FormCtrl::kFirstId + 3);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_FALSE(pFirst->IsEnabled());
    EXPECT_TRUE(pNext->IsEnabled());
    pPanel->OnButton(FormCtrl::kFirstId + 3);  // last
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(pNext->IsEnabled());
    EXPECT_FALSE(pLast->IsEnabled());
    EXPECT_TRUE(pFirst->IsEnabled());
    DWORD row = 0;
    EXPECT_TRUE(pPanel->GetCurrentRow(row));
    EXPECT_EQ(row, 3u);
    EXPECT_TRUE(pPanel->IsRestartPending());
    pPanel->ClearRestart();
    pPanel->OnButton(FormCtrl::kFirstId);  // first
    // From row 1 these two moves reach rows 2 and 3. With the jump to the first row that makes
    // three redraws on top of the earlier one, hence 4.
    pPanel->OnButton(FormCtrl::kFirstId + 2);
    pPanel->OnButton(FormCtrl::kFirstId + 2);
    EXPECT_EQ(redraws, 4);
    pPanel->OnButton(FormCtrl::kFirstId + 2);  // past the last row: the end, no redraw
    EXPECT_EQ(redraws, 4);
    EXPECT_FALSE(pNext->IsEnabled());
    pPanel->MoveWindowTo(POINT{200, 100});
    // The panel ends at the given point: 200 - 16 = 184 across and 100 - 64 = 36 down.
    EXPECT_EQ(pPanel->GetRect(), wxRect(184, 36, 16, 64));
    EXPECT_FALSE(pPanel->IsDetached());
}
