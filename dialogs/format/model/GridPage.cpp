/*
 * Edits the grid settings in place, adjusting line style and switches to each other.
 */
#include "dialogs/format/model/GridPage.h"

namespace fmtdlg {

void GridPageState::ChooseStyle(int nStyle) {
    m_settings.nStyle = nStyle;
    if (nStyle == 0) m_settings.switches.fill(false);
}

void GridPageState::ClickSwitch(int nSwitch, bool bOn) {
    if (nSwitch < 0 || nSwitch > 3) return;
    m_settings.switches[static_cast<size_t>(nSwitch)] = bOn;
    // A line already chosen keeps its style and colour.
    if (bOn && m_settings.nStyle == 0) {
        m_settings.nStyle = 1;
        m_settings.colour = 0;
    }
}

}  // namespace fmtdlg
