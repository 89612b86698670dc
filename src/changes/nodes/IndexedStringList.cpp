/*
 * Keeps a list of strings and a set of views into them in step: copies rebuild the set, because
 * copied views would still point into the other list's strings.
 */
#include "changes/nodes/IndexedStringList.h"

namespace reelkeep {

IndexedStringList::IndexedStringList(std::vector<std::string> values) : m_values(std::move(values)) { buildIndex(); }

IndexedStringList::IndexedStringList(const IndexedStringList& other) : m_values(other.m_values) { buildIndex(); }

IndexedStringList& IndexedStringList::operator=(const IndexedStringList& other)
{
    if (this != &other) {
        m_values = other.m_values;
        buildIndex();
    }
    return *this;
}

void IndexedStringList::buildIndex()
{
    // Duplicates collapse in the set but stay in m_values.
    m_index.clear();
    m_index.reserve(m_values.size());
    for (const std::string& value : m_values)
        m_index.insert(value);
}

} // namespace reelkeep
