// Fuzz target: the settings-file reader and writer. The input is a section
// name, a key and a value, each ended by a NUL byte, then the whole settings
// file (where the input ends early, the fields left are empty). Every key of
// the key table is read, then the key is written into the section. Checks:
// - The file afterwards is the one before with one change, and byte for
//   byte the same elsewhere: the key's line replaced by its own key name,
//   '=', the value and its own line end when a reader finds the key; else,
//   when the section has a header, the key, '=', the value and a line end
//   added at a line boundary; else the header "[section]" and that line
//   appended. A line end comes first where the file's last line has none.
//   Line ends are "\r\n" in a file that holds one, else "\n". This holds
//   whatever the three texts hold: a line end or '=' in them is written as
//   it is.
// - Where the names and the value are texts that a line of the format
//   holds (see holds_*), the key reads back as written and every other
//   entry reads as before: the section's entries with the key's entry
//   changed or one added at its end, and the [system] keys and the [memory]
//   and [load] entries as they were, where the section is another one.
//   (Entries are compared only for text files that leave the section buffer
//   room: a NUL byte or a cut section makes entries that no line has.)
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/harness.h"
#include "platform/profile.h"
#include "platform/settings_file.h"

namespace {

constexpr size_t section_size = 16384;
constexpr size_t version_name_size = 256;

bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A text that a line keeps as it is: on one line, with no blanks at its
// ends (a reader trims them).
bool holds_text(std::string_view text) {
    return text.find('\n') == std::string_view::npos && trim(text).size() == text.size();
}
bool holds_section(std::string_view name) { return holds_text(name) && name.find(']') == std::string_view::npos; }
bool holds_key(std::string_view key) {
    return holds_text(key) && key.find('=') == std::string_view::npos &&
           (key.empty() || (key[0] != '[' && key[0] != ';'));
}
bool holds_value(std::string_view value) {
    const bool quoted = value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0];
    return holds_text(value) && !quoted;
}

struct Section {
    std::vector<std::string> entries;
    size_t length = 0;
};

struct Settings {
    int interrupt_delay_step;
    int sram_64k;
    std::string version_name;
    Section system, memory, load, written;
};

Section read_section(const std::string& name) {
    std::vector<char> text(section_size);
    Section section;
    section.length = platform::profile_section(name.c_str(), text.data(), text.size(), settings_file_path);
    for (size_t at = 0; at < section.length && text[at]; at += section.entries.back().size() + 1)
        section.entries.emplace_back(text.data() + at);
    return section;
}

std::string read_string(const std::string& section, const std::string& key, const char* default_value,
                        size_t size) {
    std::vector<char> value(size);
    platform::profile_string(section.c_str(), key.c_str(), default_value, value.data(), value.size(),
                             settings_file_path);
    return value.data();
}

Settings read_every_key(const std::string& written_section) {
    return {
        platform::profile_int("system", "interrupt_delay_step", 256, settings_file_path),
        platform::profile_int("system", "sram_64k", 0, settings_file_path),
        read_string("system", "version_name", "", version_name_size),
        read_section("system"),
        read_section("memory"),
        read_section("load"),
        read_section(written_section),
    };
}

// The key of an entry as profile_section gives it ("key=value").
bool names_key(std::string_view entry, std::string_view key) {
    const size_t equals = entry.find('=');
    return equals != std::string_view::npos && same_name(entry.substr(0, equals), key);
}

// The section's entries as they must read after the write.
std::vector<std::string> with_value(std::vector<std::string> entries, const std::string& key,
                                    const std::string& value) {
    for (std::string& entry : entries) {
        if (names_key(entry, key)) {
            entry = entry.substr(0, entry.find('=') + 1) + value;
            return entries;
        }
    }
    entries.push_back(key + "=" + value);
    return entries;
}

// One line of the file: where it starts, where the next one starts, and its
// text without the '\n'.
struct Line {
    size_t start, next;
    std::string_view text;
};

std::vector<Line> lines_of(std::string_view file) {
    std::vector<Line> lines;
    for (size_t start = 0; start < file.size();) {
        const size_t newline = file.find('\n', start);
        const size_t end = newline == std::string_view::npos ? file.size() : newline;
        const size_t next = newline == std::string_view::npos ? file.size() : newline + 1;
        lines.push_back({start, next, file.substr(start, end - start)});
        start = next;
    }
    return lines;
}

// "[name]" and blanks around it; the name ends at the first ']'.
bool is_header_of(std::string_view line, std::string_view section) {
    line = trim(line);
    if (line.empty() || line[0] != '[') return false;
    line.remove_prefix(1);
    return same_name(trim(line.substr(0, line.find(']'))), section);
}

