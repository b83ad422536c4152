#pragma once

#include "core/types/compareoptions.h"
#include "core/types/compareresult.h"
#include "core/diff/diffalgorithm.h"
#include "core/diff/diffhunk.h"
#include "core/types/diffstatus.h"
#include "core/types/fileentry.h"
#include "core/diff/mergeresult.h"
#include "core/types/syncoptions.h"
#include "core/types/syncplanitem.h"

namespace vexalo {

// Registers the core value types with Qt's meta-type system so that they cross queued signals.
// Idempotent and safe from any thread; engines call it when they are created.
void registerCoreMetaTypes();

} // namespace vexalo
