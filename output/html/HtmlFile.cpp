/*
 * Turns text streamed into an HtmlFile into a file on disk, either directly through a descriptor
 * or by way of a queue. Characters pass from the stream into CrlfFileBuffer, whose Put, Flush and
 * Write carry them on to the descriptor or to the collected string. Open picks the route by
 * whether a queue is set, and Close must follow to finish the file, since destruction or a second
 * Open discards it. The first write error stays in the buffer until the next Attach, and Close
 * turns it into an exception.
 */
#include "output/html/HtmlFile.h"
#include "output/html/HtmlFileQueue.h"

#include "output/instances/HtmlOutput.h"

#include "OutputFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Large enough for the body file of a full page, so that most files need
// one write of the whole file.
constexpr size_t kBufferSize = 65536;
// The most of a file held in memory for the queue's thread.
constexpr size_t kMaxCollected = 1u << 20;

// Writes every byte (a write may take fewer, or be interrupted); the error
// number of the failure, 0 when all were written.
int WriteAll(int nFile, const char* pBytes, size_t nCount) {
    while (nCount > 0) {
        const ssize_t nWritten = ::write(nFile, pBytes, nCount);
        if (nWritten < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // Without this a write that takes nothing and sets no errno could keep the loop running
        // forever.
        if (nWritten == 0) return EIO;
        pBytes += nWritten;
        nCount -= static_cast<size_t>(nWritten);
    }
    return 0;
}

int CreateFile(const fs::path& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

}  // namespace

CrlfFileBuffer::CrlfFileBuffer() : m_buffer(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

CrlfFileBuffer::~CrlfFileBuffer() = default;

// Resets the whole state, which is why Collect and Detach go through it too. A descriptor held
// before is not closed here; that is left to whoever called Detach.
void CrlfFileBuffer::Attach(int nFile) {
    m_nFile = nFile;
    m_pCollected = nullptr;
    m_pTarget = nullptr;
    m_nWriteError = 0;
    m_nBuffered = 0;
}

// Keeps pointers to both arguments, so they must outlive the collecting; HtmlFile passes its own
// members. Attach has to come first, because it nulls both pointers.
void CrlfFileBuffer::Collect(std::string& collected, const fs::path& target) {
    Attach(-1);
    m_pCollected = &collected;
    m_pTarget = &target;
}

int CrlfFileBuffer::Detach() {
    const int nFile = m_nFile;
    Attach(-1);
    return nFile;
}

// Write has already appended the newest bytes, so the collected text is complete here. Nulling
// m_pCollected sends later writes to the descriptor. When the create fails, the descriptor stays
// negative and the error is kept for Close.
void CrlfFileBuffer::Spill() {
    m_nFile = CreateFile(*m_pTarget);
    if (m_nFile < 0) {
        m_nWriteError = errno;
        return;
    }
    m_nWriteError = WriteAll(m_nFile, m_pCollected->data(), m_pCollected->size());
    m_pCollected->clear();
    m_pCollected = nullptr;
}

bool CrlfFileBuffer::Write(const char* pBytes, size_t nCount) {
    if (m_pCollected != nullptr) {
        m_pCollected->append(pBytes, nCount);
        // Exactly 1048576 bytes are still held; one byte more spills.
        if (m_pCollected->size() > kMaxCollected) Spill();
    } else if (m_nFile < 0) {
        m_nWriteError = EBADF;
    } else {
        m_nWriteError = WriteAll(m_nFile, pBytes, nCount);
    }
    return m_nWriteError == 0;
}

bool CrlfFileBuffer::Flush() {
    if (m_nWriteError != 0) return false;
    if (m_nBuffered == 0) return true;
    const size_t nCount = m_nBuffered;
    m_nBuffered = 0;
    return Write(m_buffer.get(), nCount);
}

bool CrlfFileBuffer::Put(const char* pBytes, size_t nCount) {
    if (m_nWriteError != 0) return false;
    // Older bytes go out first to keep the order. With 65000 buffered, 536 are free: 600 more
    // cause a flush and then start the empty buffer, while 70000 cause a flush and go straight to
    // Write.
    if (nCount > kBufferSize - m_nBuffered && !Flush()) return false;
    if (nCount >= kBufferSize) return Write(pBytes, nCount);
    std::memcpy(m_buffer.get() + m_nBuffered, pBytes, nCount);
    m_nBuffered += nCount;
    return true;
}

CrlfFileBuffer::int_type CrlfFileBuffer::overflow(int_type ch) {
    // An eof argument carries no character and only asks for a flush; not_eof is needed because
    // returning eof would report failure.
    if (traits_type::eq_int_type(ch, traits_type::eof())) return Flush() ? traits_type::not_eof(ch) : traits_type::eof();
    const char c = traits_type::to_char_type(ch);
    const bool bPut = c == '\n' ? Put("\r\n", 2) : Put(&c, 1);
    return bPut ? ch : traits_type::eof();
}

// The result counts source characters, not the added CRs: "ab\ncd" stores 6 bytes and returns 5.
// After a failure it is the offset of the line that failed, and a count below nCount makes the
// stream go bad.
std::streamsize CrlfFileBuffer::xsputn(const char* pText, std::streamsize nCount) {
    const char* p = pText;
    const char* const end = pText + nCount;
    char* const buffer = m_buffer.get();
    while (p < end) {
        const auto* pLineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const auto nPart = static_cast<size_t>((pLineEnd != nullptr ? pLineEnd : end) - p);
        const size_t nEnd = pLineEnd != nullptr ? 2 : 0;
        if (m_nWriteError == 0 && nPart + nEnd <= kBufferSize - m_nBuffered) {
            // The usual case: the line and its end fit the buffer.
            std::memcpy(buffer + m_nBuffered, p, nPart);
            m_nBuffered += nPart;
            if (nEnd != 0) {
                buffer[m_nBuffered++] = '\r';
                buffer[m_nBuffered++] = '\n';
            }
        } else if (!Put(p, nPart) || (nEnd != 0 && !Put("\r\n", 2))) {
            return p - pText;
        }
        if (pLineEnd == nullptr) break;
        p = pLineEnd + 1;
    }
    return nCount;
}

int CrlfFileBuffer::sync() { return Flush() ? 0 : -1; }

// The stream only borrows the buffer, so m_buffer must stay declared before m_stream: it is then
// built first and destroyed last.
HtmlFile::HtmlFile() : m_stream(&m_buffer) {}

HtmlFile::~HtmlFile() { Abandon(); }

void HtmlFile::Open(const fs::path& path) {
    Abandon();
    m_target = path;
    if (m_pQueue != nullptr) {
        m_collected = m_pQueue->TakeBuffer();
        m_buffer.Collect(m_collected, m_target);
    } else {
        const int nFile = CreateFile(m_target);
        if (nFile < 0) throw HtmlException(HTML_ERROR_FILE, "cannot create " + path.string());
        m_buffer.Attach(nFile);
    }
    m_bOpen = true;
    // Every file starts with a fresh stream's state and formatting.
    m_stream.clear();
    m_stream.flags(std::ios_base::skipws | std::ios_base::dec);
    m_stream.width(0);
    m_stream.precision(6);
    m_stream.fill(' ');
}

void HtmlFile::Close() {
    if (!IsOpen()) return;
    m_stream.flush();
    const bool bGood = m_stream.good();
    // Must be read before Detach, which resets the error to 0.
    int nError = m_buffer.GetWriteError();
    const int nFile = m_buffer.Detach();
    m_bOpen = false;
    // A failed create in Spill also leaves -1, but the stream is then no longer good and the
    // failure is thrown below.
    if (nFile < 0 && bGood) {
        // Collected whole: the queue creates and writes it.
        m_pQueue->Write(m_target, std::move(m_collected));
        m_collected = std::string();
        return;
    }
    const bool bClosed = nFile < 0 || ::close(nFile) == 0;
    if (!bClosed && nError == 0) nError = errno;
    if (!bGood || !bClosed) {
        const std::string reason = nError != 0 ? SystemErrorText(nError) : "";
        std::error_code error;
        fs::remove(m_target, error);
        throw HtmlException(HTML_ERROR_FILE, "cannot write " + m_target.string() + (reason.empty() ? "" : ": " + reason));
    }
}

void HtmlFile::Abandon() {
    if (!IsOpen()) return;
    const int nFile = m_buffer.Detach();
    m_bOpen = false;
    m_collected.clear();
    // No descriptor means that nothing was created on the disk, so there is nothing to remove.
    if (nFile < 0) return;
    ::close(nFile);
    std::error_code error;
    fs::remove(m_target, error);
}

// Reports failure as text because HtmlFileQueue calls it on its own thread and hands the text to
// the formatting thread.
std::string WriteHtmlFileBytes(const fs::path& path, std::string_view bytes) {
    const int nFile = CreateFile(path);
    if (nFile < 0) return "cannot create " + path.string();
    int nError = WriteAll(nFile, bytes.data(), bytes.size());
    // The descriptor is closed even after a failed write, but a close error counts only when the
    // writes succeeded, so the first cause is reported.
    if (::close(nFile) != 0 && nError == 0) nError = errno;
    if (nError == 0) return std::string();
    std::error_code error;
    fs::remove(path, error);
    return "cannot write " + path.string() + ": " + SystemErrorText(nError);
}

bool WriteHtmlBinaryFile(const fs::path& path, const std::vector<BYTE>& bytes) {
    return WriteHtmlFileBytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())).empty();
}
