// The catalog contents report: its sections and switches, what the active
// user class may not see, the layout of join conditions and governor
// numbers, the creation date, and writing the file.
#include "catalog/testsupport/CatalogTestSupport.h"

#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/model/AtDbCol.h"
#include "AtExpr.h"
#include "catalog/model/AtFolder.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/report/CatalogContentsReport.h"
#include "ExprTokenIds.h"
#include "ZelService.h"
#include "ZelSupport.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using zeltest::ReadFileText;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
// Expected texts are built from the same string numbers the report uses, so rewording a resource
// does not break the tests.
std::string S(UINT nId) { return ZelGetString(nId); }

// Each test starts from one catalog on disk: a table tree with ORDERS and CUSTOMERS, one join
// between them, the folders Sales, Secret and Inner nested in that order, and the creator class
// with the class User below it. The creator is active unless a test changes that.
class CatalogContentsReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.Ok());
        ASSERT_TRUE(m_file.Create((m_folder + "/sales.cat").c_str()));
        // 4 July 2001, 12:00 UTC.
        m_file.SetCreateTime(CTime(994248000));

        m_tree = std::make_unique<SampleTree>();
        // The file takes over the root here. The sample tree keeps plain pointers to its tables
        // and columns, which the tests go on using while the file holds the root.
        m_file.SetRoot(m_tree->root.release());

        auto* pMap = new AtMap;
        m_pJoin = pMap->NewJoin(m_tree->orders, m_tree->customers);
        // The first conjunct of the join. Each further AddComparison adds one more, joined by "
        // and " in the expression text.
        m_pJoin->AddComparison(m_tree->orderId, m_tree->customerId, TokId::Equal);
        m_file.SetMap(pMap);

        m_pList = new AtCatList;
        m_pList->SetTimeStamp(CTime(1000));
        // Added through the folders, so that each gets an identifier.
        m_pSales = new AtFolder(nullptr, "Sales", 0);
        m_pList->AddChild(m_pSales);
        m_pSecret = new AtFolder(nullptr, "Secret", 0);
        m_pSales->AddChild(m_pSecret);
        m_pSecret->AddChild(new AtFolder(nullptr, "Inner", 0));
        m_file.SetCatList(m_pList);

        m_pAdmin = new AtCatalogAdmin;
        ASSERT_TRUE(m_pAdmin->CreateDefaultProfiles(2));
        m_file.SetCatalogAdmin(m_pAdmin);
        m_pCreator = m_pAdmin->GetCreatorProfile();
        ASSERT_NE(m_pCreator, nullptr);
        // The report binds the active class in its constructor, so a class has to be active before
        // Build is called, and a test that switches classes must do so first.
        ASSERT_TRUE(m_pAdmin->SetActiveProfile(AtCatalogAdmin::CreatorName(), ""));
    }
    void TearDown() override {
        m_file.Close();
    }
    std::string Build(const CcrOptions& options = CcrOptions()) {
        // A new report for each call picks up the class that is active at that moment, not the one
        // from SetUp.
        CatalogContentsReport report(&m_file);
        report.SetOptions(options);
        return report.BuildText();
    }

    // Declared first because m_folder is initialized from it, and because it is then destroyed
    // last, after the catalog file that lies inside the folder.
    zeltest::TempFolder m_temp{"catreport"};
    std::string m_folder = m_temp.Path();
    ZelRecordingPresenter m_presenter;
    ZelScopedMessagePresenter m_scope{&m_presenter};
    CatFile m_file;
    std::unique_ptr<SampleTree> m_tree;
    AtPath* m_pJoin = nullptr;
    AtCatList* m_pList = nullptr;
    AtFolder* m_pSales = nullptr;
    AtFolder* m_pSecret = nullptr;
    AtCatalogAdmin* m_pAdmin = nullptr;
    AtUserProfile* m_pCreator = nullptr;
};

