#pragma once

#include "system/base_system.h"

// A new machine description of the running platform; the caller deletes it.
BaseSystem* system_factory();
