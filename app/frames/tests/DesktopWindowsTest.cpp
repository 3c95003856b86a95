// The program's windows, started as the program starts them, on the virtual
// X server the test runner starts (scripts/with-xvfb.sh): the sample catalog
// given on the command line opens (its logon answered by the session's
// headless form, the start-up choice by this test's dialog runner), a
// report handed over by a second start of the real program opens in a
// report window, and the window tree (titles, menus, enabled commands) and
// a screenshot of the main frame are checked against what they must be.
//
// One start per process (the toolkit and the preferences start once), so
// the tests run in order on one program.
#include <gtest/gtest.h>

#include <wx/choicdlg.h>

#include <sys/wait.h>
#include <dlfcn.h>
#include <unistd.h>

#include <gtk/gtk.h>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/radiobut.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <thread>
#include <vector>

#include "Exceptions.h"
#include "InstalledTemplates.h"
#include "ProcessController.h"
#include "ProductServices.h"
#include "SampleCatalog.h"
#include "SampleReport.h"
#include "ZelMessageBox.h"
#include "controls/TransparentBitmaps.h"
#include "controls/ZelTreeCtrl.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelService.h"
#include "ZelTextIds.h"
#include "FileLocationPreferences.h"
#include "PrefAccessors.h"
#include "app/AppInstance.h"
#include "query/QueryRunPresenter.h"
#include "app/ErrorLog.h"
#include "app/CatalogSession.h"
#include "app/CatalogSessionUi.h"
#include "app/ReportDocument.h"
#include "app/ReportFile.h"
#include "app/ReportSendMail.h"
#include "app/ZelApp.h"
#include "app/frames/AboutBox.h"
#include "app/frames/AutomationLockDialog.h"
#include "app/frames/tests/RealInput.h"
#include "app/frames/tests/ScriptedUser.h"
#include "app/frames/AppDialogs.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/DesktopAppWindows.h"
#include "app/frames/DesktopCatalogSessionUi.h"
#include "app/frames/DesktopPrinterDevice.h"
#include "app/frames/FileDialogs.h"
#include "app/ReportFileDialogRules.h"
#include "app/ReportOpen.h"
#include "app/frames/SaveAsFilterOptions.h"
#include "output/export/ExportFormatInfo.h"
#include "platform/support/ExportFilterAbi.h"
#include "app/frames/FileNewSheet.h"
#include "controls/PreviewBox.h"
#include "app/frames/FormatViewMenu.h"
#include "view/TemplateCommands.h"
#include "dialogs/report/ReportWizardDialog.h"
#include "layout/model/AtListFr.h"
#include <wx/checklst.h>
#include "app/frames/FrameCommands.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "controls/HierListBox.h"
#include "dialogs/catalog/FoldersEditorDialog.h"
#include "dialogs/catalog/GenerateReportsDialog.h"
#include "ZelPreferences.h"
#include "app/frames/MainFrame.h"
#include "app/frames/MainToolBars.h"
#include "services/toolbars/ToolBarLayout.h"
#include <wx/toolbar.h>
#include "app/frames/PageCountCommand.h"
#include "app/frames/PrintCommands.h"
#include "app/frames/PrintSetupDialog.h"
#include "app/frames/PrintPreviewDialog.h"
#include "app/frames/AppCommands.h"
#include "app/AppToolCommands.h"
#include "app/frames/HtmlPublishDialogs.h"
#include "SampleQuery.h"
#include "query/AtQuery.h"
#include "query/mediators/QMedList.h"
#include "output/html/HtmlOptions.h"
#include "app/frames/OpenReportDialog.h"
#include "app/frames/OpenReportPreview.h"
#include "app/AppStartupFile.h"
#include "app/StartupChoice.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/SplashWindow.h"
#include "app/frames/StatusBarWindow.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtGovernor.h"
#include "catalog/admin/AtUserProfile.h"
#include "dialogs/catalog/TablesWarningDialogs.h"
#include "catalog/catfile/CatFile.h"
#include "dialogs/catalog/NewCatalogDialog.h"
#include "catalog/model/AtFolder.h"
#include "catalog/logon/CatalogLogonInfo.h"
#include "ZelSecurityCodes.h"
#include "app/frames/RulerWindows.h"
#include "app/frames/ViewStatusBarWindow.h"
#include "layout/model/AtRect.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "platform/brannoc/tests/BrnTestDb.h"
#include "WxPaintBridge.h"
#include "WxToolkit.h"
#include "ZelRunProgram.h"
#include "app/frames/tests/LongWorkCancel.h"
#include "app/frames/tests/RecordingStarter.h"
#include "platform/wxui/tests/WindowGoldens.h"
#include "prompts/dialogs/RunPromptDialog.h"
#include "app/frames/DataSetDialog.h"
#include "app/frames/QueryCommand.h"
#include "dialogs/catalog/CatalogTrees.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InTextFr.h"
#include "view/ReportView.h"
#include "query/mediators/ReportQueryMediator.h"
#include "dialogs/query/QueryDialog.h"
#include <wx/listbox.h>
#include "AtDataSetPrompt.h"
#include "AtExprPromptToken.h"
#include "PromptDialogs.h"
#include "PromptManager.h"
#include "app/frames/tests/ProgramAnswers.h"
#include "app/frames/tests/WindowTestProgram.h"

namespace fs = std::filesystem;

namespace {

// The toolkit's file chooser shown and answered as a user answers it, by
// keys with the pointer over it: the path typed into its focused name field
// (an open chooser's location field opened with Ctrl+L first), a name the
// field completed by itself cut back with Delete, Return, and a question
// whether to replace the file taken by its default; Escape when there is
// no path to give. The chooser's answer.
int AnswerShownChooser(wxFileDialog& files, const std::string& path) {
    return realinput::RunShown(files, [&files, path] {
        GtkWindow* pChooser = nullptr;
        realinput::Pump([&] { return (pChooser = ScriptedUser::ShownDesktopDialog(true)) != nullptr; }, 3000);
        if (pChooser == nullptr) return;
        // The pointer low in the chooser: once it closes, the pointer rests
        // over the report windows' room, not over a bar's button.
        struct Hands {
            void PointAt(GtkWindow* pWindow) {
                gint x = 0, y = 0;
                gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(pWindow)), &x, &y);
                const int w = gtk_widget_get_allocated_width(GTK_WIDGET(pWindow));
                const int h = gtk_widget_get_allocated_height(GTK_WIDGET(pWindow));
                wxUIActionSimulator input;
                input.MouseMove(wxPoint(x + w / 2, y + h - 12));
                input.MouseMove(wxPoint(x + w / 2 + 1, y + h - 12));
                realinput::Pump([] { return false; }, 100);
            }
        } hands;
        hands.PointAt(pChooser);
        if (path.empty()) {
            realinput::Key(WXK_ESCAPE);
            return;
        }
        for (int nTry = 0; nTry < 30; ++nTry) {
            std::string shown;
            if (!ScriptedUser::FocusedEntryText(pChooser, shown)) {
                hands.PointAt(pChooser);
                realinput::Key('l', wxMOD_CONTROL);
            } else if (shown == path) {
                realinput::Key(WXK_RETURN);
                break;
            } else if (shown.size() > path.size() && shown.compare(0, path.size(), path) == 0) {
                realinput::Key(WXK_DELETE);
            } else {
                realinput::Key('a', wxMOD_CONTROL);
                realinput::Type(path.c_str());
            }
            realinput::Pump([] { return false; }, 200);
        }
        realinput::Pump([&files] { return !files.IsModal() || ScriptedUser::ShownDesktopDialog(false) != nullptr; }, 3000);
        if (GtkWindow* pQuestion = ScriptedUser::ShownDesktopDialog(false)) {
            hands.PointAt(pQuestion);
            realinput::Key(WXK_RETURN);
        }
    });
}

// ---- the toolkit's chooser by the pointer ----

// The first shown widget below w that the test accepts, depth first.
GtkWidget* FindShownWidget(GtkWidget* w, const std::function<bool(GtkWidget*)>& accepts) {
    if (w == nullptr || !gtk_widget_get_visible(w) || !gtk_widget_get_mapped(w)) return nullptr;
    if (accepts(w)) return w;
    if (!GTK_IS_CONTAINER(w)) return nullptr;
    GList* pChildren = gtk_container_get_children(GTK_CONTAINER(w));
    GtkWidget* pFound = nullptr;
    for (GList* p = pChildren; p != nullptr && pFound == nullptr; p = p->next)
        pFound = FindShownWidget(GTK_WIDGET(p->data), accepts);
    g_list_free(pChildren);
    return pFound;
}

// The middle of a shown widget on the screen.
wxPoint ScreenMiddleOf(GtkWidget* w) {
    GtkWidget* pTop = gtk_widget_get_toplevel(w);
    gint x = 0, y = 0, ox = 0, oy = 0;
    gtk_widget_translate_coordinates(w, pTop, gtk_widget_get_allocated_width(w) / 2,
                                     gtk_widget_get_allocated_height(w) / 2, &x, &y);
    gdk_window_get_origin(gtk_widget_get_window(pTop), &ox, &oy);
    return wxPoint(ox + x, oy + y);
}

void ClickScreenPoint(const wxPoint& at) {
    wxUIActionSimulator input;
    input.MouseMove(at + wxPoint(1, 0));
    input.MouseMove(at);
    realinput::Pump([] { return false; }, 100);
    input.MouseClick();
    realinput::Pump([] { return false; }, 300);
}

// The shown popup menu of a combo box (its entries in the order of the
// box's rows); null while none shows.
GtkWidget* ShownPopupMenu() {
    GtkWidget* pFound = nullptr;
    GList* pAll = gtk_window_list_toplevels();
    for (GList* p = pAll; p != nullptr && pFound == nullptr; p = p->next)
        pFound = FindShownWidget(GTK_WIDGET(p->data), [](GtkWidget* w) { return GTK_IS_MENU(w); });
    g_list_free(pAll);
    return pFound;
}

// What the Save As chooser showed and what it was asked.
struct ChooserRecord {
    std::string typeBefore;  // the name box when the chooser came
    std::string typeAfter;   // the name box once the type was picked
    int nTypeIndex = -1;     // the type the box shows then
    bool bAskedToReplace = false;
};

// A question of the chooser whether to replace a file, answered No (Escape
// with the pointer over it) and recorded.
gboolean AnswerReplaceQuestion(gpointer pData) {
    if (GtkWindow* pQuestion = ScriptedUser::ShownDesktopDialog(false)) {
        static_cast<ChooserRecord*>(pData)->bAskedToReplace = true;
        gint x = 0, y = 0;
        gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(pQuestion)), &x, &y);
        wxUIActionSimulator input;
        input.MouseMove(wxPoint(x + 20, y + 20));
        input.Char(WXK_ESCAPE);
    }
    return G_SOURCE_CONTINUE;
}

// The Save As chooser answered as a user answers it, by the pointer and
// the keys: the type list opened with a click and the type's entry (by its
// place in the list) clicked; when a name is given, the name box clicked,
// its text replaced by the name typed; then Return in the name box. A
// question whether to replace a file is answered No (and the chooser left
// with Escape): the test records that it was asked.
int PickTypeAndSave(wxFileDialog& files, int nType, const std::string& typed, ChooserRecord& rRecord) {
    return realinput::RunShown(files, [&files, nType, typed, &rRecord] {
        GtkWindow* pChooser = nullptr;
        realinput::Pump([&] { return (pChooser = ScriptedUser::ShownDesktopDialog(true)) != nullptr; }, 3000);
        if (pChooser == nullptr) return;
        auto nameBox = [&] {
            return FindShownWidget(GTK_WIDGET(pChooser), [](GtkWidget* w) { return GTK_IS_ENTRY(w) && gtk_widget_get_sensitive(w); });
        };
        auto currentName = [&] {
            gchar* pName = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(pChooser));
            std::string name = pName != nullptr ? pName : "";
            g_free(pName);
            return name;
        };
        realinput::Pump([&] { return nameBox() != nullptr; }, 3000);
        rRecord.typeBefore = currentName();
        GtkWidget* pTypes = FindShownWidget(GTK_WIDGET(pChooser), [](GtkWidget* w) { return GTK_IS_COMBO_BOX(w); });
        if (pTypes == nullptr) return;
        GtkWidget* pMenu = nullptr;
        for (int nTry = 0; nTry < 5 && pMenu == nullptr; ++nTry) {
            ClickScreenPoint(ScreenMiddleOf(pTypes));
            realinput::Pump([&] { return (pMenu = ShownPopupMenu()) != nullptr; }, 2000);
        }
        if (pMenu == nullptr) return;
        GList* pEntries = gtk_container_get_children(GTK_CONTAINER(pMenu));
        GtkWidget* pEntry = static_cast<GtkWidget*>(g_list_nth_data(pEntries, static_cast<guint>(nType)));
        g_list_free(pEntries);
        if (pEntry == nullptr) return;
        ClickScreenPoint(ScreenMiddleOf(pEntry));
        realinput::Pump([&] { return ShownPopupMenu() == nullptr; }, 2000);
        realinput::Pump([] { return false; }, 300);
        rRecord.nTypeIndex = gtk_combo_box_get_active(GTK_COMBO_BOX(pTypes));
        rRecord.typeAfter = currentName();
        // The name box takes the keys.
        GtkWidget* pName = nameBox();
        if (pName == nullptr) return;
        ClickScreenPoint(ScreenMiddleOf(pName));
        if (!typed.empty()) {
            for (int nTry = 0; nTry < 30; ++nTry) {
                const std::string shown = gtk_entry_get_text(GTK_ENTRY(pName));
                if (shown == typed) break;
                if (shown.size() > typed.size() && shown.compare(0, typed.size(), typed) == 0) {
                    realinput::Key(WXK_DELETE);
                } else {
                    realinput::Key('a', wxMOD_CONTROL);
                    realinput::Type(typed.c_str());
                }
                realinput::Pump([] { return false; }, 200);
            }
        }
        // The chooser asks its question in a loop of its own, inside the
        // key's handling: a watch answers it there.
        const guint nWatch = g_timeout_add(200, &AnswerReplaceQuestion, &rRecord);
        realinput::Key(WXK_RETURN);
        realinput::Pump([&files] { return !files.IsModal(); }, 3000);
        g_source_remove(nWatch);
        // Left open after a No: Escape leaves it.
        if (GtkWindow* pStill = ScriptedUser::ShownDesktopDialog(true)) {
            gint x = 0, y = 0;
            gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(pStill)), &x, &y);
            wxUIActionSimulator input;
            input.MouseMove(wxPoint(x + 20, y + 20));
            realinput::Key(WXK_ESCAPE);
        }
    });
}

// Answers every dialog without showing it (the toolkit's file chooser
// excepted, which is shown and answered by keys), and remembers what was
// asked.
class TestRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override {
        asked.push_back(name);
        if (onRun) onRun(name);
        if (auto handler = handlers.find(name); handler != handlers.end()) return handler->second(dialog);
        if (name == "open-report") return AnswerOpenReport(static_cast<OpenReportDialog&>(dialog));
        if (name == "save-as" || name == "open-catalog" || name == "open-template") {
            auto& files = static_cast<wxFileDialog&>(dialog);
            offeredName = files.GetFilename().utf8_string();
            offeredFilter = files.GetWildcard().utf8_string();
            const std::string path = nextPath;
            nextPath.clear();
            // The type chosen before the name is typed.
            if (!path.empty()) files.SetFilterIndex(nextType);
            return AnswerShownChooser(files, path);
        }
        if (name == "about") {
            auto* pProduct = dynamic_cast<wxStaticText*>(dialog.FindWindow(10972));
            aboutProduct = pProduct != nullptr ? pProduct->GetLabel().utf8_string() : "";
            auto* pMark = dynamic_cast<ColorTransBitmapStatic*>(dialog.FindWindow(ID_ABOUT_LOGO));
            aboutMark = pMark != nullptr && pMark->IsLoaded() ? pMark->Image().width : 0;
        }
        if (name == "message") messages.push_back(static_cast<wxMessageDialog&>(dialog).GetMessage().utf8_string());
        if (name == "error-details") {
            // The user asks for the details before closing.
            wxWindow* pButton = dialog.FindWindow(ID_ERROR_DETAILS_BUTTON);
            wxCommandEvent click(wxEVT_BUTTON, ID_ERROR_DETAILS_BUTTON);
            click.SetEventObject(pButton);
            if (pButton != nullptr) pButton->GetEventHandler()->ProcessEvent(click);
            wxWindow* pDetails = dialog.FindWindow(ID_ERROR_DETAILS_TEXT);
            detailsShown = pDetails != nullptr && pDetails->IsShown();
        }
        // Any other chooser is left as a user leaves it.
        if (auto* pFiles = dynamic_cast<wxFileDialog*>(&dialog)) return AnswerShownChooser(*pFiles, "");
        return name == "message" ? wxID_OK : wxID_CANCEL;
    }
    int Count(const std::string& name) const { return static_cast<int>(std::count(asked.begin(), asked.end(), name)); }

    // The program's open dialog answered as the user does: the type chosen,
    // the path typed, OK pressed.
    int AnswerOpenReport(OpenReportDialog& dialog) {
        offeredEntries = dialog.ShownEntries();
        if (nextPath.empty()) return wxID_CANCEL;
        auto* pTypes = dynamic_cast<wxChoice*>(dialog.FindWindow(ID_OPEN_REPORT_TYPES));
        auto* pName = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ID_OPEN_REPORT_NAME));
        if (pTypes == nullptr || pName == nullptr) return wxID_CANCEL;
        pTypes->SetSelection(nextType);
        wxCommandEvent choose(wxEVT_CHOICE, ID_OPEN_REPORT_TYPES);
        choose.SetEventObject(pTypes);
        choose.SetInt(nextType);
        pTypes->GetEventHandler()->ProcessEvent(choose);
        pName->SetValue(wxString::FromUTF8(nextPath));
        nextPath.clear();
        nextType = 0;
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog.FindWindow(wxID_OK));
        dialog.GetEventHandler()->ProcessEvent(ok);
        return dialog.GetReturnCode();
    }

    // Answers the dialogs of these names (the File-New sheet, the logon
    // dialogs, ...); without one they are cancelled.
    std::map<std::string, std::function<int(wxDialog&)>> handlers;
    std::vector<std::string> asked;
    std::vector<std::string> messages;
    std::string nextPath;
    int nextType = 0;
    // What the last file dialog proposed.
    std::string offeredName;
    std::string offeredFilter;
    // What the last open dialog listed.
    std::vector<std::string> offeredEntries;
    std::string aboutProduct;
    int aboutMark = 0;  // the width of the product's mark
    bool detailsShown = false;
    // Called with each dialog's name before it is answered.
    std::function<void(const std::string&)> onRun;
};

