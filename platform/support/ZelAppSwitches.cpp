/*
 * Recognises switch arguments in two steps: ZelIsSwitchArgument checks the form and cuts off the
 * prefix, then ZelFindAppSwitch looks the bare name up in a table.
 */
#include "ZelAppSwitches.h"

#include <strings.h>

namespace {

struct SwitchName {
    const char* name;
    ZelAppSwitch value;
};

constexpr SwitchName kSwitches[] = {
    {"pt", ZelAppSwitch::PrintTo},
    {"p", ZelAppSwitch::Print},
    {"dde", ZelAppSwitch::Dde},
    {"Embedding", ZelAppSwitch::Embedding},
    {"Automation", ZelAppSwitch::Automation},
    {"NoSplash", ZelAppSwitch::NoSplash},
    {"m", ZelAppSwitch::Macro},
    {"clg", ZelAppSwitch::Clg},
    {"SI", ZelAppSwitch::SingleInstance},
    {"MI", ZelAppSwitch::MultipleInstances},
    {"RegServer", ZelAppSwitch::RegServer},
    {"UnregServer", ZelAppSwitch::UnregServer},
};

}  // namespace

// "/p" and "-p" both give "p", while "/tmp/a" is refused for its second slash. rName is left
// untouched when the answer is false.
bool ZelIsSwitchArgument(const std::string& arg, std::string& rName) {
    if (arg.size() < 2) return false;
    if (arg[0] == '-') {
        // "--name" is a long option of the shell, not a switch.
        if (arg[1] == '-') return false;
    } else if (arg[0] != '/' || arg.find('/', 1) != std::string::npos) {
        return false;
    }
    rName = arg.substr(1);
    return true;
}

// Whole names are compared, so "p" cannot match "pt" and the table's order is free.
ZelAppSwitch ZelFindAppSwitch(const std::string& name) {
    for (const SwitchName& entry : kSwitches)
        if (strcasecmp(entry.name, name.c_str()) == 0) return entry.value;
    return ZelAppSwitch::None;
}

const char* ZelAppSwitchNames() {
    // Written out by hand: a switch added to kSwitches must be added here too.
    return "/pt /p /dde /Embedding /Automation /NoSplash /m /clg /SI /MI /RegServer /UnregServer";
}
