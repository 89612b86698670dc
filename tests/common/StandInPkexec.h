#pragma once

#include "TestPaths.h"
#include "platform/privileges/AdminPrivileges.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The real privileged path (pkexec, then the program's helper over a pipe) with pkexec replaced by
// a stand-in whose prompts the test answers in advance and counts.
class StandInPkexec {
public:
    explicit StandInPkexec(const std::filesystem::path& folder)
        : m_record(folder / "pkexec-prompts.txt"), m_answers(folder / "pkexec-answers.txt")
    {
        std::filesystem::create_directories(folder);
        ::setenv("REELKEEP_PKEXEC_RECORD", m_record.c_str(), 1);
        ::setenv("REELKEEP_PKEXEC_ANSWERS", m_answers.c_str(), 1);
        std::ofstream(m_answers.string());
    }
    ~StandInPkexec()
    {
        ::unsetenv("REELKEEP_PKEXEC_RECORD");
        ::unsetenv("REELKEEP_PKEXEC_ANSWERS");
    }
    StandInPkexec(const StandInPkexec&) = delete;
    StandInPkexec& operator=(const StandInPkexec&) = delete;

    std::shared_ptr<platform::PolkitAdminPrivileges> privileges() const
    {
        return std::make_shared<platform::PolkitAdminPrivileges>(
            (testpaths::sourceDir() / "tests/common/pkexec-standin.sh").string(),
            (testpaths::toolsDir() / "reelkeep-privileged-helper").string());
    }

    // The answers to the next prompts, in order: true grants, false dismisses the dialog.
    void answerNextPrompts(const std::vector<bool>& grants) const
    {
        std::ofstream out(m_answers.string(), std::ios::app);
        for (bool grant : grants)
            out << (grant ? "grant" : "cancel") << '\n';
    }

    // One line per prompt: "prompt", the pid that became the helper, pkexec's arguments.
    std::vector<std::string> prompts() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_record.string());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    pid_t helperPid(size_t prompt) const
    {
        std::istringstream line(prompts().at(prompt));
        std::string word;
        pid_t pid = 0;
        line >> word >> pid;
        return pid;
    }

private:
    std::filesystem::path m_record;
    std::filesystem::path m_answers;
};
