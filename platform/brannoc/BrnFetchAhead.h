// A cursor's rows fetched on a worker thread, ahead of the caller: while the
// caller works through the rows it has, the worker steps the statement and
// encodes the next rows into the row layout. Two blocks take turns: the
// worker fills one while the caller reads the other, so the worker is never
// more than about two blocks ahead of what the caller has taken.
//
// Each row is handed over as soon as it is written: a caller that wants ten
// rows waits for ten rows (or the end), never for a whole block. The worker
// stops at the end of the rows or at the first failure; the caller receives
// every row before it, then the end or the failure, in the order a fetch on
// the caller's own thread gives them. Stop() interrupts a step under way and
// waits for the worker; rows read ahead and not taken are dropped, as
// closing the cursor drops them.
#pragma once

#include "BrnBackend.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class BrnFetchAhead {
public:
    // How the rows ended: they go on, the end was reached, or a failure came
    // after the rows before it.
    enum class End { More, Ended, Failed };

    // The worker's calls on the statement: a batch of rows begins and ends
    // (an engine may hold a lock over it), and one row is written at `row`,
    // answering 1 for a row, 0 at the end, negative on failure (with `error`
    // filled); `cut` counts its texts cut to their column's length.
    struct Statement {
        std::function<void()> beginBatch;
        std::function<void()> endBatch;
        std::function<int(BYTE* row, long& cut, BrnBackendError& error)> fetchRow;
        // Ends a step under way as soon as it can; called by Stop.
        std::function<void()> interrupt;
    };

    // Starts the worker at once. Throws std::system_error when no thread can
    // be made (the caller then fetches on its own thread).
    BrnFetchAhead(size_t rowBytes, unsigned long blockRows, Statement statement);
    ~BrnFetchAhead();
    BrnFetchAhead(const BrnFetchAhead&) = delete;
    BrnFetchAhead& operator=(const BrnFetchAhead&) = delete;

    struct Taken {
        unsigned long rows = 0;
        long cut = 0;
        // More while rows may follow; Ended or Failed once the caller has had
        // every row before the end (then `error` tells the failure).
        End end = End::More;
        BrnBackendError error;
    };
    // Copies up to `wanted` rows to dst, one every `stride` bytes (at least
    // the row's size), waiting for the worker until it has them or the rows
    // end.
    Taken Take(BYTE* dst, unsigned long wanted, size_t stride);

    // Interrupts the worker and waits for it to end.
    void Stop();

private:
    struct Block {
        Block(size_t rowBytes, unsigned long capacity) : bytes(rowBytes * capacity), cuts(capacity), capacity(capacity) {}
        std::vector<BYTE> bytes;
        std::vector<long> cuts;
        unsigned long capacity;
        // Rows written whole, which the caller may read.
        std::atomic<unsigned long> published{0};
        // Set (under the lock) once the worker is done with the block: full,
        // or the rows ended in it, as `end` tells.
        bool done = false;
        End end = End::More;
        BrnBackendError error;
    };

    void Run();
    // Fills the block until it is full or the rows end; true while rows may
    // follow.
    bool Fill(Block& block);
    // Makes `rows` rows of the block readable, waking a waiting caller.
    void Publish(Block& block, unsigned long rows);
    // The caller is done with the block: it goes back to the worker, empty.
    void Release(Block& block, int index);
    BYTE* RowOf(Block& block, unsigned long k) { return block.bytes.data() + static_cast<size_t>(k) * m_rowBytes; }

    size_t m_rowBytes;
    Statement m_statement;
    std::mutex m_lock;
    std::condition_variable m_changed;
    Block m_blocks[2];
    bool m_free[2] = {true, true};   // the worker may fill it
    int m_reading = 0;               // the block the caller reads
    unsigned long m_readAt = 0;
    bool m_exited = false;           // the worker has met the end or a failure
    // Stop was asked: read by the worker between rows without the lock.
    std::atomic<bool> m_stop{false};
    // The caller waits for rows: only then does a published row wake it.
    std::atomic<bool> m_callerWaits{false};
    std::atomic<unsigned long> m_wakeAt{0};  // the rows of the block it waits for
    std::thread m_worker;
};
