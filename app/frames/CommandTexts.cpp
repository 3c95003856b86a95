/*
 * Finds a command's text in two steps, from command number to text id in a fixed table and from
 * text id to string, and cuts the string at its first line feed into prompt and tip. Menu items
 * carry program ids instead, so a second map, built once from the same table, leads from a program
 * id back to a command number. Setting the prompts of a menu bar walks its menus and submenus and
 * asks that map for each item. The table's order matters, because the first of several commands
 * that run one item gives it its prompt.
 */
#include "CommandTexts.h"

#include <wx/menu.h>

#include <map>

#include "ButtonCommands.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace {

// One row of the table. nTextId must not be 0, since 0 is CommandTextId's answer for a command
// without a text.
struct CommandText {
    UINT nCommand;
    UINT nTextId;
};

// The order counts twice: CommandTextId stops at the first row with a number, and
// ProgramCommandPrompt keeps the first row that leads to a menu item. Moving a row can therefore
// change the prompt an item shows, and a second row for the same number would have no effect.
const CommandText kTexts[] = {
    {41084, IDS_COMMAND_TEXT_41084},
    {57600, IDS_COMMAND_TEXT_57600},
    {57601, IDS_COMMAND_TEXT_57601},
    {41038, IDS_COMMAND_TEXT_41038},
    {57603, IDS_COMMAND_TEXT_57603},
    {57604, IDS_COMMAND_TEXT_57604},
    {57602, IDS_COMMAND_TEXT_57602},
    {41083, IDS_COMMAND_TEXT_41083},
    {57607, IDS_COMMAND_TEXT_57607},
    {57609, IDS_COMMAND_TEXT_57609},
    {57606, IDS_COMMAND_TEXT_57606},
    {57635, IDS_COMMAND_TEXT_57635},
    {57634, IDS_COMMAND_TEXT_57634},
    {57637, IDS_COMMAND_TEXT_57637},
    {57636, IDS_COMMAND_TEXT_57636},
    {57643, IDS_COMMAND_TEXT_57643},
    {57644, IDS_COMMAND_TEXT_57644},
    {41012, IDS_COMMAND_TEXT_41012},
    {39932, IDS_COMMAND_TEXT_39932},
    {40011, IDS_COMMAND_TEXT_40011},
    {59393, IDS_COMMAND_TEXT_59393},
    {40015, IDS_COMMAND_TEXT_40015},
    {41031, IDS_COMMAND_TEXT_41031},
    {41064, IDS_COMMAND_TEXT_41064},
    {41069, IDS_COMMAND_TEXT_41069},
    {41082, IDS_COMMAND_TEXT_41082},
    {41070, IDS_COMMAND_TEXT_41070},
    {40021, IDS_COMMAND_TEXT_40021},
    {40020, IDS_COMMAND_TEXT_40020},
    {40012, IDS_COMMAND_TEXT_40012},
    {41013, IDS_COMMAND_TEXT_41013},
    {41015, IDS_COMMAND_TEXT_41015},
    {41017, IDS_COMMAND_TEXT_41017},
    {41018, IDS_COMMAND_TEXT_41018},
    {41019, IDS_COMMAND_TEXT_41019},
    {41020, IDS_COMMAND_TEXT_41020},
    {41052, IDS_COMMAND_TEXT_41052},
    {40027, IDS_COMMAND_TEXT_40027},
    {41033, IDS_COMMAND_TEXT_41033},
    {41034, IDS_COMMAND_TEXT_41034},
    {40604, IDS_COMMAND_TEXT_40604},
    {41051, IDS_COMMAND_TEXT_41051},
    {41000, IDS_COMMAND_TEXT_41000},
    {41001, IDS_COMMAND_TEXT_41001},
    {41002, IDS_COMMAND_TEXT_41002},
    {41021, IDS_COMMAND_TEXT_41021},
    {41022, IDS_COMMAND_TEXT_41022},
    {41023, IDS_COMMAND_TEXT_41023},
    {41024, IDS_COMMAND_TEXT_41024},
    {41071, IDS_COMMAND_TEXT_41071},
    {41025, IDS_COMMAND_TEXT_41025},
    {41040, IDS_COMMAND_TEXT_41040},
    {41029, IDS_COMMAND_TEXT_41029},
    {41004, IDS_COMMAND_TEXT_41004},
    {40026, IDS_COMMAND_TEXT_40026},
    {40025, IDS_COMMAND_TEXT_40025},
    {40023, IDS_COMMAND_TEXT_40023},
    {40024, IDS_COMMAND_TEXT_40024},
    {41003, IDS_COMMAND_TEXT_41003},
    {39921, IDS_COMMAND_TEXT_39921},
    {41081, IDS_COMMAND_TEXT_41081},
    {41079, IDS_COMMAND_TEXT_41079},
    {41080, IDS_COMMAND_TEXT_41080},
    {41005, IDS_COMMAND_TEXT_41005},
    {41026, IDS_COMMAND_TEXT_41026},
    {41006, IDS_COMMAND_TEXT_41006},
    {41010, IDS_COMMAND_TEXT_41010},
    {119, IDS_COMMAND_TEXT_119},
    {121, IDS_COMMAND_TEXT_121},
    {120, IDS_COMMAND_TEXT_120},
    {39950, IDS_COMMAND_TEXT_39950},
    {40008, IDS_COMMAND_TEXT_40008},
    {41043, IDS_COMMAND_TEXT_41043},
    {41044, IDS_COMMAND_TEXT_41044},
    {41045, IDS_COMMAND_TEXT_41045},
    {41046, IDS_COMMAND_TEXT_41046},
    {41042, IDS_COMMAND_TEXT_41042},
    {41039, IDS_COMMAND_TEXT_41039},
    {41036, IDS_COMMAND_TEXT_41036},
    {39974, IDS_COMMAND_TEXT_39974},
    {41007, IDS_COMMAND_TEXT_41007},
    {41030, IDS_COMMAND_TEXT_41030},
    {41032, IDS_COMMAND_TEXT_41032},
    {39971, IDS_COMMAND_TEXT_39971},
    {39966, IDS_COMMAND_TEXT_39966},
    {39967, IDS_COMMAND_TEXT_39967},
    {40607, IDS_COMMAND_TEXT_40607},
    {40608, IDS_COMMAND_TEXT_40608},
    {41072, IDS_COMMAND_TEXT_41072},
    {41041, IDS_COMMAND_TEXT_41041},
    {39979, IDS_COMMAND_TEXT_39979},
    {296, IDS_COMMAND_TEXT_296},
    {315, IDS_COMMAND_TEXT_315},
    {39990, IDS_COMMAND_TEXT_39990},
    {39992, IDS_COMMAND_TEXT_39992},
    {39984, IDS_COMMAND_TEXT_39984},
    {39988, IDS_COMMAND_TEXT_39988},
    {39991, IDS_COMMAND_TEXT_39991},
    {39985, IDS_COMMAND_TEXT_39985},
    {39980, IDS_COMMAND_TEXT_39980},
    {39981, IDS_COMMAND_TEXT_39981},
    {39983, IDS_COMMAND_TEXT_39983},
    {39986, IDS_COMMAND_TEXT_39986},
    {39987, IDS_COMMAND_TEXT_39987},
    {41027, IDS_COMMAND_TEXT_41027},
    {41028, IDS_COMMAND_TEXT_41028},
    {40028, IDS_COMMAND_TEXT_40028},
    {39993, IDS_COMMAND_TEXT_39993},
    {57664, IDS_COMMAND_TEXT_57664},
    {57669, IDS_COMMAND_TEXT_57669},
    {57666, IDS_COMMAND_TEXT_57666},
    {40002, IDS_COMMAND_TEXT_40002},
    {40000, IDS_COMMAND_TEXT_40000},
    {40005, IDS_COMMAND_TEXT_40005},
    {40006, IDS_COMMAND_TEXT_40006},
    {39940, IDS_COMMAND_TEXT_39940},
    {40004, IDS_COMMAND_TEXT_40004},
    {41074, IDS_COMMAND_TEXT_41074},
    {41035, IDS_COMMAND_TEXT_41035},
    {40082, IDS_COMMAND_TEXT_40082},
    {41047, IDS_COMMAND_TEXT_41047},
    {41009, IDS_COMMAND_TEXT_41009},
    {41011, IDS_COMMAND_TEXT_41011},
    {41055, IDS_COMMAND_TEXT_41055},
    {41056, IDS_COMMAND_TEXT_41056},
    {41057, IDS_COMMAND_TEXT_41057},
    {41058, IDS_COMMAND_TEXT_41058},
    {41061, IDS_COMMAND_TEXT_41061},
    {41059, IDS_COMMAND_TEXT_41059},
    {41063, IDS_COMMAND_TEXT_41063},
    {41066, IDS_COMMAND_TEXT_41066},
    {41065, IDS_COMMAND_TEXT_41065},
    {41067, IDS_COMMAND_TEXT_41067},
    {41008, IDS_COMMAND_TEXT_41008},
    {41062, IDS_COMMAND_TEXT_41062},
    {41060, IDS_COMMAND_TEXT_41060},
    {41048, IDS_COMMAND_TEXT_41048},
    {41037, IDS_COMMAND_TEXT_41037},
    {41050, IDS_COMMAND_TEXT_41050},
    {41076, IDS_COMMAND_TEXT_41076},
    {41077, IDS_COMMAND_TEXT_41077},
    {41078, IDS_COMMAND_TEXT_41078},
    {39910, IDS_COMMAND_TEXT_39910},
    {40050, IDS_COMMAND_TEXT_40050},
    {57667, IDS_COMMAND_TEXT_57667},
    {57668, IDS_COMMAND_TEXT_57668},
    {39939, IDS_COMMAND_TEXT_39939},
    {57857, IDS_COMMAND_TEXT_57857},
};

