#include "backup/XMLFileAssociation.h"

#include "platform/files/FinderInfo.h"
#include "platform/codes/FourCharCode.h"

namespace reelkeep {

void setXMLFileAssociation(const std::string& path)
{
    auto info = platform::FinderInfo::read(path);
    if (!info)
        return;
    info->setTypeCode(platform::fourCharCode("XML "));
    info->setCreatorCode(platform::fourCharCode("KeyG"));
    // The type and creator only say which program opens the file; the XML is there without them.
    (void)info->write(path);
}

} // namespace reelkeep
