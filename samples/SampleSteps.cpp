#include "SampleSteps.h"

#include "SampleCatalog.h"
#include "SampleQuery.h"
#include "SampleReport.h"

#include <filesystem>
#include <iostream>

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

bool RemoveEarlierSampleOutputs(const std::string& outputFolder, std::string& why) {
    for (const std::string& name : SampleOutputNames()) {
        const std::filesystem::path path = std::filesystem::path(outputFolder) / name;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        if (ec || std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found) {
            why = "the earlier output " + path.string() + " cannot be removed";
            return false;
        }
    }
    return true;
}
