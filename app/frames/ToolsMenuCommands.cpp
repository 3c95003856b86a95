/*
 * Builds the Tools popup and carries out the four commands that IsToolsMenuCommand accepts.
 * RunToolsMenuCommand passes Options to RunOptions, opens the tool-bar dialog over the frame's
 * bars, and runs the macro dialog with an adapter that turns its choice into a pending request of
 * the application. The external-tool entries share the popup but not the switch, which ignores
 * them, so their ids have to be routed elsewhere.
 */
#include "app/frames/ToolsMenuCommands.h"

#include "FileLocationPreferences.h"
#include "PrefStore.h"
#include "ZelTextIds.h"
#include "app/AppToolCommands.h"
#include "app/WebQueryImport.h"
#include "app/ZelApp.h"
#include "app/frames/AppCommands.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/MacroFileDialog.h"
#include "services/macros/MacroEditorBus.h"
#include "app/frames/MainFrame.h"
#include "app/frames/MainToolBars.h"
#include "app/frames/ToolBarCustomizeDialog.h"
#include "dialogs/prefs/PreferencesDialog.h"
#include "services/monitor/UsageMonitor.h"

namespace {

constexpr int kFeatureOptions = 22;

// The application's pending request, which the next idle pass hands to the
// macro runner.
class AppMacroRequests : public macros::IMacroRunRequests {
public:
    explicit AppMacroRequests(CZelApp& app) : m_app(app) {}
    // A pending action or a waiting file is enough on its own to count as a request.
    bool HasPendingRequest() const override { return m_app.HasPendingAction() || !m_app.GetPendingFile().empty(); }
    void RequestMacroRun(const std::string& path, UINT nMissingMessage) override { m_app.SetPendingMacro(path, nMissingMessage); }

private:
    CZelApp& m_app;
};

void RunOptions(CMainFrame& frame, CZelApp& app, IWxModalRunner& runner) {
    // Lives until the function returns, so the dialog and the repaint both fall inside it, on
    // Cancel as on OK.
    FeatureScope feature(kFeatureOptions);
    prefsdlg::AppCopies copies;
    copies.setUsesDefaultTemplate = [&app](bool b) { app.SetUsesDefaultTemplate(b); };
    copies.setDrillThroughMode = [&app](int n) { app.SetDrillThroughMode(n); };
    if (RunPreferencesDialog(&frame, runner, PrefCreate(), copies, PrefGetBaseDirectory()) != wxID_OK) return;
    // The active report shows the new settings.
    if (ChildFrame* pActive = frame.GetActiveReportWindow()) pActive->Refresh();
}

}  // namespace

void AddToolsMenu(std::vector<ZelMenuPopup>& menus) {
    ZelMenuPopup tools{IDS_MENU_TOOLS,
                       {{ID_TOOLS_OPTIONS, IDS_MENU_TOOLS_OPTIONS},
                        {ID_TOOLS_CUSTOMIZE, IDS_MENU_TOOLS_CUSTOMIZE},
                        {ID_TOOLS_MACROS, IDS_MENU_TOOLS_MACROS},
                        {ID_TOOLS_IMPORT_WEB_QUERY, IDS_MENU_TOOLS_IMPORT_WEB_QUERY},
                        {0, 0},
                        {ID_TOOLS_EXTERNAL_FIRST, IDS_MENU_TOOLS_EXTERNAL_FIRST},
                        {ID_TOOLS_EXTERNAL_SECOND, IDS_MENU_TOOLS_EXTERNAL_SECOND},
                        {ID_TOOLS_PROGRAM, IDS_MENU_TOOLS_PROGRAM},
                        {ID_TOOLS_FOLDER_PROGRAM, IDS_MENU_TOOLS_FOLDER_PROGRAM},
                        {ID_TOOLS_SECOND_FOLDER_PROGRAM, IDS_MENU_TOOLS_SECOND_FOLDER_PROGRAM}}};
    // The popup goes to the end of the vector, so the moment of the call decides its place among
    // the menus.
    menus.push_back(tools);
}

bool IsToolsMenuCommand(int nCommand) {
    // Keep these ids in step with the cases of RunToolsMenuCommand: an id named only here would
    // reach the default case and do nothing.
    return nCommand == ID_TOOLS_OPTIONS || nCommand == ID_TOOLS_CUSTOMIZE || nCommand == ID_TOOLS_MACROS ||
           nCommand == ID_TOOLS_IMPORT_WEB_QUERY;
}

void RunToolsMenuCommand(int nCommand, CMainFrame& frame, CZelApp& app, IWxModalRunner& runner) {
    switch (nCommand) {
    case ID_TOOLS_OPTIONS:
        RunOptions(frame, app, runner);
        break;
    case ID_TOOLS_CUSTOMIZE:
        // Returns while the dialog is still open, so the frame's bars must outlive it or be
        // announced to CloseToolBarCustomizerOf before they go.
        OpenToolBarCustomizer(&frame, frame.ToolBars(), runner);
        break;
    case ID_TOOLS_MACROS: {
        AppMacroRequests requests(app);
        // A running editor that answers on the session bus opens the
        // macro itself; without one the configured editor starts on it.
        DesktopMacroEditorLink startEditor(AppProgramStarter(), PrefCreate());
        // Built over startEditor, which is declared first and therefore destroyed last.
        macros::SessionBusMacroEditorLink editor(startEditor);
        RunMacroFileDialog(&frame, runner, PrefCreate(), requests, editor, AppProgramStarter());
        // With the dialog gone, the editor that opened the macro comes to
        // the front, where the user goes on with it.
        editor.BringEditorToFront();
        break;
    }
    case ID_TOOLS_IMPORT_WEB_QUERY:
        RunWebQueryImport();
        break;
    default:
        break;
    }
}
