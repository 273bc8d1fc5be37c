/*
 * Checks the file wrapper against real files in a temporary folder that each test makes for
 * itself. A File starts closed, is opened by open_read or create, and then reads, writes and gives
 * its size through the descriptor it holds, until it is closed or moved from. Failures come back
 * as false or -1 and never as an exception, and the last test covers the path conversion that lets
 * names with backslashes work.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "platform/files.h"
#include "tests/support/console_capture.h"

using platform::File;

TEST(Files, BackslashOpensTheFileInTheFolder) {
    TempFolder dir;
    dir.write("pexul.ini", "abc");
    std::string path = dir.path() + "\\pexul.ini";

    File file;
    ASSERT_TRUE(file.open_read(path.c_str()));
    EXPECT_EQ(file.size(), 3);
    char buffer[8] = {};
    EXPECT_EQ(file.read(buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "abc");
    // At the end of the file a read gives 0, which is distinct from the -1 of a failed read.
    EXPECT_EQ(file.read(buffer, sizeof buffer), 0);
}

TEST(Files, CreateTruncatesAndWrites) {
    TempFolder dir;
    dir.write("out.bin", "old contents that are long");
    File file;
    ASSERT_TRUE(file.create(dir.file("out.bin").c_str()));
    EXPECT_EQ(file.write("new", 3), 3);
    file.close();
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(dir.read("out.bin"), "new");
}

TEST(Files, FailuresAreReported) {
    TempFolder dir;
    File file;
    EXPECT_FALSE(file.open_read(dir.file("missing").c_str()));
    EXPECT_FALSE(file.open_read(""));
    EXPECT_FALSE(file.open_read(dir.path().c_str()));
    EXPECT_FALSE(file.create(dir.file("no/such/folder/x").c_str()));
    EXPECT_FALSE(file.create(dir.path().c_str()));
    // The opens above failed, so the object holds no file; size, read and write must then give -1
    // and leave the byte alone.
    EXPECT_EQ(file.size(), -1);
    char byte;
    EXPECT_EQ(file.read(&byte, 1), -1);
    EXPECT_EQ(file.write(&byte, 1), -1);
    // Longer than the 4096 bytes Linux allows for a path, so the create has to fail.
    std::string overlong(5000, 'a');
    EXPECT_FALSE(file.create((dir.path() + "/" + overlong).c_str()));
}

TEST(Files, MoveHandsOverTheDescriptor) {
    TempFolder dir;
    File a;
    ASSERT_TRUE(a.create(dir.file("m").c_str()));
    File b = std::move(a);
    EXPECT_FALSE(a.is_open());
    EXPECT_EQ(b.write("x", 1), 1);
}

// Only regular files open for reading, and no open waits: a FIFO with no
// writer, or (for writing) with no reader, fails at once.
TEST(Files, OpensNeverWaitOnAFifoOrDevice) {
    TempFolder dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    File file;
    EXPECT_FALSE(file.open_read(dir.file("fifo").c_str()));
    EXPECT_FALSE(file.open_read("/dev/zero"));
    EXPECT_FALSE(file.create(dir.file("fifo").c_str()));
    // A device that takes writes is created like a file.
    ASSERT_TRUE(file.create("/dev/null"));
    EXPECT_EQ(file.write("x", 1), 1);
}

TEST(Files, HostPathMapsBackslashesAndCuts) {
    char out[8];
    platform::host_path("a\\b/c\\d", out, sizeof out);
    EXPECT_STREQ(out, "a/b/c/d");
    // Ten characters do not fit in 8 bytes: the first seven are kept and the last byte holds the
    // terminating null.
    platform::host_path("abcdefghij", out, sizeof out);
    EXPECT_STREQ(out, "abcdefg");
}
