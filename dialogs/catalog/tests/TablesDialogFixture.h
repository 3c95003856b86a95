// The Catalog > Tables dialog's window tests: the dialog shown on the
// virtual X server and worked by a script with real input, over a copy of
// the sample catalog opened for writing on the test's engine, with a
// definitions registry of the test's own.
#pragma once

#include "EngineQueryFixture.h"

#include <wx/dialog.h>
#include <wx/dirdlg.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DefnEntryManager.h"
#include "WxModal.h"
#include "WxToolkit.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/logon/LogonSqlEnvironment.h"
#include "controls/HierListBox.h"
#include "data/sql/CatalogSqlEnvironments.h"
#include "platform/wxui/tests/InputTaken.h"
#include "query/snapshot/SnapshotServices.h"

namespace tablestest {

namespace fs = std::filesystem;

// The tables dialog is shown and worked by the script; the folder picker is
// answered with the test's folder, the retrieval conditions as they stand,
// and the other dialogs by their scripts (shown too); anything else is
// cancelled.
class TablesRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override {
        names.push_back(name);
        if (name == "tables-folder") {
            // The toolkit's picker hands out the folder its accept set.
            dynamic_cast<wxDirDialog&>(dialog).wxDirDialogBase::SetPath(wxString::FromUTF8(folder));
            return wxID_OK;
        }
        if (name == "retrieve-tables") return wxID_OK;
        std::function<void(wxDialog&)> script = name == "catalog-tables" ? this->script : nullptr;
        if (auto it = scripts.find(name); it != scripts.end()) script = it->second;
        if (!script) return wxID_CANCEL;
        dialog.Show();
        ZelWxPumpUntil([&] { return dialog.IsShownOnScreen(); }, realinput::InputTaken::kWaitMs);
        ZelWxPump(200);
        script(dialog);
        if (dialog.IsShown()) dialog.Hide();
        return dialog.GetReturnCode() == wxID_OK ? wxID_OK : wxID_CANCEL;
    }
    std::string folder;
    std::function<void(wxDialog&)> script;                      // the tables dialog
    std::map<std::string, std::function<void(wxDialog&)>> scripts;  // other dialogs by name
    std::vector<std::string> names;
};

class TablesDialogTest : public sqlq::EngineQueryTest {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        std::string why;
        ASSERT_TRUE(ZelWxStart(why)) << why;
        static const bool bInstalled = (InstallSnapshotServices(), true);
        (void)bInstalled;
        m_folder = fs::path(m_cache) / "tables-folder";
        fs::create_directories(m_folder);
        ASSERT_TRUE(CDefnEntryManager::Get().Initialize(TRUE, (m_folder / "databases.ini").c_str()));
        m_logonScope = std::make_unique<LogonSqlEnvironmentScope>(&m_logon);
        m_metaScope = std::make_unique<MetaSqlEnvironmentScope>(&m_meta);
    }
    void TearDown() override {
        m_metaScope.reset();
        m_logonScope.reset();
        if (!m_folder.empty()) CDefnEntryManager::Get().Initialize(TRUE, (m_folder / "unused.ini").c_str());
        EngineQueryTest::TearDown();
    }
    // The sample catalog copied and opened for writing.
    void OpenSampleCopy() {
        m_catalog.Close();
        const fs::path copy = m_folder / "copy.zmc";
        fs::copy_file(sqlq::SampleCatalogPath(), copy, fs::copy_options::overwrite_existing);
        ASSERT_EQ(m_catalog.Open(copy.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
        m_catalog.GetCatalogAdmin(CATFILE_LOAD_IF_MISSING)->SetActiveProfile(AtCatalogAdmin::CreatorName(), "");
    }

    fs::path m_folder;
    SqlEnvironmentLogon m_logon;
    SqlEnvironmentMeta m_meta;
    std::unique_ptr<LogonSqlEnvironmentScope> m_logonScope;
    std::unique_ptr<MetaSqlEnvironmentScope> m_metaScope;
};

// The texts a list shows, from its top.
inline std::vector<std::string> Texts(HierListBox& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.Model().GetCount(); ++i) texts.push_back(list.Model().GetItemText(i));
    return texts;
}

}  // namespace tablestest
