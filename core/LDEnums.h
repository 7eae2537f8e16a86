/*
 * Defines the enumerations the game shares, each with a fixed underlying type and written-out
 * numbers, so that inserting a member cannot shift the others. The numbers are not always a run
 * from zero, so a value needs a check before it serves as an index.
 */
#pragma once

#include <cstdint>

// The shared words of the game. Values are part of stored profiles, snapshots and room
// properties, so they never change; member names are stored too (see EnumNames.h).
namespace TARN::LUDO {

// The rule decides the track: GERMANY has ten cells per seat, the other two have thirteen, and
// CHINA is the Aeroplane board.
enum class LDRuleEnum : std::int32_t { INDIA = 0, CHINA = 1, GERMANY = 2 };

enum class LDTurnEnum : std::int32_t {
    PLAYER_0 = 0,
    PLAYER_1 = 1,
    PLAYER_2 = 2,
    PLAYER_3 = 3,
    PLAYER_4 = 4,
    PLAYER_5 = 5,
    // Lies far outside the seat numbers 0 to 5, so it must never index a table kept per seat.
    UNKNOW = 999,
};

enum class LDColorTableEnum : std::int32_t {
    RED = 0,
    YELLOW = 1,
    BLUE = 2,
    GREEN = 3,
    ORANGE = 4,
    PURPLE = 5,
    WHITE = 6,
};

enum class LDChessStateEnum : std::int32_t { WAIT = 0, RUN = 1, IN_STABLE = 2, END = 3 };

// Shares names with LDChessStateEnum but not their numbers: RUN is 4 here and 1 there, END 1 here
// and 3 there. A cast between the two gives the wrong member.
enum class LDChessNextStateEnum : std::int32_t {
    KICK = 0,
    END = 1,
    START = 2,
    IN_STABLE = 3,
    RUN = 4,
    UNKNOWN = 5,
};

enum class LDIndexType : std::int32_t { BEGIN = 0, STAR = 1, NORMAL = 2, END = 3, ARROW_END = 4 };

enum class LDJoinChessEnum : std::int32_t { NORMAL = 0, JOIN_TOP = 1, JOIN_BOTTOM = 2, JOIN = 3 };

enum class LDEndChessEnum : std::int32_t { FISRT_END = 0, LAST_END = 1 };

// Dice faces as bit flags.
enum class LDType : std::uint64_t {
    // Has a bit of its own and is not zero, so face n is 1 shifted left by n: _SIX is 1 << 6 = 64.
    Unknown = 1,
    _ONE = 2,
    _TWO = 4,
    _THREE = 8,
    _FOUR = 16,
    _FIVE = 32,
    _SIX = 64,
};

enum class LDSkinEnum : std::int32_t {
    SKIN_WOOD = 0,
    SKIN_CANDY = 1,
    SKIN_VEGETABLE = 2,
    CLASSIC = 3
};

enum class LDStyleEnum : std::int32_t { STYLE_1 = 0, STYLE_2 = 1 };

enum class LDBackground : std::int32_t { DAY = 0, NIGHT = 1 };

enum class LDSoundEnum : std::int32_t {
    BUTTON = 0,
    WIN = 1,
    LOSE = 2,
    START = 3,
    ROLL_1 = 4,
    MISS = 5,
    KICK_OR_END = 6,
    RUN = 7,
    ROLL_2 = 8,
    KICK_CHESS = 9,
    WIN_CHESS = 10,
};

enum class LDOnlineMode : std::int32_t { OFFLINE = 0, NORMAL = 1, FRIEND = 2, JOIN_FRIEND = 3 };

enum class LDChatEnum : std::int32_t { TEXT = 0, EMOJI = 1 };

enum class ExitNotifyEnum : std::int32_t { OFFLINE = 0, ONLINE = 1, MENU = 2 };

enum class LDRankingEnum : std::int32_t { WAIT = 0, DONE = 1, LATE = 2, NO_THANKS = 3 };

enum class LDButtonEnum : std::int32_t { CHESS_COUNT = 0, PLAYER_COUNT = 1 };

// Starts below zero, so a value cannot be used directly as an index.
enum class LDEnumDayBonus : std::int32_t { CAN_NOT_RECEIVE = -1, NONE = 0, RECEIVED = 1 };

// The week starts on Monday, while the C library's tm_wday has Sunday as 0; (tm_wday + 6) % 7
// converts, turning Sunday's 0 into 6.
enum class LDDayOfWeek : std::int32_t {
    Monday = 0,
    Tuesday = 1,
    Wednesday = 2,
    Thursday = 3,
    Friday = 4,
    Saturday = 5,
    Sunday = 6,
};

struct LDEnumActionEmojiChat {
    enum class ACTION : std::int32_t {
        START_GAME = 0,
        REMIND_GAME = 1,
        HORSE_FIRST_FINISH = 2,
        DOUBLE_DICE_SIX = 3,
        HORSE_KICKED_FUNNY = 4,
        HORSE_KICKED_ANGRY = 5,
    };
};

struct LDEnumProbability {
    // Counts from 1, so a zero-initialised value names no member.
    enum class SECONDS : std::int32_t {
        FIRST_SECONDS = 1,
        TWO_SECONDS = 2,
        THREE_SECONDS = 3,
        FOUR_SECONDS = 4,
        FIT_SECONDS = 5,
        SIX_SECONDS = 6,
        SEVEN_SECONDS = 7,
        EIGHT_SECONDS = 8,
    };
    enum class PROBABILITY_ACTION : std::int32_t {
        NONE_ACTION = 0,
        EMOJI_ACTION = 1,
        CHAT_ACTION = 2,
        PROBABILITY_ACTION_SHOW_50 = 499,
        PROBABILITY_ACTION_SHOW_70 = 699,
    };
};

// Button captions of the remove-ads popups: the member name is the caption.
enum class TEXT_REMOVE : std::int32_t { OK = 0, RETRY = 1, BUY = 2, RESTORE = 3, CLOSE = 4 };

}  // namespace TARN::LUDO
