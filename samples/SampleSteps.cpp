#include "SampleSteps.h"

#include "SampleCatalog.h"
#include "SampleQuery.h"
#include "SampleReport.h"

#include "output/html/HtmlButtons.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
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
    if (std::filesystem::file_size(path, ec) == 0 || ec) {
        why = "the file " + path + " is empty";
        return false;
    }
    return true;
}

std::vector<std::string> SampleOutputNames() {
    return {SAMPLE_CATALOG_FILE, SAMPLE_REPORT_FILE,        SAMPLE_QUERY_FILE, SampleReportFileName(),
            SAMPLE_REPORT_PDF,   SAMPLE_REPORT_HTML_FOLDER, SAMPLE_REPORT_XLSX, SAMPLE_REPORT_CSV};
}

namespace {

namespace fs = std::filesystem;

// The base name of the HTML publisher's files: every file it writes in the
// HTML folder is named after it, but for its navigation buttons.
constexpr const char* kHtmlBaseName = "sample-report";

bool IsHtmlPublisherFile(const std::string& name) {
    if (name.rfind(kHtmlBaseName, 0) == 0) return true;
    for (const HtmlButtonImage& button : HtmlButtonImages())
        if (name == button.fileName) return true;
    return false;
}

// A line of the list as the file of the job's it names: one of the job's
// own names directly under the folder, or a file the publisher named in
// the job's HTML folder (a folder, not a link). Empty for any other line:
// the list is a file anyone could have changed, and a line naming a file
// of the user's, or leading through a link, removes nothing.
fs::path ListedPath(const fs::path& folder, const std::string& line) {
    const fs::path relative = fs::path(line).lexically_normal();
    if (line.empty() || relative.is_absolute() || relative.has_root_path()) return {};
    const std::vector<fs::path> parts(relative.begin(), relative.end());
    if (parts.size() == 1) {
        for (const std::string& name : SampleOutputNames())
            if (name != SAMPLE_REPORT_HTML_FOLDER && parts[0] == name) return folder / name;
        return {};
    }
    const std::string page = parts.size() == 2 ? parts[1].string() : std::string();
    if (parts[0] != SAMPLE_REPORT_HTML_FOLDER || !IsHtmlPublisherFile(page)) return {};
    std::error_code ec;
    if (fs::symlink_status(folder / SAMPLE_REPORT_HTML_FOLDER, ec).type() != fs::file_type::directory) return {};
    return folder / SAMPLE_REPORT_HTML_FOLDER / page;
}

// Whether what is at path may go as an earlier output: a plain file, or
// nothing at all. Anything else (a folder, a link) the user made.
bool RemovableAt(const fs::path& path, std::string& why) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular) return true;
    why = path.string() + " is not a file an earlier run wrote; the job leaves it as it is: move it away";
    return false;
}

// Removes the file at path when it is one; nothing there is fine too.
bool RemoveFileAt(const fs::path& path, std::string& why) {
    if (!RemovableAt(path, why)) return false;
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return true;
    if (!fs::remove(path, ec) || ec) {
        why = "the earlier output " + path.string() + " cannot be removed";
        return false;
    }
    return true;
}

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
    std::error_code ec;
    // What the last run listed, and the job's own names, which a run before
    // the list wrote too.
    std::vector<fs::path> earlier;
    std::ifstream list(folder / SAMPLE_WRITTEN_LIST);
    for (std::string line; std::getline(list, line);) {
        const fs::path path = ListedPath(folder, line);
        if (!path.empty()) earlier.push_back(path);
    }
    list.close();
    for (const std::string& name : SampleOutputNames())
        if (name != SAMPLE_REPORT_HTML_FOLDER) earlier.push_back(folder / name);
    const fs::file_status htmlStatus = fs::symlink_status(html, ec);
    const bool bHtmlFolder = htmlStatus.type() != fs::file_type::not_found;
    if (bHtmlFolder) earlier.push_back(html / "sample-report.htm");
    earlier.push_back(folder / SAMPLE_WRITTEN_LIST);
    // Every name is checked before anything goes: a name the user took
    // stops the job with all earlier outputs still in place.
    if (bHtmlFolder && htmlStatus.type() != fs::file_type::directory) {
        why = html.string() + " is not the folder an earlier run wrote; the job leaves it as it is: move it away";
        return false;
    }
    for (const fs::path& path : earlier)
        if (!RemovableAt(path, why)) return false;
    for (const fs::path& path : earlier)
        if (!RemoveFileAt(path, why)) return false;
    if (bHtmlFolder) {
        rKept.htmlFiles = FilesIn(html);
        // A folder with nothing of the user's in it goes with the outputs.
        if (rKept.htmlFiles.empty()) fs::remove(html, ec);
    }
    return true;
}

void RecordSampleOutputs(const std::string& outputFolder, const SampleOutputsKept& kept) {
    const fs::path folder(outputFolder);
    std::string text;
    std::error_code ec;
    for (const std::string& name : SampleOutputNames()) {
        if (name == SAMPLE_REPORT_HTML_FOLDER) continue;
        if (fs::symlink_status(folder / name, ec).type() == fs::file_type::regular) text += name + "\n";
    }
    const fs::path html = folder / SAMPLE_REPORT_HTML_FOLDER;
    for (const std::string& name : FilesIn(html)) {
        if (std::binary_search(kept.htmlFiles.begin(), kept.htmlFiles.end(), name)) continue;
        if (fs::symlink_status(html / name, ec).type() == fs::file_type::regular)
            text += (fs::path(SAMPLE_REPORT_HTML_FOLDER) / name).string() + "\n";
    }
    if (text.empty()) return;
    // Written whole or not at all: a half list would leave outputs behind.
    const fs::path path = folder / SAMPLE_WRITTEN_LIST;
    const fs::path temporary = folder / (std::string(SAMPLE_WRITTEN_LIST) + ".new");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            fs::remove(temporary, ec);
            return;
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) fs::remove(temporary, ec);
}
