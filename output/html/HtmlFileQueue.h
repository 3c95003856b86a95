// Creates and writes whole files on a thread of its own. An HTML publish
// run writes thousands of small page files; the system's work for each
// (making the file, copying its bytes into it) then overlaps the formatting
// of the next pages instead of adding to it. The files go into the run's
// temporary folder like every other file of the run, and the run moves
// them into place only after Finish has seen every one of them written.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HtmlFileQueue {
public:
    // Each file written whole is handed to the callback, on the queue's
    // thread (the run may move it into place at once).
    using WrittenCallback = std::function<void(const std::filesystem::path& path)>;
    explicit HtmlFileQueue(WrittenCallback onWritten = {});
    // Drops the files not written yet (a run that did not finish is thrown
    // away with its folder) and stops the thread.
    ~HtmlFileQueue();
    HtmlFileQueue(const HtmlFileQueue&) = delete;
    HtmlFileQueue& operator=(const HtmlFileQueue&) = delete;

    // Queues the file with its bytes; waits while the files queued hold
    // more than a couple of megabytes of memory. Throws HtmlException 3 with the failure of
    // a file queued earlier, so that a failing run stops at once.
    void Write(std::filesystem::path path, std::string bytes);
    // An empty text to collect the next file in: the memory of a file
    // written already, when there is one. (The memory of the written files
    // beyond what is kept for that is freed here, on the caller's thread.)
    std::string TakeBuffer();
    // Waits until every file queued is written; throws HtmlException 3 with
    // the first failure.
    void Finish();

private:
    struct Item {
        std::filesystem::path path;
        std::string bytes;
    };
    void Serve();
    // Inside the lock.
    void ThrowFailure() const;

    WrittenCallback m_onWritten;
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_written;
    std::deque<Item> m_items;
    size_t m_nQueuedBytes = 0;
    bool m_bWriting = false;
    // The thread waits for a file to be queued.
    bool m_bIdle = false;
    bool m_bStopping = false;
    std::string m_failure;
    // The texts and paths of written files, freed or filled again on the
    // thread that made them.
    std::deque<std::string> m_spare;
    size_t m_nSpareBytes = 0;
    std::vector<std::filesystem::path> m_spentPaths;
    std::thread m_thread;
};
