/*
 * Decides what a chosen menu entry starts and quotes a path for a Windows command line. planInvoke
 * changes nothing itself: the caller carries out the plan. Its offsets must keep the order in
 * which planMenu adds the entries.
 */
#include "shellext/invokeplan.h"

namespace vexalo {

InvokePlan planInvoke(const std::vector<WString>& paths, UINT offset, const WString& pendingLeft,
                      const PathProbe& probe)
{
    InvokePlan plan;
    if (paths.size() == 2) {
        if (offset == 0)
            plan.arguments = {paths[0], paths[1]};
        else
            plan.result = E_INVALIDARG;
    } else if (paths.size() == 1) {
        if (offset == 0) {
            plan.setPendingLeft = true;
            plan.arguments = {u"--set-left", paths[0]};
        } else if (offset == 1) {
            // When the left side has vanished or is of the other kind, the result stays S_OK
            // without arguments, and the left side is not used up.
            if (!pendingLeft.empty() && probe.exists(pendingLeft)
                && probe.isDirectory(pendingLeft) == probe.isDirectory(paths[0])) {
                plan.consumePendingLeft = true;
                plan.arguments = {pendingLeft, paths[0]};
            }
        } else {
            plan.result = E_INVALIDARG;
        }
    } else {
        plan.result = E_INVALIDARG;
    }
    return plan;
}

WString QuotePath(const WString& path)
{
    const bool quote = path.empty() || path.find_first_of(u" \t") != WString::npos;
    WString out;
    if (quote)
        out += u'"';
    size_t backslashes = 0;
    for (char16_t c : path) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        if (c == u'"') {
            // One backslash before a quote becomes 1 * 2 + 1 = 3: two read back as one, the third
            // escapes the quote.
            out.append(backslashes * 2 + 1, u'\\');
            out += u'"';
        } else {
            out.append(backslashes, u'\\');
            out += c;
        }
        backslashes = 0;
    }
    if (quote) {
        // A single final backslash is written as two, or it would escape the closing quote.
        out.append(backslashes * 2, u'\\');
        out += u'"';
    } else {
        out.append(backslashes, u'\\');
    }
    return out;
}

} // namespace vexalo
