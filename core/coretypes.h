#pragma once

#include "compareoptions.h"
#include "compareresult.h"
#include "diffalgorithm.h"
#include "diffhunk.h"
#include "diffstatus.h"
#include "fileentry.h"
#include "mergeresult.h"
#include "syncoptions.h"
#include "syncplanitem.h"

namespace vexalo {

// Registers the core value types with Qt's meta-type system so that they cross queued signals.
// Idempotent and safe from any thread; engines call it when they are created.
void registerCoreMetaTypes();

} // namespace vexalo
