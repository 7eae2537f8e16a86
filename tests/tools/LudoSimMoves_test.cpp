/*
 * Runs the simulator's moves command as a child process and judges it by its exit status and its
 * text. Positions go in through a temporary JSON file and come back as a JSON document, or as an
 * error message when the position is refused. Accepted positions must end with status 0 and
 * refused ones with status 2.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// The status is the exit code, or -1 when the pipe could not be opened or the process did not exit
// normally.
struct SimRun {
    int status;
    std::string output;
};

// Runs `ludo-sim moves` on a position written to a file of its own; the output is what it
// prints on standard output, or on standard error when that is asked for.
SimRun moves(const std::string& position, const std::string& name, bool errors = false) {
    // The name keeps the files of different cases apart; two runs at once under one name would
    // share a file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ludo-sim-moves-" + name + ".json");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the command reads the file.
    std::ofstream(file) << position;
    // The order of the redirections matters: standard error is first pointed at the pipe, then
    // standard output is thrown away. The other way round, both would end in /dev/null.
    const std::string command = std::string(LUDO_SIM) + " moves " + file.string() +
                                (errors ? " 2>&1 >/dev/null" : " 2>/dev/null");
    SimRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    // Waits for the child and returns an encoded wait status, so the exit code has to be taken out
    // with the macros.
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::filesystem::remove(file);
    return run;
}

// The token goes from cell 12 to 31, which is 19 cells, and its walked count rises by the same 19,
// from 11 to 30. The path has five entries: one for each of the three steps, one for the jump and
// one for the flight. Seat 1's token stands on cell 31, which is why the move ends in a kick.
TEST(LudoSimMoves, PrintsEachTokensPreparedMoveAndTheSeatAnswers) {
    const SimRun run = moves(R"({"rule": "CHINA", "seats": 4, "dice": 3,
        "tokens": [{"seat": 0, "slot": 0, "state": "RUN", "index": 12, "countWalk": 11},
                   {"seat": 1, "slot": 2, "state": "RUN", "index": 31, "countWalk": 17}]})",
                             "aeroplane");
    ASSERT_EQ(run.status, 0) << run.output;
    const Json out = Json::parse(run.output);
    const Json& seat0 = out["moves"][0];
    EXPECT_EQ(seat0["numberCanRun"], 1);
    EXPECT_EQ(seat0["canKick"], true);
    const Json& move = seat0["tokens"][0]["move"];
    // Three steps onto an own colour, a jump onto the flying cell, and the flight onto an
    // opponent.
    EXPECT_EQ(move["destination"], (Json{{"list", "track"}, {"index", 31}}));
    EXPECT_EQ(move["countWalk"], 30);
    EXPECT_EQ(move["path"].size(), 5u);
    EXPECT_EQ(move["state"], "RUN");
    EXPECT_EQ(move["next"], "KICK");
    EXPECT_EQ(seat0["tokens"][1]["canRun"], false);
    EXPECT_EQ(seat0["include"], (Json{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(out["moves"][2]["lucky"], Json{6});
}

// Each position must be refused with status 2 and a message that names its own problem; the case's
// name also names its temporary file.
TEST(LudoSimMoves, RefusesImpossiblePositionsNamingTheProblem) {
    struct Case {
        const char* name;
        std::string position;
        const char* message;
    };
    // Some cases are built so that nothing but the intended check can refuse them. 4294967298 is
    // 2^32 + 2 and would become a legal 2 if cut to 32 bits before the range check. The 100
    // brackets are closed again, so the text is valid JSON and only its depth is wrong. The huge
    // file is an empty object after 1126400 spaces. In "crowded", walked counts 12 and 2 both fit
    // cell 12, as seat 1 starts ten cells further on.
    const Case cases[] = {
        {"json", R"({"rule": "INDIA", "seats": )", "not valid JSON"},
        {"rule", R"({"rule": "CHESS", "seats": 4, "dice": 2})", "unknown rule"},
        {"board", R"({"rule": "GERMANY", "seats": 3, "dice": 2})", "no GERMANY board has 3 seats"},
        {"seat", R"({"rule": "INDIA", "seats": 2, "dice": 2,
            "tokens": [{"seat": 2, "slot": 0, "state": "WAIT"}]})",
         "seat 2 is not on the board"},
        {"cell", R"({"rule": "INDIA", "seats": 2, "dice": 2,
            "tokens": [{"seat": 0, "slot": 0, "state": "RUN", "index": 26, "countWalk": 25}]})",
         "track cell 26 is not on the board"},
        {"lane", R"({"rule": "GERMANY", "seats": 4, "dice": 2,
            "tokens": [{"seat": 0, "slot": 0, "state": "END", "index": 4, "countWalk": 44}]})",
         "lane cell 4 is not in the lane"},
        {"walked", R"({"rule": "INDIA", "seats": 4, "dice": 2,
            "tokens": [{"seat": 1, "slot": 0, "state": "RUN", "index": 20, "countWalk": 7}]})",
         "walked count 7 does not fit RUN cell 20"},
        {"crowded", R"({"rule": "GERMANY", "seats": 4, "dice": 2,
            "tokens": [{"seat": 0, "slot": 0, "state": "RUN", "index": 12, "countWalk": 12},
                       {"seat": 1, "slot": 0, "state": "RUN", "index": 12, "countWalk": 2}]})",
         "track cell 12 is not safe and already holds a token"},
        {"twice", R"({"rule": "INDIA", "seats": 4, "dice": 2,
            "tokens": [{"seat": 0, "slot": 1, "state": "WAIT"},
                       {"seat": 0, "slot": 1, "state": "WAIT"}]})",
         "given twice"},
        {"dice", R"({"rule": "INDIA", "seats": 4, "dice": 7})", "dice must be 1 to 6"},
        {"wrapping", R"({"rule": "INDIA", "seats": 4, "dice": 4294967298})",
         "\"dice\" is out of range"},
        {"fraction", R"({"rule": "INDIA", "seats": 4.5, "dice": 2})",
         "\"seats\" must be a whole number"},
        {"deep", std::string(100, '[') + std::string(100, ']'), "nested deeper than 16"},
        {"huge", std::string(1100 * 1024, ' ') + "{}", "the most a position file may be"},
    };
    for (const Case& c : cases) {
        const SimRun run = moves(c.position, c.name, true);
        EXPECT_EQ(run.status, 2) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << ": " << run.output;
    }
}

// Builds its own command because moves() always hands over a regular file.
TEST(LudoSimMoves, ADirectoryIsNamedAsOne) {
    const std::string command = std::string(LUDO_SIM) + " moves " +
                                std::filesystem::temp_directory_path().string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int raw = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << output;
    EXPECT_NE(output.find("is a directory"), std::string::npos) << output;
}

// Cell 9 holds tokens of two seats, which the "crowded" case above shows being refused on a cell
// that is not safe. Walked counts 8 and 47 both lead there because the seats start at different
// cells. Two tokens of one seat also share lane cell 5. Slot 3 is not listed, yet canStart is true
// with a 6, so a token left out of the position counts as waiting.
TEST(LudoSimMoves, SafeCellsMayHoldSeveralTokens) {
    const SimRun run = moves(R"({"rule": "INDIA", "seats": 4, "dice": 6,
        "tokens": [{"seat": 0, "slot": 0, "state": "RUN", "index": 9, "countWalk": 8},
                   {"seat": 1, "slot": 0, "state": "RUN", "index": 9, "countWalk": 47},
                   {"seat": 0, "slot": 1, "state": "END", "index": 5, "countWalk": 56},
                   {"seat": 0, "slot": 2, "state": "END", "index": 5, "countWalk": 56}]})",
                             "stacks");
    ASSERT_EQ(run.status, 0) << run.output;
    const Json out = Json::parse(run.output);
    EXPECT_EQ(out["moves"][0]["canStart"], true);
    EXPECT_EQ(out["moves"][0]["numberCanRun"], 2);
}

}  // namespace
