#pragma once

#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng

namespace TARN::LUDO {

// The ring of lamps around the lucky wheel and its looping light show. The lamps are the
// children of objectLight, in child order; lsIndexLight cuts the ring into groups.
class LDLight : public eng::Behaviour {
public:
    static constexpr eng::Color kOff = eng::Color::bytes(142, 142, 142, 255);
    static constexpr eng::Color kOn = eng::Color::white();

    // A part of the wheel's own popup, which lives and dies with it.
    eng::GameObject* objectLight = nullptr;
    std::vector<std::int32_t> lsIndexLight;

    void ClearColor();
    void ChangeColorHalf(int _Index, eng::Color _Color);
    void ChangeColorGrayToYellow(int i);
    void ChangeColorSelectItem(int i);
    void ClearDoColor(int i);

    eng::Routine Interleaved_Light();
    eng::Routine Start_End_Light();
    eng::Routine End_Start_Light();
    eng::Routine Half_End_Start_Light();
    eng::Routine Half_Start_End_Light();
    eng::Routine Select_Item_Light();
    eng::Routine Start_Light_Spin();

    int LampCount() const;
    eng::Image* Lamp(int i) const;

    void start() override;
    void update() override;

private:
    // Flashes the lamps in the order given, 0.1 s apart.
    eng::Routine flash(std::vector<int> order);
    void restartShow();
};

}  // namespace TARN::LUDO
