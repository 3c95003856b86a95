// The template sheet's window on the virtual X server, over template and
// base folders of its own: a tab per folder of templates, the selection
// becoming the answer, Add to Favourites and Make Default, the list's two
// views, and the apply form without its options and wizard button.
#include "controls/tests/ControlsWindowTest.h"

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>

#include <filesystem>
#include <functional>
#include <map>

#include "FileLocationPreferences.h"
#include "PrefAccessors.h"
#include "ProductServices.h"
#include "WxModal.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"
#include "app/frames/FileNewSheet.h"
#include "app/frames/ListViewModeBar.h"
#include "dialogs/report/model/TemplateSheet.h"

namespace fs = std::filesystem;

namespace {

class ProductEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallProductServices(); }
};

const ::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new ProductEnvironment);

class AnsweringRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override {
        auto it = handlers.find(name);
        return it == handlers.end() ? static_cast<int>(wxID_CANCEL) : it->second(dialog);
    }
    std::map<std::string, std::function<int(wxDialog&)>> handlers;
};

template <typename T>
T& Control(wxWindow& parent, int id) {
    T* p = dynamic_cast<T*>(parent.FindWindow(id));
    if (p == nullptr) throw std::runtime_error("no control " + std::to_string(id));
    return *p;
}

void Press(wxDialog& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.FindWindow(id)->GetEventHandler()->ProcessEvent(click);
}

// Selects the item of the shown tab's list as a click does.
void SelectItem(wxListCtrl& list, long nItem) {
    list.SetItemState(nItem, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

class TemplateSheetWindowTest : public ControlsWindowTest {
protected:
    void SetUp() override {
        ControlsWindowTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(folder.Ok());
        templates = folder.File("templates");
        base = folder.File("base");
        fs::create_directories(templates + "/Sales");
        fs::create_directories(base);
        folder.Write("templates/Sales/monthly.zmt", "x");
        PrefSetTemplateDirectory(templates.c_str(), FALSE);
        // The same folder again: no shared one (unset, it would be the
        // program's own templates, with a tab of their own).
        PrefSetSecondTemplateDirectory(templates.c_str(), FALSE);
        PrefSetDefaultTemplate("", FALSE);
        PrefSetBaseDirectory(base.c_str());
    }
    void TearDown() override {
        PrefSetBaseDirectory("");
        ControlsWindowTest::TearDown();
    }

    zeltest::TempFolder folder{"zel-template-window"};
    std::string templates, base;
    AnsweringRunner runner;
};

}  // namespace

TEST_F(TemplateSheetWindowTest, TheSalesTabsTemplateBecomesTheAnswerAndCanBeMadeTheDefault) {
    std::vector<wxString> tabs;
    bool bWizardBeforeChoice = true, bWizardAfterChoice = false, bAddOffered = false, bListView = false;
    bool bIconChecked = false;
    runner.handlers["file-new"] = [&](wxDialog& sheet) {
        auto& book = Control<wxNotebook>(sheet, ID_FILE_NEW_PAGES);
        for (size_t i = 0; i < book.GetPageCount(); ++i) tabs.push_back(book.GetPageText(i));
        // The base tab comes first with the blank report chosen.
        bWizardBeforeChoice = Control<wxButton>(sheet, ID_FILE_NEW_WIZARD).IsEnabled();
        book.SetSelection(1);
        auto* pList = dynamic_cast<wxListCtrl*>(book.GetPage(1)->FindWindow(ID_FILE_NEW_TEMPLATES));
        if (pList == nullptr || pList->GetItemCount() != 1) return static_cast<int>(wxID_CANCEL);
        SelectItem(*pList, 0);
        bAddOffered = Control<wxButton>(sheet, ID_FILE_NEW_ADD_TO_BASE).IsEnabled();
        Press(sheet, ID_FILE_NEW_MAKE_DEFAULT);
        // The view-mode bar's icon button, as the bar sends its click.
        auto* pBar = dynamic_cast<ListViewModeBar*>(sheet.FindWindow(ID_LIST_BAR));
        if (pBar == nullptr) return static_cast<int>(wxID_CANCEL);
        wxCommandEvent icons(wxEVT_TOOL, ID_FILE_NEW_ICONS);
        icons.SetEventObject(pBar);
        pBar->GetEventHandler()->ProcessEvent(icons);
        bListView = pList->HasFlag(wxLC_LIST);
        bIconChecked = pBar->IsIconMode();
        // The file holds no report of its own (its bytes are no compound
        // file): the wizard is not offered for it, whatever its name.
        bWizardAfterChoice = Control<wxButton>(sheet, ID_FILE_NEW_WIZARD).IsEnabled();
        return static_cast<int>(wxID_OK);
    };
    FileNewSheetRequest request;
    request.title = "New Report";
    const FileNewSheetAnswer answer = RunFileNewSheet(nullptr, runner, request);
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[1], "Sales");
    EXPECT_FALSE(bWizardBeforeChoice);  // the blank report has no template
    EXPECT_FALSE(bWizardAfterChoice);
    EXPECT_TRUE(bAddOffered);
    EXPECT_FALSE(bListView);
    EXPECT_TRUE(bIconChecked);
    EXPECT_EQ(answer.nResult, IDOK);
    EXPECT_EQ(answer.templatePath, templates + "/Sales/monthly.zmt");
    // Made the default: the preference names it, and the base folder holds
    // the shortcut that leads to it.
    EXPECT_EQ(std::string(PrefGetDefaultTemplate().GetString()), answer.templatePath);
    EXPECT_EQ(fs::canonical(base + "/monthly.lnk"), fs::canonical(answer.templatePath));
}

