/*
 * Checks that a key-value store keeps typed settings in memory and moves them to and from a file
 * called settings.json in a given folder. The usual path is to fill one store, save it, let it go
 * out of scope and build a second on the same folder, so that what the second one reads can only
 * have come from disk. Other cases put a damaged or blocking file in place first and capture the
 * log. The last two tests work on process-wide state instead: the environment variables and the
 * installed store.
 */
#include "engine/SettingsStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "LogCapture.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder path. The process id keeps test programs running side by side
// apart, and the test name separates tests within one process.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("settings_test_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name. The folder is not
        // created here, so a store that saves into it has to create it.
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The folder must be made first, because an ofstream creates a file but not its directories.
    // An existing file is truncated, so each call replaces the old text.
    void writeFile(const std::string& text) {
        fs::create_directories(folder_);
        std::ofstream(folder_ / eng::SettingsStore::kFileName) << text;
    }
    // A file that cannot be opened also reads as an empty string, so a caller that cares must
    // check for existence separately.
    std::string readFile(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path folder_;
};

TEST_F(SettingsStoreTest, ValuesSurviveSaveAndReload) {
    {
        eng::SettingsStore store(folder_);
        store.setInt("count", -7);
        store.setFloat("volume", 0.1f);
        // Quotes, a line break and a two-byte UTF-8 character need escaping or exact byte handling
        // to come back unchanged.
        store.setString("name", "Ana \"the\" player\n\xc3\xa9");
        store.setString("empty", "");
        // JSON numbers have no NaN, so this value needs a form of its own in the file. It is
        // checked with isnan because NaN compares unequal even to itself.
        store.setFloat("nan", std::nanf(""));
        ASSERT_TRUE(store.save());
    }
    eng::SettingsStore store(folder_);
    EXPECT_EQ(store.getInt("count"), -7);
    // Compared exactly: the text in the file must carry enough digits to round back to the same
    // float.
    EXPECT_EQ(store.getFloat("volume"), 0.1f);
    EXPECT_EQ(store.getString("name"), "Ana \"the\" player\n\xc3\xa9");
    EXPECT_TRUE(store.hasKey("empty"));
    // The fallback "x" tells a stored empty string from a missing key.
    EXPECT_EQ(store.getString("empty", "x"), "");
    EXPECT_TRUE(std::isnan(store.getFloat("nan")));
    EXPECT_EQ(store.size(), 5u);
}

TEST_F(SettingsStoreTest, EachKeyHoldsOneTypeAndOtherTypesReadAsTheFallback) {
    eng::SettingsStore store(folder_);
    store.setInt("k", 3);
    EXPECT_EQ(store.getString("k", "fallback"), "fallback");
    EXPECT_EQ(store.getFloat("k", 2.5f), 2.5f);
    // Replaces the integer under the same key. If the 3 were kept beside the text, the next getInt
    // would return it instead of the fallback 9.
    store.setString("k", "text");
    EXPECT_EQ(store.getInt("k", 9), 9);
    EXPECT_EQ(store.getString("k"), "text");
    EXPECT_EQ(store.getInt("missing", 4), 4);
    EXPECT_FALSE(store.hasKey("missing"));
}

TEST_F(SettingsStoreTest, DeleteRemovesFromMemoryAndFromDiskAfterSave) {
    {
        eng::SettingsStore store(folder_);
        store.setInt("a", 1);
        store.setInt("b", 2);
        ASSERT_TRUE(store.save());
        EXPECT_TRUE(store.deleteKey("a"));
        EXPECT_FALSE(store.deleteKey("a"));
        EXPECT_FALSE(store.hasKey("a"));
        // The first save put "a" on disk, so this one has to drop it from the file, not just add
        // to what is there.
        ASSERT_TRUE(store.save());
    }
    eng::SettingsStore store(folder_);
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(store.getInt("b"), 2);
    store.deleteAll();
    EXPECT_EQ(store.size(), 0u);
}

TEST_F(SettingsStoreTest, UnsavedChangesAreNotOnDisk) {
    {
        eng::SettingsStore store(folder_);
        store.setInt("a", 1);
        ASSERT_TRUE(store.save());
        // Lost when the scope closes: destroying a store does not save it, so the reload below
        // still sees 1.
        store.setInt("a", 2);
    }
    EXPECT_EQ(eng::SettingsStore(folder_).getInt("a"), 1);
}

