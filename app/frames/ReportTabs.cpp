#include "app/frames/ReportTabs.h"

#include <wx/window.h>

#include <gtk/gtk.h>

namespace {

// Set on the notebook from a change of its pages until its next layout.
constexpr const char* kLayoutPending = "zel-report-tabs-layout-pending";

// The notebook is not drawn until its next layout (OnDraw), so one is asked
// for: a change that queued none itself would leave it undrawn.
void MarkLayoutPending(GtkNotebook* pNotebook) {
    g_object_set_data(G_OBJECT(pNotebook), kLayoutPending, GINT_TO_POINTER(1));
    gtk_widget_queue_resize(GTK_WIDGET(pNotebook));
}

void ShowTabsWhilePagesShow(GtkNotebook* pNotebook) {
    MarkLayoutPending(pNotebook);
    bool bAnyShown = false;
    for (int n = 0; n < gtk_notebook_get_n_pages(pNotebook) && !bAnyShown; ++n)
        bAnyShown = gtk_widget_get_visible(gtk_notebook_get_nth_page(pNotebook, n)) != FALSE;
    if ((gtk_notebook_get_show_tabs(pNotebook) != FALSE) != bAnyShown) gtk_notebook_set_show_tabs(pNotebook, bAnyShown);
}

void OnPageVisibility(GObject*, GParamSpec*, gpointer pNotebook) { ShowTabsWhilePagesShow(GTK_NOTEBOOK(pNotebook)); }

void OnPageAdded(GtkNotebook* pNotebook, GtkWidget* pPage, guint, gpointer) {
    // Until the page goes (the notebook then stops listening with it).
    g_signal_connect_object(pPage, "notify::visible", G_CALLBACK(OnPageVisibility), pNotebook, static_cast<GConnectFlags>(0));
    ShowTabsWhilePagesShow(pNotebook);
}

void OnPageRemoved(GtkNotebook* pNotebook, GtkWidget* pPage, guint, gpointer) {
    g_signal_handlers_disconnect_by_func(pPage, reinterpret_cast<gpointer>(&OnPageVisibility), pNotebook);
    ShowTabsWhilePagesShow(pNotebook);
}

// A report window opened beside another gets its tab at the notebook's next
// layout, but the window may be painted before that: an expose of the main
// window, or a paint forced at once. The new tab has no place yet and would
// be drawn at a negative size; the notebook is drawn once it has its layout.
gboolean OnDraw(GtkWidget* pNotebook, cairo_t*, gpointer) {
    return g_object_get_data(G_OBJECT(pNotebook), kLayoutPending) != nullptr ? TRUE : FALSE;
}

void OnLaidOut(GtkWidget* pNotebook, GdkRectangle*, gpointer) {
    if (g_object_get_data(G_OBJECT(pNotebook), kLayoutPending) == nullptr) return;
    g_object_set_data(G_OBJECT(pNotebook), kLayoutPending, nullptr);
    // What was left undrawn meanwhile.
    gtk_widget_queue_draw(pNotebook);
}

}  // namespace

void KeepReportTabsToShownWindows(wxWindow& client) {
    auto* pWidget = static_cast<GtkWidget*>(client.GetHandle());
    if (pWidget == nullptr || !GTK_IS_NOTEBOOK(pWidget)) return;
    GtkNotebook* pNotebook = GTK_NOTEBOOK(pWidget);
    g_signal_connect(pNotebook, "page-added", G_CALLBACK(OnPageAdded), nullptr);
    g_signal_connect(pNotebook, "page-removed", G_CALLBACK(OnPageRemoved), nullptr);
    g_signal_connect(pNotebook, "draw", G_CALLBACK(OnDraw), nullptr);
    g_signal_connect_after(pNotebook, "size-allocate", G_CALLBACK(OnLaidOut), nullptr);
    for (int n = 0; n < gtk_notebook_get_n_pages(pNotebook); ++n)
        OnPageAdded(pNotebook, gtk_notebook_get_nth_page(pNotebook, n), static_cast<guint>(n), nullptr);
    ShowTabsWhilePagesShow(pNotebook);
}
