#pragma once

#include "win32emu/types.h"

#include <functional>
#include <string>
#include <vector>

#include "shim/rewrite.h"

namespace vexalo {

using win32emu::WString;

// Everything a run of the adaptor touches outside itself, so a whole run can be driven in-process.
struct ShimEnv {
    WString ownPath;      // the program's own full path; empty when it could not be had whole
    WString commandLine;  // the command line as the Tortoise client wrote it
    // An argument held a double quote, which the command line cannot carry: it would come apart
    // into other arguments, so nothing is started.
    bool unwritableArgument = false;
    ShimFiles files;      // existence probes and the temporary copies
    // Up to the first 4095 bytes of a file; false when it is missing, unreadable or longer.
    std::function<bool(const WString& path, std::string* bytes)> readPathFile;
    // The registry value appPath of the shared shell key as stored; empty when absent or unusable.
    std::function<WString()> readAppPath;
    std::function<void()> purgeOldCopies;
    // Starts the program with these arguments (its own path not included) in this folder.
    std::function<bool(const WString& program, const std::vector<WString>& arguments, const WString& folder)> start;
    std::function<void(const WString& text, const WString& caption)> showError;
};

extern const WString mainProgramFileName;
extern const WString pathFileName;
extern const WString notFoundCaption;
extern const WString notFoundText;
extern const WString startFailedCaption;
extern const WString startFailedText;

// The folder of the program's own path; empty when there is none.
WString GetModuleDirectory(const WString& ownPath);
// The text of a VexaloPath.txt of these bytes: converted from UTF-8, trimmed and unquoted.
WString PathFileText(const std::string& bytes);
// The path that a VexaloPath.txt names; empty when it is missing, unreadable, too long or blank.
WString ReadPathFile(const WString& path, const ShimEnv& env);
// The main program named beside the adaptor, in the registry, or in the adaptor's own folder.
WString FindMainProgram(const WString& folder, const ShimEnv& env);
// One viewer request: look up, rewrite, start. 0 when the main program was started, else 2.
int runShim(const ShimEnv& env);

// The environment of the real program.
ShimEnv systemShimEnv(int argc, char** argv);

} // namespace vexalo