// A report without data on the catalog (its path and creation time): a
// header with a framed title and a box.
void WriteSampleReport(const std::string& path, const std::string& catalog, DWORD dwCatalogStamp) {
    ReportFileContents contents;
    auto* pReport = new AtRepFr(AtRepFr::NewReport{});
    contents.pReport = pReport;
    pReport->SetMargins(RECT{100, 100, 100, 100});
    pReport->SetPageSize(SIZE{2159, 2794});
    AtFormFr& header = *pReport->GetHeaderFrame();
    header.SetSize(SIZE{1959, 300});
    auto* pBox = new AtRect;
    pBox->SetSize(SIZE{1900, 240});
    AtBorder border;
    border.SetAll(1, RGB(0x20, 0x20, 0x80));
    pBox->SetBorder(border);
    AtPattrn pattern;
    pattern.Set(1, RGB(0xE0, 0xF0, 0xFF), RGB(0xE0, 0xF0, 0xFF));
    pBox->SetPattern(pattern);
    header.AddChild(pBox, SIZE{20, 20});
    auto* pTitle = new AtTextFr(SIZE{1200, 100}, CString("Quarterly revenue"));
    pTitle->SetSize(SIZE{1200, 100});
    header.AddChild(pTitle, SIZE{60, 80});
    ReportFileHeader fileHeader;
    fileHeader.SetVersionText("Zelvorant test");
    fileHeader.strLinkTarget = catalog.c_str();
    fileHeader.dwCatalogStamp = dwCatalogStamp;
    // Page layout: its window shows the sheet with the header (screen
    // layout shows the body only).
    fileHeader.wScreenReport = 0;
    ASSERT_EQ(WriteReportFile(path.c_str(), fileHeader, contents), REPORT_FILE_OK);
}

// The labels of the menu bar and of each menu's items, with "-" for a
// disabled item, as the menus show them now.
std::string MenuTree(wxFrame& frame) {
    wxMenuBar* pBar = frame.GetMenuBar();
    if (pBar == nullptr) return "";
    frame.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    std::ostringstream tree;
    for (size_t i = 0; i < pBar->GetMenuCount(); ++i) {
        wxMenu* pMenu = pBar->GetMenu(i);
        pMenu->UpdateUI(&frame);
        tree << wxMenuItem::GetLabelText(pBar->GetMenuLabel(i)).utf8_string() << ":";
        for (wxMenuItem* pItem : pMenu->GetMenuItems()) {
            // The recent files depend on what the tests before opened.
            if (pItem->IsSeparator() || (pItem->GetId() >= wxID_FILE1 && pItem->GetId() <= wxID_FILE9)) continue;
            tree << " " << (pItem->IsEnabled() ? "" : "-") << pItem->GetItemLabelText().utf8_string();
        }
        tree << "\n";
    }
    return tree.str();
}

bool Pump(const std::function<bool()>& done, int nMilliseconds = 10000) { return ZelWxPumpUntil(done, nMilliseconds); }

// The main frame's pixels once everything queued was drawn.
wxImage Screenshot(wxFrame& frame) {
    frame.SetSize(640, 480);
    // The pointer rests off the window: nothing in the picture shows hovered.
    wxUIActionSimulator().MouseMove(wxPoint(1270, 1015));
    Pump([] { return false; }, 500);
    frame.Refresh();
    frame.Update();
    Pump([] { return false; }, 300);
    wxImage shot;
    EXPECT_TRUE(ZelCaptureWindow(frame, shot));
    return shot;
}

// The program under test, started once for the whole program.
struct DesktopProgram {
    BrnTestDb sqlite;
    fs::path folder;
    std::string catalog;
    std::string report;
    TestRunner runner;
    DesktopAppWindows windows;
    LocalInstanceChannel instances;
    DesktopPrinterDevice printer;
    HeadlessCatalogSessionUi sessionUi;
    std::unique_ptr<CZelApp> app;
    bool bStarted = false;
    // What the start's posted steps did, seen before the first test.
    std::string catalogAtStart;
    int nStartupChoicesAtStart = 0;

    DesktopProgram() {
        folder = fs::path(std::getenv("XDG_CONFIG_HOME")) / "desktop";
        fs::create_directories(folder);
        setenv("ZEL_SECURITY_FILE", (folder / "security.txt").c_str(), 1);
        setenv("ZEL_SITE_KEY_FILE", (folder / "site.key").c_str(), 1);
        InstallProductServices();
        std::string why;
        if (!sqlite.Create("SQLite", why)) return;
        SampleCatalogOptions options;
        options.createTime = 1700000000;
        std::ostringstream log;
        catalog = BuildSampleCatalog(sqlite.connect, folder.string(), options, log).catalogPath;
        windows.SetModalRunner(&runner);
        LogonDialogAnswer logon;
        logon.ok = true;
        logon.userClass = "User";
        sessionUi.logonAnswers.push_back(logon);
        app = std::make_unique<CZelApp>(APP_START_NORMAL,
                                        AppParts{windows, instances, printer, sessionUi, windows.Reports()});
        bStarted = app->InitInstance({"-NoSplash", catalog}) != FALSE;
        // Text frames take the services the start installed.
        report = (folder / "quarterly.zmr").string();
        if (bStarted) WriteSampleReport(report, catalog, static_cast<DWORD>(options.createTime));
    }
    ~DesktopProgram() {
        if (app) app->ExitInstance();
        app.reset();
        sqlite.Destroy();
    }
    CMainFrame& Frame() { return *windows.GetMainFrame(); }
};

class DesktopWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The faces and the theme that pixels depend on, before the toolkit
        // starts.
        setenv("FONTCONFIG_FILE", ZEL_GDI_FONTS_CONF, 1);
        WindowTestProgram<DesktopProgram>::Start("the program did not start", false);
        // The steps the start posted (the catalog of the command line, then
        // the start-up choice) run before any test, whichever runs first: the
        // catalog they open would otherwise close the windows of a catalog
        // the test opened meanwhile. Whether they did is the first test's.
        DesktopProgram* pProgram = WindowTestProgram<DesktopProgram>::Get();
        if (pProgram == nullptr || !pProgram->bStarted || std::getenv("DISPLAY") == nullptr) return;
        Pump([pProgram] {
            return pProgram->app->Session().IsCatalogOpen() && pProgram->runner.Count("startup-choice") > 0;
        });
        if (pProgram->app->Session().IsCatalogOpen())
            pProgram->catalogAtStart = pProgram->app->Session().GetCatalogPath().GetString();
        pProgram->nStartupChoicesAtStart = pProgram->runner.Count("startup-choice");
    }
    // Every test starts from the same state, whatever ran before it: no
    // report open, the test's catalog open, no answers left queued.
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(WindowTestProgram<DesktopProgram>::Get(), nullptr);
        ASSERT_TRUE(P().bStarted);
        ASSERT_NE(P().windows.GetMainFrame(), nullptr);
        ResetProgram();
    }
    void TearDown() override {
        if (WindowTestProgram<DesktopProgram>::Get() != nullptr && P().bStarted && P().windows.GetMainFrame() != nullptr)
            ResetProgram();
    }
    void ResetProgram();
    // The test's report, opened as File Open opens it, once it is drawn.
    ChildFrame& OpenTheReport();
    DesktopProgram& P() { return *WindowTestProgram<DesktopProgram>::Get(); }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<DesktopProgram>::Ending);

// The running program's main frame, for the session dialogs' parent.
wxWindow* TheMainFrame() { return &WindowTestProgram<DesktopProgram>::Get()->Frame(); }

}  // namespace

namespace {

// File > Open of a path through the dialog; the window of that report.
ChildFrame* OpenThroughTheMenu(DesktopProgram& program, const std::string& path) {
    program.runner.nextPath = path;
    program.Frame().RunCommand(ID_FILE_OPEN);
    return program.windows.Reports().FindByPath(path);
}

void CloseEveryReport(DesktopProgram& program) {
    while (!program.windows.Reports().Windows().empty()) {
        program.windows.Reports().Windows().front()->Activate();
        const std::size_t nBefore = program.windows.Reports().Windows().size();
        program.Frame().RunCommand(ID_FILE_CLOSE);
        ASSERT_TRUE(Pump([&] { return program.windows.Reports().Windows().size() < nBefore; }));
    }
}

}  // namespace

void DesktopWindowsTest::ResetProgram() {
    P().runner.handlers.clear();
    P().runner.onRun = nullptr;
    P().runner.nextPath.clear();
    P().runner.nextType = 0;
    // Closed without the question to save them.
    for (ChildFrame* pWindow : P().windows.Reports().Windows()) pWindow->Document().SetModifiedFlag(FALSE);
    CloseEveryReport(P());
    CatalogSession& session = P().app->Session();
    if (!session.IsCatalogOpen() || fs::path(session.GetCatalogPath().GetString()) != fs::path(P().catalog)) {
        LogonDialogAnswer logon;
        logon.ok = true;
        logon.userClass = "User";
        P().sessionUi.logonAnswers.push_back(logon);
        ASSERT_TRUE(session.OpenCatalogFile(P().catalog.c_str(), FALSE, FALSE));
    }
    P().sessionUi.logonAnswers.clear();
    // The frame's title and panes follow at the next idle pass.
    Pump([] { return false; }, 100);
}

ChildFrame& DesktopWindowsTest::OpenTheReport() {
    ChildFrame* pWindow = P().windows.Reports().OpenReport(P().report);
    if (pWindow == nullptr) throw std::runtime_error("the test's report did not open");
    Pump([&] { return pWindow->View().HasPage(); }, 3000);
    Pump([] { return false; }, 200);
    return *pWindow;
}

TEST_F(DesktopWindowsTest, TheCatalogOnTheCommandLineOpensAndTheStartUpChoiceIsOffered) {
    // What the start did before any test ran.
    EXPECT_EQ(fs::path(P().catalogAtStart), fs::path(P().catalog));
    EXPECT_EQ(P().nStartupChoicesAtStart, 1);
    // Closed without a choice: nothing else opened, and the dialog shows at
    // the next start as before.
    EXPECT_TRUE(P().windows.Reports().Windows().empty());
    Pump([] { return false; }, 300);
    CMainFrame& frame = P().Frame();
    EXPECT_EQ(frame.GetTitle().utf8_string(), ZelGetProductName());
    // The companion program and the documentation files are not installed
    // beside the test program.
    // Connect or Disconnect as the database stands after the start.
    const std::string connect = P().app->Session().IsDatabaseConnected() ? "Disconnect" : "Connect";
    EXPECT_EQ(MenuTree(frame), "File: New Report New Default Report Open Report... Macro Program Snap to Grid Exit\n"
                               "Catalog: -New Catalog... -Open Catalog... Close Catalog -Update from Master Catalog Change User Class... " +
                                   connect + " Change Password... Catalog Properties... -Tables... -Joins... -Folders... User Classes... "
                               "Databases... Contents Report... Generate Reports...\n"
                               "View: Status Bar Tool Bars\n"
                               "Tools: Options... Customize Tool Bars... Macros... Import Web Query -Query Tool -Viewer "
                               "-Administrator -Designer -Browser\n"
                               "Help: Help Topics Search Help... Using Help What's This? -Read Me -Release Notes -Support "
                               "About Zelvorant...\n");
    // The report state, with the idle prompt while no report is open, and
    // the catalog's name. A pointer an earlier test left over a tool button
    // shows that button's prompt instead: it moves to the empty report area
    // first, as a user's hand moves off the bar.
    CZelStatusBar& bar = frame.StatusBar().ZelBar();
    if (wxWindow* pClient = frame.GetClientWindow()) {
        wxUIActionSimulator user;
        const wxRect area = pClient->GetScreenRect();
        user.MouseMove(area.GetPosition() + wxPoint(area.GetWidth() / 2, area.GetHeight() / 2));
        Pump([&] { return bar.GetShownState() == CZelStatusBar::kReportState; }, 5000);
    }
    EXPECT_EQ(&bar, StatusBarHandle().Get());
    EXPECT_EQ(bar.GetShownState(), CZelStatusBar::kReportState);
    EXPECT_EQ(frame.StatusBar().Bar().GetPaneText(CZelStatusBar::kReportState, CZelStatusBar::kTitlePane),
              ZelGetString(IDS_STATUS_READY));
    EXPECT_EQ(frame.StatusBar().Bar().GetPaneText(CZelStatusBar::kReportState, CZelStatusBar::kCatalogPane),
              fs::path(P().catalog).filename().string());
}

TEST_F(DesktopWindowsTest, TheMainFrameLooksAsItsGolden) {
    wxImage shot = Screenshot(P().Frame());
    // The empty report area is the toolkit's own notebook, which GTK draws
    // white or grey depending on whether it held pages before: painted over,
    // so that the golden shows the frame (menus, bars, status bar) whatever
    // ran first.
    if (wxWindow* pClient = P().Frame().GetClientWindow()) {
        wxRect area = pClient->GetScreenRect();
        area.Offset(-P().Frame().GetScreenPosition());
        area.Intersect(wxRect(0, 0, shot.GetWidth(), shot.GetHeight()));
        shot.SetRGB(area, 128, 128, 128);
    }
    ExpectMatchesGolden(shot, "main-frame");
}

TEST_F(DesktopWindowsTest, ASecondStartHandsItsReportToTheFirst) {
    // The real program, started again with the report: it finds this one
    // running, hands the file over and ends.
    const std::string program = std::string(ZEL_TEST_BIN_DIR) + "/zelvorant";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(program.c_str(), program.c_str(), "--run-mode", "3", "-NoSplash", P().report.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    bool bEnded = false;
    ASSERT_TRUE(Pump([&] { return bEnded || (bEnded = waitpid(child, &status, WNOHANG) == child); }, 30000));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    ASSERT_TRUE(Pump([&] {
        P().windows.TakeInstanceRequests();
        return P().windows.Reports().Windows().size() == 1;
    }));
    ChildFrame& window = *P().windows.Reports().Windows().front();
    EXPECT_EQ(window.GetTitle().utf8_string(), "quarterly.zmr");
    EXPECT_EQ(window.Document().GetPathName().GetString(), P().report);
    Pump([] { return false; }, 300);
    EXPECT_EQ(P().Frame().GetTitle().utf8_string(), std::string(ZelGetProductName()) + " - [quarterly.zmr]");
    EXPECT_TRUE(window.View().HasPage());
    // Retrieve Data is on once an earlier step connected the database.
    const std::string retrieve = P().app->Session().IsDatabaseConnected() ? "Retrieve Data" : "-Retrieve Data";
    const std::string connect = P().app->Session().IsDatabaseConnected() ? "Disconnect" : "Connect";
    // Send... is on where the desktop's mail program is found.
    const std::string send = IsReportMailAvailable() ? "Send..." : "-Send...";
    EXPECT_EQ(MenuTree(window), "File: New Report New Default Report Open Report... Close Save Save As... " + send +
                                    " Print... Print Now Print Preview Print Setup... Publish as HTML... Properties... "
                                    "Macro Program Snap to Grid Exit\n"
                                    "Catalog: -New Catalog... -Open Catalog... Close Catalog -Update from Master Catalog "
                                    "Change User Class... " + connect + " Change Password... Catalog Properties... -Tables... "
                                    "-Joins... -Folders... User Classes... Databases... Contents Report... Generate Reports...\n"
                                "Edit: -Can't Undo -Can't Redo Query... -Object Properties... -Format... Report Properties... "
                                "-Cut -Copy Copy Special... -Paste -Paste Special... -Clear Select Report -Select Parent -Edit Text "
                                "-Links...\n"
                                "View: Screen Layout Page Layout -First Page -Previous Page -Next Page -Last Page "
                                "Zoom In Zoom Out -Actual Size Rulers Status Bar Tool Bars\n"
                                "Insert: Select Form List Text Rectangle Column Spacer Picture Graph OLE Object Calculation "
                                "Sub-objects\n"
                                "Format: -Font... -Data Format... -Border... -Pattern... -Conditional Formats... -Bold "
                                "-Italic -Underline -Text Left -Text Center -Text Right -Border On/Off -Shading On/Off "
                                "-Currency -Auto Size Arrange Group by Column -Group Header -Group Footer "
                                "-List Headers and Footers... -List Page Breaks... -Form Properties... -Text Properties... "
                                "Apply Template... Styles... Insert\n"
                                "Selection: Functions Summaries -Data Definition... Use Local Data "
                                "Retrieve Data Automatically -Find... -Find Next "
                                "-Edit Text "
                                "Zoom to Page Width Zoom to Whole Page Zoom to Actual Size Zoom In Zoom Out\n"
                                "Query: Queries Query Data... Query Sort... Query Filter... Query Access... Choose Query... "
                                + retrieve + " -Ask Prompts Again Manage Prompts... -Use Snapshot Schedule... Sort Ascending "
                                "Sort Descending Filter on Selection Drill Down -Hide Show Margins -Data Definition... "
                                "Insert Subreport Report Type... Page Setup... Report View... Report Macro... "
                                "Report Picture...\n"
                                "Window: -Next Window\n"
                                "Tools: Options... Customize Tool Bars... Macros... Import Web Query -Query Tool -Viewer "
                               "-Administrator -Designer -Browser\n"
                                "Help: Help Topics Search Help... Using Help What's This? -Read Me -Release Notes -Support "
                                "About Zelvorant...\n");
}

TEST_F(DesktopWindowsTest, TheReportWindowShowsItsFirstPage) {
    OpenTheReport();
    // The strip below the page is left out: its status message says whether
    // this open made the connection or an earlier test did, and the toolkit
    // shades a scroll bar's full-range thumb by its own timing. The status
    // bar's panes are checked by the tests below.
    const wxImage shot = Screenshot(P().Frame());
    const int nBelow = P().Frame().GetStatusBar()->GetSize().y +
                       wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, &P().Frame()) + 8;
    ASSERT_GT(shot.GetHeight(), nBelow);
    ExpectMatchesGolden(shot.GetSubImage(wxRect(0, 0, shot.GetWidth(), shot.GetHeight() - nBelow)),
                        "main-frame-report");
}

TEST_F(DesktopWindowsTest, AQueryRunsWarningsAskThroughTheQueryWarningBoxAndYesGoesOn) {
    // While the program's windows run, a query's run shows its problems in
    // the query dialogs' own boxes, not in plain message boxes.
    const int nMessages = P().runner.Count("message");
    const int nWarnings = P().runner.Count("query-warning");
    P().runner.handlers["query-warning"] = [](wxDialog&) { return wxID_YES; };
    EXPECT_TRUE(GetQueryRunPresenter().AskGoOnAfterWarnings("The query may return many rows.\n\n"));
    P().runner.handlers["query-warning"] = [](wxDialog&) { return wxID_NO; };
    EXPECT_FALSE(GetQueryRunPresenter().AskGoOnAfterWarnings("The query may return many rows."));
    EXPECT_EQ(P().runner.Count("query-warning"), nWarnings + 2);
    EXPECT_EQ(P().runner.Count("message"), nMessages);
}

TEST_F(DesktopWindowsTest, TheStatusBarShowsTheActiveReportsTitle) {
    OpenTheReport();
    Pump([] { return false; }, 200);
    EXPECT_EQ(P().Frame().StatusBar().Bar().GetPaneText(CZelStatusBar::kReportState, CZelStatusBar::kTitlePane),
              "quarterly.zmr");
}

TEST_F(DesktopWindowsTest, TheRulersCommandSwitchesTheRulersAndKeepsThePreference) {
    ChildFrame& window = OpenTheReport();
    const bool bShown = window.Rulers().AreShown();
    for (bool bExpected : {!bShown, bShown}) {
        P().Frame().RunCommand(ID_VIEW_RULERS);
        EXPECT_EQ(window.Rulers().AreShown(), bExpected);
        EXPECT_EQ(window.Rulers().Top().IsShown(), bExpected);
        EXPECT_EQ(PrefGetShowRulers(), bExpected ? 1 : 0);
    }
}