TEST_F(SettingsStoreTest, SaveLeavesNoTemporaryFileAndCreatesTheFolder) {
    // Neither folder_ nor "nested" exists yet, so the save has to create two levels.
    eng::SettingsStore store(folder_ / "nested");
    store.setString("k", "v");
    ASSERT_TRUE(store.save());
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_ / "nested"))
        names.push_back(entry.path().filename().string());
    // Comparing the whole listing makes any extra file left by the save fail the test.
    EXPECT_EQ(names, std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsStoreTest, UnreadableFilesAreMovedAsideAndTheStoreStartsEmpty) {
    const std::string bad[] = {
        "",                               // truncated to nothing
        "{\"ints\":{\"a\":1",             // cut short
        "[1,2,3]",                        // not an object
        "{\"ints\":{\"a\":\"text\"}}",    // wrong type
        "{\"ints\":{\"a\":4294967296}}",  // out of range
        "{\"texts\":{\"a\":1}}",          // wrong type
        "{\"floats\":[]}",                // section is not an object
    };
    // Files moved aside pile up over the loop, so the store must pick the next free number: bad-1
    // for the first text, up to bad-7 for the last.
    int n = 0;
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        writeFile(text);
        // Capturing starts before the store is built, because the file is read and the problem
        // logged during construction.
        LogCapture capture;
        eng::SettingsStore store(folder_);
        EXPECT_EQ(store.size(), 0u);
        ++n;
        const fs::path aside = folder_ / ("settings.json.bad-" + std::to_string(n));
        // Stops the test here, since readFile would return "" for a missing file and the first bad
        // text is itself empty.
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(readFile(aside), text);
        EXPECT_FALSE(fs::exists(store.filePath()));
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_EQ(capture.lines[0].level, eng::Log::Level::Error);
        EXPECT_NE(capture.lines[0].message.find(aside.string()), std::string::npos);
        // The store works normally afterwards.
        store.setInt("a", n);
        ASSERT_TRUE(store.save());
        EXPECT_EQ(eng::SettingsStore(folder_).getInt("a"), n);
    }
}

TEST_F(SettingsStoreTest, AFailedSaveIsReportedAndKeepsTheValuesForTheNextOne) {
    writeFile("{}");
    // A regular file where the store's folder should be.
    eng::SettingsStore store(folder_ / eng::SettingsStore::kFileName / "inner");
    store.setInt("a", 1);
    // Starts after construction, so the single expected line belongs to the failed save.
    LogCapture capture;
    EXPECT_FALSE(store.save());
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0].level, eng::Log::Level::Error);
    EXPECT_EQ(store.getInt("a"), 1);
    // Removing the blocking file lets the same store create its folder and write the value it
    // kept.
    fs::remove(folder_ / eng::SettingsStore::kFileName);
    EXPECT_TRUE(store.save());
    EXPECT_EQ(eng::SettingsStore(folder_ / eng::SettingsStore::kFileName / "inner").getInt("a"), 1);
}

TEST_F(SettingsStoreTest, TextsThatAreNotUtf8AreSavedWithReplacements) {
    {
        eng::SettingsStore store(folder_);
        // The byte 0xff cannot occur in UTF-8. It comes back as U+FFFD, whose UTF-8 bytes are ef
        // bf bd.
        store.setString("name", "ab\xff");
        ASSERT_TRUE(store.save());
    }
    EXPECT_EQ(eng::SettingsStore(folder_).getString("name"), "ab\xef\xbf\xbd");
}

TEST_F(SettingsStoreTest, DefaultFolderFollowsTheEnvironment) {
    const char* saved = std::getenv("LUDO_DATA_DIR");
    // Copied because a later setenv or unsetenv may invalidate the pointer from getenv. Afterwards
    // the pointer only tells whether the variable was set.
    std::string savedValue = saved ? saved : "";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string xdgValue = xdg ? xdg : "";

    ::setenv("LUDO_DATA_DIR", "/tmp/ludo-here", 1);
    EXPECT_EQ(eng::SettingsStore::defaultFolder(), fs::path("/tmp/ludo-here"));
    ::unsetenv("LUDO_DATA_DIR");
    ::setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    // The XDG folder is shared between programs, so "ludo" is appended, while LUDO_DATA_DIR above
    // is taken as it is.
    EXPECT_EQ(eng::SettingsStore::defaultFolder(), fs::path("/tmp/xdg/ludo"));
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    EXPECT_EQ(eng::SettingsStore::defaultFolder(),
              fs::path(std::getenv("HOME")) / ".local/share/ludo");

    if (saved) ::setenv("LUDO_DATA_DIR", savedValue.c_str(), 1);
    if (xdg) ::setenv("XDG_DATA_HOME", xdgValue.c_str(), 1);
}

TEST_F(SettingsStoreTest, InstalledStoreIsCurrent) {
    eng::SettingsStore store(folder_);
    eng::SettingsStore::install(&store);
    EXPECT_EQ(&eng::SettingsStore::current(), &store);
    // Uninstalled before the local store is destroyed, so that no pointer to it stays behind for
    // later tests.
    eng::SettingsStore::install(nullptr);
}

}  // namespace
