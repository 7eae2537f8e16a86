#pragma once

#include <functional>
#include <string>

#include "engine/Context.h"

namespace TARN::LUDO {

// Opens web links in the system's browser: only https:// links, handed to the system's
// opener as one argument, never through a shell.
class LDLinkOpener {
public:
    // The store page of the game and its social-network page: build settings; an empty
    // setting hides its button.
    static std::string StorePage();
    static std::string SocialPage();

    // An https:// link without spaces or control characters.
    static bool IsOpenable(const std::string& link);
    // False when the link is refused or the opener could not start.
    static bool Open(const std::string& link);

    // Starts the opener for an accepted link; tests replace it.
    static inline eng::PerGame<std::function<bool(const std::string&)>> Launch;
};

}  // namespace TARN::LUDO
