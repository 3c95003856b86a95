/*
 * Builds a popup menu afresh from the window's present command states, shows it over the view, and
 * turns the chosen id into an ordinary menu event, so no command is carried out here.
 */
#include "ReportContextMenu.h"

#include "ChildFrame.h"
#include "ClipInsertCommands.h"
#include "FormatCommand.h"
#include "FrameCommands.h"
#include "MainFrame.h"
#include "ReportPageView.h"
#include "ViewQueryCommands.h"

#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <wx/menu.h>

namespace {

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

// The menu's own commands, in order (0: a separator).
struct Item {
    int nId;
    UINT nTextId;
};
constexpr Item kItems[] = {
    {ID_EDIT_IN_PLACE, IDS_MENU_EDIT_IN_PLACE},
    {0, 0},
    {ID_EDIT_CUT_SELECTION, IDS_MENU_EDIT_CUT},
    {ID_EDIT_COPY_SELECTION, IDS_MENU_EDIT_COPY},
    {ID_EDIT_PASTE_OBJECTS, IDS_MENU_EDIT_PASTE},
    {ID_EDIT_CLEAR_SELECTION, IDS_MENU_EDIT_CLEAR},
    {0, 0},
    {ID_FORMAT_OBJECTS, IDS_MENU_EDIT_FORMAT},
    {ID_OBJECT_PROPERTIES, IDS_MENU_EDIT_OBJECT_PROPERTIES},
};

}  // namespace

std::unique_ptr<wxMenu> BuildReportContextMenu(ChildFrame& window) {
    auto pMenu = std::make_unique<wxMenu>();
    auto* pDrill = new wxMenu;
    const bool bDrill = AppendDrillThroughItems(*pDrill, window);
    // The menu owns the submenu from here on. It is attached even when no drill-through is
    // available, only greyed.
    wxMenuItem* pDrillItem = pMenu->AppendSubMenu(pDrill, Text(IDS_MENU_CONTEXT_DRILL_THROUGH));
    pDrillItem->Enable(bDrill);
    pMenu->AppendSeparator();
    auto* pMain = dynamic_cast<CMainFrame*>(window.GetMDIParent());
    for (const Item& item : kItems) {
        if (item.nId == 0) {
            pMenu->AppendSeparator();
            continue;
        }
        pMenu->Append(item.nId, Text(item.nTextId));
        // Append comes first because Enable looks the id up in the menu; without a CMainFrame
        // parent each of these items is greyed.
        pMenu->Enable(item.nId, pMain != nullptr && pMain->IsCommandEnabled(item.nId));
    }
    return pMenu;
}

void ShowReportContextMenu(ChildFrame& window, const wxPoint& viewPoint) {
    std::unique_ptr<wxMenu> pMenu = BuildReportContextMenu(window);
    // Blocks until the menu closes and returns the id instead of sending an event; wxID_NONE means
    // it was dismissed.
    const int nChosen = window.View().GetPopupMenuSelectionFromUser(*pMenu, viewPoint);
    if (nChosen == wxID_NONE) return;
    // As the menu bar sends it: the main frame routes the window's commands.
    wxCommandEvent command(wxEVT_MENU, nChosen);
    command.SetEventObject(&window);
    // Handled synchronously, drill-through choices included, so the command has run when this
    // returns.
    window.GetEventHandler()->ProcessEvent(command);
}