TEST_F(DesktopWindowsTest, ALongPageCountShowsTheActivityStateAndCancelStopsIt) {
    ChildFrame& window = OpenTheReport();
    ViewStatusBarWindow& statusWindow = P().Frame().StatusBar();
    CZelStatusBar& bar = statusWindow.ZelBar();
    int nPaints = 0;
    auto counted = [&](wxPaintEvent& event) {
        ++nPaints;
        event.Skip();
    };
    window.View().Bind(wxEVT_PAINT, counted);
    Pump([] { return false; }, 200);

    // The one page of the report takes long (up to 10 s without Cancel).
    bool bStoppedEarly = false;
    SetPageCountStepHook([&] {
        for (int i = 0; i < 2000; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (!ContinueProcess()) {
                bStoppedEarly = true;
                return;
            }
        }
    });
    WORD wPages = 0;
    const LongWorkObservation seen =
        RunAndCancelLongWork(statusWindow, window.View(), nPaints, [&] { wPages = CountPagesWithStatus(window.Document()); });
    SetPageCountStepHook(nullptr);
    window.View().Unbind(wxEVT_PAINT, counted);

    EXPECT_TRUE(seen.activityShown);
    EXPECT_TRUE(seen.buttonShown);
    EXPECT_EQ(seen.activityText, ZelInsertTexts(ZelGetString(IDS_REPORT_COUNTING_PAGES), "1"));
    EXPECT_GT(seen.paintsDuring, 0) << "the report window did not repaint while the pages were counted";
    EXPECT_TRUE(seen.clicked);
    EXPECT_TRUE(bStoppedEarly) << "Cancel did not stop the count";
    EXPECT_EQ(wPages, 0);
    // Afterwards the report state again, without the button; and counted
    // without the hook, the report has its one page.
    EXPECT_EQ(bar.GetShownState(), CZelStatusBar::kReportState);
    EXPECT_EQ(statusWindow.GetCancelButton(), nullptr);
    EXPECT_EQ(CountPagesWithStatus(window.Document()), 1);
}

// Opening a report whose first page takes long: the activity state with its
// Cancel button shows while the new window keeps repainting, and Cancel
// stops the work; the window stays open and shows its page at the next
// update.
TEST_F(DesktopWindowsTest, OpeningALongReportShowsTheActivityStateAndCancelStopsIt) {
    ViewStatusBarWindow& statusWindow = P().Frame().StatusBar();
    int nPaints = 0;
    auto counted = [&](wxPaintEvent& event) {
        ++nPaints;
        event.Skip();
    };
    ChildFrame* pWindow = nullptr;
    bool bStoppedEarly = false, bDone = false;
    SetFirstUpdateHook([&] {
        // The window being opened counts its view's paints.
        pWindow = P().windows.Reports().FindByPath(P().report);
        if (pWindow != nullptr) pWindow->View().Bind(wxEVT_PAINT, counted);
        for (int i = 0; i < 2000 && !bStoppedEarly; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (!ContinueProcess()) bStoppedEarly = true;
        }
        bDone = true;
    });
    const LongWorkObservation seen = RunAndCancelLongWork(statusWindow, P().Frame(), nPaints, [&] {
        P().windows.Reports().OpenReport(P().report);
        Pump([&] { return bDone; }, 15000);
    });
    SetFirstUpdateHook(nullptr);
    ASSERT_NE(pWindow, nullptr);
    pWindow->View().Unbind(wxEVT_PAINT, counted);
    EXPECT_TRUE(seen.activityShown);
    EXPECT_TRUE(seen.buttonShown);
    EXPECT_GT(seen.paintsDuring, 0) << "the report window did not repaint while it opened";
    EXPECT_TRUE(seen.clicked);
    EXPECT_TRUE(bStoppedEarly) << "Cancel did not stop the opening";
    EXPECT_EQ(statusWindow.ZelBar().GetShownState(), CZelStatusBar::kReportState);
    EXPECT_EQ(statusWindow.GetCancelButton(), nullptr);
    // The window stays; the next update formats its page.
    ASSERT_EQ(P().windows.Reports().Windows().size(), 1u);
    pWindow->View().UpdateView(kHintRebuild);
    EXPECT_TRUE(Pump([&] { return pWindow->View().HasPage(); }, 30000));
}

TEST_F(DesktopWindowsTest, PrintAndPrintPreviewAskForTheReportWindowAndPrintIsOffWhileAPreviewShows) {
    OpenTheReport();
    const int nPrint = P().runner.Count("print");
    const int nPreview = P().runner.Count("print-preview");
    std::vector<std::string> offered;
    std::vector<int> modes;
    P().runner.onRun = [&](const std::string& name) {
        if (name != "print-preview") return;
        offered.push_back(std::string(P().Frame().IsCommandEnabled(ID_FILE_PRINT) ? "print" : "-print") +
                          (P().Frame().IsCommandEnabled(ID_FILE_PRINT_PREVIEW) ? " preview" : " -preview"));
        modes.push_back(P().app->GetPreviewKind());
    };
    // Both closed without printing (the runner cancels).
    P().Frame().RunCommand(ID_FILE_PRINT);
    P().Frame().RunCommand(ID_FILE_PRINT_PREVIEW);
    P().runner.onRun = nullptr;
    EXPECT_EQ(P().runner.Count("print"), nPrint + 1);
    EXPECT_EQ(P().runner.Count("print-preview"), nPreview + 1);
    EXPECT_EQ(offered, std::vector<std::string>{"-print -preview"});
    // The preview's mode bit while it showed, none after.
    EXPECT_EQ(modes, std::vector<int>{0});
    EXPECT_EQ(P().app->GetPreviewKind(), -1);
    EXPECT_TRUE(P().Frame().IsCommandEnabled(ID_FILE_PRINT));
}

// Help opens the program's own pages beside it in the desktop's browser:
// the index from the Help menu, the print page from the print preview.
TEST_F(DesktopWindowsTest, TheHelpCommandsAndThePreviewsHelpButtonOpenTheProgramsHelpPages) {
    RecordingStarter starter;
    ZelServiceScope<IProgramStarter> recorded(&starter);
    OpenTheReport();
    const std::size_t nMessages = P().runner.messages.size();
    P().Frame().RunCommand(ID_HELP_INDEX);
    P().runner.handlers["print-preview"] = [](wxDialog& dialog) {
        static_cast<PrintPreviewDialog&>(dialog).RunCommand(ID_PREVIEW_HELP);
        return static_cast<int>(wxID_CANCEL);
    };
    P().Frame().RunCommand(ID_FILE_PRINT_PREVIEW);
    P().runner.handlers.erase("print-preview");
    // The build puts the pages beside the programs.
    const std::string pages = "file://" + (fs::path(ZEL_TEST_BIN_DIR) / "help").string();
    EXPECT_EQ(starter.started, (std::vector<std::string>{pages + "/index.html", pages + "/print.html"}));
    EXPECT_EQ(P().runner.messages.size(), nMessages);
    starter.started.clear();
    // The command of a file that is not installed does nothing; the
    // companion program is installed beside the program.
    P().Frame().RunCommand(ID_HELP_README);
    EXPECT_TRUE(starter.started.empty());
    P().Frame().RunCommand(ID_TOOLS_COMPANION);
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(starter.started[0], ZelGetProgramFolder() + "/zelmacro ");
    EXPECT_EQ(P().runner.messages.size(), nMessages);
}

