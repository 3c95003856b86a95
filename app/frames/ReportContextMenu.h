// The context menu of a report window's selection (a right click with the
// selection tool): the drill-through submenu, editing the text in place, the
// clipboard commands, and the Format and Properties sheets. The items are
// the window's own commands, enabled as the main frame enables them; the
// one chosen goes to the window as its menu command.
//
// User-interface thread only.
#pragma once

#include <memory>

class ChildFrame;
class wxMenu;
class wxPoint;

// The menu as it stands for the window's selection now.
std::unique_ptr<wxMenu> BuildReportContextMenu(ChildFrame& window);
// Shows the menu at a point of the window's view (client coordinates) and
// runs the command chosen.
void ShowReportContextMenu(ChildFrame& window, const wxPoint& viewPoint);
