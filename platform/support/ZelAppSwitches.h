// The application's switches: an argument that begins with "-" or "/"
// followed by a name, compared without regard to case. The shell refuses a
// switch it does not know; the application's own parser ignores one.
//
// On this system a path may begin with "/": an argument that begins with "/"
// and holds another "/" (an absolute path) is never a switch. A file at the
// root of the file system is named "//name".
#pragma once

#include <string>

enum class ZelAppSwitch {
    None,  // not one of the twelve
    PrintTo,
    Print,
    Dde,
    Embedding,
    Automation,
    NoSplash,
    Macro,
    Clg,
    SingleInstance,
    MultipleInstances,
    RegServer,
    UnregServer,
};

// True when arg is written as a switch; rName is what follows "-" or "/".
bool ZelIsSwitchArgument(const std::string& arg, std::string& rName);
// The switch of that name ("pt", "p", "dde", "Embedding", "Automation",
// "NoSplash", "m", "clg", "SI", "MI", "RegServer", "UnregServer", in any
// case); None for any other name.
ZelAppSwitch ZelFindAppSwitch(const std::string& name);
// The names, for the usage text.
const char* ZelAppSwitchNames();
