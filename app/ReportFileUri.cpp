/*
 * Turns the absolute path of a saved report into one escaped URI line and stores its bytes in the
 * clipboard data; other paths give an empty line and set nothing.
 */
#include "ReportFileUri.h"

#include "ClipboardFormats.h"
#include "layout/model/AtRepFr.h"

#include <gio/gio.h>

#include <algorithm>

UINT GetUriListClipboardFormat() { return ZelRegisterClipboardFormat("text/uri-list"); }

std::string FileUriLine(const std::string& path) {
    if (path.empty() || path.front() != '/') return std::string();
    gchar* pUri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (pUri == nullptr) return std::string();
    std::string line = std::string(pUri) + "\r\n";
    // GLib allocated the text, so g_free releases it, after the line has its own copy.
    g_free(pUri);
    return line;
}

BOOL PutReportFileUri(ClipboardData& data, const std::string& path) {
    const std::string line = FileUriLine(path);
    if (line.empty()) return FALSE;
    data.Set(GetUriListClipboardFormat(), ClipboardData::Bytes(line.begin(), line.end()));
    return TRUE;
}

bool IsWholeReportSelection(const std::vector<AtRepObj*>& selected) {
    return selected.empty() || std::any_of(selected.begin(), selected.end(), [](AtRepObj* pObject) {
               return dynamic_cast<AtRepFr*>(pObject) != nullptr;
           });
}
