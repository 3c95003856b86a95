/*
 * Keeps bars, bar ids and launch items in step while bars are made, reset and deleted. AddBar is
 * the way in for built-in, new and loaded bars and fills in what they lack: an id and at least one
 * button. DeleteBar and ResetBuiltInBar release the launch items of the buttons they remove, which
 * frees those commands for later drops. Bars live in a vector, so a pointer or reference to one
 * must not be kept across adding or deleting a bar.
 */
#include "services/toolbars/ToolBarSet.h"

#include <algorithm>

#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace toolbars {

// Bars that got no id carry 0, so 0 matches nothing instead of the first of them.
ToolBar* ToolBarSet::FindBar(UINT nId) {
    for (ToolBar& bar : m_bars)
        if (bar.nId == nId && nId != 0) return &bar;
    return nullptr;
}

const ButtonSize& ToolBarSet::CurrentSize() const {
    // Only a damaged layout can name another bitmap, and SetCurrentBitmap
    // refuses it; the small size stands in all the same.
    const ButtonSize* size = FindButtonSize(m_nCurrentBitmap);
    return size != nullptr ? *size : ButtonSizes().front();
}

bool ToolBarSet::ChooseSize(UINT nSizeCommand) {
    for (const ButtonSize& size : ButtonSizes()) {
        if (size.nCommand == nSizeCommand) {
            m_nCurrentBitmap = size.nBitmap;
            return true;
        }
    }
    return false;
}

void ToolBarSet::SetCurrentBitmap(UINT nBitmap) {
    if (FindButtonSize(nBitmap) != nullptr) m_nCurrentBitmap = nBitmap;
}

// The setting and the bit in each bar's flags change together; ReadBarListEntry uses the setting
// for bars read later.
void ToolBarSet::SetShowToolTips(bool bOn) {
    m_bShowToolTips = bOn;
    for (ToolBar& bar : m_bars) bar.nGroupFlags = bOn ? (bar.nGroupFlags | kGroupToolTips) : (bar.nGroupFlags & ~kGroupToolTips);
}

UINT ToolBarSet::FreeBarId() const {
    for (UINT id = kFirstBarId; id <= kLastBarId; ++id) {
        // Compares the low 16 bits, so an id with higher bits set still blocks its number.
        const bool taken = std::any_of(m_bars.begin(), m_bars.end(),
                                       [id](const ToolBar& bar) { return (bar.nId & 0xFFFF) == id; });
        if (!taken) return id;
    }
    return 0;
}

size_t ToolBarSet::AddBar(ToolBar bar) {
    // An id already set is kept. When every id is taken the bar is added all the same, with id 0.
    if (bar.nId == 0) bar.nId = FreeBarId();
    if (bar.buttons.empty()) bar.buttons.push_back(kSeparatorId);
    m_bars.push_back(std::move(bar));
    return m_bars.size() - 1;
}

// nRow is not checked and must be below BuiltInBars().size(). The id stays 0 for AddBar or
// ResetBuiltInBar to fill in.
ToolBar ToolBarSet::MakeBuiltInBar(size_t nRow) const {
    const BuiltInBar& row = BuiltInBars()[nRow];
    ToolBar bar;
    bar.name = ZelGetString(row.nNameId);
    bar.nGroupFlags = row.nGroupFlags;
    bar.side = row.side;
    bar.bVisible = (row.nGroupFlags & kGroupHidden) == 0;
    bar.buttons = row.commands;
    return bar;
}

// The bars go one by one through DeleteBar because clearing the vector would leave the launch
// items of their buttons in the map and their commands in use.
int ToolBarSet::CreateDefaultBars() {
    while (!m_bars.empty()) DeleteBar(0);
    const size_t rows = BuiltInBars().size();
    for (size_t row = 0; row < rows; ++row) AddBar(MakeBuiltInBar(row));
    return static_cast<int>(rows);
}

// Names are compared exactly, letter case included.
int ToolBarSet::FindBuiltInBar(const ToolBar& bar) const {
    const auto rows = BuiltInBars();
    for (size_t row = 0; row < rows.size(); ++row)
        if (bar.name == ZelGetString(rows[row].nNameId)) return static_cast<int>(row);
    return -1;
}

