/*
 * Walks the newest-first records, pairs an XML version with the nearest older XML version and
 * saves their difference as one SVG file. A pair that yields no picture costs only that picture,
 * while a folder or file that cannot be written ends the run with false.
 */
#include "HistoryPictures.h"

#include "changes/picture/PictureOfFiles.h"
#include "changes/picture/PictureSvg.h"
#include "foundation/Progress.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PathNames.h"

#include <filesystem>
#include <ostream>

namespace reelkeep {
namespace {

constexpr double kPictureWidth = 1200;

std::string pictureName(const VersionRecord& record)
{
    return platform::deletingPathExtension(platform::lastPathComponent(record.file)) + ".svg";
}

} // namespace

bool writeHistoryPictures(const std::vector<VersionRecord>& newestFirst, const std::string& folder, Progress& progress,
                          std::ostream& errors)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        errors << "reelkeep-history: " << folder << ": " << error.message() << '\n';
        return false;
    }
    std::size_t written = 0;
    for (std::size_t i = 0; i < newestFirst.size() && !progress.progressCancelled(); ++i) {
        const VersionRecord& newer = newestFirst[i];
        // The partner is the next older XML record, with other files passed over: for 7.xml,
        // 6.fcp, 5.xml, version 7 is compared with 5, 6 is skipped, and 5 has no partner left
        // because j reaches the end.
        std::size_t j = i + 1;
        while (j < newestFirst.size() && !newestFirst[j].isXML())
            ++j;
        if (!newer.isXML() || newer.noProcess || j == newestFirst.size())
            continue;
        const PictureResult result = changePictureForFiles(newer.file, newestFirst[j].file, progress);
        if (!result.picture) {
            errors << "reelkeep-history: no picture of version " << newer.version << ": " << result.error << '\n';
            continue;
        }
        if (result.picture->empty())
            continue;
        const std::string path = folder + "/" + pictureName(newer);
        const std::string picture = pictureSvg(*result.picture, kPictureWidth);
        // The outcome named written hides the counter of that name within this if statement; the
        // counter goes up only after a successful write.
        if (platform::Outcome written = platform::writeFileAtomically(path, picture); !written) {
            errors << "reelkeep-history: " << path << ": " << written.failure().text() << '\n';
            return false;
        }
        ++written;
    }
    errors << "reelkeep-history: " << written << (written == 1 ? " picture" : " pictures") << " written to " << folder
           << '\n';
    // A cancelled run also ends here, with the count reached so far.
    return true;
}

} // namespace reelkeep
