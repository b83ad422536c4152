/*
 * Swaps the input paths in a viewer's argument text for whatever copyToTemp returns, quoted. The
 * default rewrite edits in place, so text outside the option values passes through as it was. The
 * image and patch rewrites build a new line from the values they pick and hand back the original
 * text when they find no input.
 */
#include "shim/rewrite.h"

#include "shim/optiongrammar.h"
#include "shim/pathtext.h"
#include "win32emu/utf.h"

namespace vexalo {
namespace {

const WString defaultKeys[] = {u"diff", u"base", u"mine", u"theirs", u"origfile", u"modifiedfile"};

void appendSeparated(WString& out, const WString& item)
{
    if (!out.empty())
        out += u' ';
    out += item;
}

// Tokens of the positional fall-backs: neither a switch nor a missing path.
bool isExistingPath(const WString& token, const ShimFiles& files)
{
    return !IsSwitchToken(token) && files.exists(token);
}

} // namespace

WString RewriteDefaultArgs(const WString& args, const ShimFiles& files)
{
    // Positions found in the lowered text are used on args as well, so lowering must keep the
    // length.
    const WString lower = win32emu::asciiLower(args);
    WString out;
    unsigned copyNumber = 0;
    size_t e = 0;
    while (e < args.size()) {
        std::optional<OptionMatch> best;
        // The leftmost match wins, whatever its place in the key list, so args is worked through
        // once from left to right.
        for (const WString& key : defaultKeys) {
            const auto match = FindOption(lower, key, e);
            if (match && (!best || match->switchPos < best->switchPos))
                best = match;
        }
        if (!best) {
            out += args.substr(e);
            break;
        }
        // Copies the switch too; the value after it is replaced and the search resumes at the
        // value's end.
        out += args.substr(e, best->valueStart - e);
        const OptionValue scan = ScanOptionValue(args, best->valueStart);
        const WString source = RawOptionValue(args, best->valueStart, scan);
        out += QuoteArgument(files.copyToTemp(source, best->key, copyNumber));
        ++copyNumber;
        e = scan.end;
    }
    return out;
}

WString RewriteImageArgs(const WString& args, const ShimFiles& files)
{
    const WString left = GetOptionValue(args, u"left");
    const WString right = GetOptionValue(args, u"right");
    WString out;
    if (!left.empty())
        out = QuoteArgument(files.copyToTemp(left, u"left", 0));
    if (!right.empty())
        appendSeparated(out, QuoteArgument(files.copyToTemp(right, u"right", 0)));
    if (!out.empty())
        return out;

    // With neither option given, existing paths are taken in order. The counter skips other
    // tokens, so two paths get the numbers 0 and 1 wherever they stand.
    unsigned copied = 0;
    for (const WString& token : SplitArguments(args)) {
        if (!isExistingPath(token, files))
            continue;
        appendSeparated(out, QuoteArgument(files.copyToTemp(token, u"image", copied)));
        ++copied;
    }
    return out.empty() ? args : out;
}

WString RewritePatchArgs(const WString& args, const ShimFiles& files)
{
    WString diff = GetOptionValue(args, u"diff");
    const WString patchPath = GetOptionValue(args, u"patchpath");
    if (diff.empty()) {
        for (const WString& token : SplitArguments(args)) {
            if (isExistingPath(token, files)) {
                diff = token;
                break;
            }
        }
    }
    if (diff.empty())
        return args;

    WString out = u"/diff:" + QuoteArgument(files.copyToTemp(diff, u"diff", 0));
    if (!patchPath.empty()) {
        out += u" /patchpath:" + QuoteArgument(patchPath);
    } else {
        // Uses the folder of the original diff, not of its copy; a bare file name has none, and
        // then no /patchpath is added.
        const WString folder = GetDirectoryPart(diff);
        if (!folder.empty())
            out += u" /patchpath:" + QuoteArgument(folder);
    }
    return out;
}

} // namespace vexalo
