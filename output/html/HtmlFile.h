// One file of an HTML publish run. Text written to its stream ends its
// lines with "\n"; the file holds CR LF line ends. The file is written
// straight under its name: a run writes into a temporary folder of its own
// (HtmlPublisher), which takes the published place only when every file was
// written, so a failed run never leaves a half-written file under a
// published name (nor destroys an earlier one); a file whose write failed
// is removed.
//
// A run writes thousands of small files one after another, so an HtmlFile
// is meant to be opened again and again: its stream and buffers are made
// once and reused, and a page file that fits its buffer goes to the disk in
// a single write when it is closed.
#pragma once

#include "wintypes.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>
#include <vector>

// A stream buffer that collects the text of a file and writes it to the
// file's descriptor with "\r\n" for every "\n", when its buffer is full and
// when it is flushed.
class CrlfFileBuffer : public std::streambuf {
public:
    CrlfFileBuffer();
    ~CrlfFileBuffer() override;

    // The descriptor the next flushes write to (-1: none); forgets what was
    // collected and any earlier write error.
    void Attach(int nFile);
    // The error number of the first write that failed, 0 when none did.
    int GetWriteError() const { return m_nWriteError; }

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* pText, std::streamsize nCount) override;
    int sync() override;

private:
    bool Flush();

    int m_nFile = -1;
    int m_nWriteError = 0;
    std::unique_ptr<char[]> m_buffer;
    std::vector<char> m_translated;
};

class HtmlFile {
public:
    HtmlFile();
    ~HtmlFile();
    HtmlFile(const HtmlFile&) = delete;
    HtmlFile& operator=(const HtmlFile&) = delete;

    // Creates the file (a file still open is abandoned first); throws
    // HtmlException 3 when it cannot be created.
    void Open(const std::filesystem::path& path);
    bool IsOpen() const { return m_nFile >= 0; }
    std::ostream& Stream() { return m_stream; }
    // Flushes and closes; throws HtmlException 3 when a write or the close
    // failed (the file is removed).
    void Close();
    // Forgets the file: it is removed.
    void Abandon();

private:
    std::filesystem::path m_target;
    int m_nFile = -1;
    CrlfFileBuffer m_buffer;
    std::ostream m_stream;
};

// Writes the bytes as the file; false (and no file) when it cannot be
// written.
bool WriteHtmlBinaryFile(const std::filesystem::path& path, const std::vector<BYTE>& bytes);
