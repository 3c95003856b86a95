/*
 * Sends form fields to a web server by way of the user's browser: it writes a small HTML page that
 * posts itself when loaded and has the desktop open it. LaunchWebQuery passes the call to the
 * installed launcher service, so one must be installed beforehand. The desktop launcher builds the
 * page, writes it to a private temporary file and starts the handler. After a successful start the
 * page stays on disk, because the handler reads it later; a later launch clears it away.
 */
#include "WebQuery.h"

#include "ProgramLauncher.h"
#include "StringUtils.h"
#include "ZelService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr const char* kPagePrefix = "zel-webquery-";
constexpr const char* kPageSuffix = ".html";

// Pages of earlier launches that the browser has long read: this user's
// pages of this program older than an hour.
void RemoveStalePages(const std::filesystem::path& folder) {
    // With the error code form, a folder that cannot be opened gives an empty loop instead of an
    // exception, and the launch goes on.
    std::error_code error;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // The length test comes before the suffix compare, so size() - 5 cannot wrap around for a
        // short name.
        if (name.rfind(kPagePrefix, 0) != 0 || name.size() < 5 || name.compare(name.size() - 5, 5, kPageSuffix) != 0)
            continue;
        struct stat st {};
        // lstat looks at the entry itself, so a symbolic link is not a regular file here and is
        // left alone, as are files of other users.
        if (lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) continue;
        std::error_code timeError;
        const auto written = std::filesystem::last_write_time(entry.path(), timeError);
        if (!timeError && now - written > std::chrono::hours(1)) unlink(entry.path().c_str());
    }
}

// Writes the page to a new private file; its path, or empty on failure.
std::string WritePrivatePage(const CString& page) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) folder = "/tmp";
    RemoveStalePages(folder);
    std::string path = (folder / (std::string(kPagePrefix) + "XXXXXX" + kPageSuffix)).string();
    // The 5 is the length of ".html": mkstemps replaces the six X's just before that suffix,
    // writing the final name into path itself. A longer or shorter suffix needs this number and
    // the two in RemoveStalePages changed with it.
    const int fd = mkstemps(path.data(), 5);  // mkstemps makes the file with mode 0600
    if (fd < 0) return std::string();
    std::string_view bytes = page.View();
    while (!bytes.empty()) {
        // write may take only part of the data: if 600 of 1000 bytes go out, the next round sends
        // the remaining 400.
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n <= 0) {
            close(fd);
            unlink(path.c_str());
            return std::string();
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    // Some file systems report a failed write only at close, so the page counts as written only
    // after this succeeds.
    if (close(fd) != 0) {
        unlink(path.c_str());
        return std::string();
    }
    return path;
}

class DesktopWebQueryLauncher : public IWebQueryLauncher {
public:
    BOOL LaunchWebQuery(const CString& address, const std::vector<WebFormField>& fields) override {
        const std::string page = WritePrivatePage(BuildWebQueryPage(address, fields));
        if (page.empty()) return FALSE;
        int error = 0;
        const pid_t pid = ZelStartProgram({"xdg-open", page}, error);
        if (pid < 0) {
            // No handler will read the page, so it is removed at once rather than left for the
            // hourly cleanup.
            unlink(page.c_str());
            return FALSE;
        }
        ZelChildWatch reaper(pid);  // the handler runs on; its end is collected
        return TRUE;
    }
};

DesktopWebQueryLauncher g_desktopLauncher;

}  // namespace

CString BuildWebQueryPage(const CString& address, const std::vector<WebFormField>& fields) {
    CString page = "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"></head>\r\n"
                   "<body onload=\"document.forms[0].submit()\">\r\n<form method=\"post\" action=\"";
    page += EscapeHtmlText(address);
    page += "\">\r\n";
    for (const WebFormField& field : fields) {
        // Fields are written in list order, and a repeated name gives a repeated input.
        page += "<input type=\"hidden\" name=\"" + EscapeHtmlText(field.name) + "\" value=\"" +
                EscapeHtmlText(field.value) + "\">\r\n";
    }
    page += "<noscript><input type=\"submit\"></noscript>\r\n</form></body></html>\r\n";
    return page;
}

IWebQueryLauncher* SetWebQueryLauncher(IWebQueryLauncher* pLauncher) {
    return ZelService<IWebQueryLauncher>::Install(pLauncher != nullptr ? pLauncher : &g_desktopLauncher);
}

void InstallWebQueryLauncher() {
    // A launcher that is already installed stays, so calling this again, or after
    // SetWebQueryLauncher, changes nothing.
    if (ZelService<IWebQueryLauncher>::Find() == nullptr) ZelService<IWebQueryLauncher>::Install(&g_desktopLauncher);
}

BOOL LaunchWebQuery(const CString& address, const std::vector<WebFormField>& fields) {
    return ZelService<IWebQueryLauncher>::Get().LaunchWebQuery(address, fields);
}