ToolBar& ToolBarSet::CreateNewBar(const std::string& name, DockSide side) {
    ToolBar bar;
    bar.name = name;
    bar.nGroupFlags = kGroupToolTips;
    bar.side = side;
    bar.buttons = {kSeparatorId};
    return m_bars[AddBar(std::move(bar))];
}

void ToolBarSet::DropLaunchItemsOf(const ToolBar& bar) {
    for (UINT command : bar.buttons)
        if (IsLaunchCommand(command)) m_launchItems.erase(command);
}

bool ToolBarSet::DeleteBar(size_t nIndex) {
    if (nIndex >= m_bars.size()) return false;
    // Must run before the erase, after which nIndex refers to the next bar.
    DropLaunchItemsOf(m_bars[nIndex]);
    // Runs from the end because each bar needs its neighbour's old id. With ids 59399, 59400,
    // 59401 and bar 0 deleted, the last takes 59400 and then the middle one 59399; the other
    // direction would give both 59399.
    for (size_t later = m_bars.size() - 1; later > nIndex; --later) m_bars[later].nId = m_bars[later - 1].nId;
    m_bars.erase(m_bars.begin() + static_cast<std::ptrdiff_t>(nIndex));
    return true;
}

bool ToolBarSet::ResetBuiltInBar(size_t nIndex) {
    if (nIndex >= m_bars.size()) return false;
    const int row = FindBuiltInBar(m_bars[nIndex]);
    if (row < 0) return false;
    ToolBar fresh = MakeBuiltInBar(static_cast<size_t>(row));
    fresh.nId = m_bars[nIndex].nId;
    // The old button list is still needed here, so the items go before the bar is overwritten.
    // Side and visibility return to those of the built-in row as well.
    DropLaunchItemsOf(m_bars[nIndex]);
    m_bars[nIndex] = std::move(fresh);
    return true;
}

void ToolBarSet::InsertButton(ToolBar& bar, UINT nCommand, size_t nIndex) {
    if (nCommand == 0) nCommand = kSeparatorId;
    nIndex = std::min(nIndex, bar.buttons.size());
    std::vector<UINT> ids(bar.buttons.begin(), bar.buttons.begin() + static_cast<std::ptrdiff_t>(nIndex));
    // A box gets a separator on each side that has a neighbour other than a separator: X put at 1
    // into {A, B} gives {A, sep, X, sep, B}. At the start or end of the bar that side stays bare.
    if (IsSeparatedBox(nCommand)) {
        if (nIndex > 0 && ids.back() != kSeparatorId) ids.push_back(kSeparatorId);
        ids.push_back(nCommand);
        if (nIndex < bar.buttons.size() && bar.buttons[nIndex] != kSeparatorId) ids.push_back(kSeparatorId);
    } else {
        ids.push_back(nCommand);
    }
    ids.insert(ids.end(), bar.buttons.begin() + static_cast<std::ptrdiff_t>(nIndex), bar.buttons.end());
    bar.buttons = std::move(ids);
}

UINT ToolBarSet::FreeLaunchCommand() const {
    for (UINT command = kFirstLaunchCommand; command <= kLastLaunchCommand; ++command)
        if (m_launchItems.find(command) == m_launchItems.end()) return command;
    return 0;
}

bool ToolBarSet::DropCommand(ToolBar& bar, UINT nCommand, size_t nIndex) {
    if (nCommand == kNewLaunchItemCommand) {
        const UINT free = FreeLaunchCommand();
        if (free == 0) {
            ZelMessageBoxById(IDS_TOOLBAR_NO_FREE_LAUNCH, 0);
            return false;
        }
        // Claims the command at once; FreeLaunchCommand would otherwise hand it out again.
        m_launchItems[free] = LaunchItem{};
        nCommand = free;
    }
    // A floating bar counts as a side bar: 119 dropped on it becomes 41077, and 41077 dropped on a
    // top bar becomes 119 again. Other commands pass unchanged.
    const bool sideways = bar.side == kDockLeft || bar.side == kDockRight || bar.side == kFloating;
    if (IsControlCommand(nCommand) && sideways) nCommand = VerticalAlternativeOf(nCommand);
    else if (IsVerticalAlternative(nCommand) && !sideways) nCommand = ControlCommandOf(nCommand);
    InsertButton(bar, nCommand, nIndex);
    return true;
}

}  // namespace toolbars
