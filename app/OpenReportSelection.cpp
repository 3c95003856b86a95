/*
 * Resolves a selected path through its symbolic links, then decides by the extension and the
 * file's own header what the preview box can show. InspectReportSelection fills its result step by
 * step and returns early, so whatever was not reached keeps its default and the kind stays
 * REPORT_PREVIEW_NONE.
 */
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
    // Only the path's extension is lower-cased; the program's extension text is compared as it
    // stands and carries no dot of its own.
    std::string extension = fs::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == std::string(".") + ZelGetString(nExtensionId);
}

}  // namespace

// Each turn follows one link, so a chain of exactly 40 links that ends at a file still succeeds
// through the last check.
bool FollowShortcutChain(const std::string& path, std::string& rTarget) {
    rTarget = path;
    std::error_code ec;
    for (int nHops = 0; nHops < kShortcutHopLimit; ++nHops) {
        if (!fs::is_symlink(rTarget, ec)) return true;
        fs::path target = fs::read_symlink(rTarget, ec);
        if (ec) return false;
        // A relative link counts from the folder of the link itself: /a/b/x pointing to ../c.zmr
        // gives /a/c.zmr after normalizing.
        if (target.is_relative()) target = fs::path(rTarget).parent_path() / target;
        // symlink_status looks at the target without following it, so a link to another link
        // passes here and is judged on the next turn; rTarget changes only after this test.
        if (!fs::exists(fs::symlink_status(target, ec)) || ec) return false;
        rTarget = target.lexically_normal().string();
    }
    // A loop, or a chain too long to be meant.
    return !fs::is_symlink(rTarget, ec);
}

ReportSelection InspectReportSelection(const std::string& path) {
    ReportSelection selection;
    if (path.empty()) return selection;
    // A chain that breaks shows the last file it reached.
    FollowShortcutChain(path, selection.path);
    selection.bTemplateType = HasExtension(selection.path, IDS_TEMPLATE_EXTENSION);
    if (!selection.bTemplateType && !HasExtension(selection.path, IDS_REPORT_EXTENSION)) return selection;
    ReportFileHeader header;
    const int nRead = ReadReportHeaderFromFile(selection.path.c_str(), header, nullptr);
    if (nRead < REPORT_FILE_KIND_PLAIN || nRead > REPORT_FILE_KIND_SNAPSHOT) return selection;
    // The template mark wins when a header carries both marks.
    selection.nKind = header.wTemplate != 0   ? REPORT_PREVIEW_TEMPLATE
                      : header.wSnapshot != 0 ? REPORT_PREVIEW_SNAPSHOT
                                              : REPORT_PREVIEW_REPORT;
    const std::string link = header.strLinkTarget.GetString();
    selection.catalogName = !link.empty() ? fs::path(link).filename().string() : std::string(header.strCatalogName.GetString());
    selection.versionText = header.GetVersionText().GetString();
    ReadReportPreviewFromFile(selection.path.c_str(), selection.picture);
    return selection;
}
