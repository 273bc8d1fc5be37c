// The SRAM size setting and the SRAM save: sizes, the default image name,
// the save through a temporary file and the absent SRAM page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/resource.h>

#include "platform/settings_file.h"
#include "host/sram.h"
#include "machine/memory.h"
#include "platform/file_replace.h"
#include "platform/profile.h"
#include "tests/support/console_capture.h"
#include "tests/support/permission_checks.h"

namespace {

class SramSave : public ::testing::Test {
protected:
    void SetUp() override {
        memory.free_all();
        sram.flags = 0;
    }
    void TearDown() override { memory.free_all(); }
    // Page $ED with a byte pattern over the whole 64 KB.
    void fill_sram_page() {
        ASSERT_EQ(memory.alloc_page(0xED), 1);
        for (uint32_t i = 0; i < page_size; ++i) memory.sram_page()[i] = static_cast<uint8_t>(i * 13 + (i >> 8));
    }
    std::string sram_bytes(uint32_t length) { return std::string(reinterpret_cast<char*>(memory.sram_page()), length); }
    std::string save() {
        ConsoleCapture capture;
        sram.save();
        return capture.text();
    }
    // Temporary files of a replace still in the folder.
    int leftovers() {
        const std::set<std::string> names = folder.names();
        return static_cast<int>(std::count_if(names.begin(), names.end(),
                                              [](const std::string& name) { return name.starts_with(".pexul-"); }));
    }
    // Rewrites a file without making a new one (the folder may be read-only).
    void folder_write_in_place(const std::string& name, const std::string& text) {
        std::ofstream(folder.file(name), std::ios::binary | std::ios::trunc) << text;
    }
    std::string image_name() {
        char name[300];
        platform::profile_string("memory", "00ed", "<none>", name, sizeof name, settings_file_path);
        return name;
    }

