// Distributed catalogs: the master check when a copy opens, and making a
// distributed copy of the open catalog.
#include "SessionTestSupport.h"

#include <filesystem>

#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"

namespace apptest {
namespace {

using DistributedCatalogTest = CatalogSessionTest;

// The No round runs first, so the session still has no catalog open when the Yes round tries the
// same copy. Both rounds queue the same logon, so one left unused by the first would serve the
// second equally well.
TEST_F(DistributedCatalogTest, AReadOnlyCopyWithAutomaticUpdateAsksWhetherToOpenIt) {
    const std::string master = MakeClassCatalog("master.zmc");
    const std::string copy = MakeDistributedCopy(master, "copy.zmc", true);
    // Another holder keeps the copy for writing: the session opens it
    // read-only.
    CatFile holder;
    // Asserted because everything below depends on the copy being held; without that the session
    // could open it for writing and no question would come.
    ASSERT_EQ(holder.Open(copy.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        // Emptied each round so that asked[0] below is this round's first prompt and not the one
        // from the round before.
        m_ui.asked.clear();
        m_ui.messageAnswers.push_back(answer);
        m_ui.logonAnswers.push_back(Logon("Analyst", kAnalystPassword));
        EXPECT_EQ(m_session->OpenCatalogFile(copy.c_str(), FALSE, TRUE) != FALSE, answer == IDYES);
        // Guards the index that follows. More prompts may be recorded after the question, so only
        // the first one is pinned down.
        ASSERT_GE(m_ui.asked.size(), 1u);
        EXPECT_EQ(m_ui.asked[0].kind, "message");
        EXPECT_EQ(m_ui.asked[0].number, static_cast<int>(IDS_ASK_OPEN_WITHOUT_MASTER_UPDATE));
        EXPECT_EQ(m_session->IsCatalogOpen(), answer == IDYES);
        EXPECT_EQ(m_ui.Count("fix-master"), 0);
    }
    // The Yes round left the copy open. The session closes it here, before the holder lets go of
    // the file.
    EXPECT_TRUE(m_session->Catalog().IsOpenedReadOnly());
    m_session->CloseCatalog(FALSE);
    holder.Close();
}

TEST_F(DistributedCatalogTest, WithoutAutomaticUpdateTheMasterIsNotLookedAtWhenItOpens) {
    const std::string master = MakeClassCatalog("master.zmc");
    const std::string copy = MakeDistributedCopy(master, "copy.zmc", false);
    // With the master gone, any look at it during the open would show up as a prompt, so the two
    // zero counts below prove that none happened.
    std::filesystem::remove(master);
    m_ui.logonAnswers.push_back(Logon("Analyst", kAnalystPassword));
    EXPECT_TRUE(m_session->OpenCatalogFile(copy.c_str(), FALSE, TRUE));
    EXPECT_EQ(m_ui.Count("fix-master"), 0);
    EXPECT_EQ(m_ui.Count("message"), 0);
    // Catalog > Update always looks: the missing master asks for repair.
    m_session->OnCatalogUpdateFromMaster();
    // The count was zero after the open, so this one request comes from the update command alone.
    ASSERT_EQ(m_ui.Count("fix-master"), 1);
}

TEST_F(DistributedCatalogTest, AMissingMasterAsksForRepairOrRefusesWithoutAUser) {
    const std::string master = MakeClassCatalog("master.zmc");
    const std::string copy = MakeDistributedCopy(master, "copy.zmc", true);
    // The open is meant to fail on the missing master, so no logon answer is queued.
    std::filesystem::remove(master);
    EXPECT_FALSE(m_session->OpenCatalogFile(copy.c_str(), FALSE, TRUE));  // the repair dialog is cancelled
    ASSERT_EQ(m_ui.Count("fix-master"), 1);
    EXPECT_EQ(m_ui.asked[0].number, 0);
    EXPECT_FALSE(m_session->IsCatalogOpen());

    // Drops the repair request of the interactive attempt, which would otherwise spoil the zero
    // count below.
    m_ui.asked.clear();
    m_session->SetAutomationClient(true);
    m_session->SetInteractive(false);
    // Class and password are passed in, since no dialog can ask for them. The failure then shows
    // in the result and in LastAutomationOpenFailed, not in a prompt.
    EXPECT_FALSE(m_session->OpenCatalogWithLogon(copy.c_str(), FALSE, "Analyst", kAnalystPassword, nullptr, nullptr,
                                                 nullptr, VARIANT::Missing()));
    EXPECT_EQ(m_ui.Count("fix-master"), 0);
    EXPECT_TRUE(m_session->LastAutomationOpenFailed());
    EXPECT_FALSE(m_session->IsCatalogOpen());
}

TEST_F(DistributedCatalogTest, AnUpToDateCopyOpensWithItsMasterLinked) {
    // The copy is made from this master and neither changes afterwards, so the check at opening
    // has nothing to ask or report.
    const std::string master = MakeClassCatalog("master.zmc");
    const std::string copy = MakeDistributedCopy(master, "copy.zmc", true);
    m_ui.logonAnswers.push_back(Logon("Analyst", kAnalystPassword));
    ASSERT_TRUE(m_session->OpenCatalogFile(copy.c_str(), FALSE, TRUE));
    EXPECT_TRUE(m_session->Catalog().GetCatalogAdmin()->HasMasterCatalog());
    EXPECT_EQ(m_ui.Count("fix-master"), 0);
    EXPECT_EQ(m_ui.Count("message"), 0);
}

TEST_F(DistributedCatalogTest, TheLogonDialogsCopyChoiceOpensTheNewCopy) {
    const std::string master = MakeClassCatalog("master.zmc");
    const std::string target = Folder() + "/mine.zmc";
    // One logon answer carries both the class for the master and the wish for a copy. The New
    // Catalog answer queued next confirms, and gives the new file's path and its title.
    LogonDialogAnswer answer = Logon("Analyst", kAnalystPassword);
    answer.makeDistributedCopy = true;
    m_ui.logonAnswers.push_back(answer);
    m_ui.newCatalogAnswers.push_back({true, target, "My copy"});
    ASSERT_TRUE(m_session->OpenCatalogFile(master.c_str(), FALSE, TRUE));
    EXPECT_EQ(m_session->Catalog().GetPathName(), CString(target.c_str()));
    EXPECT_TRUE(m_session->Catalog().GetCatalogAdmin()->HasMasterCatalog());
    // Only one logon was queued, for the master, yet the new copy is open under the same class.
    EXPECT_EQ(m_session->Catalog().GetCatalogAdmin()->GetActiveProfileName(), CString("Analyst"));
    EXPECT_EQ(m_ui.statusText, "My copy");
}

TEST_F(DistributedCatalogTest, ACancelledOrFailedCopyLeavesTheOpenCatalogOpen) {
    const std::string master = MakeClassCatalog("master.zmc");
    m_ui.logonAnswers.push_back(Logon("Analyst", kAnalystPassword));
    ASSERT_TRUE(m_session->OpenCatalogFile(master.c_str(), FALSE, TRUE));
    EXPECT_FALSE(m_session->CreateDistributedCatalog());  // the New Catalog dialog is cancelled
    EXPECT_TRUE(m_session->IsCatalogOpen());
    EXPECT_EQ(m_ui.Count("new-catalog"), 1);

    // The dialog is confirmed this time, but the folder does not exist, so writing the copy has to
    // fail.
    m_ui.newCatalogAnswers.push_back({true, Folder() + "/no/such/folder/copy.zmc", "x"});
    EXPECT_FALSE(m_session->CreateDistributedCatalog());
    EXPECT_TRUE(m_session->IsCatalogOpen());
    // The logon and both New Catalog dialogs are still in the list, so the failure message is
    // looked for at its end.
    ASSERT_EQ(m_ui.asked.back().kind, "message");
    EXPECT_EQ(m_ui.asked.back().number, static_cast<int>(IDS_DISTRIBUTED_COPY_FAILED));
}

}  // namespace
}  // namespace apptest
