#include "server/backend/WalCheckpointer.h"

#include <sqlite3.h>

#include <chrono>

#include "server/ServerLog.h"

namespace ludo::server {

WalCheckpointer::WalCheckpointer(sqlite3* watched, const std::string& path, int pagesPerCheckpoint)
    : watched_(watched), pagesPerCheckpoint_(pagesPerCheckpoint) {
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
}

int WalCheckpointer::onCommit(void* self, sqlite3*, const char*, int pages) {
    auto* checkpointer = static_cast<WalCheckpointer*>(self);
    if (pages >= checkpointer->pagesPerCheckpoint_) {
        {
            std::lock_guard lock(checkpointer->mutex_);
            checkpointer->due_ = true;
        }
        checkpointer->wake_.notify_one();
    }
    return SQLITE_OK;
}

void WalCheckpointer::run(std::string path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        logError("checkpointer_open_failed", {{"what", db ? sqlite3_errmsg(db) : "no memory"}});
        sqlite3_close(db);
        return;
    }
    sqlite3_busy_timeout(db, 1000);
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // A quiet log is still folded in now and then, so it never waits for a busy spell.
        wake_.wait_for(lock, std::chrono::seconds(1), [&] { return due_ || stopping_; });
        if (stopping_) break;
        due_ = false;
        lock.unlock();
        // PASSIVE never blocks the writer; frames written meanwhile wait for the next round.
        int rc =
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
            logError("checkpoint_failed", {{"what", sqlite3_errmsg(db)}});
        }
        lock.lock();
    }
    lock.unlock();
    sqlite3_close(db);
}

}  // namespace ludo::server
