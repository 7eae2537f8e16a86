/*
 * Gives access to the chat manager held by the current game context.
 */
#include "match/LDChatManager.h"

#include "engine/Context.h"
namespace TARN::LUDO {

LDChatManager* LDChatManager::getInstance() {
    return &eng::Context::current().get<LDChatManager>();
}

}  // namespace TARN::LUDO
