// The program folder and the settings-file path, and the one rule by which
// the settings file's values give file names.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/profile.h"
#include "platform/settings_file.h"
#include "tests/support/console_capture.h"

namespace {

// Runs set_work_directory and puts the current directory back afterwards.
class WorkDirectory : public ::testing::Test {
protected:
    std::filesystem::path saved = std::filesystem::current_path();
    ~WorkDirectory() override { std::filesystem::current_path(saved); }
};

}  // namespace

// Folder names that a command line would have to quote or escape are taken
// as they stand, and so is a path longer than 259 characters.
TEST_F(WorkDirectory, FolderOfTheProgramPathAsItStands) {
    TempFolder dir;
    const std::string long_name = std::string(120, 'l') + "/" + std::string(120, 'm') + "/" + std::string(70, 'n');
    for (const std::string& name : {std::string("a \"quoted\" folder"), std::string("back\\slash"),
                                    std::string("blank and\ttab"), long_name}) {
        std::filesystem::create_directories(dir.file(name));
        dir.write(name + "/pexul.ini", "[system]\nsram_64k=7\n");
        set_work_directory((dir.file(name) + "/pexul").c_str());
        EXPECT_EQ(std::string(settings_file_path), dir.file(name) + "/pexul.ini") << name;
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir.file(name))) << name;
        EXPECT_EQ(platform::profile_int("system", "sram_64k", 0, settings_file_path), 7) << name;
        EXPECT_TRUE(platform::write_profile_string("memory", "00ed", "sram.ram", settings_file_path)) << name;
        EXPECT_EQ(dir.read(name + "/pexul.ini"), "[system]\nsram_64k=7\n[memory]\n00ed=sram.ram\n") << name;
    }
    EXPECT_FALSE(dir.exists("pexul.ini"));
}

TEST_F(WorkDirectory, RootAndBareNames) {
    set_work_directory("/pexul");
    EXPECT_STREQ(settings_file_path, "/pexul.ini");
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path("/"));
    std::filesystem::current_path(saved);
    set_work_directory("pexul");
    EXPECT_STREQ(settings_file_path, "pexul.ini");
    EXPECT_EQ(std::filesystem::current_path(), saved);
}

TEST(SettingsFileName, OneRuleForEveryReader) {
    struct Case { const char* value; const char* name; };
    const Case cases[] = {
        {"s.ram", "s.ram"},           {"\"s.ram\"", "s.ram"},        {"'s.ram'", "s.ram"},
        {"  s.ram ; note", "s.ram"},  {"\"s.ram\" ; note", "s.ram"}, {"\"two words\"", "two"},
        {"dir\\s.ram", "dir\\s.ram"}, {"", ""},                      {"\"\"", ""},
    };
    for (const Case& c : cases) {
        char value[64];
        std::strcpy(value, c.value);
        EXPECT_STREQ(take_file_name(value), c.name) << c.value;
    }
}
