// The write-ahead log stays bounded under a sustained write load and is emptied at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "server/backend/SqliteDatabase.h"
#include "server/backend/WalCheckpointer.h"
#include "tests/support/ServerProcess.h"

namespace {

using ludo::server::SqliteDatabase;
using ludo::server::WalCheckpointer;

TEST(WalCheckpointer, LogStaysBoundedUnderSustainedWritesAndIsTruncatedAtTheEnd) {
    ludo::testing::TempDir dir;
    std::string path = dir.path() + "/load.sqlite3";
    SqliteDatabase db(path);
    db.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, payload BLOB)");
    constexpr int kPagesPerCheckpoint = 50;
    auto checkpointer = std::make_unique<WalCheckpointer>(db.handle(), path, kPagesPerCheckpoint);
    std::uintmax_t largestLog = 0;
    for (int i = 0; i < 3000; ++i) {
        db.exec("INSERT INTO t(payload) VALUES (randomblob(1500))");
        largestLog = std::max(largestLog, std::filesystem::file_size(path + "-wal"));
    }
    // However the thread keeps up, the writer never lets the log pass a few thresholds.
    EXPECT_LE(largestLog, std::uintmax_t{5 * kPagesPerCheckpoint * 4096});
    EXPECT_GT(std::filesystem::file_size(path), std::uintmax_t{4 * 1024 * 1024});
    checkpointer.reset();
    EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
}

}  // namespace
