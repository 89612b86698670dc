/*
 * Checks which block devices count as removable or unmountable, using an imitation of the kernel's
 * device tree in a temporary folder. The test lays out disks, partitions, loop devices and a
 * mapped volume, then asks about each device number with the tree's root as second argument, so no
 * real hardware is involved.
 */
#include "platform/files/VolumeKind.h"

#include "TempHome.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/sysmacros.h>

namespace fs = std::filesystem;

namespace {

// A device tree laid out as the kernel's: /sys/dev/block/<major>:<minor> links to the device's
// folder, a partition's folder lies inside its disk's.
class FakeDeviceTree {
public:
    explicit FakeDeviceTree(fs::path root) : m_root(std::move(root)) { fs::create_directories(m_root / "dev/block"); }

    // Creates the device's folder and its numbered link, and returns the folder so that attribute
    // files can be written into it. device("sda/sda1", 8, 1) makes dev/block/8:1 point to
    // devices/sda/sda1. A number can be used once per tree, since creating an existing link
    // throws.
    fs::path device(const std::string& relative, unsigned major, unsigned minor)
    {
        const fs::path folder = m_root / "devices" / relative;
        fs::create_directories(folder);
        fs::create_directory_symlink(folder,
                                     m_root / "dev/block" / (std::to_string(major) + ":" + std::to_string(minor)));
        return folder;
    }
    static void write(const fs::path& file, const std::string& text)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text << "\n";
    }
    const fs::path& root() const { return m_root; }

private:
    fs::path m_root;
};

} // namespace

TEST(VolumeKind, RemovableDisksAndDiskImagesAreFoundThroughTheDeviceTree)
{
    TempHome home;
    FakeDeviceTree tree(home.path() / "sys");
    const fs::path fixed = tree.device("sda", 8, 0);
    FakeDeviceTree::write(fixed / "removable", "0");
    // A partition has no "removable" file of its own, so the answers for 8:1 and 8:17 must come
    // from the disk's folder above.
    FakeDeviceTree::write(tree.device("sda/sda1", 8, 1) / "partition", "1");
    const fs::path stick = tree.device("sdb", 8, 16);
    FakeDeviceTree::write(stick / "removable", "1");
    FakeDeviceTree::write(tree.device("sdb/sdb1", 8, 17) / "partition", "1");
    // A loop device with a backing file counts as removable; loop1, which has none, does not.
    FakeDeviceTree::write(tree.device("loop0", 7, 0) / "loop/backing_file", "/home/user/Reelkeep.img");
    FakeDeviceTree::write(tree.device("loop1", 7, 1) / "removable", "0");
    // An encrypted volume on the stick's partition.
    const fs::path mapped = tree.device("dm-0", 253, 0);
    // dm-0 says nothing about itself: its answer is reached through slaves/sdb1 and then up to
    // sdb.
    fs::create_directories(mapped / "slaves");
    fs::create_directory_symlink(tree.root() / "devices/sdb/sdb1", mapped / "slaves/sdb1");

    // 0:42 and 9:9 have no link in the tree, and an unknown device is expected to be not
    // removable.
    const struct {
        unsigned major, minor;
        bool removable;
    } cases[] = {
        {8, 0, false}, {8, 1, false},  {8, 16, true},  {8, 17, true}, {7, 0, true},
        {7, 1, false}, {253, 0, true}, {0, 42, false}, {9, 9, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::isRemovableOrUnmountableDevice(makedev(c.major, c.minor), tree.root().string()),
                  c.removable)
            << c.major << ":" << c.minor;
}

TEST(VolumeKind, AMissingPathIsNoRemovableVolume)
{
    EXPECT_FALSE(platform::isOnRemovableOrUnmountableVolume("/nonexistent/Reelkeep.app"));
}
