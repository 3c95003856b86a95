/*
 * Edits working copies of a fill pattern and a border. A pattern choice replaces one part and
 * carries the other two over from the copy. The border page keeps a current line (style and
 * colour) and a set of selected sides; a click on a side, a new colour or a new style repaints the
 * selected sides, so line and side can be chosen in either order.
 */
#include "dialogs/format/model/PatternBorderPages.h"

#include "layout/props/CLine.h"

namespace fmtdlg {

void PatternPageState::ChooseForeground(COLORREF colour) {
    if (IsMixed()) m_working.Set(0, colour, kWhite);
    else m_working.Set(m_working.GetStyle(), colour, m_working.GetBackground());
}

void PatternPageState::ChooseBackground(COLORREF colour) {
    if (IsMixed()) m_working.Set(0, kBlack, colour);
    else m_working.Set(m_working.GetStyle(), m_working.GetForeground(), colour);
}

void PatternPageState::ChoosePattern(int nStyle) {
    if (IsMixed()) m_working.Set(nStyle, kBlack, kWhite);
    else m_working.Set(nStyle, m_working.GetForeground(), m_working.GetBackground());
}

BorderPageState::BorderPageState(const AtBorder& caller)
    : m_working(caller), m_nStyle(caller.GetSide(0).GetStyle()), m_colour(caller.GetSide(0).GetColour()) {}

void BorderPageState::PaintSelected() {
    for (int nSide = 0; nSide < 4; ++nSide)
        if (m_selected[static_cast<size_t>(nSide)]) m_working.SetSide(nSide, m_nStyle, m_colour);
}

void BorderPageState::ClickSide(int nSide, bool bCtrl) {
    if (nSide < 0 || nSide > 3) return;
    // Toggling a side off only drops it from the selection: its line stays in the copy, because
    // PaintSelected skips it.
    if (bCtrl) {
        m_selected[static_cast<size_t>(nSide)] = !m_selected[static_cast<size_t>(nSide)];
    } else {
        m_selected.fill(false);
        m_selected[static_cast<size_t>(nSide)] = true;
    }
    PaintSelected();
}

void BorderPageState::ChooseColour(COLORREF colour) {
    m_colour = colour;
    PaintSelected();
}

void BorderPageState::ChooseLineStyle(int nStyle) {
    m_nStyle = nStyle;
    PaintSelected();
}

void BorderPageState::NoBorder() {
    // The current colour is kept, so AllSides afterwards draws style 1 in that colour.
    m_nStyle = 0;
    m_working.SetAll(0, 0);
    m_selected.fill(false);
}

void BorderPageState::AllSides() {
    if (m_nStyle == 0 || m_nStyle == kLineMixed) m_nStyle = 1;
    m_selected.fill(true);
    PaintSelected();
}

void BorderPageState::Accept(AtBorder& caller) const {
    if (m_working.Differs(caller)) caller.CopySides(m_working);
}

}  // namespace fmtdlg
