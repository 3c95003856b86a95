// The Governor page without a window: limits typed and left (the checks
// against the parent's limits and between a warning and its maximum),
// permissions and rights never looser than the parent's, and a row limit
// set on the page ending a query run on SQLite and PostgreSQL.
#include "EngineQueryFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog/admin/AtGovernor.h"
#include "catalog/admin/AtUserProfile.h"
#include "dialogs/catalog/model/GovernorPage.h"

namespace {

using namespace catdlg;

class GovernorPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_parent = std::make_unique<AtUserProfile>("Parent", nullptr);
        m_pChild = new AtUserProfile("Child", nullptr);
        ASSERT_TRUE(m_parent->AddChildProfile(m_pChild));
    }
    // The child on the page after the parent's governor was set.
    void LoadChild() { m_page.Load(m_pChild); }
    AtGovernor& Parent() { return m_parent->GetGovernor(); }

    std::unique_ptr<AtUserProfile> m_parent;
    AtUserProfile* m_pChild = nullptr;  // owned by the parent
    GovernorPageModel m_page;
};

TEST_F(GovernorPageTest, LimitFieldsTakeOnlyNumbersWithinTheFieldAndTheParent) {
    struct Case {
        const char* lpszName;
        int nControl;
        const char* lpszText;
        DWORD dwParentLimit;  // rows or tables, 0 for none
        LimitCheck want;
        const char* lpszShownAfter;
    };
    const Case cases[] = {
        {"a row limit", kGovRowsMax, "1000", 0, LimitCheck::Stored, "1000"},
        {"an empty field is no limit", kGovRowsMax, "", 0, LimitCheck::Stored, ""},
        {"a typed 0 is refused", kGovRowsMax, "0", 0, LimitCheck::Refused, ""},
        {"text that is no number", kGovRowsMax, "12a", 0, LimitCheck::Refused, ""},
        {"beyond 32 bits", kGovRowsMax, "4294967296", 0, LimitCheck::Refused, ""},
        {"above the parent's limit", kGovRowsMax, "1001", 1000, LimitCheck::Refused, "1000"},
        {"no limit under a parent's limit", kGovRowsMax, "", 1000, LimitCheck::Refused, "1000"},
        {"within the parent's limit", kGovRowsMax, "999", 1000, LimitCheck::Stored, "999"},
        // A table limit is never cut to its low 16 bits (70000 would read
        // as 4464).
        {"a table limit beyond 16 bits", kGovTablesMax, "70000", 0, LimitCheck::Refused, ""},
        {"a table limit", kGovTablesMax, "12", 0, LimitCheck::Stored, "12"},
        {"the largest text blob limit", kGovTextBlobMax, "65534", 0, LimitCheck::Stored, "65534"},
        {"a text blob limit that reads as no limit", kGovTextBlobMax, "70000", 0, LimitCheck::Refused, ""},
        {"a text blob limit of 0 characters", kGovTextBlobMax, " 0 ", 0, LimitCheck::Stored, "0"},
    };
    for (const Case& c : cases) {
        SetUp();
        Parent().SetMaxRowsRetrieved(c.dwParentLimit);
        m_pChild->GetGovernor() = AtGovernor();
        m_pChild->GetGovernor().SetMaxRowsRetrieved(c.dwParentLimit);
        LoadChild();
        EXPECT_EQ(m_page.ValidateField(c.nControl, c.lpszText, 0), c.want) << c.lpszName;
        EXPECT_EQ(m_page.LimitText(c.nControl), c.lpszShownAfter) << c.lpszName;
    }
}

TEST_F(GovernorPageTest, AWarningAndItsMaximumAreCheckedAgainstEachOtherUnlessTheFocusMovesBetweenThem) {
    LoadChild();
    ASSERT_EQ(m_page.ValidateField(kGovRowsMax, "100", 0), LimitCheck::Stored);
    EXPECT_EQ(m_page.ValidateField(kGovRowsWarn, "500", 0), LimitCheck::Refused);
    EXPECT_EQ(m_page.LimitText(kGovRowsWarn), "");
    // On the way to the maximum the pair may be inconsistent for a while.
    EXPECT_EQ(m_page.ValidateField(kGovRowsWarn, "500", kGovRowsMax), LimitCheck::Stored);
    // A maximum below its warning is stored, and the focus goes back to
    // the warning.
    EXPECT_EQ(m_page.ValidateField(kGovRowsMax, "100", 0), LimitCheck::StoredFocusToWarning);
    EXPECT_EQ(m_pChild->GetGovernor().GetMaxRowsRetrieved(), 100u);
    EXPECT_EQ(m_page.ValidateField(kGovRowsMax, "600", 0), LimitCheck::Stored);
}

TEST_F(GovernorPageTest, PermissionsAndRightsAreNeverLooserThanTheParents) {
    Parent().SetOuterJoinPermission(AT_PERMISSION_WARN);
    Parent().SetCanDirectEnterSQL(FALSE);
    Parent().SetMaxTextBlobCharacters(200);
    m_parent->PropagateToChildren();
    LoadChild();
    EXPECT_EQ(m_page.PermissionChoices(kGovOuterJoin), (std::vector<int>{1, 2}));
    EXPECT_EQ(m_page.PermissionChoices(kGovSelectDistinct), (std::vector<int>{0, 1, 2}));
    m_page.SetPermission(kGovOuterJoin, AT_PERMISSION_ALLOWED);
    EXPECT_EQ(m_page.Permission(kGovOuterJoin), AT_PERMISSION_WARN);
    EXPECT_FALSE(m_page.RightEnabled(kGovDirectSql));
    m_page.SetRight(kGovDirectSql, true);
    EXPECT_FALSE(m_page.Right(kGovDirectSql));
    // Under a parent's text blob limit the field takes no more, nor none.
    EXPECT_EQ(m_page.ValidateField(kGovTextBlobMax, "201", 0), LimitCheck::Refused);
    EXPECT_EQ(m_page.ValidateField(kGovTextBlobMax, "", 0), LimitCheck::Refused);
    EXPECT_EQ(m_page.ValidateField(kGovTextBlobMax, "150", 0), LimitCheck::Stored);

    // Report creation off switches folder changes off and disables them.
    ASSERT_TRUE(m_page.Right(kGovChangeFolders));
    m_page.SetRight(kGovCreateReports, false);
    EXPECT_FALSE(m_page.Right(kGovChangeFolders));
    EXPECT_FALSE(m_page.RightEnabled(kGovChangeFolders));
}

// A row limit set on the page for the logged-on class ends a query's run.
class GovernorPageRun : public sqlq::EngineQueryTest {};

TEST_P(GovernorPageRun, ARowLimitSetOnThePageEndsTheQuerysFetch) {
    GovernorPageModel page;
    page.Load(m_catalog.GetCatalogAdmin()->GetActiveProfile());
    ASSERT_EQ(page.ValidateField(kGovRowsMax, "7", 0), LimitCheck::Stored);
    AtPowerQuery query;
    query.SetOptionB(1);
    AtQCol* pProduct = AddColumn(query, "Products", "Product Name");
    AtQCol* pQuantity = AddColumn(query, "Order Lines", "Quantity");
    query.SetColumnSort(pProduct, 1, 1);
    query.SetColumnSort(pQuantity, 2, 1);
    ASSERT_TRUE(query.Execute(FALSE, TRUE));
    DWORD dwLast = 0;
    query.FetchAllRows(dwLast);
    EXPECT_EQ(query.GetFetchedRowCount(), 7u);
    page.ValidateField(kGovRowsMax, "", 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, GovernorPageRun, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
