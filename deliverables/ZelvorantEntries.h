// Entries of the main library that the shell program looks up after loading
// it. The shell resolves them by these names (they stand in for the library's
// numbered exports 6802, 6803 and 6804).
#pragma once

extern "C" {
// Constructs the application object. Run mode 3 runs read-only: database
// definitions are not written and no automation object is created.
// Returns null when the application could not be constructed.
void* ZelvorantCreateApplication(int runMode);

// Runs the application until it ends; returns the process exit code (1
// after an error, which the library has reported on standard error).
int ZelvorantRunApplication(void* app, int argc, char** argv);

// Destroys an object made by ZelvorantCreateApplication.
void ZelvorantDestroyApplication(void* app);

// Runs a script without a window (the batch road, automation/BatchRun.h):
// answers are NAME=VALUE texts. Returns 0, or 1 after the script's error,
// which went to standard error.
int ZelvorantRunScript(const char* scriptPath, int nAnswers, const char* const* answers);

// 1 when no other instance is running; otherwise brings it forward and
// answers 0. -1 after an error, which the library has reported on standard
// error.
int ZelvorantIsFirstInstance();
}

// The names the shell resolves.
inline constexpr const char* kZelCreateEntry = "ZelvorantCreateApplication";
inline constexpr const char* kZelRunEntry = "ZelvorantRunApplication";
inline constexpr const char* kZelDestroyEntry = "ZelvorantDestroyApplication";
inline constexpr const char* kZelRunScriptEntry = "ZelvorantRunScript";
inline constexpr const char* kZelFirstInstanceEntry = "ZelvorantIsFirstInstance";
