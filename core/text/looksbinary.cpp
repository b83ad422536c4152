#include "core/text/looksbinary.h"

namespace vexalo {

bool looksBinary(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return false;
    qsizetype control = 0;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0)
            return true;
        if ((c >= 0x01 && c <= 0x08) || (c >= 0x0E && c <= 0x1F))
            ++control;
    }
    return control * 10 > bytes.size();
}

} // namespace vexalo