// Both halves come from one string. With "Opens a report\nOpen" the line feed is at 14, so the
// prompt is the 14 characters before it and the tip is "Open" from 15 on. A command without a text
// gives "" for both.
std::string Part(UINT nCommand, bool bTip) {
    const UINT nTextId = CommandTextId(nCommand);
    if (nTextId == 0) return {};
    const std::string text = ZelGetString(nTextId);
    const std::size_t nBreak = text.find('\n');
    // A text without a line feed is all prompt: the tip is empty and does not repeat it.
    if (nBreak == std::string::npos) return bTip ? std::string() : text;
    // Only the first line feed divides, so a further one stays in the tip. When the line feed is
    // the last character, nBreak + 1 equals the length, which substr accepts and answers with "".
    return bTip ? text.substr(nBreak + 1) : text.substr(0, nBreak);
}

// Goes down into submenus to any depth. An item that opens a submenu gets no prompt itself; only
// the items inside it do.
void SetPrompts(wxMenu& menu) {
    for (wxMenuItem* pItem : menu.GetMenuItems()) {
        if (pItem->IsSubMenu()) {
            SetPrompts(*pItem->GetSubMenu());
            continue;
        }
        const std::string prompt = ProgramCommandPrompt(pItem->GetId());
        // An item without a prompt keeps the help text it already had instead of having it
        // cleared.
        if (!prompt.empty()) pItem->SetHelp(wxString::FromUTF8(prompt));
    }
}

}  // namespace

