#include <gtest/gtest.h>

#include <dirent.h>
#include <string>

#include "platform/console.h"
#include "tests/support/console_capture.h"

namespace {

// The count includes the directory's own descriptor and the entries for . and .., so only the
// difference between two calls means anything. It is 0 if the directory can't be opened.
int open_descriptors() {
    int count = 0;
    DIR* dir = ::opendir("/proc/self/fd");
    while (dir != nullptr && ::readdir(dir) != nullptr) ++count;
    if (dir != nullptr) ::closedir(dir);
    return count;
}

}  // namespace

TEST(Console, OpenTakesTheStandardHandles) {
    ConsoleCapture cap;
    EXPECT_EQ(console.output_handle(), platform::std_output_handle());
    EXPECT_EQ(console.input_handle(), platform::std_input_handle());
}

TEST(Console, PrintFormatsAndWritesEachPiece) {
    ConsoleCapture cap;
    console.print("M68K>");
    console.print("%08lX %s\n", 0xFC0000ul, "MOVE.W");
    console.print("%d%%\n", 50);
    EXPECT_EQ(cap.text(), "M68K>00FC0000 MOVE.W\n50%\n");
}

TEST(Console, LongMessagesWholeUpToTheBufferSize) {
    ConsoleCapture cap;
    const std::string help(1200, 'h');
    console.print("%s", help.c_str());
    EXPECT_EQ(cap.text(), help);

    cap.clear();
    // One formatted message is cut to the buffer size less one, which leaves room for the
    // terminator.
    const std::string overlong(line_buffer_size + 100, 'o');
    console.print("%s", overlong.c_str());
    EXPECT_EQ(cap.text(), std::string(line_buffer_size - 1, 'o'));
}

TEST(Console, EndWithoutRedirectKeepsTheConsole) {
    ConsoleCapture cap;
    console.end_redirect();
    console.print("still here\n");
    EXPECT_EQ(cap.text(), "still here\n");
}

TEST(Console, SecondRedirectSwitchesFilesAndClosesTheFirst) {
    TempFolder dir;
    ConsoleCapture cap;
    // Taken after the capture is set up, so that the descriptors it holds don't count as redirect
    // files.
    const int before = open_descriptors();
    console.print("before\n");
    console.redirect(dir.file("a").c_str());
    console.print("into a\n");
    console.print("M68K>");
    console.redirect(dir.file("b").c_str());
    console.print("into b\n");
    // One extra descriptor, not two: opening b must have closed a.
    EXPECT_EQ(open_descriptors(), before + 1);
    console.end_redirect();
    EXPECT_EQ(open_descriptors(), before);
    console.print("after\n");

    EXPECT_EQ(dir.read("a"), "into a\nM68K>");
    EXPECT_EQ(dir.read("b"), "into b\n");
    EXPECT_EQ(cap.text(), "before\nafter\n");
}

TEST(Console, RedirectTruncatesAnExistingFile) {
    TempFolder dir;
    dir.write("log", "old text that must go");
    ConsoleCapture cap;
    console.redirect(dir.file("log").c_str());
    console.print("new\n");
    console.end_redirect();
    EXPECT_EQ(dir.read("log"), "new\n");
    EXPECT_EQ(cap.text(), "");
}

TEST(Console, RedirectThatCannotBeCreatedReportsOnTheCurrentOutput) {
    TempFolder dir;
    ConsoleCapture cap;
    console.redirect("");
    console.redirect(dir.file("missing/folder/x").c_str());
    console.print("on console\n");
    EXPECT_EQ(cap.text(), "may be invalid filename\nmay be invalid filename\non console\n");

    cap.clear();
    console.redirect(dir.file("a").c_str());
    // A folder can't be opened for writing. The failed switch must leave a open, so the message
    // and the next line both go there.
    console.redirect(dir.path().c_str());
    console.print("still a\n");
    console.end_redirect();
    EXPECT_EQ(dir.read("a"), "may be invalid filename\nstill a\n");
    EXPECT_EQ(cap.text(), "");
}

TEST(Console, CollectKeepsMessagesUpToItsCapacityThenDropsThem) {
    TempFolder dir;
    ConsoleCapture cap;
    console.redirect(dir.file("log").c_str());
    char buffer[8];
    console.collect(buffer, sizeof buffer);
    console.print("M68K>");
    console.print("%02X %02X ", 0x12, 0x34);
    console.print("dropped\n");
    EXPECT_EQ(console.collected(), sizeof buffer);
    EXPECT_EQ(std::string(buffer, sizeof buffer), "M68K>12 ");

    console.collect(buffer, 0);
    console.print("dropped too\n");
    EXPECT_EQ(console.collected(), 0u);

    console.collect(nullptr, 0);
    console.print("to the file\n");
    console.end_redirect();
    console.print("to the console\n");
    EXPECT_EQ(dir.read("log"), "to the file\n");
    EXPECT_EQ(cap.text(), "to the console\n");
}