TEST_F(TemplateSheetWindowTest, TheApplyFormHidesTheOptionsAndKeepsTheWizardOff) {
    bool bOptionsShown = true, bWizard = true;
    long nItems = 0;
    runner.handlers["file-new"] = [&](wxDialog& sheet) {
        bOptionsShown = Control<wxRadioButton>(sheet, ID_FILE_NEW_WITH_DATA).IsShown() ||
                        Control<wxRadioButton>(sheet, ID_FILE_NEW_LAYOUT_ONLY).IsShown();
        auto& book = Control<wxNotebook>(sheet, ID_FILE_NEW_PAGES);
        book.SetSelection(1);
        auto* pList = dynamic_cast<wxListCtrl*>(book.GetPage(1)->FindWindow(ID_FILE_NEW_TEMPLATES));
        nItems = pList->GetItemCount();
        SelectItem(*pList, 0);
        bWizard = Control<wxButton>(sheet, ID_FILE_NEW_WIZARD).IsEnabled();
        return static_cast<int>(wxID_CANCEL);
    };
    FileNewSheetRequest request;
    request.title = ZelGetString(IDS_APPLY_TEMPLATE_TITLE);
    request.nMode = 1;
    const FileNewSheetAnswer answer = RunFileNewSheet(nullptr, runner, request);
    EXPECT_FALSE(bOptionsShown);
    EXPECT_FALSE(bWizard);
    EXPECT_EQ(nItems, 1);
    EXPECT_EQ(answer.nResult, IDCANCEL);
}

// Each list shows a template with the template's picture and a shortcut to
// one with the shortcut's, in both views: the Sales tab's template, and the
// shortcut that making it the default put into the base folder.
TEST_F(TemplateSheetWindowTest, TemplatesAndShortcutsShowTheirOwnPictures) {
    runner.handlers["file-new"] = [&](wxDialog& sheet) {
        auto& book = Control<wxNotebook>(sheet, ID_FILE_NEW_PAGES);
        book.SetSelection(1);
        auto* pList = dynamic_cast<wxListCtrl*>(book.GetPage(1)->FindWindow(ID_FILE_NEW_TEMPLATES));
        if (pList == nullptr || pList->GetItemCount() != 1) return static_cast<int>(wxID_CANCEL);
        SelectItem(*pList, 0);
        Press(sheet, ID_FILE_NEW_MAKE_DEFAULT);
        return static_cast<int>(wxID_CANCEL);
    };
    FileNewSheetRequest request;
    request.title = "New Report";
    RunFileNewSheet(nullptr, runner, request);
    ASSERT_TRUE(fs::exists(base + "/monthly.lnk"));

    std::map<std::string, int> images;
    int nLarge = 0, nSmall = 0;
    runner.handlers["file-new"] = [&](wxDialog& sheet) {
        auto& book = Control<wxNotebook>(sheet, ID_FILE_NEW_PAGES);
        for (size_t n = 0; n < book.GetPageCount(); ++n) {
            auto* pList = dynamic_cast<wxListCtrl*>(book.GetPage(n)->FindWindow(ID_FILE_NEW_TEMPLATES));
            if (pList == nullptr) continue;
            if (wxImageList* pLarge = pList->GetImageList(wxIMAGE_LIST_NORMAL)) nLarge = pLarge->GetImageCount();
            if (wxImageList* pSmall = pList->GetImageList(wxIMAGE_LIST_SMALL)) nSmall = pSmall->GetImageCount();
            for (long nItem = 0; nItem < pList->GetItemCount(); ++nItem) {
                wxListItem item;
                item.SetId(nItem);
                item.SetMask(wxLIST_MASK_IMAGE | wxLIST_MASK_TEXT);
                pList->GetItem(item);
                images[book.GetPageText(n).utf8_string() + "/" + item.GetText().utf8_string()] = item.GetImage();
            }
        }
        return static_cast<int>(wxID_CANCEL);
    };
    RunFileNewSheet(nullptr, runner, request);
    EXPECT_EQ(nLarge, 2);
    EXPECT_EQ(nSmall, 2);
    EXPECT_EQ(images["Sales/monthly"], TEMPLATE_ITEM_TEMPLATE);
    const std::string baseTab = ZelGetString(IDS_TEMPLATES_SUBFOLDER);
    EXPECT_EQ(images[baseTab + "/monthly"], TEMPLATE_ITEM_SHORTCUT) << ::testing::PrintToString(images);
}
