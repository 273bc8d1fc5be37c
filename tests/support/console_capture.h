// Test helpers for the console channel and for files in a scratch folder.
//
//   ConsoleCapture cap;             // standard output becomes a scratch file
//   console.print("x=%d\n", 1);
//   EXPECT_EQ(cap.text(), "x=1\n");
//
// While a capture lives, the process's standard output handle is the capture
// file and the console writes there, so wr/we work as usual: we returns to the
// capture. ConsoleInput feeds text as standard input to read_console_line.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "platform/console_io.h"

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const;
    void write(const std::string& name, const std::string& contents) const;
    // The file's contents; empty when it cannot be read.
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // The names of the entries in the folder.
    std::set<std::string> names() const;

private:
    std::string path_;
};

// A scratch folder as the work folder (set_work_directory): the settings file
// is its pexul.ini and it is the current directory until the object goes.
class WorkFolder : public TempFolder {
public:
    WorkFolder();
    ~WorkFolder();

private:
    std::filesystem::path saved_;
};

// Reads a whole file; empty when it cannot be read.
std::string read_whole_file(const std::string& path);

class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    // Everything written to standard output since the capture began (or the
    // last clear()).
    std::string text() const;
    void clear();

private:
    TempFolder folder_;
    platform::Handle file_ = platform::no_handle;
    platform::Handle previous_ = platform::no_handle;
};

class ConsoleInput {
public:
    explicit ConsoleInput(const std::string& text);
    ~ConsoleInput();
    ConsoleInput(const ConsoleInput&) = delete;
    ConsoleInput& operator=(const ConsoleInput&) = delete;

private:
    TempFolder folder_;
    platform::Handle file_ = platform::no_handle;
    platform::Handle previous_ = platform::no_handle;
};
