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

// The list of the files a run wrote, kept in the output folder for the
// next run to remove (one path a line, relative to the folder).
constexpr const char* SAMPLE_WRITTEN_LIST = ".zelsample-written";

// What stayed in the HTML folder after the earlier outputs went: files of
// the user's, which the run neither wrote nor lists.
struct SampleOutputsKept {
    std::vector<std::string> htmlFiles;
};

// Removes what an earlier run wrote under the output folder, so that a run
// that fails part-way leaves no older output looking like its own: the
// files its list names, and files at the job's own names; the HTML folder
// only when nothing of the user's is left in it. Nothing else is touched:
// FALSE with the reason when something at one of the job's names is not a
// file an earlier run wrote (a folder or a link the user made), or cannot
// be removed.
bool RemoveEarlierSampleOutputs(const std::string& outputFolder, SampleOutputsKept& rKept, std::string& why);

// Writes the list of what this run wrote (however far it got): the files
// at the job's names and the HTML folder's files it did not find there.
void RecordSampleOutputs(const std::string& outputFolder, const SampleOutputsKept& kept);
