// The access page's model over the meta-query of a report's list query:
// the modes lock and restore their options, the number fields keep to
// their bounds, leaving the page asks the sheet to rebuild only after a
// change of mode, and the row limit set on the page limits the rows the
// query returns on SQLite and PostgreSQL.
#include "EngineQueryFixture.h"

#include <string>
#include <vector>

#include "ListMetaQuery.h"
#include "MetaQueryParts.h"
#include "MetaQuerySession.h"
#include "dialogs/query/model/AccessPageModel.h"
#include "dialogs/query/model/QueryEditModel.h"

using namespace sqlq;
using querydlg::AccessPageModel;
using querydlg::QueryEditModel;
namespace AC = querydlg::AccessControl;

namespace {

struct RecordingSheet : querydlg::IAccessPageSheet {
    void OnAccessModeChanged() override { ++nModeChanges; }
    void PostQueryConversion(int nCode) override { posted.push_back(nCode); }
    int nModeChanges = 0;
    std::vector<int> posted;
};

class AccessPageModelTest : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        AddColumn(m_query, "Customers", "Company Name");
        m_pEdit = std::make_unique<QueryEditModel>(m_query);
    }
    void TearDown() override {
        m_pEdit.reset();
        m_query.ClearResult();
        m_query.CloseResult();
        EngineQueryTest::TearDown();
    }
    AccessSettings& Settings() { return m_pEdit->GetMetaQuery().GetAccessSettings(); }
    // Every mode permitted, options 0 to 7 free to switch, limits as given
    // (in place of what the governor reading set).
    void Permit(LONG nMode3Bound, LONG nRowBound, LONG nBlobBound) {
        AccessSettings& s = Settings();
        s = AccessSettings();
        for (int n = 0; n < 4; ++n) s.CatalogOptions().insert(n);
        for (int n = 0; n < 8; ++n) s.LockedOptions().insert(n);
        s.InsertShortLimit(3, nMode3Bound);
        s.InsertLimit(2, nRowBound);
        s.InsertLimit(7, nBlobBound);
    }

    MetaQuerySessionScope m_session;
    AtPowerQuery m_query;
    std::unique_ptr<QueryEditModel> m_pEdit;
    RecordingSheet m_sheet;
};

TEST_P(AccessPageModelTest, ModeThreeLocksOptionsOneAndTwoAndModeZeroRestoresThemFromTheirDefaults) {
    Permit(500, -1, -1);
    AccessSettings& s = Settings();
    s.m_nDataSourceMode = 0;
    s.m_bEntry19Flag = 0;
    s.m_bEntry21Flag = 1;
    s.m_nEntry5ValueCopy = 40;
    s.m_nEntry16Value = 25;
    AccessPageModel page(m_pEdit->GetMetaQuery(), m_sheet, true);
    page.OnInitDialog();
    EXPECT_FALSE(m_pEdit->IsModified());

    page.OnCommand(AC::Mode3);
    EXPECT_TRUE(m_pEdit->IsModified());
    EXPECT_TRUE(page.Control(AC::Mode3).bChecked);
    EXPECT_FALSE(page.Control(AC::Mode0).bChecked);
    for (int nControl : {AC::Option1, AC::Option2}) {
        EXPECT_TRUE(page.Control(nControl).bChecked) << nControl;
        EXPECT_FALSE(page.Control(nControl).bEnabled) << nControl;
    }
    // The row field is the mode-3 value's, and only the mode-3 field edits.
    EXPECT_EQ(page.Control(AC::Option2Value).text, "25");
    EXPECT_FALSE(page.Control(AC::Option2Value).bEnabled);
    EXPECT_TRUE(page.Control(AC::Mode3Value).bEnabled);

    page.OnCommand(AC::Mode0);
    EXPECT_TRUE(page.Control(AC::Option1).bEnabled);
    EXPECT_TRUE(page.Control(AC::Option2).bEnabled);
    EXPECT_FALSE(page.Control(AC::Option1).bChecked);
    EXPECT_TRUE(page.Control(AC::Option2).bChecked);
    EXPECT_EQ(page.Control(AC::Option2Value).text, "40");
    EXPECT_FALSE(page.Control(AC::Mode3Value).bEnabled);

    // Modes 1 and 2 switch option 1 on for good and free option 2.
    page.OnCommand(AC::Mode2);
    EXPECT_TRUE(page.Control(AC::Option1).bChecked);
    EXPECT_FALSE(page.Control(AC::Option1).bEnabled);
    EXPECT_TRUE(page.Control(AC::Option2).bEnabled);
    // Option 2's box inverts its default too: mode 0 then finds it off.
    page.OnCommand(AC::Option2);
    EXPECT_FALSE(page.Control(AC::Option2).bChecked);
    EXPECT_FALSE(page.Control(AC::Option2Value).bEnabled);
    page.OnCommand(AC::Mode0);
    EXPECT_FALSE(page.Control(AC::Option2).bChecked);
}

