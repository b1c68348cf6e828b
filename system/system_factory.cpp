/*
 * Each call builds a new SolarisSystem; the caller deletes it.
 */
#include "system/system_factory.h"

#include "system/solaris_system.h"

BaseSystem* system_factory() { return new SolarisSystem; }
