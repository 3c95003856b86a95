// The list layout editor's window on the virtual X server: the rows of a
// list grouped once (first, column titles, group header, detail, group
// footer, last) at their indents and 24 pixels apart, a click on a row's
// button 0 enabling the detail row's keep button, a header row unchecked
// releasing its repeat button, the tips following the states, and Apply
// writing the states back.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/frame.h>

#include <cstdlib>
#include <memory>

#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/format/ListLayoutWindow.h"
#include "WxToolkit.h"

namespace {

ListLayoutSettings GroupedOnce() {
    ListLayoutSettings settings;
    settings.bFirstShown = settings.bSecondShown = settings.bDetailShown = settings.bLastShown = true;
    settings.headers.push_back({"Region", true, false, true});
    settings.footers.push_back({"Region", false, false, false});
    return settings;
}

TEST(ListLayoutWindowTest, RowsButtonsTipsAndApplyFollowTheEditor) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
    auto* pFrame = new wxFrame(nullptr, wxID_ANY, "list layout", wxDefaultPosition, wxSize(400, 300));
    int nRefills = 0;
    auto* pWindow = new ListLayoutWindow(pFrame, GroupedOnce(), 360, [&nRefills] { ++nRefills; });
    pFrame->Show();
    ZelWxPumpUntil([] { return false; }, 100);

    ASSERT_EQ(pWindow->GetRowCount(), 6u);
    enum { kFirst, kSecond, kHeader, kDetail, kFooter, kLast };
    // The check boxes at the indents, the rows 24 pixels apart.
    EXPECT_EQ(pWindow->GetCheckBox(kFirst)->GetPosition().x, pWindow->GetCheckBox(kSecond)->GetPosition().x);
    EXPECT_EQ(pWindow->GetCheckBox(kHeader)->GetPosition().x, pWindow->GetCheckBox(kSecond)->GetPosition().x + 12);
    EXPECT_EQ(pWindow->GetCheckBox(kDetail)->GetParent()->GetPosition().y, 3 * ListLayoutWindow::kRowHeight);
    EXPECT_TRUE(pWindow->GetCheckBox(kHeader)->GetValue());
    EXPECT_FALSE(pWindow->GetCheckBox(kFooter)->GetValue());
    // The second row has no buttons; the detail row has four.
    EXPECT_EQ(pWindow->GetButton(kSecond, 0), nullptr);
    for (int nIndex : {0, 1, 3, 4}) EXPECT_NE(pWindow->GetButton(kDetail, nIndex), nullptr) << nIndex;

    // The header's repeat button is pressed: its tip says so.
    const wxString pressed = wxString::FromUTF8(ZelGetString(IDS_LIST_LAYOUT_BUTTON_PRESSED));
    EXPECT_TRUE(pWindow->GetButtonTip(kHeader, 2).EndsWith(pressed));
    // Detail button 3 presses; its button 0 goes off until it is released.
    ASSERT_TRUE(pWindow->GetButton(kDetail, 3)->IsEnabled());
    pWindow->ClickButton(kDetail, 3);
    EXPECT_FALSE(pWindow->GetButton(kDetail, 0)->IsEnabled());
    pWindow->ClickButton(kDetail, 3);
    EXPECT_TRUE(pWindow->GetButton(kDetail, 0)->IsEnabled());
    // A page break before the header refills the page's group choice.
    pWindow->ClickButton(kHeader, 0);
    EXPECT_EQ(nRefills, 1);

    // Unchecking the header row releases and disables its repeat button.
    pWindow->GetCheckBox(kHeader)->SetValue(false);
    pWindow->ClickCheckBox(kHeader);
    EXPECT_FALSE(pWindow->GetButton(kHeader, 2)->IsEnabled());
    EXPECT_TRUE(pWindow->GetButton(kHeader, 0)->IsEnabled());

    ListLayoutSettings applied;
    applied.headers.resize(1);
    applied.footers.resize(1);
    pWindow->ApplySettings(applied);
    EXPECT_FALSE(applied.headers[0].bShown);
    EXPECT_FALSE(applied.headers[0].bButton2);
    EXPECT_TRUE(applied.headers[0].bButton0);
    EXPECT_TRUE(applied.bDetailShown);
    pFrame->Destroy();
    ZelWxPumpUntil([] { return false; }, 50);
}

}  // namespace
