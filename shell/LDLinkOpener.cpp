/*
 * Checks a link, then gives it to Launch if one is set, otherwise to xdg-open in a child process.
 * Success means that the opener started, not that a page appeared.
 */
#include "shell/LDLinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "engine/Log.h"

extern char** environ;

namespace TARN::LUDO {

namespace {

bool spawnOpener(const std::string& link) {
    std::string program = "xdg-open";
    std::string argument = link;
    // argv takes writable strings and must end in a null pointer, hence the local copies.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // The opener ends on its own; reap it so it leaves no zombie behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace

std::string LDLinkOpener::StorePage() {
    return LUDO_STORE_PAGE_URL;
}

std::string LDLinkOpener::SocialPage() {
    return LUDO_SOCIAL_PAGE_URL;
}

bool LDLinkOpener::IsOpenable(const std::string& link) {
    static constexpr std::string_view kScheme = "https://";
    if (link.size() <= kScheme.size() || link.compare(0, kScheme.size(), kScheme) != 0)
        return false;
    // Unsigned bytes keep UTF-8 characters above 0x7f from counting as negative and being refused
    // as control characters.
    for (unsigned char c : link)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

bool LDLinkOpener::Open(const std::string& link) {
    if (!IsOpenable(link)) {
        eng::Log::warning("link refused: only https:// links without spaces open");
        return false;
    }
    const bool started = Launch ? Launch(link) : spawnOpener(link);
    if (!started) eng::Log::warning("could not start xdg-open for " + link);
    return started;
}

}  // namespace TARN::LUDO
