/*
 * Checks the share buttons against a fake share sheet that records requests and a fake screen
 * capture that writes chosen bytes. A link share reaches the sheet at once, while a screenshot
 * share only leaves a request that AfterFrameDrawn carries out. The object under test is a
 * singleton, so the fixture lends it the fakes for one test and takes them back afterwards.
 */
#include "services/LDShareScreenshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "services/ShareSheet.h"

namespace {

using namespace TARN::LUDO;
namespace fs = std::filesystem;

struct FakeSheet : ShareSheet {
    std::vector<ShareRequest> shared;
    void share(const ShareRequest& request) override { shared.push_back(request); }
};

// Writes the given bytes as the "picture", or fails after writing half of them.
struct FakeCapture : ScreenCapture {
    // Changing the bytes between two shares shows which capture ended up in the file.
    std::string bytes = "picture-1";
    bool fail = false;
    bool savePng(const fs::path& file) override {
        // The stream is a temporary, so the file is written and closed before the result is
        // returned. A failing capture of "a-new-picture" (13 bytes) leaves 6 bytes, "a-new-".
        std::ofstream(file, std::ios::binary) << (fail ? bytes.substr(0, bytes.size() / 2) : bytes);
        return !fail;
    }
};

// A file that cannot be opened reads as an empty string.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShareTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is removed and not made again here, so a capture can land in it only if the
        // code under test creates it.
        fs::remove_all(folder_);
        share_.Sheet = &sheet_;
        share_.Capture = &capture_;
        share_.CacheFolder = folder_;
        share_.StoreLink = "https://store.example/ludo";
    }
    void TearDown() override {
        // The fakes are members of this fixture and the singleton outlives them, so its pointers
        // must be cleared.
        share_.Sheet = nullptr;
        share_.Capture = nullptr;
        fs::remove_all(folder_);
    }
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path folder_ = fs::temp_directory_path() / ("share_test_" + std::to_string(::getpid()));
    LDShareScreenshot& share_ = LDShareScreenshot::getInstance();
    FakeSheet sheet_;
    FakeCapture capture_;
};

TEST_F(ShareTest, TheLinkShareOffersTheStoreLink) {
    share_.OnShareLinkMenuGameButtonPressed();
    ASSERT_EQ(sheet_.shared.size(), 1u);
    EXPECT_EQ(sheet_.shared[0].subject, "Dicevale");
    EXPECT_EQ(sheet_.shared[0].text, "https://store.example/ludo");
    EXPECT_EQ(sheet_.shared[0].title, "~~~ play game now - ludo ludo ~~~");
    EXPECT_TRUE(sheet_.shared[0].files.empty());
}

TEST_F(ShareTest, AScreenshotIsTakenAtTheFrameEndAndASecondShareReplacesIt) {
    share_.ShareSocialMedia();
    EXPECT_TRUE(sheet_.shared.empty());  // not before the frame is drawn
    share_.AfterFrameDrawn();
    ASSERT_EQ(sheet_.shared.size(), 1u);
    EXPECT_EQ(sheet_.shared[0].files, (std::vector<fs::path>{folder_ / "Share_Image.png"}));
    EXPECT_EQ(sheet_.shared[0].text, "~~~ play game now - ludo ludo ~~~");

    capture_.bytes = "picture-2";
    share_.OnShareLinkOverGameButtonPressed();
    share_.AfterFrameDrawn();
    // The first call used up the request, so this one must not share again.
    share_.AfterFrameDrawn();  // one share per press
    EXPECT_EQ(sheet_.shared.size(), 2u);
    EXPECT_EQ(contents(folder_ / "Share_Image.png"), "picture-2");
}

TEST_F(ShareTest, AFailedCaptureSharesNothingAndKeepsTheOldPictureWhole) {
    share_.OnShareLinkOverGameButtonPressed();
    share_.AfterFrameDrawn();
    capture_.fail = true;
    capture_.bytes = "a-new-picture";
    share_.OnShareLinkOverGameButtonPressed();
    share_.AfterFrameDrawn();
    EXPECT_EQ(sheet_.shared.size(), 1u);
    EXPECT_EQ(contents(folder_ / "Share_Image.png"), "picture-1");
    // The earlier picture stays whole because a capture goes to a side file first, and a failed
    // one must not leave that file behind.
    EXPECT_FALSE(fs::exists(folder_ / "Share_Image.png.partial"));
}

}  // namespace
