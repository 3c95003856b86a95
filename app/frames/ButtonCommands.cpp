/*
 * Translates a tool bar's command number into the menu id that runs the same command. The table is
 * searched first, for numbers that need an entry of their own; then the families of view commands
 * convert the number by their own rules and test whether the result belongs to them. The first
 * match wins, so an entry in the table overrides the families, and nothing is stored between
 * calls.
 */
#include "ButtonCommands.h"

#include "AppCommands.h"
#include "CatalogMenu.h"
#include "ClipInsertCommands.h"
#include "DragDropCommands.h"
#include "EditLinksCommand.h"
#include "FormatCommand.h"
#include "FormatViewMenu.h"
#include "FrameCommands.h"
#include "PrintCommands.h"
#include "ReportPageView.h"
#include "SelectionMenu.h"
#include "ToolsMenuCommands.h"
#include "ViewQueryCommands.h"
#include "view/FormatCommands.h"

namespace {

// The commands whose program ids follow no family's rule.
struct ButtonCommand {
    UINT nButton;
    int nCommand;
};

// Several numbers may share one command, as 41076, 41077 and 41078 do, so the table cannot be read
// backwards. A number listed twice would give its first entry.
const ButtonCommand kButtonCommands[] = {
    // File
    {41084, ID_REPORT_NEW},
    {57600, ID_FILE_NEW},
    {57601, ID_FILE_OPEN},
    {57602, ID_FILE_CLOSE},
    {41038, ID_FILE_SAVE_BUTTON},
    {57603, ID_FILE_SAVE},
    {57604, ID_FILE_SAVE_AS},
    {57607, ID_FILE_PRINT},
    {41083, ID_FILE_PRINT_DIRECT},
    {57609, ID_FILE_PRINT_PREVIEW},
    {57606, ID_FILE_PRINT_SETUP},
    // Edit
    {57643, ID_EDIT_UNDO_STEP},
    {57644, ID_EDIT_REDO_STEP},
    {39921, ID_OBJECT_PROPERTIES},
    {41012, ID_SELECT_TOOL},
    // View
    {40011, ID_VIEW_RULERS},
    {59393, ID_VIEW_STATUS_BAR},
    {40020, ID_VIEW_SCREEN_LAYOUT},
    {40021, ID_VIEW_PAGE_LAYOUT},
    // The vertical forms of the format bar's boxes open the font dialog.
    {41076, static_cast<int>(kCmdFormatFont) - kFormatViewMenuOffset},
    {41077, static_cast<int>(kCmdFormatFont) - kFormatViewMenuOffset},
    {41078, static_cast<int>(kCmdFormatFont) - kFormatViewMenuOffset},
    // Catalog
    {39980, ID_CATALOG_OPEN},
    {40028, ID_CATALOG_CLOSE},
    {39981, ID_CATALOG_UPDATE_FROM_MASTER},
    {39983, ID_CATALOG_CHANGE_USER_CLASS},
    {39985, ID_CATALOG_NEW_DIALOG},
    {39986, ID_CATALOG_USER_CLASSES_DIALOG},
    {39987, ID_CATALOG_PROPERTIES},
    {39984, ID_CATALOG_FOLDERS},
    {39988, ID_CATALOG_TABLES},
    {39991, ID_CATALOG_JOINS},
    {39990, ID_CATALOG_CONTENTS_REPORT_DIALOG},
    {39992, ID_CATALOG_DATABASES},
    {39993, ID_CATALOG_GENERATE_REPORTS_DIALOG},
    {41027, ID_CATALOG_CONNECT_BUTTON},
    {41028, ID_CATALOG_DISCONNECT_BUTTON},
    {39939, ID_CATALOG_CHANGE_PASSWORD},
    // Tools and help
    {39910, ID_TOOLS_OPTIONS},
    {40000, ID_TOOLS_MACROS},
    {40002, ID_TOOLS_IMPORT_WEB_QUERY},
    {40004, ID_TOOLS_COMPANION},
    {40006, ID_TOOLS_EXTERNAL_FIRST},
    {40005, ID_TOOLS_EXTERNAL_SECOND},
    {41035, ID_TOOLS_PROGRAM},
    {41047, ID_TOOLS_FOLDER_PROGRAM},
    {41074, ID_TOOLS_SECOND_FOLDER_PROGRAM},
    {39940, ID_TOOLS_SNAP_TO_GRID},
    {40050, ID_TOOLS_CUSTOMIZE},
    {57664, ID_APP_ABOUT},
    {57666, ID_HELP_INDEX},
    {57667, ID_HELP_FINDER},
    {57668, ID_HELP_USING},
    {57669, ID_HELP_CONTEXT},
};

}  // namespace

// For example, 41084 is found in the table and gives ID_REPORT_NEW, 21084, without any family
// being asked.
int ProgramCommandOfButton(UINT nButton) {
    for (const ButtonCommand& entry : kButtonCommands)
        if (entry.nButton == nButton) return entry.nCommand;
    // The view's command families, each by its own numbering.
    if (const int nSelection = SelectionMenuId(nButton); nSelection != 0) return nSelection;
    // The subtraction is done on a signed number: a button below the offset turns negative and
    // fails the test, where UINT would wrap to a large value.
    if (const int nFormat = static_cast<int>(nButton) - kFormatViewMenuOffset; nFormat > 0 && IsFormatViewCommand(nFormat))
        return nFormat;
    if (IsViewQueryCommand(ViewQueryMenuId(nButton))) return ViewQueryMenuId(nButton);
    // Three families share the numbering of ClipInsertMenuId; only the test that accepts the id
    // differs.
    if (IsClipInsertCommand(ClipInsertMenuId(nButton))) return ClipInsertMenuId(nButton);
    if (IsDragDropCommand(ClipInsertMenuId(nButton))) return ClipInsertMenuId(nButton);
    if (IsEditLinksCommand(ClipInsertMenuId(nButton))) return ClipInsertMenuId(nButton);
    return 0;
}
