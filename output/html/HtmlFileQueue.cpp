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
// The texts of written files wait for the formatting thread to fill them
// again, up to as much memory as the queue holds: a text is made and freed
// on that thread only, so the writing thread never waits for the
// formatting thread's allocator (nor it for the writing thread's frees).
constexpr size_t kMaxSpareBytes = kMaxQueuedBytes;
// The thread is woken for several files at once: a wake for every file
// would take the formatting thread off its processor as often. It takes
// at most as many at a time, so that a formatting thread waiting for room
// gets it back after a few files, not after everything queued.
constexpr size_t kWakeBatch = 16;
constexpr size_t kWakeBytes = 512u << 10;

}  // namespace

HtmlFileQueue::HtmlFileQueue(WrittenCallback onWritten) : m_onWritten(std::move(onWritten)) {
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
    std::vector<std::string> excess;
    std::vector<std::filesystem::path> paths;
    std::string buffer;
    {
        std::lock_guard lock(m_mutex);
        paths.swap(m_spentPaths);
        // The texts beyond the bound are freed here, outside the lock.
        while (m_nSpareBytes > kMaxSpareBytes && !m_spare.empty()) {
            m_nSpareBytes -= m_spare.front().capacity();
            excess.push_back(std::move(m_spare.front()));
            m_spare.pop_front();
        }
        if (m_spare.empty()) return std::string();
        buffer = std::move(m_spare.back());
        m_spare.pop_back();
        m_nSpareBytes -= buffer.capacity();
    }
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
    std::vector<Item> taken;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_bIdle = true;
        m_queued.wait(lock, [&] { return m_bStopping || !m_items.empty(); });
        m_bIdle = false;
        if (m_items.empty()) return;
        // A batch of files at a time: the lock changes hands once for the
        // batch, not for each file.
        size_t nTakenBytes = 0;
        while (!m_items.empty() && taken.size() < kWakeBatch && nTakenBytes < kWakeBytes) {
            nTakenBytes += m_items.front().bytes.capacity();
            taken.push_back(std::move(m_items.front()));
            m_items.pop_front();
        }
        m_bWriting = true;
        // After a failure the run is lost: what is left is not written.
        const bool bSkip = !m_failure.empty();
        lock.unlock();
        std::string failure;
        for (Item& item : taken) {
            if (bSkip || !failure.empty()) continue;
            try {
                failure = WriteHtmlFileBytes(item.path, item.bytes);
                if (failure.empty() && m_onWritten) m_onWritten(item.path);
            } catch (const std::exception& e) {
                // Nothing may leave the thread: the run hears of it instead.
                failure = e.what();
                if (failure.empty()) failure = "cannot write " + item.path.string();
            }
        }
        lock.lock();
        m_nQueuedBytes -= nTakenBytes;
        if (m_failure.empty()) m_failure = std::move(failure);
        // The texts go back to the formatting thread (TakeBuffer), and so
        // do their paths: nothing is freed here.
        for (Item& item : taken) {
            m_nSpareBytes += item.bytes.capacity();
            m_spare.push_back(std::move(item.bytes));
            m_spentPaths.push_back(std::move(item.path));
        }
        taken.clear();
        m_bWriting = false;
        m_written.notify_all();
    }
}
