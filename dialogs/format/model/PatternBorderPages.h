// The fill-pattern and border pages' models. Both edit a working copy of
// the caller's value and write it back only when the page accepts; a mixed
// value (pattern style 13, line style 11: the selected objects differ)
// shows nothing chosen until the user chooses, and then starts from black on
// white.
#pragma once

#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "wintypes.h"

#include <array>

namespace fmtdlg {

constexpr int kPatternMixed = 13;
constexpr int kLineMixed = 11;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;

class PatternPageState {
public:
    explicit PatternPageState(const AtPattrn& caller) : m_working(caller) {}
    bool IsMixed() const { return m_working.GetStyle() == kPatternMixed; }
    // A colour chosen on a mixed pattern makes it style 0 with the other
    // colour white (a foreground) or black (a background).
    void ChooseForeground(COLORREF colour);
    void ChooseBackground(COLORREF colour);
    void ChoosePattern(int nStyle);
    const AtPattrn& Working() const { return m_working; }
    // Acceptance: the caller's pattern becomes the working one.
    void Accept(AtPattrn& caller) const { caller.Copy(m_working); }

private:
    AtPattrn m_working;
};

class BorderPageState {
public:
    // The current line is the first side's (top, right, bottom, left).
    explicit BorderPageState(const AtBorder& caller);
    int CurrentStyle() const { return m_nStyle; }
    COLORREF CurrentColour() const { return m_colour; }
    // The line-style list's entry to select: the style, entry 1 for a style
    // the list lacks (the mixed one).
    int LineStyleEntry() const { return m_nStyle >= 0 && m_nStyle <= 10 ? m_nStyle : 1; }
    bool IsSideSelected(int nSide) const { return m_selected[static_cast<size_t>(nSide)]; }
    // A click selects the side alone (Ctrl toggles it); the selected sides
    // take the current line.
    void ClickSide(int nSide, bool bCtrl);
    void ChooseColour(COLORREF colour);
    void ChooseLineStyle(int nStyle);
    // No border: every side style 0 colour 0, none selected.
    void NoBorder();
    // Every side: style 1 when no line is current; all selected.
    void AllSides();
    const AtBorder& Working() const { return m_working; }
    // Acceptance: the caller's border changes only when some side differs.
    void Accept(AtBorder& caller) const;

private:
    void PaintSelected();

    AtBorder m_working;
    int m_nStyle;
    COLORREF m_colour;
    std::array<bool, 4> m_selected{};
};

}  // namespace fmtdlg
