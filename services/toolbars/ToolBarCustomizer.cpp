/*
 * This is the logic behind customizing the tool bars: which buttons each category offers, and the
 * list of bars with its selection. Fixed tables map commands to categories, texts and list codes;
 * ButtonListOf joins them into the rows of a list, and CommandOfListData leads from a row's number
 * back to its command. ToolBarCustomizer works directly on the ToolBarSet it was given, so its
 * changes take effect there at once. Its selection is an index into the set's bars, or -1 when
 * there are none.
 */
#include "services/toolbars/ToolBarCustomizer.h"

#include <algorithm>

#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace toolbars {

namespace {

// A short name to keep the tables below readable.
constexpr UINT S = kCategorySeparator;

// The list codes of the boxes, the menu buttons and the separator.
struct ListCode {
    UINT nCommand;
    int nCode;
};
// The codes share one number range with the indexes of the image table, and CommandOfListData
// looks here first. An image index equal to one of these codes could not be reached.
constexpr ListCode kListCodes[] = {{120, 500}, {119, 501}, {121, 502}, {296, 503}, {315, 504}, {S, 33995}};

// Built at the first call and kept until the program ends, so the span handed out by
// ButtonCategories stays valid. The order of the commands is the order of the rows shown.
const std::vector<ButtonCategory>& Categories() {
    static const std::vector<ButtonCategory> categories = {
        {IDS_TBCUST_CATEGORY_FILE, {41084, 57601, 41038, 57602, 41083, 57609}},
        {IDS_TBCUST_CATEGORY_EDIT, {57635, 57634, 57637, 57636, 57643, 57644, 41012, 39932}},
        {IDS_TBCUST_CATEGORY_VIEW, {40011, 59393, 40015, 41031, 40021, 40020, 41069, 41082, 41070, 41064, 40012}},
        {IDS_TBCUST_CATEGORY_INSERT, {41013, 41015, 41017, 41018, 41019, 41020, 41052, 40027, 41033, 41034, 40604, 41051}},
        {IDS_TBCUST_CATEGORY_FORMAT,
         {41000, 41001, 41002, 41021, 41022, 41023, 41024, 41071, 41025, 41040, 41029, 41004, 40026, 40025, 40023, 40024, 41003,
          39921, 41081, 41079, 41080, 41005, 41026, 41006, 41010, 119, 121, 120, 39950, 40008, 41043, 41044, 41045, 41046}},
        {IDS_TBCUST_CATEGORY_QUERY,
         {41042, 41039, 41036, 39974, 41007, 41030, 41032, 39971, 39966, 39967, 41072, 41041, 40607, 40608, 39979, 296,
          315}},
        {IDS_TBCUST_CATEGORY_CATALOG,
         {39990, 39992, 39984, 39988, 39991, 39985, 39980, 39981, 39983, 39986, 39987, 41027, 41028, 40028, 39993}},
        {IDS_TBCUST_CATEGORY_TOOLS, {57664, 57669, 57666, 40002, 40000, 40005, 39940, 40004, 41074, 41035, 40082, 41047}},
        {IDS_TBCUST_CATEGORY_ARRANGE,
         {41009, 41011, 41055, 41056, 41057, 41058, 41061, 41059, 41063, 41066, 41065, 41067, 41008, 41062, 41060}},
        // Every button of the others and the separator.
        {IDS_TBCUST_CATEGORY_ALL,
         {
          41084, 57601, 41038, 57635, 57634, 57637, 41083, 57664, 57669, 41000, 41001, 41002, 41021, 41022, 41023,
          41009, 41042, 57666, 41011, 57602, 41024, 41071, 39990, 41055, 41025, 39992, 41040, 39984, 39988, 40011,
          41056, 119, 121, 120, 41039, 41036, 39991, 41057, 41058, 41061, 39985, 41059, 39974, 41029, 59393, 57609,
          57636, 39980, 40015, 41007, 41030, 41031, 41004, 41063, 41065, 41066, 41067, 57643, 39981, 41012, 41013,
          57644, 41015, 41017, 41018, 41019, 41020, 41052, 40021, 40020, 40026, 40025, 40027, 41033, 41034, 41032,
          39983, 39986, 40002, 40000, 40005, 39987, 41027, 41028, 40028, 39971, 39967, 40023, 40024, 41069, 41082,
          41070, 41064, 41003, 40012, 39921, 41008, 41062, 39940, 41072, 39993, 40004, 41081, 41079, 41080, 41074,
          39932, 41005, 41035, 41026, 41006, 41010, 41041, 39950, 41043, 41044, 41045, 41046, 40604, 41051, 40008,
          41060, 40082, 41047, 39979, 39966, 40607, 40608, S, 296, 315}},
    };
    return categories;
}

// The buttons with a text: the commands the program offers, the boxes, the
// menu buttons, the separator and the new-launch-item button. Others are
// left out of the list until they have a text.
struct ButtonText {
    UINT nCommand;
    UINT nTextId;
};
// A command missing here has no prompt and no tip, and ButtonListOf drops it even when a category
// names it.
constexpr ButtonText kButtonTexts[] = {
    {41084, IDS_TBCUST_BUTTON_REPORT_NEW}, {57601, IDS_TBCUST_BUTTON_OPEN},
    {57602, IDS_TBCUST_BUTTON_CLOSE},      {41038, IDS_TBCUST_BUTTON_SAVE},
    {57609, IDS_TBCUST_BUTTON_PREVIEW},    {57643, IDS_TBCUST_BUTTON_UNDO},
    {57644, IDS_TBCUST_BUTTON_REDO},       {40011, IDS_TBCUST_BUTTON_RULERS},
    {39940, IDS_TBCUST_BUTTON_SNAP},       {57666, IDS_TBCUST_BUTTON_HELP},
    {57664, IDS_TBCUST_BUTTON_ABOUT},      {119, IDS_TBCUST_BUTTON_FONT_FACE},
    {120, IDS_TBCUST_BUTTON_FONT_SIZE},    {121, IDS_TBCUST_BUTTON_COLOUR},
    {296, IDS_TBCUST_BUTTON_FILTER},       {315, IDS_TBCUST_BUTTON_DRILL},
    {S, IDS_TBCUST_BUTTON_SEPARATOR},      {kNewLaunchItemCommand, IDS_TBCUST_BUTTON_LAUNCH},
    {39966, IDS_COMMAND_TEXT_39966},       {40607, IDS_COMMAND_TEXT_40607},
    {40608, IDS_COMMAND_TEXT_40608},       {41041, IDS_COMMAND_TEXT_41041},
};

// One flag for the whole program, not one for each customizer.
bool g_bCustomizing = false;

bool SameNoCase(const std::string& a, const std::string& b) { return CString(a.c_str()).CompareNoCase(b.c_str()) == 0; }

}  // namespace

