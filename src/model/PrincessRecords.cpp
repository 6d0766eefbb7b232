/*
 * Keeps the three records in one static array and hands out pointers into it, so scenes share the
 * same data and callers must not free it.
 */
#include "model/PrincessRecords.h"

#include "engine/base/ProcessReset.h"
#include "model/ModelState.h"

namespace {

PrincessRecords g_records[3];

} // namespace

PrincessRecords* PrincessRecords::forPrincess(int princess) {
    int slot = playablePrincessSlot(princess);
    // Slot -1 would index before the array.
    if (slot < 0) return nullptr;
    // Tests start every case from the records of a fresh process.
    static ve::ProcessResetOnce reset([] {
        for (PrincessRecords& records : g_records) records = PrincessRecords();
    });
    reset.arm();
    return &g_records[slot];
}

const char* PrincessRecords::keySuffix(int princess) {
    switch (princess) {
    case 1:
        return "001";
    case 3:
        return "003";
    case 4:
        return "004";
    default:
        return "";
    }
}
