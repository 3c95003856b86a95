#include "services/registration/DesktopRegistration.h"

#include "platform/config/ZelAtomicFile.h"
#include "ZelAppSwitches.h"
#include "ZelProduct.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The first line of both files, by which unregistering knows its own.
constexpr const char* kDesktopMarker = "# Written by zelvorant /RegServer; removed by its /UnregServer.";
constexpr const char* kMimeMarker = "<!-- Written by zelvorant /RegServer; removed by its /UnregServer. -->";

std::string XmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A value of a desktop entry's string key: backslashes doubled, no line
// breaks.
std::string DesktopValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    return out;
}

// The marker is the first line of a desktop entry and the line after the
// XML declaration of a MIME package.
bool StartsWithLine(const std::string& path, const char* marker) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    for (int n = 0; n < 2 && std::getline(in, line); ++n)
        if (line == marker) return true;
    return false;
}

// Rebuilds the MIME cache of the data folder; a missing tool leaves the
// cache as it is (the package file is there for the next rebuild).
bool UpdateMimeDatabase(const std::string& mimeFolder) {
    const char* tool = "update-mime-database";
    std::string folder = mimeFolder;
    char* argv[] = {const_cast<char*>(tool), folder.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int rc = posix_spawnp(&child, tool, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::fprintf(stderr, "zelvorant: %s could not be run; the file types take effect at its next run\n", tool);
        return false;
    }
    int status = 0;
    if (waitpid(child, &status, 0) < 0) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool WriteOwnFile(const std::string& path, const std::string& text, const char* marker) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // A file of that name that is not ours (the user's own entry) is kept.
    if (fs::exists(path) && !StartsWithLine(path, marker)) {
        std::fprintf(stderr, "zelvorant: %s is not ours; it is left as it is\n", path.c_str());
        return false;
    }
    if (!ZelWriteFileAtomic(path, text, ZelNewFileMode::Readable)) {
        std::fprintf(stderr, "zelvorant: %s cannot be written\n", path.c_str());
        return false;
    }
    return true;
}

bool RemoveOwnFile(const std::string& path, const char* marker) {
    if (!fs::exists(path)) return true;
    if (!StartsWithLine(path, marker)) {
        std::fprintf(stderr, "zelvorant: %s is not ours; it is left as it is\n", path.c_str());
        return false;
    }
    std::error_code ec;
    return fs::remove(path, ec);
}

ZelAppSwitch SwitchOf(const std::string& arg) {
    std::string name;
    return ZelIsSwitchArgument(arg, name) ? ZelFindAppSwitch(name) : ZelAppSwitch::None;
}

}  // namespace

DesktopRegistrationPaths DefaultDesktopRegistrationPaths() {
    DesktopRegistrationPaths paths;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        paths.dataHome = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        paths.dataHome = std::string(home != nullptr ? home : "") + "/.local/share";
    }
    paths.executable = (fs::path(ZelGetProgramFolder()) / "zelvorant").string();
    return paths;
}

std::string DesktopEntryPath(const DesktopRegistrationPaths& paths) {
    return paths.dataHome + "/applications/zelvorant.desktop";
}

std::string MimePackagePath(const DesktopRegistrationPaths& paths) {
    return paths.dataHome + "/mime/packages/zelvorant.xml";
}

bool QuoteDesktopExecArgument(const std::string& argument, std::string& quoted) {
    std::string out = "\"";
    for (char c : argument) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return false;
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        if (c == '%') out += '%';  // a literal percent sign is written twice
        out += c;
    }
    out += '"';
    // The Exec value is a string value too: its backslashes are doubled again.
    quoted = DesktopValue(out);
    return true;
}

std::string DesktopEntryText(const std::string& executable) {
    std::string exec;
    QuoteDesktopExecArgument(executable, exec);
    std::ostringstream text;
    text << kDesktopMarker << "\n"
         << "[Desktop Entry]\n"
         << "Type=Application\n"
         << "Version=1.4\n"
         << "Name=" << DesktopValue(ZelGetProductName()) << "\n"
         << "GenericName=" << DesktopValue(ZelGetString(IDS_DESKTOP_GENERIC_NAME)) << "\n"
         << "Comment=" << DesktopValue(ZelGetString(IDS_DESKTOP_COMMENT)) << "\n"
         << "Exec=" << exec << " %f\n"
         << "Icon=zelvorant\n"
         << "Terminal=false\n"
         << "Categories=Office;Database;\n"
         << "MimeType=" << kCatalogMimeType << ";" << kReportMimeType << ";\n";
    return text.str();
}

// Both files are compound files (OLE structured storage): their types say so,
// so that the desktop takes the file's name over the compound file's magic.
std::string MimePackageText() {
    std::ostringstream text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         << kMimeMarker << "\n"
         << "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         << "  <mime-type type=\"" << kCatalogMimeType << "\">\n"
         << "    <comment>" << XmlEscape(ZelGetString(IDS_MIME_CATALOG_COMMENT)) << "</comment>\n"
         << "    <sub-class-of type=\"application/x-ole-storage\"/>\n"
         << "    <glob pattern=\"*." << XmlEscape(ZelGetString(IDS_CATALOG_EXTENSION)) << "\"/>\n"
         << "  </mime-type>\n"
         << "  <mime-type type=\"" << kReportMimeType << "\">\n"
         << "    <comment>" << XmlEscape(ZelGetString(IDS_MIME_REPORT_COMMENT)) << "</comment>\n"
         << "    <sub-class-of type=\"application/x-ole-storage\"/>\n"
         << "    <glob pattern=\"*." << XmlEscape(ZelGetString(IDS_REPORT_EXTENSION)) << "\"/>\n"
         << "  </mime-type>\n"
         << "</mime-info>\n";
    return text.str();
}

int RegisterDesktopEntries(const DesktopRegistrationPaths& paths) {
    std::string exec;
    if (!QuoteDesktopExecArgument(paths.executable, exec)) {
        std::fprintf(stderr, "zelvorant: the program's path holds a control character; nothing registered\n");
        return 1;
    }
    const bool entry = WriteOwnFile(DesktopEntryPath(paths), DesktopEntryText(paths.executable), kDesktopMarker);
    const bool types = WriteOwnFile(MimePackagePath(paths), MimePackageText(), kMimeMarker);
    const bool cache = types && UpdateMimeDatabase(paths.dataHome + "/mime");
    return entry && types && cache ? 0 : 1;
}

int UnregisterDesktopEntries(const DesktopRegistrationPaths& paths) {
    const bool entry = RemoveOwnFile(DesktopEntryPath(paths), kDesktopMarker);
    const bool types = RemoveOwnFile(MimePackagePath(paths), kMimeMarker);
    bool cache = true;
    if (fs::exists(paths.dataHome + "/mime")) cache = UpdateMimeDatabase(paths.dataHome + "/mime");
    return entry && types && cache ? 0 : 1;
}

bool RunRegistrationSwitches(const std::vector<std::string>& switches, const DesktopRegistrationPaths& paths,
                             int& rStatus) {
    // The later of the two switches wins.
    int request = 0;
    for (const std::string& arg : switches) {
        if (SwitchOf(arg) == ZelAppSwitch::RegServer) request = 1;
        if (SwitchOf(arg) == ZelAppSwitch::UnregServer) request = 2;
    }
    if (request == 0) return false;
    rStatus = request == 1 ? RegisterDesktopEntries(paths) : UnregisterDesktopEntries(paths);
    return true;
}
