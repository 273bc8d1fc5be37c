// The built program from the outside: a scratch folder holding a copy of it,
// where the test writes the settings file and images, and a run of that copy
// with its standard input a pipe that the test writes, its standard output in
// stdout.txt and its errors in stderr.txt there.
//
//   ProgramFolder folder;
//   folder.write("pexul.ini", "[memory]\n0000=image.bin\n");
//   ProgramRun run(folder);
//   ASSERT_TRUE(run.wait_for("M68K>"));
//   run.command("bs 1000");          // a line, then the prompt after it
//   EXPECT_EQ(run.finish(), 0);      // end of input; the exit code
#pragma once

#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

#include "tests/support/console_capture.h"

// An image for page 0: reset vectors, then at $400 a loop without end,
// BRA.S to itself.
std::string looping_image();

// A scratch folder with a copy of the built program in it, as "pexul".
class ProgramFolder : public TempFolder {
public:
    ProgramFolder();
};

class ProgramRun {
public:
    // unread_pipe: standard output is a pipe whose reading end is already
    // closed, so every write to it fails.
    enum class Output { file, unread_pipe };
    // closed: the program starts with standard input closed (as "<&-" does).
    enum class Input { pipe, closed };

    // A limit the program starts under: the soft value of a setrlimit resource.
    struct Limit {
        int resource;
        rlim_t value;
    };

    // program: another copy to run than the folder's own "pexul";
    // environment: the program's whole environment ("NAME=value" each),
    // none given: the test's own.
    explicit ProgramRun(const ProgramFolder& folder, Output output = Output::file, Input input = Input::pipe,
                        const std::string& program = "", const std::vector<Limit>& limits = {},
                        const std::optional<std::vector<std::string>>& environment = std::nullopt);
    // Kills the program if it still runs.
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Writes the text to the program's input as it stands; a program that
    // has ended makes it a short write.
    void write(const std::string& text);
    void send(const std::string& line) { write(line + "\n"); }
    // Waits up to 20 s until the output, from where the last wait ended,
    // holds the text.
    bool wait_for(const std::string& text);
    // Sends the line and waits for the prompt that follows its command.
    void command(const std::string& line);
    // Ends the input, as at the end of a piped script, and waits up to 30 s
    // for the program to end; kills it after that. The exit code, or -1.
    int finish();
    // The same wait with the input left open, for a program ended otherwise.
    int wait_for_exit();
    void signal(int number);
    pid_t pid() const { return child_; }

    std::string output() const { return read_whole_file(output_file_); }
    std::string errors() const { return read_whole_file(error_file_); }

private:
    std::string output_file_;
    std::string error_file_;
    pid_t child_ = -1;
    int input_ = -1;
    size_t seen_ = 0;
    int exit_code_ = -1;
};