std::span<const ButtonCategory> ButtonCategories() { return Categories(); }

// 0 means the command has no text.
UINT ButtonTextIdOf(UINT nCommand) {
    for (const ButtonText& row : kButtonTexts)
        if (row.nCommand == nCommand) return row.nTextId;
    return 0;
}

// Undoes the numbering of ButtonListOf: 500 gives command 120 from the codes, while a small number
// such as 3 is a place in the image table. A negative number or one past the table's end gives 0.
UINT CommandOfListData(int nData) {
    for (const ListCode& code : kListCodes)
        if (code.nCode == nData) return code.nCommand;
    const auto images = ImageTable();
    return nData >= 0 && static_cast<size_t>(nData) < images.size() ? images[static_cast<size_t>(nData)] : 0;
}

namespace {

// The part of a button's text before (prompt) or after (tip) its first line
// feed; empty without one.
CString TextPart(UINT nCommand, bool bTip) {
    const UINT nTextId = ButtonTextIdOf(nCommand);
    if (nTextId == 0) return CString();
    const std::string text = ZelGetString(nTextId);
    const size_t feed = text.find('\n');
    // A text without a line feed counts as having neither part, so its button gets no tip and
    // stays out of the list.
    if (feed == std::string::npos) return CString();
    // "Opens a file\nOpen" would give the prompt "Opens a file" and the tip "Open".
    return CString((bTip ? text.substr(feed + 1) : text.substr(0, feed)).c_str());
}

}  // namespace

CString ButtonPromptOf(int nData) { return TextPart(CommandOfListData(nData), false); }

std::vector<ButtonListItem> ButtonListOf(size_t nCategory) {
    std::vector<ButtonListItem> items;
    const auto categories = ButtonCategories();
    if (nCategory >= categories.size()) return items;
    for (UINT command : categories[nCategory].commands) {
        // The list codes go before the images, as in CommandOfListData, so that both directions
        // agree.
        int nData = -1;
        for (const ListCode& code : kListCodes)
            if (code.nCommand == command) nData = code.nCode;
        if (nData < 0) nData = FindImageIndex(command);
        // Neither a code nor an image: there would be no number to find the command by again.
        if (nData < 0) continue;
        CString tip = TextPart(command, true);
        if (tip.IsEmpty()) continue;
        items.push_back({nData, command, tip});
    }
    return items;
}

