#include "app/frames/MainToolBars.h"

#include <wx/aui/dockart.h>
#include <wx/fontenum.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>

#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/frames/AppCommands.h"
#include "app/frames/ButtonCommands.h"
#include "app/frames/CommandTexts.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/ViewQueryCommands.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/SplitToolPictures.h"
#include "app/frames/ViewDrillSpots.h"
#include "controls/BitmapButtons.h"
#include "controls/Pickers.h"
#include "view/FormatCommands.h"
#include "view/ViewCommandTarget.h"
#include <wx/mdi.h>
#include "app/frames/FrameCommands.h"
#include "app/frames/PrintCommands.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/ToolButtonImages.h"
#include "app/frames/LaunchButtonImage.h"
#include "app/frames/ClipInsertCommands.h"
#include "app/frames/DragDropCommands.h"
#include "ZelMessageBox.h"
#include "app/frames/ToolBarButtonDrag.h"
#include "services/toolbars/ToolBarButtonMoves.h"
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

wxString ButtonTip(UINT nCommand) { return wxString::FromUTF8(CommandTip(nCommand)); }

// The commands that switch something on and off, whose buttons show their
// state: rulers, margins, the layouts, the text styles and alignments,
// borders and shading, the snap, local data, the snapshot and the view's
// option.
bool IsSwitchCommand(UINT nCommand) {
    switch (nCommand) {
    case 40011: case 40015: case 40020: case 40021: case 40012: case 59393: case 39940:
    case 41000: case 41001: case 41002: case 41021: case 41022: case 41023: case 41024: case 41029:
    case 41072: case 41007: case 41041:
        return true;
    default:
        return false;
    }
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

}  // namespace

GtkToolbar* ToolkitBarOf(wxToolBar& bar) { return FindGtkToolbar(static_cast<GtkWidget*>(bar.GetHandle())); }

namespace {

// The room the bar's toolkit bar asks for with all its items, the boxes'
// full widths included (the toolkit window's own best size leaves them out).
wxSize BarNaturalSize(wxToolBar& bar) {
    wxSize size = bar.GetBestSize();
    if (GtkToolbar* pToolbar = ToolkitBarOf(bar)) {
        int nMinimum = 0, nNatural = 0;
        gtk_widget_get_preferred_width(GTK_WIDGET(pToolbar), &nMinimum, &nNatural);
        if (bar.HasFlag(wxTB_VERTICAL)) {
            gtk_widget_get_preferred_height(GTK_WIDGET(pToolbar), &nMinimum, &nNatural);
            size.SetHeight(std::max(size.GetHeight(), nNatural));
        } else {
            size.SetWidth(std::max(size.GetWidth(), nNatural));
        }
    }
    return size;
}

// The room a bar needs at the least: without its overflow arrow, every
// item at its smallest side by side (or stacked), inside the bar's own
// padding and border. The toolkit's own figure for the bar leaves the
// items out while the arrow is off.
wxSize BarSmallestSize(wxToolBar& bar) {
    GtkToolbar* pToolbar = ToolkitBarOf(bar);
    if (pToolbar == nullptr) return bar.GetBestSize();
    const bool bVertical = bar.HasFlag(wxTB_VERTICAL);
    int nAlong = 0, nAcross = 0;
    for (int n = 0; n < gtk_toolbar_get_n_items(pToolbar); ++n) {
        GtkWidget* pItem = GTK_WIDGET(gtk_toolbar_get_nth_item(pToolbar, n));
        if (!gtk_widget_get_visible(pItem)) continue;
        int nWidth = 0, nHeight = 0, nNatural = 0;
        gtk_widget_get_preferred_width(pItem, &nWidth, &nNatural);
        gtk_widget_get_preferred_height(pItem, &nHeight, &nNatural);
        nAlong += bVertical ? nHeight : nWidth;
        nAcross = std::max(nAcross, bVertical ? nWidth : nHeight);
    }
    GtkStyleContext* pStyle = gtk_widget_get_style_context(GTK_WIDGET(pToolbar));
    GtkBorder padding{}, border{};
    gtk_style_context_get_padding(pStyle, gtk_style_context_get_state(pStyle), &padding);
    gtk_style_context_get_border(pStyle, gtk_style_context_get_state(pStyle), &border);
    const int nWide = padding.left + padding.right + border.left + border.right;
    const int nHigh = padding.top + padding.bottom + border.top + border.bottom;
    return bVertical ? wxSize(nAcross + nWide, nAlong + nHigh) : wxSize(nAlong + nWide, nAcross + nHigh);
}

// The smallest size of the report windows' area (the notebook of their
// tabs) as the toolkit lays it out: the notebook's own figure. What the
// toolkit answers for the widget counts the size the frame's layout
// requests for it, which is the size it has now.
wxSize CentreMinimum(wxWindow& centre) {
    auto* pWidget = static_cast<GtkWidget*>(centre.GetHandle());
    if (pWidget == nullptr || !gtk_widget_get_visible(pWidget)) return wxSize();
    int nWidth = 0, nHeight = 0, nNatural = 0;
    GTK_WIDGET_GET_CLASS(pWidget)->get_preferred_width(pWidget, &nWidth, &nNatural);
    GTK_WIDGET_GET_CLASS(pWidget)->get_preferred_height(pWidget, &nHeight, &nNatural);
    return wxSize(nWidth, nHeight);
}

std::string PaneName(UINT nBarId, size_t nIndex) { return "bar" + std::to_string(nBarId) + "-" + std::to_string(nIndex); }

// The drill spots of the report window that is active.
ViewDrillSpots* ActiveDrillSpots(wxFrame* pFrame) {
    auto* pParent = dynamic_cast<wxMDIParentFrame*>(pFrame);
    auto* pActive = pParent != nullptr ? dynamic_cast<ChildFrame*>(pParent->GetActiveChild()) : nullptr;
    return pActive != nullptr ? &pActive->View().DrillSpots() : nullptr;
}

}  // namespace

