#include "app/frames/ReportTabs.h"

#include <wx/window.h>

#include <gtk/gtk.h>

namespace {

void ShowTabsWhilePagesShow(GtkNotebook* pNotebook) {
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

}  // namespace

void KeepReportTabsToShownWindows(wxWindow& client) {
    auto* pWidget = static_cast<GtkWidget*>(client.GetHandle());
    if (pWidget == nullptr || !GTK_IS_NOTEBOOK(pWidget)) return;
    GtkNotebook* pNotebook = GTK_NOTEBOOK(pWidget);
    g_signal_connect(pNotebook, "page-added", G_CALLBACK(OnPageAdded), nullptr);
    g_signal_connect(pNotebook, "page-removed", G_CALLBACK(OnPageRemoved), nullptr);
    for (int n = 0; n < gtk_notebook_get_n_pages(pNotebook); ++n)
        OnPageAdded(pNotebook, gtk_notebook_get_nth_page(pNotebook, n), static_cast<guint>(n), nullptr);
    ShowTabsWhilePagesShow(pNotebook);
}