TEST_P(AccessPageModelTest, NumberFieldsKeepToTheirBounds) {
    Permit(500, 1000, 64);
    AccessPageModel page(m_pEdit->GetMetaQuery(), m_sheet, true);
    page.OnInitDialog();
    struct Case {
        int nField;
        const char* lpszTyped;
        const char* lpszShown;
    };
    // 0 and an empty text give the bound in the row and blob fields, but
    // stand as typed in the mode-3 field (where 0 shows as empty); a
    // negative number exceeds every bound.
    const Case cases[] = {
        {AC::Option2Value, "250", "250"}, {AC::Option2Value, "0", "1000"},  {AC::Option2Value, "", "1000"},
        {AC::Option2Value, "5000", "1000"}, {AC::Option2Value, "-3", "1000"}, {AC::Option7Value, "10", "10"},
        {AC::Option7Value, "0", "64"},    {AC::Option7Value, "-1", "64"},   {AC::Mode3Value, "0", ""},
        {AC::Mode3Value, "499", "499"},   {AC::Mode3Value, "501", "500"},   {AC::Mode3Value, "-2", "500"},
    };
    for (const Case& c : cases) {
        page.OnKillFocus(c.nField, c.lpszTyped);
        EXPECT_EQ(page.Control(c.nField).text, c.lpszShown) << c.nField << " typed '" << c.lpszTyped << "'";
    }
    // The mode-3 field carries the row field with it; the row field its
    // default value (what mode 0 brings back).
    EXPECT_EQ(Settings().m_nEntry5Value, 500);
    page.OnKillFocus(AC::Option2Value, "77");
    EXPECT_EQ(Settings().m_nEntry5ValueCopy, 77);
}

TEST_P(AccessPageModelTest, PermittedModesCatalogAndLeavingThePage) {
    Permit(500, -1, -1);
    Settings().CatalogOptions().erase(2);
    Settings().LockedOptions().erase(6);
    Settings().m_nDataSourceMode = 0;
    {
        // Without an open catalog mode 3 is off whatever the catalog permits.
        AccessPageModel page(m_pEdit->GetMetaQuery(), m_sheet, false);
        page.OnInitDialog();
        EXPECT_FALSE(page.Control(AC::Mode3).bEnabled);
        EXPECT_TRUE(page.Control(AC::Mode1).bEnabled);
        EXPECT_FALSE(page.Control(AC::Mode2).bEnabled);
        EXPECT_FALSE(page.Control(AC::Option6).bEnabled);
        EXPECT_TRUE(page.Control(AC::Option3).bEnabled);
    }
    AccessPageModel page(m_pEdit->GetMetaQuery(), m_sheet, true);
    page.OnInitDialog();
    EXPECT_TRUE(page.Control(AC::Mode3).bEnabled);
    // Leaving without a change of mode, or after going there and back,
    // asks nothing of the sheet.
    page.OnKillActive();
    page.OnCommand(AC::Mode1);
    page.OnCommand(AC::Mode0);
    page.OnKillActive();
    EXPECT_EQ(m_sheet.nModeChanges, 0);
    EXPECT_TRUE(m_sheet.posted.empty());
    page.OnCommand(AC::Mode1);
    page.OnKillActive();
    page.OnKillActive();
    EXPECT_EQ(m_sheet.nModeChanges, 1);
    EXPECT_EQ(m_sheet.posted, std::vector<int>{3});
    // Plain options switch themselves; option 3 refreshes the whole page.
    page.OnCommand(AC::Option0);
    EXPECT_EQ(page.Control(AC::Option0).bChecked, Settings().IsEnabled(0) != 0);
    const bool bBefore = page.Control(AC::Option3).bChecked;
    page.OnCommand(AC::Option3);
    EXPECT_NE(page.Control(AC::Option3).bChecked, bBefore);
}

TEST_P(AccessPageModelTest, TheRowLimitSetOnThePageLimitsTheRowsOfTheQuery) {
    // The settings as the query's governor reading left them.
    {
        AccessPageModel page(m_pEdit->GetMetaQuery(), m_sheet, true);
        page.OnInitDialog();
        if (!page.Control(AC::Option2).bChecked) page.OnCommand(AC::Option2);
        ASSERT_TRUE(page.Control(AC::Option2Value).bEnabled);
        page.OnKillFocus(AC::Option2Value, "3");
        page.OnKillActive();
    }
    EXPECT_EQ(m_pEdit->Apply(), QueryEditModel::Applied::IntoQuery);
    m_pEdit.reset();
    EXPECT_TRUE(m_query.GetLimitRowsOption());
    // The SQL stays the query's; the run stops after three rows.
    EXPECT_EQ(Sql(m_query), "SELECT T1.\"company_name\" AS c1\nFROM \"customers\" T1\n");
    ASSERT_TRUE(m_query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(m_query));
    const EngineRows rows = AllRows(m_query);
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_GT(m_oracle.Rows("SELECT company_name FROM customers").size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Engines, AccessPageModelTest, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
