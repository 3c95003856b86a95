// The list layout editor's window on the toolkit: the band outline of a
// list frame's list-layout page over the windowless rows and interlocks of
// view/ListLayoutEditor.h. One row per band, 24 pixels high, each with its
// check box at the row's indent, the band's name, and its toggle buttons
// from the right edge leftwards on a grey strip; the window scrolls by
// rows. The page creates it over the sheet's working settings and calls
// ApplySettings when it is applied.
#pragma once

#include <wx/scrolwin.h>

#include <functional>
#include <memory>
#include <vector>

#include "view/ListLayoutEditor.h"

class wxCheckBox;

// The ids of the window and its controls.
enum ListLayoutControlId {
    ID_LIST_LAYOUT_CHECK = 11575,
    ID_LIST_LAYOUT_BUTTON_0 = 11576,  // buttons 0 to 4: 11576 to 11580
    ID_LIST_LAYOUT_ROW = 11581,
    ID_LIST_LAYOUT_WINDOW = 11582,
};

class ListLayoutWindow : public wxScrolledWindow {
public:
    static constexpr int kRowHeight = 24;
    static constexpr int kButtonSize = 20;

    // rowWidth: the width of every row (the page's client width less 20).
    ListLayoutWindow(wxWindow* pParent, const ListLayoutSettings& settings, int nRowWidth,
                     std::function<void()> refillGroupChoice = {});
    ~ListLayoutWindow() override;

    ListLayoutEditor& Editor() { return *m_pEditor; }
    void ApplySettings(ListLayoutSettings& settings) const { m_pEditor->ApplySettings(settings); }

    // The row windows, top to bottom, and the controls of one.
    size_t GetRowCount() const { return m_rows.size(); }
    wxCheckBox* GetCheckBox(size_t nRow) const;
    // The button window of the index in the row; null when the row has none.
    wxWindow* GetButton(size_t nRow, int nIndex) const;
    // The tool tip the button shows now.
    wxString GetButtonTip(size_t nRow, int nIndex) const;

    // A click on a row's check box or button, as the row's controls send it.
    void ClickCheckBox(size_t nRow);
    void ClickButton(size_t nRow, int nIndex);

    // Every control as the editor's rows have it.
    void Sync();

private:
    class RowWindow;
    class ButtonWindow;

    std::unique_ptr<ListLayoutEditor> m_pEditor;
    std::vector<RowWindow*> m_rows;  // children
};
