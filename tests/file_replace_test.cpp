// The replace of a file's contents: flushed before the rename and the folder
// after it; each step that fails says which it was and why, and leaves the
// old file and no temporary.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/file_replace.h"
#include "tests/support/console_capture.h"

namespace {

using Failure = platform::FileReplacement::Failure;

// The host call that the fakes below make fail, once the replacement is
// under way.
enum class Step { none, create, open_in_place, truncate, write, sync, close, rename, open_folder, sync_folder };

Step failing = Step::none;
int failure_error = 0;
// A folder that takes no new file: the temporary's create is refused.
bool folder_refuses_new_files = false;
// Each flush: of a folder or of the file, and what the target held then.
struct Sync {
    bool folder;
    std::string target_then;
};
std::vector<Sync> syncs;
std::string watched;

bool is_folder(int descriptor) {
    struct stat info;
    return ::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode);
}

// Fails the call, as the host would, when it is the step chosen.
bool fails(Step step) {
    if (failing != step) return false;
    errno = failure_error;
    return true;
}

const platform::FileReplaceCalls faulty_calls = {
    [](const char* path, int flags, mode_t mode) {
        const Step step = (flags & O_DIRECTORY) ? Step::open_folder
                          : (flags & O_CREAT)   ? Step::create
                                                : Step::open_in_place;
        if (step == Step::create && folder_refuses_new_files) {
            errno = EACCES;
            return -1;
        }
        return fails(step) ? -1 : platform::host_file_replace_calls.open(path, flags, mode);
    },
    [](int descriptor, off_t length) { return fails(Step::truncate) ? -1 : ::ftruncate(descriptor, length); },
    [](int descriptor, const void* bytes, size_t length) {
        return fails(Step::write) ? ssize_t{-1} : ::write(descriptor, bytes, length);
    },
    [](int descriptor) {
        const bool folder = is_folder(descriptor);
        syncs.push_back({folder, read_whole_file(watched)});
        return fails(folder ? Step::sync_folder : Step::sync) ? -1 : 0;
    },
    // A close that reports an error has closed the descriptor all the same.
    [](int descriptor) {
        const int closed = ::close(descriptor);
        return fails(Step::close) ? -1 : closed;
    },
    [](const char* from, const char* to) { return fails(Step::rename) ? -1 : std::rename(from, to); },
};

class Replace : public ::testing::Test {
protected:
    void SetUp() override {
        failing = Step::none;
        folder_refuses_new_files = false;
        syncs.clear();
        watched = dir.file("target");
        platform::file_replace_calls = faulty_calls;
    }
    void TearDown() override { platform::file_replace_calls = platform::host_file_replace_calls; }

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
    EXPECT_EQ(dir.names(), std::set<std::string>{"target"});
}

TEST_F(Replace, EachFailingStepSaysWhichAndWhyAndLeavesNoTemporary) {
    struct Case {
        Step step;
        int error;
        bool in_place;  // the folder takes no new file
        Failure failure;
        const char* target_after;
    } cases[] = {
        {Step::create, ENOSPC, false, Failure::cannot_create, "old"},
        {Step::write, ENOSPC, false, Failure::write, "old"},
        {Step::sync, EIO, false, Failure::sync, "old"},
        {Step::close, EDQUOT, false, Failure::close, "old"},
        {Step::rename, EBUSY, false, Failure::rename, "old"},
        // The new file is in place, only its folder's entry not on the disk.
        {Step::open_folder, EACCES, false, Failure::folder_sync, "new"},
        {Step::sync_folder, EIO, false, Failure::folder_sync, "new"},
        // Written in place there is no old file to keep past the truncate:
        // the write that failed leaves it empty, one that went through new.
        {Step::open_in_place, ETXTBSY, true, Failure::cannot_create, "old"},
        {Step::truncate, EFBIG, true, Failure::write, "old"},
        {Step::write, ENOSPC, true, Failure::write, ""},
        {Step::sync, EIO, true, Failure::sync, "new"},
        {Step::close, EDQUOT, true, Failure::close, "new"},
    };
    for (const Case& c : cases) {
        const std::string label = "step " + std::to_string(static_cast<int>(c.step)) + (c.in_place ? " in place" : "");
        dir.write("target", "old");
        failing = c.step;
        failure_error = c.error;
        folder_refuses_new_files = c.in_place;
        platform::FileReplacement replacement;
        const bool begun = replacement.begin(watched.c_str());
        EXPECT_EQ(begun, c.failure != Failure::cannot_create) << label;
        if (begun) {
            EXPECT_EQ(replacement.in_place(), c.in_place) << label;
            EXPECT_FALSE(replacement.commit("new", 3)) << label;
        }
        EXPECT_EQ(replacement.failure(), c.failure) << label;
        EXPECT_EQ(replacement.error(), c.error) << label;
        EXPECT_STREQ(replacement.reason(), std::strerror(c.error)) << label;
        EXPECT_EQ(dir.read("target"), c.target_after) << label;
        EXPECT_EQ(dir.names(), std::set<std::string>{"target"}) << label << ": no temporary is left";
    }
}

// A file system that cannot flush a folder has nothing more to flush.
TEST_F(Replace, AFolderThatCannotBeFlushedIsNoFailure) {
    dir.write("target", "old");
    failing = Step::sync_folder;
    failure_error = EINVAL;
    platform::FileReplacement replacement;
    ASSERT_TRUE(replacement.begin(watched.c_str()));
    EXPECT_TRUE(replacement.commit("new", 3));
    EXPECT_EQ(replacement.failure(), Failure::none);
    EXPECT_EQ(dir.read("target"), "new");
}

TEST_F(Replace, NothingButARegularFileIsReplaced) {
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder"));
    for (const char* name : {"fifo", "folder", "missing/target"}) {
        platform::FileReplacement replacement;
        EXPECT_FALSE(replacement.begin(dir.file(name).c_str())) << name;
        EXPECT_EQ(replacement.failure(), Failure::cannot_create) << name;
    }
    EXPECT_EQ(dir.names(), (std::set<std::string>{"fifo", "folder"}));
}
