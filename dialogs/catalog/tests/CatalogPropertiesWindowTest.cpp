// The catalog properties dialog on the virtual X server, on a writable copy
// of the sample catalog: without a master link its section is disabled, and
// OK saves the typed description and shows it in the status bar.
#include "SampleQueryFixture.h"

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "WxModal.h"
#include "WxToolkit.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "dialogs/catalog/CatalogPropertiesDialog.h"

namespace {

namespace fs = std::filesystem;

// Runs the test's steps, then presses OK as a click does.
class OkRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string&) override {
        if (steps) steps(dialog);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog.FindWindow(wxID_OK));
        dialog.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
        return dialog.GetReturnCode();
    }
    std::function<void(wxDialog&)> steps;
};

TEST(CatalogPropertiesWindowTest, OkSavesTheDescriptionAndTheMasterSectionIsOffWithoutAMaster) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
    std::string why;
    ASSERT_TRUE(ZelWxStart(why)) << why;
    const sqlq::SampleCatalogCopy copy("props");
    const fs::path path = copy.Path();
    {
        CatFile catalog;
        ASSERT_EQ(catalog.Open(path.string().c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
        ASSERT_TRUE(catalog.GetCatalogAdmin<AtCatalogAdmin>()->SetActiveProfile(AtCatalogAdmin::CreatorName(), ""));
        OkRunner runner;
        bool bMasterEnabled = true, bDescriptionEnabled = false;
        runner.steps = [&](wxDialog& dialog) {
            bMasterEnabled = dialog.FindWindow(kCatPropsMasterPathId)->IsEnabled() ||
                             dialog.FindWindow(kCatPropsBrowseId)->IsEnabled() ||
                             dialog.FindWindow(kCatPropsAutomaticUpdateId)->IsEnabled();
            bDescriptionEnabled = dialog.FindWindow(kCatPropsDescriptionId)->IsEnabled();
            dynamic_cast<wxTextCtrl*>(dialog.FindWindow(kCatPropsDescriptionId))->SetValue("Typed description");
        };
        std::string shown;
        EXPECT_TRUE(RunCatalogProperties(nullptr, runner, catalog, [&](const std::string& text) { shown = text; }));
        EXPECT_FALSE(bMasterEnabled);
        EXPECT_TRUE(bDescriptionEnabled);
        EXPECT_EQ(shown, "Typed description");
        catalog.Close();
        CString stored;
        ASSERT_TRUE(CatFile::ReadDescriptionFromFile(path.string().c_str(), stored));
        EXPECT_EQ(std::string(stored.GetString()), "Typed description");
    }
}

}  // namespace
