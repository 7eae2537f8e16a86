/*
 * Drives the promo service with whole request targets and checks the status, the JSON codes and
 * the picture bytes it answers, with no network in between. The first fixture builds its catalog
 * in memory and gives the service a clock that reads a member, so a test ages a token by adding to
 * that number. A list request needs a token, so a test first asks for AppInfo and passes the token
 * on. The second fixture writes a catalog file and pictures to a temporary folder, then checks
 * what loading yields or which mistake its error names.
 */
#include "server/promo/PromoService.h"

#include "server/backend/Secrets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

using namespace ludo::server;
using Json = nlohmann::json;
namespace fs = std::filesystem;

// The PNG signature followed by plain text. Loading accepts this as a picture and refuses
// notes.txt, so the signature matters here and the image data does not.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of a picture";

// Percent-encodes every byte that is not a letter or digit, so "Ludo & Co" becomes
// "Ludo%20%26%20Co". Left raw, the '&' would end the value early and split the query.
std::string encode(const std::string& value) {
    std::string out;
    char escape[4];
    // The unsigned type keeps bytes above 127 positive. A negative value is outside what isalnum
    // accepts and would not print as two hex digits.
    for (unsigned char c : value) {
        if (std::isalnum(c)) {
            out += static_cast<char>(c);
        } else {
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            out += escape;
        }
    }
    return out;
}

class PromoServiceTest : public ::testing::Test {
protected:
    // The clock captures the fixture and reads now_ at each call, so a later change to now_ is
    // seen at once. now_ is declared before service_ and is therefore set before the service is
    // built.
    PromoServiceTest() : service_(catalog(), [this] { return now_; }) {
        // The base ends in a slash, while the picture link expected below has a single slash
        // before "dmob", so joining the two must not double it.
        service_.setPublicBase("http://promo.test:5056/");
    }

    // The names hold spaces, '&' and '#', so a mix-up of raw and encoded values shows. One title
    // carries picture bytes and the other a web address, which covers both ways a picture link is
    // made.
    static PromoCatalog catalog() {
        PromoCatalog c;
        c.gameName = "Ludo & Co";
        c.devName = "Dev #1";
        c.partner = "P.A.R.T";
        c.tokenLifetimeSeconds = 60;
        c.titles.push_back({"Chess", "Play chess", "https://store.test/chess", "", kPng});
        c.titles.push_back(
            {"Cards", "", "https://store.test/cards", "https://cdn.test/cards.png", ""});
        return c;
    }

    // A request as the game makes it, signed over its raw values unless told otherwise.
    struct Request {
        std::string api = "AppInfo";
        std::string game = "Ludo & Co";
        std::string dev = "Dev #1";
        std::string device = "d1";
        std::string token;
        std::string partner = "P.A.R.T";
        std::string time = "12.5";
        // Left unset, target() computes the right signature. A set value is sent as it is, which
        // lets a test forge one.
        std::optional<std::string> sign;
    };
    // Signs the raw values but sends them encoded. The "0" and "1" in the signed text are the
    // Platform and VersionCode of the query and must change together with them. The defaults sign
    // "Ludo & CoDev #101d1"; the request name, partner and time are not part of it.
    static std::string target(const Request& r) {
        const std::string sign = r.sign.value_or(
            ludo::server::md5UpperHex(r.game + r.dev + "0" + "1" + r.device + r.token));
        return "/dmob/" + r.api + "?GameName=" + encode(r.game) + "&DevName=" + encode(r.dev) +
               "&Partner=" + encode(r.partner) + "&Platform=0&VersionCode=1&VersionName=1" +
               "&IdentifyID=com.test&DevideID=" + encode(r.device) + "&Token=" + encode(r.token) +
               "&Lang=vi&Sign=" + sign + "&Time=" + r.time;
    }

    // A wrong status is reported together with the body, and the body is still parsed, so an
    // answer that is not JSON throws and fails the test too.
    Json ask(const Request& r, int status = 200) {
        PromoAnswer answer = service_.handle(target(r));
        EXPECT_EQ(answer.status, status) << answer.body;
        return Json::parse(answer.body);
    }

    std::string token(const std::string& device = "d1") {
        Request r;
        r.device = device;
        return ask(r)["Token"].get<std::string>();
    }

