/*
 * Joins an argument vector into one command line and cuts the arguments part back out of such a
 * line. CommandLineFromArguments always quotes the program name, which lets ArgumentTail find its
 * end even when the name holds blanks.
 */
#include "shim/commandline.h"

namespace vexalo {
namespace {

bool hasBlank(const WString& text)
{
    return text.find_first_of(u" \t") != WString::npos;
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The length of "/key:", "-key:" or "--key:" at the start, or 0.
size_t switchPrefixLength(const WString& arg)
{
    size_t i = 0;
    // Tested before the single dash, since "--base:" would otherwise show an empty key after its
    // first dash and give 0.
    if (arg.compare(0, 2, u"--") == 0)
        i = 2;
    else if (!arg.empty() && (arg[0] == u'/' || arg[0] == u'-'))
        i = 1;
    else
        return 0;
    const size_t keyStart = i;
    while (i < arg.size() && isAsciiLetter(arg[i]))
        ++i;
    // "/base:a b" gives 6, the offset just after the colon; "/my dir/a" stops at the blank and
    // gives 0, so it is quoted whole.
    return i > keyStart && i < arg.size() && arg[i] == u':' ? i + 1 : 0;
}

WString serialised(const WString& arg)
{
    if (arg.empty())
        return u"\"\"";
    if (!hasBlank(arg) || arg.find(u'"') != WString::npos)
        return arg;
    const size_t prefix = switchPrefixLength(arg);
    if (prefix > 0)
        return arg.substr(0, prefix) + u'"' + arg.substr(prefix) + u'"';
    return u'"' + arg + u'"';
}

} // namespace

WString CommandLineFromArguments(const std::vector<WString>& argv)
{
    WString line = u"\"" + (argv.empty() ? WString() : argv[0]) + u"\"";
    for (size_t i = 1; i < argv.size(); ++i)
        line += u' ' + serialised(argv[i]);
    return line;
}

WString ArgumentTail(const WString& commandLine)
{
    if (commandLine.empty())
        return WString();
    if (commandLine[0] == u'"') {
        if (commandLine.size() == 1)
            return WString();
        const size_t close = commandLine.find(u'"', 1);
        // The tail keeps its leading blank: a quoted name followed by " a.txt" returns " a.txt".
        return close == WString::npos ? WString() : commandLine.substr(close + 1);
    }
    const size_t blank = commandLine.find(u' ');
    return blank == WString::npos ? WString() : commandLine.substr(blank);
}

} // namespace vexalo
