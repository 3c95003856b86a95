// The band outline of a list frame's list-layout page without its windows:
// one row per band from the top of the list to its bottom (the first row,
// the second row, a row per group header, the detail row, a row per group
// footer, the last row), each with the check box that shows the band and up
// to four of the five toggle buttons (index 0 to 4) that set its options,
// and the interlocks between them: button 3 of a row pressed disables its
// button 0, button 4 its button 1; a row unchecked releases and disables
// its button 2; the detail row's buttons 3 and 4 follow the group headers
// and footers that are shown. The page loads the sheet's settings, the
// window shows the states and passes the clicks, and the page's Apply
// writes them back.
//
// User-interface thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The settings the list frame's sheet keeps for its bands.
struct ListLayoutSettings {
    struct GroupEntry {
        std::string name;
        bool bShown = false;
        bool bButton0 = false;  // header: button 0, footer: button 1
        bool bButton2 = false;  // headers only
    };
    bool bFirstShown = false, bFirstButton1 = false, bFirstButton2 = false;
    bool bSecondShown = false;
    bool bDetailShown = false, bDetailButton0 = false, bDetailButton1 = false, bDetailButton3 = false,
         bDetailButton4 = false;
    bool bLastShown = false, bLastButton0 = false;
    std::vector<GroupEntry> headers;
    std::vector<GroupEntry> footers;
};

class ListLayoutRow {
public:
    enum class Kind { First, Second, GroupHeader, Detail, GroupFooter, Last };
    struct Button {
        int nIndex;
        bool bPressed = false;
        bool bEnabled = false;
    };
    ListLayoutRow(Kind kind, std::string name, std::vector<int> indices, int nIndent);

    Kind GetKind() const { return m_kind; }
    const std::string& Name() const { return m_name; }
    int Indent() const { return m_nIndent; }
    const std::vector<Button>& Buttons() const { return m_buttons; }
    bool IsChecked() const { return m_bChecked; }
    void SetChecked(bool bChecked) { m_bChecked = bChecked; }
    bool HasButton(int nIndex) const { return Find(nIndex) != nullptr; }
    // A row without a button of the index answers false and ignores it.
    bool IsButtonPressed(int nIndex) const;
    bool IsButtonEnabled(int nIndex) const;
    void SetButtonPressed(int nIndex, bool bPressed);
    void SetButtonEnabled(int nIndex, bool bEnabled);
    // With false a button 2 is released and disabled; every other button
    // is enabled whatever the argument.
    void EnableButtons(bool bOn);

private:
    const Button* Find(int nIndex) const;
    Button* Find(int nIndex);

    Kind m_kind;
    std::string m_name;
    std::vector<Button> m_buttons;
    int m_nIndent;
    bool m_bChecked = false;
};

class ListLayoutEditor {
public:
    // The rows for the settings, shown with their checked states and the
    // interlocks applied. The group choice of the page is refilled through
    // refillGroupChoice whenever a button 0 or 1 changes.
    explicit ListLayoutEditor(const ListLayoutSettings& settings, std::function<void()> refillGroupChoice = {});

    const std::vector<ListLayoutRow>& Rows() const { return m_rows; }
    ListLayoutRow& Row(size_t n) { return m_rows[n]; }
    ListLayoutRow& DetailRow() { return m_rows[m_nDetail]; }
    // The width of the right-hand area that starts the buttons: 25, or 43
    // with more than three group headers (room for the scroll bar).
    int RightAreaWidth() const { return m_nRightArea; }

    // The user's clicks on a row: its check box, or its button.
    void OnCheckBox(size_t nRow, bool bChecked);
    void OnButton(size_t nRow, int nIndex);

    // The rows' states into the settings.
    void ApplySettings(ListLayoutSettings& settings) const;

private:
    bool UpdateDetailButtons();
    void UpdateEndRows();
    void UpdateDetailRow();
    void OnRowChecked();
    void OnBreakButton();
    void OnRepeatButton();
    bool AnyChecked(ListLayoutRow::Kind kind, int nPressedButton) const;

    std::vector<ListLayoutRow> m_rows;
    size_t m_nDetail = 0;
    int m_nRightArea = 25;
    std::function<void()> m_refillGroupChoice;
};
