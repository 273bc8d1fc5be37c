// The replace of a file's contents: flushed before the rename and the folder
// after it, and a failed flush leaves the old file and no temporary.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/file_replace.h"
#include "tests/support/console_capture.h"

namespace {

struct Sync {
    bool folder;
    std::string target_then;  // the target's contents when the flush came
};

// Kept in call order, so index 0 is the first flush of a commit and index 1 the second.
std::vector<Sync> syncs;
std::string watched;
int sync_result = 0;

// Stands in for ::fsync and flushes nothing itself. It notes whether the descriptor is a folder
// and what the target held at that moment, so "old" or "new" tells on which side of the rename the
// flush came.
int record_sync(int descriptor) {
    struct stat info;
    ::fstat(descriptor, &info);
    syncs.push_back({S_ISDIR(info.st_mode), read_whole_file(watched)});
    return sync_result;
}

class Replace : public ::testing::Test {
protected:
    void SetUp() override {
        syncs.clear();
        sync_result = 0;
        watched = dir.file("target");
        // The hook is a global that outlives the test, so TearDown has to put ::fsync back.
        platform::sync_descriptor = record_sync;
    }
    void TearDown() override { platform::sync_descriptor = ::fsync; }
    // Counts the names directly in the folder, whatever their kind, so a temporary file left
    // beside the target shows as one more.
    size_t entries() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.path()),
                                                 std::filesystem::directory_iterator{}));
    }

    TempFolder dir;
};

}  // namespace

TEST_F(Replace, FlushesTheFileBeforeTheRenameAndTheFolderAfterIt) {
    dir.write("target", "old");
    platform::FileReplacement replacement;
    ASSERT_TRUE(replacement.begin(watched.c_str()));
    ASSERT_TRUE(replacement.commit("new", 3));
    ASSERT_EQ(syncs.size(), 2u);
    EXPECT_FALSE(syncs[0].folder);
    EXPECT_EQ(syncs[0].target_then, "old");
    EXPECT_TRUE(syncs[1].folder);
    EXPECT_EQ(syncs[1].target_then, "new");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(Replace, FailedFlushKeepsTheOldFile) {
    dir.write("target", "old");
    // The file's own flush comes before the rename, so its failure stops commit while the target
    // is still untouched.
    sync_result = -1;
    platform::FileReplacement replacement;
    ASSERT_TRUE(replacement.begin(watched.c_str()));
    EXPECT_FALSE(replacement.commit("new", 3));
    EXPECT_EQ(replacement.failure(), platform::FileReplacement::Failure::write);
    EXPECT_EQ(dir.read("target"), "old");
    EXPECT_EQ(entries(), 1u) << "no temporary file is left";
}

TEST_F(Replace, NothingButARegularFileIsReplaced) {
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder"));
    // The first two exist but are not regular files; the third lies in a folder that does not
    // exist. begin refuses them before any contents are passed.
    for (const char* name : {"fifo", "folder", "missing/target"}) {
        platform::FileReplacement replacement;
        EXPECT_FALSE(replacement.begin(dir.file(name).c_str())) << name;
        EXPECT_EQ(replacement.failure(), platform::FileReplacement::Failure::cannot_create) << name;
    }
    // The FIFO and the folder made above, so no refused begin left a temporary behind.
    EXPECT_EQ(entries(), 2u);
}
