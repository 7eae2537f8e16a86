/*
 * Drives WebService through a fake HTTP layer whose replies are set by address and handed over
 * only by deliver. The usual path is app info, then the promotion list carrying the same token,
 * then one picture per entry, all set off by a single start. The picture cache lives in the
 * profile folder, so a second service built in the same test behaves like the next start of the
 * game. The query parser here undoes the encoding on its own, so encoder errors show up as wrong
 * values.
 */
#include "services/WebService.h"

#include <gtest/gtest.h>

#include "tests/services/FakeHttp.h"

#include <map>

#include "services/WebConfig.h"
#include "tests/data/ProfileFixture.h"

namespace {

using namespace TARN::CORE;
using Json = nlohmann::json;
using ludo::testing::FakeHttp;

// A minimal complete PNG: signature, a header chunk and the end chunk.
std::string png(char marker) {
    // The signature is 8 bytes, the header chunk 25 and the end chunk 12, 45 in all.
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The explicit length 4 keeps the zero bytes, which would otherwise end the literal. 0x0d is
    // 13, the number of marker bytes that follow the chunk type; "CRC!" merely fills the
    // checksum's place.
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR" + std::string(13, marker) + "CRC!";
    bytes += std::string("\0\0\0\0", 4) + "IEND" + "CRC!";
    return bytes;
}

// Turns "%26" into "&" and needs two hex digits after each percent sign. A plus sign stays a plus,
// so a space sent as "+" would fail the comparison with "dev one".
std::string decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits at "&" and "=" before decoding, so encoded separators stay inside their value. For
// "a=1&b=2" the pairs end at 3 and 7, and start then becomes 8, past the size of 7, which ends the
// loop. A repeated key keeps its later value.
std::map<std::string, std::string> query(const std::string& url) {
    std::map<std::string, std::string> values;
    std::string rest = url.substr(url.find('?') + 1);
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find('&', start);
        if (end == std::string::npos) end = rest.size();
        const std::string pair = rest.substr(start, end - start);
        const auto eq = pair.find('=');
        values[pair.substr(0, eq)] = decode(pair.substr(eq + 1));
        start = end + 1;
    }
    return values;
}

class WebServiceTest : public ProfileFixture {
protected:
    std::string api(const std::string& name) { return WebConfig::Instance().WsAPI() + name; }

    std::unique_ptr<WebService> service() {
        // The fixed clock makes the Time parameter predictable, "12.5".
        return std::make_unique<WebService>(http_, PromoteCache(folder_ / "promote-res"),
                                            [] { return 12.5; });
    }

    // The token given here has to match the one in answerList, or the list is refused.
    void answerAppInfo(const std::string& token, int code = 1) {
        http_.replies[api("AppInfo")] = {200, Json{{"Result", 1},
                                                   {"Code", code},
                                                   {"Token", token},
                                                   {"GameName", "LUDO-VELMOR"},
                                                   {"DevName", "ZOLBEX-LUDO-VELMOR"},
                                                   {"Data", Json::object()}}
                                                  .dump()};
    }
    void answerList(const std::string& token, const Json& items) {
        http_.replies[api("PromoteList")] = {
            200, Json{{"Result", 1}, {"Code", 1}, {"Token", token}, {"Data", {{"Items", items}}}}
                     .dump()};
    }
    static Json item(const std::string& name, const std::string& description = "") {
        return {{"GameName", name},
                {"LinkImage", "http://pictures.example/" + name + ".png"},
                {"LinkAndroid", "https://store.example/" + name},
                {"Description", description}};
    }
    // Records the code, then passes the answer on to onAppInfo as the game would, which asks for
    // the list. One deliver call is enough for the follow-up requests too.
    void start(WebService& web, int* code = nullptr) {
        web.GetAppInfo(
            [&web, code](const std::string& r, bool s, int c) {
                if (code != nullptr) *code = c;
                web.onAppInfo(r, s, c);
            },
            "LUDO-VELMOR", "ZOLBEX-LUDO-VELMOR");
        http_.deliver();
    }

    FakeHttp http_;
};

