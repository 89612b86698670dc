#pragma once

#include <filesystem>
#include <fstream>
#include <string>

// A version folder of three XML versions made from real exports (filter, clip, sequence and
// keyframe lines) and a fourth version whose XML was never generated.
inline void writeFadeHistory(const std::filesystem::path& samples, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    const char* exports[] = {"Fade inn.xml", "Fade ut.xml", "Fade inn og ut.xml"};
    for (int version = 1; version <= 4; ++version) {
        const std::string stem = "Fade.0000" + std::to_string(version);
        std::ofstream(folder / (stem + ".fcp")) << "project " << version;
        if (version <= 3)
            std::filesystem::copy_file(samples / exports[version - 1], folder / (stem + ".xml"));
    }
}
