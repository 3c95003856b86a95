/*
 * Makes a picture of a file by running an external thumbnailer. MakePicture looks up a command
 * line for the content type, fills in paths and size, runs the program with its output in a fresh
 * temporary folder and loads the PNG left there as a DIB. A lookup, run or load that fails gives a
 * null picture and leaves the caller's size as it was. The call blocks its thread until the
 * program ends or its time is up.
 */
#include "OleFileThumbnails.h"

#include "ProgramLauncher.h"
#include "platform/gdi/bitmap/DeviceBitmap.h"

#include <gio/gio.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr auto kThumbnailerTime = std::chrono::seconds(10);

// The Exec line of the first thumbnailer entry that lists the type.
std::string FindThumbnailer(const std::string& contentType) {
    std::vector<std::string> folders{std::string(g_get_user_data_dir()) + "/thumbnailers"};
    for (const gchar* const* pDir = g_get_system_data_dirs(); *pDir != nullptr; ++pDir)
        folders.push_back(std::string(*pDir) + "/thumbnailers");
    for (const std::string& folder : folders) {
        std::error_code error;
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.path().extension() == ".thumbnailer") entries.push_back(entry.path());
        // Directory order is unspecified; sorting makes the choice among entries for the same type
        // repeatable. The user's folder is searched before the system's, so its entries win.
        std::sort(entries.begin(), entries.end());
        for (const fs::path& entry : entries) {
            GKeyFile* pFile = g_key_file_new();
            std::string exec;
            if (g_key_file_load_from_file(pFile, entry.c_str(), G_KEY_FILE_NONE, nullptr)) {
                gchar** ppTypes = g_key_file_get_string_list(pFile, "Thumbnailer Entry", "MimeType", nullptr, nullptr);
                bool bTakes = false;
                for (gchar** p = ppTypes; p != nullptr && *p != nullptr && !bTakes; ++p)
                    bTakes = contentType == *p;
                g_strfreev(ppTypes);
                gchar* pTry = g_key_file_get_string(pFile, "Thumbnailer Entry", "TryExec", nullptr);
                // An entry whose TryExec program is not found is passed over, and the search goes
                // on with the next one.
                if (pTry != nullptr && *pTry != '\0') {
                    gchar* pFound = g_find_program_in_path(pTry);
                    if (pFound == nullptr) bTakes = false;
                    g_free(pFound);
                }
                g_free(pTry);
                gchar* pExec = bTakes ? g_key_file_get_string(pFile, "Thumbnailer Entry", "Exec", nullptr) : nullptr;
                if (pExec != nullptr) exec = pExec;
                g_free(pExec);
            }
            g_key_file_free(pFile);
            if (!exec.empty()) return exec;
        }
    }
    return std::string();
}

// Runs the program to its end within the time; false when it did not
// start, failed or took too long (it is then killed).
bool RunWithin(const std::vector<std::string>& argv) {
    int nError = 0;
    const pid_t pid = ZelStartProgram(argv, nError);
    if (pid <= 0) return false;
    const auto end = std::chrono::steady_clock::now() + kThumbnailerTime;
    int status = 0;
    while (true) {
        // With WNOHANG, waitpid returns 0 while the program runs, its id once it has ended, and -1
        // on an error. Only a normal exit with status 0 counts as success.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0) return false;
        // The killed child still has to be waited for, or it would stay behind as a zombie;
        // SIGKILL cannot be caught, so that wait may block.
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

std::vector<std::string> ThumbnailerArguments(const std::string& exec, const std::string& path,
                                              const std::string& output, int nSize) {
    gchar** ppArgs = nullptr;
    // The line is split before the codes are replaced, so a path with blanks stays one argument:
    // "tool -s %s %i" with size 128 and "/tmp/a b.pdf" gives four arguments, the last being
    // "/tmp/a b.pdf".
    if (!g_shell_parse_argv(exec.c_str(), nullptr, &ppArgs, nullptr)) return {};
    gchar* pUri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    const std::string uri = pUri != nullptr ? pUri : std::string();
    g_free(pUri);
    std::vector<std::string> args;
    for (gchar** p = ppArgs; *p != nullptr; ++p) {
        std::string arg;
        for (const char* c = *p; *c != '\0'; ++c) {
            if (*c != '%' || c[1] == '\0') {
                arg += *c;
                continue;
            }
            // Steps past the code letter, so "%%s" becomes "%s" and is not read again as the size.
            switch (*++c) {
            case 'i': arg += path; break;
            case 'u': arg += uri; break;
            case 'o': arg += output; break;
            case 's': arg += std::to_string(nSize); break;
            case '%': arg += '%'; break;
            default: break;  // codes this program does not give are left out
            }
        }
        args.push_back(std::move(arg));
    }
    g_strfreev(ppArgs);
    // g_filename_to_uri takes only absolute paths. Without a URI the result is empty even when the
    // line does not use %u.
    if (uri.empty()) return {};
    return args;
}

DibBlockPtr DibFromPngFile(const std::string& path) {
    // On failure cairo returns a surface in an error state rather than null, so it can be queried
    // and is destroyed either way.
    cairo_surface_t* pPng = cairo_image_surface_create_from_png(path.c_str());
    DibBlockPtr pDib;
    if (cairo_surface_status(pPng) == CAIRO_STATUS_SUCCESS) {
        const int nWidth = cairo_image_surface_get_width(pPng);
        const int nHeight = cairo_image_surface_get_height(pPng);
        cairo_surface_t* pFlat = cairo_image_surface_create(CAIRO_FORMAT_RGB24, nWidth, nHeight);
        cairo_t* pDC = cairo_create(pFlat);
        cairo_set_source_rgb(pDC, 1, 1, 1);
        cairo_paint(pDC);
        cairo_set_source_surface(pDC, pPng, 0, 0);
        cairo_paint(pDC);
        cairo_destroy(pDC);
        cairo_surface_flush(pFlat);
        if (nWidth > 0 && nHeight > 0) pDib = ConvertBitmapToDib(pFlat, 0, 24, nullptr);
        cairo_surface_destroy(pFlat);
    }
    cairo_surface_destroy(pPng);
    return pDib;
}

SIZE HimetricOfDib(const DibBlock& dib) {
    // An inch is 2540 units: 96 pixels give 2540, and 128 give 325120 / 96 = 3386, rounded down.
    // Dividing first would lose far more.
    return SIZE{GetDibWidth(dib) * 2540 / 96, GetDibHeight(dib) * 2540 / 96};
}

DibBlockPtr DesktopThumbnailer::MakePicture(const std::string& path, const std::string& contentType,
                                            SIZE& rHimetric) {
    const std::string exec = FindThumbnailer(contentType);
    if (exec.empty()) return nullptr;
    std::string folder = (fs::temp_directory_path() / "zelvorant-thumb-XXXXXX").string();
    // mkdtemp writes the new name over the X's in the string's own buffer, so folder holds the
    // real path from here on.
    if (::mkdtemp(folder.data()) == nullptr) return nullptr;
    const std::string output = folder + "/thumbnail.png";
    DibBlockPtr pDib;
    const std::vector<std::string> args = ThumbnailerArguments(exec, path, output, nSize);
    if (!args.empty() && RunWithin(args)) pDib = DibFromPngFile(output);
    std::error_code error;
    // Must come after the PNG is loaded, and runs when the program failed too. A removal that
    // fails does not cost the finished picture.
    fs::remove_all(folder, error);
    if (pDib != nullptr) rHimetric = HimetricOfDib(*pDib);
    return pDib;
}
