// libFuzzer target for the sample job's list of what a run wrote
// (.zelsample-written in its output folder): any byte string is the list.
// It is read back from a file as it stands; each file it gives has a path
// of one line, and writing the files out and parsing them again gives the
// same files. A path the list names leads only to one of the job's own
// names directly under the output folder, or to a publisher's page or
// picture in its HTML folder: never out of the folder, through a link, or
// to another name. The seed corpus is fuzz/seeds/sample_written_list_fuzz.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "SampleWrittenList.h"

namespace {

namespace fs = std::filesystem;

// An output folder with an HTML folder and a link beside it, made once.
struct Setting {
    fs::path folder;
    fs::path listFile;
    SampleListNames names;

    Setting() {
        char pattern[] = "/tmp/zel-written-fuzz-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) std::abort();
        folder = pattern;
        fs::create_directory(folder / "report-html");
        fs::create_directory_symlink(folder / "report-html", folder / "lnk");
        listFile = folder / ".written";
        names.files = {"report.zmc", "report.pdf", "report.csv"};
        names.htmlFolder = "report-html";
        names.htmlBaseName = "report";
        names.htmlPictures = {"up.gif", "down.gif"};
    }
};

const Setting& TheSetting() {
    static const Setting setting;
    return setting;
}

bool Allowed(const Setting& setting, const fs::path& path) {
    const fs::path relative = path.lexically_relative(setting.folder);
    const std::vector<fs::path> parts(relative.begin(), relative.end());
    if (parts.size() == 1) {
        for (const std::string& name : setting.names.files)
            if (parts[0] == name) return true;
        return false;
    }
    return parts.size() == 2 && parts[0] == setting.names.htmlFolder &&
           IsSampleHtmlPublisherName(setting.names, parts[1].string()) && parts[1] != "." && parts[1] != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Setting& setting = TheSetting();
    const std::string input(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(setting.listFile, std::ios::binary | std::ios::trunc);
        out << input;
    }
    std::string text, why;
    const SampleListRead read = ReadSampleWrittenList(setting.listFile, text, why);
    if (size <= SAMPLE_WRITTEN_LIST_MAX_BYTES ? read != SampleListRead::Read || text != input
                                              : read != SampleListRead::Refused)
        std::abort();

    const std::vector<SampleWrittenFile> files = ParseSampleWrittenList(input);
    for (const SampleWrittenFile& file : files) {
        if (file.path.empty() || file.path.find('\n') != std::string::npos) std::abort();
        const fs::path path = SampleListedPath(setting.folder, file.path, setting.names);
        if (!path.empty() && !Allowed(setting, path)) std::abort();
    }
    if (ParseSampleWrittenList(SampleWrittenListText(files)) != files) std::abort();
    return 0;
}
