#pragma once

#include <string>
#include <sys/types.h>

namespace platform {

// Whether the file system that holds the path sits on a removable disk (the block device's
// removable flag, of the disk a partition belongs to or of the disks below a mapped device) or on a
// disk image (a loop device). False for anything not backed by a block device.
bool isOnRemovableOrUnmountableVolume(const std::string& path);

// The same question for one block device, in the device tree below sysRoot ("/sys" on a running
// system).
bool isRemovableOrUnmountableDevice(dev_t device, const std::string& sysRoot = "/sys");

} // namespace platform
