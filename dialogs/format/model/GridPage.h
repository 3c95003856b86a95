// The grid page's model: the list frame's grid line (style 0 for none up to
// 10, and a colour) and its four grid switches (frame, groups, columns,
// rows). No line clears the switches; a switch turned on while there is no
// line brings back a black line of style 1.
#pragma once

#include "wintypes.h"

#include <array>

class CLine;

namespace fmtdlg {

struct GridSettings {
    int nStyle = 0;
    COLORREF colour = 0;
    std::array<bool, 4> switches{};
};

class GridPageState {
public:
    explicit GridPageState(const GridSettings& settings) : m_settings(settings) {}
    void ChooseStyle(int nStyle);
    void ChooseColour(COLORREF colour) { m_settings.colour = colour; }
    void ClickSwitch(int nSwitch, bool bOn);
    const GridSettings& Settings() const { return m_settings; }

private:
    GridSettings m_settings;
};

}  // namespace fmtdlg
