#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Behaviour;

// The behaviours that get one per-frame hook, in the order they joined. Removal leaves a
// hole (so a pass in progress is not disturbed) that the next compaction closes.
class BehaviourList {
public:
    void add(Behaviour* behaviour, std::int32_t& slot) {
        slot = static_cast<std::int32_t>(items_.size());
        items_.push_back(behaviour);
    }
    void remove(std::int32_t& slot) {
        items_[static_cast<std::size_t>(slot)] = nullptr;
        slot = -1;
        ++holes_;
    }
    std::size_t size() const { return items_.size(); }
    Behaviour* operator[](std::size_t i) const { return items_[i]; }
    // Closes the holes; `slotOf` gives the slot field of a behaviour to renumber.
    template <class SlotOf>
    void compact(SlotOf slotOf) {
        if (holes_ == 0) return;
        std::size_t kept = 0;
        for (Behaviour* b : items_) {
            if (b == nullptr) continue;
            slotOf(b) = static_cast<std::int32_t>(kept);
            items_[kept++] = b;
        }
        items_.resize(kept);
        holes_ = 0;
    }

private:
    std::vector<Behaviour*> items_;
    std::size_t holes_ = 0;
};

}  // namespace eng