    double now_ = 1000;
    PromoService service_;
};

TEST_F(PromoServiceTest, AppInfoHandsOutATokenThatListsTheTitles) {
    EXPECT_EQ(ludo::server::md5UpperHex(""), "D41D8CD98F00B204E9800998ECF8427E");
    Json info = ask({});
    EXPECT_EQ(info["Result"], 1);
    EXPECT_EQ(info["Code"], 1);
    EXPECT_EQ(info["GameName"], "Ludo & Co");
    EXPECT_EQ(info["DevName"], "Dev #1");
    ASSERT_EQ(info["Token"].get<std::string>().size(), 32u);
    EXPECT_NE(token(), info["Token"]) << "each app info gets a token of its own";

    Request list;
    list.api = "PromoteList";
    list.token = info["Token"];
    Json answer = ask(list);
    EXPECT_EQ(answer["Token"], info["Token"]);
    const Json& items = answer["Data"]["Items"];
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]["GameName"], "Chess");
    // A picture held as bytes is served by the service itself, under the title's position in the
    // catalog. The second title's own web address is passed on unchanged.
    EXPECT_EQ(items[0]["LinkImage"], "http://promo.test:5056/dmob/pictures/title-0.png");
    EXPECT_EQ(items[0]["LinkAndroid"], "https://store.test/chess");
    EXPECT_EQ(items[0]["Description"], "Play chess");
    EXPECT_EQ(items[1]["LinkImage"], "https://cdn.test/cards.png");

    PromoAnswer picture = service_.handle("/dmob/pictures/title-0.png");
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.contentType, "image/png");
    EXPECT_EQ(picture.body, kPng);
    // The second title exists but holds no bytes, so its number has no picture to serve. The path
    // that climbs out of the picture folder gets the same 404.
    EXPECT_EQ(service_.handle("/dmob/pictures/title-1.png").status, 404);
    EXPECT_EQ(service_.handle("/dmob/pictures/../promo.json").status, 404);
}

TEST_F(PromoServiceTest, UnsignedForgedOrMalformedRequestsAreRefused) {
    struct Case {
        const char* what;
        std::function<std::string()> target;
        int status;
        int code;
    };
    // Each case differs from a good request in one respect. Code 2 stands for a malformed request,
    // 3 for a wrong signature, 5 for the partner and 6 for the game.
    const Case cases[] = {
        {"no sign", [] { return target({}).substr(0, target({}).find("&Sign=")) + "&Time=1"; }, 400,
         2},
        {"a sign of other values",
         [] {
             Request r;
             r.sign = ludo::server::md5UpperHex("something else");
             return target(r);
         },
         400, 3},
        {"a lower-case sign",
         [] {
             Request r;
             // The digest itself is right, since the default token adds nothing to the signed
             // text. Only the case of its letters is wrong, so the comparison must be
             // case-sensitive.
             std::string sign = ludo::server::md5UpperHex(r.game + r.dev + "01" + r.device);
             for (char& c : sign) c = static_cast<char>(std::tolower(c));
             r.sign = sign;
             return target(r);
         },
         400, 3},
        {"a name changed after signing",
         [] {
             // The signature still belongs to "Ludo". Code 3 rather than 6 shows that the
             // signature is checked before the game is looked up.
             std::string t = target({});
             return t.replace(t.find("Ludo"), 4, "Lido");
         },
         400, 3},
        {"a value given twice", [] { return target({}) + "&GameName=Other"; }, 400, 2},
        {"a broken escape", [] { return target({}) + "&X=%4"; }, 400, 2},
        {"a time that is no number",
         [] {
             Request r;
             r.time = "soon";
             return target(r);
         },
         400, 2},
        {"another partner",
         [] {
             Request r;
             r.partner = "OTHER";
             return target(r);
         },
         403, 5},
        {"another game",
         [] {
             Request r;
             // target() signs the new name as well, so this request passes the signature check and
             // is refused for the game alone.
             r.game = "Snakes";
             return target(r);
         },
         404, 6},
        {"an unknown request",
         [] {
             Request r;
             r.api = "Delete";
             return target(r);
         },
         404, 0},
    };
    for (const Case& c : cases) {
        PromoAnswer answer = service_.handle(c.target());
        EXPECT_EQ(answer.status, c.status) << c.what;
        Json body = Json::parse(answer.body);
        EXPECT_EQ(body["Result"], 0) << c.what;
        EXPECT_EQ(body["Code"], c.code) << c.what;
    }
}

