#include "BrnFetchAhead.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The worker lets go of the statement's batch (and an engine's lock over it)
// this often, so that other statements of the connection get their turn.
constexpr unsigned long kRowsPerBatch = 256;

}  // namespace

BrnFetchAhead::BrnFetchAhead(size_t rowBytes, unsigned long blockRows, Statement statement)
    : m_rowBytes(rowBytes),
      m_statement(std::move(statement)),
      m_blocks{Block(rowBytes, std::max(blockRows, 1UL)), Block(rowBytes, std::max(blockRows, 1UL))} {
    m_worker = std::thread([this] { Run(); });
}

BrnFetchAhead::~BrnFetchAhead() { Stop(); }

void BrnFetchAhead::Run() {
    for (int filling = 0;; filling ^= 1) {
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_changed.wait(lock, [&] { return m_stop.load() || m_free[filling]; });
            if (m_stop.load()) return;
            m_free[filling] = false;
        }
        if (!Fill(m_blocks[filling])) return;
    }
}

bool BrnFetchAhead::Fill(Block& block) {
    End end = End::More;
    BrnBackendError error;
    unsigned long rows = 0;
    m_statement.beginBatch();
    while (rows < block.capacity) {
        if (m_stop.load(std::memory_order_relaxed)) {
            error.Set(BRN_ERR_CANCELLED, "the rows read ahead were dropped");
            end = End::Failed;
            break;
        }
        long cut = 0;
        const int rc = m_statement.fetchRow(RowOf(block, rows), cut, error);
        if (rc == 1) {
            block.cuts[rows] = cut;
            Publish(block, ++rows);
            if (rows % kRowsPerBatch == 0) {
                m_statement.endBatch();
                m_statement.beginBatch();
            }
            continue;
        }
        end = rc == 0 ? End::Ended : End::Failed;
        if (end == End::Failed && error.status == BRN_OK) error.status = rc;
        break;
    }
    m_statement.endBatch();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        block.end = end;
        block.error = std::move(error);
        block.done = true;
        if (end != End::More) m_exited = true;
    }
    m_changed.notify_all();
    return end == End::More;
}

void BrnFetchAhead::Publish(Block& block, unsigned long rows) {
    // Sequentially consistent with the caller's note that it waits (and for
    // how many rows): either the caller sees these rows before it sleeps, or
    // the worker sees that it waits and wakes it under the lock.
    block.published.store(rows);
    if (m_callerWaits.load() && rows >= m_wakeAt.load()) {
        { std::lock_guard<std::mutex> lock(m_lock); }
        m_changed.notify_all();
    }
}

void BrnFetchAhead::Release(Block& block, int index) {
    block.published.store(0);
    block.done = false;
    block.end = End::More;
    block.error = {};
    m_free[index] = true;
}

BrnFetchAhead::Taken BrnFetchAhead::Take(BYTE* dst, unsigned long wanted, size_t stride) {
    Taken taken;
    std::unique_lock<std::mutex> lock(m_lock);
    while (taken.rows < wanted) {
        Block& block = m_blocks[m_reading];
        const unsigned long readable = block.published.load();
        if (m_readAt == readable) {
            if (block.done) {
                if (block.end != End::More) {
                    // The last block stays with the caller: every later call
                    // answers its end again.
                    taken.end = block.end;
                    taken.error = block.error;
                    break;
                }
                // Read through: back to the worker, and on to the other.
                Release(block, m_reading);
                m_reading ^= 1;
                m_readAt = 0;
                lock.unlock();
                m_changed.notify_all();
                lock.lock();
                continue;
            }
            // Woken once the rows it wants are there (or the block's end), not
            // at every row: a caller faster than the worker would otherwise
            // wake for each one.
            // A block read through to its capacity awaits only its end.
            const unsigned long needed = m_readAt + std::min(wanted - taken.rows, block.capacity - m_readAt);
            m_wakeAt.store(needed);
            m_callerWaits.store(true);
            m_changed.wait(lock, [&] { return block.done || (needed > m_readAt && block.published.load() >= needed); });
            m_callerWaits.store(false);
            continue;
        }
        // Rows below `readable` are whole and the worker writes none of them
        // again until the caller gives the block back.
        const unsigned long n = std::min(wanted - taken.rows, readable - m_readAt);
        BYTE* to = dst + static_cast<size_t>(taken.rows) * stride;
        if (stride == m_rowBytes) {
            std::memcpy(to, RowOf(block, m_readAt), static_cast<size_t>(n) * stride);
        } else {
            for (unsigned long k = 0; k < n; ++k) std::memcpy(to + k * stride, RowOf(block, m_readAt + k), m_rowBytes);
        }
        for (unsigned long k = 0; k < n; ++k) taken.cut += block.cuts[m_readAt + k];
        taken.rows += n;
        m_readAt += n;
    }
    return taken;
}

void BrnFetchAhead::Stop() {
    if (!m_worker.joinable()) return;
    bool running;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Set under the lock, so that a worker about to wait sees it.
        m_stop.store(true);
        running = !m_exited;
    }
    m_changed.notify_all();
    // A worker that has met the end or a failure steps no more; one that
    // still may is stopped inside its step.
    if (running && m_statement.interrupt) m_statement.interrupt();
    m_worker.join();
}
