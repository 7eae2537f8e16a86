#include "server/backend/WalCheckpointer.h"

#include <sqlite3.h>

#include <chrono>

#include "server/ServerLog.h"

namespace ludo::server {

namespace {

// Past this many times the checkpoint threshold the writer waits for a checkpoint.
constexpr int kBehindFactor = 4;

void checkpoint(sqlite3* db, int mode) {
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, mode, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED) {
        logError("checkpoint_failed", {{"what", sqlite3_errmsg(db)}});
    }
}

}  // namespace

WalCheckpointer::WalCheckpointer(sqlite3* watched, const std::string& path, int pagesPerCheckpoint,
                                 double truncateIntervalSeconds)
    : watched_(watched),
      pagesPerCheckpoint_(pagesPerCheckpoint),
      truncateIntervalSeconds_(truncateIntervalSeconds) {
    // A log that was reset is cut back to this size instead of keeping its largest extent.
    std::string limit = "PRAGMA journal_size_limit=" +
                        std::to_string(static_cast<long long>(pagesPerCheckpoint) * 4096);
    sqlite3_exec(watched_, limit.c_str(), nullptr, nullptr, nullptr);
    sqlite3_wal_hook(watched_, &WalCheckpointer::onCommit, this);
    thread_ = std::thread(&WalCheckpointer::run, this, path);
}

WalCheckpointer::~WalCheckpointer() {
    sqlite3_wal_hook(watched_, nullptr, nullptr);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    checkpoint(watched_, SQLITE_CHECKPOINT_TRUNCATE);
}

int WalCheckpointer::onCommit(void* self, sqlite3*, const char*, int pages) {
    auto* checkpointer = static_cast<WalCheckpointer*>(self);
    if (pages < checkpointer->pagesPerCheckpoint_) return SQLITE_OK;
    std::unique_lock lock(checkpointer->mutex_);
    std::uint64_t request = ++checkpointer->requested_;
    checkpointer->wake_.notify_one();
    if (pages >= checkpointer->pagesPerCheckpoint_ * kBehindFactor) {
        // The thread fell behind a sustained load: a round that starts after this commit
        // folds in the whole log, and the next commit starts it from its beginning.
        checkpointer->caughtUp_.wait(
            lock, [&] { return checkpointer->served_ >= request || checkpointer->stopped_; });
    }
    return SQLITE_OK;
}

void WalCheckpointer::run(std::string path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        logError("checkpointer_open_failed", {{"what", db ? sqlite3_errmsg(db) : "no memory"}});
        sqlite3_close(db);
        std::lock_guard lock(mutex_);
        stopped_ = true;
        caughtUp_.notify_all();
        return;
    }
    sqlite3_busy_timeout(db, 1000);
    // A connection learns that the file is in WAL mode only by reading it; until then its
    // checkpoints do nothing.
    sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    auto lastTruncate = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // A quiet log is still folded in now and then, so it never waits for a busy spell.
        wake_.wait_for(lock, std::chrono::seconds(1),
                       [&] { return requested_ > served_ || stopping_; });
        if (stopping_) break;
        std::uint64_t serving = requested_;
        lock.unlock();
        auto now = std::chrono::steady_clock::now();
        if (now - lastTruncate >= std::chrono::duration<double>(truncateIntervalSeconds_)) {
            // Waits for the writer briefly, then gives the log's disk space back.
            checkpoint(db, SQLITE_CHECKPOINT_TRUNCATE);
            lastTruncate = now;
        } else {
            // PASSIVE never blocks the writer; frames written meanwhile wait for the next round.
            checkpoint(db, SQLITE_CHECKPOINT_PASSIVE);
        }
        lock.lock();
        served_ = serving;
        caughtUp_.notify_all();
    }
    stopped_ = true;
    caughtUp_.notify_all();
    lock.unlock();
    sqlite3_close(db);
}

}  // namespace ludo::server
