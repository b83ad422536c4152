/*
 * Works out the menu entries for a selection as data, without touching a menu. Two paths of the
 * same kind give one comparison entry; one path gives an entry that makes it the left side and, if
 * a remembered left side still exists, a second that compares the two. An entry's offset from
 * firstId selects its help text here and its action in planInvoke, so the order of entries must
 * agree in all three places.
 */
#include "shellext/menuplan.h"

#include "win32emu/shell.h"

namespace vexalo {

const WString compareTwoText = u"用 Vexalo 比较(&A)";
const WString useAsLeftText = u"作为 Vexalo 左侧文件用于比较(&L)";
const WString typeMismatchSuffix = u"（类型不匹配）";
const WString compareTwoHelp = u"用 Vexalo 比较选中的两个文件或两个目录";
const WString useAsLeftHelp = u"作为左侧文件用于比较";
const WString compareWithHelp = u"与已选择的左侧文件/目录比较";

namespace {

constexpr size_t maxLeftNameUnits = 259;

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

} // namespace

WString leftSideName(const WString& pendingLeft)
{
    WString name(PathFindFileNameW(pendingLeft.c_str()));
    if (name.size() > maxLeftNameUnits) {
        // If the last unit kept is the first half of a surrogate pair, the cut would lose its
        // second half; 258 units are then kept.
        size_t cut = maxLeftNameUnits;
        if (isHighSurrogate(name[cut - 1]))
            --cut;
        name.resize(cut);
    }
    return name;
}

WString compareWithText(const WString& pendingLeft, bool kindMismatch)
{
    WString text = u"与 “" + leftSideName(pendingLeft) + u"” 比较(&C)";
    if (kindMismatch)
        text += typeMismatchSuffix;
    return text;
}

MenuPlan planMenu(const std::vector<WString>& paths, const WString& pendingLeft, const PathProbe& probe,
                  UINT position, UINT firstId, UINT lastId, UINT flags)
{
    MenuPlan plan;
    // The result stays S_OK, which reports no entries added. CMF_DEFAULTONLY asks for a default
    // entry only, and none is offered here.
    if (paths.empty() || (flags & CMF_DEFAULTONLY))
        return plan;
    if (lastId < firstId) {
        plan.result = E_FAIL;
        return plan;
    }
    // Counted wide: the whole range of ids holds one more than UINT can.
    const unsigned long long room = static_cast<unsigned long long>(lastId) - firstId + 1;
    // Ids 100 to 100 leave room for 1: enough for two paths, too few for one path with a usable
    // left side.
    const auto fits = [room](UINT needed) { return room >= needed; };

    if (paths.size() == 2) {
        // A vanished path, or a file beside a folder, gives an empty plan with S_OK and not an
        // error.
        if (!probe.exists(paths[0]) || !probe.exists(paths[1])
            || probe.isDirectory(paths[0]) != probe.isDirectory(paths[1]))
            return plan;
        if (!fits(1)) {
            plan.result = E_FAIL;
            return plan;
        }
        plan.entries.push_back({firstId, position, compareTwoText, MFS_ENABLED, MenuPicture::CompareTwo});
    } else if (paths.size() == 1) {
        const bool leftUsable = !pendingLeft.empty() && probe.exists(pendingLeft);
        // If both entries do not fit, the plan fails as a whole; the first is not offered alone.
        if (!fits(leftUsable ? 2 : 1)) {
            plan.result = E_FAIL;
            return plan;
        }
        plan.entries.push_back({firstId, position, useAsLeftText, MFS_ENABLED, MenuPicture::UseAsLeft});
        if (leftUsable) {
            const bool mismatch = probe.isDirectory(pendingLeft) != probe.isDirectory(paths[0]);
            // A left side of the other kind is still shown, but greyed, in step with planInvoke,
            // which starts nothing for such a pair.
            plan.entries.push_back({firstId + 1, position + 1, compareWithText(pendingLeft, mismatch),
                                    mismatch ? MFS_GRAYED : MFS_ENABLED, MenuPicture::CompareWith});
        }
    }
    // Offsets run from 0 without gaps, so the count is also the highest offset plus one, the value
    // QueryContextMenu has to return: ids 100 and 101 give 2.
    plan.result = static_cast<HRESULT>(plan.entries.size());
    return plan;
}

// For one path this is the upper limit; planMenu leaves out the second entry when no left side is
// usable.
UINT commandCount(size_t pathCount)
{
    return pathCount == 2 ? 1 : (pathCount == 1 ? 2 : 0);
}

// The offset is not checked: with one path, anything but 0 gets the help of the second entry, so
// callers compare it with commandCount first.
WString commandHelpText(size_t pathCount, UINT_PTR offset)
{
    if (pathCount == 2)
        return compareTwoHelp;
    return offset == 0 ? useAsLeftHelp : compareWithHelp;
}

} // namespace vexalo
