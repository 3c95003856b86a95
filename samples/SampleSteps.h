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
// next run to remove (SampleWrittenList.h: one file a line, its path
// relative to the folder with what the run recorded of it).
constexpr const char* SAMPLE_WRITTEN_LIST = ".zelsample-written";

// What stayed after the earlier outputs went: the HTML folder's files (the
// user's, which the run neither wrote nor lists), and a line for each file
// the list names that the job kept because it is no longer as the run that
// wrote it left it.
struct SampleOutputsKept {
    std::vector<std::string> htmlFiles;
    std::vector<std::string> notes;
};

// Removes what an earlier run wrote under the output folder, so that a run
// that fails part-way leaves no older output looking like its own. Only a
// file the list shows that run wrote goes: a plain file at the path the
// list names, of the size, modification time and inode it recorded; the
// HTML folder only when nothing of the user's is left in it. Any other
// file the list names stays (with a note in rKept). FALSE with the reason,
// before anything goes, when the list is not a plain file the job could
// have written, or something at one of the names this run writes again is
// not such a file (a folder or a link the user made, a file not listed or
// changed since), or a file cannot be removed.
bool RemoveEarlierSampleOutputs(const std::string& outputFolder, SampleOutputsKept& rKept, std::string& why);

// Writes the list of what this run wrote (however far it got): the files
// at the job's names and the HTML folder's files it did not find there.
void RecordSampleOutputs(const std::string& outputFolder, const SampleOutputsKept& kept);
