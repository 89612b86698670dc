#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace reelkeep {

// A list of strings in document order, duplicates kept, that also answers "is this text in the
// list" in constant time: the UUID and id lists of a document are asked that for every changed
// item, and a linear search would make each question cost the size of the document.
class IndexedStringList {
public:
    IndexedStringList() = default;
    explicit IndexedStringList(std::vector<std::string> values);
    IndexedStringList(const IndexedStringList& other);
    IndexedStringList& operator=(const IndexedStringList& other);
    IndexedStringList(IndexedStringList&&) noexcept = default;
    IndexedStringList& operator=(IndexedStringList&&) noexcept = default;

    bool contains(std::string_view value) const { return m_index.find(value) != m_index.end(); }
    const std::vector<std::string>& values() const { return m_values; }

private:
    void buildIndex();

    // The index views the strings of m_values; moving the vector keeps its elements in place.
    std::vector<std::string> m_values;
    std::unordered_set<std::string_view> m_index;
};

} // namespace reelkeep
