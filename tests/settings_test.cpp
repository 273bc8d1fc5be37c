#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/settings_file.h"
#include "platform/profile.h"
#include "tests/support/console_capture.h"

namespace {

// Runs set_work_directory and puts the current directory back afterwards.
class WorkDirectory : public ::testing::Test {
protected:
    std::filesystem::path saved = std::filesystem::current_path();
    ~WorkDirectory() override { std::filesystem::current_path(saved); }
};

}  // namespace

TEST_F(WorkDirectory, FolderOfTheQuotedProgramPath) {
    struct Case { const char* command_line; const char* settings_path; };
    const Case cases[] = {
        {"\"C:\\emu\\app.exe\" -x", "C:\\emu\\pexul.ini"},
        {"\"C:\\emu\\app.exe\"", "C:\\emu\\pexul.ini"},
        {"\"C:\\app.exe\" \"D:\\other\\x\"", "C:\\pexul.ini"},
        {"\"C:\\my emu/bin\\app.exe\"", "C:\\my emu/bin\\pexul.ini"},
        {"\"app.exe\" -x", "pexul.ini"},
    };
    for (const Case& c : cases) {
        set_work_directory(c.command_line);
        EXPECT_STREQ(settings_file_path, c.settings_path) << c.command_line;
    }
    EXPECT_EQ(std::filesystem::current_path(), saved);
}

TEST_F(WorkDirectory, HostPathBecomesTheCurrentDirectory) {
    TempFolder dir;
    std::filesystem::create_directory(dir.file("bin"));
    dir.write("bin/pexul.ini", "[system]\nsram_64k=1\n");
    std::string command = "\"" + dir.file("bin") + "/pexul\" -x \"/elsewhere/y\"";

    set_work_directory(command.c_str());
    EXPECT_EQ(std::string(settings_file_path), dir.file("bin") + "\\pexul.ini");
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.file("bin")));
    EXPECT_EQ(platform::profile_int("system", "sram_64k", 0, settings_file_path), 1);
    EXPECT_EQ(platform::profile_int("system", "sram_64k", 0, "pexul.ini"), 1);
}

TEST_F(WorkDirectory, OverlongCommandLineStaysInBounds) {
    std::string command = "\"/" + std::string(400, 'd') + "/app\"";
    set_work_directory(command.c_str());
    EXPECT_LT(std::string(settings_file_path).size(), settings_path_size);
}
