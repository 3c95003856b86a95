// Buttons whose faces are pictures, on the toolkit:
//   TavBitmapButton     a push button whose states are cells of one strip;
//   CheckBoxBitmap      a check box built on it (a release inside after a
//                       press inside flips it);
//   RadioBitmap         a radio button of a RadioButtons group, which keeps
//                       one value current;
//   CComboBitmapButton  a split button: a press left of the split is the
//                       button's click, a press on the arrow part asks the
//                       owner for its drop-down (ZEL_EVT_SPLIT_BUTTON_DROP,
//                       handled before the press ends).
// The dialog gives the pictures (the program draws its own); the rules of
// which face shows are in controls/model/BitmapButtonRules.h. A click reaches
// the dialog as wxEVT_BUTTON with the button's id.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

#include <functional>
#include <memory>
#include <vector>

#include "controls/model/BitmapButtonRules.h"

class RadioButtons;

// Draws the window again when it gains or loses the focus.
void ZelRepaintOnFocusChange(wxWindow& window);

class TavBitmapButton : public wxControl {
public:
    TavBitmapButton(wxWindow* pParent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);
    // Takes the strip and its cells; false (and no strip, the cells kept)
    // for a bitmap that is not usable.
    bool LoadBitmaps(const wxBitmap& strip, int cellWidth, const ButtonCells& cells);
    void SetImages(int cellWidth, const ButtonCells& cells);
    // One cell wide and as high as the strip.
    void SizeToContent();
    bool HasStrip() const { return m_strip.IsOk(); }
    const ButtonCells& GetCells() const { return m_cells; }
    // The cell the button shows now (-1: none).
    virtual int CurrentCell() const;
    void Draw(wxDC& dc) const;

protected:
    wxSize DoGetBestSize() const override;
    bool IsPushed() const { return m_pushed; }
    void SendClick();

    int m_cellWidth = 0;
    ButtonCells m_cells;
    wxBitmap m_strip;
    bool m_pushed = false;
    bool m_clicksOnRelease = true;  // a release inside after a press inside clicks
    bool m_drawsFocusRect = false;  // a focus rectangle in place of the focus cell
};

class CheckBoxBitmap : public TavBitmapButton {
public:
    CheckBoxBitmap(wxWindow* pParent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);
    void SetCheck(bool checked);
    bool GetCheck() const { return m_tracking.IsChecked(); }
    int CurrentCell() const override;

private:
    CheckBoxTracking m_tracking;
};

class RadioBitmap : public TavBitmapButton {
public:
    // The button's value is its id.
    RadioBitmap(RadioButtons& group, wxWindow* pParent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    int GetValue() const { return GetId(); }
    int CurrentCell() const override;

private:
    RadioButtons& m_group;
    bool m_tracking = false;
    bool m_pressedInside = false;
};

// The group keeps one value current; the buttons are the dialog's windows
// (the toolkit deletes them with it), the group only points to them.
class RadioButtons {
public:
    RadioButtons() = default;
    RadioButtons(const RadioButtons&) = delete;
    RadioButtons& operator=(const RadioButtons&) = delete;

    // One radio bitmap per id of the range (either order) with cell i of
    // each button's own strip; widths per button, or one width for all.
    // False, and no change, when the widths do not match the range.
    bool Attach(wxWindow* pParent, unsigned firstId, unsigned lastId, int cellWidth,
                const std::vector<wxBitmap>& strips, const std::vector<int>* pWidths = nullptr);
    void Select(int value);
    int GetCurrent() const { return m_state.GetCurrent(); }
    bool IsMixed() const { return m_state.IsMixed(); }
    void SetMixed(bool mixed) { m_state.SetMixed(mixed); }
    const std::vector<RadioBitmap*>& GetButtons() const { return m_buttons; }
    void RemoveAll();

private:
    RadioGroupState m_state;
    std::vector<RadioBitmap*> m_buttons;
};

// The owner's drop-down of a split button (the event's object is the
// button): the owner shows its menu below the button's GetScreenRect()
// before its handler returns.
wxDECLARE_EVENT(ZEL_EVT_SPLIT_BUTTON_DROP, wxCommandEvent);

class CComboBitmapButton : public wxControl {
public:
    CComboBitmapButton(wxWindow* pParent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize);
    // Whole pictures per state; split: pixels of the main part.
    void SetBitmaps(const wxBitmap& normal, const wxBitmap& mainPressed, const wxBitmap& arrowPressed,
                    const wxBitmap& disabled, int split);
    SplitPicture CurrentPicture() const;
    bool IsDropOpen() const { return m_dropOpen; }
    // Told when the main part is pressed and when the left button is let
    // go again, whatever the pointer does in between (the drill-through
    // button shows the drill spots while it is held).
    void SetHold(std::function<void()> onHold, std::function<void()> onLetGo);
    // Asked first at every left press: true when the owner has taken the
    // press for itself (the tool bars being customised carry the button),
    // and the button then does nothing with it.
    void SetPressTaker(std::function<bool()> takesPress);

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    wxBitmap m_pictures[4];
    std::function<void()> m_onHold;
    std::function<void()> m_onLetGo;
    std::function<bool()> m_takesPress;
    int m_split = 0;
    bool m_mainPressed = false;
    bool m_selected = false;
    bool m_dropOpen = false;
};
