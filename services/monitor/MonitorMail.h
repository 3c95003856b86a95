// The usage monitor's mail transport in the product: the desktop's mail
// program through xdg-email, which opens the user's mail composer with the
// log attached and the recipient filled in, so that nothing leaves the
// machine unless the user sends it. It runs only at the end of a session
// whose settings switch mailing on ("MonitorDirectMail").
//
// The composer reads the attachment after the monitor has deleted the
// mailed log: the mail program is handed a copy of it in a folder of its own
// that only the user can read (under the temporary folder), which stays
// for the composer; copies of earlier sessions older than a week are
// removed before new ones are made.
#pragma once

#include "services/monitor/UsageMonitor.h"

#include <string>

class DesktopMonitorMailer : public IMonitorMailer {
public:
    // folder: where the copies go (a folder of their own, copyFolderName, is
    // made in it; the report's Send Mail keeps its copies apart).
    explicit DesktopMonitorMailer(std::string folder, std::string copyFolderName = "zelvorant-monitor-mail")
        : m_folder(std::move(folder)), m_copyFolderName(std::move(copyFolderName)) {}

    // xdg-email is found along PATH.
    bool Available() override;
    // Starts xdg-email with the subject, the copy as the attachment and the
    // recipient (left out when empty) as separate arguments, never through
    // a shell; true when it ended with status 0.
    bool SendMail(const std::string& subject, const std::string& recipient, const std::string& attachmentPath) override;

private:
    // The private folder of the copies; empty when it cannot be made.
    std::string CopyFolder();

    std::string m_folder;
    std::string m_copyFolderName;
};