TEST_F(CatalogContentsReportTest, AllSectionsInOrder) {
    const std::string text = Build();
    // The line ends on both sides make the heading match only as a whole line without indentation,
    // not as part of a name or another label.
    const size_t nTables = text.find("\r\n" + S(IDS_CCR_TABLES) + "\r\n");
    const size_t nFolders = text.find("\r\n" + S(IDS_CCR_FOLDERS) + "\r\n");
    const size_t nJoins = text.find("\r\n" + S(IDS_CCR_JOINS) + "\r\n");
    const size_t nClasses = text.find("\r\n" + S(IDS_CCR_USER_CLASSES) + "\r\n");
    ASSERT_NE(nTables, std::string::npos);
    ASSERT_NE(nFolders, std::string::npos);
    ASSERT_NE(nJoins, std::string::npos);
    ASSERT_NE(nClasses, std::string::npos);
    EXPECT_LT(nTables, nFolders);
    EXPECT_LT(nFolders, nJoins);
    EXPECT_LT(nJoins, nClasses);
    // Searching backwards from position 0 can match only at position 0, so this tests how the text
    // begins without scanning the rest.
    EXPECT_EQ(text.rfind("\t\t\t\t\t\t", 0), 0u) << "the product line is indented by six tabs";
    EXPECT_TRUE(Contains(text, "\t" + S(IDS_CCR_CATALOG_PATH) + m_folder + "/sales.cat\r\n"));
    // Levels and tables nest one tab deeper each.
    EXPECT_TRUE(Contains(text, "\t" + S(IDS_CCR_LEVEL_CATALOG) + "NORTH\r\n\t\t" + S(IDS_CCR_LEVEL_SCHEMA) +
                                   "SALES\r\n\t\t\t" + S(IDS_CCR_TABLE) + "ORDERS\r\n\t\t\t\t" +
                                   S(IDS_CCR_COLUMN) + "ID\r\n"));
    EXPECT_TRUE(Contains(text, "\t" + S(IDS_CCR_FOLDER) + "Sales\r\n\t\t" + S(IDS_CCR_FOLDER) +
                                   "Secret\r\n\t\t\t" + S(IDS_CCR_FOLDER) + "Inner\r\n"));
    // The creator and the class below it, with its path of names.
    EXPECT_TRUE(Contains(text, "\t" + S(IDS_CCR_USER_CLASS) + AtCatalogAdmin::CreatorName().Str() + "\r\n"));
    // A class is written with the names on the way down from the active class, joined by " :: ".
    // The creator, being active here, is the first name.
    EXPECT_TRUE(
        Contains(text, "\t" + S(IDS_CCR_USER_CLASS) + AtCatalogAdmin::CreatorName().Str() + " :: User\r\n"));
    // The security string of a definition is never written.
    EXPECT_TRUE(Contains(text, "\t" + S(IDS_CCR_DB_CONNECTION) + "phys\r\n"));
    EXPECT_FALSE(Contains(text, "sec\r\n"));
}

TEST_F(CatalogContentsReportTest, SwitchesOffLeaveHeaderAndDatabases) {
    CcrOptions off;
    off.bJoins = off.bTables = off.bFolders = off.bUserClasses = FALSE;
    const std::string text = Build(off);
    // The name and code of the database have no switch of their own and stay when all four
    // sections are off.
    EXPECT_TRUE(Contains(text, S(IDS_CCR_DB_NAME) + "SALESDB\r\n"));
    EXPECT_TRUE(Contains(text, S(IDS_CCR_DB_CODE) + "DB\r\n"));
    // The label of a single table is in the list as well as the headings, so the table lines
    // themselves must be gone and not just the title above them.
    for (UINT nId : {IDS_CCR_TABLES, IDS_CCR_FOLDERS, IDS_CCR_JOINS, IDS_CCR_USER_CLASSES, IDS_CCR_TABLE})
        EXPECT_FALSE(Contains(text, S(nId))) << nId;
}

TEST_F(CatalogContentsReportTest, CreationDateInUtc) {
    // The fixture's 994248000 seconds are 11507.5 days of 86400 seconds, which is noon. Day 11507
    // after Thursday, 1 January 1970 is 1643 weeks and 6 days later, a Wednesday. The three line
    // ends are the end of the date line and two blank lines.
    EXPECT_TRUE(Contains(Build(), "\t" + S(IDS_CCR_CREATED) + "Wednesday, July 04, 2001\r\n\r\n\r\n"));
}

