// The master catalog dialog without a window, over a scripted file dialog
// and catalog probe: which files can become the master, a refused foreign
// master putting the previous path back, the question of a foreign master
// before the dialog shows, and the automatic-update box.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ZelTestFolder.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "dialogs/catalog/model/MasterCatalog.h"

using namespace catdlg;

namespace {

// Drives the master catalog model with a scripted interface in place of dialogs and catalog
// probing. Each test fills the script's queues and maps, sets a master path on an admin object,
// then calls Start, Browse or Ok on the model. The model calls back into the script, which takes
// the next file or answer from the front of its queue and records what it was asked. The tests
// compare those records with the path left in the admin, so the script must be filled before the
// model runs.
class ScriptedMasterUi : public IMasterCatalogUi {
public:
    // An empty queue acts as Cancel, which is what ends a Browse that keeps asking for another
    // file after a refusal.
    bool ChooseFile(std::string& rPath) override {
        if (files.empty()) return false;
        rPath = files.front();
        files.pop_front();
        return true;
    }
    // A path without an entry counts as distributed, so a test lists just the files that should
    // fail the probe.
    MasterCandidate ProbeCatalog(const std::string& path) override {
        auto it = kinds.find(path);
        return it != kinds.end() ? it->second : MasterCandidate::Distributed;
    }
    // The path is read back from the admin, so the record shows that the model had already set the
    // candidate there when it asked for the check. Only the keys of the foreign map matter; its
    // values are not read.
    int CheckMaster(AtCatalogAdmin& admin) override {
        checkedPaths.push_back(admin.GetMasterCatalogPath().GetString());
        return foreign.count(checkedPaths.back()) != 0 ? kMasterForeign : 2;
    }
    // Without a scripted answer the question is refused.
    bool ConfirmMaster(const std::string& path) override {
        confirmed.push_back(path);
        const bool bYes = !answers.empty() && answers.front();
        if (!answers.empty()) answers.pop_front();
        return bYes;
    }
    void Message(UINT nTextId, const std::string& insert) override { messages.push_back({nTextId, insert}); }

    std::deque<std::string> files;
    std::map<std::string, MasterCandidate> kinds;
    std::map<std::string, int> foreign;
    std::deque<bool> answers;
    std::vector<std::string> checkedPaths, confirmed;
    std::vector<std::pair<UINT, std::string>> messages;
};

// The admin resolves its master path on the disk: the files exist.
class MasterCatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* lpszName : {"old.zmc", "new.zmc", "other.zmc", "master.zmc", "broken.zmc", "plain.zmc"})
            std::ofstream(P(lpszName)) << "catalog";
    }
    std::string P(const char* lpszName) const { return (std::filesystem::path(m_folder.Path()) / lpszName).string(); }
    zeltest::TempFolder m_folder{"zel-master-catalog"};
};

