#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace ludo::server {

// Copies the write-ahead log back into the database file on a thread of its own, with its
// own connection, so the request thread never waits for a checkpoint's disk flush. It
// replaces SQLite's automatic checkpoint on the watched connection.
class WalCheckpointer {
public:
    WalCheckpointer(sqlite3* watched, const std::string& path, int pagesPerCheckpoint = 1000);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

private:
    static int onCommit(void* self, sqlite3* db, const char* name, int pages);
    void run(std::string path);

    sqlite3* watched_;
    int pagesPerCheckpoint_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace ludo::server
