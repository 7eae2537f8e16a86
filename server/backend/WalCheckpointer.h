#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace ludo::server {

// Copies the write-ahead log back into the database file on a thread of its own, with its
// own connection, so the request thread rarely waits for a checkpoint's disk flush. It
// replaces SQLite's automatic checkpoint on the watched connection, and keeps the log's
// size bounded: passive checkpoints as load allows, a truncating one now and then and at
// the end, and a writer that waits for a round when the thread falls far behind.
class WalCheckpointer {
public:
    WalCheckpointer(sqlite3* watched, const std::string& path, int pagesPerCheckpoint = 1000,
                    double truncateIntervalSeconds = 60);
    // Truncates the log on the watched connection, which must still be open.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

private:
    static int onCommit(void* self, sqlite3* db, const char* name, int pages);
    void run(std::string path);

    sqlite3* watched_;
    int pagesPerCheckpoint_;
    double truncateIntervalSeconds_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable caughtUp_;
    // Commits past the threshold ask for a round; a round serves what was asked before it.
    std::uint64_t requested_ = 0;
    std::uint64_t served_ = 0;
    bool stopping_ = false;
    bool stopped_ = false;
    std::thread thread_;
};

}  // namespace ludo::server
