#include "app/frames/MainToolBars.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/fontenum.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <gtk/gtk.h>

#include <algorithm>

#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/frames/AppCommands.h"
#include "app/frames/FrameCommands.h"
#include "app/frames/PrintCommands.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/ToolButtonImages.h"
#include "app/frames/LaunchItemDialog.h"
#include "app/frames/ToolBarCustomizeDialog.h"
#include "WxModal.h"
#include "services/toolbars/ToolBarLayout.h"
#include "services/toolbars/LaunchRun.h"
#include "services/toolbars/ToolBarCustomizer.h"
#include "app/AppToolCommands.h"
#include "MacroRunner.h"
#include "PathUtils.h"

using namespace toolbars;

namespace {

struct ButtonCommand {
    UINT nButton;
    int nProgramCommand;
    UINT nTipId;  // the menu text the tool tip shows; 0 for none
};

// The buttons whose commands the program offers now.
const ButtonCommand kButtonCommands[] = {
    {41084, ID_REPORT_NEW, IDS_MENU_FILE_NEW},
    {57601, ID_FILE_OPEN, IDS_MENU_FILE_OPEN},
    {57602, ID_FILE_CLOSE, IDS_MENU_FILE_CLOSE},
    {41038, ID_FILE_SAVE, IDS_MENU_FILE_SAVE},
    {57609, ID_FILE_PRINT_PREVIEW, 0},
    {57643, ID_EDIT_UNDO_STEP, IDS_MENU_EDIT_UNDO},
    {57644, ID_EDIT_REDO_STEP, IDS_MENU_EDIT_REDO},
    {40011, ID_VIEW_RULERS, 0},
    {39940, ID_TOOLS_SNAP_TO_GRID, 0},
    {57666, ID_HELP_INDEX, 0},
    {57664, ID_APP_ABOUT, IDS_MENU_HELP_ABOUT},
};

const ButtonCommand* FindButtonCommand(UINT nButton) {
    for (const ButtonCommand& entry : kButtonCommands)
        if (entry.nButton == nButton) return &entry;
    return nullptr;
}

// A menu text as a tip: without its mnemonic mark and accelerator.
wxString TipOf(UINT nTextId) {
    if (nTextId == 0) return {};
    wxString text = wxString::FromUTF8(ZelGetString(nTextId)).BeforeFirst('\t');
    text.Replace("&", "");
    return text;
}

// The toolkit's own bar inside a tool-bar window (which wraps it).
GtkToolbar* FindGtkToolbar(GtkWidget* pWidget) {
    if (pWidget == nullptr) return nullptr;
    if (GTK_IS_TOOLBAR(pWidget)) return GTK_TOOLBAR(pWidget);
    if (!GTK_IS_CONTAINER(pWidget)) return nullptr;
    GList* pChildren = gtk_container_get_children(GTK_CONTAINER(pWidget));
    GtkToolbar* pFound = nullptr;
    for (GList* pEach = pChildren; pEach != nullptr && pFound == nullptr; pEach = pEach->next)
        pFound = FindGtkToolbar(static_cast<GtkWidget*>(pEach->data));
    g_list_free(pChildren);
    return pFound;
}

std::string PaneName(UINT nBarId, size_t nIndex) { return "bar" + std::to_string(nBarId) + "-" + std::to_string(nIndex); }

}  // namespace

MainToolBars::MainToolBars(wxFrame& frame, wxWindow& centre) : m_frame(frame), m_manager(&frame) {
    m_manager.AddPane(&centre, wxAuiPaneInfo().Name("reports").CenterPane().PaneBorder(false));
    // A bar closed by its own button is hidden in the set too, and whoever
    // shows the bars' states (the customisation dialog) hears of it.
    frame.Bind(wxEVT_AUI_PANE_CLOSE, [this](wxAuiManagerEvent& event) {
        event.Skip();
        for (const BarWindowEntry& entry : m_windows) {
            if (event.GetPane() == nullptr || event.GetPane()->window != entry.pWindow) continue;
            if (ToolBar* bar = m_set.FindBar(entry.nBarId)) bar->bVisible = false;
        }
        if (m_onBarClosed) m_onBarClosed();
    });
}

