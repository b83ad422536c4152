#include "duplicates/widgets/previewline.h"

#include <algorithm>

namespace vexalo::dupdetect {

int previewTargetBlock(int blockCount, int line)
{
    const int last = blockCount < 2 ? 0 : blockCount - 1;
    return std::max(0, std::min(line, last));
}

} // namespace vexalo::dupdetect
