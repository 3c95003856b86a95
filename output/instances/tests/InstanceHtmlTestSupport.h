// A writer of instance HTML that keeps what is written in memory: the
// comments and the picture operations are recorded, the stream is a string.
#pragma once

#include "output/instances/HtmlOutput.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace insttest {

class RecordingWriter : public IHtmlOutput {
public:
    std::ostream& GetStream() override { return out; }
    bool CommentsOn() const override { return false; }
    void WriteBeginComment(const InRepObj&) override { out << "[beg]"; }
    void WriteEndComment(const InRepObj&) override { out << "[end]"; }
    void WriteComment(const std::string& text) override { comments.push_back(text); }
    bool IsCollectingTocAnchors() const override { return bCollecting; }
    bool IsWritingTocTable() const override { return bWritingToc; }
    void AddTocEntry(InRepObj&) override { out << "[anchor]"; }
    void WriteInstanceLink(const InRepObj&) override { out << "[link]"; }
    bool ExportsMetaTags() const override { return bMeta; }
    const std::filesystem::path& GetReportFolder() const override { return folder; }
    // Pictures: recorded, and named in the folder (no file is written).
    std::filesystem::path WriteInstanceImage(const BMPEntry&) override {
        out << "[image]";
        return folder / "entry.jpg";
    }
    std::filesystem::path MakeUniqueFileName(const std::string& extension) override {
        return folder / ("picture" + std::to_string(nPictures++) + extension);
    }
    void WriteImageTag(const std::filesystem::path& path, int nWidth, int nHeight) override {
        out << "[img " << path.filename().string() << ' ' << nWidth << ' ' << nHeight << ']';
    }

    std::ostringstream out;
    bool bCollecting = false;
    bool bWritingToc = false;
    bool bMeta = false;
    std::filesystem::path folder;
    int nPictures = 0;
    std::vector<std::string> comments;
};

}  // namespace insttest
