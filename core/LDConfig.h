#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/LDEnums.h"
#include "engine/Color.h"
#include "engine/Vec3.h"

namespace TARN::LUDO {

// The game's compiled-in configuration. The fields are built once and never change; the
// functions build a new list on every call (callers may keep or change it). The
// rule-dependent ones take the rule, or without one read the current rule at the moment
// of the call through CurrentRule.
struct LDConfig {
    // The rule of the match being set up or played; the match settings install it (Ludo
    // until they do).
    static inline LDRuleEnum (*CurrentRule)() = nullptr;
    static LDRuleEnum RuleNow() {
        return CurrentRule != nullptr ? CurrentRule() : LDRuleEnum::INDIA;
    }

    struct GAMEPLAY {
        static const std::vector<std::vector<eng::Color>> KEY_COLOR;
        static const std::vector<eng::Vec3> KEY_SCALE_DICE;
        static const std::vector<float> KEY_SCALE_PLAYER;
        static const std::vector<std::string> KEY_LIST_STRING_LOADING_ONLINE;
        static const std::vector<std::string> KEY_LIST_BET;
        static const std::vector<std::vector<std::string>> KEY_LIST_TIME_GUESS;
        static const eng::Color KEY_COLOR_SKIN_2;
        static const std::array<std::string, 6> KEY_URL_DOWNLOAD_MORE_GAME;
        static const std::vector<int> KEY_COUNT_CHESS;
        static const std::vector<std::vector<int>> KEY_LIST_COLOR_CHOOSE_GAME;

        static std::vector<int> KEY_EMOJI_WIN();
        static std::vector<int> KEY_EMOJI_LOSE();
        static std::vector<int> KEY_EMOJI_ANGRY();
        static std::vector<int> KEY_CHAT_ANGRY();
        static std::vector<int> KEY_EMOJI_KICKED_FUNNY();
        static std::vector<int> KEY_CHAT_KICKED_FUNNY();
        static std::vector<int> KEY_CHAT_KICKED_ANGRY();
        static std::vector<int> KEY_EMOJI_HELLO();
        static std::vector<int> KEY_CHAT_HELLO();
        // Aeroplane flying cell of seats 0..3.
        static std::vector<int> KEY_INDEX_FLY();
        // The track cell an Aeroplane token counts from once it has taken off, seats 0..3.
        static std::vector<int> KEY_INDEX_START_RUN();
        // Per table, each seat's start cell under the rule.
        static std::vector<std::vector<int>> KEY_INDEX_START(LDRuleEnum rule);
        static std::vector<std::vector<int>> KEY_INDEX_START() {
            return KEY_INDEX_START(RuleNow());
        }
        // Per table, the track length under the rule.
        static std::vector<int> KEY_INDEX_MAX(LDRuleEnum rule);
        static std::vector<int> KEY_INDEX_MAX() { return KEY_INDEX_MAX(RuleNow()); }
        // Per table, the bet multiplier of each finishing rank.
        static std::vector<std::vector<int>> KEY_WIN_MULTI();
    };

    struct USER {
        static const std::vector<std::string> KEY_LD_BOT_NAME_MALE;
        static const std::vector<std::string> KEY_LD_BOT_NAME_FEMALE;
        static const std::vector<int> KEY_LD_BOT_AVATAR_MALE;
        static const std::vector<int> KEY_LD_BOT_AVATAR_FEMALE;
    };

    struct MORE_GAME {
        static const std::array<std::string, 6> KEY_NAME_MORE_GAME;
    };
};

}  // namespace TARN::LUDO