TEST_F(DesktopWindowsTest, PrintSetupChoosesThePaperOfReportsThatFollowThePrinter) {
    const std::vector<DesktopPaper> papers = DesktopPaperList();
    const auto IndexOf = [&](int nCode) {
        for (std::size_t i = 0; i < papers.size(); ++i)
            if (papers[i].nCode == nCode) return static_cast<int>(i);
        return -1;
    };
    ASSERT_GE(IndexOf(9), 0);
    int nChosen = IndexOf(9);
    int nShown = -1;
    P().runner.handlers["print-setup"] = [&](wxDialog& dialog) {
        auto& paper = *static_cast<wxChoice*>(dialog.FindWindow(ID_PAGE_SETUP_PAPER));
        nShown = paper.GetSelection();
        paper.SetSelection(nChosen);
        return wxID_OK;
    };
    // A4, shown the next time, then US Letter.
    P().Frame().RunCommand(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(P().app->GetPrinterDefaults().nPaper, 9);
    EXPECT_EQ(P().app->GetPrinterDefaults().nWidth, 2100);
    EXPECT_EQ(P().app->GetPrinterDefaults().nLength, 2970);
    nChosen = IndexOf(1);
    P().Frame().RunCommand(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(nShown, IndexOf(9));
    EXPECT_EQ(P().app->GetPrinterDefaults().nPaper, 1);
    EXPECT_EQ(P().app->GetPrinterDefaults().nWidth, 2159);
    EXPECT_EQ(P().app->GetPrinterDefaults().nLength, 2794);
    // Cancel changes nothing.
    P().runner.handlers["print-setup"] = [](wxDialog&) { return wxID_CANCEL; };
    P().Frame().RunCommand(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(P().app->GetPrinterDefaults().nPaper, 1);
    P().runner.handlers.erase("print-setup");
}

TEST_F(DesktopWindowsTest, FileOpenTakesANameWithoutItsExtensionAndRefusesWhatIsNoReport) {
    OpenTheReport();
    const int nAsked = P().runner.Count("open-report");
    const std::size_t nBefore = P().windows.Reports().Windows().size();
    const std::size_t nMessages = P().runner.messages.size();
    // Not a report: told, nothing opens.
    const std::string text = (P().folder / "notes.zmr").string();
    std::ofstream(text) << "not a compound file";
    P().runner.nextPath = text;
    P().Frame().RunCommand(ID_FILE_OPEN);
    ASSERT_EQ(P().runner.messages.size(), nMessages + 1) << ::testing::PrintToString(P().runner.messages);
    EXPECT_EQ(P().windows.Reports().Windows().size(), nBefore);
    // The report's name without ".zmr": the type's extension is tried; the
    // open report comes forward rather than opening twice.
    P().runner.nextPath = (P().folder / "quarterly").string();
    P().Frame().RunCommand(ID_FILE_OPEN);
    EXPECT_EQ(P().runner.messages.size(), nMessages + 1);
    EXPECT_EQ(P().windows.Reports().Windows().size(), nBefore);
    EXPECT_EQ(P().runner.Count("open-report"), nAsked + 2);
}

TEST_F(DesktopWindowsTest, TheAutomationLockDisablesTheMainWindowAndNoKeyTakesItAway) {
    wxWindow* pMain = P().windows.GetMainWindow();
    ASSERT_NE(pMain, nullptr);
    ASSERT_FALSE(P().windows.IsLockDialogShown());
    P().windows.ShowLockDialog();
    ASSERT_TRUE(P().windows.IsLockDialogShown());
    wxDialog* pLock = nullptr;
    for (wxWindow* pWindow : wxTopLevelWindows)
        if (auto* pDialog = dynamic_cast<AutomationLockDialog*>(pWindow)) pLock = pDialog;
    ASSERT_NE(pLock, nullptr);
    ASSERT_TRUE(Pump([&] { return pLock->IsShownOnScreen(); }));
    EXPECT_FALSE(pMain->IsEnabled());
    std::string title = ZelGetString(IDS_AUTO_LOCK_DIALOG_TITLE);
    ZelReplaceProductPlaceholders(title);
    EXPECT_EQ(pLock->GetTitle().utf8_string(), title);
    // Escape and Enter, typed at the box, leave it where it is.
    realinput::ClickAt(*pLock, wxPoint(20, 20));
    realinput::Key(WXK_ESCAPE);
    realinput::Key(WXK_RETURN);
    Pump([] { return false; }, 200);
    EXPECT_TRUE(P().windows.IsLockDialogShown());
    EXPECT_TRUE(pLock->IsShown());
    // The client lets the user back.
    P().windows.HideLockDialog();
    EXPECT_FALSE(P().windows.IsLockDialogShown());
    EXPECT_TRUE(pMain->IsEnabled());
}

TEST_F(DesktopWindowsTest, AboutShowsTheProductAndCloseTakesTheReportWindowAway) {
    P().Frame().RunCommand(ID_APP_ABOUT);
    // The product's name, and its subtitle after it.
    EXPECT_EQ(P().runner.aboutProduct.rfind(ZelGetProductName(), 0), 0u) << P().runner.aboutProduct;
    EXPECT_EQ(P().runner.aboutMark, 48);
    OpenTheReport();
    ASSERT_FALSE(P().windows.Reports().Windows().empty());
    P().Frame().RunCommand(ID_FILE_CLOSE);
    ASSERT_TRUE(Pump([&] { return P().windows.Reports().Windows().empty(); }));
    Pump([] { return false; }, 300);
    EXPECT_EQ(P().Frame().GetTitle().utf8_string(), ZelGetProductName());
    EXPECT_FALSE(P().Frame().IsCommandEnabled(ID_FILE_SAVE_AS));
}

TEST_F(DesktopWindowsTest, DroppedFilesOpenInOrderAndOneWithoutAHeaderIsTold) {
    const std::size_t nMessages = P().runner.messages.size();
    const std::string other = (P().folder / "other.zmr").string();
    fs::copy_file(P().report, other, fs::copy_options::overwrite_existing);
    const std::string broken = (P().folder / "broken.zmr").string();
    std::ofstream(broken) << "no header here";
    P().Frame().OpenDroppedFiles({broken, other});
    EXPECT_EQ(P().runner.messages.size(), nMessages + 1);
    ASSERT_EQ(P().windows.Reports().Windows().size(), 1u);
    EXPECT_EQ(P().windows.Reports().Windows().front()->GetDocumentTitle(), "other.zmr");
    P().Frame().RunCommand(ID_FILE_CLOSE);
    ASSERT_TRUE(Pump([&] { return P().windows.Reports().Windows().empty(); }));
}

TEST_F(DesktopWindowsTest, SaveAsOffersTheDocumentsTypesAndGivesANameWithoutExtensionItsType) {
    std::string lastFolder;
    ReportSaveAsRequest request;
    request.proposedName = P().report.c_str();
    request.kinds = {REPORT_SAVE_REPORT, REPORT_SAVE_TEMPLATE, REPORT_SAVE_PDF};
    ReportSaveAsAnswer answer;
    P().runner.nextPath = (P().folder / "copy").string();
    P().runner.nextType = 1;
    ASSERT_TRUE(AskSaveAsPath(&P().Frame(), P().runner, request, lastFolder, answer));
    EXPECT_EQ(P().runner.offeredName, "quarterly.zmr");
    EXPECT_EQ(P().runner.offeredFilter, "Reports (*.zmr)|*.zmr|Templates (*.zmt)|*.zmt|PDF (*.pdf)|*.pdf");
    EXPECT_EQ(std::string(answer.path.GetString()), (P().folder / "copy.zmt").string());
    EXPECT_EQ(answer.nKind, REPORT_SAVE_TEMPLATE);
    EXPECT_EQ(lastFolder, P().folder.string());
    // The third type is the PDF, whatever its place.
    P().runner.nextPath = (P().folder / "copy").string();
    P().runner.nextType = 2;
    ASSERT_TRUE(AskSaveAsPath(&P().Frame(), P().runner, request, lastFolder, answer));
    EXPECT_EQ(answer.nKind, REPORT_SAVE_PDF);
    EXPECT_EQ(std::string(answer.path.GetString()), (P().folder / "copy.pdf").string());
    // An export filter's type shows the filter's own text and extension.
    request.kinds = {REPORT_SAVE_REPORT, REPORT_SAVE_EXPORT_FILTER, REPORT_SAVE_PDF};
    request.exportFilters = {{"Delimited text (*.CSV)|*.csv|", "Plaintab.flt"}};
    P().runner.nextPath = (P().folder / "rows").string();
    P().runner.nextType = 1;
    ASSERT_TRUE(AskSaveAsPath(&P().Frame(), P().runner, request, lastFolder, answer));
    EXPECT_EQ(P().runner.offeredFilter, "Reports (*.zmr)|*.zmr|Delimited text (*.CSV)|*.csv|PDF (*.pdf)|*.pdf");
    EXPECT_EQ(answer.nKind, REPORT_SAVE_EXPORT_FILTER);
    EXPECT_EQ(std::string(answer.filterLibrary.GetString()), "Plaintab.flt");
    EXPECT_EQ(std::string(answer.path.GetString()), (P().folder / "rows.csv").string());
    // The save-with-data choice holds for the report type on the open
    // catalog, and for every type when the governor imposes it.
    ASSERT_TRUE(P().app->Session().IsCatalogOpen());
    request.kinds = {REPORT_SAVE_REPORT, REPORT_SAVE_PDF};
    request.exportFilters.clear();
    request.bWithData = TRUE;
    for (const auto& [bImposed, nType, bExpected] :
         {std::tuple{false, 0, true}, std::tuple{false, 1, false}, std::tuple{true, 1, true}}) {
        request.bDataChoiceImposed = bImposed ? TRUE : FALSE;
        P().runner.nextPath = (P().folder / "with-data").string();
        P().runner.nextType = nType;
        ASSERT_TRUE(AskSaveAsPath(&P().Frame(), P().runner, request, lastFolder, answer));
        EXPECT_EQ(answer.bWithData != FALSE, bExpected) << bImposed << " " << nType;
    }
    // Cancelled: nothing chosen.
    EXPECT_FALSE(AskSaveAsPath(&P().Frame(), P().runner, request, lastFolder, answer));
}

// Answers the export filter's own options dialog (a window of the plug-in,
// shown with the toolkit's ShowModal, not through the program's runner).
class FilterDialogAnswer : public wxModalDialogHook {
public:
    explicit FilterDialogAnswer(std::function<int(wxDialog&)> handler) : m_handler(std::move(handler)) { Register(); }
    ~FilterDialogAnswer() override { Unregister(); }

protected:
    int Enter(wxDialog* pDialog) override { return m_handler(*pDialog); }
    void Exit(wxDialog*) override {}

private:
    std::function<int(wxDialog&)> m_handler;
};

// The rows a delimited export of one text column and one row writes through
// the plug-in's entries.
std::string ExportThrough(void* hModule, const std::string& path) {
    int32_t mode = -1;
    ExportFilterInfo info{};
    if (reinterpret_cast<ExportInitializeFn>(dlsym(hModule, "Export_Initialize"))(path.c_str(), 2, &mode, &info) == 0)
        return "(not opened)";
    auto header = reinterpret_cast<ExportColumnHeaderFn>(dlsym(hModule, "Export_ColumnHeader"));
    auto cell = reinterpret_cast<ExportColumnCellFn>(dlsym(hModule, "Export_ColumnCell"));
    header(0, "A", 0, 1, 0, 0);
    header(1, "B", 0, 1, 0, 0);
    cell(0, "x");
    cell(1, "y");
    reinterpret_cast<ExportTerminateFn>(dlsym(hModule, "Export_Terminate"))(&info);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(DesktopWindowsTest, SaveAsFilterOptionsRunTheFiltersDialogAndKeepItsLibraryForTheSave) {
    // The Save As types: a report, then the delimited filter with options.
    SaveAsFilterOptions options({"", "Plaintab.flt"});
    EXPECT_FALSE(options.IsEnabled());
    EXPECT_EQ(options.Run(&P().Frame()), -1);
    options.TypeChanged(1);
    ASSERT_TRUE(options.IsEnabled());
    wxWindow* pOwner = &P().Frame();
    int asked = 0;
    {
        FilterDialogAnswer answer([&](wxDialog& dialog) {
            ++asked;
            EXPECT_EQ(dialog.GetParent(), pOwner);
            // The filter's Character box (1001) takes a semicolon.
            auto* pCharacter = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(1001));
            if (pCharacter == nullptr) return static_cast<int>(wxID_CANCEL);
            pCharacter->SetValue(";");
            return static_cast<int>(wxID_OK);
        });
        EXPECT_EQ(options.Run(pOwner), 1);
    }
    EXPECT_EQ(asked, 1);
    const std::string path = FindScannedFilterLibrary("Plaintab.flt");
    ASSERT_FALSE(path.empty());
    const std::string out = (P().folder / "options.csv").string();
    {
        // The save loads the library again: while the dialog's hold lasts it
        // is the same one, with the options chosen.
        std::shared_ptr<void> held = options.LoadedLibrary();
        ASSERT_NE(held, nullptr);
        void* hSave = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(hSave, nullptr);
        EXPECT_EQ(ExportThrough(hSave, out), "A;B\r\nx;y\r\n");
        dlclose(hSave);
        // Another type lets the library go; the save's hold keeps it.
        options.TypeChanged(0);
        EXPECT_EQ(options.LoadedLibrary(), nullptr);
        hSave = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_EQ(ExportThrough(hSave, out), "A;B\r\nx;y\r\n");
        dlclose(hSave);
    }
    // With no hold left, a new load starts from the filter's own settings.
    void* hFresh = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(hFresh, nullptr);
    EXPECT_EQ(ExportThrough(hFresh, out), "A,B\r\nx,y\r\n");
    dlclose(hFresh);
}

TEST_F(DesktopWindowsTest, TheErrorDetailsShowOnRequestAndGoToTheErrorLog) {
    // The log lies in the catalog folder (here none is set: the working
    // folder).
    const fs::path log = fs::path(ErrorLogPath());
    ASSERT_EQ(log, fs::path(PrefGetCatalogDirectory().GetString()) / "zelvrant.log");
    std::error_code ec;
    fs::remove(log, ec);
    ShowErrorDetails(&P().Frame(), P().runner, "The statement failed.", "SELECT 1 FROM nowhere: no such table");
    EXPECT_TRUE(P().runner.detailsShown);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "SELECT 1 FROM nowhere: no such table");
    fs::remove(log, ec);
}

TEST_F(DesktopWindowsTest, TheSplashGoesAtAKeyAndOffersTheStartUpChoice) {
    const auto splash = [] {
        for (wxWindow* pWindow : wxTopLevelWindows)
            if (auto* pSplash = dynamic_cast<SplashWindow*>(pWindow)) return pSplash;
        return static_cast<SplashWindow*>(nullptr);
    };
    P().app->SetShowStartupDialog(true);
    PrefSetShowStartupDialog(1, TRUE);
    PrefSetStartupAction(0, TRUE);
    const int nOffered = P().runner.Count("startup-choice");
    P().windows.ShowSplash();
    SplashWindow* pSplash = splash();
    ASSERT_NE(pSplash, nullptr);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.SetEventObject(pSplash);
    pSplash->GetEventHandler()->ProcessEvent(key);
    ASSERT_TRUE(Pump([&] { return splash() == nullptr; }));
    EXPECT_EQ(P().runner.Count("startup-choice"), nOffered + 1);
}

namespace {

// The title frame of the sample report.
AtTextFr* TitleFrame(CZelDoc& document);

// Its text as typed.
std::string TitleText(CZelDoc& document) {
    AtTextFr* pTitle = TitleFrame(document);
    CString text;
    if (pTitle != nullptr) pTitle->CopyLiteralText(text);
    return text.GetString();
}

// The window once it was drawn (its first page is formatted for that).
bool Drawn(ChildFrame& window) {
    window.Refresh();
    window.Update();
    return Pump([&] { return window.View().HasPage(); }, 3000);
}

AtTextFr* TitleFrame(CZelDoc& document) {
    auto* pReport = dynamic_cast<AtRepFr*>(document.GetReport());
    if (pReport == nullptr) return nullptr;
    CObList children;
    pReport->GetHeaderFrame()->GetChildren(children);
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
        if (auto* pText = dynamic_cast<AtTextFr*>(children.GetNext(pos))) return pText;
    return nullptr;
}

}  // namespace

TEST_F(DesktopWindowsTest, SaveAsWritesANewFileThatReopensWithItsTitleAndFirstPage) {
    CloseEveryReport(P());
    ChildFrame* pWindow = OpenThroughTheMenu(P(), P().report);
    ASSERT_NE(pWindow, nullptr);
    const auto original = fs::last_write_time(P().report);
    const std::string renamed = (P().folder / "renamed.zmr").string();
    P().runner.nextPath = (P().folder / "renamed").string();
    P().runner.nextType = 0;
    P().Frame().RunCommand(ID_FILE_SAVE_AS);
    // The report's own types, then the exports.
    EXPECT_EQ(P().runner.offeredName, "quarterly.zmr");
    EXPECT_EQ(P().runner.offeredFilter.rfind("Reports (*.zmr)|*.zmr|Templates (*.zmt)|*.zmt|", 0), 0u)
        << P().runner.offeredFilter;
    // The window follows the document to its new file; the old file is
    // left as it was.
    EXPECT_EQ(std::string(pWindow->Document().GetPathName().GetString()), renamed);
    EXPECT_EQ(pWindow->GetTitle().utf8_string(), "renamed.zmr");
    EXPECT_EQ(fs::last_write_time(P().report), original);
    CloseEveryReport(P());

    pWindow = OpenThroughTheMenu(P(), renamed);
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetTitle().utf8_string(), "renamed.zmr");
    EXPECT_TRUE(Drawn(*pWindow));
    EXPECT_EQ(TitleText(pWindow->Document()), "Quarterly revenue");
    CloseEveryReport(P());
}

// File > Save As as a user takes it, by the keys and the pointer: every
// type the dialog offers other than the report's own, picked in the
// chooser's type list over the name the report has, names the file by that
// type (the chooser asks about no report), writes a file of it, and leaves
// the report as it was; a report saved under its name in other letters is
// a new file beside it, and the window goes with the new one.
TEST_F(DesktopWindowsTest, SaveAsByTheChooserNamesTheFileByTheTypePickedAndLeavesTheReport) {
    const fs::path folder = P().folder / "save-as-road";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path report = folder / "region.zmr";
    fs::copy_file(P().report, report);
    const auto readAll = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string original = readAll(report);
    // Opened by File > Open: Save As starts in the report's folder.
    ChildFrame* pWindow = OpenThroughTheMenu(P(), report.string());
    ASSERT_NE(pWindow, nullptr);
    Pump([&] { return pWindow->View().HasPage(); }, 3000);
    ReportSaveAsRequest offered;
    pWindow->Document().FillSaveAsTypes(offered);
    const std::vector<FileDialogType> types = ParseFileDialogFilter(SaveAsFilter(offered));
    ASSERT_GE(types.size(), 5u) << SaveAsFilter(offered);
    // What each type's file starts with.
    const std::map<std::string, std::string> signatures = {{"pdf", "%PDF-"}, {"xlsx", "PK"}};
    auto saveAs = [&](int nType, const std::string& typed, ChooserRecord& rRecord) {
        P().runner.handlers["save-as"] = [&, nType, typed](wxDialog& dialog) {
            return PickTypeAndSave(static_cast<wxFileDialog&>(dialog), nType, typed, rRecord);
        };
        const int nAsked = P().runner.Count("save-as");
        pWindow->Raise();
        const bool bChosen = realinput::ChooseMenuItemByKeys(
            P().Frame(), {&P().Frame(), pWindow}, 'f', ID_FILE_SAVE_AS,
            [&] { return P().runner.Count("save-as") > nAsked; },
            60000);
        Pump([] { return false; }, 500);
        P().runner.handlers.erase("save-as");
        return bChosen;
    };
    for (int nType = 1; nType < static_cast<int>(types.size()); ++nType) {
        const std::string extension = types[static_cast<std::size_t>(nType)].Extension();
        SCOPED_TRACE(types[static_cast<std::size_t>(nType)].description);
        ChooserRecord record;
        const std::size_t nMessages = P().runner.messages.size();
        ASSERT_TRUE(saveAs(nType, "", record));
        EXPECT_EQ(record.typeBefore, "region.zmr");
        EXPECT_EQ(record.nTypeIndex, nType);
        // The name follows the type; nothing asks to replace the report.
        EXPECT_EQ(record.typeAfter, "region." + extension);
        EXPECT_FALSE(record.bAskedToReplace);
        EXPECT_TRUE(readAll(report) == original) << "the report was written over";
        EXPECT_EQ(GetReportFileKind(report.string().c_str()), REPORT_FILE_KIND_PLAIN);
        const fs::path written = folder / ("region." + extension);
        if (extension == "zmt") {
            EXPECT_EQ(GetReportFileKind(written.string().c_str()), REPORT_FILE_KIND_TEMPLATE);
        } else if (signatures.count(extension) != 0) {
            EXPECT_EQ(readAll(written).rfind(signatures.at(extension), 0), 0u) << written;
        } else {
            // The rows of this catalog's database are out of reach here: a
            // type that needs them writes its file or tells why not.
            EXPECT_TRUE(fs::is_regular_file(written) || P().runner.messages.size() > nMessages) << written;
        }
        // Nothing else was written beside the report.
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_TRUE(entry.path() == report || entry.path().stem() == "region") << entry.path();
        // An export leaves the window on the report; a template is the
        // document's new file, which is left again for the report.
        if (extension == "zmt") {
            pWindow->Document().SetModifiedFlag(FALSE);
            CloseEveryReport(P());
            pWindow = OpenThroughTheMenu(P(), report.string());
            ASSERT_NE(pWindow, nullptr);
            Pump([&] { return pWindow->View().HasPage(); }, 3000);
        }
        EXPECT_EQ(std::string(pWindow->Document().GetPathName().GetString()), report.string());
    }

    // The report's name in other letters, typed with the report's type: a
    // new file beside the report, which the window now shows.
    const fs::path other = folder / "Region.zmr";
    ChooserRecord record;
    ASSERT_TRUE(saveAs(0, "Region.zmr", record));
    EXPECT_FALSE(record.bAskedToReplace);
    EXPECT_TRUE(fs::is_regular_file(other));
    EXPECT_EQ(GetReportFileKind(other.string().c_str()), REPORT_FILE_KIND_PLAIN);
    EXPECT_TRUE(readAll(report) == original) << "the report was written over";
    EXPECT_EQ(std::string(pWindow->Document().GetPathName().GetString()), other.string());
    EXPECT_EQ(pWindow->GetTitle().utf8_string(), "Region.zmr");
    // Both open, each in a window of its own.
    CloseEveryReport(P());
    ChildFrame* pFirst = P().windows.Reports().OpenReport(report.string());
    ChildFrame* pSecond = P().windows.Reports().OpenReport(other.string());
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_NE(pFirst, pSecond);
    EXPECT_EQ(P().windows.Reports().Windows().size(), 2u);
    CloseEveryReport(P());
    fs::remove_all(folder);
}

TEST_F(DesktopWindowsTest, SaveAfterAChangeCommitsTheFileInPlace) {
    const std::string renamed = (P().folder / "in-place.zmr").string();
    fs::copy_file(P().report, renamed, fs::copy_options::overwrite_existing);
    ChildFrame* pWindow = OpenThroughTheMenu(P(), renamed);
    ASSERT_NE(pWindow, nullptr);
    auto* pReport = dynamic_cast<AtRepFr*>(pWindow->Document().GetReport());
    ASSERT_NE(pReport, nullptr);
    ASSERT_EQ(pReport->GetMargin(MARGIN_LEFT), 100);
    pReport->SetMargins(RECT{250, 100, 100, 100});
    pWindow->Document().SetModifiedFlag(TRUE);
    const auto before = fs::last_write_time(renamed);
    const int nSaveAs = P().runner.Count("save-as");
    P().Frame().RunCommand(ID_FILE_SAVE);
    // Saved under its own name: no dialog, nothing left to ask at close.
    EXPECT_EQ(P().runner.Count("save-as"), nSaveAs);
    EXPECT_FALSE(pWindow->Document().IsModified());
    EXPECT_NE(fs::last_write_time(renamed), before);
    EXPECT_EQ(std::string(pWindow->Document().GetPathName().GetString()), renamed);
    CloseEveryReport(P());

    pWindow = OpenThroughTheMenu(P(), renamed);
    ASSERT_NE(pWindow, nullptr);
    pReport = dynamic_cast<AtRepFr*>(pWindow->Document().GetReport());
    ASSERT_NE(pReport, nullptr);
    EXPECT_EQ(pReport->GetMargin(MARGIN_LEFT), 250);
    EXPECT_EQ(TitleText(pWindow->Document()), "Quarterly revenue");
    EXPECT_TRUE(Drawn(*pWindow));
    CloseEveryReport(P());
}

TEST_F(DesktopWindowsTest, ASaveAsTypeThatFailsIsToldAndTheReportStaysOpen) {
    ChildFrame* pWindow = OpenThroughTheMenu(P(), P().report);
    ASSERT_NE(pWindow, nullptr);
    const std::size_t nMessages = P().runner.messages.size();
    // The types the document offers (report, template, local data, the
    // installed filters with the delimited-text plug-in, spreadsheet, PDF):
    // the spreadsheet, under a name a folder already takes.
    ReportSaveAsRequest offered;
    pWindow->Document().FillSaveAsTypes(offered);
    const auto sheet = std::find(offered.kinds.begin(), offered.kinds.end(), REPORT_SAVE_SPREADSHEET);
    ASSERT_NE(sheet, offered.kinds.end());
    const fs::path taken = P().folder / "taken" / "sheet.xlsx";
    fs::create_directories(taken);
    P().runner.nextPath = (P().folder / "taken" / "sheet").string();
    P().runner.nextType = static_cast<int>(sheet - offered.kinds.begin());
    P().Frame().RunCommand(ID_FILE_SAVE_AS);
    EXPECT_NE(P().runner.offeredFilter.find("|Delimited ASCII (*.CSV)|*.csv|"), std::string::npos)
        << P().runner.offeredFilter;
    ASSERT_EQ(P().runner.messages.size(), nMessages + 1);
    EXPECT_TRUE(fs::is_directory(taken));
    EXPECT_TRUE(fs::is_empty(taken));
    ASSERT_EQ(P().windows.Reports().Windows().size(), 1u);
    EXPECT_EQ(std::string(pWindow->Document().GetPathName().GetString()), P().report);
    CloseEveryReport(P());
}

TEST_F(DesktopWindowsTest, NewGivesAnUntitledReportWindowThatSaveAsksToName) {
    ASSERT_TRUE(P().windows.Reports().Windows().empty());
    // The start-up choice of a template asks through the File-New sheet;
    // cancelled, nothing opens.
    const int nSheets = P().runner.Count("file-new");
    static_cast<IStartupChoiceHost&>(P().Frame()).NewReport(true);
    EXPECT_EQ(P().runner.Count("file-new"), nSheets + 1);
    EXPECT_TRUE(P().windows.Reports().Windows().empty());
    // The choice of a new report without the sheet makes it at once; with
    // new reports set not to go through the wizard, from the default
    // template (the program's list).
    const std::size_t nMessages = P().runner.messages.size();
    const int nUsesTemplate = PrefGetNewReportUsesTemplate();
    PrefSetNewReportUsesTemplate(0, FALSE);
    static_cast<IStartupChoiceHost&>(P().Frame()).NewReport(false);
    PrefSetNewReportUsesTemplate(nUsesTemplate, FALSE);
    ASSERT_EQ(P().windows.Reports().Windows().size(), 1u);
    ChildFrame& window = *P().windows.Reports().Windows().front();
    // Its set-up follows once the window is up: the query dialog, here
    // cancelled; the report stays, set up no more.
    const int nQueryDialogs = P().runner.Count("query-dialog");
    ASSERT_TRUE(Pump([&] { return !window.Document().m_bFirstActivation; }));
    EXPECT_EQ(P().runner.Count("query-dialog"), nQueryDialogs + 1);
    (void)nMessages;
    ASSERT_EQ(P().windows.Reports().Windows().size(), 1u);
    EXPECT_EQ(window.GetTitle().utf8_string(), ZelGetString(IDS_UNTITLED));
    EXPECT_TRUE(window.Document().GetPathName().IsEmpty());
    EXPECT_FALSE(window.Document().IsTemplate());
    Pump([] { return false; }, 300);
    EXPECT_EQ(P().Frame().GetTitle().utf8_string(),
              std::string(ZelGetProductName()) + " - [" + ZelGetString(IDS_UNTITLED) + "]");
    // Never saved: Save asks for a name, proposing the title.
    const std::string named = (P().folder / "fresh.zmr").string();
    P().runner.nextPath = named;
    P().runner.nextType = 0;
    P().Frame().RunCommand(ID_FILE_SAVE);
    EXPECT_EQ(P().runner.offeredName, std::string(ZelGetString(IDS_UNTITLED)) + ".zmr");
    EXPECT_EQ(window.GetTitle().utf8_string(), "fresh.zmr");
    CloseEveryReport(P());
    ChildFrame* pReopened = OpenThroughTheMenu(P(), named);
    ASSERT_NE(pReopened, nullptr);
    EXPECT_EQ(pReopened->GetTitle().utf8_string(), "fresh.zmr");
    CloseEveryReport(P());
}

namespace {
void Press(wxDialog& dialog, int nId);
}  // namespace

// File New of a blank report without the wizard: the query dialog of its
// first activation offers the catalog's items; two added and OK, the report
// lays out a column frame for each and its window shows their rows.
TEST_F(DesktopWindowsTest, FileNewWithoutTheWizardGetsItsColumnsFromTheQueryDialog) {
    CloseEveryReport(P());
    ASSERT_TRUE(P().app->Session().IsCatalogOpen());
    // The catalog's database, connected to give the rows.
    if (!P().app->Session().IsDatabaseConnected()) {
        LogonDialogAnswer logon;
        logon.ok = true;
        logon.userClass = "User";
        logon.connect = true;
        P().sessionUi.logonAnswers.push_back(logon);
        P().app->Session().OnConnectDatabase();
    }
    ASSERT_TRUE(P().app->Session().IsDatabaseConnected());
    // The sheet's OK on its first entry, the blank report.
    P().runner.handlers["file-new"] = [](wxDialog&) { return static_cast<int>(wxID_OK); };
    std::vector<std::string> added;
    P().runner.handlers["query-dialog"] = [&](wxDialog& dialog) {
        auto* pTree = dynamic_cast<CatalogItemTree*>(dialog.FindWindow(querydlg::kDataItemTreeId));
        if (pTree == nullptr) return static_cast<int>(wxID_CANCEL);
        TreeItemBook& book = pTree->Book();
        for (TreeItem folder : book.VisibleItems()) {
            if (book.GetItemText(folder) != "Customers") continue;
            book.Expand(folder, kTreeExpanded);
            for (TreeItem item : book.GetChildren(folder)) {
                const std::string text = book.GetItemText(item);
                if (text != "Company Name" && text != "City") continue;
                book.ApplyClick(item, false, !added.empty());
                added.push_back(text);
            }
        }
        Press(dialog, querydlg::kDataAddId);
        return static_cast<int>(wxID_OK);
    };
    P().Frame().RunCommand(ID_FILE_NEW);
    P().runner.handlers.erase("file-new");
    ASSERT_EQ(P().windows.Reports().Windows().size(), 1u);
    ChildFrame& window = *P().windows.Reports().Windows().front();
    ASSERT_TRUE(Pump([&] { return !window.Document().m_bFirstActivation; }));
    P().runner.handlers.erase("query-dialog");
    ASSERT_EQ(added, (std::vector<std::string>{"Company Name", "City"}));
    ASSERT_EQ(P().windows.Reports().Windows().size(), 1u);
    AtQuery* pQuery = window.Document().GetQuery();
    ASSERT_NE(pQuery, nullptr);
    ASSERT_EQ(pQuery->GetColumnList().GetCount(), 2);
    EXPECT_TRUE(window.Document().IsModified());
    // One column frame per column in the report's layout.
    QMedList shown;
    window.Document().GetReport()->CollectColumnMediators(shown);

    EXPECT_EQ(shown.GetCount(), 2);
    // The window shows the rows of the customers.
    // The window's page: the two column titles and, below them, the
    // columns' texts of the rows.
    auto shownTexts = [&] {
        int nTexts = 0;
        if (!window.View().HasPage() || window.View().Core()->GetCurrentPageInstance() == nullptr) return nTexts;
        std::vector<InRepObj*> instances;
        window.View().Core()->GetCurrentPageInstance()->CollectInstances(instances);
        for (InRepObj* pInstance : instances)
            if (pInstance->IsKindOf(RUNTIME_CLASS(InTextFr))) ++nTexts;
        return nTexts;
    };
    EXPECT_TRUE(Pump([&] { return shownTexts() > 2 + 2 * 4 && pQuery->GetFetchedRowCount() > 4; })) << shownTexts();
    EXPECT_TRUE(Drawn(window));
    window.Document().SetModifiedFlag(FALSE);
    CloseEveryReport(P());
}

// The report the main job saves, opened in the program: its catalog (the
// job's, not the one open) is opened with the report, the report's query
// asks its order-year prompt in the run-time prompt dialog (a saved report
// keeps no answer), answered 2021 as the job answers it, and the window's
// first page, with the rows, looks as its golden.
namespace {

// The report window's query command on the window's report: Cancel leaves
// the query, OK with the last column taken out on the Data page leaves the
// query one column fewer and the page formatted again over its rows.
void ExpectQueryCommandEdits(DesktopProgram& program, ChildFrame& window) {
    const BOOL bWasModified = window.Document().IsModified();
    AtQuery* pBefore = window.Document().GetQuery();
    ASSERT_NE(pBefore, nullptr);
    const INT_PTR nColumns = pBefore->GetColumnList().GetCount();
    ASSERT_GT(nColumns, 1);
    EXPECT_TRUE(program.Frame().IsCommandEnabled(ID_QUERY_EDIT));
    // The last column taken out on the Data page, then Cancel or OK.
    auto removeLast = [](int nAnswer) {
        return [nAnswer](wxDialog& dialog) {
            auto* pList = dynamic_cast<ZelTreeWindow*>(dialog.FindWindow(querydlg::kDataListId));
            if (pList == nullptr || pList->Book().VisibleItems().empty()) return static_cast<int>(wxID_CANCEL);
            pList->Book().SelectItem(pList->Book().VisibleItems().back());
            wxCommandEvent click(wxEVT_BUTTON, querydlg::kDataRemoveId);
            dialog.FindWindow(querydlg::kDataRemoveId)->GetEventHandler()->ProcessEvent(click);
            return nAnswer;
        };
    };
    program.runner.handlers["query-dialog"] = removeLast(wxID_CANCEL);
    program.Frame().RunCommand(ID_QUERY_EDIT);
    EXPECT_EQ(window.Document().GetQuery(), pBefore);
    EXPECT_EQ(pBefore->GetColumnList().GetCount(), nColumns);

    program.runner.handlers["query-dialog"] = removeLast(wxID_OK);
    program.Frame().RunCommand(ID_QUERY_EDIT);
    program.runner.handlers.erase("query-dialog");
    ASSERT_NE(window.Document().GetQuery(), nullptr);
    EXPECT_EQ(window.Document().GetQuery()->GetColumnList().GetCount(), nColumns - 1);
    EXPECT_TRUE(window.Document().IsModified());
    // The page is formatted again over the edited query's rows.
    Pump([] { return false; }, 200);
    EXPECT_TRUE(window.View().HasPage());
    EXPECT_TRUE(window.Document().GetQuery()->IsExecuted());
    EXPECT_GT(window.Document().GetQuery()->GetFetchedRowCount(), 0u);
    // Later tests find the report as it was saved.
    window.Document().SetModifiedFlag(bWasModified);
}

}  // namespace

TEST_F(DesktopWindowsTest, TheMainJobsSavedReportOpensOnItsFirstPage) {
    CloseEveryReport(P());
    const std::string out = (P().folder / "job").string();
    const zeltest::ProgramRun job =
        zeltest::RunProgram({std::string(ZEL_TEST_BIN_DIR) + "/zelsample", "--answer", "2021", P().sqlite.connect, out});
    ASSERT_EQ(job.status, 0) << job.out << job.err;
    const std::string report = out + "/sample-report.zmr";
    ASSERT_NE(job.out.find("Open the report in the program: " + std::string(ZEL_TEST_BIN_DIR) + "/zelvorant " + report),
              std::string::npos)
        << job.out;
    LogonDialogAnswer logon;
    logon.ok = true;
    logon.userClass = "User";
    logon.connect = true;
    P().sessionUi.logonAnswers.push_back(logon);
    int nAsked = 0;
    P().runner.handlers["run-prompts"] = [&nAsked](wxDialog& dialog) {
        ++nAsked;
        return AnswerOrderYearPrompt(dialog);
    };
    ChildFrame* pWindow = OpenThroughTheMenu(P(), report);
    ASSERT_NE(pWindow, nullptr) << ::testing::PrintToString(P().runner.messages);
    EXPECT_EQ(fs::path(P().app->Session().GetCatalogPath().GetString()), fs::path(out) / SAMPLE_CATALOG_FILE);
    ASSERT_TRUE(Drawn(*pWindow));
    EXPECT_EQ(pWindow->GetTitle().utf8_string(), "sample-report.zmr");
    ExpectMatchesGolden(Screenshot(P().Frame()), "main-frame-sample-report");
    // Asked once, for the one prompt of the report's query.
    EXPECT_EQ(nAsked, 1) << ::testing::PrintToString(P().runner.messages);
    // The query edited there runs again with the same answer.
    ExpectQueryCommandEdits(P(), *pWindow);
    P().runner.handlers.erase("run-prompts");
    CloseEveryReport(P());
}

namespace {

// The publish dialog answered with the paths in turn (then cancelled).
std::function<int(wxDialog&)> AnswerFileDialog(std::vector<std::string>& paths, std::vector<std::string>& offered) {
    return [&paths, &offered](wxDialog& dialog) {
        auto& files = static_cast<wxFileDialog&>(dialog);
        offered.push_back(files.GetFilename().utf8_string());
        if (paths.empty()) return AnswerShownChooser(files, "");
        const std::string path = paths.front();
        paths.erase(paths.begin());
        return AnswerShownChooser(files, path);
    };
}

std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream all;
    all << file.rdbuf();
    return all.str();
}

}  // namespace

