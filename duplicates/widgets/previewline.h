#pragma once

namespace vexalo::dupdetect {

// The block a text preview highlights for a line: line, but at most the last block of
// blockCount (0 when there are fewer than two) and at least 0.
int previewTargetBlock(int blockCount, int line);

} // namespace vexalo::dupdetect
