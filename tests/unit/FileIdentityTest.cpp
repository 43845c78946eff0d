#include "pictures/FileIdentity.h"

#include <gtest/gtest.h>

namespace {

struct stat statusOf(dev_t device, ino_t inode)
{
    struct stat status = {};
    status.st_dev = device;
    status.st_ino = inode;
    return status;
}

// A kept file is the one on that device with that inode: the same inode on
// another file system is another file, and may be replaced.
TEST(FileIdentityTest, AKeptFileIsItsDeviceAndItsInode)
{
    const pictures::KeptFiles kept{pictures::identityOf(statusOf(8, 1234))};
    EXPECT_TRUE(pictures::isKept(kept, statusOf(8, 1234)));
    EXPECT_FALSE(pictures::isKept(kept, statusOf(9, 1234))) << "the same inode on another device";
    EXPECT_FALSE(pictures::isKept(kept, statusOf(8, 1235)));
    EXPECT_FALSE(pictures::isKept({}, statusOf(8, 1234)));
}

} // namespace
