#include "WebQuery.h"

#include "ProgramLauncher.h"
#include "StringUtils.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Writes the page to a new private file; its path, or empty on failure.
std::string WritePrivatePage(const CString& page) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) folder = "/tmp";
    std::string path = (folder / "zel-webquery-XXXXXX.html").string();
    const int fd = mkstemps(path.data(), 5);  // mkstemps makes the file with mode 0600
    if (fd < 0) return std::string();
    std::string_view bytes = page.View();
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n <= 0) {
            close(fd);
            unlink(path.c_str());
            return std::string();
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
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
            unlink(page.c_str());
            return FALSE;
        }
        ZelChildWatch reaper(pid);  // the handler runs on; its end is collected
        return TRUE;
    }
};

DesktopWebQueryLauncher g_desktopLauncher;
IWebQueryLauncher* g_pLauncher = &g_desktopLauncher;

}  // namespace

CString BuildWebQueryPage(const CString& address, const std::vector<WebFormField>& fields) {
    CString page = "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"></head>\r\n"
                   "<body onload=\"document.forms[0].submit()\">\r\n<form method=\"post\" action=\"";
    page += EscapeHtmlText(address);
    page += "\">\r\n";
    for (const WebFormField& field : fields) {
        page += "<input type=\"hidden\" name=\"" + EscapeHtmlText(field.name) + "\" value=\"" +
                EscapeHtmlText(field.value) + "\">\r\n";
    }
    page += "<noscript><input type=\"submit\"></noscript>\r\n</form></body></html>\r\n";
    return page;
}

IWebQueryLauncher* SetWebQueryLauncher(IWebQueryLauncher* pLauncher) {
    IWebQueryLauncher* pBefore = g_pLauncher == &g_desktopLauncher ? nullptr : g_pLauncher;
    g_pLauncher = pLauncher != nullptr ? pLauncher : &g_desktopLauncher;
    return pBefore;
}

BOOL LaunchWebQuery(const CString& address, const std::vector<WebFormField>& fields) {
    return g_pLauncher->LaunchWebQuery(address, fields);
}