MainToolBars::MainToolBars(wxFrame& frame, wxWindow& centre) : m_frame(frame), m_centre(centre), m_manager(&frame) {
    // The manager of an MDI frame takes its client window as the centre
    // itself; a second pane over the same window would lay it out twice.
    if (!m_manager.GetPane(&centre).IsOk())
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
    ToolBarButtonDrag::Host host;
    host.dropTargetAt = [this](const wxPoint& at) {
        ToolBar* bar = DropTargetAt(at);
        return bar != nullptr ? BarWindow(bar->nId) : nullptr;
    };
    host.isOpenToCustomizing = [this](UINT nBarId) {
        const ToolBar* bar = m_set.FindBar(nBarId);
        return bar != nullptr && (bar->nGroupFlags & kGroupClosedToCustomizing) == 0;
    };
    host.drop = [this](UINT nBarId, size_t nButton, const wxPoint& at) { DropBarButtonAt(nBarId, nButton, at); };
    m_pButtonDrag = std::make_unique<ToolBarButtonDrag>(std::move(host));
    frame.Bind(wxEVT_IDLE, &MainToolBars::OnFrameIdle, this);
}

void MainToolBars::OnFrameIdle(wxIdleEvent& event) {
    event.Skip();
    KeepFrameAroundBars();
}

MainToolBars::~MainToolBars() {
    m_frame.Unbind(wxEVT_IDLE, &MainToolBars::OnFrameIdle, this);
    CloseToolBarCustomizerOf(*this);
    m_manager.UnInit();
}

