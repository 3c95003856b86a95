/*
 * Turns button states into the strip cell or picture to draw, and keeps the state behind a check
 * box press and a radio group. The picture functions hold no state and return at the first test
 * that matches. A check box press runs through Press, Move and Release over shared flags, and
 * without a tracked Press the other two change nothing visible.
 */
#include "controls/model/BitmapButtonRules.h"

#include <algorithm>

ButtonCells ButtonCells::WithDefaults(int base, int down, int focus, int disabled, int pressed, int mixed) {
    ButtonCells cells;
    cells.up = base;
    // Base 10 with down -1 and focus 20 gives down 11 and focus 20. As -1 asks for the default
    // here, a state without a cell has to be set to -1 afterwards.
    cells.down = down == -1 ? base + 1 : down;
    cells.focus = focus == -1 ? base + 2 : focus;
    cells.disabled = disabled == -1 ? base + 3 : disabled;
    cells.pressed = pressed == -1 ? base + 4 : pressed;
    cells.mixed = mixed == -1 ? base + 5 : mixed;
    return cells;
}

int PushButtonCell(const ButtonCells& cells, bool selected, bool focused, bool disabled) {
    if (selected && cells.down != -1) return cells.down;
    if (focused && cells.focus != -1) return cells.focus;
    // Tested last, so a disabled button that still has the focus shows the focus cell if there is
    // one; the check box and radio button test disabled first.
    if (disabled && cells.disabled != -1) return cells.disabled;
    return cells.up;
}

int CheckBoxCell(const ButtonCells& cells, bool disabled, bool pressedInside, bool checked) {
    if (disabled && cells.disabled != -1) return cells.disabled;
    if (pressedInside && cells.pressed != -1) return cells.pressed;
    if (checked && cells.down != -1) return cells.down;
    return cells.up;
}

int RadioButtonCell(const ButtonCells& cells, bool disabled, bool pressedInside, bool current, bool groupMixed) {
    if (disabled && cells.disabled != -1) return cells.disabled;
    if (pressedInside && cells.pressed != -1) return cells.pressed;
    if (current && cells.down != -1) return cells.down;
    if (groupMixed && cells.mixed != -1) return cells.mixed;
    return cells.up;
}

// ---- check box -------------------------------------------------------------------------

bool CheckBoxTracking::Press(bool inside, bool shift, bool ctrl) {
    if (!inside || shift || ctrl) return false;
    m_tracking = m_pressedInside = true;
    return true;
}

bool CheckBoxTracking::Move(bool inside) {
    if (!m_tracking || m_pressedInside == inside) return false;
    m_pressedInside = inside;
    return true;
}

void CheckBoxTracking::Release(bool inside) {
    // The flip reads m_tracking, so it has to come before the flags are cleared.
    if (inside && m_tracking) m_checked = !m_checked;
    m_tracking = m_pressedInside = false;
}

bool CheckBoxTracking::FocusByArrowKey(bool arrowDown) {
    if (!arrowDown || m_tracking || m_checked) return false;
    m_checked = true;
    return true;
}

// ---- radio group -----------------------------------------------------------------------

std::vector<unsigned> RadioGroupState::AttachRange(unsigned firstId, unsigned lastId, const std::vector<int>* pWidths) {
    const unsigned low = std::min(firstId, lastId);
    const unsigned high = std::max(firstId, lastId);
    std::vector<unsigned> ids;
    // Ids 7 and 4 give 4 to 7 and so need exactly four widths.
    if (pWidths != nullptr && pWidths->size() != static_cast<size_t>(high - low) + 1) return ids;
    for (unsigned id = low; id <= high && id >= low; ++id) {
        ids.push_back(id);
        // Leaves before ++id can wrap to 0 when high is the largest unsigned value.
        if (id == high) break;
    }
    return ids;
}

RadioGroupState::Repaint RadioGroupState::Select(int value, const std::vector<int>& buttonValues) {
    Repaint repaint;
    if (m_mixed) {
        repaint.everyButtonWithErase = true;
        m_mixed = false;
    } else {
        // The old current button and the new one, at most two.
        for (int v : buttonValues) {
            if (v != m_current && v != value) continue;
            repaint.values.push_back(v);
            if (repaint.values.size() == 2) break;
        }
    }
    // Set after the loop, which still compares with the old value: going from 1 to 3 among 1, 2, 3
    // reports 1 and 3.
    m_current = value;
    return repaint;
}

// ---- split button ----------------------------------------------------------------------

SplitPicture SplitButtonPicture(bool exactlyDisabled, bool selected, bool mainPressed, bool dropOpen) {
    if (exactlyDisabled) return SplitPicture::kDisabled;
    if (selected && mainPressed) return SplitPicture::kMainPressed;
    if (selected && dropOpen) return SplitPicture::kArrowPressed;
    // Past this line the drop-down is open and selected is false, so mainPressed alone decides.
    if (!dropOpen) return SplitPicture::kNormal;
    return mainPressed ? SplitPicture::kMainPressed : SplitPicture::kArrowPressed;
}
