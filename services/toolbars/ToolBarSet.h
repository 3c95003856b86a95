// The tool bars of the main window without their windows: every bar's name,
// id, group flags, place and buttons, the button size, the tool-tips
// setting and the launch items of the launch buttons. The windows show
// this model and hand the user's changes back to it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "services/toolbars/LaunchItem.h"
#include "services/toolbars/ToolBarTables.h"

namespace toolbars {

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

struct ToolBar {
    std::string name;  // the window text; a bar is built-in by its name alone
    UINT nId = 0;      // 59399..59418, 0 when none was free
    UINT nGroupFlags = kGroupToolTips;
    DockSide side = kDockTop;
    bool bVisible = true;
    ScreenPoint floatAt;  // screen position of a floating bar
    std::vector<UINT> buttons;   // separators as kSeparatorId
};

class ToolBarSet {
public:
    std::vector<ToolBar>& Bars() { return m_bars; }
    const std::vector<ToolBar>& Bars() const { return m_bars; }
    ToolBar* FindBar(UINT nId);

    UINT CurrentBitmap() const { return m_nCurrentBitmap; }
    const ButtonSize& CurrentSize() const;
    // A size command (33997, 33998); false for any other id.
    bool ChooseSize(UINT nSizeCommand);
    // Sets the bitmap when it names a size (a damaged layout keeps the
    // current one).
    void SetCurrentBitmap(UINT nBitmap);

    bool ShowToolTips() const { return m_bShowToolTips; }
    void SetShowToolTips(bool bOn);

    // The smallest bar id no bar carries; 0 when all twenty are taken.
    UINT FreeBarId() const;
    // Appends a bar with the next free id; returns its index.
    size_t AddBar(ToolBar bar);
    // Drops every bar and makes the built-in ones; returns their number.
    int CreateDefaultBars();
    ToolBar MakeBuiltInBar(size_t nRow) const;
    // The built-in row whose name is the bar's name; -1 when none.
    int FindBuiltInBar(const ToolBar& bar) const;
    // A new bar with one separator, docked on the side given or floating.
    ToolBar& CreateNewBar(const std::string& name, DockSide side);
    // Later bars take the ids of the ones before them so that the ids stay
    // contiguous; the launch items of its buttons go with it.
    bool DeleteBar(size_t nIndex);
    // The built-in bar of the same name in its place, with its id.
    bool ResetBuiltInBar(size_t nIndex);

    // Inserts command c (0: a separator) before button k, with the
    // separators a box or menu button brings.
    void InsertButton(ToolBar& bar, UINT nCommand, size_t nIndex);
    // A command dropped on a bar at button k (the button count appends):
    // boxes take their side form on a side or floating bar and back; the
    // new-launch-item command takes the next free launch command. False
    // when no launch command is free.
    bool DropCommand(ToolBar& bar, UINT nCommand, size_t nIndex);

    // Launch items by launch command.
    std::map<UINT, LaunchItem>& LaunchItems() { return m_launchItems; }
    const std::map<UINT, LaunchItem>& LaunchItems() const { return m_launchItems; }
    // The lowest launch command without an item; 0 when all are used.
    UINT FreeLaunchCommand() const;

private:
    void DropLaunchItemsOf(const ToolBar& bar);

    std::vector<ToolBar> m_bars;
    std::map<UINT, LaunchItem> m_launchItems;
    UINT m_nCurrentBitmap = kSmallBitmap;
    bool m_bShowToolTips = true;
};

}  // namespace toolbars