int MainToolBars::ProgramCommandOf(UINT nButtonCommand) { return ProgramCommandOfButton(nButtonCommand); }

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
    LayOut();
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
        if (command == 119 || command == 120 || command == 121) {
            CBitComboBox* pBox = MakeFormatBox(*pWindow, bar.nId, command);
            pWindow->AddControl(pBox);
            m_formatBoxes.push_back(pBox);
            continue;
        }
        if (command == 296 || command == 315) {
            // The filter and drill-through buttons: a press on the face runs
            // the quick filter or the drill-down, a press on the arrow drops
            // their menus below the button.
            const UINT nPlain = command == 296 ? 41037 : 41050;
            const int id = ProgramCommandOfButton(nPlain);
            auto* pSplit = new CComboBitmapButton(pWindow, id);
            const SplitToolPictures pictures = MakeSplitToolPictures(
                ToolButtonImage(command, size.nImageWidth, size.nImageHeight), pWindow->GetBackgroundColour());
            pSplit->SetBitmaps(pictures.normal, pictures.mainPressed, pictures.arrowPressed, pictures.disabled,
                               pictures.nSplit);
            pSplit->SetSize(pSplit->GetBestSize());
            if (tips) pSplit->SetToolTip(ButtonTip(command));
            // Its prompt shows in the status bar while the pointer is on it,
            // as a plain tool's does.
            const wxString prompt = wxString::FromUTF8(CommandPrompt(command));
            pSplit->Bind(wxEVT_ENTER_WINDOW, [this, prompt](wxMouseEvent& event) {
                event.Skip();
                m_frame.DoGiveHelp(prompt, true);
            });
            pSplit->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
                event.Skip();
                m_frame.DoGiveHelp(wxString(), false);
            });
            // While the bars are customised the press carries the button
            // (its tool item is the toolkit widget holding the button).
            pSplit->SetPressTaker([this, pWindow, pSplit, nBarId = bar.nId] {
                if (!IsCustomizingToolBars()) return false;
                GtkWidget* pItem = static_cast<GtkWidget*>(pSplit->GetHandle());
                while (pItem != nullptr && !GTK_IS_TOOL_ITEM(pItem)) pItem = gtk_widget_get_parent(pItem);
                return pItem != nullptr && m_pButtonDrag->OnItemPress(nBarId, ToolkitBarOf(*pWindow), pItem);
            });
            // Holding the drill-through button shows the drill spots.
            if (command == 315)
                pSplit->SetHold([this] { if (ViewDrillSpots* pSpots = ActiveDrillSpots(&m_frame)) pSpots->Press(); },
                                [this] { if (ViewDrillSpots* pSpots = ActiveDrillSpots(&m_frame)) pSpots->Release(); });
            // The face's click is the tool's command, as a plain button's.
            pSplit->Bind(wxEVT_BUTTON, [pWindow, id](wxCommandEvent&) { pWindow->OnLeftClick(id, false); });
            pSplit->Bind(ZEL_EVT_SPLIT_BUTTON_DROP, [this, pWindow, pSplit, command](wxCommandEvent&) {
                ShowButtonMenu(*pWindow, pWindow->ScreenToClient(pSplit->GetScreenRect().GetBottomLeft()), command);
            });
            // Its state is the command's, except while the bars are
            // customised: a disabled button takes no press, so it could not
            // be carried.
            pWindow->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) {
                if (IsCustomizingToolBars()) event.Enable(true);
                else event.Skip();
            }, id);
            pWindow->AddControl(pSplit);
            continue;
        }
        if (IsLaunchCommand(command)) {
            const auto item = m_set.LaunchItems().find(command);
            const LaunchItem* pItem = item != m_set.LaunchItems().end() ? &item->second : nullptr;
            const wxString tip = tips && pItem != nullptr ? wxString::FromUTF8(pItem->description) : wxString();
            pWindow->AddTool(static_cast<int>(command), wxEmptyString,
                             LaunchButtonImage(command, pItem, size.nImageWidth, size.nImageHeight), tip);
            continue;
        }
        const int nProgram = ProgramCommandOfButton(command);
        const int id = nProgram != 0 ? nProgram : static_cast<int>(command);
        const wxString tip = tips ? ButtonTip(command) : wxString();
        // The prompt shows in the status bar while the pointer is on it; a
        // switch shows pressed while it is on.
        pWindow->AddTool(id, wxEmptyString, ToolButtonImage(command, size.nImageWidth, size.nImageHeight), wxNullBitmap,
                         IsSwitchCommand(command) ? wxITEM_CHECK : wxITEM_NORMAL, tip,
                         wxString::FromUTF8(CommandPrompt(command)));
        // A button whose command the program does not have stays disabled;
        // the others follow the frame's enabled state of their command.
        if (nProgram == 0)
            pWindow->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, id);
    }
    // The boxes follow the report view's selection, not the frame's
    // enabled state of a command. While the bars are customised they stay
    // enabled whatever is selected: a disabled box takes no press, so it
    // could not be carried as the buttons are (nothing applies then, as
    // nothing is selected).
    for (int box : {119, 120, 121})
        pWindow->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
            event.Enable(m_bFormatAvailable || IsCustomizingToolBars());
        }, box);
    pWindow->Realize();
    // The bar asks for room for all its buttons: with the toolkit's overflow
    // arrow the last ones would hide in a menu of their own, out of direct
    // reach, as soon as the boxes take their width.
    if (GtkToolbar* pToolbar = FindGtkToolbar(static_cast<GtkWidget*>(pWindow->GetHandle()))) {
        gtk_toolbar_set_show_arrow(pToolbar, FALSE);
        pWindow->InvalidateBestSize();
    }
    // A bar made hidden is laid out by nobody until it first shows; shown,
    // the toolkit would give it its size of an empty bar (a pixel) for a
    // moment, below its border and padding. It starts at the size its
    // buttons ask.
    pWindow->SetSize(BarNaturalSize(*pWindow));
    m_pButtonDrag->Watch(*pWindow, bar.nId);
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
        // Every button within reach: the pane as wide as the bar asks.
        pane.BestSize(BarNaturalSize(*pWindow)).MinSize(BarNaturalSize(*pWindow));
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
    m_shown = FormatBarValues{};
    UpdateFormatBar(false);
    LayOut();
}