TEST_F(WebServiceTest, ValuesAreEncodedAndTheSignCoversTheRawValues) {
    auto web = service();
    // Holds the characters that would break a query if sent raw: a space, "&", "#", "=" and a
    // letter of two bytes in UTF-8.
    const std::string name = "Tom & Jerry #1 ü=";
    const std::string link = web->createRequestLink("AppInfo", name, "dev one");
    EXPECT_EQ(link.find(' '), std::string::npos);
    EXPECT_EQ(link.find('#'), std::string::npos);
    auto values = query(link);
    EXPECT_EQ(values["GameName"], name);
    EXPECT_EQ(values["DevName"], "dev one");
    EXPECT_EQ(values["Time"], "12.5");
    // The sign is made from the values before encoding, joined without separators.
    EXPECT_EQ(values["Sign"], WebService::MD5String(name + "dev one" + "0" + "1" +
                                                    WebConfig::Instance().DevideID()));
    // A raw "&" in the name would split it and add a thirteenth key.
    EXPECT_EQ(values.size(), 12u);  // nothing forged in by the values

    EXPECT_EQ(web->createSign({"LUDO-VELMOR", "ZOLBEX-LUDO-VELMOR"}),
              WebService::MD5String("LUDO-VELMORZOLBEX-LUDO-VELMOR01" +
                                    WebConfig::Instance().DevideID()));
    EXPECT_EQ(WebService::MD5String(""), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST_F(WebServiceTest, AppInfoWithoutCodeOneFailsAndAsksForNoList) {
    // The HTTP status and Result are still good, so Code alone causes the refusal.
    answerAppInfo("T", 0);
    auto web = service();
    bool failed = false, done = false;
    web->onAppInfoFail = [&] { failed = true; };
    web->onAppInfoDone = [&] { done = true; };
    int code = 0;
    start(*web, &code);
    EXPECT_EQ(code, -2);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(done);
    // Only the app info request went out; the list was not asked for.
    EXPECT_EQ(http_.asked.size(), 1u);
}

TEST_F(WebServiceTest, AListWithAnotherTokenIsRefusedAndDuplicatesKeepTheLater) {
    answerAppInfo("T1");
    answerList("T1", {item("A", "first"), item("B"), item("A", "second")});
    auto web = service();
    start(*web);
    ASSERT_EQ(web->PromoteDic().size(), 2u);
    // The later "A" replaces the earlier one in its place, so the order stays A, B.
    EXPECT_EQ(web->PromoteDic()[0].Description, "second");

    answerList("OTHER", {item("C")});
    int code = 0;
    web->GetPromoteList([&](const std::string&, bool, int c) { code = c; }, "LUDO-VELMOR", "D");
    http_.deliver();
    EXPECT_EQ(code, -2);
    // A refused list leaves the previous one as it was.
    EXPECT_EQ(web->PromoteDic().size(), 2u);
}

TEST_F(WebServiceTest, PicturesAreCachedWholeAndShownOfflineFromTheCache) {
    answerAppInfo("T");
    answerList("T", {item("A"), item("B")});
    const std::string full = png('a');
    http_.replies["http://pictures.example/A.png"] = {200, full};
    // 30 of 45 bytes stops inside the header chunk's checksum, so the end chunk is missing
    // although the status is 200.
    http_.replies["http://pictures.example/B.png"] = {200, png('b').substr(0, 30)};  // cut short
    std::vector<std::string> ready;
    auto web = service();
    web->onResourcePromoteReady = [&](const std::string& tag) { ready.push_back(tag); };
    start(*web);
    EXPECT_EQ(ready, (std::vector<std::string>{"A"}));
    EXPECT_EQ(web->PromoteDic()[0].ImageData, full);
    EXPECT_TRUE(web->PromoteDic()[1].ImageData.empty());
    // The cut picture must not reach the cache, or the next start would not ask for it again.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "promote-res" / "B.png"));

    // Next start: A comes from the cache, only B is asked for again.
    http_.asked.clear();
    auto again = service();
    start(*again);
    EXPECT_EQ(std::count(http_.asked.begin(), http_.asked.end(), "http://pictures.example/A.png"),
              0);
    EXPECT_EQ(std::count(http_.asked.begin(), http_.asked.end(), "http://pictures.example/B.png"),
              1);

    // The service gone: the last list and its cached picture.
    http_.replies.clear();
    auto offline = service();
    int code = 0;
    start(*offline, &code);
    // No answer gives -1, unlike the -2 of an answer that was refused.
    EXPECT_EQ(code, -1);
    ASSERT_EQ(offline->PromoteDic().size(), 2u);
    EXPECT_EQ(offline->PromoteDic()[0].ImageData, full);
}

TEST_F(WebServiceTest, TheCacheStaysWithinItsBoundAndRefusesUnsafeNames) {
    // Room for exactly two pictures of 45 bytes, 90 in all, so the third write must push one out.
    PromoteCache cache(folder_ / "small", 2 * png('x').size());
    EXPECT_TRUE(cache.write("one", png('1')));
    EXPECT_TRUE(cache.write("two", png('2')));
    EXPECT_TRUE(cache.write("three", png('3')));
    int kept = 0;
    for (const auto* name : {"one", "two", "three"}) kept += cache.read(name).has_value();
    EXPECT_EQ(kept, 2);
    // The newest picture has to survive; which of the two older ones goes is left open.
    EXPECT_TRUE(cache.read("three"));
    // A name becomes a file name, so names with a path separator, a leading dot or no characters
    // are refused.
    for (const auto* name : {"../escape", "a/b", ".hidden", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(cache.write(name, png('z')));
    }
    EXPECT_FALSE(std::filesystem::exists(folder_ / "escape.png"));
    // The content is checked as well as the name.
    EXPECT_FALSE(cache.write("junk", "not a picture"));
}

}  // namespace
