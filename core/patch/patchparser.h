#pragma once

#include "core/patch/patchtypes.h"

namespace vexalo {

// Reads a git-style unified diff, with base64 blocks for binary files, into per-file records.
// Never fails: lines it does not understand are skipped. A hunk takes exactly the lines its header
// counts, so hunk lines that look like "--- " or "+++ " headers stay hunk lines. Names that git
// quoted (non-ASCII bytes in octal, C escapes) are read unquoted.
QVector<FilePatch> parsePatch(const QString& patchText);

// A "---" or "+++" name, unquoted when git quoted it; as given when it is no whole quoted name.
QString unquotedPatchName(const QString& name);

} // namespace vexalo
