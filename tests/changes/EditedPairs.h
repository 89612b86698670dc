#pragma once

#include "ComparisonHarness.h"
#include "changes/wording/WordingParts.h"
#include "platform/files/PathNames.h"

#include <libxml/tree.h>

#include <map>
#include <string>
#include <vector>

namespace changestest {

// Pairs of versions made from a real export by edits whose lines are known: what an editor does
// between two saves, spread through the whole document.
enum class EditKind { InPointMoved, ClipDisabled, MarkerAdded, ClipRemoved, FilterRemoved };

// One edit made to the newer version, and the texts that the line reporting it holds.
struct KnownEdit {
    EditKind kind;
    std::vector<std::string> lineHolds;
    // The item it changed, which any line about the edit names.
    std::string itemName;
};

struct EditedPair {
    std::vector<KnownEdit> edits;
};

class EditGenerator {
public:
    // edits: how many, taken in turn from the five kinds, each on its own clip.
    explicit EditGenerator(int edits) : m_edits(edits) {}

    // Edits newer (a copy of the older version) and says what was done.
    EditedPair edit(const platform::XmlDocument& newer) const
    {
        EditedPair pair;
        std::vector<platform::XmlNode> clips = editableClips(newer);
        if (clips.empty())
            return pair;
        std::vector<bool> used(clips.size(), false);
        std::vector<platform::XmlNode> removals;
        for (int k = 0; k < m_edits; ++k) {
            const auto kind = static_cast<EditKind>(k % 5);
            const std::size_t start = (static_cast<std::size_t>(k) * 2 + 1) * clips.size() / (m_edits * 2);
            for (std::size_t step = 0; step < clips.size(); ++step) {
                const std::size_t at = (start + step) % clips.size();
                if (used[at])
                    continue;
                if (std::optional<KnownEdit> done = apply(kind, clips[at], k, removals)) {
                    used[at] = true;
                    pair.edits.push_back(std::move(*done));
                    break;
                }
            }
        }
        // Removed last, so that no edit is made to a clip already gone.
        for (platform::XmlNode clip : removals) {
            xmlUnlinkNode(clip.raw());
            xmlFreeNode(clip.raw());
        }
        return pair;
    }

    // Gives every id a new value, as exporters that renumber on each export do: the numbers are shifted,
    // so many new ids are old ids of other items. References to ids follow.
    static void renumber(const platform::XmlDocument& document)
    {
        std::map<std::string, std::string> renamed;
        const std::vector<platform::XmlNode> carriers = document.node().nodesForXPath("//*[@id]").nodes;
        for (platform::XmlNode element : carriers) {
            const std::string id = element.attributeNamed("id").stringValue();
            renamed.try_emplace(id, shifted(id));
        }
        for (platform::XmlNode element : carriers) {
            const std::string id = renamed[element.attributeNamed("id").stringValue()];
            xmlSetProp(element.raw(), reinterpret_cast<const xmlChar*>("id"),
                       reinterpret_cast<const xmlChar*>(id.c_str()));
        }
        for (platform::XmlNode reference : document.node().nodesForXPath("//linkclipref | //masterclipid").nodes) {
            const auto found = renamed.find(reference.stringValue());
            if (found != renamed.end())
                xmlNodeSetContent(reference.raw(), reinterpret_cast<const xmlChar*>(found->second.c_str()));
        }
    }

private:
    // Clips on the tracks of a sequence (not inside another clip), with a name a line can show.
    static std::vector<platform::XmlNode> editableClips(const platform::XmlDocument& document)
    {
        std::vector<platform::XmlNode> clips =
            document.node().nodesForXPath("//track/clipitem[not(ancestor::clipitem)]").nodes;
        std::erase_if(clips, [](platform::XmlNode clip) { return reelkeep::nameText(clip).size() < 3; });
        return clips;
    }

    static std::string shifted(const std::string& id)
    {
        const std::size_t dash = id.rfind('-');
        if (dash != std::string::npos && dash + 1 < id.size() &&
            id.find_first_not_of("0123456789", dash + 1) == std::string::npos)
            return id.substr(0, dash + 1) + std::to_string(std::stoll(id.substr(dash + 1)) + 7);
        return id + " 2";
    }

    static std::optional<KnownEdit> apply(EditKind kind, platform::XmlNode clip, int number,
                                          std::vector<platform::XmlNode>& removals)
    {
        const std::string name = reelkeep::nameText(clip);
        switch (kind) {
        case EditKind::InPointMoved: {
            const platform::XmlNode in = clip.firstChildNamed("in");
            const std::string frames = in.stringValue();
            if (!in || frames.empty() || frames.find_first_not_of("0123456789") != std::string::npos)
                return std::nullopt;
            setContent(in, std::to_string(std::stoll(frames) + 10));
            return KnownEdit{kind, {"In Point of", name}, name};
        }
        case EditKind::ClipDisabled: {
            const platform::XmlNode enabled = clip.firstChildNamed("enabled");
            if (enabled.stringValue() != "TRUE")
                return std::nullopt;
            setContent(enabled, "FALSE");
            return KnownEdit{kind, {name + " disabled"}, name};
        }
        case EditKind::MarkerAdded: {
            const std::string marker = "Generated marker " + std::to_string(number);
            xmlAddChild(clip.raw(), parsedFragment(clip.raw(), "<marker><name>" + marker +
                                                                   "</name><in>0</in><out>-1</out></marker>"));
            return KnownEdit{kind, {"New marker " + marker + " added"}, marker};
        }
        case EditKind::ClipRemoved:
            removals.push_back(clip);
            return KnownEdit{kind, {"Clip " + name + " removed"}, name};
        case EditKind::FilterRemoved: {
            const platform::XmlNode filter = clip.firstChildNamed("filter");
            const platform::XmlNode effect = filter.firstChildNamed("effect");
            if (!effect)
                return std::nullopt;
            const std::string effectName = platform::lastPathComponent(reelkeep::nameText(effect));
            xmlUnlinkNode(filter.raw());
            xmlFreeNode(filter.raw());
            return KnownEdit{kind, {"Filter " + effectName + " removed", "clip " + name}, name};
        }
        }
        return std::nullopt;
    }

    static void setContent(platform::XmlNode element, const std::string& text)
    {
        xmlNodeSetContent(element.raw(), reinterpret_cast<const xmlChar*>(text.c_str()));
    }

    int m_edits;
};

// How a changelist reads the known edits: how many have a line, and how many lines name nothing
// that was edited.
struct EditScore {
    int edits = 0;
    int found = 0;
    int noise = 0;
};

inline bool holdsAll(const std::string& line, const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) {
        if (line.find(text) == std::string::npos)
            return false;
    }
    return true;
}

// Each line reports at most one edit, so that two edits of a kind on clips of one name need two lines.
inline EditScore score(const EditedPair& pair, const Lines& lines)
{
    EditScore result;
    result.edits = static_cast<int>(pair.edits.size());
    std::vector<bool> lineUsed(lines.size(), false);
    for (const KnownEdit& edit : pair.edits) {
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (!lineUsed[k] && holdsAll(lines[k], edit.lineHolds)) {
                lineUsed[k] = true;
                ++result.found;
                break;
            }
        }
    }
    for (const std::string& line : lines) {
        bool namesAnEdit = false;
        for (const KnownEdit& edit : pair.edits)
            namesAnEdit = namesAnEdit || line.find(edit.itemName) != std::string::npos;
        if (!namesAnEdit)
            ++result.noise;
    }
    return result;
}

} // namespace changestest