TEST_F(PromoServiceTest, AListNeedsAFreshTokenIssuedToTheSameDevice) {
    const std::string mine = token("d1");
    Request list;
    list.api = "PromoteList";
    list.token = mine;
    list.device = "d2";
    EXPECT_EQ(ask(list, 401)["Code"], 4) << "another device's token";
    list.device = "d1";
    // It has the 32 characters of a real token, so length alone does not give it away.
    list.token = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(ask(list, 401)["Code"], 4) << "a token never issued";
    list.token = mine;
    // The token was issued at 1000 with a lifetime of 60. It still works at 1059 and is refused at
    // 1060, so the last moment is excluded and using the token does not extend it.
    now_ += 59;
    EXPECT_EQ(ask(list)["Result"], 1);
    now_ += 1;
    EXPECT_EQ(ask(list, 401)["Code"], 4) << "a token past its lifetime";
}

class PromoCatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so different tests do not write into each
        // other's files.
        folder_ =
            fs::temp_directory_path() /
            ("promo_catalog_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
        // Binary mode keeps the line-ending bytes of the signature from being translated on
        // Windows.
        std::ofstream(folder_ / "chess.png", std::ios::binary) << kPng;
        std::ofstream(folder_ / "notes.txt") << "not a picture";
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path write(const Json& json) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the caller loads the path. A second call replaces the earlier file.
        std::ofstream(folder_ / "promo.json") << json.dump();
        return folder_ / "promo.json";
    }

    // Leaves out the partner and the token lifetime, so a plain load shows their defaults. The
    // picture is named relative to the catalog's own folder.
    static Json valid() {
        return {{"gameName", "LUDO-VELMOR"},
                {"devName", "ZOLBEX-LUDO-VELMOR"},
                {"titles",
                 {{{"gameName", "Chess"},
                   {"description", "Play chess"},
                   {"storeLink", "https://store.test/chess"},
                   {"picture", "chess.png"}}}}};
    }

    fs::path folder_;
};

TEST_F(PromoCatalogTest, ReadsTheTitlesAndTheirPictures) {
    PromoCatalog catalog = PromoCatalog::load(write(valid()));
    EXPECT_EQ(catalog.gameName, "LUDO-VELMOR");
    EXPECT_EQ(catalog.partner, "");
    EXPECT_EQ(catalog.tokenLifetimeSeconds, 600);
    ASSERT_EQ(catalog.titles.size(), 1u);
    EXPECT_EQ(catalog.titles[0].pictureBytes, kPng);
}

TEST_F(PromoCatalogTest, RefusesAFileWithAMistakeNamingIt) {
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        const char* named;
    };
    // The misspelt member is added beside a valid "titles", so the refusal comes from the unknown
    // name and not from a missing list.
    const Case cases[] = {
        {"a misspelt member", [](Json& j) { j["titels"] = Json::array(); }, "titels"},
        {"no developer", [](Json& j) { j.erase("devName"); }, "devName"},
        {"a picture that is no PNG", [](Json& j) { j["titles"][0]["picture"] = "notes.txt"; },
         "notes.txt"},
        {"a missing picture", [](Json& j) { j["titles"][0]["picture"] = "gone.png"; }, "gone.png"},
        {"no picture at all", [](Json& j) { j["titles"][0].erase("picture"); }, "picture"},
        {"a store link that is no web link",
         [](Json& j) { j["titles"][0]["storeLink"] = "javascript:alert(1)"; }, "storeLink"},
        {"a lifetime of none", [](Json& j) { j["tokenLifetimeSeconds"] = 0; },
         "tokenLifetimeSeconds"},
    };
    for (const Case& c : cases) {
        Json json = valid();
        c.change(json);
        // Only a runtime_error counts as a refusal; another kind of exception leaves the loop and
        // fails the test. ADD_FAILURE throws nothing by default, so it does not end up in the
        // catch below.
        try {
            PromoCatalog::load(write(json));
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
}

}  // namespace
