// The main job's list of what a run wrote under its output folder, kept
// there for the next run to remove. The list is a file anyone could have
// changed (or replaced with a pipe, a link or a huge file): it is read
// without following links, only when it is a plain file, and only up to a
// small bound; and a file it names goes only when it is still the file the
// run recorded (its size, modification time and inode).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// One file a run wrote, as it recorded it: the path relative to the output
// folder, then what it found of the file when the run ended.
struct SampleWrittenFile {
    std::string path;
    std::uintmax_t size = 0;
    std::int64_t modifiedNs = 0;  // the modification time, in nanoseconds since the epoch
    std::uintmax_t inode = 0;

    bool operator==(const SampleWrittenFile&) const = default;
};

// No list the job writes comes near this; a larger one is refused unread.
constexpr std::size_t SAMPLE_WRITTEN_LIST_MAX_BYTES = 256 * 1024;

// The list's text: one line a file, "SIZE MODIFIED-NS INODE PATH" (decimal
// numbers, one blank between fields; the path runs to the line's end).
// Paths with a line break in them are left out: no path of the job's has one.
std::string SampleWrittenListText(const std::vector<SampleWrittenFile>& files);

// The files of the list's text, in its order. A line of another shape (a
// name alone, a number out of range, an empty path) names nothing the job
// can show it wrote and is left out.
std::vector<SampleWrittenFile> ParseSampleWrittenList(std::string_view text);

enum class SampleListRead { Missing, Read, Refused };

// Reads the list at path: Missing when nothing is there; Refused with the
// reason when what is there is not a plain file (a link, a pipe, a folder),
// cannot be read, or is larger than any list the job writes; else Read with
// its text. Opening never follows a link and never waits on a pipe.
SampleListRead ReadSampleWrittenList(const std::filesystem::path& path, std::string& rText, std::string& why);

// What the file at path is now, when it is a plain file (a link is not
// followed): FALSE when it is missing or anything else. The record's path
// is left as it is.
bool SampleFileAsItIs(const std::filesystem::path& path, SampleWrittenFile& rRecord);

// The names a line of the list may give: the job's own files directly under
// the output folder, and in its HTML folder the publisher's pages (the base
// name, letters, digits or "_", then ".htm") and its button pictures.
struct SampleListNames {
    std::vector<std::string> files;
    std::string htmlFolder;
    std::string htmlBaseName;
    std::vector<std::string> htmlPictures;
};

// TRUE when name is a page or picture the HTML publisher writes.
bool IsSampleHtmlPublisherName(const SampleListNames& names, const std::string& name);

// The path under folder of one of the job's files that a line of the list
// names, or empty for any other line (a file of the user's, a path through
// a link or out of the folder). The HTML folder is taken only when it is a
// folder, not a link to one.
std::filesystem::path SampleListedPath(const std::filesystem::path& folder, const std::string& relative,
                                       const SampleListNames& names);
