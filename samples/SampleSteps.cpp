/*
 * Keeps one run's outputs apart from the next run's and from the user's own files.
 * RemoveEarlierSampleOutputs reads the list in the output folder, compares each file's recorded
 * size, modification time and inode with what is on disk, and deletes what still matches.
 * RecordSampleOutputs writes that list anew from what is there once a run has written its files.
 * SampleOutputsKept links the two: HTML files still present after the removal are noted in it, and
 * the recording leaves them out.
 */
#include "SampleSteps.h"

#include "SampleCatalog.h"
#include "SampleQuery.h"
#include "SampleReport.h"

#include "SampleWrittenList.h"

#include "output/html/HtmlButtons.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <iostream>
#include <vector>

void SampleStepError(const std::string& step, const std::string& why) {
    std::cerr << "error: " << step << ": " << why << std::endl;
}

bool SampleOutputWritten(const std::string& path, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = "the file " + path + " is missing";
        return false;
    }
    // file_size gives the largest unsigned value on failure, not zero, so ec is tested as well.
    if (std::filesystem::file_size(path, ec) == 0 || ec) {
        why = "the file " + path + " is empty";
        return false;
    }
    return true;
}

// Both the removal and the recording take their names from here, so a new output added here is
// covered by both. The HTML folder is the one entry that is not a file, and the callers filter it
// out.
std::vector<std::string> SampleOutputNames() {
    return {SAMPLE_CATALOG_FILE, SAMPLE_REPORT_FILE,        SAMPLE_QUERY_FILE, SampleReportFileName(),
            SAMPLE_REPORT_PDF,   SAMPLE_REPORT_HTML_FOLDER, SAMPLE_REPORT_XLSX, SAMPLE_REPORT_CSV};
}

