#include "output/html/HtmlFile.h"

#include "output/instances/HtmlOutput.h"

#include "OutputFiles.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace {
constexpr size_t kBufferSize = 16384;
}

CrlfFileBuffer::CrlfFileBuffer(std::filebuf& file) : m_file(file), m_buffer(kBufferSize) {
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
}

CrlfFileBuffer::~CrlfFileBuffer() = default;

bool CrlfFileBuffer::Flush() {
    // The lines are copied whole, each line end written as CR LF.
    m_translated.clear();
    const char* p = pbase();
    const char* const end = pptr();
    while (p < end) {
        const auto* pLineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (pLineEnd == nullptr) {
            m_translated.insert(m_translated.end(), p, end);
            break;
        }
        m_translated.insert(m_translated.end(), p, pLineEnd);
        m_translated.push_back('\r');
        m_translated.push_back('\n');
        p = pLineEnd + 1;
    }
    setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    const auto n = static_cast<std::streamsize>(m_translated.size());
    return m_file.sputn(m_translated.data(), n) == n;
}

CrlfFileBuffer::int_type CrlfFileBuffer::overflow(int_type ch) {
    if (!Flush()) return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

int CrlfFileBuffer::sync() { return Flush() && m_file.pubsync() == 0 ? 0 : -1; }

HtmlFile::~HtmlFile() { Abandon(); }

void HtmlFile::Open(const fs::path& path) {
    Abandon();
    m_target = path;
    if (m_file.open(m_target, std::ios::out | std::ios::binary | std::ios::trunc) == nullptr)
        throw HtmlException(HTML_ERROR_FILE, "cannot create " + path.string());
    m_pBuffer = std::make_unique<CrlfFileBuffer>(m_file);
    m_pStream = std::make_unique<std::ostream>(m_pBuffer.get());
}

void HtmlFile::Close() {
    if (!IsOpen()) return;
    errno = 0;
    m_pStream->flush();
    const bool bGood = m_pStream->good();
    m_pStream.reset();
    m_pBuffer.reset();
    const bool bClosed = m_file.close() != nullptr;
    // The system's reason of the failed write or close, when it gave one.
    const int nWriteError = errno;
    if (!bGood || !bClosed) {
        const std::string reason = nWriteError != 0 ? SystemErrorText(nWriteError) : "";
        std::error_code error;
        fs::remove(m_target, error);
        throw HtmlException(HTML_ERROR_FILE, "cannot write " + m_target.string() + (reason.empty() ? "" : ": " + reason));
    }
}

void HtmlFile::Abandon() {
    if (!IsOpen()) return;
    m_pStream.reset();
    m_pBuffer.reset();
    m_file.close();
    std::error_code error;
    fs::remove(m_target, error);
}

bool WriteHtmlBinaryFile(const fs::path& path, const std::vector<BYTE>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (out) return true;
    std::error_code error;
    fs::remove(path, error);
    return false;
}
