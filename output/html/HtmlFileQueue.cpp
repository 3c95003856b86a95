#include "output/html/HtmlFileQueue.h"

#include "output/html/HtmlFile.h"
#include "output/instances/HtmlOutput.h"

#include <exception>
#include <utility>

namespace {

// Enough files in flight to keep the thread busy while a page is formatted
// (a page file is a few kilobytes: hundreds of them), and a bound on the
// memory they hold, so that a report of many thousand pages needs little
// more of it than one of a few hundred, which queues about that much.
constexpr size_t kMaxQueuedBytes = 2u << 20;
constexpr size_t kMaxSpareBuffers = 16;
// The thread is woken for several files at once: a wake for every file
// would take the formatting thread off its processor as often.
constexpr size_t kWakeBatch = 16;
constexpr size_t kWakeBytes = 512u << 10;

}  // namespace

HtmlFileQueue::HtmlFileQueue(WrittenCallback onWritten) : m_onWritten(std::move(onWritten)) {
    // Kept buffers go back without an allocation on the thread.
    m_spare.reserve(kMaxSpareBuffers);
    m_thread = std::thread([this] { Serve(); });
}

HtmlFileQueue::~HtmlFileQueue() {
    {
        std::lock_guard lock(m_mutex);
        m_bStopping = true;
        m_items.clear();
    }
    m_queued.notify_all();
    m_thread.join();
}

void HtmlFileQueue::ThrowFailure() const {
    if (!m_failure.empty()) throw HtmlException(HTML_ERROR_FILE, m_failure);
}

void HtmlFileQueue::Write(std::filesystem::path path, std::string bytes) {
    {
        std::unique_lock lock(m_mutex);
        if (m_nQueuedBytes > kMaxQueuedBytes) {
            m_queued.notify_one();
            m_written.wait(lock, [&] { return m_nQueuedBytes <= kMaxQueuedBytes || !m_failure.empty(); });
        }
        ThrowFailure();
        // The memory a file holds is its text's capacity, which a text
        // collected in pieces has up to twice its bytes of.
        m_nQueuedBytes += bytes.capacity();
        m_items.push_back(Item{std::move(path), std::move(bytes)});
        // A thread that is writing looks at the queue again by itself.
        if (!m_bIdle || (m_items.size() < kWakeBatch && m_nQueuedBytes < kWakeBytes)) return;
    }
    m_queued.notify_one();
}

std::string HtmlFileQueue::TakeBuffer() {
    std::lock_guard lock(m_mutex);
    if (m_spare.empty()) return std::string();
    std::string buffer = std::move(m_spare.back());
    m_spare.pop_back();
    buffer.clear();
    return buffer;
}

void HtmlFileQueue::Finish() {
    std::unique_lock lock(m_mutex);
    m_queued.notify_one();
    m_written.wait(lock, [&] { return (m_items.empty() && !m_bWriting) || !m_failure.empty(); });
    ThrowFailure();
}

void HtmlFileQueue::Serve() {
    std::deque<Item> taken;
    std::vector<std::string> done;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_bIdle = true;
        m_queued.wait(lock, [&] { return m_bStopping || !m_items.empty(); });
        m_bIdle = false;
        if (m_items.empty()) return;
        // Every file queued so far is taken at once: the lock changes hands
        // once for a batch of files, not for each.
        taken.swap(m_items);
        m_bWriting = true;
        // After a failure the run is lost: what is left is not written.
        const bool bSkip = !m_failure.empty();
        lock.unlock();
        std::string failure;
        size_t nWrittenBytes = 0;
        for (Item& item : taken) {
            nWrittenBytes += item.bytes.capacity();
            if (!bSkip && failure.empty()) {
                try {
                    failure = WriteHtmlFileBytes(item.path, item.bytes);
                    if (failure.empty() && m_onWritten) m_onWritten(item.path);
                } catch (const std::exception& e) {
                    // Nothing may leave the thread: the run hears of it instead.
                    failure = e.what();
                    if (failure.empty()) failure = "cannot write " + item.path.string();
                }
            }
            if (done.size() < kMaxSpareBuffers) done.push_back(std::move(item.bytes));
        }
        taken.clear();
        lock.lock();
        m_nQueuedBytes -= nWrittenBytes;
        if (m_failure.empty()) m_failure = std::move(failure);
        for (std::string& buffer : done)
            if (m_spare.size() < kMaxSpareBuffers) m_spare.push_back(std::move(buffer));
        done.clear();
        m_bWriting = false;
        m_written.notify_all();
    }
}
