// One file of an HTML publish run. Text written to its stream ends its
// lines with "\n"; the file holds CR LF line ends. The file is written
// straight under its name: a run writes into a temporary folder of its own
// (HtmlPublisher), which takes the published place only when every file was
// written, so a failed run never leaves a half-written file under a
// published name (nor destroys an earlier one); a file whose write failed
// is removed.
#pragma once

#include "wintypes.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <vector>

// A stream buffer that writes "\r\n" for every "\n" into a file buffer.
class CrlfFileBuffer : public std::streambuf {
public:
    explicit CrlfFileBuffer(std::filebuf& file);
    ~CrlfFileBuffer() override;

protected:
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    bool Flush();

    std::filebuf& m_file;
    std::vector<char> m_buffer;
    std::vector<char> m_translated;
};

class HtmlFile {
public:
    HtmlFile() = default;
    ~HtmlFile();
    HtmlFile(const HtmlFile&) = delete;
    HtmlFile& operator=(const HtmlFile&) = delete;

    // Creates the file; throws HtmlException 3 when it cannot be created.
    void Open(const std::filesystem::path& path);
    bool IsOpen() const { return m_pStream != nullptr; }
    std::ostream& Stream() { return *m_pStream; }
    // Flushes and closes; throws HtmlException 3 when a write or the close
    // failed (the file is removed).
    void Close();
    // Forgets the file: it is removed.
    void Abandon();

private:
    std::filesystem::path m_target;
    std::filebuf m_file;
    std::unique_ptr<CrlfFileBuffer> m_pBuffer;
    std::unique_ptr<std::ostream> m_pStream;
};

// Writes the bytes as the file; false (and no file) when it cannot be
// written.
bool WriteHtmlBinaryFile(const std::filesystem::path& path, const std::vector<BYTE>& bytes);
