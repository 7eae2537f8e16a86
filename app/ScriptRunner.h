#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace eng {
class Button;
class GameObject;
}  // namespace eng

namespace app {

class Frontend;
struct DrawItem;

// Plays an input script against the running front end, as a person would: clicks land
// where the object is drawn and go through the same hit test as the mouse. The commands
// are in docs/testing.md. A failed check stops the script; the failure names the line.
class ScriptRunner {
public:
    ScriptRunner(Frontend& frontend, std::filesystem::path screenshotDir)
        : frontend_(frontend), screenshotDir_(std::move(screenshotDir)) {}

    // True when every command ran and every check held.
    bool run(std::istream& script, const std::string& name);
    // "<name>:<line>: <what failed>" after a failed run.
    const std::string& failure() const { return failure_; }

    // The object at a path of names: the first segment anywhere in the tree, the rest
    // below it; an active match before an inactive one. Null when there is none.
    eng::GameObject* resolve(const std::string& path) const;

private:
    struct Line {
        std::size_t number;
        std::vector<std::string> words;
    };
    // Runs lines [begin, end); false on failure.
    bool runBlock(const std::vector<Line>& lines, std::size_t begin, std::size_t end);
    bool runLine(const Line& line);
    bool fail(const Line& line, const std::string& what);
    bool waitFor(const Line& line, double realSeconds, const std::string& what,
                 const std::function<bool()>& done);
    bool clickObject(const Line& line, eng::GameObject* object, bool required);
    // Clicks the part of the item the button takes presses at; false when all is covered.
    bool clickVisiblePart(const DrawItem& item, const eng::Button* button);
    void checkpoint(const Line& line);
    double realNow() const;

    Frontend& frontend_;
    std::filesystem::path screenshotDir_;
    std::string name_;
    std::string failure_;
    int checkpoints_ = 0;
};

}  // namespace app