    WorkFolder folder;
};

TEST_F(SramSave, SizeFollowsTheLowByteOfSram64k) {
    struct Case {
        const char* setting;
        uint32_t size;
    } cases[] = {{"", 0x4000}, {"sram_64k=0\n", 0x4000}, {"sram_64k=1\n", 0x10000},
                 {"sram_64k=2\n", 0x4000}, {"sram_64k=257\n", 0x10000}};
    fill_sram_page();
    for (const Case& c : cases) {
        sram.flags = 0;
        folder.write("pexul.ini", std::string("[system]\n") + c.setting + "[memory]\n00ed=sram.ram\n");
        sram.load_settings();
        std::string expected = c.size == 0x10000 ? "SRAM Saving [64KB] sram.ram ...\n" : "SRAM Saving [16KB] sram.ram ...\n";
        EXPECT_EQ(save(), expected) << c.setting;
        EXPECT_EQ(folder.read("sram.ram"), sram_bytes(c.size)) << c.setting;
    }
    EXPECT_EQ(leftovers(), 0);
}

TEST_F(SramSave, WithoutAFileToCreateRecordsTheDefaultNameSilently) {
    fill_sram_page();
    for (const char* memory_section : {"", "00ed=\n", "00ed=nofolder\\sram.bin\n"}) {
        folder.write("pexul.ini", std::string("[system]\nsram_64k=0\n[memory]\n") + memory_section);
        EXPECT_EQ(save(), "") << memory_section;
        EXPECT_EQ(image_name(), "sram.ram") << memory_section;
        EXPECT_FALSE(folder.exists("sram.ram"));
        EXPECT_FALSE(folder.exists("nofolder"));
    }
}

TEST_F(SramSave, DefaultNameIsLoadedAndSavedOnTheNextRuns) {
    folder.write("pexul.ini", "[system]\n");
    EXPECT_EQ(save(), "");  // first run: no page $ED, no name
    {
        ConsoleCapture capture;
        memory.load_images();
        EXPECT_EQ(capture.text(), ".\n\n");
    }
    ASSERT_NE(memory.sram_page(), nullptr);
    memory.write_long(0x00ED0000, 0x53524D31);
    EXPECT_EQ(save(), "SRAM Saving [16KB] sram.ram ...\n");
    EXPECT_EQ(folder.read("sram.ram").size(), 0x4000u);
    {
        ConsoleCapture capture;
        memory.load_images();
        EXPECT_EQ(capture.text(), "00ED <= sram.ram\n\n\n");
    }
    EXPECT_EQ(memory.read_long(0x00ED0000), 0x53524D31u);
}

TEST_F(SramSave, SuccessfulSaveReplacesTheOldImage) {
    folder.write("pexul.ini", "[memory]\n00ed=sram.ram\n");
    folder.write("sram.ram", std::string(0x8000, 'o'));
    fill_sram_page();
    EXPECT_EQ(save(), "SRAM Saving [16KB] sram.ram ...\n");
    EXPECT_EQ(folder.read("sram.ram"), sram_bytes(0x4000));
    EXPECT_EQ(leftovers(), 0);
}

// The loader and the save take the name by one rule, so the save writes the
// file that the next start loads, and the next shutdown saves what was
// loaded.
TEST_F(SramSave, NameIsTakenAsTheLoaderTakesIt) {
    for (const char* value : {"sram.ram   ; battery backed", "\"sram.ram\"", "\"sram.ram\" ; quoted"}) {
        folder.write("pexul.ini", std::string("[memory]\n00ed=") + value + "\n");
        fill_sram_page();
        const std::string saved_bytes = sram_bytes(0x4000);
        EXPECT_EQ(save(), "SRAM Saving [16KB] sram.ram ...\n") << value;
        EXPECT_TRUE(folder.read("sram.ram") == saved_bytes) << value;
        for (int run = 0; run < 2; ++run) {
            ConsoleCapture capture;
            memory.load_images();
            EXPECT_EQ(capture.text(), "00ED <= sram.ram\n\n\n") << value;
            EXPECT_TRUE(sram_bytes(0x4000) == saved_bytes) << value;
            capture.clear();
            sram.save();
            EXPECT_TRUE(folder.read("sram.ram") == saved_bytes) << value;
        }
    }
}

// The temporary file has a name of its own: a stale "<name>.tmp" is
// another file, and a name of 253 characters (255 is the most a folder
// entry takes) is saved like any other.
TEST_F(SramSave, TemporaryNameDependsOnNothingOfTheTarget) {
    const std::string long_name(253, 'n');
    // A path longer than 259 characters is taken whole, not cut to another name.
    const std::string long_path = std::string(130, 'f') + "/" + std::string(133, 'n');
    std::filesystem::create_directory(folder.file(std::string(130, 'f')));
    for (const std::string& name : {std::string("sram.ram"), long_name, long_path}) {
        folder.write("pexul.ini", "[memory]\n00ed=" + name + "\n");
        const bool stale = name.size() + 4 <= 255;  // "<name>.tmp" can exist
        if (stale) folder.write(name + ".tmp", "someone else's file");
        fill_sram_page();
        EXPECT_EQ(save(), "SRAM Saving [16KB] " + name + " ...\n");
        EXPECT_TRUE(folder.read(name) == sram_bytes(0x4000));
        if (stale) {
            EXPECT_EQ(folder.read(name + ".tmp"), "someone else's file");
        }
        EXPECT_EQ(leftovers(), 0);
    }
}

TEST_F(SramSave, LinkStaysALinkAndItsFileGetsTheBytes) {
    std::filesystem::create_directory(folder.file("real"));
    folder.write("real/image.ram", "old image");
    folder.write("real/settings.ini", "[memory]\n00ed=sram.lnk\n");
    std::filesystem::create_symlink("real/image.ram", folder.file("sram.lnk"));
    std::filesystem::remove(folder.file("pexul.ini"));
    std::filesystem::create_symlink("real/settings.ini", folder.file("pexul.ini"));
    ::chmod(folder.file("real/image.ram").c_str(), 0640);
    fill_sram_page();
    EXPECT_EQ(save(), "SRAM Saving [16KB] sram.lnk ...\n");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("sram.lnk")));
    EXPECT_TRUE(folder.read("real/image.ram") == sram_bytes(0x4000));
    EXPECT_EQ(std::filesystem::status(folder.file("real/image.ram")).permissions(),
              std::filesystem::perms(0640));

    // The settings writer follows its link the same way.
    folder.write("real/settings.ini", "[memory]\n00ed=\n");
    EXPECT_EQ(save(), "");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("pexul.ini")));
    EXPECT_EQ(folder.read("real/settings.ini"), "[memory]\n00ed=sram.ram\n");
    EXPECT_EQ(leftovers(), 0);
}

// A folder, or a name longer than a folder entry can be, cannot be created:
// the reason is said and the default name recorded.
TEST_F(SramSave, NamesThatCannotBeCreated) {
    std::filesystem::create_directory(folder.file("adir"));
    const std::string overlong(300, 'n');
    struct Case { std::string name, line; } cases[] = {
        {"adir", "SRAM not saved: adir: Is a directory\n"},
        {overlong, "SRAM not saved: " + overlong + ": File name too long\n"},
    };
    fill_sram_page();
    for (const Case& c : cases) {
        folder.write("pexul.ini", "[memory]\n00ed=" + c.name + "\n");
        EXPECT_EQ(save(), c.line);
        EXPECT_EQ(image_name(), "sram.ram");
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("adir")));
    EXPECT_EQ(leftovers(), 0);
}

