// Group commit: one thread writes every queued op in one transaction, so one sync serves many writes.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "storage.h"

namespace level_server {

class WriteQueue {
public:
    /// Called on the writer thread after each batch commits and before any of it is acknowledged.
    using OnCommit = std::function<void(std::span<const WriteOp>, std::span<const WriteResult>)>;
    /// Called on the writer thread with the outcome of each batch: empty on success, else the error.
    using OnOutcome = std::function<void(const std::string& error)>;

    /// `wait_seconds` above 0: a write still queued after that long (the writer is stuck on a batch
    /// the database does not answer) is taken out of the queue and refused, never written.
    WriteQueue(Storage& storage, OnCommit on_commit, OnOutcome on_outcome = {}, std::size_t max_batch = 1024,
               double wait_seconds = 0);
    /// Commits whatever is still queued, then stops the writer.
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    /// Queues one write and blocks until its batch is durable. Throws StorageError when the batch failed
    /// or the queue is stopping.
    WriteResult run(WriteOp op);

    /// Batches committed so far; a measure of how well writes are grouped.
    std::uint64_t batches() const;

    /// Writes waiting for the writer, not counting the batch it is committing.
    std::size_t queued() const;

private:
    struct Pending {
        WriteOp op;
        std::promise<WriteResult> done;
        std::uint64_t seq = 0;
    };
    void writer_loop();

    Storage& storage_;
    OnCommit on_commit_;
    OnOutcome on_outcome_;
    std::size_t max_batch_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending> queue_;
    bool stopping_ = false;
    std::uint64_t batches_ = 0;
    std::uint64_t next_seq_ = 0;
    double wait_seconds_ = 0;
    std::thread writer_;
};

}  // namespace level_server
