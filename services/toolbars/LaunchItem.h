// A launch button's item: the program it starts (or the macro it runs), its
// description, the icon file of its picture and its flags.
#pragma once

#include <string>

#include "wintypes.h"

namespace toolbars {

// The item runs a program (else its macro path names a macro).
constexpr WORD kLaunchRunsProgram = 0x0020;
// The item was read from the tool-item list.
constexpr WORD kLaunchFromToolItems = 0x0080;
// The step before the launch (the low bits): a part of the active report
// copied to the clipboard for the started program to paste.
constexpr WORD kLaunchCopyStep = 0x0003;
constexpr WORD kLaunchCopySelection = 1;
constexpr WORD kLaunchCopyData = 2;
constexpr WORD kLaunchCopyReport = 3;

struct LaunchItem {
    std::string commandLine;
    std::string macroPath;
    std::string description;
    std::string iconFile;
    WORD flags = 0;
};

}  // namespace toolbars
