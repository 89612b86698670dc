#pragma once

// Versions of one long track of clips, as the floor and the comparison benchmarks write them.
#include <filesystem>
#include <fstream>

namespace benchsupport {

// One track of clips whose comment carries `comment`: a changed comment in every clip is a fallback
// line each. A leading clip, when asked for, is inserted before the first.
inline void writeTrack(const std::filesystem::path& path, int clips, const char* comment, bool leadingClip = false)
{
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xmeml>\n<xmeml version=\"5\">\n"
           "<sequence id=\"sequence-1\"><uuid>5E2C1D4A-0000-4000-8000-000000000001</uuid><name>Long</name>"
           "<media><video><track>\n";
    for (int clip = leadingClip ? 0 : 1; clip <= clips; ++clip) {
        out << "<clipitem id=\"clipitem-" << clip << "\"><name>Clip " << clip << "</name><duration>100</duration>"
            << "<in>0</in><out>100</out><start>" << clip * 100 << "</start><end>" << clip * 100 + 100 << "</end>"
            << "<comments><mastercomment1>" << comment << ' ' << clip << "</mastercomment1></comments></clipitem>\n";
    }
    out << "</track></video></media></sequence></xmeml>\n";
}

} // namespace benchsupport
