#pragma once

#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Handle.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace TARN::LUDO {

// A player card of the online waiting room: avatar, name and gems.
class LDPlayerUIController : public eng::Behaviour {
public:
    // The card's own parts, which live and die with it.
    eng::Image* Avatar = nullptr;
    eng::Text* TxtGem = nullptr;
    eng::Text* TxtName = nullptr;
    // The screen's pictures, found by name.
    eng::Handle<eng::GameObject> Resource;

    void awake() override;

    // The built-in avatar `id` shows only for a player without an account avatar.
    void Initialize(std::int32_t id, std::string nickname, std::int64_t gem, std::string user_id);

    std::int32_t id() const { return _id; }
    std::int64_t gem() const { return _gem; }
    const std::string& name() const { return _name; }
    const std::string& userid() const { return _userid; }

private:
    std::int32_t _id = 0;
    std::int64_t _gem = 0;
    std::string _name;
    std::string _userid;
};

}  // namespace TARN::LUDO