MainToolBars::~MainToolBars() {
    CloseToolBarCustomizerOf(*this);
    m_manager.UnInit();
}

int MainToolBars::ProgramCommandOf(UINT nButtonCommand) {
    const ButtonCommand* entry = FindButtonCommand(nButtonCommand);
    return entry != nullptr ? entry->nProgramCommand : 0;
}

void MainToolBars::LoadLayout(const std::string& file) {
    LoadToolBarLayout(m_set, file);
    ShowBars();
}

bool MainToolBars::SaveLayout(const std::string& file) {
    TakePlacesFromWindows();
    return SaveToolBarLayout(m_set, file);
}

wxToolBar* MainToolBars::BarWindow(UINT nBarId) {
    for (const BarWindowEntry& entry : m_windows)
        if (entry.nBarId == nBarId) return entry.pWindow;
    return nullptr;
}

bool MainToolBars::IsBarShown(UINT nBarId) {
    wxToolBar* pWindow = BarWindow(nBarId);
    return pWindow != nullptr && m_manager.GetPane(pWindow).IsShown();
}

void MainToolBars::ToggleBar(UINT nBarId) {
    wxToolBar* pWindow = BarWindow(nBarId);
    if (pWindow == nullptr) return;
    wxAuiPaneInfo& pane = m_manager.GetPane(pWindow);
    pane.Show(!pane.IsShown());
    if (ToolBar* bar = m_set.FindBar(nBarId)) bar->bVisible = pane.IsShown();
    m_manager.Update();
}

void MainToolBars::ChooseButtonSize(UINT nSizeCommand) {
    TakePlacesFromWindows();
    if (!m_set.ChooseSize(nSizeCommand)) return;
    DestroyBars();
    ShowBars();
}

wxToolBar* MainToolBars::MakeBarWindow(const ToolBar& bar) {
    const bool vertical = bar.side == kDockLeft || bar.side == kDockRight;
    auto* pWindow = new wxToolBar(&m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTB_FLAT | wxTB_NODIVIDER | (vertical ? wxTB_VERTICAL : wxTB_HORIZONTAL));
    const ButtonSize& size = m_set.CurrentSize();
    pWindow->SetToolBitmapSize(wxSize(size.nImageWidth, size.nImageHeight));
    const bool tips = (bar.nGroupFlags & kGroupToolTips) != 0;
    for (UINT command : bar.buttons) {
        if (command == kSeparatorId) {
            pWindow->AddSeparator();
            continue;
        }
        if (command == 119 || command == 120) {
            auto* pBox = new wxComboBox(pWindow, static_cast<int>(command), wxEmptyString, wxDefaultPosition,
                                        wxSize(command == 119 ? 166 : 56, -1));
            if (command == 119) {
                wxArrayString faces = wxFontEnumerator::GetFacenames();
                faces.Sort();
                pBox->Append(faces);
            } else {
                for (int points : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
                    pBox->Append(wxString::Format("%d", points));
            }
            pWindow->AddControl(pBox);
            m_formatBoxes.push_back(pBox);
            continue;
        }
        if (command == 121) {
            auto* pColour = new wxChoice(pWindow, static_cast<int>(command), wxDefaultPosition, wxSize(42, -1));
            pWindow->AddControl(pColour);
            m_formatBoxes.push_back(pColour);
            continue;
        }
        if (IsLaunchCommand(command)) {
            // The launch item's own picture is not drawn yet: the strip's
            // placeholder stands for it.
            const auto item = m_set.LaunchItems().find(command);
            const wxString tip = tips && item != m_set.LaunchItems().end() ? wxString::FromUTF8(item->second.description)
                                                                           : wxString();
            pWindow->AddTool(static_cast<int>(command), wxEmptyString,
                             ToolButtonImage(command, size.nImageWidth, size.nImageHeight), tip);
            continue;
        }
        const ButtonCommand* entry = FindButtonCommand(command);
        const int id = entry != nullptr ? entry->nProgramCommand : static_cast<int>(command);
        const wxString tip = tips && entry != nullptr ? TipOf(entry->nTipId) : wxString();
        pWindow->AddTool(id, wxEmptyString, ToolButtonImage(command, size.nImageWidth, size.nImageHeight), tip);
        // A button whose command is not offered yet stays disabled; the
        // others follow the frame's enabled state of their command.
        if (entry == nullptr)
            pWindow->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, id);
    }
    // The boxes follow the report view's selection, not the frame's
    // enabled state of a command.
    for (int box : {119, 120, 121})
        pWindow->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_bFormatAvailable); }, box);
    pWindow->Realize();
    pWindow->Bind(wxEVT_CONTEXT_MENU, [this, pWindow](wxContextMenuEvent& event) {
        // While the bars are customised a right press does nothing.
        if (IsCustomizingToolBars()) return;
        ShowContextMenu(*pWindow, event.GetPosition());
    });
    return pWindow;
}

