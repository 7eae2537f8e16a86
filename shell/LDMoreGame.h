#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Behaviour.h"

namespace eng {
class Animator;
class Button;
class Image;
class Text;
}  // namespace eng

namespace TARN::LUDO {

// The fixed panel of the maker's other games: six built-in titles, three slots at a time,
// each slot showing one of its two titles for 5 seconds in turn.
class LDMoreGame : public eng::Behaviour {
public:
    struct Title {
        std::string name;
        std::string link;
    };
    // The six titles of the build's settings, in order.
    static std::vector<Title> BuiltInTitles();
    // The icon of the title with that index among the game's pictures.
    static std::string IconPicture(int indexGame) {
        return "moregame/" + std::to_string(indexGame);
    }

    std::vector<std::string> _ListSpriteGame;
    std::array<eng::Text*, 3> _ListNameGame{};
    std::array<eng::Image*, 3> _ListImageIconGame{};
    std::array<eng::Button*, 3> _ListButtonIconGame{};
    eng::Animator* _Anim = nullptr;
    float timeWating = 5;
    std::array<std::array<int, 2>, 3> _newListIndexGame{{{0, 3}, {1, 4}, {2, 5}}};

    void awake() override;
    void start() override;

    void InitUIiconGame();
    void Show(bool value);
    bool IsOpen() const;

private:
    eng::Routine _uIIconGame(int slot);
    void _updateShowIconGame(int indexGame, int slot);
    void _updateButtonDownLoad(int indexGame, eng::Button* buttonDownload);
    std::string _getLinkGame(int indexGame) const;

    std::vector<Title> titles_;
};

}  // namespace TARN::LUDO