void MainToolBars::LayOut() {
    // The frame first takes the size its bars need, so that the manager
    // gives no bar less than its smallest.
    KeepFrameAroundBars();
    m_manager.Update();
}

void MainToolBars::KeepFrameAroundBars() {
    // A part given less room than its smallest size is laid out by the
    // toolkit at a negative size, so the frame never gets narrower (or
    // lower) than the rows of its docked bars and the report windows'
    // area need at their smallest, with the menu bar and the status bar
    // (while it shows) around them. The bars know their sizes only once
    // they show (and their boxes change them), the report windows' tabs
    // show only while a report window does, so this is looked at again
    // when the frame is idle.
    const wxSize needed = m_frame.ClientToWindowSize(DockedBarsMinimum());
    if (needed == m_frameMinimum) return;
    m_frameMinimum = needed;
    m_frame.SetMinSize(needed);
    // A frame made smaller before (or whose status bar now shows) grows to
    // what it needs.
    wxSize size = m_frame.GetSize();
    if (size.GetWidth() >= needed.GetWidth() && size.GetHeight() >= needed.GetHeight()) return;
    size.IncTo(needed);
    m_frame.SetSize(size);
}

wxSize MainToolBars::DockedBarsMinimum() {
    wxAuiDockArt* pArt = m_manager.GetArtProvider();
    const int nGripper = pArt->GetMetric(wxAUI_DOCKART_GRIPPER_SIZE);
    const int nBorder = pArt->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
    // Each dock row's bars side by side: the sum along the row, the
    // largest across it.
    std::map<std::tuple<int, int, int>, wxSize> rows;
    for (const BarWindowEntry& entry : m_windows) {
        const wxAuiPaneInfo& pane = m_manager.GetPane(entry.pWindow);
        if (!pane.IsOk() || !pane.IsShown() || !pane.IsDocked()) continue;
        const wxSize smallest = BarSmallestSize(*entry.pWindow);
        const int nFrame = (pane.HasGripper() ? nGripper : 0) + (pane.HasBorder() ? 2 * nBorder : 0);
        const bool bAcross = pane.dock_direction == wxAUI_DOCK_TOP || pane.dock_direction == wxAUI_DOCK_BOTTOM;
        wxSize& row = rows[{pane.dock_direction, pane.dock_layer, pane.dock_row}];
        if (bAcross) {
            row.x += smallest.x + nFrame;
            row.y = std::max(row.y, smallest.y + 2 * nBorder);
        } else {
            row.y += smallest.y + nFrame;
            row.x = std::max(row.x, smallest.x + 2 * nBorder);
        }
    }
    // Rows across the frame stack up; the columns at its sides stand
    // between them, side by side, and so does the report windows' area.
    wxSize across, sides;
    for (const auto& [key, row] : rows) {
        const int nDirection = std::get<0>(key);
        if (nDirection == wxAUI_DOCK_TOP || nDirection == wxAUI_DOCK_BOTTOM) {
            across.x = std::max(across.x, row.x);
            across.y += row.y;
        } else {
            sides.x += row.x;
            sides.y = std::max(sides.y, row.y);
        }
    }
    const wxSize centre = CentreMinimum(m_centre);
    return wxSize(std::max(across.x, sides.x + centre.x), across.y + std::max(sides.y, centre.y));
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
    LayOut();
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
    if (!m_set.DropCommand(*bar, nCommand, DropIndexIn(*bar, screenPoint))) return false;
    Rebuild();
    return true;
}

size_t MainToolBars::DropIndexIn(const ToolBar& bar, const wxPoint& screenPoint) {
    wxToolBar* pWindow = BarWindow(bar.nId);
    size_t nIndex = bar.buttons.size();
    if (pWindow == nullptr) return nIndex;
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
    return nIndex;
}

