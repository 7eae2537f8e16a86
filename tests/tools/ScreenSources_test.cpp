/*
 * Compiles small screen sources written to a temporary folder and checks the JSON that comes out,
 * or the message when a source is bad. The fixture's write() lays down the files, and then
 * compile() or failure() reads the folder through a new ScreenSources. The last test needs no
 * files: it parses a screen directly and runs the check on it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/ScreenData.h"
#include "tools/ludo-assets/ScreenCheck.h"
#include "tools/ludo-assets/ScreenSources.h"
#include "tools/ludo-assets/SourceError.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using testing::ElementsAre;
using testing::HasSubstr;

// The folder carries the process id, so test processes running side by side do not meet. Tests
// within one process share the path, so it is emptied both before and after each one.
class ScreenSourcesTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("screens_test_" + std::to_string(::getpid()));
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    // Creates the folders on the way, the root among them, so a test can name a nested file at
    // once.
    void write(const std::string& file, const std::string& text) {
        fs::create_directories((root_ / file).parent_path());
        std::ofstream(root_ / file) << text;
    }
    Json compile(const std::string& screen) {
        return Json::parse(ludo_assets::ScreenSources(root_).compile(screen));
    }
    // Gives back the error's text. A source that compiles gives "compiled", which holds none of
    // the expected phrases, so the check fails with a readable reason. Exceptions of other types
    // pass through to the test.
    std::string failure(const std::string& screen) {
        try {
            ludo_assets::ScreenSources(root_).compile(screen);
        } catch (const ludo_assets::SourceError& e) {
            return e.what();
        }
        return "compiled";
    }
    fs::path root_;
};

TEST_F(ScreenSourcesTest, IncludesGeneratorsAndPictureSetsAreSpelledOut) {
    write("Shared/Panel.json",
          R"({"name": "Panel", "size": [10, 10], "children": [{"name": "Ok"}]})");
    write("Shared/Seat.json", R"({"name": "Seat", "children": [{"include": "Panel.json"}]})");
    write("Main/Main.json", R"({"roots": [
        {"include": "../Shared/Panel.json", "name": "Left", "pos": [-100, 0]},
        {"name": "Resources", "pictures": ["a", ["b", "c"], null]},
        {"name": "Board", "children": [
            {"generate": "board", "rule": "CHINA", "seats": 4},
            {"generate": "seats", "rule": "CHINA", "seats": 4, "template": "../Shared/Seat.json"}]}]})");
    const Json screen = compile("Main");
    EXPECT_EQ(screen["format"], 1);
    EXPECT_EQ(screen["screen"], "Main");
    const Json& left = screen["roots"][0];
    // The fields beside "include" win over those of the included file, so "Left" replaces "Panel",
    // while the children still come from the file.
    EXPECT_EQ(left["name"], "Left");
    EXPECT_EQ(left["pos"], Json::array({-100, 0}));
    EXPECT_EQ(left["children"][0]["name"], "Ok");

    const Json& sets = screen["roots"][1]["children"];
    // Each entry of "pictures" becomes a child: a name gives an object with an image, an inner
    // list gives an object with children of its own, and null gives one without an image. That
    // puts "c" at child 1 of child 1.
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0]["image"]["picture"], "a");
    EXPECT_EQ(sets[0]["active"], false);
    EXPECT_EQ(sets[1]["children"][1]["image"]["picture"], "c");
    EXPECT_FALSE(sets[2].contains("image"));

    std::vector<std::string> names;
    for (const Json& child : screen["roots"][2]["children"]) names.push_back(child["name"]);
    // What the generators make joins the list in place of the generator entries, in source order:
    // one board, four players and four tables, nine names in all.
    EXPECT_THAT(names, ElementsAre("ChessboardRoot", "Player0", "Player1", "Player2", "Player3",
                                   "Table0", "Table1", "Table2", "Table3"));
    // Child 2 is Player1. Its first child is the panel from Seat.json, and the panel's first child
    // is Ok. Seat.json names "Panel.json" without a folder, so an include is looked up from the
    // file that holds it.
    EXPECT_EQ(screen["roots"][2]["children"][2]["children"][0]["children"][0]["name"], "Ok");
    std::string error;
    // The result must also be readable by the game's own parser, not just be valid JSON.
    EXPECT_TRUE(eng::ScreenData::parse(screen.dump(), error)) << error;
}

TEST_F(ScreenSourcesTest, BadSourcesNameTheFileAndTheProblem) {
    write("Loop/Loop.json", R"({"roots": [{"include": "Self.json"}]})");
    // This file includes itself, so without a limit on depth the expansion would never end.
    write("Loop/Self.json", R"({"name": "A", "children": [{"include": "Self.json"}]})");
    // Two steps up from Out leads above the root. No such file is written, so the message must
    // come from the path and not from a failed read.
    write("Out/Out.json", R"({"roots": [{"include": "../../secret.json"}]})");
    write("Gone/Gone.json", R"({"roots": [{"include": "Missing.json"}]})");
    write("Broken/Broken.json", R"({"roots": [)");
    write("Seats/Seats.json", R"({"roots": [{"generate": "board", "rule": "CHINA", "seats": 6}]})");
    write("Kind/Kind.json", R"({"roots": [{"generate": "garden"}]})");
    EXPECT_THAT(failure("Loop"), HasSubstr("nest too deep"));
    EXPECT_THAT(failure("Out"), HasSubstr("outside the screens folder"));
    EXPECT_THAT(failure("Gone"), HasSubstr("Missing.json: cannot be read"));
    EXPECT_THAT(failure("Broken"), HasSubstr("Broken.json: not valid JSON"));
    EXPECT_THAT(failure("Seats"), HasSubstr("no board of 6 seats under CHINA"));
    EXPECT_THAT(failure("Kind"), HasSubstr("unknown generator \"garden\""));
    // Every one of these screens is bad and still listed, so listing does not compile them. The
    // names come sorted, not in the order written, and Self.json adds none of its own.
    EXPECT_THAT(ludo_assets::ScreenSources(root_).screens(),
                ElementsAre("Broken", "Gone", "Kind", "Loop", "Out", "Seats"));
}

TEST_F(ScreenSourcesTest, TheCheckFindsUndrawnPicturesMissingLookupsAndTwins) {
    std::string error;
    const auto screen = eng::ScreenData::parse(
        R"({"format": 1, "screen": "S", "roots": [{"name": "Root", "children": [
            {"name": "Dice", "image": {"picture": "dice/7"}}, {"name": "Logo", "image": {"picture": "logo"}},
            {"name": "Twin"}, {"name": "Twin"}]}]})",
        error);
    ASSERT_TRUE(screen) << error;
    // The second argument holds the pictures that are drawn and the third the paths the game looks
    // up. "logo" and Root/Logo are satisfied and stay out of the result, and the pair of twins is
    // reported once.
    EXPECT_THAT(ludo_assets::ScreenCheck::problems(*screen, {"logo"}, {"Root/Logo", "Root/Popup"}),
                ElementsAre("S: Root/Dice shows picture \"dice/7\", which is not drawn",
                            "S: two objects at Root/Twin",
                            "S: the game looks up Root/Popup, which is missing"));
}

}  // namespace
