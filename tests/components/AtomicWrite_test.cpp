#include "support/FullDisk.h"
#include "support/TestFiles.h"

#include "components/FileTools.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace keyholm;
using keyholm::test::Read;

// A full disk in the middle of a write must fail the write and keep the old
// file, for small writes (which Qt buffers until the end) and big ones.
TEST(AtomicWrite, FullDiskKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("target.txt");
    const QString source = dir.filePath("source.txt");
    const QByteArray old = "the old content\n";
    for (const int size : { 4000, 300000 }) {
        ASSERT_TRUE(FileTools::WriteAtomically(target, old));
        ASSERT_TRUE(FileTools::WriteAtomically(source, QByteArray(size, 'n')));
        bool written = true;
        bool copied = true;
        {
            test::FullDisk disk(old.size() + 10);
            ASSERT_TRUE(disk.Active());
            written = FileTools::WriteAtomically(target, QByteArray(size, 'w'));
            copied = FileTools::Instance().CopyFile(source, target);
        }
        EXPECT_FALSE(written) << size;
        EXPECT_FALSE(copied) << size;
        EXPECT_EQ(Read(target), old) << size;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no scratch file is left";
    }
}

// A write killed between the naming of its scratch file and the rename
// leaves that file beside the target, whole: a clear export would linger
// with every password. The next write of the target takes away those of an
// earlier run that are surely ours, and nothing else.
TEST(AtomicWrite, TheNextWriteTakesAwayScratchFilesAnEarlierRunLeft)
{
    QTemporaryDir dir;
    // Wildcards in the name must not change which files are matched.
    const QString target = dir.filePath("Export [1]*.csv");
    ASSERT_TRUE(FileTools::WriteAtomically(target, "old"));
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-3600);
    const struct {
        const char* suffix;
        QFileDevice::Permissions mode;
        bool earlierRun;
        bool removed;
    } cases[] = {
        { ".a1B2c3", FileTools::OwnerOnly, true, true },
        { ".Zz0099", FileTools::OwnerOnly, true, true },
        { ".a1B2c4", FileTools::OwnerOnly | QFileDevice::ReadOther, true, false }, // not made so by us
        { ".a1B2c5", FileTools::OwnerOnly, false, false }, // a write of this run, maybe going on
        { ".a1B2c", FileTools::OwnerOnly, true, false },
        { ".a1B2c3d", FileTools::OwnerOnly, true, false },
        { ".a1-2c3", FileTools::OwnerOnly, true, false },
        { ".bak", FileTools::OwnerOnly, true, false },
    };
    for (const auto& c : cases) {
        QFile file(target + c.suffix);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("scratch");
        ASSERT_TRUE(file.flush()); // else the close would make it new again
        ASSERT_TRUE(file.setPermissions(c.mode));
        if (c.earlierRun)
            ASSERT_TRUE(file.setFileTime(earlier, QFileDevice::FileModificationTime));
    }
    // A link is never followed nor removed.
    ASSERT_TRUE(QFile::link(target, target + ".L1nk00"));
    ASSERT_TRUE(FileTools::WriteAtomically(target, "new"));
    EXPECT_EQ(Read(target), "new");
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(target + c.suffix), !c.removed) << c.suffix;
    EXPECT_TRUE(QFileInfo(target + ".L1nk00").isSymLink());

    // A copy does the same for its target.
    QFile scratch(target + ".q1w2e3");
    ASSERT_TRUE(scratch.open(QIODevice::WriteOnly));
    ASSERT_TRUE(scratch.setPermissions(FileTools::OwnerOnly));
    ASSERT_TRUE(scratch.setFileTime(earlier, QFileDevice::FileModificationTime));
    scratch.close();
    ASSERT_TRUE(FileTools::Instance().CopyFile(target + ".a1B2c5", target));
    EXPECT_FALSE(QFileInfo::exists(target + ".q1w2e3"));
}
