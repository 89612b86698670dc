/*
 * Reads a file's Finder information, replaces its type and creator codes and writes it back; a
 * failed read changes nothing.
 */
#include "backup/XMLFileAssociation.h"

#include "platform/FinderInfo.h"
#include "platform/FourCharCode.h"

namespace reelkeep {

void setXMLFileAssociation(const std::string& path)
{
    auto info = platform::FinderInfo::read(path);
    if (!info)
        return;
    info->setTypeCode(platform::fourCharCode("XML "));
    info->setCreatorCode(platform::fourCharCode("KeyG"));
    info->write(path);
}

} // namespace reelkeep
