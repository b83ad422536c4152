#pragma once

#include "win32emu/types.h"

#include <vector>

namespace vexalo {

using win32emu::WString;

// The program's own command line in the form the Tortoise clients write it: the program path in
// double quotes, then each argument after one blank; a switch value with a blank or tab is quoted
// after the colon (/base:"a b.txt"), another argument with one is quoted whole. A double quote
// inside an argument cannot be written in this grammar and is passed as it is (the adaptor then
// starts nothing).
WString CommandLineFromArguments(const std::vector<WString>& argv);
// The arguments part of a command line: after the quoted program name, or from the first blank
// after an unquoted one; empty without either.
WString ArgumentTail(const WString& commandLine);

} // namespace vexalo
