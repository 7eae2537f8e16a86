// The rooms users file: users outlive the process, and those never seen again leave it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "server/rooms/UserRegistry.h"

namespace ludo::server {
namespace {

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(UserRegistry, ForgetsUsersNotSeenForTheExpiryAndRewritesTheFileWithoutThem) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("users-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const auto file = dir / "users.txt";
    UserRegistry::Created kept, gone;
    {
        UserRegistry registry(file, 30);
        kept = registry.create();
        gone = registry.create();
    }
    // The gone user was last seen long ago; the kept one has a line from before days were
    // written and a repeated one; a damaged line is skipped.
    std::vector<std::string> lines = linesOf(file);
    ASSERT_EQ(lines.size(), 2u);
    std::ofstream out(file, std::ios::trunc);
    for (const auto& line : lines) {
        std::istringstream fields(line);
        std::string user, hash;
        fields >> user >> hash;
        if (user == gone.user)
            out << user << ' ' << hash << ' ' << UserRegistry::today() - 31 << '\n';
        if (user == kept.user) out << user << ' ' << hash << '\n' << line << '\n' << line << '\n';
    }
    out << "damaged\n";
    out.close();

    UserRegistry reloaded(file, 30);
    EXPECT_TRUE(reloaded.verify(kept.user, kept.token));
    EXPECT_FALSE(reloaded.exists(gone.user));
    EXPECT_FALSE(reloaded.verify(gone.user, gone.token));
    ASSERT_EQ(linesOf(file).size(), 1u);
    EXPECT_EQ(linesOf(file)[0].rfind(kept.user + ' ', 0), 0u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ludo::server