void MainToolBars::ShowBars() {
    int row = 0;
    for (size_t i = 0; i < m_set.Bars().size(); ++i) {
        const ToolBar& bar = m_set.Bars()[i];
        wxToolBar* pWindow = MakeBarWindow(bar);
        wxAuiPaneInfo pane;
        pane.Name(PaneName(bar.nId, i)).Caption(wxString::FromUTF8(bar.name)).ToolbarPane().Gripper(true);
        switch (bar.side) {
        case kDockTop: pane.Top().Row(row++); break;
        case kDockBottom: pane.Bottom(); break;
        case kDockLeft: pane.Left(); break;
        case kDockRight: pane.Right(); break;
        default: pane.Float().FloatingPosition(bar.floatAt.x, bar.floatAt.y); break;
        }
        pane.Show(bar.bVisible);
        m_manager.AddPane(pWindow, pane);
        m_windows.push_back({bar.nId, pWindow});
    }
    UpdateFormatBar(false);
    m_manager.Update();
}

void MainToolBars::Rebuild() {
    TakePlacesFromWindows();
    DestroyBars();
    ShowBars();
}

void MainToolBars::ApplyVisibility() {
    for (const BarWindowEntry& entry : m_windows) {
        const ToolBar* bar = m_set.FindBar(entry.nBarId);
        wxAuiPaneInfo& pane = m_manager.GetPane(entry.pWindow);
        if (bar != nullptr && pane.IsOk()) pane.Show(bar->bVisible);
    }
    m_manager.Update();
}

ToolBar* MainToolBars::DropTargetAt(const wxPoint& screenPoint) {
    for (const BarWindowEntry& entry : m_windows) {
        if (!entry.pWindow->IsShownOnScreen() || !entry.pWindow->GetScreenRect().Contains(screenPoint)) continue;
        ToolBar* bar = m_set.FindBar(entry.nBarId);
        if (bar != nullptr && (bar->nGroupFlags & kGroupClosedToCustomizing) == 0) return bar;
    }
    return nullptr;
}

bool MainToolBars::DropCommandAt(UINT nCommand, const wxPoint& screenPoint) {
    ToolBar* bar = DropTargetAt(screenPoint);
    if (bar == nullptr) return false;
    wxToolBar* pWindow = BarWindow(bar->nId);
    size_t nIndex = bar->buttons.size();
    // Every entry of the bar's buttons is one item of its window; the
    // toolkit's bar knows which item a point falls before (its own tools
    // cannot be hit-tested on this toolkit).
    const wxPoint at = pWindow->ScreenToClient(screenPoint);
    auto* pHandle = static_cast<GtkWidget*>(pWindow->GetHandle());
    if (GtkToolbar* pToolbar = FindGtkToolbar(pHandle)) {
        int x = at.x;
        int y = at.y;
        gtk_widget_translate_coordinates(pHandle, GTK_WIDGET(pToolbar), at.x, at.y, &x, &y);
        const int nDrop = gtk_toolbar_get_drop_index(pToolbar, x, y);
        if (nDrop >= 0) nIndex = std::min(static_cast<size_t>(nDrop), nIndex);
    }
    if (!m_set.DropCommand(*bar, nCommand, nIndex)) return false;
    Rebuild();
    return true;
}

