// The fixed tables of the tool bars: the commands of the button image strip
// in strip order, the built-in bars, the two button sizes, the command ids
// the bars reserve and the codes under which a button is saved.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "wintypes.h"

namespace toolbars {

// A separator in every command list of the bars.
constexpr UINT kSeparatorId = 33995;
// Button pictures: 270 small (16 by 15), 271 large (32 by 24).
constexpr UINT kSmallBitmap = 270;
constexpr UINT kLargeBitmap = 271;
constexpr UINT kFirstSizeCommand = 33997;
constexpr UINT kLastSizeCommand = 33998;
constexpr UINT kCustomizeCommand = 40050;
constexpr UINT kFirstLaunchCommand = 40052;
constexpr UINT kLastLaunchCommand = 40081;
constexpr UINT kNewLaunchItemCommand = 40082;
constexpr UINT kFirstBarId = 59399;
constexpr UINT kLastBarId = 59418;

// Dock bars (the sides of the main window); 0 floats or takes any side.
enum DockSide : UINT { kFloating = 0, kDockTop = 59419, kDockLeft = 59420, kDockRight = 59421, kDockBottom = 59422 };

// Group flags of a bar.
constexpr UINT kGroupToolTips = 0x01;
constexpr UINT kGroupClosedToCustomizing = 0x04;
constexpr UINT kGroupHidden = 0x40;

struct ButtonSize {
    UINT nNameId;
    int nImageWidth;
    int nImageHeight;
    UINT nBitmap;
    UINT nCommand;
};
// The small and the large size, in that order. A button is its image plus 8
// pixels across and 6 down.
std::span<const ButtonSize> ButtonSizes();
const ButtonSize* FindButtonSize(UINT nBitmap);

struct BuiltInBar {
    UINT nNameId;
    DockSide side;
    UINT nGroupFlags;
    std::vector<UINT> commands;  // separators as kSeparatorId
};
std::span<const BuiltInBar> BuiltInBars();

// The image strip's commands (163); a command's image index is its position.
std::span<const UINT> ImageTable();
int FindImageIndex(UINT nCommand);

bool IsLaunchCommand(UINT nCommand);
// The boxes and menu buttons placed in bars (119, 120, 121, 296, 315) and
// their forms on a bar docked at a side or floating.
bool IsControlCommand(UINT nCommand);
bool IsVerticalAlternative(UINT nCommand);
UINT VerticalAlternativeOf(UINT nControlCommand);
UINT ControlCommandOf(UINT nVerticalAlternative);
// The three boxes of the format bar in either form: they stand apart from
// their neighbours by separators, which come and go with them (the menu
// buttons keep no separators of their own).
bool IsSeparatedBox(UINT nCommand);

// The code a button is saved under in the bar list: 0 separator; 1, 2, 3,
// 503, 504 for the boxes and menu buttons; the image index plus 4 for the
// rest. A command that is none of these saves as -1 (not written).
int ButtonCode(UINT nCommand);
// The command of a saved code; 0 for a code that names none, which ends the
// bar's button list.
UINT CommandOfButtonCode(int nCode);

}  // namespace toolbars
