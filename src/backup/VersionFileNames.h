#pragma once

#include <string>

namespace reelkeep {

// How the files of one version are named: "<base>.<number>.fcp" and "<base>.<number>.xml", the
// number zero-filled so that a folder listing in name order is version order (up to 99999).

// At least five digits: 7 gives "00007", 123456 stays "123456".
std::string padNumber(int number);
// The project's file name without its extension and one more: Show.final.fcp gives Show. A base
// too long for the version names is shortened, keeping different long names apart.
std::string versionBaseName(const std::string& projectPath);
std::string projectCopyName(const std::string& baseName, int number);
std::string xmlExportName(const std::string& baseName, int number);

// A name of the version pattern: a base name, a number of at least five digits and ".xml" or
// ".fcp" in any case.
bool isVersionFileName(const std::string& name);
// The number inside a version file's name (Interview.00012.xml gives 12); 0 when there is none.
int versionNumberOfFile(const std::string& name);

} // namespace reelkeep