TEST_F(DesktopWindowsTest, PublishAsHtmlAsksForAUsableNameAndWritesTheReportsPagesWithItsOptions) {
    CloseEveryReport(P());
    const std::string out = (P().folder / "html-job").string();
    const zeltest::ProgramRun job =
        zeltest::RunProgram({std::string(ZEL_TEST_BIN_DIR) + "/zelsample", "--answer", "2021", P().sqlite.connect, out});
    ASSERT_EQ(job.status, 0) << job.out << job.err;
    LogonDialogAnswer logon;
    logon.ok = true;
    logon.userClass = "User";
    logon.connect = true;
    P().sessionUi.logonAnswers.push_back(logon);
    EXPECT_FALSE(P().Frame().IsCommandEnabled(ID_FILE_PUBLISH_HTML));
    ChildFrame* pWindow = OpenThroughTheMenu(P(), out + "/sample-report.zmr");
    ASSERT_NE(pWindow, nullptr) << ::testing::PrintToString(P().runner.messages);
    ASSERT_TRUE(Drawn(*pWindow));
    EXPECT_NE(MenuTree(*pWindow).find(" Publish as HTML..."), std::string::npos) << MenuTree(*pWindow);
    CZelDoc& doc = pWindow->Document();
    // The prompt's answer as the job gives it (the window asks no prompt).
    std::string why;
    ASSERT_TRUE(AnswerSampleQuery(*doc.GetQuery(), {"2021"}, why)) << why;
    ASSERT_TRUE(doc.GetQuery()->Execute(FALSE, TRUE));

    // The options: the report's grouped column heads the table of contents
    // by default; the dialog takes the range and a linked contents by page.
    std::vector<std::string> columns;
    bool bRangeEnabled = true;
    P().runner.handlers["html-options"] = [&](wxDialog& dialog) {
        auto& list = *static_cast<wxCheckListBox*>(dialog.FindWindow(ID_HTML_COLUMNS));
        for (unsigned i = 0; i < list.GetCount(); ++i)
            columns.push_back((list.IsChecked(i) ? "+" : "") + list.GetString(i).utf8_string());
        bRangeEnabled = dialog.FindWindow(ID_HTML_FROM)->IsEnabled();
        static_cast<wxRadioButton*>(dialog.FindWindow(ID_HTML_LINKED))->SetValue(true);
        static_cast<wxCheckBox*>(dialog.FindWindow(ID_HTML_BY_PAGE))->SetValue(true);
        static_cast<wxRadioButton*>(dialog.FindWindow(ID_HTML_PAGE_RANGE))->SetValue(true);
        static_cast<wxSpinCtrl*>(dialog.FindWindow(ID_HTML_FROM))->SetValue(1);
        static_cast<wxSpinCtrl*>(dialog.FindWindow(ID_HTML_TO))->SetValue(1);
        return wxID_OK;
    };
    doc.SetModifiedFlag(FALSE);
    ASSERT_TRUE(EditHtmlOptionsOf(doc, &P().Frame(), P().runner));
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(columns.front(), "+Region Name");
    EXPECT_FALSE(bRangeEnabled);
    HTMLOptions& options = *doc.GetHTMLOptions();
    EXPECT_TRUE(options.bTocLinked);
    EXPECT_TRUE(options.bTocByPageNumber);
    EXPECT_TRUE(options.bPageRangeChosen);
    EXPECT_EQ(options.toPage, 1);
    EXPECT_TRUE(doc.IsModified());

    // A name with a space is refused and asked again; the proposed name is
    // the document's title up to its first ".".
    const fs::path folder = P().folder / "published";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::vector<std::string> paths{(folder / "sample report.htm").string(), (folder / "sales.htm").string()};
    std::vector<std::string> offered;
    P().runner.handlers["publish-html"] = AnswerFileDialog(paths, offered);
    const std::size_t nMessages = P().runner.messages.size();
    P().Frame().RunCommand(ID_FILE_PUBLISH_HTML);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], "sample-report.htm");
    EXPECT_EQ(offered[1], "sample report.htm");
    ASSERT_EQ(P().runner.messages.size(), nMessages + 1);
    EXPECT_NE(P().runner.messages.back().find("sample report.htm"), std::string::npos);
    const std::string main = ReadText(folder / "sales.htm");
    ASSERT_FALSE(main.empty());
    std::string all;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".htm") all += ReadText(entry.path());
    // The rows, and the contents by page and by the region, linked from
    // the pages.
    EXPECT_NE(all.find("South West"), std::string::npos);
    EXPECT_NE(ReadText(folder / "sales_ctoc.htm").find("Mid West"), std::string::npos);
    EXPECT_NE(ReadText(folder / "sales_ptoc.htm").find("salesb1.htm"), std::string::npos);
    EXPECT_NE(ReadText(folder / "salesn1.htm").find("sales_toc.htm"), std::string::npos);
    // The head names the report's own file, not the name it was published
    // under; beside the pages lie only the pictures they show (one page:
    // no navigation button).
    EXPECT_NE(main.find("<meta name= \"Report\" content=\"sample-report\">"), std::string::npos) << main;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() != ".htm") {
            ADD_FAILURE() << entry.path().filename() << " is no page and none of them shows it";
        }

    // The same name again: the user is asked before its files are replaced,
    // and Cancel asks for another name.
    paths = {(folder / "sales.htm").string()};
    offered.clear();
    const int nAsked = P().runner.Count("message");
    P().runner.handlers["message"] = [](wxDialog&) { return static_cast<int>(wxID_CANCEL); };
    P().Frame().RunCommand(ID_FILE_PUBLISH_HTML);
    P().runner.handlers.erase("message");
    EXPECT_EQ(offered.size(), 2u);
    EXPECT_EQ(P().runner.Count("message"), nAsked + 1);
    P().runner.handlers.erase("publish-html");
    P().runner.handlers.erase("html-options");
    doc.SetModifiedFlag(FALSE);
    CloseEveryReport(P());
}

namespace {

// Presses the button of the dialog as the user does.
void Press(wxDialog& dialog, int nId) {
    wxWindow* pButton = dialog.FindWindow(nId);
    ASSERT_NE(pButton, nullptr) << nId;
    wxCommandEvent click(wxEVT_BUTTON, nId);
    click.SetEventObject(pButton);
    pButton->GetEventHandler()->ProcessEvent(click);
}

}  // namespace

// Catalog > Folders, Generate Folder from a report: the sample report's
// query opens from the file chosen in the report dialog and becomes a
// folder of its columns, named by its path (the report names no catalog);
// a file that is no report is told with its path. Undo takes the folder
// back.
TEST_F(DesktopWindowsTest, TheFoldersEditorGeneratesAFolderFromTheQueryOfAChosenReport) {
    CloseEveryReport(P());
    ASSERT_TRUE(P().app->Session().IsCatalogOpen());
    CatFile& catalog = P().app->Session().Catalog();
    SampleReport sample;
    std::string why;
    ASSERT_TRUE(BuildSampleReport(catalog, sample, why)) << why;
    CObList reportColumns;
    sample.pQuery->GetReportColumns(reportColumns);
    std::vector<std::string> wanted;
    for (POSITION pos = reportColumns.GetHeadPosition(); pos != nullptr;) {
        const AtExpr* pExpr = static_cast<AtQCol*>(reportColumns.GetNext(pos))->GetExpression();
        // The revenue's year prompt stays out; so do columns whose
        // definitions ask it.
        if (!pExpr->FindPromptTokens(nullptr, FALSE)) wanted.push_back(std::string(pExpr->GetName()));
    }
    ReportFileContents contents;
    contents.pReport = sample.pBuilt.release();
    ReportFileHeader header;
    header.SetVersionText("Zelvorant test");
    header.strLinkTarget = catalog.GetPathName();
    header.dwCatalogStamp = 1700000000;
    // In a folder of its own: other tests list the program's folder.
    const fs::path own = P().folder / "folder-from-report";
    fs::create_directories(own);
    const std::string report = (own / "source.zmr").string();
    ASSERT_EQ(WriteReportFile(report.c_str(), header, contents), REPORT_FILE_OK);
    const std::string text = (own / "notes.zmr").string();
    std::ofstream(text) << "not a compound file";

    std::vector<std::string> items;
    std::vector<std::string> told;
    // The program's class may not change folders; for this test it may.
    auto activeGovernor = [&catalog]() -> AtGovernor& {
        return catalog.GetCatalogAdmin()->GetActiveProfile()->GetGovernor();
    };
    const BOOL bMayModify = activeGovernor().CanAddOrModifyFolders();
    activeGovernor().SetCanAddOrModifyFolders(TRUE);
    P().runner.handlers["catalog-folders-source"] = [](wxDialog& dialog) {
        dynamic_cast<wxSingleChoiceDialog&>(dialog).SetSelection(0);  // from a report
        return static_cast<int>(wxID_OK);
    };
    P().runner.handlers["catalog-folders"] = [&](wxDialog& dialog) {
        P().runner.nextPath = report;
        Press(dialog, kFoldersGenerateId);
        if (auto* pFolder = dynamic_cast<AtFolder*>(catalog.GetCatList<AtCatList>()->FindByName(report.c_str()))) {
            for (POSITION pos = pFolder->GetChildren().GetHeadPosition(); pos != nullptr;)
                items.push_back(std::string(static_cast<AtNode*>(pFolder->GetChildren().GetNext(pos))->GetName()));
        }
        const std::size_t nBefore = P().runner.messages.size();
        P().runner.nextPath = text;
        Press(dialog, kFoldersGenerateId);
        told.assign(P().runner.messages.begin() + static_cast<std::ptrdiff_t>(nBefore), P().runner.messages.end());
        // The folder taken back, and OK: the catalog stays as the other
        // tests know it.
        Press(dialog, kFoldersUndoId);
        // OK saves the catalog: with the class's own limit, so that a later
        // test that opens the file again finds it as before.
        activeGovernor().SetCanAddOrModifyFolders(bMayModify);
        Press(dialog, wxID_OK);
        return dialog.GetReturnCode();
    };
    ASSERT_TRUE(P().Frame().IsCommandEnabled(ID_CATALOG_FOLDERS));
    const int nAsked = P().runner.Count("catalog-folders-source");
    P().Frame().RunCommand(ID_CATALOG_FOLDERS);
    EXPECT_EQ(P().runner.Count("catalog-folders-source"), nAsked + 2) << ::testing::PrintToString(P().runner.asked);
    P().runner.handlers.erase("catalog-folders");
    P().runner.handlers.erase("catalog-folders-source");
    activeGovernor().SetCanAddOrModifyFolders(bMayModify);
    EXPECT_FALSE(wanted.empty());
    EXPECT_EQ(items, wanted);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(text), std::string::npos) << told[0];
    EXPECT_EQ(catalog.GetCatList<AtCatList>()->FindByName(report.c_str()), nullptr);
}

// The names of the folder tree, depth first, each with its path.
void CollectFolderNames(const AtFolder& folder, const std::string& path, std::vector<std::string>& names) {
    for (POSITION pos = folder.GetChildren().GetHeadPosition(); pos != nullptr;) {
        const auto* pNode = static_cast<const AtNode*>(folder.GetChildren().GetNext(pos));
        const std::string name = path + "/" + pNode->GetName().GetString();
        names.push_back(name);
        if (const auto* pFolder = dynamic_cast<const AtFolder*>(pNode)) CollectFolderNames(*pFolder, name, names);
    }
}

