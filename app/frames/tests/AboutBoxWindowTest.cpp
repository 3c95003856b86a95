// The About box on the virtual X server the test runner starts
// (scripts/with-xvfb.sh), shown modally and used with the mouse through the
// X server: the registered user and company, the system-information
// program started by its button, the help page of the box, and the hidden
// right click on the logo that brings the splash back.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "WxModal.h"
#include "WxToolkit.h"
#include "ZelProduct.h"
#include "ZelRegistry.h"
#include "ZelService.h"
#include "ZelStrings.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"
#include "app/AppToolCommands.h"
#include "app/frames/AboutBox.h"
#include "app/frames/tests/ScriptedUser.h"
#include "controls/model/DialogHelp.h"
#include "controls/tests/ControlsWindowTest.h"

namespace fs = std::filesystem;

namespace {

// Drives the box as a queue of steps: a ScriptedUser holds them and its Run plays them while the
// box's modal loop is going. The first step posts the opening of the box, later ones read its
// controls or click in it, and the last waits until it has closed. What a step reads goes into
// locals of the test, since the controls go with the box, and the expectations come after Run. The
// starter and the help page shower are doubles that only record, and the settings live in a
// temporary folder the fixture points the environment at.
struct RecordingStarter : IProgramStarter {
    bool StartCommand(const std::string& command) override {
        commands.push_back(command);
        return true;
    }
    bool OpenDocument(const std::string& document) override {
        documents.push_back(document);
        return true;
    }
    std::vector<std::string> commands, documents;
};

// A request by topic leaves "(topic)" in the same list as the pages, so a test comparing the whole
// list also notices a box that asked for the wrong kind of help.
struct RecordingHelp : IDialogHelp {
    void ShowHelp(DWORD, UINT, bool) override { pages.push_back("(topic)"); }
    void ShowDialogPage(const std::string& page, DWORD) override { pages.push_back(page); }
    std::vector<std::string> pages;
};

// An environment variable set for the scope.
class EnvSetting {
public:
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    EnvSetting(const char* lpszName, const std::string& value) : m_name(lpszName) {
        if (const char* pOld = std::getenv(lpszName)) m_old = pOld;
        setenv(lpszName, value.c_str(), 1);
    }
    ~EnvSetting() {
        // An empty m_old means the variable was not set at all, which differs from set to an empty
        // text: it is removed again rather than left empty.
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

class AboutBoxWindowTest : public ControlsWindowTest {
protected:
    void SetUp() override {
        ControlsWindowTest::SetUp();
        // A skip in the base's SetUp returns only from that function, so without this check the
        // frame would be made without a display.
        if (IsSkipped()) return;
        ZelRegResetCache();
        ScriptedUser::Input();
        m_pFrame = new wxFrame(nullptr, wxID_ANY, "about", wxPoint(40, 40), wxSize(700, 500));
        m_pFrame->Show();
        Pump();
    }
    void TearDown() override {
        // GoogleTest calls TearDown after a skipped SetUp too, and then there is no frame.
        if (m_pFrame != nullptr) m_pFrame->Destroy();
        ZelRegResetCache();
        ControlsWindowTest::TearDown();
    }
    static std::string Title() {
        std::string title = ZelGetString(IDS_ABOUT_TITLE);
        ZelReplaceProductPlaceholders(title);
        return title;
    }
    static std::string Registration(const char* lpszSubKey) {
        return ZelGetProductRegistryKey() + "\\UserRegistration\\" + lpszSubKey;
    }
    // Opens the box once the script runs (its modal loop runs the steps).
    void OpenBoxStep(ScriptedUser& user) {
        // Posted, not called: a modal box returns only when it closes, so a direct call would hold
        // this step and the ones after it would never get their turn.
        user.Step("the About box opened", [this] {
            ZelWxPost([this] { ShowAboutBox(m_pFrame, m_runner, m_starter, [this] { ++m_nSplashes; }); });
            return true;
        });
    }
    // Looks the box up anew at each call, so no step keeps a pointer to a closed one. Null means
    // either no box or no such control in it.
    static wxWindow* Control(int id) {
        wxDialog* pBox = ScriptedUser::ShownDialog(wxString::FromUTF8(Title()));
        return pBox != nullptr ? pBox->FindWindow(id) : nullptr;
    }

    // The order of these members matters: the folder comes first because both settings take its
    // path, and being destroyed last it outlives them. In the same way m_help outlives the scope
    // that hands it out.
    zeltest::TempFolder m_folder{"about-box"};
    EnvSetting m_user{"XDG_CONFIG_HOME", m_folder.Path()};
    EnvSetting m_machine{"ZEL_MACHINE_CONFIG", m_folder.Path() + "/machine"};
    wxFrame* m_pFrame = nullptr;
    WxModalRunner m_runner;
    RecordingStarter m_starter;
    RecordingHelp m_help;
    ZelServiceScope<IDialogHelp> m_helpScope{&m_help};
    int m_nSplashes = 0;
};

TEST_F(AboutBoxWindowTest, TheRegisteredUserShowsAndSystemInfoStartsTheProgramFound) {
    ASSERT_TRUE(ZelRegWriteString(HKEY_CURRENT_USER, Registration("User"), "", "Ada Lind"));
    ASSERT_TRUE(ZelRegWriteString(HKEY_CURRENT_USER, Registration("Company"), "", "Lind & Daughters"));
    // The system-information program of this machine: a script that leaves
    // a mark, named by the machine's settings.
    const std::string mark = m_folder.File("started");
    const std::string program = m_folder.Write("sysinfo", "#!/bin/sh\necho started > '" + mark + "'\n");
    // A freshly written file is not executable, and the script has to run as a program.
    fs::permissions(program, fs::perms::owner_exec, fs::perm_options::add);
    fs::create_directories(m_folder.Path() + "/machine");
    ASSERT_TRUE(ZelRegWriteString(HKEY_LOCAL_MACHINE, ZelGetString(IDS_EXTERNAL_PROGRAM_KEY), "Path", program));

    ScriptedUser user;
    OpenBoxStep(user);
    std::string shownUser, shownCompany;
    bool bUserBold = false;
    user.Step("the registration", [&] {
        auto* pUser = dynamic_cast<wxStaticText*>(Control(ID_ABOUT_USER));
        auto* pCompany = dynamic_cast<wxStaticText*>(Control(ID_ABOUT_COMPANY));
        // False keeps the step waiting until both texts are there.
        if (pUser == nullptr || pCompany == nullptr) return false;
        shownUser = pUser->GetLabel().utf8_string();
        shownCompany = pCompany->GetLabel().utf8_string();
        bUserBold = pUser->GetFont().GetWeight() == wxFONTWEIGHT_BOLD;
        return true;
    });
    user.Step("System Info", [&] { return user.ClickButtonOf(wxString::FromUTF8(Title()), "System Info..."); });
    // RecordingStarter runs nothing, so only the script itself can leave the mark. It does so in
    // its own process, some time after the click, hence a wait of its own.
    user.Step("the program's mark", [&] { return fs::exists(mark); }, 10000);
    user.Step("Help", [&] { return user.ClickButtonOf(wxString::FromUTF8(Title()), "Help"); });
    user.Step("the box's help page", [&] { return !m_help.pages.empty(); });
    user.Step("OK", [&] { return user.ClickButtonOf(wxString::FromUTF8(Title()), "OK"); });
    // The box being gone is not enough: the modal run must have ended as well before the fixture
    // destroys the parent frame.
    user.Step("the box closed", [&] { return Control(ID_ABOUT_PRODUCT) == nullptr && !WxModalRunner::IsShowing(); });
    ASSERT_TRUE(user.Run(40000)) << user.Failure();
    EXPECT_EQ(shownUser, "Ada Lind");
    EXPECT_EQ(shownCompany, "Lind & Daughters");
    EXPECT_TRUE(bUserBold);
    // Comparing the whole list also fails on a second request, not just on a wrong page.
    EXPECT_EQ(m_help.pages, std::vector<std::string>{"about"});
    EXPECT_EQ(m_nSplashes, 0);
}

// PATH names the test's own folder, into which this test writes no program, so a search by name
// finds nothing there. The old PATH returns at the end of the test.
TEST_F(AboutBoxWindowTest, WithoutTheProgramItsButtonIsOffAndARightClickOnTheLogoBringsTheSplash) {
    // Nothing registered and no system-information program anywhere.
    EnvSetting path("PATH", m_folder.Path());
    ScriptedUser user;
    OpenBoxStep(user);
    // All start as true, so the expectations of false hold only if the step really read the box.
    bool bSystemInfo = true, bSecondHelp = true, bRegistration = true;
    user.Step("the box's buttons", [&] {
        auto* pSystemInfo = dynamic_cast<wxButton*>(Control(ID_ABOUT_SYSTEM_INFO));
        auto* pSecondHelp = dynamic_cast<wxButton*>(Control(ID_ABOUT_SECOND_HELP));
        if (pSystemInfo == nullptr || pSecondHelp == nullptr) return false;
        bSystemInfo = pSystemInfo->IsEnabled();
        bSecondHelp = pSecondHelp->IsEnabled();
        // A null here does mean that the user's line is absent: both buttons were found just
        // before, so the box is up.
        bRegistration = Control(ID_ABOUT_USER) != nullptr;
        return true;
    });
    user.Step("a right click on the logo", [&] {
        wxWindow* pLogo = Control(ID_ABOUT_LOGO);
        if (pLogo == nullptr) return false;
        user.PointAt(*pLogo);
        ScriptedUser::Input().MouseClick(wxMOUSE_BTN_RIGHT);
        return true;
    });
    // Waits for both together, so it does not matter whether the splash callback comes before or
    // after the box goes.
    user.Step("the box closed for the splash", [&] { return Control(ID_ABOUT_PRODUCT) == nullptr && m_nSplashes == 1; });
    ASSERT_TRUE(user.Run(30000)) << user.Failure();
    EXPECT_FALSE(bSystemInfo);
    EXPECT_FALSE(bSecondHelp) << "no second help file in the documentation folder";
    EXPECT_FALSE(bRegistration);
    EXPECT_TRUE(m_starter.documents.empty());
}

}  // namespace
