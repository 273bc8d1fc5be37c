// The SRAM size setting and the SRAM save: sizes, the default image name,
// the save through a temporary file and the absent SRAM page.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>

#include "platform/settings_file.h"
#include "host/sram.h"
#include "machine/memory.h"
#include "platform/profile.h"
#include "tests/support/console_capture.h"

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
    EXPECT_FALSE(folder.exists("sram.ram.tmp"));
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
    EXPECT_FALSE(folder.exists("sram.ram.tmp"));
}

// The loader takes the image name up to its first blank; the save must write
// the file that the next start loads.
TEST_F(SramSave, NameEndsAtItsFirstBlankAsTheLoaderTakesIt) {
    folder.write("pexul.ini", "[memory]\n00ed=sram.ram   ; battery backed\n");
    fill_sram_page();
    const std::string saved_bytes = sram_bytes(0x4000);
    EXPECT_EQ(save(), "SRAM Saving [16KB] sram.ram ...\n");
    EXPECT_TRUE(folder.read("sram.ram") == saved_bytes);
    {
        ConsoleCapture capture;
        memory.load_images();
        EXPECT_EQ(capture.text(), "00ED <= sram.ram\n\n\n");
    }
    EXPECT_TRUE(sram_bytes(0x4000) == saved_bytes);
}

TEST_F(SramSave, OldImageSurvivesWhenTheTemporaryFileCannotBeCreated) {
    folder.write("pexul.ini", "[memory]\n00ed=sram.ram\n");
    folder.write("sram.ram", "old image");
    std::filesystem::create_directory(folder.file("sram.ram.tmp"));
    fill_sram_page();
    EXPECT_EQ(save(), "SRAM not saved: cannot create sram.ram.tmp\n");
    EXPECT_EQ(folder.read("sram.ram"), "old image");
    EXPECT_EQ(image_name(), "sram.ram");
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
    EXPECT_EQ(text, "SRAM Saving [16KB] sram.ram ...\nSRAM not saved: write failed sram.ram\n");
    EXPECT_EQ(folder.read("sram.ram"), "old image");
    EXPECT_FALSE(folder.exists("sram.ram.tmp"));
}

TEST_F(SramSave, AbsentSramPageLeavesTheImageUntouched) {
    folder.write("pexul.ini", "[memory]\n00ed=sram.ram\n");
    folder.write("sram.ram", "old image");
    EXPECT_EQ(save(), "SRAM not saved: page $ED is not allocated, sram.ram left unchanged\n");
    EXPECT_EQ(folder.read("sram.ram"), "old image");
    EXPECT_FALSE(folder.exists("sram.ram.tmp"));
}

}  // namespace