// Catalog > Folders at the keyboard, a folder added and another renamed
// with the mouse and keys, then Cancel: the folders are as before and the
// rest of the session is untouched (the same catalog objects, the
// connection, every menu item's state), so File > New still works.
TEST_F(DesktopWindowsTest, CancelInTheFoldersEditorPutsBackTheFoldersAndLeavesTheSessionAsItWas) {
    CatalogSession& session = P().app->Session();
    ASSERT_TRUE(session.IsCatalogOpen());
    CatFile& catalog = session.Catalog();
    AtCatalogAdmin* pAdmin = catalog.GetCatalogAdmin();
    const std::string menusBefore = MenuTree(P().Frame());
    auto activeGovernor = [pAdmin]() -> AtGovernor& { return pAdmin->GetActiveProfile()->GetGovernor(); };
    const BOOL bMayModify = activeGovernor().CanAddOrModifyFolders();
    activeGovernor().SetCanAddOrModifyFolders(TRUE);
    std::vector<std::string> before;
    CollectFolderNames(*catalog.GetCatList<AtCatList>(), "", before);
    ASSERT_FALSE(before.empty());
    AtRoot* pRoot = catalog.GetRoot(CATFILE_LOAD_NEVER);
    CObject* pMap = catalog.GetPart(CATFILE_PART_MAP, CATFILE_LOAD_NEVER);
    const bool bConnected = session.IsDatabaseConnected();
    const BOOL bModified = catalog.IsModified();

    std::vector<std::string> during;
    bool bEnded = false;
    int nNamesAsked = 0;
    P().runner.handlers["catalog-folders-name"] = [&](wxDialog& box) {
        ++nNamesAsked;
        return realinput::RunShown(box, [&] {
            // All of the proposed name selected: typing replaces it.
            for (wxWindow* pChild : box.GetChildren())
                if (auto* pEdit = dynamic_cast<wxTextCtrl*>(pChild)) pEdit->SetFocus();
            realinput::Key('a', wxMOD_CONTROL);
            realinput::Type(nNamesAsked == 1 ? "Draft" : "Renamed");
            realinput::Key(WXK_RETURN);
        });
    };
    P().runner.handlers["catalog-folders"] = [&](wxDialog& dialog) {
        const int nAnswer = realinput::RunShown(dialog, [&] {
            auto* pTree = dynamic_cast<wxTreeCtrl*>(dialog.FindWindow(kFoldersTreeId));
            ASSERT_NE(pTree, nullptr);
            // The tree is filled anew after each change: its first item is
            // looked up each time.
            const auto first = [pTree] {
                wxTreeItemIdValue cookie;
                return pTree->GetFirstChild(pTree->GetRootItem(), cookie);
            };
            ASSERT_TRUE(realinput::ClickTreeItem(*pTree, first()));
            realinput::Click(*dialog.FindWindow(kFoldersNewFolderId));
            ASSERT_TRUE(realinput::ClickTreeItem(*pTree, first()));
            realinput::Click(*dialog.FindWindow(kFoldersPropertiesId));
            CollectFolderNames(*catalog.GetCatList<AtCatList>(), "", during);
            realinput::Click(*dialog.FindWindow(wxID_CANCEL));
        });
        bEnded = true;
        return nAnswer;
    };
    realinput::ChooseMenuByKeys(P().Frame(), 'c', 'f', [&] { return bEnded; });
    P().runner.handlers.erase("catalog-folders");
    P().runner.handlers.erase("catalog-folders-name");
    activeGovernor().SetCanAddOrModifyFolders(bMayModify);
    ASSERT_TRUE(bEnded) << ::testing::PrintToString(P().runner.asked);
    EXPECT_EQ(nNamesAsked, 2);
    // The edits were made, so Cancel had something to put back.
    EXPECT_NE(during, before);
    std::vector<std::string> after;
    CollectFolderNames(*catalog.GetCatList<AtCatList>(), "", after);
    EXPECT_EQ(after, before);
    ASSERT_TRUE(session.IsCatalogOpen());
    EXPECT_EQ(fs::path(session.GetCatalogPath().GetString()), fs::path(P().catalog));
    EXPECT_EQ(catalog.GetRoot(CATFILE_LOAD_NEVER), pRoot);
    EXPECT_EQ(catalog.GetPart(CATFILE_PART_MAP, CATFILE_LOAD_NEVER), pMap);
    EXPECT_EQ(catalog.GetCatalogAdmin(CATFILE_LOAD_NEVER), pAdmin);
    EXPECT_EQ(session.IsDatabaseConnected(), bConnected);
    EXPECT_EQ(catalog.IsModified(), bModified);
    EXPECT_EQ(MenuTree(P().Frame()), menusBefore);
    EXPECT_TRUE(P().Frame().IsCommandEnabled(ID_FILE_NEW));
}

// A data-set prompt edited through the prompt dialogs: the data-set dialog
// refuses a file that is no report, lists the query columns of the sample
// report on the open catalog, and the column chosen becomes the prompt's.
TEST_F(DesktopWindowsTest, TheDataSetDialogTakesAColumnOfTheChosenReport) {
    CloseEveryReport(P());
    ASSERT_TRUE(P().app->Session().IsCatalogOpen());
    SampleReport sample;
    std::string why;
    ASSERT_TRUE(BuildSampleReport(P().app->Session().Catalog(), sample, why)) << why;
    ReportFileContents contents;
    contents.pReport = sample.pBuilt.release();
    ReportFileHeader header;
    header.SetVersionText("Zelvorant test");
    header.strLinkTarget = P().app->Session().Catalog().GetPathName();
    header.dwCatalogStamp = 1700000000;
    const std::string report = (P().folder / "data-set-source.zmr").string();
    ASSERT_EQ(WriteReportFile(report.c_str(), header, contents), REPORT_FILE_OK);
    AtPromptHolder holder(new AtDataSetPrompt);
    AtExprPromptToken token(holder);
    std::vector<std::string> columns;
    std::size_t nRefusals = 0;
    P().runner.handlers["data-set"] = [&](wxDialog& dialog) {
        auto* pPath = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ID_DATASET_PATH));
        auto* pColumns = dynamic_cast<wxChoice*>(dialog.FindWindow(ID_DATASET_COLUMN));
        if (pPath == nullptr || pColumns == nullptr) return static_cast<int>(wxID_CANCEL);
        const std::size_t nBefore = P().runner.messages.size();
        pPath->SetValue(wxString::FromUTF8(P().catalog));
        Press(dialog, wxID_OK);
        nRefusals = P().runner.messages.size() - nBefore;
        pPath->SetValue(wxString::FromUTF8(report));
        for (unsigned i = 0; i < pColumns->GetCount(); ++i) columns.push_back(pColumns->GetString(i).utf8_string());
        pColumns->SetSelection(1);
        wxCommandEvent choose(wxEVT_CHOICE, ID_DATASET_COLUMN);
        choose.SetEventObject(pColumns);
        choose.SetInt(1);
        pColumns->GetEventHandler()->ProcessEvent(choose);
        Press(dialog, wxID_OK);
        return dialog.GetReturnCode();
    };
    PromptManager manager;
    EXPECT_EQ(GetPromptDialogs().ShowDataSetFileDialog(manager, token), IDOK);
    P().runner.handlers.erase("data-set");
    EXPECT_EQ(nRefusals, 1u);
    ASSERT_GE(columns.size(), 2u);
    const auto* pPrompt = dynamic_cast<const AtDataSetPrompt*>(holder.Get());
    ASSERT_NE(pPrompt, nullptr);
    EXPECT_EQ(fs::path(pPrompt->GetReportPath().GetString()), fs::path(report));
    EXPECT_EQ(std::string(pPrompt->GetColumnName().GetString()), columns[1]);
    EXPECT_NE(pPrompt->GetColumnNumber(), 0);
}

// A template of the report's layout at templatePath.
void WriteTemplateOfReport(const std::string& report, const std::string& templatePath) {
    CZelDoc source;
    ASSERT_TRUE(source.OpenDocument(report.c_str(), {}));
    ReportFileContents contents;
    contents.pReport = source.TakeReport();
    ReportFileHeader header;
    header.wTemplate = 1;
    ASSERT_EQ(WriteReportFile(templatePath.c_str(), header, contents), REPORT_FILE_OK);
}

TEST_F(DesktopWindowsTest, FileNewMakesTheReportFromTheTemplateTheSheetFinds) {
    CloseEveryReport(P());
    // A template of the sample report's layout, outside the templates
    // folder: the sheet's Browse finds it.
    const std::string templatePath = (P().folder / "elsewhere" / "quarterly.zmt").string();
    fs::create_directories(fs::path(templatePath).parent_path());
    WriteTemplateOfReport(P().report, templatePath);
    bool bDefaultChosen = false, bWizardOffered = false;
    int nEnded = 0;
    // Other tests of the program ask for templates too.
    const int nTemplatesAsked = P().runner.Count("open-template");
    P().runner.handlers["file-new"] = [&](wxDialog& sheet) {
        auto* pList = dynamic_cast<wxListCtrl*>(sheet.FindWindow(ID_FILE_NEW_TEMPLATES));
        if (pList == nullptr || pList->GetItemCount() == 0) return static_cast<int>(wxID_CANCEL);
        // The program's own list template, the default, is chosen: the
        // report wizard is offered for it.
        const long nChosen = pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        bDefaultChosen = nChosen >= 0 && pList->GetItemText(nChosen).utf8_string() == kInstalledListTemplate;
        bWizardOffered = sheet.FindWindow(ID_FILE_NEW_WIZARD)->IsEnabled();
        P().runner.nextPath = templatePath;
        // The template found elsewhere ends the sheet with OK.
        Press(sheet, ID_FILE_NEW_BROWSE);
        nEnded = sheet.GetReturnCode();
        return nEnded;
    };
    P().Frame().RunCommand(ID_FILE_NEW);
    P().runner.handlers.erase("file-new");
    EXPECT_TRUE(bDefaultChosen);
    EXPECT_TRUE(bWizardOffered);
    EXPECT_EQ(nEnded, wxID_OK);
    EXPECT_EQ(P().runner.Count("open-template"), nTemplatesAsked + 1);
    ASSERT_EQ(P().windows.Reports().Windows().size(), 1u);
    CZelDoc& document = P().windows.Reports().Windows().front()->Document();
    EXPECT_EQ(TitleText(document), "Quarterly revenue");
    EXPECT_TRUE(document.GetPathName().IsEmpty());
    EXPECT_FALSE(document.IsTemplate());
    CloseEveryReport(P());
}

// File New of a template through the sheet's wizard end runs the report
// wizard on the new report's window: its Finish adds the chosen
// catalog item to the report's query and the report stays open; its
// Cancel closes the new report again.
TEST_F(DesktopWindowsTest, FileNewOfATemplateRunsTheReportWizard) {
    CloseEveryReport(P());
    ASSERT_TRUE(P().app->Session().IsCatalogOpen());
    const std::string templatePath = (P().folder / "wizard" / "wizard.zmt").string();
    fs::create_directories(fs::path(templatePath).parent_path());
    int nColumns = 0;
    {
        CZelDoc source;
        ASSERT_TRUE(source.OpenDocument(P().report.c_str(), {}));
        nColumns = source.GetReport()->GetQueryOfMediator()->GetColumnCount();
        // A list in the template's body is its data frame, which takes the wizard's columns.
        auto& report = dynamic_cast<AtRepFr&>(*source.GetReport());
        auto* pList = new AtListFr(SIZE{2000, 1000});
        report.GetBodyFrame()->AddChild(pList, SIZE{0, 0});
        report.SetDataFrame(pList);
        ASSERT_NE(source.GetReport()->GetDataFrame(), nullptr);
        ReportFileContents contents;
        contents.pReport = source.TakeReport();
        ReportFileHeader header;
        header.wTemplate = 1;
        ASSERT_EQ(WriteReportFile(templatePath.c_str(), header, contents), REPORT_FILE_OK);
    }
    // The sheet's wizard end hands the report from the template to the wizard.
    P().runner.handlers["file-new"] = [&](wxDialog& sheet) {
        P().runner.nextPath = templatePath;
        Press(sheet, ID_FILE_NEW_BROWSE);
        Press(sheet, ID_FILE_NEW_WIZARD);
        return sheet.GetReturnCode();
    };
    std::string offered;
    bool bFinish = true;
    P().runner.handlers["report-wizard"] = [&](wxDialog& wizard) {
        // On to the data page, the first folder opened, its first item added.
        Press(wizard, ID_REPORT_WIZARD_NEXT);
        Press(wizard, ID_REPORT_WIZARD_NEXT);
        auto* pTree = dynamic_cast<ValueSourceTreeWindow*>(wizard.FindWindow(ID_REPORT_WIZARD_DATA_CATALOG));
        if (pTree == nullptr || pTree->Book().VisibleItems().empty()) return static_cast<int>(wxID_CANCEL);
        const TreeItem folder = pTree->Book().VisibleItems().front();
        pTree->Expand(pTree->WxItem(folder));
        if (pTree->Book().GetChildren(folder).empty()) return static_cast<int>(wxID_CANCEL);
        const TreeItem item = pTree->Book().GetChildren(folder).front();
        offered = pTree->Book().GetItemText(item);
        if (!bFinish) return static_cast<int>(wxID_CANCEL);
        pTree->Book().SelectItem(item);
        Press(wizard, ID_REPORT_WIZARD_DATA_ADD);
        Press(wizard, ID_REPORT_WIZARD_FINISH);
        return wizard.GetReturnCode();
    };
    const int nWizards = P().runner.Count("report-wizard");
    P().Frame().RunCommand(ID_FILE_NEW);
    ASSERT_TRUE(Pump([&] {
        return P().runner.Count("report-wizard") == nWizards + 1 && !P().windows.Reports().Windows().empty() &&
               !P().windows.Reports().Windows().front()->Document().m_bFirstActivation;
    })) << P().runner.messages.back();
    EXPECT_FALSE(offered.empty());
    ASSERT_EQ(P().windows.Reports().Windows().size(), 1u);
    CZelDoc& document = P().windows.Reports().Windows().front()->Document();
    // The item's column (and, for a number, the total the wizard sums it in).
    EXPECT_GE(document.GetReport()->GetQueryOfMediator()->GetColumnCount(), nColumns + 1);
    EXPECT_TRUE(document.IsModified());
    // Closed without the question to save it.
    document.SetModifiedFlag(FALSE);
    CloseEveryReport(P());
    // Cancelled, the new report goes again.
    bFinish = false;
    P().Frame().RunCommand(ID_FILE_NEW);
    ASSERT_TRUE(Pump([&] { return P().runner.Count("report-wizard") == nWizards + 2; }));
    EXPECT_TRUE(Pump([&] { return P().windows.Reports().Windows().empty(); }));
    P().runner.handlers.erase("file-new");
    P().runner.handlers.erase("report-wizard");
    CloseEveryReport(P());
}

// File > New chosen by the keys: the sheet shows the selected template's
// preview picture, the program's own list template's first page with its
// title and list frames, drawn as a report's is when it is saved.
TEST_F(DesktopWindowsTest, FileNewShowsThePreviewPictureOfTheChosenTemplate) {
    CloseEveryReport(P());
    std::string chosen;
    bool bPictureShown = false;
    wxImage shot;
    P().runner.handlers["file-new"] = [&](wxDialog& sheet) {
        return realinput::RunShown(sheet, [&] {
            auto* pList = dynamic_cast<wxListCtrl*>(sheet.FindWindow(ID_FILE_NEW_TEMPLATES));
            auto* pPreview = dynamic_cast<CPreviewBox*>(sheet.FindWindow(ID_FILE_NEW_PREVIEW));
            if (pList == nullptr || pPreview == nullptr) return;
            const long nChosen = pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
            if (nChosen >= 0) chosen = pList->GetItemText(nChosen).utf8_string();
            bPictureShown = pPreview->IsPictureShown();
            pPreview->Refresh();
            pPreview->Update();
            Pump([] { return false; }, 300);
            EXPECT_TRUE(ZelCaptureWindow(*pPreview, shot));
            realinput::Key(WXK_ESCAPE);
        });
    };
    const bool bChosen = realinput::ChooseMenuItemByKeys(P().Frame(), {&P().Frame()}, 'f', ID_FILE_NEW);
    P().runner.handlers.erase("file-new");
    ASSERT_TRUE(bChosen);
    EXPECT_EQ(chosen, kInstalledListTemplate);
    EXPECT_TRUE(bPictureShown) << "the template has no preview picture";
    ASSERT_TRUE(shot.IsOk());
    ExpectMatchesGolden(shot, "file-new-template-preview");
    EXPECT_TRUE(P().windows.Reports().Windows().empty());
}

// File > Open chosen by the keys: the file name has the focus, so the name
// the user types goes into it.
TEST_F(DesktopWindowsTest, TheOpenDialogTakesTheTypedNameInItsFileName) {
    std::string typed;
    bool bNameFocused = false;
    P().runner.handlers["open-report"] = [&](wxDialog& dialog) {
        return realinput::RunShown(dialog, [&] {
            bNameFocused = wxWindow::FindFocus() == dialog.FindWindow(ID_OPEN_REPORT_NAME);
            realinput::Type("typed.zmr");
            Pump([] { return false; }, 300);
            if (auto* pName = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ID_OPEN_REPORT_NAME)))
                typed = pName->GetValue().utf8_string();
            realinput::Key(WXK_ESCAPE);
        });
    };
    const bool bChosen = realinput::ChooseMenuItemByKeys(P().Frame(), {&P().Frame()}, 'f', ID_FILE_OPEN);
    P().runner.handlers.erase("open-report");
    ASSERT_TRUE(bChosen);
    EXPECT_TRUE(bNameFocused);
    EXPECT_EQ(typed, "typed.zmr");
}

TEST_F(DesktopWindowsTest, FileNewIsOfferedOnlyToAClassThatMayCreateReports) {
    ASSERT_TRUE(P().app->Session().IsCatalogOpen());
    AtGovernor& governor = P().app->Session().Catalog().GetCatalogAdmin()->GetActiveProfile()->GetGovernor();
    ASSERT_TRUE(P().Frame().IsCommandEnabled(ID_FILE_NEW));
    governor.SetCanCreateNewReports(FALSE);
    EXPECT_FALSE(P().Frame().IsCommandEnabled(ID_FILE_NEW));
    EXPECT_NE(MenuTree(P().Frame()).find("File: -New Report"), std::string::npos) << MenuTree(P().Frame());
    // The start-up choice's new report is refused with the class's message.
    const std::size_t nMessages = P().runner.messages.size();
    static_cast<IStartupChoiceHost&>(P().Frame()).NewReport(false);
    ASSERT_EQ(P().runner.messages.size(), nMessages + 1);
    EXPECT_EQ(P().runner.messages.back(), ZelGetString(IDS_REPORT_CLASS_CANNOT_CREATE));
    EXPECT_TRUE(P().windows.Reports().Windows().empty());
    EXPECT_TRUE(P().app->Session().IsCatalogOpen());
    governor.SetCanCreateNewReports(TRUE);
    EXPECT_TRUE(P().Frame().IsCommandEnabled(ID_FILE_NEW));
}