namespace {

namespace fs = std::filesystem;

// The base name of the HTML publisher's pages in the HTML folder.
constexpr const char* kHtmlBaseName = "sample-report";

SampleListNames ListNames() {
    SampleListNames names;
    for (const std::string& name : SampleOutputNames())
        if (name != SAMPLE_REPORT_HTML_FOLDER) names.files.push_back(name);
    names.htmlFolder = SAMPLE_REPORT_HTML_FOLDER;
    names.htmlBaseName = kHtmlBaseName;
    for (const HtmlButtonImage& button : HtmlButtonImages()) names.htmlPictures.emplace_back(button.fileName);
    return names;
}

std::string LeftAsItIs(const fs::path& path, const std::string& what) {
    return path.string() + " " + what + "; the job leaves it as it is: move it away";
}

// Sorted because RecordSampleOutputs does a binary search in this result. A folder that cannot be
// opened gives an empty list.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

bool RemoveEarlierSampleOutputs(const std::string& outputFolder, SampleOutputsKept& rKept, std::string& why) {
    const fs::path folder(outputFolder);
    const fs::path html = folder / SAMPLE_REPORT_HTML_FOLDER;
    const fs::path listPath = folder / SAMPLE_WRITTEN_LIST;
    const SampleListNames names = ListNames();
    std::error_code ec;
    std::string text;
    const SampleListRead read = ReadSampleWrittenList(listPath, text, why);
    if (read == SampleListRead::Refused) return false;
    // What the last run recorded of each file it wrote, by where it is.
    std::vector<std::pair<fs::path, SampleWrittenFile>> recorded;
    // An entry for which SampleListedPath gives an empty path is dropped here, so it can never
    // lead to a deletion.
    for (const SampleWrittenFile& file : ParseSampleWrittenList(text)) {
        const fs::path path = SampleListedPath(folder, file.path, names);
        if (!path.empty()) recorded.emplace_back(path, file);
    }
    // Whether the file at path is the one the last run recorded there,
    // untouched since.
    enum class Found { Unlisted, Changed, AsWritten };
    const auto found = [&recorded](const fs::path& path) {
        SampleWrittenFile now;
        const bool bFile = SampleFileAsItIs(path, now);
        Found result = Found::Unlisted;
        for (const auto& [at, file] : recorded) {
            if (at != path) continue;
            // All three values must agree: an edit that leaves a file at 500 bytes still differs
            // in its modification time.
            if (bFile && file.size == now.size && file.modifiedNs == now.modifiedNs && file.inode == now.inode)
                return Found::AsWritten;
            // The search goes on, since a later entry for the same path may still match.
            result = Found::Changed;
        }
        return result;
    };
    // symlink_status does not follow links, so a link to a folder is refused below like a plain
    // file. A status that cannot be read has neither type and is refused too.
    const fs::file_status htmlStatus = fs::symlink_status(html, ec);
    const bool bHtmlFolder = htmlStatus.type() != fs::file_type::not_found;
    if (bHtmlFolder && htmlStatus.type() != fs::file_type::directory) {
        why = LeftAsItIs(html, "is not the folder an earlier run wrote");
        return false;
    }
    // The names this run writes again: whatever is there goes, or the job
    // stops before anything goes, so that it overwrites nothing of the user's.
    std::vector<fs::path> own;
    for (const std::string& name : names.files) own.push_back(folder / name);
    if (bHtmlFolder) own.push_back(html / (std::string(kHtmlBaseName) + ".htm"));
    std::vector<fs::path> removed;
    // This pass only collects paths; deleting starts after both passes, so a refusal here leaves
    // the folder untouched.
    for (const fs::path& path : own) {
        const fs::file_type type = fs::symlink_status(path, ec).type();
        if (type == fs::file_type::not_found) continue;
        if (type != fs::file_type::regular) {
            why = LeftAsItIs(path, "is not a file an earlier run wrote");
            return false;
        }
        switch (found(path)) {
            case Found::AsWritten:
                break;
            case Found::Changed:
                why = LeftAsItIs(path, "was changed since an earlier run wrote it");
                return false;
            case Found::Unlisted:
                why = LeftAsItIs(path, "is not a file the list of what an earlier run wrote names");
                return false;
        }
        removed.push_back(path);
    }
    // The other files the list names go when they are as the run left them;
    // any other is kept, and the job says so.
    std::vector<std::string> notes;
    std::vector<fs::path> seen;
    for (const auto& entry : recorded) {
        const fs::path& path = entry.first;
        // Paths in own were judged above. A path listed twice must enter removed once, because the
        // second fs::remove would return false and end the job.
        if (std::find(own.begin(), own.end(), path) != own.end() ||
            std::find(seen.begin(), seen.end(), path) != seen.end())
            continue;
        seen.push_back(path);
        const fs::file_type type = fs::symlink_status(path, ec).type();
        if (type == fs::file_type::not_found) continue;
        if (found(path) == Found::AsWritten)
            removed.push_back(path);
        else
            notes.push_back(path.string() + (type == fs::file_type::regular
                                                 ? ": it was changed since an earlier run wrote it"
                                                 : ": it is not a file an earlier run wrote"));
    }
    // The list goes last: if an earlier removal fails, it is still there for the next run, which
    // skips the files already gone.
    if (read == SampleListRead::Read) removed.push_back(listPath);
    for (const fs::path& path : removed) {
        if (!fs::remove(path, ec) || ec) {
            why = "the earlier output " + path.string() + " cannot be removed";
            return false;
        }
    }
    rKept.notes = std::move(notes);
    if (bHtmlFolder) {
        // Taken after the removal, so it holds only what stayed. A leftover notes.txt, for
        // example, is then not recorded as this run's and no later run deletes it.
        rKept.htmlFiles = FilesIn(html);
        // A folder with nothing of the user's in it goes with the outputs.
        if (rKept.htmlFiles.empty()) fs::remove(html, ec);
    }
    return true;
}

void RecordSampleOutputs(const std::string& outputFolder, const SampleOutputsKept& kept) {
    const fs::path folder(outputFolder);
    std::vector<SampleWrittenFile> files;
    const auto add = [&files](const fs::path& path, const std::string& relative) {
        SampleWrittenFile file;
        // An output the run never reached gives no record and is left out.
        if (!SampleFileAsItIs(path, file)) return;
        file.path = relative;
        files.push_back(std::move(file));
    };
    for (const std::string& name : SampleOutputNames())
        if (name != SAMPLE_REPORT_HTML_FOLDER) add(folder / name, name);
    const fs::path html = folder / SAMPLE_REPORT_HTML_FOLDER;
    std::error_code ec;
    if (fs::symlink_status(html, ec).type() == fs::file_type::directory) {
        for (const std::string& name : FilesIn(html)) {
            if (std::binary_search(kept.htmlFiles.begin(), kept.htmlFiles.end(), name)) continue;
            add(html / name, (fs::path(SAMPLE_REPORT_HTML_FOLDER) / name).string());
        }
    }
    if (files.empty()) return;
    const std::string text = SampleWrittenListText(files);
    // Written whole or not at all, under a name of its own that nothing was
    // at: a half list would leave outputs behind.
    std::string temporary = (folder / (std::string(SAMPLE_WRITTEN_LIST) + ".XXXXXX")).string();
    // mkostemp replaces the X's in the string itself, so temporary then holds the real name that
    // the rename and the clean-up use.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return;
    bool bWritten = true;
    // A write may take only part: of 1000 bytes it may accept 600, and the next round sends the
    // remaining 400 from offset 600. An interrupted call is repeated.
    for (size_t nDone = 0; bWritten && nDone < text.size();) {
        const ssize_t n = ::write(fd, text.data() + nDone, text.size() - nDone);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) bWritten = false;
        else nDone += static_cast<size_t>(n);
    }
    // close can report a late write error, so the rename waits for its result.
    if (::close(fd) != 0) bWritten = false;
    if (bWritten) fs::rename(temporary, folder / SAMPLE_WRITTEN_LIST, ec);
    if (!bWritten || ec) fs::remove(temporary, ec);
}
