// The writer thread: take everything queued, commit it as one batch, then answer every waiter.
#include "write_queue.h"

#include <algorithm>
#include <chrono>

namespace level_server {

WriteQueue::WriteQueue(Storage& storage, OnCommit on_commit, OnOutcome on_outcome, std::size_t max_batch, double wait_seconds)
    : storage_(storage),
      on_commit_(std::move(on_commit)),
      on_outcome_(std::move(on_outcome)),
      max_batch_(max_batch ? max_batch : 1),
      wait_seconds_(wait_seconds),
      writer_([this] { writer_loop(); }) {}

WriteQueue::~WriteQueue() {
    {
        // Set under the lock, so the writer cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard g(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

WriteResult WriteQueue::run(WriteOp op) {
    std::future<WriteResult> result;
    std::uint64_t seq = 0;
    {
        std::lock_guard g(mutex_);
        if (stopping_) throw StorageError("the server is shutting down");
        seq = ++next_seq_;
        queue_.push_back(Pending{std::move(op), {}, seq});
        result = queue_.back().done.get_future();
    }
    wake_.notify_one();
    if (wait_seconds_ > 0 && result.wait_for(std::chrono::duration<double>(wait_seconds_)) == std::future_status::timeout) {
        std::lock_guard g(mutex_);
        auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Pending& p) { return p.seq == seq; });
        if (it != queue_.end()) {
            queue_.erase(it);
            throw StorageError("the database did not take the write in time");
        }
        // In the batch being committed: its outcome comes within the store's own deadline.
    }
    return result.get();
}

std::uint64_t WriteQueue::batches() const {
    std::lock_guard g(mutex_);
    return batches_;
}

std::size_t WriteQueue::queued() const {
    std::lock_guard g(mutex_);
    return queue_.size();
}

void WriteQueue::writer_loop() {
    std::vector<Pending> taken;
    std::vector<WriteOp> ops;
    for (;;) {
        {
            std::unique_lock g(mutex_);
            wake_.wait(g, [&] { return stopping_ || !queue_.empty(); });
            // Stopping alone does not end the loop: 2500 queued writes still leave as batches of
            // 1024, 1024 and 452 at the default limit.
            if (queue_.empty()) return;  // stopping, and nothing left to write
            while (!queue_.empty() && taken.size() < max_batch_) {
                taken.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        ops.clear();
        for (Pending& p : taken) ops.push_back(std::move(p.op));
        std::vector<WriteResult> results;
        std::exception_ptr error;
        std::string message;
        try {
            results = storage_.commit(ops);
            // Answers are matched to waiters by index below, so both lists must be equally long.
            if (results.size() != ops.size()) throw StorageError("the store answered a batch with the wrong count");
            if (on_commit_) on_commit_(ops, results);
        } catch (const std::exception& e) {
            error = std::current_exception();
            message = e.what();
        } catch (...) {
            error = std::current_exception();
            message = "unknown error";
        }
        if (on_outcome_) on_outcome_(message);
        {
            // Counted before the answers go out, so a caller back from run() sees its own batch
            // included.
            std::lock_guard g(mutex_);
            ++batches_;
        }
        for (std::size_t i = 0; i < taken.size(); ++i) {
            if (error)
                taken[i].done.set_exception(error);
            else
                taken[i].done.set_value(results[i]);
        }
        taken.clear();
    }
}

}  // namespace level_server