TEST_F(MasterCatalogTest, OnlyADistributedCatalogBecomesTheMasterAndARefusedForeignOneIsPutBack) {
    AtCatalogAdmin admin;
    admin.SetMasterCatalogPath(P("old.zmc").c_str());
    admin.SetAutomaticUpdate(TRUE);
    ScriptedMasterUi ui;
    // One Browse call works through all four: broken.zmc and plain.zmc fail the probe with a
    // message each, other.zmc is foreign and refused, and new.zmc is taken.
    ui.files = {P("broken.zmc"), P("plain.zmc"), P("other.zmc"), P("new.zmc")};
    ui.kinds = {{P("broken.zmc"), MasterCandidate::CannotOpen}, {P("plain.zmc"), MasterCandidate::NotDistributed}};
    ui.foreign = {{P("other.zmc"), 1}};
    ui.answers = {false};
    MasterCatalogModel model(admin, kMasterMissing, ui);
    EXPECT_FALSE(model.Start());
    EXPECT_EQ(model.ExplanationText(), static_cast<UINT>(IDS_MASTER_CATALOG_MISSING));
    EXPECT_EQ(model.TitleText(), 0u);
    EXPECT_EQ(model.MasterPath(), P("old.zmc"));

    ASSERT_TRUE(model.Browse());
    EXPECT_EQ(ui.messages, (std::vector<std::pair<UINT, std::string>>{
                               {IDS_CATALOG_CANNOT_OPEN, P("broken.zmc")},
                               {IDS_MASTER_CATALOG_NOT_DISTRIBUTED, P("plain.zmc")}}));
    // The foreign one was asked about, refused and put back before the
    // next file was tried.
    EXPECT_EQ(ui.confirmed, (std::vector<std::string>{P("other.zmc")}));
    // The two files that failed the probe never reach the master check.
    EXPECT_EQ(ui.checkedPaths, (std::vector<std::string>{P("other.zmc"), P("new.zmc")}));
    EXPECT_TRUE(model.IsMasterChanged());
    EXPECT_EQ(model.MasterPath(), P("new.zmc"));
    EXPECT_EQ(std::string(admin.GetMasterCatalogPath().GetString()), P("new.zmc"));
}

TEST_F(MasterCatalogTest, ACancelledFileDialogChangesNothing) {
    AtCatalogAdmin admin;
    admin.SetMasterCatalogPath(P("old.zmc").c_str());
    ScriptedMasterUi ui;
    // The single file is foreign and no answer is scripted, so it is refused; the next request
    // finds the queue empty and Browse returns false with the old path in place.
    ui.files = {P("other.zmc")};
    ui.foreign = {{P("other.zmc"), 1}};
    MasterCatalogModel model(admin, kMasterMissing, ui);
    EXPECT_FALSE(model.Browse());
    EXPECT_FALSE(model.IsMasterChanged());
    EXPECT_EQ(std::string(admin.GetMasterCatalogPath().GetString()), P("old.zmc"));
}

TEST_F(MasterCatalogTest, AForeignMasterConfirmedAtOnceEndsTheDialogUnseen) {
    AtCatalogAdmin admin;
    admin.SetMasterCatalogPath(P("master.zmc").c_str());
    ScriptedMasterUi ui;
    ui.answers = {true};
    MasterCatalogModel model(admin, kMasterForeign, ui);
    EXPECT_EQ(model.TitleText(), static_cast<UINT>(IDS_MASTER_CATALOG_FOREIGN_TITLE));
    EXPECT_EQ(model.ExplanationText(), static_cast<UINT>(IDS_MASTER_CATALOG_FOREIGN));
    // Start asks about the path already in the admin and needs no file choice. The master counts
    // as changed although its path stays the same.
    EXPECT_TRUE(model.Start());
    EXPECT_TRUE(model.IsMasterChanged());
    EXPECT_EQ(ui.confirmed, (std::vector<std::string>{P("master.zmc")}));
}

TEST_F(MasterCatalogTest, TheAutomaticUpdateBoxOnlyForACatalogThatUpdatesItself) {
    // The last row checks the box for a catalog without automatic update: the box is not shown and
    // the result stays false.
    const struct {
        BOOL bAutomatic;
        bool bChecked;
        bool bShown, bResult;
    } cases[] = {{TRUE, true, true, true}, {TRUE, false, true, false}, {FALSE, true, false, false}};
    for (const auto& c : cases) {
        AtCatalogAdmin admin;
        admin.SetAutomaticUpdate(c.bAutomatic);
        ScriptedMasterUi ui;
        MasterCatalogModel model(admin, kMasterMissing, ui);
        EXPECT_EQ(model.ShowsAutomaticUpdate(), c.bShown) << c.bAutomatic;
        model.Ok(c.bChecked);
        EXPECT_EQ(model.GetAutomaticUpdate(), c.bResult) << c.bAutomatic << c.bChecked;
    }
}

}  // namespace
