/*
 * Packs one file or folder tree into a new zip archive through libzip. The writer opens the
 * archive, adds the item under its own name, descending into folders, and then closes it, which is
 * when libzip reads the queued files and writes the result. The calls must come in that order.
 * When opening or adding fails, the function returns early and the writer's destructor discards
 * what was gathered.
 */
#include "platform/files/ZipArchive.h"

#include "platform/files/FileManager.h"
#include "platform/files/PathNames.h"

#include <cerrno>
#include <sys/stat.h>
#include <utility>
#include <zip.h>

namespace platform {
namespace {

// Owns the libzip handle, which is non-null from a successful open() until a successful close().
// Copying is disabled because two owners would discard the same handle twice.
class ZipWriter {
public:
    explicit ZipWriter(std::string path) : m_path(std::move(path)) {}
    ~ZipWriter()
    {
        if (m_archive)
            zip_discard(m_archive);
    }
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    Outcome open()
    {
        int code = 0;
        m_archive = zip_open(m_path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        if (m_archive)
            return {};
        zip_error_t reason;
        zip_error_init_with_code(&reason, code);
        // The text from zip_error_strerror belongs to reason, so the failure is built before
        // zip_error_fini releases it.
        Failure failure{"Could not create " + m_path, m_path, 0, zip_error_strerror(&reason)};
        zip_error_fini(&reason);
        return failure;
    }

    Outcome add(const std::string& path, const std::string& entry)
    {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0)
            return Failure{"Could not read " + path, path, errno};
        if (S_ISDIR(info.st_mode))
            return addFolder(path, entry, info.st_mode);
        zip_source_t* source = zip_source_file(m_archive, path.c_str(), 0, -1);
        if (!source)
            return archiveFailure();
        const zip_int64_t index = zip_file_add(m_archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8);
        // A successful zip_file_add hands the source to the archive; after a failed one it is
        // still ours to free.
        if (index < 0) {
            zip_source_free(source);
            return archiveFailure();
        }
        setMode(index, info.st_mode);
        return {};
    }

    // Writes the archive (through a temporary file that replaces the target).
    Outcome close()
    {
        // A failed zip_close leaves the handle open, so it stays in m_archive for the error text
        // and for the destructor to discard.
        if (zip_close(m_archive) != 0)
            return archiveFailure();
        m_archive = nullptr;
        return {};
    }

private:
    Outcome addFolder(const std::string& path, const std::string& entry, mode_t mode)
    {
        const zip_int64_t index = zip_dir_add(m_archive, entry.c_str(), ZIP_FL_ENC_UTF_8);
        if (index < 0)
            return archiveFailure();
        setMode(index, mode);
        for (const std::string& name : FileManager::contentsOfDirectory(path))
            if (Outcome added = add(path + "/" + name, entry + "/" + name); !added)
                return added;
        return {};
    }
    void setMode(zip_int64_t index, mode_t mode)
    {
        // Unix modes go in the upper 16 bits of the attributes: 0100644, which is 0x81A4, becomes
        // 0x81A40000.
        zip_file_set_external_attributes(m_archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(mode) << 16);
    }
    // libzip's own sentence, which names what it could not do.
    Failure archiveFailure() const { return Failure{{}, m_path, 0, zip_strerror(m_archive)}; }

    std::string m_path;
    zip_t* m_archive = nullptr;
};

} // namespace

Outcome zipItemKeepingParent(const std::string& source, const std::string& zipPath)
{
    ZipWriter writer(zipPath);
    if (Outcome opened = writer.open(); !opened)
        return opened;
    if (Outcome added = writer.add(source, lastPathComponent(source)); !added)
        return added;
    return writer.close();
}

} // namespace platform
