// The game's cross-promotion client against a real ludo-server: values that would break an
// address arrive intact, the pictures are cached whole, and with the server stopped the
// last list shows from the cache.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/http/HttpGetClient.h"
#include "services/WebConfig.h"
#include "services/WebService.h"
#include "tests/data/ProfileFixture.h"
#include "tests/support/ServerProcess.h"

namespace {

using namespace TARN::CORE;
using ludo::testing::ServerProcess;
using ludo::testing::TempDir;
using Json = nlohmann::json;

// A complete PNG (header and end chunks), told apart by its marker.
std::string png(char marker) {
    // The two four-byte numbers in the header are width and height, 0x40 or 64 each. With five
    // marker bytes they make up the 13 announced by the chunk's length.
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR" + std::string("\0\0\0\x40\0\0\0\x40", 8) +
             std::string(5, marker) + "CRC!";
    bytes += std::string("\0\0\0\0", 4) + "IEND" + "CRC!";
    return bytes;
}

// Together the two names carry "&", "#", "=", "?", spaces and UTF-8 letters, the last written as
// bytes so that the source file's encoding plays no part.
const std::string kGame = "Ludo & Co #1 \xC3\xA9t\xC3\xA9";
const std::string kDev = "Dev=A&B C?";

// Sets up a catalog of two titles and the client that reads it. The catalog lies in a folder of
// its own, apart from the profile, where the client keeps its picture cache.
class PromoteServer : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The pictures lie beside promo.json, which names them without a folder.
        std::ofstream(std::string(settings_.path()) + "/one.png", std::ios::binary) << png('1');
        std::ofstream(std::string(settings_.path()) + "/two.png", std::ios::binary) << png('2');
        // The game, developer and partner match what the client sends, so the server can find this
        // catalog for its requests.
        Json catalog{{"gameName", kGame},
                     {"devName", kDev},
                     {"partner", WebConfig::Instance().Partner()},
                     {"titles",
                      {{{"gameName", "Cards & Co"},
                        {"description", "Deal #1 = fun?"},
                        {"storeLink", "https://store.test/cards"},
                        {"picture", "one.png"}},
                       {{"gameName", "Chess"},
                        {"description", ""},
                        {"storeLink", "https://store.test/chess"},
                        {"picture", "two.png"}}}}};
        std::ofstream(catalogFile()) << catalog.dump();
    }

    std::string catalogFile() const { return settings_.path() + "/promo.json"; }

    std::unique_ptr<WebService> service(ludo::http::HttpGet& http, std::uint16_t port) {
        // The request's name is appended directly to this address, so the final slash is needed.
        WebConfig::Instance().SetWsAPI("http://127.0.0.1:" + std::to_string(port) + "/");
        // Each service built in a test uses the same cache folder, which lets the second one show
        // what the first one stored.
        auto web = std::make_unique<WebService>(http, PromoteCache(folder_ / "promote-res"),
                                                [] { return 3.25; });
        return web;
    }

    // The app info with the names of the test's game; its outcome's code.
    int start(WebService& web) {
        // Stays empty until the answer comes; 0 then means that none came within the wait, since
        // the tests expect 1 or -1.
        std::optional<int> code;
        web.GetAppInfo(
            [&](const std::string& r, bool s, int c) {
                // The code is set in the same callback that runs onAppInfo, so by the time start
                // returns, that step is done too. With the server gone, the cached list can be
                // checked right away; a list from the server still needs a wait of its own.
                code = c;
                web.onAppInfo(r, s, c);
            },
            kGame, kDev);
        waitFor([&] { return code.has_value(); });
        return code.value_or(0);
    }

    template <typename Condition>
    bool waitFor(Condition condition, double seconds = 5) {
        // The cast turns seconds held as a double into the clock's whole ticks.
        auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(seconds));
        // Answers are run by the drain on this thread, so the conditions can read the test's local
        // variables without locks.
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            if (!queue_.drain()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return condition();
    }

    static bool allPictured(const WebService& web) {
        for (const auto& item : web.PromoteDic())
            if (item.ImageData.empty()) return false;
        // An empty list does not count as pictured, or the wait would end before the list has
        // arrived.
        return !web.PromoteDic().empty();
    }

    TempDir settings_;
    eng::MainThreadQueue queue_;
};

TEST_F(PromoteServer, ValuesWithAmpersandsRoundTripAndTheListShowsFromTheCacheWhenTheServerStops) {
    std::uint16_t port = 0;
    {
        // The block limits the server's life: leaving it stops the process, while the port number
        // and the cache folder remain for the second half.
        ServerProcess server({"--promo-file", catalogFile()});
        port = server.backendPort();
        // Declared before the service that refers to it, so it is destroyed after it.
        ludo::http::HttpGetClient http(queue_);
        auto web = service(http, port);
        bool listed = false;
        web->onLoadConfigPromoteListDone = [&] { listed = true; };
        ASSERT_EQ(start(*web), 1) << "the signed request with its encoded values was accepted";
        // The list and its pictures arrive in separate answers, so both are waited for.
        ASSERT_TRUE(waitFor([&] { return listed && allPictured(*web); }));
        ASSERT_EQ(web->PromoteDic().size(), 2u);
        EXPECT_EQ(web->PromoteDic()[0].GameName, "Cards & Co");
        EXPECT_EQ(web->PromoteDic()[0].Description, "Deal #1 = fun?");
        // The whole file is compared, so a cut or altered picture would fail here.
        EXPECT_EQ(web->PromoteDic()[0].ImageData, png('1'));
        EXPECT_EQ(web->PromoteDic()[1].ImageData, png('2'));
        EXPECT_EQ(web->PromoteDic()[1].LinkAndroid, "https://store.test/chess");
        EXPECT_FALSE(web->Token().empty());
        EXPECT_FALSE(server.logContains(web->Token())) << "the log holds no token";

        // A request whose names differ from the signed ones is refused by the server.
        ludo::http::HttpReply forged;
        std::string link = web->createRequestLink("PromoteList", kGame, kDev);
        // Changes only the first character of the sign, an "A" to "B" and anything else to "A", so
        // it differs in either case while the other values stay valid.
        link.replace(link.find("Sign=") + 5, 1, link[link.find("Sign=") + 5] == 'A' ? "B" : "A");
        bool answered = false;
        http.get(link, 2, [&](const ludo::http::HttpReply& reply) {
            forged = reply;
            answered = true;
        });
        ASSERT_TRUE(waitFor([&] { return answered; }));
        EXPECT_EQ(forged.status, 400);
        // The refusal has a JSON body of its own, with a code beside the HTTP status.
        EXPECT_EQ(Json::parse(forged.body)["Code"], 3);
    }

    // The server is gone: a new start finds no service and shows the last list.
    ludo::http::HttpGetClient http(queue_);
    // A new service starts with no list in memory, so the entries below can come only from the
    // cache folder.
    auto web = service(http, port);
    EXPECT_EQ(start(*web), -1);
    ASSERT_EQ(web->PromoteDic().size(), 2u);
    EXPECT_EQ(web->PromoteDic()[0].GameName, "Cards & Co");
    // Pictures come back byte for byte, each with its own title, as the markers show.
    EXPECT_EQ(web->PromoteDic()[0].ImageData, png('1'));
    EXPECT_EQ(web->PromoteDic()[1].ImageData, png('2'));
}

}  // namespace
