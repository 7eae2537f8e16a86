/*
 * Plays a text script against the running game and stops at the first line that fails, leaving a
 * message with the script's name and line number. The script is first parsed whole into numbered
 * word lists; the lines are then carried out in order, with repeat blocks run by recursion.
 * Objects are looked up by path again each time a command or a wait condition needs them, and
 * button clicks are aimed through the stage's current draw list. Waiting means running frames
 * until a condition holds, the game ends or the unscaled clock reaches a deadline. Each step hands
 * back false on failure, which unwinds the nested blocks up to run.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>

#include "app/DrawList.h"
#include "app/Frontend.h"
#include "app/Letterbox.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Runtime.h"
#include "engine/Text.h"

namespace app {

namespace {

// In seconds of the unscaled clock, for waits and repeat-until blocks whose line gives no timeout
// of its own.
constexpr double kDefaultTimeout = 120;

// Words split on blanks; "double quotes" keep blanks inside one word.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    // any marks that a word has begun even if it holds no characters, so "" yields an empty word
    // while a run of blanks yields none. For example, check-text Title "Game over" splits into
    // three words.
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            // A quote only switches the mode and is dropped, so it may also open in the middle of
            // a word: ab"c d" becomes the single word abc d.
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

// Accepts a word only if strtod consumes all of it: 2.5 passes, while 2.5s and an empty word do
// not. out is overwritten even when the answer is false.
bool number(const std::string& word, double& out) {
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end != word.c_str() && *end == '\0';
}

// Collects every object of that name in the subtree, the object itself included, parents before
// their children. The order matters because resolve falls back to the first match.
void findNamed(const eng::GameObject& object, const std::string& name,
               std::vector<eng::GameObject*>& found) {
    if (object.name() == name) found.push_back(const_cast<eng::GameObject*>(&object));
    for (std::size_t i = 0; i < object.childCount(); ++i) findNamed(*object.child(i), name, found);
}

// The object at `path` below `head`; where siblings share a name (a template and the
// copies made from it), the one on screen.
eng::GameObject* childOnScreen(eng::GameObject* head, std::string_view path) {
    eng::GameObject* at = head;
    std::size_t begin = 0;
    // For a/b the pieces are [0,1) and [2,3); begin then becomes 4, past the size of 3, and the
    // loop ends. A piece without a match sets at to null, which ends it too.
    while (at != nullptr && begin <= path.size()) {
        const std::size_t slash = std::min(path.find('/', begin), path.size());
        const std::string_view name = path.substr(begin, slash - begin);
        eng::GameObject* pick = nullptr;
        for (std::size_t i = 0; i < at->childCount(); ++i) {
            eng::GameObject* child = at->child(i);
            if (child->name() != name) continue;
            // The first match is kept until an active one replaces it; later active siblings do
            // not. The choice is final for this level, with no return to another sibling if the
            // rest of the path fails below it.
            if (pick == nullptr || (!pick->activeInHierarchy() && child->activeInHierarchy()))
                pick = child;
        }
        at = pick;
        begin = slash + 1;
    }
    return at;
}

// Gives nothing for an unknown name. A single digit character becomes a Digit press carrying its
// value, so the word 7 carries 7.
std::optional<KeyPress> keyNamed(const std::string& name) {
    static const std::pair<const char*, Key> kNames[] = {
        {"escape", Key::Escape}, {"back", Key::Escape}, {"enter", Key::Enter},
        {"space", Key::Space},   {"tab", Key::Tab},     {"backspace", Key::Backspace},
        {"left", Key::Left},     {"right", Key::Right}, {"up", Key::Up},
        {"down", Key::Down}};
    for (const auto& [word, key] : kNames)
        if (name == word) return KeyPress{key, 0, false};
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return KeyPress{Key::Digit, name[0] - '0', false};
    return std::nullopt;
}

// A null or inactive object, or one without an Animator, counts as not open, so callers can pass
// the result of resolve directly.
bool isOpen(const eng::GameObject* object) {
    const auto* animator = object != nullptr ? object->get<eng::Animator>() : nullptr;
    return object != nullptr && object->activeInHierarchy() && animator != nullptr &&
           animator->getBool(eng::Animator::kOpen);
}

// An object without a Text component reads as an empty string, the same as one whose text is
// empty.
std::string textOf(const eng::GameObject& object) {
    const auto* text = object.get<eng::Text>();
    return text != nullptr ? text->text() : std::string();
}

}  // namespace

// The first piece of the path may name an object at any depth, not just a root; the remaining
// pieces must be direct children, one level each. Returns the first active match, else the first
// inactive one, else null.
eng::GameObject* ScriptRunner::resolve(const std::string& path) const {
    const std::size_t slash = path.find('/');
    std::vector<eng::GameObject*> heads;
    eng::Runtime& rt = frontend_.runtime();
    for (std::size_t i = 0; i < rt.rootCount(); ++i)
        findNamed(*rt.root(i), path.substr(0, slash), heads);
    // A screen may hold the same names several times (one board per table size): the
    // one on screen wins.
    eng::GameObject* first = nullptr;
    for (eng::GameObject* head : heads) {
        eng::GameObject* found =
            slash == std::string::npos ? head : childOnScreen(head, path.substr(slash + 1));
        if (found == nullptr) continue;
        if (found->activeInHierarchy()) return found;
        if (first == nullptr) first = found;
    }
    return first;
}

// Deadlines use unscaled time, so slowing down or speeding up the game's own clock does not
// stretch or shorten them.
double ScriptRunner::realNow() const {
    return frontend_.runtime().time().unscaledTime();
}

// The result is false in every case, so a caller can record the message and give up in one return
// statement. The message reads like name:12: unknown command foo.
bool ScriptRunner::fail(const Line& line, const std::string& what) {
    failure_ = name_ + ":" + std::to_string(line.number) + ": " + what;
    return false;
}

// Saves a numbered picture such as check-001-line12.png, if a screenshot directory is set and the
// frontend draws. The check commands call it before they test anything, so a failed check leaves
// its picture as well. run does not reset the counter, so numbers go on across scripts run by the
// same object.
void ScriptRunner::checkpoint(const Line& line) {
    if (screenshotDir_.empty() || !frontend_.draws()) return;
    char file[64];
    std::snprintf(file, sizeof file, "check-%03d-line%zu.png", ++checkpoints_, line.number);
    frontend_.screenshot(screenshotDir_ / file);
}

bool ScriptRunner::waitFor(const Line& line, double realSeconds, const std::string& what,
                           const std::function<bool()>& done) {
    const double until = realNow() + realSeconds;
    // The condition is tested before the other two exits: one that already holds passes without
    // running a frame, and one met by the very last frame still counts.
    while (!done()) {
        if (!frontend_.running()) return fail(line, "the game ended while waiting for " + what);
        if (realNow() >= until) return fail(line, "timed out waiting for " + what);
        frontend_.frame();
    }
    return true;
}

bool ScriptRunner::clickVisiblePart(const DrawItem& item, const eng::Button* button) {
    // As a person does: the middle when it shows, else any part of it that shows.
    const DrawList& list = frontend_.stage().drawList();
    constexpr int kSteps = 4;
    // Tries a 9 by 9 grid in square rings from the centre outwards, so the visible point nearest
    // the middle, counted in rings, is taken.
    for (int ring = 0; ring <= kSteps; ++ring) {
        for (int i = -ring; i <= ring; ++i) {
            for (int j = -ring; j <= ring; ++j) {
                // Keeps just the border of the current ring; its inside was tried in earlier
                // rounds.
                if (std::max(std::abs(i), std::abs(j)) != ring) continue;
                // Dividing by 4.5 rather than 4 keeps the outermost points inside the edge: on an
                // item 90 wide, i = 4 gives 45 * 4 / 4.5 = 40 from the centre, not 45.
                const eng::Vec2 local{item.size.x / 2 * i / (kSteps + 0.5),
                                      item.size.y / 2 * j / (kSteps + 0.5)};
                const eng::Vec2 at = item.frame.apply(local);
                // The draw list decides which button a click at this point would reach; a point
                // that belongs to another button or to none is passed over.
                if (list.buttonAt(at) != button) continue;
                frontend_.click(at);
                return true;
            }
        }
    }
    return false;
}

// With required false, as click-if passes it, an object that is missing, undrawn, not pressable or
// fully covered is skipped and the script goes on. With required true each of these ends the
// script with its own message.
bool ScriptRunner::clickObject(const Line& line, eng::GameObject* object, bool required) {
    const DrawItem* item =
        object != nullptr ? frontend_.stage().drawList().itemOf(object) : nullptr;
    auto* button = object != nullptr ? object->get<eng::Button>() : nullptr;
    // A text field is clicked where it is drawn, to type into it next.
    if (item != nullptr && button == nullptr && object->get<eng::InputField>() != nullptr) {
        frontend_.click(item->frame.apply({0, 0}));
        return true;
    }
    if (item == nullptr || button == nullptr || !button->interactable()) {
        if (!required) return true;
        if (object == nullptr) return fail(line, "no object " + line.words[1]);
        return fail(line, line.words[1] + (item == nullptr ? " is not on screen"
                                                           : " is not a pressable button"));
    }
    // A button that may be pressed only when it can be is let be while it is covered.
    if (clickVisiblePart(*item, button) || !required) return true;
    // Looked up just to name the button lying over the item's centre in the message; there may be
    // none, and then the name is left out.
    const eng::Button* over =
        frontend_.stage().drawList().buttonAt({item->frame.tx, item->frame.ty});
    return fail(line, line.words[1] + " is covered by something drawn over it" +
                          (over != nullptr ? " (" + over->gameObject()->name() + ")" : ""));
}

bool ScriptRunner::run(std::istream& script, const std::string& name) {
    name_ = name;
    failure_.clear();
    std::vector<Line> lines;
    std::string text;
    // Blank and comment lines are counted though they are not kept, so the numbers in messages
    // match the script as written.
    for (std::size_t number = 1; std::getline(script, text); ++number) {
        // A # starts a comment only as the first character after blanks; further along it is
        // ordinary text, so a command can take a word such as #3.
        if (const std::size_t hash = text.find('#');
            hash != std::string::npos && text.find_first_not_of(" \t") == hash)
            continue;
        std::vector<std::string> words = split(text);
        if (!words.empty()) lines.push_back({number, std::move(words)});
    }
    // Every frame of a script is drawn once first, so the first click finds the screen.
    frontend_.frame();
    return runBlock(lines, 0, lines.size());
}

// Runs the lines in [begin, end). For a repeat line it finds the matching end, calls itself on the
// lines between, and then continues after that end.
bool ScriptRunner::runBlock(const std::vector<Line>& lines, std::size_t begin, std::size_t end) {
    auto repeats = [](const Line& l) {
        return l.words[0] == "repeat-until-active" || l.words[0] == "repeat-until-open" ||
               l.words[0] == "repeat-for";
    };
    for (std::size_t i = begin; i < end; ++i) {
        const Line& line = lines[i];
        if (!repeats(line)) {
            // Matched ends are stepped over by i = close below, so one that gets here has no
            // opening line.
            if (line.words[0] == "end") return fail(line, "end without repeat-...");
            if (!runLine(line)) return false;
            continue;
        }
        std::size_t close = i + 1;
        // Nested repeats raise the depth, so the search stops at the end that belongs to this line
        // and not at the first one it meets.
        for (int depth = 1; close < end; ++close) {
            if (repeats(lines[close])) ++depth;
            if (lines[close].words[0] == "end" && --depth == 0) break;
        }
        if (close >= end) return fail(line, line.words[0] + " without end");
        // The block runs again and again: for so many seconds, or until the object is
        // active (or the popup open), failing when that takes longer than the timeout.
        const bool forTime = line.words[0] == "repeat-for";
        const bool untilOpen = line.words[0] == "repeat-until-open";
        if (line.words.size() < 2)
            return fail(line, line.words[0] + (forTime ? " needs seconds" : " needs a path"));
        // One variable serves both kinds: repeat-for reads its duration from the first argument,
        // the others an optional timeout from the second. Reaching the deadline is the normal
        // finish for repeat-for and a failure for the others.
        double timeout = kDefaultTimeout;
        if (forTime ? !number(line.words[1], timeout)
                    : line.words.size() > 2 && !number(line.words[2], timeout))
            return fail(line, "bad timeout");
        const double until = realNow() + timeout;
        // The goal and the deadline are looked at only between passes. A target already reached
        // means the block does not run at all, and a pass begun before the deadline is carried
        // through to its last line.
        for (;;) {
            if (forTime && realNow() >= until) break;
            if (!forTime) {
                eng::GameObject* target = resolve(line.words[1]);
                if (untilOpen ? isOpen(target) : target != nullptr && target->activeInHierarchy())
                    break;
                if (realNow() >= until) return fail(line, "timed out waiting for " + line.words[1]);
            }
            if (!frontend_.running()) return fail(line, "the game ended during " + line.words[0]);
            if (!runBlock(lines, i + 1, close)) return false;
            // Gives each pass at least one frame, so the clock and the target can move on even
            // when the block contains no waiting command.
            frontend_.frame();
        }
        i = close;
    }
    return true;
}

// Carries out one command that is not a repeat. Arguments are checked before anything is done, and
// the first word is compared with each command in turn.
bool ScriptRunner::runLine(const Line& line) {
    const auto& w = line.words;
    const std::string& command = w[0];
    // Counts arguments without the command itself: needs(2) asks for at least three words.
    auto needs = [&](std::size_t count) { return w.size() >= count + 1; };
    double seconds = 0;

    if (command == "click") {
        // Exactly two arguments with a numeric first one mean a point; otherwise the first
        // argument is taken as a path.
        if (w.size() == 3 && number(w[1], seconds)) {
            double y = 0;
            if (!number(w[2], y)) return fail(line, "click X Y needs two numbers");
            // Script points are canvas pixels from the top-left corner.
            const eng::Vec2 at{seconds - Letterbox::kCanvasWidth / 2,
                               Letterbox::kCanvasHeight / 2 - y};
            frontend_.click(at);
            return true;
        }
        if (!needs(1)) return fail(line, "click needs a path or a point");
        return clickObject(line, resolve(w[1]), true);
    }
    if (command == "click-if") {
        if (!needs(1)) return fail(line, "click-if needs a path");
        return clickObject(line, resolve(w[1]), false);
    }
    if (command == "click-any") {
        if (!needs(1)) return fail(line, "click-any needs a name");
        // Takes the first item in draw list order that has this name, an interactable button and a
        // visible part. The loop ends right after the click; finding nothing to click is not a
        // failure.
        for (const DrawItem& item : frontend_.stage().drawList().items()) {
            if (item.object->name() != w[1]) continue;
            auto* b = item.object->get<eng::Button>();
            if (b != nullptr && b->interactable() && clickVisiblePart(item, b)) return true;
        }
        return true;
    }
    if (command == "key") {
        if (!needs(1)) return fail(line, "key needs a name");
        const auto press = keyNamed(w[1]);
        if (!press) return fail(line, "unknown key " + w[1]);
        frontend_.key(*press);
        return true;
    }
    if (command == "type") {
        if (!needs(1)) return fail(line, "type needs text");
        frontend_.input().text(w[1]);
        // Runs a frame before the next line, so a check that follows does not look at the game as
        // it stood before the typing.
        frontend_.frame();
        return true;
    }
    if (command == "wait" || command == "wait-real") {
        if (!needs(1) || !number(w[1], seconds) || seconds < 0)
            return fail(line, command + " needs seconds");
        eng::Runtime& rt = frontend_.runtime();
        const bool real = command == "wait-real";
        // wait follows the game's own clock, wait-real the unscaled one. The limit of 1e9 seconds
        // is far beyond any run, so in practice the wait ends when the time is up or the game
        // stops.
        const double until = (real ? rt.time().unscaledTime() : rt.time().time()) + seconds;
        return waitFor(line, 1e9, command, [&] {
            // The small tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up
            // to slightly less than 1 and would otherwise cost one more frame.
            return (real ? rt.time().unscaledTime() : rt.time().time()) >= until - 1e-9;
        });
    }
    if (command == "wait-active" || command == "wait-inactive") {
        if (!needs(1)) return fail(line, command + " needs a path");
        double timeout = kDefaultTimeout;
        if (w.size() > 2 && !number(w[2], timeout)) return fail(line, "bad timeout");
        const bool wanted = command == "wait-active";
        // A path that finds nothing counts as hidden, so wait-inactive passes at once for an
        // object that does not exist. Resolving again on each test lets the wait notice objects
        // created or swapped meanwhile.
        return waitFor(line, timeout, w[1] + (wanted ? " to show" : " to hide"), [&] {
            eng::GameObject* o = resolve(w[1]);
            return (o != nullptr && o->activeInHierarchy()) == wanted;
        });
    }
    if (command == "wait-open" || command == "wait-closed") {
        if (!needs(1)) return fail(line, command + " needs a path");
        double timeout = kDefaultTimeout;
        if (w.size() > 2 && !number(w[2], timeout)) return fail(line, "bad timeout");
        const bool wanted = command == "wait-open";
        // A missing object counts as closed here, so wait-closed also passes when the popup has
        // been removed.
        return waitFor(line, timeout, w[1] + (wanted ? " to open" : " to close"),
                       [&] { return isOpen(resolve(w[1])) == wanted; });
    }
    if (command == "check-open") {
        if (!needs(2) || (w[2] != "yes" && w[2] != "no"))
            return fail(line, "check-open needs a path and yes or no");
        checkpoint(line);
        if (isOpen(resolve(w[1])) != (w[2] == "yes"))
            return fail(line, w[1] + (w[2] == "yes" ? " is not open" : " is open"));
        return true;
    }
    if (command == "wait-text") {
        if (!needs(2)) return fail(line, "wait-text needs a path and a text");
        double timeout = kDefaultTimeout;
        if (w.size() > 3 && !number(w[3], timeout)) return fail(line, "bad timeout");
        // The text must match exactly. An object that does not exist yet just keeps the wait
        // going, whereas check-text fails on it straight away.
        return waitFor(line, timeout, w[1] + " to read \"" + w[2] + "\"", [&] {
            eng::GameObject* o = resolve(w[1]);
            return o != nullptr && textOf(*o) == w[2];
        });
    }
    if (command == "check-text") {
        if (!needs(2)) return fail(line, "check-text needs a path and a text");
        checkpoint(line);
        eng::GameObject* o = resolve(w[1]);
        if (o == nullptr) return fail(line, "no object " + w[1]);
        if (textOf(*o) != w[2])
            return fail(line, w[1] + " reads \"" + textOf(*o) + "\", not \"" + w[2] + "\"");
        return true;
    }
    if (command == "check-active") {
        if (!needs(2) || (w[2] != "yes" && w[2] != "no"))
            return fail(line, "check-active needs a path and yes or no");
        checkpoint(line);
        eng::GameObject* o = resolve(w[1]);
        // A missing object passes check-active with no; with yes it fails, and the message tells
        // it apart from one that exists but is inactive.
        const bool active = o != nullptr && o->activeInHierarchy();
        if (active != (w[2] == "yes"))
            return fail(line, w[1] + (o == nullptr ? " does not exist"
                                      : active     ? " is active"
                                                   : " is not active"));
        return true;
    }
    // Passing a text between two games, as one person reads it out to another.
    if (command == "save-text") {
        if (!needs(2)) return fail(line, "save-text needs a path and a file");
        eng::GameObject* o = resolve(w[1]);
        if (o == nullptr) return fail(line, "no object " + w[1]);
        std::string text = textOf(*o);
        // The optional third argument is a prefix the text must begin with, and it is cut off
        // before saving: with "Code: " the text "Code: 1234" is written as 1234.
        if (w.size() > 3) {
            if (text.rfind(w[3], 0) != 0)
                return fail(line, w[1] + " reads \"" + text + "\", not \"" + w[3] + "...\"");
            text.erase(0, w[3].size());
        }
        // Written whole under another name first, so a reader never sees half of it.
        const std::string partial = w[2] + ".partial";
        // The temporary stream is destroyed at the end of this condition, so the file is flushed
        // and closed before the rename below.
        if (!(std::ofstream(partial) << text << '\n')) return fail(line, "cannot write " + partial);
        std::error_code error;
        std::filesystem::rename(partial, w[2], error);
        if (error) return fail(line, "cannot write " + w[2]);
        return true;
    }
    if (command == "type-file") {
        if (!needs(1)) return fail(line, "type-file needs a file");
        double timeout = kDefaultTimeout;
        if (w.size() > 2 && !number(w[2], timeout)) return fail(line, "bad timeout");
        std::string text;
        // Opens the file afresh on each test until its first line is there and not empty. The
        // lambda fills text by reference, so it holds that line once the wait succeeds; getline
        // has already dropped the newline save-text adds.
        if (!waitFor(line, timeout, "the file " + w[1], [&] {
                std::ifstream in(w[1]);
                return in && std::getline(in, text) && !text.empty();
            }))
            return false;
        frontend_.input().text(text);
        frontend_.frame();
        return true;
    }
    if (command == "screenshot") {
        if (!needs(1)) return fail(line, "screenshot needs a name");
        if (!frontend_.draws()) return true;  // plain headless draws nothing to save
        // Without a screenshot directory the picture goes to the current one, unlike the automatic
        // checkpoint pictures, which are then not saved at all.
        const std::filesystem::path dir = screenshotDir_.empty() ? "." : screenshotDir_;
        if (!frontend_.screenshot(dir / (w[1] + ".png"))) return fail(line, "screenshot failed");
        return true;
    }
    return fail(line, "unknown command " + command);
}

}  // namespace app
