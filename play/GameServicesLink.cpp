#include "play/GameServicesLink.h"

namespace {
// Stands for the root's own static instance, which lives in another subsystem.
const GameServicesLink* current = nullptr;
}  // namespace

const GameServicesLink* GameServicesLink::Current() { return current; }
void GameServicesLink::Register(const GameServicesLink* link) { current = link; }
