/*
 * Exercises the settings-file functions in platform:: against real files in a scratch folder. A
 * test writes the starting text with given(), passes the file's path to a read or write call, then
 * compares the returned value, the buffer or the whole file text byte for byte. The read tests pin
 * down matching, defaults and buffer limits; the write tests pin down which bytes of an existing
 * file may change.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "tests/support/console_capture.h"

namespace {

class Profile : public ::testing::Test {
protected:
    // Must stay declared before ini, whose initializer calls dir.file(); members are initialized
    // in declaration order.
    TempFolder dir;
    std::string ini = dir.file("pexul.ini");

    void given(const std::string& text) { dir.write("pexul.ini", text); }
    std::string file() const { return dir.read("pexul.ini"); }

    // Splits the NUL-separated entries into strings. The buffer starts filled with 'x', so the
    // check at out[length] passes only if the call itself wrote the final NUL. Each step skips the
    // entry just added plus its NUL.
    std::vector<std::string> section(const char* name, size_t out_size = 16384) {
        std::vector<char> out(out_size, 'x');
        size_t length = platform::profile_section(name, out.data(), out.size(), ini.c_str());
        EXPECT_EQ(out[length], '\0');
        std::vector<std::string> entries;
        for (size_t at = 0; at < length; at += entries.back().size() + 1) entries.emplace_back(&out[at]);
        return entries;
    }
};

}  // namespace

TEST_F(Profile, IntegersReadAsTheProfileReaderDoes) {
    given("; settings\n"
          "[System]\n"
          "  Interrupt_Delay_Step = 12abc\n"
          "neg=-5\nplus=+7\nalpha=abc\nblank=\nspaced =   42  \nhex=0x10\nsplit=- 5\n"
          "[other]\nneg=1\n");
    struct Case { const char* key; int expected; };
    // Digits are read up to the first other character: 12abc gives 12, 0x10 gives 0. A value
    // without leading digits is 0, but a blank one gives the default 99, like a missing key.
    const Case cases[] = {
        {"interrupt_delay_step", 12}, {"NEG", -5}, {"plus", 7}, {"alpha", 0},
        {"blank", 99},  {"spaced", 42}, {"hex", 0}, {"split", 0}, {"missing", 99},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::profile_int("system", c.key, 99, ini.c_str()), c.expected) << c.key;
    EXPECT_EQ(platform::profile_int("nosection", "neg", 256, ini.c_str()), 256);
    EXPECT_EQ(platform::profile_int("system", "neg", 256, dir.file("none.ini").c_str()), 256);
}

// In a Turkish locale too, which a desktop run takes from the environment.
TEST_F(Profile, NamesMatchWithoutCaseInAnyLocale) {
    // Copied into a string because a later setlocale call may overwrite the text the pointer
    // refers to.
    const std::string kept = std::setlocale(LC_CTYPE, nullptr);
    if (std::setlocale(LC_CTYPE, "tr_TR.UTF-8") == nullptr) GTEST_SKIP() << "no tr_TR.UTF-8 locale here";
    given("[SYSTEM]\nINTERRUPT_DELAY_STEP=12\n");
    const int found = platform::profile_int("system", "interrupt_delay_step", 99, ini.c_str());
    // Restored before the check, so that the locale does not carry over into later tests.
    std::setlocale(LC_CTYPE, kept.c_str());
    EXPECT_EQ(found, 12);
}

TEST_F(Profile, StringsWithDefaultAndLimit) {
    given("[system]\r\nversion_name = \"My X68k\" \r\nplain=abcdef\r\nempty=\r\n");
    char out[8];
    // The quotes and the blank after them are dropped; the 7 characters and the NUL just fill the
    // 8 bytes.
    EXPECT_EQ(platform::profile_string("SYSTEM", "version_name", "", out, sizeof out, ini.c_str()), 7u);
    EXPECT_STREQ(out, "My X68k");
    EXPECT_EQ(platform::profile_string("system", "plain", "", out, 4, ini.c_str()), 3u);
    EXPECT_STREQ(out, "abc");
    // A key present with no value yields the empty string, not the default, unlike profile_int.
    EXPECT_EQ(platform::profile_string("system", "empty", "dflt", out, sizeof out, ini.c_str()), 0u);
    EXPECT_STREQ(out, "");
    // The default is cut to the buffer too: 9 characters become 7.
    EXPECT_EQ(platform::profile_string("system", "gone", "default!!", out, sizeof out, ini.c_str()), 7u);
    EXPECT_STREQ(out, "default");
    EXPECT_EQ(platform::profile_string("memory", "00ed", "", out, sizeof out,
                                       dir.file("none.ini").c_str()), 0u);
    EXPECT_STREQ(out, "");
}

TEST_F(Profile, SectionEntriesInFileOrder) {
    given("[load]\nff=x\n[Memory]\n00fc = cgrom.dat\n; a comment\n\n00FF=iplrom.dat\n"
          "00ed=sram.ram\n[memory]\n0000=later.dat\n");
    // Only the first of two sections with the same name is read, so 0000 is absent. Keys keep
    // their case.
    EXPECT_EQ(section("memory"),
              (std::vector<std::string>{"00fc=cgrom.dat", "00FF=iplrom.dat", "00ed=sram.ram"}));
    EXPECT_TRUE(section("nothing").empty());
    // Two entries and the final NUL need 32 bytes; one byte less drops the
    // second entry whole rather than cutting it.
    EXPECT_EQ(section("memory", 31), (std::vector<std::string>{"00fc=cgrom.dat"}));
    // 14 + 1 for the first entry, 15 + 1 for the second, and 1 for the final NUL.
    EXPECT_EQ(section("memory", 32),
              (std::vector<std::string>{"00fc=cgrom.dat", "00FF=iplrom.dat"}));
}

TEST_F(Profile, WriteCreatesTheFile) {
    EXPECT_TRUE(platform::write_profile_string("memory", "00ed", "sram.ram", ini.c_str()));
    EXPECT_EQ(file(), "[memory]\n00ed=sram.ram\n");
}

TEST_F(Profile, WriteReplacesOnlyTheValue) {
    given("; my settings\n[system]\nsram_64k=1\n\n[MEMORY]\n00ff=ipl.dat ; rom\n  00ED = old.ram\n"
          "00fc=cg.dat\n");
    EXPECT_TRUE(platform::write_profile_string("memory", "00ed", "sram.ram", ini.c_str()));
    // The replaced line loses its indent and the blanks around = but keeps the file's spelling
    // 00ED.
    EXPECT_EQ(file(), "; my settings\n[system]\nsram_64k=1\n\n[MEMORY]\n00ff=ipl.dat ; rom\n"
                      "00ED=sram.ram\n00fc=cg.dat\n");
    EXPECT_FALSE(dir.exists("pexul.ini.tmp"));
}

TEST_F(Profile, WriteAddsKeyToSectionOrNewSection) {
    given("[memory]\n00ff=ipl.dat\n\n[system]\nsram_64k=0");
    EXPECT_TRUE(platform::write_profile_string("Memory", "00ed", "sram.ram", ini.c_str()));
    EXPECT_TRUE(platform::write_profile_string("system", "version_name", "v1", ini.c_str()));
    EXPECT_TRUE(platform::write_profile_string("load", "00010000", "data.bin", ini.c_str()));
    // The new key goes before the blank line that ends its section, and the unterminated last line
    // gets its newline before anything is appended.
    EXPECT_EQ(file(), "[memory]\n00ff=ipl.dat\n00ed=sram.ram\n\n[system]\nsram_64k=0\n"
                      "version_name=v1\n[load]\n00010000=data.bin\n");
}

TEST_F(Profile, WriteKeepsCrLfLines) {
    given("[memory]\r\n00ed=old\r\n");
    EXPECT_TRUE(platform::write_profile_string("memory", "00ed", "new", ini.c_str()));
    EXPECT_TRUE(platform::write_profile_string("memory", "00ff", "ipl", ini.c_str()));
    // The added line takes the file's CR LF ending as well.
    EXPECT_EQ(file(), "[memory]\r\n00ed=new\r\n00ff=ipl\r\n");
}

TEST_F(Profile, WriteThatCannotSucceedLeavesNoTrace) {
    std::string nowhere = dir.file("missing/pexul.ini");
    EXPECT_FALSE(platform::write_profile_string("memory", "00ed", "sram.ram", nowhere.c_str()));
    // An existing file that cannot be read is not replaced by a new one.
    std::string folder_as_file = dir.path();
    EXPECT_FALSE(platform::write_profile_string("memory", "00ed", "x", folder_as_file.c_str()));
}