// The key of an entry line, blanks trimmed; empty for other lines.
std::string_view key_of(std::string_view line, bool& is_entry) {
    line = trim(line);
    const size_t equals = line.find('=');
    is_entry = !line.empty() && line[0] != '[' && line[0] != ';' && equals != std::string_view::npos;
    return is_entry ? trim(line.substr(0, equals)) : std::string_view();
}

// Compares the file after the write with the file before: whether it is
// the one before with `text` in place of its bytes [at, end).
class Change {
public:
    Change(std::string_view before, std::string_view after) : before_(before), after_(after) {
        while (prefix_ < before.size() && prefix_ < after.size() && before[prefix_] == after[prefix_]) ++prefix_;
        while (suffix_ < before.size() && suffix_ < after.size() &&
               before[before.size() - 1 - suffix_] == after[after.size() - 1 - suffix_])
            ++suffix_;
    }
    bool is(size_t at, size_t end, std::string_view text) const {
        return after_.size() == before_.size() - (end - at) + text.size() && at <= prefix_ &&
               before_.size() - end <= suffix_ && after_.substr(at, text.size()) == text;
    }

private:
    std::string_view before_, after_;
    size_t prefix_ = 0, suffix_ = 0;  // bytes the two files share at their ends
};

bool written_as_the_rules_say(std::string_view before, std::string_view after, const std::string& section,
                              const std::string& key, const std::string& value, bool key_found) {
    const Change change(before, after);
    const std::vector<Line> lines = lines_of(before);
    if (key_found) {
        for (const Line& line : lines) {
            bool is_entry = false;
            const std::string_view name = key_of(line.text, is_entry);
            if (!is_entry || !same_name(name, key)) continue;
            const bool ended = line.next > line.start + line.text.size();
            const char* line_end = !ended ? "" : line.text.ends_with('\r') ? "\r\n" : "\n";
            const std::string replacement = std::string(name) + "=" + value + line_end;
            if (change.is(line.start, line.next, replacement)) return true;
        }
        return false;
    }
    const std::string newline = before.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    const std::string end_first = !before.empty() && before.back() != '\n' ? newline : "";
    const std::string entry = key + "=" + value + newline;
    const bool has_header = std::any_of(lines.begin(), lines.end(),
                                        [&](const Line& line) { return is_header_of(line.text, section); });
    if (!has_header) return change.is(before.size(), before.size(), end_first + "[" + section + "]" + newline + entry);
    if (change.is(before.size(), before.size(), end_first + entry)) return true;
    return std::any_of(lines.begin(), lines.end(),
                       [&](const Line& line) { return change.is(line.start, line.start, entry); });
}

std::string read_settings_file() {
    std::ifstream in(settings_file_path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string take_field(const uint8_t*& data, const uint8_t* end) {
    const uint8_t* stop = std::find(data, end, 0);
    std::string field(data, stop);
    data = stop == end ? end : stop + 1;
    return field;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* at = data;
    const uint8_t* const end = data + size;
    const std::string section = take_field(at, end);
    const std::string key = take_field(at, end);
    const std::string value = take_field(at, end);
    const std::string file_before(at, end);

    fuzz::write_scratch_file("pexul.ini", file_before.data(), file_before.size());
    const Settings before = read_every_key(section);
    // A reader finds the key when the default does not show through.
    const size_t value_size = file_before.size() + 2;
    const bool key_found = read_string(section, key, "\1", value_size) == read_string(section, key, "\2", value_size);
    fuzz::require(platform::write_profile_string(section.c_str(), key.c_str(), value.c_str(), settings_file_path),
                  "the key is written");
    const std::string file_after = read_settings_file();
    fuzz::require(written_as_the_rules_say(file_before, file_after, section, key, value, key_found),
                  "the file changes only in the key's line");

    if (holds_section(section) && holds_key(key) && holds_value(value)) {
        const Settings after = read_every_key(section);
        fuzz::require(read_string(section, key, "", value.size() + 1) == value, "the key reads back as written");
        const bool text = file_before.find('\0') == std::string::npos;
        const auto room_for = [&](const Section& s) {
            return s.length + key.size() + value.size() + 4 < section_size;
        };
        if (text && room_for(before.written))
            fuzz::require(after.written.entries == with_value(before.written.entries, key, value),
                          "the section changes only in the key's entry");
        const auto unchanged = [&](const char* name, const Section& a, const Section& b) {
            if (!same_name(name, section) && text && room_for(a))
                fuzz::require(a.entries == b.entries, "the other sections read as before");
        };
        unchanged("system", before.system, after.system);
        unchanged("memory", before.memory, after.memory);
        unchanged("load", before.load, after.load);
        if (!same_name("system", section))
            fuzz::require(after.interrupt_delay_step == before.interrupt_delay_step &&
                              after.sram_64k == before.sram_64k && after.version_name == before.version_name,
                          "the [system] keys read as before");
    }
    fuzz::clear_scratch_folder();
    return 0;
}
