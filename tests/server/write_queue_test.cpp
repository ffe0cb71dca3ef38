// Group commit: batching, ordering of results, failures reaching every waiter, draining at the end.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "plain_storage.h"
#include "write_queue.h"

using namespace level_server;

namespace {

// A store that records its batches, can hold the writer inside a commit, and can fail on demand.
class FakeStorage : public server_test::PlainStorage {
public:
    // The wait gives up the mutex while hold is set, so a test can still call wait_entered() and
    // release() with the writer parked here. The batch size is recorded before the failure check,
    // so a failed batch counts too.
    std::vector<WriteResult> commit(std::span<const WriteOp> batch) override {
        std::unique_lock g(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(g, [&] { return !hold; });
        batches.push_back(batch.size());
        if (fail_next) {
            // Cleared before the throw, so exactly one commit fails and the next one succeeds.
            fail_next = false;
            throw StorageError("disk full");
        }
        std::vector<WriteResult> out;
        // Results follow the batch order, and each id is ten times its op's, so 7 gives 70 and a
        // mixed-up answer shows. Only id 404 counts as not found.
        for (const WriteOp& op : batch) out.push_back({op.id != 404, op.id * 10});
        return out;
    }
    std::optional<std::string> level_text(std::int64_t) override { return std::nullopt; }
    void for_each_summary(const std::function<void(const LevelSummary&)>&) override {}

    // Returns at once if the commit got here first. The flag is not reset, so this only tells of
    // the first commit.
    void wait_entered() {
        std::unique_lock g(mutex);
        changed.wait(g, [&] { return entered; });
    }
    void release() {
        std::lock_guard g(mutex);
        hold = false;
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool hold = false, entered = false, fail_next = false;
    std::vector<std::size_t> batches;
};

WriteOp play(std::int64_t id) { return WriteOp{WriteOp::Kind::play, id, 0, {}, 1, {}}; }

TEST(WriteQueue, AnswersEachOpWithItsOwnResult) {
    FakeStorage storage;
    WriteQueue queue(storage, {});
    EXPECT_EQ(queue.run(play(7)).id, 70);
    EXPECT_TRUE(queue.run(play(8)).found);
    EXPECT_FALSE(queue.run(play(404)).found);
}

TEST(WriteQueue, WritesArrivingDuringACommitShareTheNextOne) {
    FakeStorage storage;
    storage.hold = true;
    WriteQueue queue(storage, {});
    std::thread first([&] { queue.run(play(1)); });
    storage.wait_entered();  // the writer is inside the first commit
    std::vector<std::thread> waiters;
    // Sized before the threads start, so each one writes its own element and the vector does not
    // move under them.
    std::vector<std::int64_t> got(20);
    for (int i = 0; i < 20; ++i) waiters.emplace_back([&, i] { got[i] = queue.run(play(100 + i)).id; });
    while (queue.queued() < 20) std::this_thread::yield();
    // Released only once all 20 writes are queued; an earlier release could split them over
    // several batches and spoil the expected {1, 20}.
    storage.release();
    first.join();
    for (auto& t : waiters) t.join();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(got[i], (100 + i) * 10) << "a waiter got another op's result";
    EXPECT_EQ(storage.batches, (std::vector<std::size_t>{1, 20})) << "the waiting writes were not grouped";
    EXPECT_EQ(queue.batches(), 2u);
}

TEST(WriteQueue, AFailedCommitFailsEveryWriteOfItsBatchAndOnlyThose) {
    FakeStorage storage;
    std::vector<std::string> outcomes;
    // The callback gets the error text of a failed commit and an empty text for a good one. Two
    // outcomes right after the second run() mean that it is called before the write is answered.
    WriteQueue queue(storage, {}, [&](const std::string& e) { outcomes.push_back(e); });
    storage.fail_next = true;
    EXPECT_THROW(queue.run(play(1)), StorageError);
    EXPECT_EQ(queue.run(play(2)).id, 20);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0], "disk full");
    EXPECT_EQ(outcomes[1], "");
}

TEST(WriteQueue, TheCommitHookRunsBeforeTheWriterIsAnswered) {
    FakeStorage storage;
    std::atomic<int> applied{0};
    WriteQueue queue(storage, [&](std::span<const WriteOp> ops, std::span<const WriteResult>) { applied += static_cast<int>(ops.size()); });
    for (int i = 1; i <= 5; ++i) {
        queue.run(play(i));
        // Read straight after run() with no waiting: a hook called after the answer could still
        // leave the count at i - 1.
        EXPECT_EQ(applied.load(), i) << "an acknowledged write was not yet visible to readers";
    }
}

}  // namespace
