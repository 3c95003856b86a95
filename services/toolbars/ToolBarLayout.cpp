/*
 * Turns a ToolBarSet into INI sections and back. Saving clears the bar, state and tool-item
 * sections before it fills them, so keys of deleted bars and items do not linger. Loading takes
 * the bars in the order the file lists their keys and falls back to the built-in ones when none
 * can be read. Its steps depend on one another: the tool-tips setting goes in before the bars,
 * whose flags are made from it, and the launch items come after them, because a bar drops a launch
 * button that already has an item in the set.
 */
#include "services/toolbars/ToolBarLayout.h"

#include <cstdlib>
#include <vector>

#include "ZelProfile.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace toolbars {

namespace {

// The parts of a bar-list value are split at "," and ";" by every reader.
constexpr char kPartSeparator = ',';
constexpr char kButtonsSeparator = ';';
constexpr DWORD kValueLimit = 520;

// The two bits of each code belong to no other side, which lets SideOfDockCode test one side at a
// time. The value is stored in decimal: a bar docked at the top gives 10240, a floating one 0.
int DockCode(const ToolBar& bar) {
    switch (bar.side) {
    case kDockTop: return 0x2800;
    case kDockBottom: return 0x8200;
    case kDockLeft: return 0x1400;
    case kDockRight: return 0x4100;
    default: return 0;
    }
}

// Either bit of a pair is enough, so 0x0800 alone still reads as top. A code with none of the
// bits, such as the 0 that atoi makes of plain text, floats.
DockSide SideOfDockCode(int nCode) {
    if (nCode & 0x2800) return kDockTop;
    if (nCode & 0x8200) return kDockBottom;
    if (nCode & 0x1400) return kDockLeft;
    if (nCode & 0x4100) return kDockRight;
    return kFloating;
}

// The buffer is zero-filled and one byte longer than the size passed on, so the text ends in a
// null even if the call fills all kValueLimit bytes. The default is empty, which is why the
// callers take an empty result for a missing key.
std::string ReadString(const char* section, const char* key, const std::string& file) {
    std::vector<char> buffer(kValueLimit + 1);
    ZelGetPrivateProfileString(section, key, "", buffer.data(), kValueLimit, file.c_str());
    return buffer.data();
}

// Splits off the text up to the first separator; false when nothing is left
// to split.
bool SplitOff(std::string& rest, char separator, std::string& part) {
    if (rest.empty()) return false;
    // Without a separator the part takes the whole text and the rest becomes empty. A separator at
    // the very end yields no further part: "5," gives "5" and then false, while "5,,6" has an
    // empty part in the middle.
    const size_t at = rest.find(separator);
    part = rest.substr(0, at);
    rest = at == std::string::npos ? std::string() : rest.substr(at + 1);
    return true;
}

// With a null key name the profile call returns the names of the section's keys one after the
// other, each with its own null.
std::vector<std::string> KeysOf(const char* section, const std::string& file) {
    std::vector<char> buffer(32768);
    const DWORD n = ZelGetPrivateProfileString(section, nullptr, "", buffer.data(), static_cast<DWORD>(buffer.size()),
                                               file.c_str());
    std::vector<std::string> keys;
    for (DWORD at = 0; at < n && buffer[at] != '\0';) {
        keys.emplace_back(&buffer[at]);
        // Steps over the name and its null: the names "A" and "BC" start at 0 and 2, and the loop
        // ends at 5.
        at += static_cast<DWORD>(keys.back().size()) + 1;
    }
    return keys;
}

std::string Trimmed(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    const size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// A target that holds the part separator, or starts with a quote, is kept
// in double quotes so that it reads back whole.
std::string QuotedTarget(const std::string& target) {
    // SplitTarget looks for a quote at the first character alone, so quotes further in need no
    // care unless a comma forces the quoting.
    if (target.find(',') == std::string::npos && (target.empty() || target.front() != '"')) return target;
    std::string quoted = "\"";
    // Inner quotes are doubled: the target "x" /p is written as """x"" /p".
    for (char c : target) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// The target at the head of a tool-item value; the rest starts after its
// separator.
std::string SplitTarget(std::string& rest) {
    if (rest.empty() || rest.front() != '"') {
        std::string target;
        SplitOff(rest, ',', target);
        return target;
    }
    std::string target;
    size_t at = 1;
    for (; at < rest.size(); ++at) {
        // A doubled quote stands for one quote of the target; a single one closes it. In
        // "a,b",text,icon,1 the target is a,b with its comma.
        if (rest[at] == '"') {
            if (at + 1 < rest.size() && rest[at + 1] == '"') {
                target += '"';
                ++at;
                continue;
            }
            break;
        }
        target += rest[at];
    }
    // One comma after the closing quote goes too, which leaves text,icon,1 in that example. If the
    // closing quote is absent, the loop has used up the text and the rest is empty.
    rest = at + 1 < rest.size() ? rest.substr(at + 1) : std::string();
    if (!rest.empty() && rest.front() == ',') rest.erase(0, 1);
    return target;
}

// Keys count from 1: kFirstLaunchCommand gets the prefix followed by 1. Saving and loading share
// this function, so items already stored are found only as long as the numbering stays.
std::string ToolItemKey(UINT nCommand) {
    return std::string(ZelGetString(IDS_KEY_TOOL_ITEM_PREFIX)) + std::to_string(nCommand - (kFirstLaunchCommand - 1));
}

}  // namespace

// A visible bar docked at the top with a separator and command 57601 gives "10240,0,1,0,0,0;0,5".
// A docked bar stores 0,0 for its position, whatever floatAt holds.
std::string DescribeBarListEntry(const ToolBar& bar) {
    const bool floating = bar.side == kFloating;
    std::string value = std::to_string(DockCode(bar)) + ",0," + (bar.bVisible ? "1" : "0") + "," +
                        std::to_string(floating ? bar.floatAt.x : 0) + "," +
                        std::to_string(floating ? bar.floatAt.y : 0) + ",0" + kButtonsSeparator;
    bool first = true;
    for (UINT command : bar.buttons) {
        const int code = ButtonCode(command);
        // A command without a code is left out. The comma therefore depends on what was written
        // and not on the loop position: an empty part would read back as code 0, a separator.
        if (code < 0) continue;
        if (!first) value += kPartSeparator;
        value += std::to_string(code);
        first = false;
    }
    return value;
}

// Changes the set as well as the bar, since launch buttons get an item here. When it returns
// false, neither has been touched.
bool ReadBarListEntry(const std::string& value, ToolBarSet& set, ToolBar& bar) {
    std::string rest = value, dock, second, visible, left, top, sixth;
    if (!SplitOff(rest, kPartSeparator, dock) || !SplitOff(rest, kPartSeparator, second) ||
        !SplitOff(rest, kPartSeparator, visible) || !SplitOff(rest, kPartSeparator, left))
        return false;
    // Needs no check: if this value is absent, the rest is empty and the next split fails.
    SplitOff(rest, kPartSeparator, top);
    // The sixth value ends at the semicolon, which leaves the button codes in rest. Six values
    // without a semicolon also pass and make a bar without codes.
    if (!SplitOff(rest, kButtonsSeparator, sixth)) return false;
    const bool shown = std::atoi(visible.c_str()) != 0;
    bar.nGroupFlags = (shown ? 0 : kGroupHidden) | (set.ShowToolTips() ? kGroupToolTips : 0);
    bar.bVisible = shown;
    bar.side = SideOfDockCode(std::atoi(dock.c_str()));
    bar.floatAt = ScreenPoint{std::atoi(left.c_str()), std::atoi(top.c_str())};
    bar.buttons.clear();
    std::string code;
    while (SplitOff(rest, kPartSeparator, code)) {
        const UINT command = CommandOfButtonCode(std::atoi(code.c_str()));
        // A code that names no command ends the list; the codes after it are dropped.
        if (command == 0) break;
        if (IsLaunchCommand(command)) {
            // A launch command stands on one bar only: the first read keeps it.
            if (set.LaunchItems().count(command) != 0) continue;
            // The empty item marks the command as taken for the codes and bars still to be read.
            // LoadToolItems replaces it when the file has a value for the command.
            set.LaunchItems()[command] = LaunchItem{};
        }
        bar.buttons.push_back(command);
    }
    if (bar.buttons.empty()) bar.buttons.push_back(kSeparatorId);
    return true;
}

void SaveToolItems(const ToolBarSet& set, const std::string& file) {
    const char* section = ZelGetString(IDS_SECTION_TOOL_ITEMS);
    // A null key name deletes the whole section.
    ZelWritePrivateProfileString(section, nullptr, nullptr, file.c_str());
    for (const auto& [command, item] : set.LaunchItems()) {
        if (item.flags == 0) continue;
        // One field serves both kinds of item: the command line if there is one, else the macro
        // path. The flags at the end of the value tell LoadToolItems which it was.
        const std::string& target = item.commandLine.empty() ? item.macroPath : item.commandLine;
        const std::string value = QuotedTarget(target) + "," + item.description + "," + item.iconFile + "," +
                                  std::to_string(item.flags);
        ZelWritePrivateProfileString(section, ToolItemKey(command).c_str(), value.c_str(), file.c_str());
    }
}

void LoadToolItems(ToolBarSet& set, const std::string& file) {
    const char* section = ZelGetString(IDS_SECTION_TOOL_ITEMS);
    for (UINT command = kFirstLaunchCommand; command <= kLastLaunchCommand; ++command) {
        std::string rest = ReadString(section, ToolItemKey(command).c_str(), file);
        if (rest.empty()) continue;
        LaunchItem item;
        // Both fields take the target for now; once the flags are known, the one that does not
        // apply is cleared.
        item.commandLine = item.macroPath = SplitTarget(rest);
        std::string part;
        if (SplitOff(rest, ',', part)) item.description = Trimmed(part);
        if (SplitOff(rest, ',', part)) item.iconFile = Trimmed(part);
        item.flags = static_cast<WORD>(std::atoi(rest.c_str()));
        if (item.flags & kLaunchRunsProgram) item.macroPath.clear();
        else item.commandLine.clear();
        item.flags |= kLaunchFromToolItems;
        set.LaunchItems()[command] = std::move(item);
    }
}

bool SaveToolBarLayout(const ToolBarSet& set, const std::string& file) {
    const char* bars = ZelGetString(IDS_SECTION_TOOL_BARS);
    const char* state = ZelGetString(IDS_SECTION_TOOL_BAR_STATE);
    // The tool-tips setting moved out of the options section.
    ZelWritePrivateProfileString(ZelGetString(IDS_SECTION_OPTIONS), ZelGetString(IDS_PREF_TOOL_BAR_OPTION), nullptr,
                                 file.c_str());
    // Has to come before the two writes below, whose keys would otherwise be deleted with the
    // section.
    ZelWritePrivateProfileString(state, nullptr, nullptr, file.c_str());
    bool written = ZelWritePrivateProfileString(state, ZelGetString(IDS_KEY_SHOW_TOOL_TIPS),
                                                set.ShowToolTips() ? "1" : "0", file.c_str()) != FALSE;
    // The button size is kept with the bars so that a restart shows it.
    written &= ZelWritePrivateProfileString(state, ZelGetString(IDS_KEY_TOOL_BAR_BITMAP),
                                            std::to_string(set.CurrentBitmap()).c_str(), file.c_str()) != FALSE;
    ZelWritePrivateProfileString(bars, nullptr, nullptr, file.c_str());
    for (const ToolBar& bar : set.Bars())
        written &= ZelWritePrivateProfileString(bars, bar.name.c_str(), DescribeBarListEntry(bar).c_str(),
                                                file.c_str()) != FALSE;
    SaveToolItems(set, file);
    return written;
}

int LoadToolBarLayout(ToolBarSet& set, const std::string& file) {
    const char* state = ZelGetString(IDS_SECTION_TOOL_BAR_STATE);
    // -1 marks a missing key. The value in the options section then decides, and with neither key
    // the tips are on.
    const int tips = static_cast<int>(ZelGetPrivateProfileInt(state, ZelGetString(IDS_KEY_SHOW_TOOL_TIPS), -1,
                                                              file.c_str()));
    const int option = static_cast<int>(ZelGetPrivateProfileInt(ZelGetString(IDS_SECTION_OPTIONS),
                                                                ZelGetString(IDS_PREF_TOOL_BAR_OPTION), 1,
                                                                file.c_str()));
    set.SetShowToolTips((tips == -1 ? option : tips) != 0);
    // Bars left in the set would keep their ids from the loaded ones, and launch items left in it
    // would make ReadBarListEntry skip their buttons.
    set.Bars().clear();
    set.LaunchItems().clear();
    const char* section = ZelGetString(IDS_SECTION_TOOL_BARS);
    int made = 0;
    for (const std::string& key : KeysOf(section, file)) {
        const std::string value = ReadString(section, key.c_str(), file);
        ToolBar bar;
        bar.name = key;
        if (value.empty() || !ReadBarListEntry(value, set, bar)) continue;
        // Ids are not stored. The bar still has id 0 here, so AddBar gives it the next free one
        // and the ids follow the key order.
        set.AddBar(std::move(bar));
        ++made;
    }
    if (made == 0) {
        set.LaunchItems().clear();
        return set.CreateDefaultBars();
    }
    // A missing key gives the small size; a number that names no size is ignored by
    // SetCurrentBitmap.
    set.SetCurrentBitmap(ZelGetPrivateProfileInt(state, ZelGetString(IDS_KEY_TOOL_BAR_BITMAP), kSmallBitmap,
                                                 file.c_str()));
    LoadToolItems(set, file);
    return made;
}

}  // namespace toolbars
