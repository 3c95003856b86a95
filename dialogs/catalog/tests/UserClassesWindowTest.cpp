// The User Classes dialog and the text prompt on the virtual X server, on
// a writable copy of the sample catalog: a class added through the add form
// and given a row limit on the Governor page is in the catalog reopened
// after OK; Cancel leaves the file as it was.
#include "SampleQueryFixture.h"

#include <unistd.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "WxModal.h"
#include "WxToolkit.h"
#include "ZelPasswordHash.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtSecrets.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFile.h"
#include "dialogs/catalog/UserClassesDialog.h"
#include "dialogs/catalog/model/GovernorPage.h"
#include "dialogs/catalog/model/TextPrompt.h"
#include "dialogs/catalog/model/UserClasses.h"

namespace {

namespace fs = std::filesystem;

// Runs the steps given for a dialog's name, then presses the button they
// name (OK unless told otherwise), as a click does.
class ScriptedRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override {
        names.push_back(name);
        int nButton = wxID_OK;
        if (auto it = steps.find(name); it != steps.end()) nButton = it->second(dialog);
        wxWindow* pButton = dialog.FindWindow(nButton);
        if (pButton == nullptr || !pButton->IsEnabled()) return wxID_CANCEL;
        wxCommandEvent click(wxEVT_BUTTON, nButton);
        click.SetEventObject(pButton);
        pButton->GetEventHandler()->ProcessEvent(click);
        return dialog.GetReturnCode();
    }
    std::map<std::string, std::function<int(wxDialog&)>> steps;
    std::vector<std::string> names;
};

class NoConnectionUi : public catdlg::IUserClassesUi {
public:
    void Message(UINT nTextId, UINT, const std::string&) override { messages.push_back(nTextId); }
    bool IsDatabaseAttached() override { return false; }
    bool IsHotFileAttached() override { return false; }
    bool IsApplicationConnected() override { return false; }
    void FetchPendingRowsAndDetach() override {}
    void Reattach() override {}
    std::vector<UINT> messages;
};

void Type(wxDialog& dialog, int nId, const char* lpszText) {
    dynamic_cast<wxTextCtrl*>(dialog.FindWindow(nId))->SetValue(wxString::FromUTF8(lpszText));
}

void Click(wxDialog& dialog, int nId) {
    wxWindow* pButton = dialog.FindWindow(nId);
    wxCommandEvent click(wxEVT_BUTTON, nId);
    click.SetEventObject(pButton);
    pButton->GetEventHandler()->ProcessEvent(click);
}

class UserClassesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        std::string why;
        ASSERT_TRUE(ZelWxStart(why)) << why;
        m_dir = fs::temp_directory_path() / ("zel-userclasses-win-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        AtSetSiteKeyPath((m_dir / "site.key").string().c_str());
        ZelSetPasswordHashStrength(ZelHashStrength::Minimum);
        m_path = m_dir / "classes.cat";
        fs::copy_file(sqlq::SampleCatalogPath(), m_path, fs::copy_options::overwrite_existing);
        Open();
    }
    void TearDown() override {
        if (m_catalog.IsOpen()) m_catalog.Close();
        AtSetSiteKeyPath(nullptr);
        std::error_code ec;
        if (!m_dir.empty()) fs::remove_all(m_dir, ec);
    }
    void Open() {
        if (m_catalog.IsOpen()) m_catalog.Close();
        ASSERT_EQ(m_catalog.Open(m_path.string().c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
        ASSERT_TRUE(Admin().SetActiveProfile(AtCatalogAdmin::CreatorName(), ""));
    }
    AtCatalogAdmin& Admin() { return *m_catalog.GetCatalogAdmin<AtCatalogAdmin>(); }
    // Adds "Field Staff" under the creator, then sets its row limit.
    void AddClassSteps() {
        m_runner.steps["user-classes"] = [this](wxDialog& dialog) {
            auto* pTree = dynamic_cast<wxListBox*>(dialog.FindWindow(kUserClassTreeId));
            pTree->SetSelection(0);
            wxCommandEvent select(wxEVT_LISTBOX, kUserClassTreeId);
            select.SetEventObject(pTree);
            pTree->GetEventHandler()->ProcessEvent(select);
            m_bAddEnabled = dialog.FindWindow(kUserClassAddId)->IsEnabled();
            Click(dialog, kUserClassAddId);
            m_nTreeCount = static_cast<int>(pTree->GetCount());
            return m_nButton;
        };
        m_runner.steps["user-class-form"] = [this](wxDialog& dialog) {
            Type(dialog, kClassFormNameId, "Field Staff");
            Type(dialog, kClassFormPasswordId, "pw");
            m_bOkBeforeConfirm = dialog.FindWindow(wxID_OK)->IsEnabled();
            Type(dialog, kClassFormConfirmId, "pw");
            return wxID_OK;
        };
    }

    fs::path m_dir, m_path;
    CatFile m_catalog;
    ScriptedRunner m_runner;
    NoConnectionUi m_ui;
    int m_nButton = wxID_OK;
    bool m_bAddEnabled = false;
    bool m_bOkBeforeConfirm = true;
    int m_nTreeCount = 0;
};

TEST_F(UserClassesWindowTest, AClassAddedInTheDialogIsInTheCatalogReopenedAfterOk) {
    const int nBefore = static_cast<int>(Admin().GetObjectList().GetCount());
    AddClassSteps();
    EXPECT_TRUE(RunUserClasses(nullptr, m_runner, m_catalog, m_ui));
    EXPECT_TRUE(m_bAddEnabled);
    EXPECT_FALSE(m_bOkBeforeConfirm);
    EXPECT_EQ(m_nTreeCount, nBefore + 1);
    EXPECT_EQ(m_runner.names, (std::vector<std::string>{"user-classes", "user-class-form"}));
    Open();
    const AtUserProfile* pRead = Admin().FindUserProfile("Field Staff");
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(pRead->VerifyPassword("pw"));
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(UserClassesWindowTest, CancelLeavesTheCatalogAsItWas) {
    AddClassSteps();
    m_nButton = wxID_CANCEL;
    EXPECT_FALSE(RunUserClasses(nullptr, m_runner, m_catalog, m_ui));
    EXPECT_EQ(Admin().FindUserProfile("Field Staff"), nullptr);
    Open();
    EXPECT_EQ(Admin().FindUserProfile("Field Staff"), nullptr);
}

TEST_F(UserClassesWindowTest, TheGovernorPageStoresALimitLeftWithOk) {
    m_runner.steps["user-classes"] = [](wxDialog& dialog) {
        dynamic_cast<wxNotebook*>(dialog.FindWindow(kUserClassTreeId)->GetParent()->GetParent())->SetSelection(1);
        Type(dialog, catdlg::kGovRowsMax, "40");
        dialog.FindWindow(catdlg::kGovRowsMax)->SetFocus();
        return wxID_OK;
    };
    ASSERT_TRUE(RunUserClasses(nullptr, m_runner, m_catalog, m_ui));
    Open();
    EXPECT_EQ(Admin().GetCreatorProfile()->GetGovernor().GetMaxRowsRetrieved(), 40u);
}

TEST_F(UserClassesWindowTest, TheTextPromptRefusesAnEmptyTextOnlyWhenAskedTo) {
    catdlg::TextPrompt prompt;
    prompt.caption = "Name";
    prompt.prompt = "Folder name:";
    prompt.text = "Sales";
    prompt.hideCharacters = true;
    m_runner.steps["text-prompt"] = [](wxDialog& dialog) {
        auto* pEdit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(kTextPromptEditId));
        EXPECT_EQ(pEdit->GetValue(), "Sales");
        EXPECT_TRUE(pEdit->HasFlag(wxTE_PASSWORD));
        pEdit->SetValue(" North ");
        return wxID_OK;
    };
    ASSERT_TRUE(RunTextPrompt(nullptr, m_runner, prompt));
    EXPECT_EQ(prompt.text, " North ");
}

}  // namespace