void SetCustomizingToolBars(bool bOn) { g_bCustomizing = bOn; }
bool IsCustomizingToolBars() { return g_bCustomizing; }

// Choice 2 and every number outside 0 to 4 give a floating bar.
DockSide DockSideOfChoice(int nChoice) {
    switch (nChoice) {
    case 0: return kDockLeft;
    case 1: return kDockTop;
    case 3: return kDockRight;
    case 4: return kDockBottom;
    default: return kFloating;
    }
}

// Keeps a reference to the set, which has to outlive the customizer, and starts on the first bar.
ToolBarCustomizer::ToolBarCustomizer(ToolBarSet& set) : m_set(set) { Select(0); }

// The rows are a copy; after a change to the bars the list has to be fetched again.
std::vector<ToolBarCustomizer::BarItem> ToolBarCustomizer::BarList() const {
    std::vector<BarItem> items;
    for (const ToolBar& bar : m_set.Bars()) items.push_back({bar.name, bar.nId, bar.bVisible});
    return items;
}

void ToolBarCustomizer::Select(int nIndex) {
    const int count = static_cast<int>(m_set.Bars().size());
    // An empty set is handled apart, because clamp needs an upper limit that is not below the
    // lower one. With three bars, 7 becomes 2 and -1 becomes 0.
    m_nSelected = count == 0 ? -1 : std::clamp(nIndex, 0, count - 1);
}

bool ToolBarCustomizer::IsSelectedBuiltIn() const {
    return m_nSelected >= 0 && m_set.FindBuiltInBar(m_set.Bars()[static_cast<size_t>(m_nSelected)]) >= 0;
}

// The button names what a press will do: a visible bar gives the hide text, while a hidden one or
// no selection gives the show text.
UINT ToolBarCustomizer::ShowButtonTextId() const {
    const bool shown = m_nSelected >= 0 && m_set.Bars()[static_cast<size_t>(m_nSelected)].bVisible;
    return shown ? IDS_TBCUST_HIDE : IDS_TBCUST_SHOW;
}

void ToolBarCustomizer::SetShown(int nIndex, bool bShown) {
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_set.Bars().size()) return;
    m_set.Bars()[static_cast<size_t>(nIndex)].bVisible = bShown;
}

void ToolBarCustomizer::ToggleSelected() {
    if (m_nSelected < 0) return;
    SetShown(m_nSelected, !m_set.Bars()[static_cast<size_t>(m_nSelected)].bVisible);
}

// The name is checked before anything is created, so a refused name leaves the set and the
// selection as they were. The user has already been told why when the result comes back.
ToolBarCustomizer::NewBar ToolBarCustomizer::AddBar(const std::string& name, int nDockChoice) {
    if (name.empty()) {
        ZelMessageBoxById(IDS_TBCUST_NAME_EMPTY, MB_ICONINFORMATION, name.c_str());
        return NewBar::EmptyName;
    }
    for (const ToolBar& bar : m_set.Bars()) {
        // Names that differ only in case count as the same, so "Main" is refused next to "main".
        if (SameNoCase(bar.name, name)) {
            ZelMessageBoxById(IDS_TBCUST_NAME_TAKEN, MB_ICONINFORMATION, name.c_str());
            return NewBar::NameTaken;
        }
    }
    ToolBar& bar = m_set.CreateNewBar(name, DockSideOfChoice(nDockChoice));
    // A new bar shows its tips whatever the dialog's check box says.
    bar.nGroupFlags |= kGroupToolTips;
    // Selects the last bar, which relies on CreateNewBar adding at the end; the count is taken
    // after the call for that reason.
    m_nSelected = static_cast<int>(m_set.Bars().size()) - 1;
    return NewBar::Made;
}

// False without a selection; whether the bar can be reset is left to the set.
bool ToolBarCustomizer::ResetSelected() { return m_nSelected >= 0 && m_set.ResetBuiltInBar(static_cast<size_t>(m_nSelected)); }

bool ToolBarCustomizer::DeleteSelected() {
    // When the set refuses, the selection stays on the bar.
    if (m_nSelected < 0 || !m_set.DeleteBar(static_cast<size_t>(m_nSelected))) return false;
    // The bar before the deleted one is selected next. After deleting the first, Select(-1) is
    // clamped to the new first bar, or gives -1 when none is left.
    Select(m_nSelected - 1);
    return true;
}

}  // namespace toolbars
