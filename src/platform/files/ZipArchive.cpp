#include "platform/files/ZipArchive.h"

#include "platform/files/FileManager.h"
#include "platform/files/PathNames.h"

#include <sys/stat.h>
#include <zip.h>

namespace platform {
namespace {

class ZipWriter {
public:
    ZipWriter(const std::string& path, std::string* error) : m_error(error)
    {
        int code = 0;
        m_archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        if (!m_archive) {
            zip_error_t reason;
            zip_error_init_with_code(&reason, code);
            fail("Could not create " + path + ": " + zip_error_strerror(&reason));
            zip_error_fini(&reason);
        }
    }
    ~ZipWriter()
    {
        if (m_archive)
            zip_discard(m_archive);
    }
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool isOpen() const { return m_archive != nullptr; }

    bool add(const std::string& path, const std::string& entry)
    {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0)
            return fail("Could not read " + path);
        if (S_ISDIR(info.st_mode)) {
            const zip_int64_t index = zip_dir_add(m_archive, entry.c_str(), ZIP_FL_ENC_UTF_8);
            if (index < 0)
                return archiveFailure();
            setMode(index, info.st_mode);
            for (const std::string& name : FileManager::contentsOfDirectory(path))
                if (!add(path + "/" + name, entry + "/" + name))
                    return false;
            return true;
        }
        zip_source_t* source = zip_source_file(m_archive, path.c_str(), 0, -1);
        if (!source)
            return archiveFailure();
        const zip_int64_t index = zip_file_add(m_archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return archiveFailure();
        }
        setMode(index, info.st_mode);
        return true;
    }

    // Writes the archive (through a temporary file that replaces the target).
    bool close()
    {
        if (zip_close(m_archive) != 0)
            return archiveFailure();
        m_archive = nullptr;
        return true;
    }

private:
    void setMode(zip_int64_t index, mode_t mode)
    {
        zip_file_set_external_attributes(m_archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(mode) << 16);
    }
    bool archiveFailure() { return fail(zip_strerror(m_archive)); }
    bool fail(const std::string& reason)
    {
        if (m_error)
            *m_error = reason;
        return false;
    }

    zip_t* m_archive = nullptr;
    std::string* m_error;
};

} // namespace

bool zipItemKeepingParent(const std::string& source, const std::string& zipPath, std::string* error)
{
    ZipWriter writer(zipPath, error);
    return writer.isOpen() && writer.add(source, lastPathComponent(source)) && writer.close();
}

} // namespace platform
