#pragma once

#include "changes/nodes/IndexedStringList.h"
#include "platform/xml/XmlDocument.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace reelkeep {

// The parsed document of the newer file of the last comparison, with its path and its UUID and id
// lists, so that a run over consecutive versions parses each file once. The refreshing thread reads
// and replaces it while the main thread may clear it; one lock guards all four, and the parts are
// shared, so that clearing never frees a document a comparison is still reading.
class LastDocumentMemo {
public:
    struct Entry {
        std::shared_ptr<const platform::XmlDocument> document;
        std::shared_ptr<const IndexedStringList> uuids;
        std::shared_ptr<const IndexedStringList> ids;
    };

    // The remembered document and its lists when they are those of the file at path.
    std::optional<Entry> entryForPath(const std::string& path) const;
    // Returns what it held before, for the caller to release where it suits.
    Entry replace(const std::string& path, Entry entry);
    // Forgets the document and its path.
    void forgetDocument();
    // Forgets the document, its path and the two lists.
    void forgetAll();

private:
    mutable std::mutex m_lock;
    std::shared_ptr<const platform::XmlDocument> m_document;
    std::string m_path;
    std::shared_ptr<const IndexedStringList> m_uuids;
    std::shared_ptr<const IndexedStringList> m_ids;
};

} // namespace reelkeep