TEST_F(CatalogContentsReportTest, DeniedFolderTableAndJoinAreLeftOut) {
    AtUserProfile* pUser = m_pAdmin->FindUserProfile("User");
    ASSERT_NE(pUser, nullptr);
    // Denied on the parent class: the child class inherits the denial.
    m_pCreator->SetNodePermitted(m_pSecret, FALSE);
    // The table is denied on the class itself while the folder was denied on its parent, so one
    // report covers both the direct and the inherited case.
    pUser->SetMetaPermitted(m_tree->customers, FALSE);
    ASSERT_TRUE(m_pAdmin->SetActiveProfile("User", ""));
    const std::string text = Build();
    EXPECT_TRUE(Contains(text, S(IDS_CCR_FOLDER) + "Sales\r\n"));
    EXPECT_FALSE(Contains(text, "Secret"));
    // Inner was never denied itself. It is missing because a denied folder takes everything below
    // it out of the report.
    EXPECT_FALSE(Contains(text, "Inner"));
    EXPECT_TRUE(Contains(text, S(IDS_CCR_TABLE) + "ORDERS"));
    // Checked over the whole text, so it covers the join section too: the heading of the only join
    // would read "ORDERS - CUSTOMERS".
    EXPECT_FALSE(Contains(text, "CUSTOMERS"));
    // The class section starts at the active class.
    EXPECT_TRUE(Contains(text, "\t" + S(IDS_CCR_USER_CLASS) + "User\r\n"));
    // The path of names begins at the active class, so even the line for User must not start with
    // the creator's name.
    EXPECT_FALSE(Contains(text, S(IDS_CCR_USER_CLASS) + AtCatalogAdmin::CreatorName().Str()));
}

TEST_F(CatalogContentsReportTest, JoinConditionOneLinePerConjunct) {
    // Together with the comparison from SetUp this and the next line give three conjuncts, the
    // fewest that show a middle one as well as a first and a last.
    m_pJoin->AddComparison(m_tree->price, m_tree->name, TokId::Equal);
    m_pJoin->AddComparison(m_tree->orderId, m_tree->name, TokId::Equal);
    m_pJoin->SetJoinType(AT_JOIN_OUTER_1);
    CString condition;
    // The expected lines are cut from the join's own text, so the test fixes the layout only and
    // not how a comparison is worded.
    m_pJoin->GetExpressionText(condition);
    const std::string full = condition.Str();
    const size_t nFirst = full.find(" and ");
    const size_t nSecond = full.find(" and ", nFirst + 1);
    ASSERT_NE(nSecond, std::string::npos) << full;
    // Both positions point at the blank before "and". With "a = b and c = d and e = f" they are 5
    // and 15: the first piece is "a = b", the second starts at 6 and is 15 - 5 - 1 = 9 long, "and
    // c = d", and the last is "and e = f". The first line has one tab, the others two, and a blank
    // line ends the join.
    const std::string expected =
        "\tORDERS - CUSTOMERS : " + S(IDS_CCR_JOIN_OUTER_1) + "\r\n\t" + full.substr(0, nFirst) + "\r\n\t\t" +
        full.substr(nFirst + 1, nSecond - nFirst - 1) + "\r\n\t\t" + full.substr(nSecond + 1) + "\r\n\r\n";
    EXPECT_TRUE(Contains(Build(), expected)) << Build();
}

TEST_F(CatalogContentsReportTest, GovernorNumbersAndZeroLimits) {
    m_pCreator->GetGovernor().SetMaxRowsRetrieved(5000);
    // A limit of 0 keeps its line in the report but without a number, so the label is followed
    // directly by the line end.
    m_pCreator->GetGovernor().SetRowsRetrievedWarnAfter(0);
    m_pCreator->GetGovernor().SetMaxQueryExecutionTime(2);
    const std::string text = Build();
    // Warning and limit stand one below the other at four tabs; only the limit was given a value.
    EXPECT_TRUE(Contains(text, S(IDS_CCR_ROWS) + "\r\n\t\t\t\t" + S(IDS_CCR_WARNING_AT) + "\r\n\t\t\t\t" +
                                   S(IDS_CCR_LIMIT) + "5000\r\n"));
    // Minutes stored, seconds reported; the last line of the block ends
    // with a blank line.
    EXPECT_TRUE(Contains(text, S(IDS_CCR_QUERY_TIME) + "\r\n\t\t\t\t" + S(IDS_CCR_WARNING_AT) +
                                   "\r\n\t\t\t\t" + S(IDS_CCR_LIMIT) + "120\r\n\r\n"));
}

