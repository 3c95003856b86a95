// The rows a report published as HTML shows, read back from its body
// files: what a window test compares with the rows of plain SQL.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace publishedhtml {

using Rows = std::vector<std::vector<std::string>>;

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The rows of the HTML body files of the folder, in file order, each the
// texts of its cells that are not empty.
inline Rows HtmlRows(const std::filesystem::path& folder) {
    Rows rows;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".htm") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        const std::string body = ReadText(file);
        for (size_t at = body.find("<tr"); at != std::string::npos; at = body.find("<tr", at + 1)) {
            const size_t end = body.find("</tr>", at);
            const std::string row = body.substr(at, end - at);
            if (row.find("<table") != std::string::npos) continue;
            std::vector<std::string> cells;
            for (size_t f = row.find("<font "); f != std::string::npos; f = row.find("<font ", f + 1)) {
                const size_t begin = row.find('>', f) + 1;
                std::string text = row.substr(begin, row.find("</font>", begin) - begin);
                for (size_t amp = text.find("&amp;"); amp != std::string::npos; amp = text.find("&amp;", amp + 1))
                    text.replace(amp, 5, "&");
                if (text != "&nbsp;" && !text.empty()) cells.push_back(text);
            }
            if (!cells.empty()) rows.push_back(cells);
        }
    }
    return rows;
}

}  // namespace publishedhtml
