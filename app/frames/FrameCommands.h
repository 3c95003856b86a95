// The command ids of the program's menus and the menus of the main frame,
// without and with a report window.
#pragma once

#include <vector>

#include <wx/defs.h>

#include "WxMenus.h"

// The command ids: the toolkit's own for the commands it knows (it gives
// them their stock accelerators and places), the program's below the
// toolkit's limit of menu ids for the rest.
constexpr int ID_FILE_NEW = wxID_NEW;
constexpr int ID_FILE_OPEN = wxID_OPEN;
constexpr int ID_FILE_CLOSE = wxID_CLOSE;
constexpr int ID_FILE_SAVE = wxID_SAVE;
constexpr int ID_FILE_SAVE_AS = wxID_SAVEAS;
constexpr int ID_APP_ABOUT = wxID_ABOUT;
constexpr int ID_APP_EXIT = wxID_EXIT;
constexpr int ID_NEXT_PANE = wxID_MDI_WINDOW_NEXT;
constexpr int ID_CATALOG_OPEN = 20101;
// The catalog properties dialog (dialogs/catalog); the catalog's command
// 39987, below the toolkit's limit of menu ids.
constexpr int ID_CATALOG_PROPERTIES = 20108;
// The active report's Document Properties sheet (the document's command
// REPORT_CMD_PROPERTIES).
constexpr int ID_FILE_PROPERTIES = 20106;
// File Send Mail: the active report to the desktop's mail program (the
// document's command REPORT_CMD_SEND_MAIL).
constexpr int ID_FILE_SEND_MAIL = 20131;
// The catalog folders editor and the joins dialog (dialogs/catalog); the
// toolkit takes menu ids below 0x7fff only.
constexpr int ID_CATALOG_FOLDERS = 20103;
constexpr int ID_CATALOG_JOINS = 20104;
// The catalog's tables dialog (dialogs/catalog), then the joins dialog when
// new tables got no joins.
constexpr int ID_CATALOG_TABLES = 20107;
// The user classes dialog (dialogs/catalog); the catalog's command 39986.
constexpr int ID_CATALOG_USER_CLASSES_DIALOG = 20109;
// Generate Reports (dialogs/catalog), the catalog's command 39993; the
// toolkit takes menu ids below 0x7fff only.
constexpr int ID_CATALOG_GENERATE_REPORTS_DIALOG = 20112;
constexpr int ID_CATALOG_CLOSE = 20102;
// The catalog contents report through its save dialog (dialogs/catalog), the
// catalog's command 39990; the toolkit takes menu ids below 0x7fff only.
constexpr int ID_CATALOG_CONTENTS_REPORT_DIALOG = 20113;
// Catalog > New: the catalog dialogs' New Catalog dialog (the catalog's
// command 39985).
constexpr int ID_CATALOG_NEW_DIALOG = 20111;
// The report view's rulers on or off.
constexpr int ID_VIEW_RULERS = 20130;
// The tool bar's Save: Save As with Ctrl held, else Save.
constexpr int ID_FILE_SAVE_BUTTON = 21038;
// The main window's status bar shown or hidden.
constexpr int ID_VIEW_STATUS_BAR = 20129;
// The View menu's list of tool bars: one item per bar, in bar order.
constexpr int ID_VIEW_TOOLBAR_FIRST = 20150;
constexpr int ID_VIEW_TOOLBAR_LAST = 20169;

// File, Catalog, View (without a report: its bars), Window (with reports
// only), Tools, Help.
std::vector<ZelMenuPopup> MainFrameMenus(bool bWithReport);
