// What an instance needs of the HTML writer while it writes itself: the
// stream of the current file, debugging comments, the anchors and links of
// the column table of contents, and the report's folder for the includes of
// constant texts. The writer (output/html) implements it; instances know
// only this seam.
#pragma once

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

class BMPEntry;
class InRepObj;

// A failure of an HTML publish run: 1 no printer context to format with,
// 3 a file stream failed or a picture could not be written.
class HtmlException : public std::runtime_error {
public:
    HtmlException(int nCode, const std::string& what) : std::runtime_error(what), m_nCode(nCode) {}
    int GetCode() const { return m_nCode; }

private:
    int m_nCode;
};

constexpr int HTML_ERROR_NO_PRINTER = 1;
constexpr int HTML_ERROR_FILE = 3;

// Throws HtmlException 3 unless the stream is good.
void CheckHtmlStream(const std::ostream& stream);

// Writes the bytes as the stream's write does (a stream not good takes
// nothing and fails, a short write marks it bad), straight to its buffer:
// an HTML file's stream has no tied stream and no unit buffering, so the
// write's sentry would only check the state, and on a list's hundreds of
// thousands of cells that cost a tenth of writing them.
inline void PutHtmlBytes(std::ostream& out, std::string_view bytes) {
    const auto nCount = static_cast<std::streamsize>(bytes.size());
    if (!out.good())
        out.setstate(std::ios_base::failbit);
    else if (out.rdbuf()->sputn(bytes.data(), nCount) != nCount)
        out.setstate(std::ios_base::badbit);
}

class IHtmlOutput {
public:
    virtual ~IHtmlOutput() = default;
    // The current file's stream, checked. A "\n" written to it is a line end
    // of the file (CR LF on disk).
    virtual std::ostream& GetStream() = 0;
    // Debugging comments (nothing unless they are on).
    virtual bool CommentsOn() const = 0;
    virtual void WriteBeginComment(const InRepObj& instance) = 0;
    virtual void WriteEndComment(const InRepObj& instance) = 0;
    virtual void WriteComment(const std::string& text) = 0;
    // The column table of contents: while it collects anchors a text or
    // picture instance records itself (and writes its anchor); while the
    // table is written an instance wraps its content in a link to its
    // anchor (and closes it with "</a>").
    virtual bool IsCollectingTocAnchors() const = 0;
    virtual bool IsWritingTocTable() const = 0;
    virtual void AddTocEntry(InRepObj& instance) = 0;
    virtual void WriteInstanceLink(const InRepObj& instance) = 0;
    // Whether instances write their meta comments.
    virtual bool ExportsMetaTags() const = 0;
    // The folder of the published report: the include of a constant text
    // names a file inside it. Empty when the report has no folder (then
    // nothing is included).
    virtual const std::filesystem::path& GetReportFolder() const = 0;
    // Pictures: the entry's picture written once per run as a JPEG file
    // (its full path); a new picture file's full path with the extension
    // (with its dot); "<img src=" the path's bare file name, with the width
    // and height (0.1 mm) in pixels. The first two throw HtmlException 3
    // when the file cannot be written.
    virtual std::filesystem::path WriteInstanceImage(const BMPEntry& entry) = 0;
    virtual std::filesystem::path MakeUniqueFileName(const std::string& extension) = 0;
    virtual void WriteImageTag(const std::filesystem::path& path, int nWidth, int nHeight) = 0;
};
