#include "output/html/HtmlFile.h"
#include "output/html/HtmlFileQueue.h"

#include "output/instances/HtmlOutput.h"

#include "OutputFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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

CrlfFileBuffer::CrlfFileBuffer() : m_buffer(std::make_unique_for_overwrite<char[]>(kBufferSize)) {
    setp(m_buffer.get(), m_buffer.get() + kBufferSize);
}

CrlfFileBuffer::~CrlfFileBuffer() = default;

void CrlfFileBuffer::Attach(int nFile) {
    m_nFile = nFile;
    m_pCollected = nullptr;
    m_pTarget = nullptr;
    m_nWriteError = 0;
    setp(m_buffer.get(), m_buffer.get() + kBufferSize);
}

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

bool CrlfFileBuffer::Flush() {
    const char* p = pbase();
    const char* const end = pptr();
    setp(m_buffer.get(), m_buffer.get() + kBufferSize);
    if (m_nWriteError != 0) return false;
    if (p == end) return true;
    if (m_nFile < 0 && m_pCollected == nullptr) {
        m_nWriteError = EBADF;
        return false;
    }
    // The lines are copied whole, each line end written as CR LF: at most
    // twice the bytes collected.
    const auto nCollected = static_cast<size_t>(end - p);
    if (m_translated.size() < 2 * nCollected) m_translated.resize(2 * nCollected);
    char* out = m_translated.data();
    while (p < end) {
        const auto* pLineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* const pCopyEnd = pLineEnd != nullptr ? pLineEnd : end;
        std::memcpy(out, p, static_cast<size_t>(pCopyEnd - p));
        out += pCopyEnd - p;
        if (pLineEnd == nullptr) break;
        *out++ = '\r';
        *out++ = '\n';
        p = pLineEnd + 1;
    }
    const auto nTranslated = static_cast<size_t>(out - m_translated.data());
    if (m_pCollected != nullptr) {
        m_pCollected->append(m_translated.data(), nTranslated);
        if (m_pCollected->size() > kMaxCollected) Spill();
    } else {
        m_nWriteError = WriteAll(m_nFile, m_translated.data(), nTranslated);
    }
    return m_nWriteError == 0;
}

CrlfFileBuffer::int_type CrlfFileBuffer::overflow(int_type ch) {
    if (!Flush()) return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

std::streamsize CrlfFileBuffer::xsputn(const char* pText, std::streamsize nCount) {
    std::streamsize nDone = 0;
    while (nDone < nCount) {
        if (pptr() == epptr() && !Flush()) break;
        const auto nRoom = static_cast<std::streamsize>(epptr() - pptr());
        const std::streamsize nPart = std::min(nRoom, nCount - nDone);
        std::memcpy(pptr(), pText + nDone, static_cast<size_t>(nPart));
        pbump(static_cast<int>(nPart));
        nDone += nPart;
    }
    return nDone;
}

int CrlfFileBuffer::sync() { return Flush() ? 0 : -1; }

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
    int nError = m_buffer.GetWriteError();
    const int nFile = m_buffer.Detach();
    m_bOpen = false;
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
    if (nFile < 0) return;
    ::close(nFile);
    std::error_code error;
    fs::remove(m_target, error);
}

std::string WriteHtmlFileBytes(const fs::path& path, std::string_view bytes) {
    const int nFile = CreateFile(path);
    if (nFile < 0) return "cannot create " + path.string();
    int nError = WriteAll(nFile, bytes.data(), bytes.size());
    if (::close(nFile) != 0 && nError == 0) nError = errno;
    if (nError == 0) return std::string();
    std::error_code error;
    fs::remove(path, error);
    return "cannot write " + path.string() + ": " + SystemErrorText(nError);
}

bool WriteHtmlBinaryFile(const fs::path& path, const std::vector<BYTE>& bytes) {
    return WriteHtmlFileBytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())).empty();
}
