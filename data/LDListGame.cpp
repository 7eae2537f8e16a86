/*
 * Keeps the match setups as "table,chess" texts, most recently played first. The constructor fills
 * the default order, setGameRecently reorders it, and getListGame parses it into number pairs.
 * ListGameList is the working list; ListGame is copied from it after each change.
 */
#include "data/LDListGame.h"

#include <algorithm>
#include <charconv>

namespace TARN::LUDO {

namespace {

std::string setupText(int tableIndex, int chessCountIndex) {
    return std::to_string(tableIndex) + "," + std::to_string(chessCountIndex);
}

bool parseNumber(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Requires the number to fill the whole text, so "3x" and an empty part fail.
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

LDListGame::LDListGame() {
    ListGameList.push_back(setupText(2, 2));
    // Five tables times three token counts give 15 pairs; the one already in front is left out
    // here.
    for (int table = 0; table <= 4; ++table)
        for (int chess = 0; chess <= 2; ++chess)
            if (table != 2 || chess != 2) ListGameList.push_back(setupText(table, chess));
    ListGame = ListGameList;
}

std::vector<std::pair<int, int>> LDListGame::getListGame() const {
    std::vector<std::pair<int, int>> setups;
    for (const std::string& text : ListGameList) {
        const auto comma = text.find(',');
        if (comma == std::string::npos) continue;
        std::pair<int, int> setup;
        if (parseNumber(std::string_view(text).substr(0, comma), setup.first) &&
            parseNumber(std::string_view(text).substr(comma + 1), setup.second))
            setups.push_back(setup);
    }
    return setups;
}

void LDListGame::setGameRecently(int tableIndex, int chessCountIndex) {
    const std::string text = setupText(tableIndex, chessCountIndex);
    // Erasing before inserting keeps the setup unique: "2,2", "0,0", "0,1" with (0, 1) becomes
    // "0,1", "2,2", "0,0". A setup not yet in the list is simply added.
    ListGameList.erase(std::remove(ListGameList.begin(), ListGameList.end(), text),
                       ListGameList.end());
    ListGameList.insert(ListGameList.begin(), text);
    ListGame = ListGameList;
}

}  // namespace TARN::LUDO