bool MainToolBars::DropBarButtonAt(UINT nBarId, size_t nButton, const wxPoint& screenPoint) {
    const std::vector<ToolBar>& bars = m_set.Bars();
    auto indexOf = [&bars](const ToolBar* bar) {
        return static_cast<size_t>(std::find_if(bars.begin(), bars.end(), [bar](const ToolBar& each) {
                                       return &each == bar;
                                   }) - bars.begin());
    };
    const ToolBar* from = m_set.FindBar(nBarId);
    if (from == nullptr) return false;
    const ToolBar* to = DropTargetAt(screenPoint);
    const bool bChanged = to == nullptr ? RemoveBarButton(m_set, indexOf(from), nButton)
                                        : MoveBarButton(m_set, indexOf(from), nButton, indexOf(to),
                                                        DropIndexIn(*to, screenPoint));
    if (bChanged) Rebuild();
    return bChanged;
}

void MainToolBars::DestroyBars() {
    for (const BarWindowEntry& entry : m_windows) {
        m_manager.DetachPane(entry.pWindow);
        entry.pWindow->Destroy();
    }
    m_windows.clear();
    m_formatBoxes.clear();
    LayOut();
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
    // The items as the View menu's (the bar ids lie beyond the toolkit's
    // menu ids).
    wxMenu menu;
    const std::vector<ToolBar>& bars = m_set.Bars();
    for (size_t n = 0; n < bars.size() && ID_VIEW_TOOLBAR_FIRST + static_cast<int>(n) <= ID_VIEW_TOOLBAR_LAST; ++n) {
        if (bars[n].nId == 0) continue;
        const int nItem = ID_VIEW_TOOLBAR_FIRST + static_cast<int>(n);
        menu.AppendCheckItem(nItem, wxString::FromUTF8(bars[n].name));
        menu.Check(nItem, IsBarShown(bars[n].nId));
    }
    const wxPoint at = screenPoint == wxDefaultPosition ? wxDefaultPosition : bar.ScreenToClient(screenPoint);
    const int chosen = bar.GetPopupMenuSelectionFromUser(menu, at);
    if (const UINT nBarId = chosen != wxID_NONE ? BarOfMenuItem(chosen) : 0; nBarId != 0) ToggleBar(nBarId);
}

wxMenu* MainToolBars::NewBarsMenu() {
    auto* pMenu = new wxMenu;
    auto fill = [this, pMenu] {
        while (pMenu->GetMenuItemCount() > 0) pMenu->Destroy(pMenu->FindItemByPosition(0));
        const std::vector<ToolBar>& bars = m_set.Bars();
        for (size_t n = 0; n < bars.size() && ID_VIEW_TOOLBAR_FIRST + static_cast<int>(n) <= ID_VIEW_TOOLBAR_LAST; ++n)
            pMenu->AppendCheckItem(ID_VIEW_TOOLBAR_FIRST + static_cast<int>(n), wxString::FromUTF8(bars[n].name));
    };
    fill();
    // Bars made or deleted since: the list again.
    pMenu->Bind(wxEVT_MENU_OPEN, [pMenu, fill, this](wxMenuEvent& event) {
        event.Skip();
        if (event.GetMenu() == pMenu && pMenu->GetMenuItemCount() != m_set.Bars().size()) fill();
    });
    return pMenu;
}

UINT MainToolBars::BarOfMenuItem(int nId) const {
    const int n = nId - ID_VIEW_TOOLBAR_FIRST;
    return n >= 0 && nId <= ID_VIEW_TOOLBAR_LAST && static_cast<size_t>(n) < m_set.Bars().size()
               ? m_set.Bars()[static_cast<size_t>(n)].nId
               : 0;
}

void MainToolBars::ShowButtonMenu(wxToolBar& bar, const wxPoint& below, UINT nCommand) {
    auto* pParent = dynamic_cast<wxMDIParentFrame*>(&m_frame);
    auto* pActive = pParent != nullptr ? dynamic_cast<ChildFrame*>(pParent->GetActiveChild()) : nullptr;
    if (pActive == nullptr) return;
    std::unique_ptr<wxMenu> pMenu =
        nCommand == 296 ? BuildFilterButtonDropDown(*pActive) : BuildDrillButtonDropDown(*pActive);
    // Below the button, its commands going to the report window as the
    // menus' do.
    const int nChosen = bar.GetPopupMenuSelectionFromUser(*pMenu, below);
    if (nChosen == wxID_NONE) return;
    wxCommandEvent event(wxEVT_MENU, nChosen);
    event.SetEventObject(pActive);
    pActive->GetEventHandler()->ProcessEvent(event);
}

