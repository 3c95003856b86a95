// What every step of the main job shares: a failing step is an error on
// standard error (the job then ends with a non-zero status), and an output
// counts as written only when its file is there and holds something.
#pragma once

#include <string>
#include <vector>

// Prints "error: <step>: <why>" on standard error.
void SampleStepError(const std::string& step, const std::string& why);

// TRUE when path is a regular file that is not empty; else FALSE with the
// reason.
bool SampleOutputWritten(const std::string& path, std::string& why);

// Every file and folder the job writes under the output folder, by name.
std::vector<std::string> SampleOutputNames();

// Removes what an earlier run left under the output folder, so that a run
// that fails part-way leaves no older output looking like its own; FALSE
// with the reason when something of it cannot be removed.
bool RemoveEarlierSampleOutputs(const std::string& outputFolder, std::string& why);
