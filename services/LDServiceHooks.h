#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/LDEnums.h"
#include "engine/Context.h"

namespace TARN::LUDO {

// Where the rewards and the advertising reach subsystems that install themselves when
// they start (localized texts, analytics, the daily reminder). A hook left empty is
// skipped, and texts fall back to their fixed English form.
struct LDServiceHooks {
    // The text of a localization key while a language file is loaded, else nothing.
    static inline eng::PerGame<std::function<std::optional<std::string>(std::string_view key)>>
        LocalizedText;
    // The spin counter of the analytics.
    static inline eng::PerGame<std::function<void(int spins)>> OnEventSpin;
    // A weekly bonus was claimed: the next daily reminder is scheduled.
    static inline eng::PerGame<std::function<void()>> ConfirmNotification;
    // The sound effects, installed by the sound manager with its own file (so Reset keeps it).
    static inline std::function<void(LDSoundEnum cue)> PlayEffect;

    static bool LanguageLoaded() { return static_cast<bool>(*LocalizedText); }
    // The localized text of key, or the fallback.
    static std::string Text(std::string_view key, std::string_view fallback);
    static void Play(LDSoundEnum cue) {
        if (PlayEffect) PlayEffect(cue);
    }
    static void Reset();
};

}  // namespace TARN::LUDO
