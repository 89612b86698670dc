#pragma once

// Pairs of large XMEML versions for the benchmarks, made from the shared samples, and measurement
// of work in a child process of its own.

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace benchsupport {

namespace fs = std::filesystem;

inline const char* const kSamples[] = {
    REELKEEP_XMEML_SAMPLES_DIR "/Kraakeklubben%20Pgm%205%20v3.xml",
    REELKEEP_XMEML_SAMPLES_DIR "/2005.xml",
};
inline constexpr int kEdits = 300;
// Just below the size at which a version is no longer compared.
inline constexpr std::size_t kLargestCompared = 83'886'079;

inline std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string rootContent(const std::string& xml)
{
    const std::size_t start = xml.find('>', xml.find("<xmeml")) + 1;
    return xml.substr(start, xml.rfind("</xmeml>") - start);
}

inline std::string replacingAll(const std::string& text, const std::string& from, const std::string& to)
{
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    std::size_t done = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, done)) {
        result.append(text, done, at - done).append(to);
        done = at + from.size();
    }
    return result.append(text, done, std::string::npos);
}

// Copies of the samples' sequences, in turn, until the document is about the size asked for.
inline std::string largeDocument(std::size_t targetBytes)
{
    std::vector<std::string> contents;
    for (const char* sample : kSamples)
        contents.push_back(rootContent(readFile(sample)));
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xmeml>\n<xmeml version=\"5\">";
    for (int copy = 0;; ++copy) {
        // Built piece by piece: GCC 12 warns wrongly about "c" + std::to_string(copy).
        std::string prefix = std::to_string(copy);
        prefix.insert(prefix.begin(), 'c');
        prefix += '-';
        const std::string content = replacingAll(
            replacingAll(contents[static_cast<std::size_t>(copy) % contents.size()], " id=\"", " id=\"" + prefix),
            "<uuid>", "<uuid>" + prefix);
        if (xml.size() + content.size() > std::min(targetBytes + content.size() / 2, kLargestCompared))
            break;
        xml += content;
    }
    return xml + "</xmeml>\n";
}

inline xmlNode* newChild(xmlNode* parent, const char* name, const std::string& text)
{
    return xmlNewTextChild(parent, nullptr, reinterpret_cast<const xmlChar*>(name),
                           reinterpret_cast<const xmlChar*>(text.c_str()));
}

inline xmlNode* child(xmlNode* parent, const char* name)
{
    for (xmlNode* node = parent->children; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name)))
            return node;
    }
    return nullptr;
}

// The older document as it stands, and the newer one with the edits spread evenly over its clips.
inline void writeVersions(std::size_t targetBytes, const fs::path& older, const fs::path& newer)
{
    const std::string xml = largeDocument(targetBytes);
    std::ofstream(older, std::ios::binary) << xml;
    xmlDoc* document = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    xmlXPathContext* context = xmlXPathNewContext(document);
    xmlXPathObject* clips = xmlXPathEvalExpression(
        reinterpret_cast<const xmlChar*>("/xmeml/sequence/media/*/track/clipitem[in and name]"), context);
    const int count = clips->nodesetval ? clips->nodesetval->nodeNr : 0;
    std::vector<xmlNode*> removals;
    for (int edit = 0; edit < kEdits && count > 0; ++edit) {
        xmlNode* clip = clips->nodesetval->nodeTab[static_cast<long>(edit) * count / kEdits];
        const std::string number = std::to_string(edit);
        switch (edit % 4) {
        case 0: {
            xmlNode* in = child(clip, "in");
            xmlChar* frames = xmlNodeGetContent(in);
            const std::string moved = std::to_string(std::atoi(reinterpret_cast<const char*>(frames)) + 10);
            xmlFree(frames);
            xmlNodeSetContent(in, reinterpret_cast<const xmlChar*>(moved.c_str()));
            break;
        }
        case 1:
            xmlNodeSetContent(child(clip, "name"), reinterpret_cast<const xmlChar*>(("Renamed " + number).c_str()));
            break;
        case 2: {
            xmlNode* marker = xmlNewChild(clip, nullptr, reinterpret_cast<const xmlChar*>("marker"), nullptr);
            newChild(marker, "name", "Bench marker " + number);
            newChild(marker, "in", "0");
            newChild(marker, "out", "-1");
            break;
        }
        default:
            removals.push_back(clip);
        }
    }
    // Later clips first, so that no clip is freed before one inside it.
    for (auto clip = removals.rbegin(); clip != removals.rend(); ++clip) {
        xmlUnlinkNode(*clip);
        xmlFreeNode(*clip);
    }
    xmlXPathFreeObject(clips);
    xmlXPathFreeContext(context);
    xmlSaveFile(newer.c_str(), document);
    xmlFreeDoc(document);
}

// Brings the files back into the file system cache, which the changelist asks to drop what it read,
// so that every measurement starts alike.
inline void warmUp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::array<char, 1 << 16> buffer{};
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
    }
}

struct Measurement {
    double seconds = 0;
    double peakMB = 0;
    double lines = 0;
    double cpuSeconds = 0;
};

inline double cpuSeconds(const rusage& usage)
{
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the work in a child process; its time as it reports it, its peak resident memory as the system does.
template <class Work> Measurement inChild(Work work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        Measurement result = work();
        [[maybe_unused]] const ssize_t written = ::write(channel[1], &result, sizeof result);
        ::_exit(0);
    }
    ::close(channel[1]);
    Measurement result;
    [[maybe_unused]] const ssize_t got = ::read(channel[0], &result, sizeof result);
    ::close(channel[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    result.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    result.cpuSeconds = cpuSeconds(usage);
    return result;
}

inline double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class Versions {
public:
    explicit Versions(std::size_t targetBytes)
    {
        std::string pattern = (fs::temp_directory_path() / "reelkeep-bench.XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_folder = pattern;
        m_older = m_folder / "Large.00001.xml";
        m_newer = m_folder / "Large.00002.xml";
        // Made in a child, so that this process stays small and its children start small.
        inChild([&] {
            writeVersions(targetBytes, m_older, m_newer);
            return Measurement{};
        });
    }
    ~Versions()
    {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    Versions(const Versions&) = delete;
    Versions& operator=(const Versions&) = delete;

    bool exist() const { return fs::exists(m_older) && fs::exists(m_newer); }
    const fs::path& older() const { return m_older; }
    const fs::path& newer() const { return m_newer; }

private:
    fs::path m_folder;
    fs::path m_older;
    fs::path m_newer;
};

} // namespace benchsupport
