#pragma once

#include "win32emu/types.h"

#include <ctime>
#include <string>
#include <vector>

namespace vexalo {

using win32emu::WString;

// The folders that CreateDirectoryChain makes, in order: each prefix up to and including a
// separator that is longer than 3 characters, then the whole path.
std::vector<WString> DirectoryChainPrefixes(const WString& path);
// Makes the folders of the chain with mode 0700; failures (mostly "already exists") are ignored.
void CreateDirectoryChain(const WString& path);

// The temporary copies of one run, below this user's own temporary folder:
// <temp>/vexalo-<uid>/Vexalo_tm/<pid>-XXXXXX/<key>[_<n>]/<file name>. The run's base folder is new
// and private; every folder is checked to be a real folder of this user, and a copy never
// replaces anything or writes through a link.
class TempCopies {
public:
    // The base folder of this run's copies, made on first use; false when it cannot be had safely.
    bool GetShimTempDir(WString* base);
    // The path to pass on for an input: its copy, or the path itself when it is empty, "-" or
    // missing, when it is a working file (`mine`, `modifiedfile` outside the temporary folder:
    // edits saved in the comparison must reach it) and when no copy could be made.
    WString CopyToTemp(const WString& path, const WString& key, unsigned copyNumber);
    // Removes the base folders of earlier runs last changed more than maxAge seconds before now.
    // Only real folders of this user with the names this class gives are touched.
    void purgeOldCopies(std::time_t now, std::time_t maxAge = 24 * 60 * 60);

    // Whether the path lies in the process's temporary folder (a client's temporary revision).
    static bool isInTempFolder(const WString& path);
    static std::string copiesRoot();

private:
    std::string m_base;
    bool m_failed = false;
};

} // namespace vexalo
