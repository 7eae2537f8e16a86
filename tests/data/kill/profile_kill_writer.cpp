// Writes chip balances (and history entries, so the store file is of a realistic size)
// as fast as it can, acknowledging each completed write on standard output, until it is
// killed. Usage: profile_kill_writer <data folder>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "data/LDDataManager.h"
#include "engine/SettingsStore.h"
#include "services/WebConfig.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    eng::SettingsStore store(argv[1]);
    eng::SettingsStore::install(&store);
    TARN::CORE::WebConfig::Instance().InitPhoneInfos();
    using TARN::LUDO::LDDataManager;
    const std::string padding(600, 'p');
    for (std::int64_t chips = LDDataManager::getPlayerChip() + 1;; ++chips) {
        LDDataManager::setPlayerChip(chips);
        const std::string ack = std::to_string(chips) + "\n";
        if (::write(1, ack.data(), ack.size()) < 0) return 1;
        LDDataManager::SaveHistoryText("{\"Bettery\":\"" + std::to_string(chips) + "\",\"pad\":\"" +
                                       padding + "\"}");
    }
}
