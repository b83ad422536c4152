#pragma once

#include "win32emu/types.h"

namespace vexalo {

using win32emu::WString;

// What holds the loaded library: live handler objects and outstanding server locks.
void objectCreated();
void objectDestroyed();
void lockServer();
// Gives back one lock; an unlock without a lock changes nothing.
void unlockServer();
bool moduleInUse();

// The library's own full path as the loader reports it, made absolute with the working folder
// of the moment it was loaded; empty when it cannot be had.
WString modulePath();

} // namespace vexalo
