// The tool-bar customisation dialog without its windows: the button
// categories and the list of one category's buttons with their texts, the
// bar list with its selection and check marks, new, reset and deleted bars,
// and the process-wide flag that is set while the dialog is open (the main
// window ignores its commands meanwhile and the bars give their buttons to
// drags).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "CString.h"
#include "services/toolbars/ToolBarSet.h"

namespace toolbars {

// The command that stands for a separator in the categories.
constexpr UINT kCategorySeparator = 41048;

struct ButtonCategory {
    UINT nNameId;
    std::vector<UINT> commands;
};
// The ten categories in list order; the last holds every button.
std::span<const ButtonCategory> ButtonCategories();

// The text of a button: its status prompt, a line feed and its tool tip;
// 0 for a command without one.
UINT ButtonTextIdOf(UINT nCommand);

// A button of the list: its data (the image index, or a list code for the
// boxes, the menu buttons and the separator), its command and its tip.
struct ButtonListItem {
    int nData;
    UINT nCommand;
    CString tip;
};
// The buttons of a category that have a picture and a text; empty for a
// row outside the table.
std::vector<ButtonListItem> ButtonListOf(size_t nCategory);
// The command of an item's data; 0 for data that names none.
UINT CommandOfListData(int nData);
// The prompt a selected button shows (the text before its line feed);
// empty without one.
CString ButtonPromptOf(int nData);

// Set while a customisation dialog is open.
void SetCustomizingToolBars(bool bOn);
bool IsCustomizingToolBars();

// The dock choices of the new-bar dialog, in radio order.
DockSide DockSideOfChoice(int nChoice);

class ToolBarCustomizer {
public:
    explicit ToolBarCustomizer(ToolBarSet& set);

    struct BarItem {
        std::string name;
        UINT nBarId;
        bool bChecked;
    };
    std::vector<BarItem> BarList() const;
    // The selected bar's index in the set; -1 when none.
    int Selected() const { return m_nSelected; }
    void Select(int nIndex);
    bool IsSelectedBuiltIn() const;
    // The show/hide button's text: hide while the selected bar is shown.
    UINT ShowButtonTextId() const;

    // Shows or hides a bar (the check of its item).
    void SetShown(int nIndex, bool bShown);
    void ToggleSelected();

    enum class NewBar { Made, EmptyName, NameTaken };
    // Refuses an empty name or one a bar carries (letter case ignored) with
    // its message; otherwise the new bar is appended and selected.
    NewBar AddBar(const std::string& name, int nDockChoice);
    bool ResetSelected();
    // The bar before the deleted one (or the first) is selected after.
    bool DeleteSelected();

private:
    ToolBarSet& m_set;
    int m_nSelected = -1;
};

}  // namespace toolbars
