#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Context.h"
#include "engine/Handle.h"

namespace TARN::LUDO {

// The length of the running match in whole seconds of real time: the snapshot, the history
// and the win and loss averages read it. It lives for the whole run.
class LDTimePlayManager : public eng::Behaviour {
public:
    static LDTimePlayManager* getInstance();

    void awake() override;
    void update() override;

    // From 0.
    void StartPlay();
    void StopGame();
    void SetPlay(bool b) { isPlay = b; }
    std::int32_t GetTimePlay() const { return TimePlay; }
    // The match clock of a resumed match, from its decimal text; a text that is not a
    // number leaves the clock as it is (false).
    bool SetTimePlay(std::string_view time);
    void SetTimePlay(std::int32_t time);

    bool isPlay = false;
    std::int32_t TimePlay = 0;

    // Each game context has its own.
    static inline eng::PerGame<eng::Handle<LDTimePlayManager>> Instance;

private:
    // Real seconds played since the last whole second.
    double fraction_ = 0;
};

}  // namespace TARN::LUDO