// A linear search that answers the first match. It is also how Part learns that a command has no
// text.
UINT CommandTextId(UINT nCommand) {
    for (const CommandText& entry : kTexts)
        if (entry.nCommand == nCommand) return entry.nTextId;
    return 0;
}

std::string CommandPrompt(UINT nCommand) { return Part(nCommand, false); }
std::string CommandTip(UINT nCommand) { return Part(nCommand, true); }

// Works from the menu id back to a command number and then reads the text as for a button, so an
// item and the button that runs it show the same prompt when that button's row comes first.
std::string ProgramCommandPrompt(int nMenuId) {
    // The first command number that runs the item names it.
    static const std::map<int, UINT> byProgram = [] {
        // Filled on the first call and kept for the rest of the run, so a later change in what
        // ProgramCommandOfButton answers would not be seen. It holds numbers and not texts, so the
        // string itself is fetched at each call.
        std::map<int, UINT> map;
        for (const CommandText& entry : kTexts) {
            const int nProgram = ProgramCommandOfButton(entry.nCommand);
            // A command that runs no program item answers 0 and is left out. emplace does not
            // replace an existing key: were 57635 and 57634 to run the same item, 57635 would keep
            // it, as its row stands earlier. Assigning with map[nProgram] would let the last row
            // win instead.
            if (nProgram != 0) map.emplace(nProgram, entry.nCommand);
        }
        return map;
    }();
    const auto found = byProgram.find(nMenuId);
    return found != byProgram.end() ? CommandPrompt(found->second) : std::string();
}

// Reaches the items the menus hold at the time of the call. Items appended afterwards have no
// prompt until it is called again, so the menus should be complete first.
void SetMenuPrompts(wxMenuBar& bar) {
    for (size_t n = 0; n < bar.GetMenuCount(); ++n) SetPrompts(*bar.GetMenu(n));
}
