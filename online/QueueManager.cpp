/*
 * Pop moves the oldest action out, leaving the caller to run it.
 */
#include "online/QueueManager.h"

namespace TARN::LUDO {

QueueManager::Action QueueManager::Pop() {
    if (actions_.empty()) return {};
    Action oldest = std::move(actions_.front());
    actions_.pop_front();
    return oldest;
}

}  // namespace TARN::LUDO
