/*
 * Gives each listed enumeration a compile-time table of value and name pairs and searches it in
 * both directions. LD_ENUM_NAMES builds a table by specialising EnumMembers; EnumName and
 * ParseEnum walk it from front to back, and ParseEnumOrFirst falls back on its first entry.
 * EnumMembers itself has no body, so an enumeration without a table fails to compile. The lists
 * are kept by hand, so a member added to an enumeration must be added here too, or it has no name.
 */
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "core/LDEnums.h"

// Member names of the game's enumerations: the profile store and the captions keep them
// as text, so an enumeration value is written and read back by its exact name.
namespace TARN::LUDO {

template <class E>
struct EnumMembers;  // specialised below: static constexpr std::pair<E, std::string_view> list[]

// The member's name, or an empty text for a value that names no member.
template <class E>
constexpr std::string_view EnumName(E value) {
    for (const auto& [member, name] : EnumMembers<E>::list)
        if (member == value) return name;
    return {};
}

// The member with this exact name (case-sensitive), if any.
template <class E>
constexpr std::optional<E> ParseEnum(std::string_view text) {
    for (const auto& [member, name] : EnumMembers<E>::list)
        if (name == text) return member;
    return std::nullopt;
}

// The member with this name, or the enumeration's first member when none has it.
template <class E>
constexpr E ParseEnumOrFirst(std::string_view text) {
    // The fallback is the first entry of the table, not the value zero: for LDEnumDayBonus it is
    // CAN_NOT_RECEIVE, which is -1.
    return ParseEnum<E>(text).value_or(EnumMembers<E>::list[0].first);
}

// The text is the member's own spelling, so renaming a member also changes what is written and
// what can be read back.
#define LD_ENUM_MEMBER_(E, m)        \
    std::pair<E, std::string_view> { \
        E::m, #m                     \
    }
// Makes the preprocessor scan its argument once more; some preprocessors otherwise pass
// __VA_ARGS__ on as one single argument.
#define LD_ENUM_EXPAND_(x) x
#define LD_ENUM_1_(E, m) LD_ENUM_MEMBER_(E, m)
// Each step writes one pair and hands the remaining members to the step below, until LD_ENUM_1_
// ends the chain.
#define LD_ENUM_2_(E, m, ...) LD_ENUM_MEMBER_(E, m), LD_ENUM_EXPAND_(LD_ENUM_1_(E, __VA_ARGS__))
#define LD_ENUM_3_(E, m, ...) LD_ENUM_MEMBER_(E, m), LD_ENUM_EXPAND_(LD_ENUM_2_(E, __VA_ARGS__))
#define LD_ENUM_4_(E, m, ...) LD_ENUM_MEMBER_(E, m), LD_ENUM_EXPAND_(LD_ENUM_3_(E, __VA_ARGS__))
#define LD_ENUM_5_(E, m, ...) LD_ENUM_MEMBER_(E, m), LD_ENUM_EXPAND_(LD_ENUM_4_(E, __VA_ARGS__))
#define LD_ENUM_6_(E, m, ...) LD_ENUM_MEMBER_(E, m), LD_ENUM_EXPAND_(LD_ENUM_5_(E, __VA_ARGS__))
#define LD_ENUM_7_(E, m, ...) LD_ENUM_MEMBER_(E, m), LD_ENUM_EXPAND_(LD_ENUM_6_(E, __VA_ARGS__))
#define LD_ENUM_8_(E, m, ...) LD_ENUM_MEMBER_(E, m), LD_ENUM_EXPAND_(LD_ENUM_7_(E, __VA_ARGS__))
#define LD_ENUM_9_(E, m, ...) LD_ENUM_MEMBER_(E, m), LD_ENUM_EXPAND_(LD_ENUM_8_(E, __VA_ARGS__))
#define LD_ENUM_10_(E, m, ...) LD_ENUM_MEMBER_(E, m), LD_ENUM_EXPAND_(LD_ENUM_9_(E, __VA_ARGS__))
#define LD_ENUM_11_(E, m, ...) LD_ENUM_MEMBER_(E, m), LD_ENUM_EXPAND_(LD_ENUM_10_(E, __VA_ARGS__))
// Picks the step by counting: the members push the macro names to the right, and the twelfth
// argument wins. Three members and the eight names LD_ENUM_11_ to LD_ENUM_4_ fill eleven places,
// so LD_ENUM_3_ is taken.
#define LD_ENUM_PICK_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, name, ...) name
#define LD_ENUM_NAMES(E, ...)                                                                      \
    template <>                                                                                    \
    struct EnumMembers<E> {                                                                        \
        static constexpr std::pair<E, std::string_view> list[] = {LD_ENUM_EXPAND_(LD_ENUM_PICK_(   \
            __VA_ARGS__, LD_ENUM_11_, LD_ENUM_10_, LD_ENUM_9_, LD_ENUM_8_, LD_ENUM_7_, LD_ENUM_6_, \
            LD_ENUM_5_, LD_ENUM_4_, LD_ENUM_3_, LD_ENUM_2_, LD_ENUM_1_)(E, __VA_ARGS__))};         \
    }

LD_ENUM_NAMES(LDRuleEnum, INDIA, CHINA, GERMANY);
// The search compares values and not positions, so the jump from 5 to 999 does no harm.
LD_ENUM_NAMES(LDTurnEnum, PLAYER_0, PLAYER_1, PLAYER_2, PLAYER_3, PLAYER_4, PLAYER_5, UNKNOW);
LD_ENUM_NAMES(LDColorTableEnum, RED, YELLOW, BLUE, GREEN, ORANGE, PURPLE, WHITE);
LD_ENUM_NAMES(LDChessStateEnum, WAIT, RUN, IN_STABLE, END);
LD_ENUM_NAMES(LDChessNextStateEnum, KICK, END, START, IN_STABLE, RUN, UNKNOWN);
LD_ENUM_NAMES(LDIndexType, BEGIN, STAR, NORMAL, END, ARROW_END);
LD_ENUM_NAMES(LDJoinChessEnum, NORMAL, JOIN_TOP, JOIN_BOTTOM, JOIN);
LD_ENUM_NAMES(LDEndChessEnum, FISRT_END, LAST_END);
// Only single flags have names: _ONE and _TWO combined make 6, which gives an empty text.
LD_ENUM_NAMES(LDType, Unknown, _ONE, _TWO, _THREE, _FOUR, _FIVE, _SIX);
LD_ENUM_NAMES(LDSkinEnum, SKIN_WOOD, SKIN_CANDY, SKIN_VEGETABLE, CLASSIC);
LD_ENUM_NAMES(LDStyleEnum, STYLE_1, STYLE_2);
LD_ENUM_NAMES(LDBackground, DAY, NIGHT);
// Eleven members are the most the macros take; a twelfth needs another step and a longer pick
// list.
LD_ENUM_NAMES(LDSoundEnum, BUTTON, WIN, LOSE, START, ROLL_1, MISS, KICK_OR_END, RUN, ROLL_2,
              KICK_CHESS, WIN_CHESS);
LD_ENUM_NAMES(LDOnlineMode, OFFLINE, NORMAL, FRIEND, JOIN_FRIEND);
LD_ENUM_NAMES(LDChatEnum, TEXT, EMOJI);
LD_ENUM_NAMES(ExitNotifyEnum, OFFLINE, ONLINE, MENU);
LD_ENUM_NAMES(LDRankingEnum, WAIT, DONE, LATE, NO_THANKS);
LD_ENUM_NAMES(LDButtonEnum, CHESS_COUNT, PLAYER_COUNT);
LD_ENUM_NAMES(LDEnumDayBonus, CAN_NOT_RECEIVE, NONE, RECEIVED);
LD_ENUM_NAMES(LDDayOfWeek, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday);
LD_ENUM_NAMES(LDEnumActionEmojiChat::ACTION, START_GAME, REMIND_GAME, HORSE_FIRST_FINISH,
              DOUBLE_DICE_SIX, HORSE_KICKED_FUNNY, HORSE_KICKED_ANGRY);
LD_ENUM_NAMES(LDEnumProbability::SECONDS, FIRST_SECONDS, TWO_SECONDS, THREE_SECONDS, FOUR_SECONDS,
              FIT_SECONDS, SIX_SECONDS, SEVEN_SECONDS, EIGHT_SECONDS);
LD_ENUM_NAMES(LDEnumProbability::PROBABILITY_ACTION, NONE_ACTION, EMOJI_ACTION, CHAT_ACTION,
              PROBABILITY_ACTION_SHOW_50, PROBABILITY_ACTION_SHOW_70);
LD_ENUM_NAMES(TEXT_REMOVE, OK, RETRY, BUY, RESTORE, CLOSE);

}  // namespace TARN::LUDO
