/*
 * Tests the key-value layer between the game and its settings file. Values are held in memory by
 * type and reach the file on SaveAll() or on a Set() with the save flag, under names scrambled
 * with the build identifier. The tests compare three views: the manager, the store, and the file
 * as onDisk() reads it. newRun() separates what was really saved from what was only remembered.
 * The last test covers use before the identifier is known.
 */
#include "data/IOManager.h"

#include <gtest/gtest.h>

#include "../engine/LogCapture.h"
#include "ProfileFixture.h"

namespace {

using TARN::CORE::IOManager;
using TARN::CORE::WebConfig;

// The scrambling key is the build identifier followed by the key's length, repeated as needed. For
// KEY_USER_CHIP it is com.example.game13: 'K' ^ 'c' = 0x28, then 'E' ^ 'o' = 0x2a.
TEST(IOManagerScramble, XorsUtf16UnitsWithBuildIdAndLengthInLowerCaseHex) {
    const struct {
        const char* key;
        const char* buildId;
        const char* stored;
    } cases[] = {
        {"KEY_USER_CHIP", "com.example.game", "282a3471302b243f2f2f2d6737"},
        // Case matters: only the last unit differs.
        {"KEY_A", "com.example.game", "282a347124"},
        {"KEY_a", "com.example.game", "282a347104"},
        // Length 25 makes the scrambling key "ab25".
        {"AAAAAAAAAAAAAAAAAAAAAAAAA", "ab", "20237374202373742023737420237374202373742023737420"},
        // Units above 0xff take the digits they need; the length counts UTF-16 units.
        {"KEY_\xc3\xa9\xe4\xb8\xad", "com.example.game", "282a34718c4e55"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(IOManager::ScrambleKey(c.key, c.buildId), c.stored);
    }
}

class IOManagerTest : public ProfileFixture {
protected:
    // Fetched on each use instead of being kept, because a test may reset the manager halfway
    // through.
    IOManager& io() { return IOManager::Instance(); }
    std::string name(std::string_view key) { return io().StoredName(key); }
};

TEST_F(IOManagerTest, StoredNamesComeFromTheBuildIdentifierAndStayTheSameAcrossRuns) {
    io().Set("KEY_X", "value", true);
    EXPECT_EQ(name("KEY_X"), IOManager::ScrambleKey("KEY_X", WebConfig::Instance().BuildID()));
    EXPECT_TRUE(store_->hasKey(name("KEY_X")));
    EXPECT_FALSE(store_->hasKey("KEY_X"));
    newRun();
    EXPECT_EQ(io().GetString("KEY_X"), "value");
}

TEST_F(IOManagerTest, ReadsAreCachedWithTheirDefaultAndWrittenAtTheNextSave) {
    EXPECT_FALSE(io().HasKey("KEY_N"));
    // A read of a missing key caches the default, so HasKey turns true although the store has
    // nothing until SaveAll().
    EXPECT_EQ(io().GetInt("KEY_N", 7), 7);
    EXPECT_TRUE(io().HasKey("KEY_N"));
    EXPECT_EQ(io().GetString("KEY_T", "d"), "d");
    EXPECT_FALSE(store_->hasKey(name("KEY_N")));
    io().SaveAll();
    EXPECT_EQ(onDisk("KEY_N"), "int:7");
    EXPECT_EQ(onDisk("KEY_T"), "d");
    // A later default does not replace what was read first.
    EXPECT_EQ(io().GetInt("KEY_N", 9), 7);
}

TEST_F(IOManagerTest, SetsStayInMemoryUntilSavedUnlessTheFlagIsSet) {
    io().Set("KEY_A", 1);
    io().Set("KEY_B", true);
    io().Set("KEY_C", "text");
    EXPECT_EQ(onDisk("KEY_A"), std::nullopt);
    // The flag saves everything pending, not just KEY_D, so the three earlier sets reach the file
    // too. The bool is stored as the integer 1.
    io().Set("KEY_D", 2.5f, true);
    EXPECT_EQ(onDisk("KEY_A"), "int:1");
    EXPECT_EQ(onDisk("KEY_B"), "int:1");
    EXPECT_EQ(onDisk("KEY_C"), "text");
    newRun();
    EXPECT_TRUE(io().GetBool("KEY_B"));
    EXPECT_EQ(io().GetFloat("KEY_D"), 2.5f);
}

TEST_F(IOManagerTest, AKeyHoldsOneTypeSoSavingNeverOverwritesWithAStaleOne) {
    io().Set("KEY_K", "keep", true);
    newRun();
    // Reading the text key as an integer gives the default and caches nothing.
    EXPECT_EQ(io().GetInt("KEY_K", 3), 3);
    // Had the failed read cached its default, this save would replace the text with 3.
    io().SaveAll();
    EXPECT_EQ(onDisk("KEY_K"), "keep");
    // Changing the type replaces the value in every table.
    io().Set("KEY_K", 5, true);
    // The text entry went away when the integer was set, so this read gives its default, and the
    // file still holds the integer.
    EXPECT_EQ(io().GetString("KEY_K", "none"), "none");
    EXPECT_EQ(onDisk("KEY_K"), "int:5");
}

TEST_F(IOManagerTest, DeleteRemovesFromTablesAndStore) {
    io().Set("KEY_DEL", "x", true);
    EXPECT_TRUE(io().Delete("KEY_DEL"));
    EXPECT_FALSE(io().HasKey("KEY_DEL"));
    // The second call returns false because nothing is left to remove. The save after it must not
    // bring the key back.
    EXPECT_FALSE(io().Delete("KEY_DEL"));
    io().SaveAll();
    EXPECT_EQ(onDisk("KEY_DEL"), std::nullopt);
}

TEST_F(IOManagerTest, SaveAllWritesTheFileOnlyWhenSomethingChanged) {
    io().Set("KEY_S", "v", true);
    const auto written = std::filesystem::last_write_time(store_->filePath());
    // Moving the file time back an hour makes a rewrite visible even where file times are coarse.
    std::filesystem::last_write_time(store_->filePath(), written - std::chrono::hours(1));
    // Setting the same value counts as no change, even with the save flag.
    io().Set("KEY_S", "v", true);
    io().GetString("KEY_S");
    io().SaveAll();
    EXPECT_EQ(std::filesystem::last_write_time(store_->filePath()),
              written - std::chrono::hours(1));
    io().Set("KEY_S", "w", true);
    EXPECT_NE(std::filesystem::last_write_time(store_->filePath()),
              written - std::chrono::hours(1));
}

TEST_F(IOManagerTest, RefusesToWorkBeforeTheIdentityIsKnown) {
    io().Set("KEY_EARLY", "stored", true);
    IOManager::Reset();
    // Without the phone infos there is no build identifier, so no stored name can be formed.
    // Release builds log and return defaults, while debug builds stop the program.
    WebConfig::Instance().ResetPhoneInfos();
#ifdef NDEBUG
    LogCapture capture;
    EXPECT_FALSE(io().Set("KEY_EARLY", "other", true));
    EXPECT_EQ(io().GetString("KEY_EARLY", "default"), "default");
    EXPECT_FALSE(io().HasKey("KEY_EARLY"));
    io().GetInt("KEY_EARLY");
    io().SaveAll();
    // Four calls with the same key share one message, and SaveAll() adds the second.
    ASSERT_EQ(capture.lines.size(), 2u);  // once for the key, once for the save
    EXPECT_EQ(capture.lines[0].level, eng::Log::Level::Error);
    EXPECT_NE(capture.lines[0].message.find("KEY_EARLY"), std::string::npos);
    // Nothing was memoised under an empty identifier.
    WebConfig::Instance().InitPhoneInfos();
    EXPECT_EQ(io().GetString("KEY_EARLY"), "stored");
#else
    // The death check runs its statement in a child process, so this process goes on.
    EXPECT_DEATH(io().GetString("KEY_EARLY"), "before WebConfig");
#endif
}

}  // namespace
