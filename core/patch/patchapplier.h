#pragma once

#include "core/patch/patchtypes.h"

namespace vexalo {

// Applies a patch file (as parsePatch reads it) to the files of targetDir: deletes files, writes
// binary files whole and applies text hunks, each file written atomically. Nothing outside
// targetDir is touched.
//
// Returns false with *error set only when targetDir is not a folder, the patch file is empty or
// unreadable, or it holds no file patch; nothing is touched then. Otherwise true, also when files
// failed: the per-file outcome is added to *report (which may be null).
bool applyPatch(const QString& patchFile, const QString& targetDir, PatchApplyReport* report, QString* error);

} // namespace vexalo