// An image that the user may not write is not replaced around its own
// permissions: it keeps its bytes and mode, and the default name is recorded.
TEST_F(SramSave, ImageTheUserMayNotWriteIsKept) {
    for (std::filesystem::perms mode : {std::filesystem::perms(0000), std::filesystem::perms(0444)}) {
        folder.write("pexul.ini", "[memory]\n00ed=old.ram\n");
        folder.write("old.ram", "old image");
        std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
        std::filesystem::permissions(folder.file("pexul.ini"), std::filesystem::perms(0666));
        std::filesystem::permissions(folder.file("old.ram"), mode);
        fill_sram_page();
        with_permission_checks([&] {
            EXPECT_EQ(save(), "SRAM not saved: old.ram: Permission denied\n");
            EXPECT_EQ(image_name(), "sram.ram");
        });
        EXPECT_EQ(std::filesystem::status(folder.file("old.ram")).permissions(), mode);
        std::filesystem::permissions(folder.file("old.ram"), std::filesystem::perms(0644));
        EXPECT_EQ(folder.read("old.ram"), "old image");
        EXPECT_EQ(leftovers(), 0);
    }
}

// A folder that takes no new file: a writable image is written in place, and
// a writable settings file gains its key in place.
TEST_F(SramSave, ReadOnlyFolderWritesInPlace) {
    folder.write("pexul.ini", "[memory]\n00ed=sram.ram\n");
    folder.write("sram.ram", "old image");
    std::filesystem::permissions(folder.file("pexul.ini"), std::filesystem::perms(0666));
    std::filesystem::permissions(folder.file("sram.ram"), std::filesystem::perms(0666));
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0555));
    fill_sram_page();
    const std::string saved_bytes = sram_bytes(0x4000);
    with_permission_checks([&] {
        EXPECT_EQ(save(), "SRAM Saving [16KB] sram.ram ...\n");
        EXPECT_TRUE(folder.read("sram.ram") == saved_bytes);
        folder_write_in_place("pexul.ini", "[system]\n");
        EXPECT_EQ(save(), "");
        EXPECT_EQ(folder.read("pexul.ini"), "[system]\n[memory]\n00ed=sram.ram\n");
    });
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0700));
    EXPECT_EQ(leftovers(), 0);
}

TEST_F(SramSave, OldImageSurvivesAShortWrite) {
    folder.write("pexul.ini", "[memory]\n00ed=sram.ram\n");
    folder.write("sram.ram", "old image");
    fill_sram_page();
    // A file size limit cuts the write of the 16 KB short.
    rlimit previous;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    limited.rlim_cur = 1000;
    auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::string text = save();
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_handler);
    EXPECT_EQ(text, "SRAM Saving [16KB] sram.ram ...\nSRAM not saved: sram.ram: write failed: File too large\n");
    EXPECT_EQ(folder.read("sram.ram"), "old image");
    EXPECT_EQ(leftovers(), 0);
}

// Which step of the replace failed decides what the save says: the image
// is kept unless the rename went through, after which only the folder's
// flush failed and the new image is in place.
TEST_F(SramSave, EachFailingStepIsSaidForWhatItLeaves) {
    struct Case {
        int (*sync)(int);
        int (*rename)(const char*, const char*);
        const char* said;
        bool saved;
    } cases[] = {
        {[](int) { return errno = EIO, -1; }, std::rename, "write failed: Input/output error", false},
        {platform::host_file_replace_calls.sync, [](const char*, const char*) { return errno = EBUSY, -1; },
         "cannot replace it: Device or resource busy", false},
        {[](int descriptor) {
             struct stat info;
             ::fstat(descriptor, &info);
             return S_ISDIR(info.st_mode) ? (errno = EIO, -1) : 0;
         },
         std::rename, "", true},
    };
    folder.write("pexul.ini", "[memory]\n00ed=sram.ram\n");
    fill_sram_page();
    for (const Case& c : cases) {
        folder.write("sram.ram", "old image");
        platform::file_replace_calls.sync = c.sync;
        platform::file_replace_calls.rename = c.rename;
        const std::string text = save();
        platform::file_replace_calls = platform::host_file_replace_calls;
        const std::string said = c.saved ? "SRAM saved, but sram.ram may not survive a crash: its folder was not "
                                           "flushed: Input/output error\n"
                                         : std::string("SRAM not saved: sram.ram: ") + c.said + "\n";
        EXPECT_EQ(text, "SRAM Saving [16KB] sram.ram ...\n" + said);
        EXPECT_EQ(folder.read("sram.ram"), c.saved ? sram_bytes(0x4000) : "old image") << said;
        EXPECT_EQ(leftovers(), 0) << said;
    }
}

TEST_F(SramSave, AbsentSramPageLeavesTheImageUntouched) {
    folder.write("pexul.ini", "[memory]\n00ed=sram.ram\n");
    folder.write("sram.ram", "old image");
    EXPECT_EQ(save(), "SRAM not saved: page $ED is not allocated, sram.ram left unchanged\n");
    EXPECT_EQ(folder.read("sram.ram"), "old image");
    EXPECT_EQ(leftovers(), 0);
}

}  // namespace