ChildFrame* MainToolBars::ActiveWindow() {
    auto* pParent = dynamic_cast<wxMDIParentFrame*>(&m_frame);
    return pParent != nullptr ? dynamic_cast<ChildFrame*>(pParent->GetActiveChild()) : nullptr;
}

CBitComboBox* MainToolBars::MakeFormatBox(wxToolBar& bar, UINT nBarId, UINT nCommand) {
    CBitComboBox* pBox = nullptr;
    int nWidth = 56;
    if (nCommand == 119) {
        auto* pFaces = new CFaceComboBox(&bar, static_cast<int>(nCommand));
        pFaces->FillList();
        pBox = pFaces;
        nWidth = 166;
    } else if (nCommand == 120) {
        pBox = new CSizeComboBox(&bar, static_cast<int>(nCommand));
    } else {
        pBox = new CColourComboBox(&bar, static_cast<int>(nCommand), 18, 14, 1, 0);
    }
    pBox->SetSize(wxSize(nWidth, pBox->GetBestSize().GetHeight()));
    pBox->SetMinSize(pBox->GetSize());
    // While the bars are customised the press carries the box (its tool
    // item is the toolkit widget holding it).
    pBox->SetPressTaker([this, &bar, pBox, nBarId] {
        if (!IsCustomizingToolBars()) return false;
        GtkWidget* pItem = static_cast<GtkWidget*>(pBox->GetHandle());
        while (pItem != nullptr && !GTK_IS_TOOL_ITEM(pItem)) pItem = gtk_widget_get_parent(pItem);
        return pItem != nullptr && m_pButtonDrag->OnItemPress(nBarId, ToolkitBarOf(bar), pItem);
    });
    // A choice counts when the list closes (the box has its new selection
    // once the close is handled) or, after keys moved the selection with
    // the list closed, when Enter is let go; then the keys go back to the
    // report either way.
    pBox->Bind(wxEVT_COMBOBOX_CLOSEUP, [this, pBox, nCommand](wxCommandEvent& event) {
        event.Skip();
        pBox->CallAfter([this, nCommand] {
            ApplyFormatBox(nCommand);
            FocusActiveView();
        });
    });
    pBox->SetEnterReleased([this, nCommand] {
        ApplyFormatBox(nCommand);
        FocusActiveView();
    });
    // Keys that moved the selection without Enter leave it: the box shows
    // the selection's value again once the keys are elsewhere.
    pBox->Bind(wxEVT_KILL_FOCUS, [this, pBox](wxFocusEvent& event) {
        event.Skip();
        pBox->CallAfter([this, pBox] {
            if (!pBox->IsPopupShown() && m_shown.bAvailable) ShowFormat(m_shown);
        });
    });
    return pBox;
}

void MainToolBars::ShowFormat(const FormatBarValues& values) {
    // Where faces differ, or the system lacks the face (a face that stands
    // in draws the text), the size box lists the sizes of a face the system
    // has: they are all outline faces, of the same sizes.
    std::string sizesFace = values.face;
    auto isSystemFace = [](const std::string& face) {
        return !face.empty() && wxFontEnumerator::IsValidFacename(wxString::FromUTF8(face));
    };
    for (wxWindow* pBox : m_formatBoxes)
        if (auto* pFaces = dynamic_cast<CFaceComboBox*>(pBox))
            for (unsigned n = 0; n < pFaces->GetCount() && !isSystemFace(sizesFace); ++n)
                sizesFace = pFaces->GetString(n).utf8_string();
    for (wxWindow* pBox : m_formatBoxes) {
        if (auto* pFaces = dynamic_cast<CFaceComboBox*>(pBox)) {
            // A face that differs between the objects shows blank.
            if (values.face.empty()) pFaces->SetSelection(wxNOT_FOUND);
            else pFaces->SelectOrListValue(values.face);
        } else if (auto* pSizes = dynamic_cast<CSizeComboBox*>(pBox)) {
            if (sizesFace != pSizes->GetFaceName() || pSizes->GetCount() == 0) {
                pSizes->SetFaceName(sizesFace);
                pSizes->FillList();
            }
            pSizes->SelectValue(values.nSize);
        } else if (auto* pColours = dynamic_cast<CColourComboBox*>(pBox)) {
            pColours->SelectValue(values.colour);
        }
    }
}

