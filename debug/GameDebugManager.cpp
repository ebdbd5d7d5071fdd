#include "debug/GameDebugManager.h"
