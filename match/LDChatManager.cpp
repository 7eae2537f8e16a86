#include "match/LDChatManager.h"

namespace TARN::LUDO {

LDChatManager* LDChatManager::getInstance() {
    static LDChatManager instance;
    return &instance;
}

}  // namespace TARN::LUDO