namespace {

wxTextCtrl* Field(wxDialog& dialog, int nId) { return dynamic_cast<wxTextCtrl*>(dialog.FindWindow(nId)); }

// Types into the field; false when the dialog has no such text field.
bool Type(wxDialog& dialog, int nId, const std::string& text) {
    wxTextCtrl* pField = Field(dialog, nId);
    if (pField == nullptr) return false;
    pField->SetValue(wxString::FromUTF8(text));
    return true;
}

bool IsHidden(wxDialog& dialog, int nId) {
    wxTextCtrl* pField = Field(dialog, nId);
    return pField != nullptr && pField->HasFlag(wxTE_PASSWORD);
}

}  // namespace

TEST_F(DesktopWindowsTest, TheLogonDialogRefusesAWrongClassPasswordAndNeverShowsIt) {
    AtCatalogAdmin& admin = *P().app->Session().Catalog().GetCatalogAdmin<AtCatalogAdmin>();
    auto* pSales = new AtUserProfile("Sales", nullptr);
    pSales->SetPassword("Right-Secret-4");
    ASSERT_TRUE(admin.AddUserProfile(pSales, admin.GetCreatorProfile()));
    DesktopCatalogSessionUi ui(P().runner, [] { return TheMainFrame(); }, {});
    CatalogLogonInfo request(&P().app->Session().Catalog(), nullptr);
    const std::string typed = "Typed-Secret-4";
    std::vector<std::string> classes;
    bool bHidden = false, bPasswordEmpty = false;
    int nAttempt = 0;
    P().runner.handlers["logon"] = [&](wxDialog& dialog) {
        auto* pClass = dynamic_cast<wxComboBox*>(dialog.FindWindow(kLogonClassId));
        if (pClass == nullptr) return wxID_CANCEL;
        if (++nAttempt == 1) {
            for (unsigned i = 0; i < pClass->GetCount(); ++i) classes.push_back(pClass->GetString(i).utf8_string());
            bHidden = IsHidden(dialog, kLogonClassPasswordId) && IsHidden(dialog, kLogonDatabasePasswordId);
            bPasswordEmpty = Field(dialog, kLogonClassPasswordId)->IsEmpty();
            pClass->SetValue("Sales");
        }
        // The first attempt types a password the class does not have.
        Type(dialog, kLogonClassPasswordId, nAttempt == 1 ? typed : "Right-Secret-4");
        dynamic_cast<wxCheckBox*>(dialog.FindWindow(kLogonAlwaysShowId))->SetValue(false);
        return wxID_OK;
    };
    const std::size_t nMessages = P().runner.messages.size();
    LogonDialogAnswer answer = ui.AskLogonDialog(request, LOGON_DIALOG_AT_OPEN);
    EXPECT_TRUE(answer.ok);
    EXPECT_TRUE(answer.okPressed);
    EXPECT_EQ(answer.userClass, "Sales");
    EXPECT_FALSE(answer.showNextTime);
    EXPECT_EQ(nAttempt, 2);
    EXPECT_EQ(classes, (std::vector<std::string>{"Creator", "User", "Sales"}));
    EXPECT_TRUE(bHidden);
    EXPECT_TRUE(bPasswordEmpty);
    ASSERT_EQ(P().runner.messages.size(), nMessages + 1);
    EXPECT_EQ(P().runner.messages.back(), ZelGetString(IDS_CATLOGON_REFUSED));
    for (const std::string& message : P().runner.messages) EXPECT_EQ(message.find(typed), std::string::npos);
    // The dialog only checks: the class becomes active when the session
    // performs the logon.
    EXPECT_NE(admin.GetActiveProfileName(), "Sales");
    // Refused every time: three attempts, then cancelled.
    nAttempt = 0;
    P().runner.handlers["logon"] = [&](wxDialog& dialog) {
        ++nAttempt;
        dynamic_cast<wxComboBox*>(dialog.FindWindow(kLogonClassId))->SetValue("Sales");
        Type(dialog, kLogonClassPasswordId, "right-secret-4");
        return wxID_OK;
    };
    answer = ui.AskLogonDialog(request, LOGON_DIALOG_CHANGE_CLASS);
    EXPECT_FALSE(answer.ok);
    EXPECT_TRUE(answer.okPressed);
    EXPECT_EQ(nAttempt, catdlg::kCatalogLogonAttempts);
    P().runner.handlers.erase("logon");
    delete admin.RemoveUserProfile("Sales", TRUE);
}

TEST_F(DesktopWindowsTest, TheSecurityDialogsAnswerWhatWasTypedAndShowWhyALogonWasRefused) {
    DesktopCatalogSessionUi ui(P().runner, [] { return TheMainFrame(); }, {});
    // The logon, after a refusal: the service's reason is shown.
    std::string shownReason;
    P().runner.handlers["security-logon"] = [&](wxDialog& dialog) {
        wxWindow* pReason = dialog.FindWindow(ID_SECURITY_REFUSED);
        shownReason = pReason != nullptr && pReason->IsShown() ? pReason->GetLabel().utf8_string() : "";
        if (!IsHidden(dialog, ID_SECURITY_PASSWORD)) return wxID_CANCEL;
        Type(dialog, ID_SECURITY_USER, "alice");
        Type(dialog, ID_SECURITY_PASSWORD, "Alice-Typed-1");
        return wxID_OK;
    };
    std::string user, password;
    EXPECT_EQ(ui.AskLogon("Sales", "the password is wrong", user, password), ZEL_AS_OK);
    EXPECT_EQ(user, "alice");
    EXPECT_EQ(password, "Alice-Typed-1");
    EXPECT_NE(shownReason.find("the password is wrong"), std::string::npos) << shownReason;
    EXPECT_EQ(ui.AskLogon("Sales", "", user, password), ZEL_AS_OK);
    EXPECT_EQ(shownReason, "");
    // The class choice answers the chosen class's id.
    P().runner.handlers["choose-class"] = [](wxDialog& dialog) {
        dynamic_cast<wxListBox*>(dialog.FindWindow(ID_CHOOSE_CLASS_LIST))->SetSelection(1);
        return wxID_OK;
    };
    int nChosen = -1;
    EXPECT_EQ(ui.ChooseUserClass({{7, "Analyst", ""}, {9, "Manager", "Sales managers"}}, nChosen), ZEL_AS_OK);
    EXPECT_EQ(nChosen, 9);
    // The sign-on keeps the known user id and asks the password.
    P().runner.handlers["signon"] = [](wxDialog& dialog) {
        if (Field(dialog, ID_SIGNON_USER)->GetValue() != "scott" || !IsHidden(dialog, ID_SIGNON_PASSWORD)) return wxID_CANCEL;
        Type(dialog, ID_SIGNON_PASSWORD, "tiger");
        return wxID_OK;
    };
    std::string userId = "scott";
    EXPECT_EQ(ui.AskDatabaseSignon("Sample", userId, password), ZEL_AS_OK);
    EXPECT_EQ(password, "tiger");
    // A new password not confirmed is asked again.
    int nAsked = 0;
    P().runner.handlers["password-change"] = [&](wxDialog& dialog) {
        ++nAsked;
        Type(dialog, ID_PASSWORD_OLD, "old-one");
        Type(dialog, ID_PASSWORD_NEW, "new-one");
        Type(dialog, ID_PASSWORD_CONFIRM, nAsked == 1 ? "new-onf" : "new-one");
        return wxID_OK;
    };
    const std::size_t nMessages = P().runner.messages.size();
    std::string oldPassword, newPassword;
    EXPECT_EQ(ui.AskPasswordChange(oldPassword, newPassword), ZEL_AS_OK);
    EXPECT_EQ(nAsked, 2);
    EXPECT_EQ(newPassword, "new-one");
    EXPECT_EQ(P().runner.messages.size(), nMessages + 1);
    // Cancelled dialogs answer so and change nothing.
    for (const char* name : {"security-logon", "choose-class", "signon", "password-change"}) P().runner.handlers.erase(name);
    user = "kept";
    EXPECT_EQ(ui.AskLogon("Sales", "", user, password), ZEL_AS_CANCELLED);
    EXPECT_EQ(user, "kept");
    EXPECT_EQ(ui.ChooseUserClass({{7, "Analyst", ""}}, nChosen), ZEL_AS_CANCELLED);
    EXPECT_EQ(ui.AskPasswordChange(oldPassword, newPassword), ZEL_AS_CANCELLED);
}

TEST_F(DesktopWindowsTest, ARightClickOnTheAboutBoxsLogoBringsTheSplashBackAnimated) {
    const auto splash = [] {
        for (wxWindow* pWindow : wxTopLevelWindows)
            if (auto* pSplash = dynamic_cast<SplashWindow*>(pWindow)) return pSplash;
        return static_cast<SplashWindow*>(nullptr);
    };
    ASSERT_EQ(splash(), nullptr);
    P().runner.handlers["about"] = [](wxDialog& dialog) -> int {
        wxWindow* pLogo = dialog.FindWindow(ID_ABOUT_LOGO);
        if (pLogo == nullptr) return wxID_CANCEL;
        for (wxEventType type : {wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP}) {
            wxMouseEvent click(type);
            click.SetEventObject(pLogo);
            click.SetPosition(wxPoint(2, 2));
            pLogo->GetEventHandler()->ProcessEvent(click);
        }
        return dialog.GetReturnCode();
    };
    const int nOffered = P().runner.Count("startup-choice");
    P().Frame().RunCommand(ID_APP_ABOUT);
    P().runner.handlers.erase("about");
    SplashWindow* pSplash = splash();
    ASSERT_NE(pSplash, nullptr);
    ASSERT_NE(pSplash->Animation(), nullptr);
    // Pictures fall with their texts; the splash stays past its three
    // seconds until a key.
    ASSERT_TRUE(Pump([&] { return !pSplash->Animation()->Falling().empty(); }, 30000));
    const SplashFallingObject first = pSplash->Animation()->Falling().front();
    EXPECT_FALSE(pSplash->Animation()->Text(first.nColumn).text.empty());
    Pump([] { return false; }, SplashWindow::kDisplayMilliseconds + 300);
    ASSERT_EQ(splash(), pSplash);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.SetEventObject(pSplash);
    pSplash->GetEventHandler()->ProcessEvent(key);
    ASSERT_TRUE(Pump([&] { return splash() == nullptr; }));
    // Brought back from the About box, it offers no start-up choice.
    EXPECT_EQ(P().runner.Count("startup-choice"), nOffered);
}

TEST_F(DesktopWindowsTest, TheCatalogsUpgradeAndNewCatalogDialogsAnswerTheirChoices) {
    DesktopCatalogSessionUi ui(P().runner, [] { return TheMainFrame(); }, {});
    const auto check = [](wxDialog& dialog, int nId, bool bValue) {
        if (auto* pBox = dynamic_cast<wxCheckBox*>(dialog.FindWindow(nId))) pBox->SetValue(bValue);
        if (auto* pRadio = dynamic_cast<wxRadioButton*>(dialog.FindWindow(nId))) pRadio->SetValue(bValue);
    };
    // The format upgrade: opening as it is is offered first, asking again;
    // upgrading; keeping it without being asked again is confirmed first.
    UpgradeAnswer upgrade = ui.AskUpgrade("old.zmc", IDS_CATALOG_UPGRADE);
    EXPECT_FALSE(upgrade.ok);
    P().runner.handlers["catalog-upgrade"] = [](wxDialog&) { return static_cast<int>(wxID_OK); };
    upgrade = ui.AskUpgrade("old.zmc", IDS_CATALOG_UPGRADE);
    EXPECT_TRUE(upgrade.ok);
    EXPECT_EQ(upgrade.choice, 1);
    EXPECT_EQ(upgrade.keepAsking, 1);
    P().runner.handlers["catalog-upgrade"] = [&](wxDialog& dialog) {
        check(dialog, kUpgradeNowId, true);
        check(dialog, kUpgradeOpenAsIsId, false);
        return static_cast<int>(wxID_OK);
    };
    upgrade = ui.AskUpgrade("old.zmc", IDS_CATALOG_UPGRADE);
    EXPECT_EQ(upgrade.choice, 2);
    EXPECT_EQ(upgrade.keepAsking, 1);
    int nConfirmations = 0;
    P().runner.handlers["message"] = [&](wxDialog&) {
        ++nConfirmations;
        return static_cast<int>(wxID_YES);
    };
    P().runner.handlers["catalog-upgrade"] = [&](wxDialog& dialog) {
        check(dialog, kUpgradeOpenAsIsId, true);
        check(dialog, kUpgradeAskAgainId, false);
        return static_cast<int>(wxID_OK);
    };
    upgrade = ui.AskUpgrade("old.zmc", IDS_CATALOG_UPGRADE);
    P().runner.handlers.erase("message");
    EXPECT_EQ(upgrade.choice, 1);
    EXPECT_EQ(upgrade.keepAsking, 0);
    EXPECT_EQ(nConfirmations, 1);
    // A new catalog needs its file: asked again until it is given.
    int nAsked = 0;
    std::string presetDescription;
    P().runner.handlers["new-catalog"] = [&](wxDialog& dialog) {
        if (++nAsked == 1) presetDescription = Field(dialog, ID_NEW_CATALOG_DESCRIPTION)->GetValue().utf8_string();
        Type(dialog, ID_NEW_CATALOG_PATH, nAsked == 1 ? "" : "/tmp/copy.zmc");
        return static_cast<int>(wxID_OK);
    };
    const std::size_t nMessages = P().runner.messages.size();
    const NewCatalogAnswer created = ui.AskNewCatalog(NEW_CATALOG_FORM_COPY, "", "The sample");
    EXPECT_TRUE(created.ok);
    EXPECT_EQ(created.path, "/tmp/copy.zmc");
    EXPECT_EQ(created.description, "The sample");
    EXPECT_EQ(presetDescription, "The sample");
    EXPECT_EQ(nAsked, 2);
    EXPECT_EQ(P().runner.messages.size(), nMessages + 1);
    for (const char* name : {"catalog-upgrade", "new-catalog"}) P().runner.handlers.erase(name);
    EXPECT_FALSE(ui.AskNewCatalog(NEW_CATALOG_FORM_NEW, "", "").ok);
    // The dialog that makes a catalog is the catalog dialogs' New Catalog
    // dialog, its file preset; cancelled, it makes nothing.
    std::string presetFile;
    P().runner.handlers["new-catalog"] = [&](wxDialog& dialog) {
        if (auto* pFile = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(kNewCatFileId)))
            presetFile = pFile->GetValue().utf8_string();
        return static_cast<int>(wxID_CANCEL);
    };
    CatFile catalog;
    EXPECT_FALSE(ui.RunNewCatalogDialog(catalog, "/tmp/preset.zmc"));
    EXPECT_EQ(presetFile, "/tmp/preset.zmc");
    EXPECT_FALSE(catalog.IsOpen());
    P().runner.handlers.erase("new-catalog");
}

TEST_F(DesktopWindowsTest, TheBuiltInBarsShowTheirButtonsRunTheMenuCommandsAndKeepTheirLayout) {
    using namespace toolbars;
    MainToolBars& bars = P().Frame().ToolBars();
    ASSERT_EQ(bars.Set().Bars().size(), 3u);
    EXPECT_TRUE(bars.IsBarShown(kFirstBarId));
    EXPECT_TRUE(bars.IsBarShown(kFirstBarId + 1));
    EXPECT_FALSE(bars.IsBarShown(kFirstBarId + 2));

    // The Open button is the menu's Open command and follows its state; a
    // button whose command is not offered yet stays disabled.
    wxToolBar* main = bars.BarWindow(kFirstBarId);
    ASSERT_NE(main, nullptr);
    main->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
    ASSERT_NE(main->FindById(ID_FILE_OPEN), nullptr);
    EXPECT_TRUE(main->GetToolEnabled(ID_FILE_OPEN));
    EXPECT_EQ(main->GetToolEnabled(ID_FILE_CLOSE), !P().windows.Reports().Windows().empty());
    ASSERT_NE(main->FindById(MainToolBars::ProgramCommandOf(41063)), nullptr);
    EXPECT_FALSE(main->GetToolEnabled(MainToolBars::ProgramCommandOf(41063)));
    // The format bar's boxes are off without a selection.
    ASSERT_EQ(bars.FormatBoxes().size(), 3u);
    for (wxWindow* box : bars.FormatBoxes()) EXPECT_FALSE(box->IsEnabled());

    // A bar shown during the run shows after a restart.
    const fs::path file = P().folder / "toolbars.ini";
    bars.ToggleBar(kFirstBarId + 2);
    ASSERT_TRUE(bars.SaveLayout(file.string()));
    bars.ToggleBar(kFirstBarId + 2);
    ToolBarSet restarted;
    ASSERT_EQ(LoadToolBarLayout(restarted, file.string()), 3);
    EXPECT_TRUE(restarted.Bars()[2].bVisible);
    EXPECT_EQ(restarted.Bars()[2].side, kDockLeft);
    EXPECT_EQ(restarted.Bars()[0].buttons, BuiltInBars()[0].commands);
}

namespace {

// Chooses the entry of the open dialog's list as a click does.
void SelectEntry(OpenReportDialog& dialog, const std::string& line) {
    auto* pList = dynamic_cast<wxListBox*>(dialog.FindWindow(ID_OPEN_REPORT_LIST));
    ASSERT_NE(pList, nullptr);
    const int nIndex = pList->FindString(wxString::FromUTF8(line), true);
    ASSERT_NE(nIndex, wxNOT_FOUND) << line;
    pList->SetSelection(nIndex);
    wxCommandEvent click(wxEVT_LISTBOX, ID_OPEN_REPORT_LIST);
    click.SetEventObject(pList);
    click.SetInt(nIndex);
    pList->GetEventHandler()->ProcessEvent(click);
}

void SetCatalogFilter(OpenReportDialog& dialog, bool bOn) {
    auto* pBox = dynamic_cast<wxCheckBox*>(dialog.FindWindow(ID_OPEN_REPORT_CATALOG_FILTER));
    ASSERT_NE(pBox, nullptr);
    pBox->SetValue(bOn);
    wxCommandEvent tick(wxEVT_CHECKBOX, ID_OPEN_REPORT_CATALOG_FILTER);
    tick.SetEventObject(pBox);
    tick.SetInt(bOn ? 1 : 0);
    pBox->GetEventHandler()->ProcessEvent(tick);
}

// The folder typed into the name box and OK pressed: the dialog goes there.
void GoToFolder(OpenReportDialog& dialog, const fs::path& folder) {
    ASSERT_TRUE(Type(dialog, ID_OPEN_REPORT_NAME, folder.string()));
    Press(dialog, wxID_OK);
    EXPECT_EQ(fs::path(dialog.Listing().Folder()), folder);
    EXPECT_NE(dialog.GetReturnCode(), wxID_OK);
}

}  // namespace

