#pragma once

#include <string>
#include <vector>

namespace standin {

// The command line's side: drives the running stand-in with the same events the editor's callers
// send. Each command prints what went wrong on standard error and returns the exit status.
class StandInClient {
public:
    // Hands the files to the running stand-in; starts one first when none runs.
    static int open(const std::vector<std::string>& files);
    static int close(const std::vector<std::string>& files);
    static int save(const std::vector<std::string>& files);
    // Puts the content of contentFile into the open project as the editor's own unsaved edits.
    static int edit(const std::string& file, const std::string& contentFile);
    // Prints the full path of every open project, one a line.
    static int list();
    static int quit();
    // Shapes the running stand-in's next reply (see StandInService).
    static int shapeNextReply(const std::string& mode, int delaySeconds);

    // Whether a session bus can be reached; says why not when it cannot.
    static bool hasSessionBus();
    // Gives the files to a running stand-in; false when there is none or it refused them.
    static bool handOff(const std::vector<std::string>& files);
};

} // namespace standin