void MainToolBars::DestroyBars() {
    for (const BarWindowEntry& entry : m_windows) {
        m_manager.DetachPane(entry.pWindow);
        entry.pWindow->Destroy();
    }
    m_windows.clear();
    m_formatBoxes.clear();
    m_manager.Update();
}

void MainToolBars::TakePlacesFromWindows() {
    for (const BarWindowEntry& entry : m_windows) {
        ToolBar* bar = m_set.FindBar(entry.nBarId);
        const wxAuiPaneInfo& pane = m_manager.GetPane(entry.pWindow);
        if (bar == nullptr || !pane.IsOk()) continue;
        bar->bVisible = pane.IsShown();
        if (pane.IsFloating()) {
            bar->side = kFloating;
            const wxPoint at = pane.frame != nullptr ? pane.frame->GetPosition() : pane.floating_pos;
            bar->floatAt = ScreenPoint{at.x, at.y};
            continue;
        }
        switch (pane.dock_direction) {
        case wxAUI_DOCK_BOTTOM: bar->side = kDockBottom; break;
        case wxAUI_DOCK_LEFT: bar->side = kDockLeft; break;
        case wxAUI_DOCK_RIGHT: bar->side = kDockRight; break;
        default: bar->side = kDockTop; break;
        }
    }
}

void MainToolBars::ShowContextMenu(wxToolBar& bar, const wxPoint& screenPoint) {
    wxMenu menu;
    for (const ToolBar& each : m_set.Bars()) {
        if (each.nId == 0) continue;
        menu.AppendCheckItem(static_cast<int>(each.nId), wxString::FromUTF8(each.name));
        menu.Check(static_cast<int>(each.nId), IsBarShown(each.nId));
    }
    const wxPoint at = screenPoint == wxDefaultPosition ? wxDefaultPosition : bar.ScreenToClient(screenPoint);
    const int chosen = bar.GetPopupMenuSelectionFromUser(menu, at);
    if (chosen != wxID_NONE) ToggleBar(static_cast<UINT>(chosen));
}

void MainToolBars::UpdateFormatBar(bool bAvailable) {
    m_bFormatAvailable = bAvailable;
    for (wxWindow* pBox : m_formatBoxes) {
        pBox->Enable(bAvailable);
        if (bAvailable) continue;
        if (auto* pCombo = dynamic_cast<wxComboBox*>(pBox)) {
            pCombo->SetSelection(wxNOT_FOUND);
            pCombo->SetValue(wxEmptyString);
        } else if (auto* pChoice = dynamic_cast<wxChoice*>(pBox)) {
            pChoice->SetSelection(wxNOT_FOUND);
        }
    }
}

void MainToolBars::RunLaunchCommand(UINT nCommand, bool bCtrlDown) {
    const auto found = m_set.LaunchItems().find(nCommand);
    const LaunchItem* pItem = found != m_set.LaunchItems().end() ? &found->second : nullptr;
    const LaunchDecision decision = DecideLaunch(pItem, bCtrlDown);
    switch (decision.action) {
    case LaunchAction::EditItem: {
        LaunchItem edited = pItem != nullptr ? *pItem : LaunchItem{};
        WxModalRunner shown;
        if (!EditLaunchItem(&m_frame, m_pRunner != nullptr ? *m_pRunner : shown, edited)) return;
        m_set.LaunchItems()[nCommand] = edited;
        // The tips show the new description.
        Rebuild();
        return;
    }
    case LaunchAction::ReportMissingTarget:
        ReportPathError(CString(ExtractFirstPath(CString(decision.target.c_str()))));
        return;
    case LaunchAction::StartProgram:
        if (pItem->flags & 0x0010) m_frame.Iconize(true);
        AppProgramStarter().StartCommand(decision.target);
        return;
    case LaunchAction::RunMacro:
        if (pItem->flags & 0x0010) m_frame.Iconize(true);
        RunMacro(decision.target.c_str(), 0);
        return;
    }
}