// File > Open through the program's own dialog: a folder of reports of the
// open catalog and of another, a report with a picture and a sub-folder;
// the catalog filter leaves the other catalog's report out and is kept for
// the next dialog; the selected report shows its kind, its catalog and its
// picture.
TEST_F(DesktopWindowsTest, TheOpenDialogListsTheOpenCatalogsReportsOnRequestAndPreviewsTheSelectedOne) {
    const fs::path folder = P().folder / "open-dialog";
    fs::remove_all(folder);
    fs::create_directories(folder / "older");
    // A report saved with a picture of 8 x 8 dark pixels.
    const std::string pictured = (folder / "pictured.zmr").string();
    {
        CZelDoc doc;
        int nScreen = 1;
        doc.LoadReportFromTemplate("", nScreen);
        ASSERT_TRUE(doc.OnNewDocument(P().windows.Reports().DocumentContext()));
        std::vector<BYTE> dib(40 + 8 * 24, 0x20);
        std::fill(dib.begin(), dib.begin() + 40, 0);
        dib[0] = 40, dib[4] = 8, dib[8] = 8, dib[12] = 1, dib[14] = 24;
        ASSERT_TRUE(doc.GetPreview().FromPackedBitmap(dib.data(), dib.size()));
        doc.GetPreview().SetCustom(TRUE);
        ASSERT_TRUE(doc.SaveDocument(pictured.c_str(), P().windows.Reports().DocumentContext()));
        doc.OnCloseDocument();
    }
    WriteSampleReport((folder / "ours.zmr").string(), P().catalog, 1700000000);
    WriteSampleReport((folder / "theirs.zmr").string(), "/elsewhere/other.cat", 1600000000);
    std::ofstream(folder / "notes.txt") << "no report";

    std::vector<std::string> listed, filtered;
    std::string kind, details;
    bool bFilterOffered = false, bPictureShown = false, bPictureDark = false, bPictureHidden = false,
         bNothingForText = false;
    P().runner.handlers["open-report"] = [&](wxDialog& shown) {
        auto& dialog = static_cast<OpenReportDialog&>(shown);
        // The frame keeps the filter choice of an earlier open.
        SetCatalogFilter(dialog, false);
        GoToFolder(dialog, folder);
        listed = dialog.ShownEntries();
        dialog.Show();
        // The picture, drawn in the middle of its box.
        SelectEntry(dialog, "pictured.zmr");
        bPictureShown = dialog.Preview().IsPictureShown();
        wxWindow* pPicture = dialog.FindWindow(ID_PREVIEW_PICTURE);
        Pump([] { return false; }, 300);
        pPicture->Refresh();
        pPicture->Update();
        Pump([] { return false; }, 300);
        wxImage shot;
        if (ZelCaptureWindow(*pPicture, shot))
            bPictureDark = shot.GetRed(shot.GetWidth() / 2, shot.GetHeight() / 2) < 0x60;
        // The box hides it; a file that is no report shows nothing.
        auto* pShow = dynamic_cast<wxCheckBox*>(dialog.FindWindow(ID_PREVIEW_SHOW));
        pShow->SetValue(false);
        bPictureHidden = !dialog.Preview().IsPictureShown();
        pShow->SetValue(true);
        dialog.Preview().ShowSelection((folder / "notes.txt").string());
        bNothingForText = dialog.Preview().KindText().empty() && dialog.Preview().DetailsText().empty() &&
                          !dialog.Preview().IsPictureShown();
        bFilterOffered = dialog.FindWindow(ID_OPEN_REPORT_CATALOG_FILTER)->IsEnabled();
        SetCatalogFilter(dialog, true);
        filtered = dialog.ShownEntries();
        SelectEntry(dialog, "ours.zmr");
        kind = dialog.Preview().KindText();
        details = dialog.Preview().DetailsText();
        Pump([] { return false; }, 300);
        wxWindow* pBody = dialog.FindWindow(ID_OPEN_REPORT_BODY);
        pBody->Refresh();
        pBody->Update();
        Pump([] { return false; }, 300);
        wxImage body;
        EXPECT_TRUE(ZelCaptureWindow(*pBody, body));
        ExpectMatchesGolden(body, "open-report-dialog");
        dialog.Hide();
        return static_cast<int>(wxID_CANCEL);
    };
    P().Frame().RunCommand(ID_FILE_OPEN);
    EXPECT_EQ(listed, (std::vector<std::string>{"older/", "ours.zmr", "pictured.zmr", "theirs.zmr"}));
    EXPECT_TRUE(bPictureShown);
    EXPECT_TRUE(bPictureDark) << "the middle pixel is not the picture's";
    EXPECT_TRUE(bPictureHidden);
    EXPECT_TRUE(bNothingForText);
    EXPECT_TRUE(bFilterOffered);
    EXPECT_NE(std::find(filtered.begin(), filtered.end(), "ours.zmr"), filtered.end());
    EXPECT_EQ(std::find(filtered.begin(), filtered.end(), "theirs.zmr"), filtered.end());
    EXPECT_EQ(filtered.front(), "older/");
    EXPECT_EQ(kind, ZelGetString(IDS_PREVIEW_KIND_REPORT));
    // The header keeps 12 bytes of the version text.
    EXPECT_EQ(details, "Catalog: " + fs::path(P().catalog).filename().string() + "\nSaved by: Zelvorant te");

    // The next dialog starts with the filter on; the template type turns it
    // off; OK opens the report chosen in the list.
    std::vector<std::string> again;
    bool bOffTemplates = true;
    P().runner.handlers["open-report"] = [&](wxDialog& shown) {
        auto& dialog = static_cast<OpenReportDialog&>(shown);
        GoToFolder(dialog, folder);
        again = dialog.ShownEntries();
        auto* pTypes = dynamic_cast<wxChoice*>(dialog.FindWindow(ID_OPEN_REPORT_TYPES));
        pTypes->SetSelection(1);
        wxCommandEvent choose(wxEVT_CHOICE, ID_OPEN_REPORT_TYPES);
        choose.SetEventObject(pTypes);
        choose.SetInt(1);
        pTypes->GetEventHandler()->ProcessEvent(choose);
        bOffTemplates = dialog.FindWindow(ID_OPEN_REPORT_CATALOG_FILTER)->IsEnabled();
        pTypes->SetSelection(0);
        choose.SetInt(0);
        pTypes->GetEventHandler()->ProcessEvent(choose);
        SelectEntry(dialog, "ours.zmr");
        Press(dialog, wxID_OK);
        return dialog.GetReturnCode();
    };
    P().Frame().RunCommand(ID_FILE_OPEN);
    EXPECT_EQ(again, filtered);
    EXPECT_FALSE(bOffTemplates);
    ASSERT_EQ(P().windows.Reports().Windows().size(), 1u);
    EXPECT_EQ(fs::path(P().windows.Reports().Windows().front()->Document().GetPathName().GetString()),
              folder / "ours.zmr");
}

// The open dialog's buttons: the base folder is listed without the catalog
// filter and is not offered while shown; a report elsewhere gets a shortcut
// there once; the templates folder is made when missing; without the
// companion program the alternate open is not offered; without a template
// page the template button is hidden.
TEST_F(DesktopWindowsTest, TheOpenDialogsButtonsGoToTheBaseAndTemplatesFoldersAndAddAShortcut) {
    const fs::path folder = P().folder / "open-buttons";
    const fs::path base = folder / "base";
    const fs::path templates = folder / "template-home";
    fs::remove_all(folder);
    fs::create_directories(folder / "reports");
    fs::create_directories(base);
    WriteSampleReport((folder / "reports" / "ours.zmr").string(), P().catalog, 1700000000);
    WriteSampleReport((base / "theirs.zmr").string(), "/elsewhere/other.cat", 1600000000);
    const std::string oldBase = PrefGetBaseDirectory().GetString();
    const CString oldTemplates = PrefGetTemplateDirectory();
    PrefSetBaseDirectory(base.string().c_str());
    PrefSetTemplateDirectory(templates.string().c_str(), TRUE);

    bool bBaseOffered = false, bShortcutBefore = true, bShortcutOffered = false, bShortcutAfter = true,
         bBaseInBase = true, bAlternate = true, bTemplateShown = true;
    std::vector<std::string> inBase;
    fs::path baseShown, templatesShown;
    P().runner.handlers["open-report"] = [&](wxDialog& shown) {
        auto& dialog = static_cast<OpenReportDialog&>(shown);
        GoToFolder(dialog, folder / "reports");
        SetCatalogFilter(dialog, true);
        bBaseOffered = dialog.FindWindow(ID_OPEN_REPORT_BASE_FOLDER)->IsEnabled();
        bShortcutBefore = dialog.FindWindow(ID_OPEN_REPORT_ADD_SHORTCUT)->IsEnabled();
        SelectEntry(dialog, "ours.zmr");
        bShortcutOffered = dialog.FindWindow(ID_OPEN_REPORT_ADD_SHORTCUT)->IsEnabled();
        bAlternate = dialog.FindWindow(ID_OPEN_REPORT_ALTERNATE_OPEN)->IsEnabled();
        bTemplateShown = dialog.FindWindow(ID_OPEN_REPORT_TEMPLATE_BUTTON)->IsShown();
        Press(dialog, ID_OPEN_REPORT_ADD_SHORTCUT);
        bShortcutAfter = dialog.FindWindow(ID_OPEN_REPORT_ADD_SHORTCUT)->IsEnabled();
        Press(dialog, ID_OPEN_REPORT_BASE_FOLDER);
        baseShown = dialog.Listing().Folder();
        inBase = dialog.ShownEntries();
        bBaseInBase = dialog.FindWindow(ID_OPEN_REPORT_BASE_FOLDER)->IsEnabled();
        Press(dialog, ID_OPEN_REPORT_TEMPLATES_FOLDER);
        templatesShown = dialog.Listing().Folder();
        return static_cast<int>(wxID_CANCEL);
    };
    P().Frame().RunCommand(ID_FILE_OPEN);
    PrefSetBaseDirectory(oldBase.c_str());
    PrefSetTemplateDirectory(oldTemplates, TRUE);
    EXPECT_TRUE(bBaseOffered);
    EXPECT_FALSE(bShortcutBefore);
    EXPECT_TRUE(bShortcutOffered);
    EXPECT_FALSE(bShortcutAfter);
    EXPECT_EQ(fs::read_symlink(base / "ours.lnk"), folder / "reports" / "ours.zmr");
    EXPECT_EQ(baseShown, base);
    // Unfiltered: the other catalog's report and the new shortcut.
    EXPECT_EQ(inBase, (std::vector<std::string>{"ours.lnk", "theirs.zmr"}));
    EXPECT_FALSE(bBaseInBase);
    EXPECT_EQ(templatesShown, templates / ZelGetString(IDS_TEMPLATES_SUBFOLDER));
    EXPECT_TRUE(fs::is_directory(templates / ZelGetString(IDS_TEMPLATES_SUBFOLDER)));
    // Offered exactly when the companion program is found.
    EXPECT_EQ(bAlternate, IsCompanionProgramAvailable());
    EXPECT_FALSE(bTemplateShown);
    fs::remove_all(folder);
}

// The start-up file's host of the program: the catalog of the command line
// opened again (its folders are there: no New Catalog) offers the start-up
// choice; a report opens in its window and goes on top of the recent files
// at once; a catalog without folders is closed and the New Catalog dialog
// offered for its path.
TEST_F(DesktopWindowsTest, TheStartUpFileHostOpensTheCommandLineFileAsTheProgramDoes) {
    PrefSetShowStartupDialog(1, TRUE);
    PrefSetRunStartupFile(0, TRUE);
    const int nChoices = P().runner.Count("startup-choice");
    const int nNewCatalogs = P().sessionUi.Count("new-catalog");
    P().Frame().OpenCommandLineFile();
    EXPECT_EQ(P().runner.Count("startup-choice"), nChoices + 1);
    EXPECT_EQ(P().sessionUi.Count("new-catalog"), nNewCatalogs);
    EXPECT_TRUE(P().windows.Reports().Windows().empty());
    ASSERT_TRUE(P().app->Session().IsCatalogOpen());

    DesktopStartupFileHost host(*P().app, P().Frame(), [&](const std::string& path) {
        return P().windows.Reports().OpenReport(path) != nullptr;
    });
    EXPECT_FALSE(host.IsCatalogFile(P().report));
    host.OpenReport(P().report);
    ASSERT_EQ(P().windows.Reports().Windows().size(), 1u);
    EXPECT_EQ(P().windows.Reports().Windows().front()->GetTitle().utf8_string(), "quarterly.zmr");
    ASSERT_FALSE(P().app->GetRecentFiles().empty());
    EXPECT_EQ(P().app->GetRecentFiles().front(), P().report);
    EXPECT_EQ(FirstStoredRecentFile(), P().report);
    // A report that does not open stays off the list.
    host.OpenReport((P().folder / "nowhere.zmr").string());
    EXPECT_EQ(P().app->GetRecentFiles().front(), P().report);
    CloseEveryReport(P());

    // The sample has folders; without them (held aside for the look, put
    // back before anything is written) the catalog counts as empty.
    EXPECT_FALSE(host.IsOpenCatalogEmpty());
    AtCatList& folders = *P().app->GetCatalog().GetCatList();
    CObList held;
    held.AddTail(&folders.GetChildren());
    folders.GetChildren().RemoveAll();
    EXPECT_TRUE(host.IsOpenCatalogEmpty());
    folders.GetChildren().AddTail(&held);
    EXPECT_FALSE(host.IsOpenCatalogEmpty());
    host.OfferNewCatalog(P().catalog);
    EXPECT_FALSE(P().app->Session().IsCatalogOpen());
    EXPECT_FALSE(host.IsOpenCatalogEmpty());
    ASSERT_EQ(P().sessionUi.Count("new-catalog"), nNewCatalogs + 1);
    EXPECT_EQ(P().sessionUi.asked.back().number, NEW_CATALOG_FORM_NEW);
    EXPECT_EQ(P().sessionUi.asked.back().text, P().catalog + "|");
    P().app->SetShowStartupDialog(true);
    host.ShowStartupChoice();
    EXPECT_EQ(P().runner.Count("startup-choice"), nChoices + 2);
}

// Catalog > Generate Reports: the table chosen in the dialog becomes a
// report made from the template the File-New sheet finds, saved in the
// output folder with one query column per column of the table.
TEST_F(DesktopWindowsTest, GenerateReportsSavesAReportOfTheChosenTableFromTheTemplate) {
    ASSERT_TRUE(P().app->Session().IsCatalogOpen());
    const fs::path out = P().folder / "generated";
    fs::create_directories(out);
    const std::string templatePath = (P().folder / "generate-template" / "list.zmt").string();
    fs::create_directories(fs::path(templatePath).parent_path());
    WriteTemplateOfReport(P().report, templatePath);
    ASSERT_TRUE(PrefWriteNumbered(IDS_SECTION_DIRECTORIES, IDS_GENERATE_INI_FOLDER, out.string().c_str()));
    CObList tables;
    P().app->Session().Catalog().GetRoot()->CollectTables(tables);
    ASSERT_FALSE(tables.IsEmpty());
    auto* pTable = static_cast<AtTable*>(tables.GetHead());
    int nTableColumns = 0;
    for (POSITION pos = pTable->GetChildList().GetHeadPosition(); pos != nullptr;)
        if (dynamic_cast<AtColumn*>(pTable->GetChildList().GetNext(pos)) != nullptr) ++nTableColumns;
    P().runner.handlers["file-new"] = [&](wxDialog& sheet) {
        P().runner.nextPath = templatePath;
        Press(sheet, ID_FILE_NEW_BROWSE);
        return static_cast<int>(wxID_OK);
    };
    P().runner.handlers["generate-reports"] = [&](wxDialog& dialog) {
        dynamic_cast<HierListBox*>(dialog.FindWindow(kGenerateListId))->SelectObject(pTable);
        Press(dialog, kGenerateButtonId);
        return static_cast<int>(wxID_CANCEL);
    };
    ASSERT_TRUE(P().Frame().IsCommandEnabled(ID_CATALOG_GENERATE_REPORTS_DIALOG));
    P().Frame().RunCommand(ID_CATALOG_GENERATE_REPORTS_DIALOG);
    P().runner.handlers.erase("file-new");
    P().runner.handlers.erase("generate-reports");
    std::vector<fs::path> written;
    for (const auto& entry : fs::directory_iterator(out)) written.push_back(entry.path());
    ASSERT_EQ(written.size(), 1u);
    CZelDoc generated;
    ASSERT_TRUE(generated.OpenDocument(written[0].string().c_str(), {}));
    ASSERT_NE(generated.GetQuery(), nullptr);
    EXPECT_EQ(generated.GetQuery()->GetOwnColumns().GetCount(), nTableColumns);
    EXPECT_FALSE(generated.IsTemplate());
}

// Format > Apply Template: the template sheet in its apply form (no
// options), then the template's layout over the report's own query; the
// undo steps, which name the replaced report's pictures, go.
TEST_F(DesktopWindowsTest, ApplyTemplateGivesTheReportTheChosenTemplatesLayoutOverItsOwnQuery) {
    CloseEveryReport(P());
    const std::string templatePath = (P().folder / "apply" / "applied.zmt").string();
    fs::create_directories(fs::path(templatePath).parent_path());
    WriteTemplateOfReport(P().report, templatePath);
    ChildFrame* pWindow = OpenThroughTheMenu(P(), P().report);
    ASSERT_NE(pWindow, nullptr);
    ASSERT_TRUE(Drawn(*pWindow));
    CZelDoc& document = pWindow->Document();
    const AtRepObj* pBefore = document.GetReport();
    const int nColumns = document.GetReport()->GetQueryOfMediator()->GetColumnCount();
    pWindow->View().UndoStack().Clear();
    bool bOptionsHidden = false;
    P().runner.handlers["file-new"] = [&](wxDialog& sheet) {
        bOptionsHidden = !sheet.FindWindow(ID_FILE_NEW_WITH_DATA)->IsShown() &&
                         !sheet.FindWindow(ID_FILE_NEW_WIZARD)->IsEnabled();
        P().runner.nextPath = templatePath;
        Press(sheet, ID_FILE_NEW_BROWSE);
        return sheet.GetReturnCode();
    };
    P().Frame().RunCommand(static_cast<int>(kCmdApplyTemplate) - kFormatViewMenuOffset);
    P().runner.handlers.erase("file-new");
    EXPECT_TRUE(bOptionsHidden);
    EXPECT_NE(document.GetReport(), pBefore);
    EXPECT_EQ(document.GetReport()->GetQueryOfMediator()->GetColumnCount(), nColumns);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(pWindow->View().UndoStack().UndoCount(), 0);
    EXPECT_TRUE(Drawn(*pWindow));
    document.SetModifiedFlag(FALSE);
    CloseEveryReport(P());
}

// Catalog > Contents Report: its save dialog, then the report in the file.
TEST_F(DesktopWindowsTest, TheContentsReportIsWrittenWhereItsSaveDialogSays) {
    ASSERT_TRUE(P().app->Session().IsCatalogOpen());
    const fs::path target = P().folder / "contents" / "catalog";
    fs::create_directories(target.parent_path());
    P().runner.handlers["contents-report-save"] = [&](wxDialog& dialog) {
        return AnswerShownChooser(static_cast<wxFileDialog&>(dialog), target.string());
    };
    ASSERT_TRUE(P().Frame().IsCommandEnabled(ID_CATALOG_CONTENTS_REPORT_DIALOG));
    P().Frame().RunCommand(ID_CATALOG_CONTENTS_REPORT_DIALOG);
    P().runner.handlers.erase("contents-report-save");
    const fs::path written = P().folder / "contents" / "catalog.txt";
    ASSERT_TRUE(fs::exists(written));
    EXPECT_GT(fs::file_size(written), 0u);
}
