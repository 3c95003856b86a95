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
#include <string>
#include <string_view>
#include <vector>

class HtmlFileQueue;

// A stream buffer that writes the text of a file with "\r\n" for every
// "\n", through a buffer of its own written when full and when flushed: to
// the file's descriptor, or (for a file written on the queue's thread) onto
// a text that holds the whole file. A file that grows past a megabyte is
// not held whole: it is created then and written from there on.
//
// Its put area stays empty, so that every text comes through xsputn and
// every single character through overflow: a line end becomes CR LF as the
// text arrives, and the text is copied into the buffer once (a page file is
// thousands of short lines; copied in first and then again to find the line
// ends, its bytes were copied twice).
class CrlfFileBuffer : public std::streambuf {
public:
    CrlfFileBuffer();
    ~CrlfFileBuffer() override;

    // The descriptor the next flushes write to; forgets what was collected
    // and any earlier write error.
    void Attach(int nFile);
    // The text the next flushes append to, and the file it is meant for.
    void Collect(std::string& collected, const std::filesystem::path& target);
    // Stops writing anywhere (what the buffer holds is dropped: flush
    // first); answers the descriptor written to (-1 while the file was only
    // collected).
    int Detach();
    // The error number of the first write that failed, 0 when none did.
    int GetWriteError() const { return m_nWriteError; }

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* pText, std::streamsize nCount) override;
    int sync() override;

private:
    // Bytes already in the file's form into the buffer; false once a
    // write failed.
    bool Put(const char* pBytes, size_t nCount);
    // Writes what the buffer holds.
    bool Flush();
    // Writes the bytes to the collected text or the descriptor.
    bool Write(const char* pBytes, size_t nCount);
    // The collected file, too large to hold, created and written so far.
    void Spill();

    int m_nFile = -1;
    std::string* m_pCollected = nullptr;
    const std::filesystem::path* m_pTarget = nullptr;
    int m_nWriteError = 0;
    std::unique_ptr<char[]> m_buffer;
    size_t m_nBuffered = 0;
};

class HtmlFile {
public:
    HtmlFile();
    ~HtmlFile();
    HtmlFile(const HtmlFile&) = delete;
    HtmlFile& operator=(const HtmlFile&) = delete;

    // The files opened from now on are collected whole and written by the
    // queue's thread when they are closed (null: written here).
    void SetQueue(HtmlFileQueue* pQueue) { m_pQueue = pQueue; }
    // Creates the file (a file still open is abandoned first); throws
    // HtmlException 3 when it cannot be created. With a queue the file is
    // made when the queue writes it, and a failure shows later: at a later
    // Close, or when the queue finishes.
    void Open(const std::filesystem::path& path);
    bool IsOpen() const { return m_bOpen; }
    std::ostream& Stream() { return m_stream; }
    // Flushes and closes; throws HtmlException 3 when a write or the close
    // failed (the file is removed).
    void Close();
    // Forgets the file: it is removed.
    void Abandon();

private:
    std::filesystem::path m_target;
    bool m_bOpen = false;
    HtmlFileQueue* m_pQueue = nullptr;
    std::string m_collected;
    CrlfFileBuffer m_buffer;
    std::ostream m_stream;
};

// Creates the file with the bytes; empty, or the text of the failure
// ("cannot create PATH", "cannot write PATH: the system's reason"), when no
// file is left.
std::string WriteHtmlFileBytes(const std::filesystem::path& path, std::string_view bytes);

// Writes the bytes as the file; false (and no file) when it cannot be
// written.
bool WriteHtmlBinaryFile(const std::filesystem::path& path, const std::vector<BYTE>& bytes);
