// Where the usage monitor reads its one preference. Kept in one function so
// that the preference's home can change in one place.
#pragma once

#include <string>

// "MonitorSettings" of the options section of the programs INI file; empty
// when it is not set.
std::string ReadMonitorSettings();
