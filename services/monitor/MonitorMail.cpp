/*
 * Mails a log by copying it into a private folder and starting the desktop's mail program on the
 * copy. SendMail first gets the folder from CopyFolder, which also clears out old copies, then
 * copies, starts the program and waits for it to end. A failure after the copy was made removes
 * the copy again, while a success leaves it in place.
 */
#include "services/monitor/MonitorMail.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kMailProgram = "xdg-email";

bool OnPath(const char* lpszProgram) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string folders(path);
    size_t start = 0;
    // An empty part of PATH is skipped, so "/usr/bin::/bin" tries two folders. With a trailing
    // colon start equals the size, which substr still accepts.
    while (start <= folders.size()) {
        const size_t end = folders.find(':', start);
        const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty() && ::access((fs::path(folder) / lpszProgram).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// Copies of earlier sessions a composer has long read.
void RemoveOldCopies(const fs::path& folder) {
    // With an error code a folder that cannot be listed gives an empty loop instead of an
    // exception; an entry whose time cannot be read is left alone.
    std::error_code error;
    const auto now = fs::file_time_type::clock::now();
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::error_code timeError;
        const auto written = fs::last_write_time(entry.path(), timeError);
        if (!timeError && now - written > std::chrono::hours(24 * 7)) fs::remove(entry.path(), timeError);
    }
}

}  // namespace

bool DesktopMonitorMailer::Available() { return OnPath(kMailProgram); }

std::string DesktopMonitorMailer::CopyFolder() {
    const fs::path folder = fs::path(m_folder) / m_copyFolderName;
    ::mkdir(folder.c_str(), 0700);
    // Only a folder of the user's own that no one else may read takes the
    // copies (not a link, not another user's).
    struct stat st {};
    // The result of mkdir is not looked at, since it also fails when the folder is already there;
    // this check decides. Mode 0750, for example, leaves 050 under the mask and is refused.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0)
        return std::string();
    RemoveOldCopies(folder);
    return folder.string();
}

bool DesktopMonitorMailer::SendMail(const std::string& subject, const std::string& recipient,
                                    const std::string& attachmentPath) {
    const std::string folder = CopyFolder();
    if (folder.empty()) return false;
    const fs::path copy = fs::path(folder) / fs::path(attachmentPath).filename();
    std::error_code error;
    fs::copy_file(attachmentPath, copy, fs::copy_options::overwrite_existing, error);
    if (error) return false;
    std::vector<std::string> args = {kMailProgram, "--utf8", "--subject", subject, "--attach", copy.string()};
    if (!recipient.empty()) args.push_back(recipient);
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until the program
    // has been started.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, kMailProgram, nullptr, nullptr, argv.data(), environ) != 0) {
        fs::remove(copy, error);
        return false;
    }
    int status = 0;
    // Waits for xdg-email itself to end; an end by a signal counts as a failure just like a status
    // other than 0.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fs::remove(copy, error);
        return false;
    }
    return true;
}
