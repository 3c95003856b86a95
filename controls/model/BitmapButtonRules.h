// What the picture buttons decide without a window: which cell of their
// strip a state shows, the defaults of a strip's cells, the check box's
// tracking of a press, the radio group's current value and the buttons a
// change repaints, and the split button's picture and halves.
//
// A strip holds a button's faces side by side: cell i starts at i times the
// cell width; -1 means the state has no cell of its own.
#pragma once

#include <vector>

struct ButtonCells {
    int up = 0;
    int down = 0;      // pushed; the check box checked; the radio button current
    int focus = 0;
    int disabled = 0;
    int pressed = 0;   // check box and radio button: held down inside
    int mixed = 0;     // radio button: the group shows no single value

    // The defaults from a base cell: down base+1, focus base+2, disabled
    // base+3, pressed base+4, mixed base+5, each only where -1 was given.
    static ButtonCells WithDefaults(int base, int down = -1, int focus = -1, int disabled = -1, int pressed = -1,
                                    int mixed = -1);
};

// The push button: selected shows down, focused focus, disabled disabled,
// else up; the first of these whose cell is not -1 wins (-1: nothing).
int PushButtonCell(const ButtonCells& cells, bool selected, bool focused, bool disabled);
// The check box: disabled, pressed inside, checked, else up.
int CheckBoxCell(const ButtonCells& cells, bool disabled, bool pressedInside, bool checked);
// The radio button: disabled, pressed inside, current, group mixed, else up.
int RadioButtonCell(const ButtonCells& cells, bool disabled, bool pressedInside, bool current, bool groupMixed);

// A press on a check box, followed to its release.
class CheckBoxTracking {
public:
    // A press with Shift or Ctrl held does not track. True when the face
    // changes (repaint).
    bool Press(bool inside, bool shift, bool ctrl);
    // True when pressed-inside changed.
    bool Move(bool inside);
    // The checked state flips on a release inside after a tracked press.
    void Release(bool inside);
    // The focus arrived with an arrow key down: true when the box becomes
    // checked and its click is to be posted.
    bool FocusByArrowKey(bool arrowDown);
    void SetCheck(bool checked) { m_checked = checked; }
    bool IsChecked() const { return m_checked; }
    bool IsTracking() const { return m_tracking; }
    bool IsPressedInside() const { return m_pressedInside; }

private:
    bool m_tracking = false;
    bool m_pressedInside = false;
    bool m_checked = false;
};

// The group of radio buttons that keeps one value current.
class RadioGroupState {
public:
    // The ids of the range in either order, low to high; empty when a list
    // of cell widths is given whose size does not match the range.
    static std::vector<unsigned> AttachRange(unsigned firstId, unsigned lastId, const std::vector<int>* pWidths);

    struct Repaint {
        bool everyButtonWithErase = false;  // the group was mixed
        std::vector<int> values;            // else the buttons of these values
    };
    // Makes the value current; what to repaint of the buttons with values.
    Repaint Select(int value, const std::vector<int>& buttonValues);
    int GetCurrent() const { return m_current; }
    bool IsMixed() const { return m_mixed; }
    void SetMixed(bool mixed) { m_mixed = mixed; }

private:
    int m_current = 0;
    bool m_mixed = false;
};

// The split button's pictures.
enum class SplitPicture { kNormal, kMainPressed, kArrowPressed, kDisabled };
// exactlyDisabled: the item state is the disabled bit and nothing else.
SplitPicture SplitButtonPicture(bool exactlyDisabled, bool selected, bool mainPressed, bool dropOpen);
// A press at x (pixels from the left edge) is on the arrow from the split
// on.
inline bool IsSplitArrowPart(unsigned x, unsigned split) { return x >= split; }
