#include "RecentFileLabel.h"

std::string AbbreviatedRecentPath(const std::string& path, std::size_t nMaxLength) {
    if (path.size() <= nMaxLength) return path;
    const std::size_t nSlash = path.find_last_of('/');
    if (nSlash == std::string::npos) return path;
    const std::string name = path.substr(nSlash);  // with its slash
    // The first folder stays to tell where the file is; the folders after
    // it give way, from the first on, until the rest fits.
    const std::size_t nFirstEnd = path.find('/', 1);
    const std::string head = nFirstEnd != std::string::npos && nFirstEnd < nSlash ? path.substr(0, nFirstEnd) : "";
    const std::string dots = "/...";
    std::size_t nFrom = nFirstEnd;
    while (nFrom != std::string::npos && nFrom < nSlash) {
        const std::string tail = path.substr(nFrom);
        if (head.size() + dots.size() + tail.size() <= nMaxLength) return head + dots + tail;
        nFrom = path.find('/', nFrom + 1);
    }
    // Not even the file name with the first folder fits: the name alone.
    return head.size() + dots.size() + name.size() <= nMaxLength ? head + dots + name : name.substr(1);
}

std::string RecentFileMenuLabel(std::size_t nIndex, const std::string& path) {
    std::string shown;
    for (char c : AbbreviatedRecentPath(path)) {
        if (c == '&') shown += '&';
        shown += c;
    }
    return "&" + std::to_string(nIndex + 1) + " " + shown;
}
