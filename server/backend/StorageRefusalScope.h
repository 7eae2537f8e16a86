#pragma once

#include "server/backend/BackendRecords.h"

namespace ludo::server {

// Thrown inside a storage transaction to roll it back with a refusal for the caller.
struct Refused {
    StorageRefusal why;
};

// Runs the body in one transaction of the database; a Refused thrown inside rolls it back
// and is returned, anything else passes through.
template <typename Database, typename Body>
StorageRefusal refusable(Database& db, Body body) {
    try {
        db.transaction(body);
    } catch (const Refused& refused) {
        return refused.why;
    }
    return StorageRefusal::None;
}

}  // namespace ludo::server
