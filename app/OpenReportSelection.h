// What the open-report dialog shows of the file selected in its list: the
// file a shortcut (a symbolic link, followed through a chain) leads to, its
// kind (report, template or snapshot report) by its header, and its preview
// picture. A file that is not of the report or template type, or whose
// header cannot be read, shows no kind and no picture.
#pragma once

#include <string>

#include "PreviewPicture.h"

// The preview box's kinds.
constexpr int REPORT_PREVIEW_TEMPLATE = 0;
constexpr int REPORT_PREVIEW_REPORT = 1;
constexpr int REPORT_PREVIEW_SNAPSHOT = 2;
constexpr int REPORT_PREVIEW_NONE = 3;

struct ReportSelection {
    std::string path;  // after the shortcuts
    int nKind = REPORT_PREVIEW_NONE;
    bool bTemplateType = false;  // the file has the template type's extension
    PreviewPicture picture;
    // From the header: the file name of the catalog the report names (its
    // stored name when the link names none) and the version text.
    std::string catalogName;
    std::string versionText;
};

ReportSelection InspectReportSelection(const std::string& path);

// Follows a shortcut (a symbolic link) through its chain: rTarget is the
// file it leads to. False when a link of the chain leads nowhere or the
// chain is longer than kShortcutHopLimit (a loop); rTarget is then the last
// path that resolved. A path that is no shortcut is its own target.
constexpr int kShortcutHopLimit = 40;
bool FollowShortcutChain(const std::string& path, std::string& rTarget);
