#include "app/frames/ToolBarButtonDrag.h"

#include <wx/toolbar.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

#include "app/frames/MainToolBars.h"
#include "services/toolbars/ToolBarCustomizer.h"

namespace {

// What a press on a widget of a tool item belongs to.
struct PressTarget {
    ToolBarButtonDrag* pDrag;
    UINT nBarId;
    GtkToolbar* pToolbar;
    GtkToolItem* pItem;
};

gboolean OnPress(GtkWidget*, GdkEventButton* pEvent, gpointer pData) {
    auto* pTarget = static_cast<PressTarget*>(pData);
    if (pEvent->type != GDK_BUTTON_PRESS || pEvent->button != 1) return FALSE;
    return pTarget->pDrag->OnItemPress(pTarget->nBarId, pTarget->pToolbar, pTarget->pItem) ? TRUE : FALSE;
}

// Every widget of the item takes the press first (a tool's button, a box's
// entry and its arrow), before the toolkit's own handling.
void ConnectPresses(GtkWidget* pWidget, const PressTarget& target) {
    g_signal_connect_data(pWidget, "button-press-event", G_CALLBACK(OnPress), new PressTarget(target),
                          [](gpointer pData, GClosure*) { delete static_cast<PressTarget*>(pData); },
                          GConnectFlags(0));
    if (!GTK_IS_CONTAINER(pWidget)) return;
    GList* pChildren = gtk_container_get_children(GTK_CONTAINER(pWidget));
    for (GList* pEach = pChildren; pEach != nullptr; pEach = pEach->next)
        ConnectPresses(static_cast<GtkWidget*>(pEach->data), target);
    g_list_free(pChildren);
}

// The toolkit bar's place for a point of the screen: the item it would go
// before (the item count past the last one).
int DropIndexAt(wxToolBar& window, GtkToolbar* pToolbar, const wxPoint& screenPoint) {
    const wxPoint at = window.ScreenToClient(screenPoint);
    int x = at.x, y = at.y;
    gtk_widget_translate_coordinates(static_cast<GtkWidget*>(window.GetHandle()), GTK_WIDGET(pToolbar), at.x, at.y, &x,
                                     &y);
    return gtk_toolbar_get_drop_index(pToolbar, x, y);
}

}  // namespace

ToolBarButtonDrag::ToolBarButtonDrag(Host host) : m_host(std::move(host)) {
    m_follow.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTick(); });
    GtkToolItem* pGap = gtk_tool_button_new(nullptr, nullptr);
    g_object_ref_sink(pGap);
    m_pGapItem = pGap;
}

ToolBarButtonDrag::~ToolBarButtonDrag() {
    m_follow.Stop();
    ShowGap(nullptr, wxPoint());
    g_object_unref(static_cast<GtkToolItem*>(m_pGapItem));
    if (m_pCursorWindow != nullptr) g_object_unref(static_cast<GdkWindow*>(m_pCursorWindow));
}

void ToolBarButtonDrag::Watch(wxToolBar& window, UINT nBarId) {
    GtkToolbar* pToolbar = ToolkitBarOf(window);
    if (pToolbar == nullptr) return;
    for (int n = 0; n < gtk_toolbar_get_n_items(pToolbar); ++n) {
        GtkToolItem* pItem = gtk_toolbar_get_nth_item(pToolbar, n);
        // A separator's press window is its own, as a button's is.
        ConnectPresses(GTK_WIDGET(pItem), PressTarget{this, nBarId, pToolbar, pItem});
    }
}

bool ToolBarButtonDrag::OnItemPress(UINT nBarId, void* pToolbar, void* pItem) {
    if (!toolbars::IsCustomizingToolBars() || m_bCarrying || !m_host.isOpenToCustomizing(nBarId)) return false;
    const int nIndex = gtk_toolbar_get_item_index(static_cast<GtkToolbar*>(pToolbar), static_cast<GtkToolItem*>(pItem));
    if (nIndex < 0) return false;
    m_bCarrying = true;
    m_nBarId = nBarId;
    m_nButton = static_cast<size_t>(nIndex);
    // The toolkit keeps the pointer for the pressed item's window until the
    // button is let go: that window's pointer shows where it would land.
    if (m_pCursorWindow != nullptr) g_object_unref(static_cast<GdkWindow*>(m_pCursorWindow));
    GdkWindow* pWindow = gtk_widget_get_window(GTK_WIDGET(pItem));
    if (const GdkEvent* pEvent = gtk_get_current_event(); pEvent != nullptr) {
        GdkWindow* pPressed = reinterpret_cast<const GdkEventButton*>(pEvent)->window;
        if (pPressed != nullptr) pWindow = pPressed;
        gdk_event_free(const_cast<GdkEvent*>(pEvent));
    }
    m_pCursorWindow = pWindow != nullptr ? g_object_ref(pWindow) : nullptr;
    m_follow.Start(20);
    return true;
}

void ToolBarButtonDrag::SetPointer(const char* lpszName) {
    auto* pWindow = static_cast<GdkWindow*>(m_pCursorWindow);
    if (pWindow == nullptr) return;
    GdkCursor* pCursor =
        lpszName != nullptr ? gdk_cursor_new_from_name(gdk_window_get_display(pWindow), lpszName) : nullptr;
    gdk_window_set_cursor(pWindow, pCursor);
    if (pCursor != nullptr) g_object_unref(pCursor);
}

void ToolBarButtonDrag::OnTick() {
    const wxMouseState state = wxGetMouseState();
    const wxPoint at = state.GetPosition();
    wxToolBar* pTarget = m_host.dropTargetAt(at);
    if (state.LeftIsDown()) {
        ShowGap(pTarget, at);
        SetPointer(pTarget != nullptr ? "grabbing" : "not-allowed");
        return;
    }
    m_follow.Stop();
    m_bCarrying = false;
    ShowGap(nullptr, at);
    SetPointer(nullptr);
    // The drop may make the bars again: nothing of them is used after it.
    m_host.drop(m_nBarId, m_nButton, at);
}

void ToolBarButtonDrag::ShowGap(wxToolBar* pTarget, const wxPoint& screenPoint) {
    GtkToolbar* pToolbar = pTarget != nullptr ? ToolkitBarOf(*pTarget) : nullptr;
    if (m_pGapBar != nullptr && m_pGapBar != pToolbar) {
        gtk_toolbar_set_drop_highlight_item(static_cast<GtkToolbar*>(m_pGapBar), nullptr, 0);
        g_object_unref(static_cast<GtkToolbar*>(m_pGapBar));
        m_pGapBar = nullptr;
    }
    if (pToolbar == nullptr) return;
    const int nIndex = DropIndexAt(*pTarget, pToolbar, screenPoint);
    gtk_toolbar_set_drop_highlight_item(pToolbar, static_cast<GtkToolItem*>(m_pGapItem), nIndex);
    if (m_pGapBar == nullptr) m_pGapBar = g_object_ref(pToolbar);
}
