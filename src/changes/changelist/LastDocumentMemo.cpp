#include "changes/changelist/LastDocumentMemo.h"

#include <utility>

namespace reelkeep {

std::optional<LastDocumentMemo::Entry> LastDocumentMemo::entryForPath(const std::string& path) const
{
    const std::lock_guard guard(m_lock);
    if (!m_document || !m_uuids || !m_ids || m_path != path)
        return std::nullopt;
    return Entry{m_document, m_uuids, m_ids};
}

// The parts given up are released after the lock, so that freeing a large tree never holds up the
// other thread.
LastDocumentMemo::Entry LastDocumentMemo::replace(const std::string& path, Entry entry)
{
    const std::lock_guard guard(m_lock);
    std::swap(m_document, entry.document);
    m_path = path;
    std::swap(m_uuids, entry.uuids);
    std::swap(m_ids, entry.ids);
    return entry;
}

void LastDocumentMemo::forgetDocument()
{
    std::shared_ptr<const platform::XmlDocument> released;
    const std::lock_guard guard(m_lock);
    released.swap(m_document);
    m_path.clear();
}

void LastDocumentMemo::forgetAll()
{
    Entry released;
    const std::lock_guard guard(m_lock);
    released.document.swap(m_document);
    released.uuids.swap(m_uuids);
    released.ids.swap(m_ids);
    m_path.clear();
}

} // namespace reelkeep
