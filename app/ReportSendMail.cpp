#include "ReportSendMail.h"

#include "ReportDocumentUi.h"
#include "ZelTextIds.h"
#include "services/monitor/MonitorMail.h"
#include "services/monitor/UsageMonitor.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr int kFeatureReportMail = 68;  // "Report Mail"
constexpr const char* kCopyFolderName = "zelvorant-report-mail";

// Where the attached copies go: a folder of their own is made there, which
// only the user can read (the composer reads the copy after we return).
std::string MailCopyFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::string("/tmp") : folder.string();
}

}  // namespace

BOOL IsReportMailAvailable() { return DesktopMonitorMailer(MailCopyFolder(), kCopyFolderName).Available() ? TRUE : FALSE; }

BOOL SendReportMail(CZelDoc& doc, const CZelDoc::OpenContext& context) {
    FeatureMonitor feature(kFeatureReportMail);
    if ((doc.IsModified() || doc.GetPathName().IsEmpty()) && !doc.OnFileSave(context)) return FALSE;
    const std::string path = doc.GetPathName().GetString();
    std::string subject = doc.GetTitle().GetString();
    if (subject.empty()) subject = std::filesystem::path(path).stem().string();
    DesktopMonitorMailer mailer(MailCopyFolder(), kCopyFolderName);
    if (mailer.SendMail(subject, std::string(), path)) return TRUE;
    if (context.pUi != nullptr) context.pUi->Message(IDS_REPORT_MAIL_NOT_STARTED, MB_ICONSTOP, path, std::string());
    return FALSE;
}