void MainToolBars::FocusActiveView() {
    if (ChildFrame* pActive = ActiveWindow()) pActive->View().SetFocus();
}

void MainToolBars::FollowSelection() {
    FormatBarValues now;
    ChildFrame* pActive = ActiveWindow();
    std::optional<ViewCommandTarget> target = pActive != nullptr ? pActive->View().CommandTarget() : std::nullopt;
    if (target && !target->SelectedObjects().empty()) {
        LOGFONT logFont{};
        now.bAvailable = GetSelectedTextFont(*target, logFont, now.nSize, now.colour);
        now.face = logFont.lfFaceName;
    }
    if (now == m_shown) return;
    m_shown = now;
    UpdateFormatBar(now.bAvailable);
    if (now.bAvailable) ShowFormat(now);
}

void MainToolBars::ApplyFormatBox(UINT nBox) {
    ChildFrame* pActive = ActiveWindow();
    std::optional<ViewCommandTarget> target = pActive != nullptr ? pActive->View().CommandTarget() : std::nullopt;
    wxWindow* pBox = nullptr;
    for (wxWindow* pEach : m_formatBoxes)
        if (pEach->GetId() == static_cast<int>(nBox)) pBox = pEach;
    if (!target || pBox == nullptr || !m_shown.bAvailable) return;
    TextFontChange change;
    LOGFONT face{};
    short nSize = 0;
    COLORREF colour = 0;
    if (auto* pFaces = dynamic_cast<CFaceComboBox*>(pBox)) {
        const std::string name = pFaces->GetSelectedValue();
        // No face, or the same face again, is no change.
        if (name.empty() || name == m_shown.face) return;
        std::strncpy(face.lfFaceName, name.c_str(), LF_FACESIZE - 1);
        face.lfCharSet = pFaces->GetSelectedCharSet();
        change.pFaceGroup = &face;
        m_shown.face = name;
    } else if (auto* pSizes = dynamic_cast<CSizeComboBox*>(pBox)) {
        nSize = static_cast<short>(pSizes->GetSelectedValue());
        if (nSize <= 0 || nSize == m_shown.nSize) return;
        change.pnSize = &nSize;
        m_shown.nSize = nSize;
    } else if (auto* pColours = dynamic_cast<CColourComboBox*>(pBox)) {
        if (pColours->GetSelection() == wxNOT_FOUND) return;
        colour = pColours->GetSelectedValue();
        if (colour == m_shown.colour) return;
        change.pColour = &colour;
        m_shown.colour = colour;
    } else {
        return;
    }
    // One undo step for the change, then the views again, and the boxes
    // (the sizes follow a new face).
    target->PushUndo(IDS_UNDO_FONT);
    SetSelectedTextFonts(*target, change, true);
    pActive->View().Refresh();
    ShowFormat(m_shown);
}

void MainToolBars::UpdateFormatBar(bool bAvailable) {
    m_bFormatAvailable = bAvailable;
    for (wxWindow* pBox : m_formatBoxes) {
        pBox->Enable(bAvailable);
        if (!bAvailable) static_cast<CBitComboBox*>(pBox)->SetSelection(wxNOT_FOUND);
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
        CopyBeforeLaunch(*pItem);
        if (pItem->flags & 0x0010) m_frame.Iconize(true);
        AppProgramStarter().StartCommand(decision.target);
        return;
    case LaunchAction::RunMacro:
        CopyBeforeLaunch(*pItem);
        if (pItem->flags & 0x0010) m_frame.Iconize(true);
        RunMacro(decision.target.c_str(), 0);
        return;
    }
}

void MainToolBars::CopyBeforeLaunch(const LaunchItem& item) {
    ChildFrame* pActive = ActiveWindow();
    if (pActive == nullptr) return;
    bool bCopied = true;
    switch (item.flags & kLaunchCopyStep) {
    case kLaunchCopySelection: bCopied = CopyWindowSelection(*pActive); break;
    case kLaunchCopyData: bCopied = CopyWindowData(*pActive); break;
    case kLaunchCopyReport: bCopied = CopyWindowReport(*pActive); break;
    default: return;
    }
    // The program starts all the same: it finds less to paste.
    if (!bCopied) ZelMessageBoxById(IDS_VIEW_COPY_FAILED, MB_OK | MB_ICONEXCLAMATION);
}