TEST_F(CatalogContentsReportTest, ColumnItemNamesItsQualifiedColumn) {
    // The item is built over the table's real column, and that is where the report finds the
    // catalog, schema and table names it puts in brackets.
    auto* pItem = new AtExpr(new AtDbCol(m_tree->price, nullptr, "Price", 0, FALSE, FALSE, FALSE), nullptr, "Price", 0);
    // Items sit in the folder's list as the folder tree holds them.
    m_pSales->GetChildren().AddTail(pItem);
    // Two tabs, because the item lies inside Sales, which has one. Two blanks part the item's name
    // from the column, and each part of the column's name has its own quotes.
    EXPECT_TRUE(Contains(
        Build(), "\t\t" + S(IDS_CCR_COLUMN) + "Price  (\"NORTH\".\"SALES\".\"ORDERS\".\"PRICE\")\r\n"));
}

TEST_F(CatalogContentsReportTest, WriteReplacesTheFileWhole) {
    const std::string path = m_folder + "/report.txt";
    {
        // The unnamed stream is closed at the end of this statement, so the old text is on disk
        // before the report is written.
        std::ofstream(path) << "an older and much longer report that must not survive in part";
    }
    CatalogContentsReport report(&m_file);
    ASSERT_TRUE(report.Write(path.c_str()));
    // Building again after Write must give the same text. If the report did not start afresh each
    // time, the second text would hold everything twice.
    EXPECT_EQ(ReadFileText(path), report.BuildText());
    EXPECT_TRUE(m_presenter.Boxes().empty());
    // Nothing but the report is left in the folder.
    int nFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
        (void)entry;
        ++nFiles;
    }
    // A temporary file left beside the target would be counted as a third.
    EXPECT_EQ(nFiles, 2);  // the catalog and the report
}

TEST_F(CatalogContentsReportTest, FileThatCannotBeCreatedGivesAMessage) {
    // A missing parent folder makes creating the file fail whatever rights the test runs with.
    const std::string path = m_folder + "/missing-folder/report.txt";
    CatalogContentsReport report(&m_file);
    EXPECT_FALSE(report.Write(path.c_str()));
    // Stops the test unless there is exactly one message, since the next line reads the first
    // entry.
    ASSERT_EQ(m_presenter.Boxes().size(), 1u);
    EXPECT_TRUE(Contains(m_presenter.Boxes()[0].text, path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// An empty path plays the user who cancels. Otherwise the dialog answers the path and switches one
// section off, so a test can see whether the changed options reach the report.
class TestSaveDialog : public ICcrSaveDialog {
public:
    BOOL AskForFile(const CatalogContentsReport&, CString& rPath, CcrOptions& rOptions) override {
        if (m_path.empty()) return FALSE;
        rPath = m_path.c_str();
        rOptions.bUserClasses = FALSE;
        return TRUE;
    }
    std::string m_path;
};

TEST_F(CatalogContentsReportTest, InteractiveWriteAsksForFileAndSections) {
    // Without a save dialog installed the report fails loudly and writes nothing.
    {
        ZelServiceScope<ICcrSaveDialog> none(nullptr);
        CatalogContentsReport report(&m_file);
        // The error comes before any file is touched, which the next line checks at the path the
        // headless dialog would have chosen.
        EXPECT_THROW(report.WriteInteractive(), ZelNotBuiltException);
        EXPECT_FALSE(std::filesystem::exists(m_folder + "/sales.txt"));
    }
    // Headless: beside the catalog, with the extension ".txt".
    {
        // Declared before the scope that installs it, so it is still alive when the scope ends.
        HeadlessCcrSaveDialog headless;
        ZelServiceScope<ICcrSaveDialog> installed(&headless);
        CatalogContentsReport report(&m_file);
        ASSERT_TRUE(report.WriteInteractive());
        EXPECT_TRUE(std::filesystem::exists(m_folder + "/sales.txt"));
    }
    TestSaveDialog dialog;
    // The dialog before this one is kept so that it can be put back.
    ICcrSaveDialog* pPrevious = SetCcrSaveDialog(&dialog);
    {
        CatalogContentsReport report(&m_file);
        EXPECT_FALSE(report.WriteInteractive());  // cancelled
        // The same report is used again after the cancel, which must leave it able to write.
        dialog.m_path = m_folder + "/chosen.txt";
        ASSERT_TRUE(report.WriteInteractive());
        EXPECT_FALSE(Contains(ReadFileText(dialog.m_path), S(IDS_CCR_USER_CLASSES)));
    }
    // The installed dialog is not owned and this one is a local variable, so it has to be taken
    // out before the test returns.
    SetCcrSaveDialog(pPrevious);
}

}  // namespace
