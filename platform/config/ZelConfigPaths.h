// Where the program keeps its settings on this system: one folder per user
// (the XDG config folder) and one for the whole machine. INI files named by a
// bare name and the settings store live there.
#pragma once

#include <string>

// $XDG_CONFIG_HOME/zelvorant, else $HOME/.config/zelvorant (no trailing slash).
// Read from the environment on every call so that tests can point it elsewhere.
std::string ZelConfigFolder();

// $XDG_CACHE_HOME/zelvorant, else $HOME/.cache/zelvorant (no trailing slash):
// files the program can make again from others (the caches of function
// definition files). Read from the environment on every call.
std::string ZelCacheFolder();

// $ZEL_MACHINE_CONFIG when set, else ZelConfigFolder() + "/machine".
std::string ZelMachineConfigFolder();

// The file an INI name stands for: a Windows-form absolute path ("C:\x.ini",
// UNC) is mapped to its native path, a POSIX absolute path stays as it is, and
// anything else is taken relative to the config folder. An empty or null name
// means "win.ini" in the config folder.
std::string ZelResolveIniPath(const char* name);

// Creates the folder and its missing parents (mode 0700 for new folders).
// True when the folder exists afterwards.
bool ZelEnsureFolder(const std::string& folder);
