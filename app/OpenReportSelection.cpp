#include "OpenReportSelection.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "ReportFileHeader.h"
#include "ReportOpen.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace fs = std::filesystem;

namespace {

bool HasExtension(const std::string& path, UINT nExtensionId) {
    std::string extension = fs::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == std::string(".") + ZelGetString(nExtensionId);
}

// Follows symbolic links while they lead somewhere (a loop or a broken link
// stops at the last path that resolved).
std::string FollowShortcuts(const std::string& path) {
    std::string current = path;
    std::error_code ec;
    for (int nHops = 0; nHops < 40 && fs::is_symlink(current, ec); ++nHops) {
        fs::path target = fs::read_symlink(current, ec);
        if (ec) break;
        if (target.is_relative()) target = fs::path(current).parent_path() / target;
        if (!fs::exists(target, ec)) break;
        current = target.lexically_normal().string();
    }
    return current;
}

}  // namespace

ReportSelection InspectReportSelection(const std::string& path) {
    ReportSelection selection;
    if (path.empty()) return selection;
    selection.path = FollowShortcuts(path);
    selection.bTemplateType = HasExtension(selection.path, IDS_TEMPLATE_EXTENSION);
    if (!selection.bTemplateType && !HasExtension(selection.path, IDS_REPORT_EXTENSION)) return selection;
    ReportFileHeader header;
    const int nRead = ReadReportHeaderFromFile(selection.path.c_str(), header, nullptr);
    if (nRead < REPORT_FILE_KIND_PLAIN || nRead > REPORT_FILE_KIND_SNAPSHOT) return selection;
    selection.nKind = header.wTemplate != 0   ? REPORT_PREVIEW_TEMPLATE
                      : header.wSnapshot != 0 ? REPORT_PREVIEW_SNAPSHOT
                                              : REPORT_PREVIEW_REPORT;
    ReadReportPreviewFromFile(selection.path.c_str(), selection.picture);
    return selection;
}
