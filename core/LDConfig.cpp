/*
 * Defines the data behind LDConfig: colours, sizes, texts, bets, board geometry, payouts and bot
 * identities. Rows are found by position, so their order is part of their meaning; in the start,
 * length and payout tables row 0 is for two seats and row 4 for six. The static tables are filled
 * at program start, so static initialisers in other source files must not rely on them.
 */
#include "core/LDConfig.h"

namespace TARN::LUDO {

using GAMEPLAY = LDConfig::GAMEPLAY;

// One row per colour in the order of LDColorTableEnum, RED to PURPLE, each with four shades from
// bright to dark. WHITE is 6 and has no row, so it must not be used as an index.
const std::vector<std::vector<eng::Color>> GAMEPLAY::KEY_COLOR = {
    {{0.87f, 0.04f, 0}, {0.75f, 0.05f, 0.07f}, {0.55f, 0, 0}, {0.22f, 0, 0}},
    {{0.96f, 0.88f, 0.01f}, {0.84f, 0.73f, 0.01f}, {0.71f, 0.51f, 0}, {0.51f, 0.3f, 0}},
    {{0.01f, 0.63f, 0.95f}, {0, 0.45f, 1}, {0, 0.34f, 0.63f}, {0, 0.11f, 0.4f}},
    {{0, 0.67f, 0.28f}, {0, 0.54f, 0.16f}, {0.01f, 0.37f, 0.11f}, {0, 0.17f, 0}},
    {{1, 0.6961243f, 0},
     {0.9339623f, 0.5319271f, 0.02202741f},
     {0.7686275f, 0.3098039f, 0.007843138f},
     {0.4150943f, 0.1736341f, 0.01370595f}},
    {{0.4588235f, 0.02745098f, 0.5294118f},
     {0.3254902f, 0, 0.4039216f},
     {0.2672957f, 0, 0.3301887f},
     {0.2f, 0, 0.2470588f}},
};

// Each entry is equal on all three axes, so a dice keeps its proportions. An index must stay
// within 0 to 4, here and in KEY_SCALE_PLAYER.
const std::vector<eng::Vec3> GAMEPLAY::KEY_SCALE_DICE = {
    {0.8, 0.8, 0.8}, {0.7, 0.7, 0.7}, {0.6, 0.6, 0.6}, {0.6, 0.6, 0.6}, {0.55, 0.55, 0.55},
};

const std::vector<float> GAMEPLAY::KEY_SCALE_PLAYER = {1.2f, 1, 0.8f, 0.8f, 0.7f};

// The text about gold is two adjacent literals that the compiler joins; a comma between them would
// make two entries.
const std::vector<std::string> GAMEPLAY::KEY_LIST_STRING_LOADING_ONLINE = {
    "Dice is lucky, but to win the game you must have tactics.",
    "Ludo is the fun, you need patience to win.",
    "Chat with other players to play games more fun.",
    "Stay away from the other pieces if you don't want to be kicked.",
    "The red chess piece represents full energy, the feeling is always energetic.",
    "If you run out of gold, then watching ads will get a lot of gold and you can continue the "
    "game.",
    "Try to take the pieces to leave the house faster than the enemy. Then the chance of winning "
    "will be higher.",
};

// The amounts are texts and not in ascending order: "50" stands first, then they double from "10"
// to "10240".
const std::vector<std::string> GAMEPLAY::KEY_LIST_BET = {
    "50", "10", "20", "40", "80", "160", "320", "640", "1280", "2560", "5120", "10240",
};

const std::vector<std::vector<std::string>> GAMEPLAY::KEY_LIST_TIME_GUESS = {
    {"2p-3p", "3p-4p", "4p-5p"},        {"4p-5p", "5p-8p", "10p-13p"},
    {"8p-10p", "10p-15p", "15p-18p"},   {"15p-18p", "30p-35p", "40p-1h"},
    {"20p-25p", "40p-50p", "1h-1h30p"},
};

const eng::Color GAMEPLAY::KEY_COLOR_SKIN_2 = {0.745283f, 0.5914095f, 0.2074137f, 1};

// Store pages of the maker's other titles, parallel to MORE_GAME::KEY_NAME_MORE_GAME.
const std::array<std::string, 6> GAMEPLAY::KEY_URL_DOWNLOAD_MORE_GAME = {
    "https://tarn.games/snakes-and-ladders", "https://tarn.games/chinese-checkers",
    "https://tarn.games/dominoes",           "https://tarn.games/backgammon",
    "https://tarn.games/checkers",           "https://tarn.games/mahjong-solitaire",
};

const std::vector<int> GAMEPLAY::KEY_COUNT_CHESS = {2, 3, 4};

const std::vector<std::vector<int>> GAMEPLAY::KEY_LIST_COLOR_CHOOSE_GAME = {
    {1, 1, 1}, {1, 1, 2}, {1, 2, 2}, {2, 3, 3}, {2, 3, 3},
};

// These lists hold picture numbers, not positions in another list here. A number may serve several
// moods: 7 and 9 are in both the losing and the angry list.
std::vector<int> GAMEPLAY::KEY_EMOJI_WIN() {
    return {1, 2, 3, 12, 13, 14, 16, 18};
}
std::vector<int> GAMEPLAY::KEY_EMOJI_LOSE() {
    return {6, 7, 8, 9, 10, 11, 19, 20};
}
std::vector<int> GAMEPLAY::KEY_EMOJI_ANGRY() {
    return {4, 7, 9, 21};
}
std::vector<int> GAMEPLAY::KEY_CHAT_ANGRY() {
    return {1, 4, 5, 7, 10, 12, 16, 19};
}
// Contains every number of KEY_EMOJI_WIN and adds 5, 15, 17 and 19.
std::vector<int> GAMEPLAY::KEY_EMOJI_KICKED_FUNNY() {
    return {1, 2, 3, 5, 12, 13, 14, 15, 16, 17, 18, 19};
}
std::vector<int> GAMEPLAY::KEY_CHAT_KICKED_FUNNY() {
    return {6, 9, 10, 13, 19};
}
std::vector<int> GAMEPLAY::KEY_CHAT_KICKED_ANGRY() {
    return {7, 11};
}
std::vector<int> GAMEPLAY::KEY_EMOJI_HELLO() {
    return {0, 1, 2, 5, 12};
}
std::vector<int> GAMEPLAY::KEY_CHAT_HELLO() {
    return {0, 2, 8, 19};
}
// Each cell lies 18 past the same seat's cell in KEY_INDEX_START_RUN, wrapped on the loop of 52:
// for seat 3, 40 + 18 = 58 becomes 6.
std::vector<int> GAMEPLAY::KEY_INDEX_FLY() {
    return {19, 32, 45, 6};
}
std::vector<int> GAMEPLAY::KEY_INDEX_START_RUN() {
    return {1, 14, 27, 40};
}

std::vector<std::vector<int>> GAMEPLAY::KEY_INDEX_START(LDRuleEnum rule) {
    // Three seats start at 0, 10, 20 under GERMANY and at 1, 14, 27 under the other rules.
    const int firstCell = rule == LDRuleEnum::GERMANY ? 0 : 1;
    const int cellsPerSeat = rule == LDRuleEnum::GERMANY ? 10 : 13;
    std::vector<std::vector<int>> tables;
    // The row number is the seat count minus 2, which is why the four-seat row replaced below is
    // tables[2]. Its cells 52 to 55 follow the loop's own 0 to 51.
    for (int seats = 2; seats <= 6; ++seats) {
        std::vector<int> starts;
        for (int seat = 0; seat < seats; ++seat) starts.push_back(firstCell + cellsPerSeat * seat);
        tables.push_back(std::move(starts));
    }
    // The four-seat Aeroplane board starts its tokens on take-off cells beside the loop.
    if (rule == LDRuleEnum::CHINA) tables[2] = {52, 53, 54, 55};
    return tables;
}

std::vector<int> GAMEPLAY::KEY_INDEX_MAX(LDRuleEnum rule) {
    // Seat count times cells per seat, so these numbers must change together with cellsPerSeat in
    // KEY_INDEX_START. CHINA keeps 52 for four seats: the take-off cells are not counted.
    if (rule == LDRuleEnum::GERMANY) return {20, 30, 40, 50, 60};
    return {26, 39, 52, 65, 78};
}

std::vector<std::vector<int>> GAMEPLAY::KEY_WIN_MULTI() {
    // Each row adds up to its seat count, so the payout equals one bet per seat. With four seats
    // and a bet of 50, the first gets 150, the second 50 and the others nothing.
    return {{2, 0}, {2, 1, 0}, {3, 1, 0, 0}, {4, 1, 0, 0, 0}, {3, 2, 1, 0, 0, 0}};
}

// Some names occur twice, and one is in the female list as well, so a name does not identify a
// bot.
const std::vector<std::string> LDConfig::USER::KEY_LD_BOT_NAME_MALE = {
    "Zhang Wei", "Wang Wei", "Wang Fang", "Li Wei",   "Liu Wei",  "Li Qiang",    "Wang Lei",
    "Li Jun",    "Thomas",   "Nicolas",   "Julien",   "Quentin",  "Maxime",      "Alexandre",
    "Antoine",   "Kevin",    "Clement",   "Romain",   "Aadidev",  "Aadiv",       "Aagney",
    "Aahan",     "Aakarsh",  "Aakesh",    "Aarush",   "Aatreya",  "Aayansh",     "Aayod",
    "Aayush",    "Abhik",    "Abhisumat", "Acchutan", "Acchutan", "Adhrit",      "Advaith",
    "Ahilan",    "Ahnay",    "Akarsh",    "James",    "John",     "Robert",      "Michael",
    "William",   "David",    "Richard",   "Thomas",   "Charles",  "Christopher",
};

const std::vector<std::string> LDConfig::USER::KEY_LD_BOT_NAME_FEMALE = {
    "Wang Fang", "Wang Xiu Ying", "Li Xiu Ying", "Li Na",     "Zhang Xiu Ying", "Zhang Min",
    "Li Jing",   "Zhang Li",      "Wang Jing",   "Wang Li",   "Marie",          "Camille",
    "Léa",       "Manon",         "Chloé",       "Laura",     "Julie",          "Sarah",
    "Pauline",   "Aabha",         "Aahna",       "Aakanksha", "Aakriti",        "Aarushi",
    "Aashi",     "Aayushi",       "Aditi",       "Adra",      "Adya",           "Aisha",
    "Akshita",   "Alekhya",       "Amna",        "Amulya",    "Avantika",       "Bandita",
    "Banhi",     "Barkha",        "Bavishni",    "Mary",      "Patricia",       "Jennifer",
    "Linda",     "Elizabeth",     "Barbara",     "Susan",     "Jessica",        "Sarah",
    "Karen",
};

// The two avatar lists share no number and together cover 0 to 11. They are not plain ranges: 10
// is female and 11 is male.
const std::vector<int> LDConfig::USER::KEY_LD_BOT_AVATAR_MALE = {5, 6, 7, 8, 9, 11};
const std::vector<int> LDConfig::USER::KEY_LD_BOT_AVATAR_FEMALE = {0, 1, 2, 3, 4, 10};

// The array type fixes the size but not the order: a title moved here must move in
// KEY_URL_DOWNLOAD_MORE_GAME too.
const std::array<std::string, 6> LDConfig::MORE_GAME::KEY_NAME_MORE_GAME = {
    "Snakes and Ladders", "Chinese Checkers", "Dominoes",
    "Backgammon",         "Checkers",         "Mahjong Solitaire",
};

}  // namespace TARN::LUDO
