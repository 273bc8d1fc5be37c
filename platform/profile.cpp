/*
 * Reads and rewrites one INI file, keeping no state between calls, so a new lookup loads the file
 * again. The readers split the text into lines, classify each one and stop at the end of the first
 * section that matches. Writing uses the same search to get byte offsets, splices one line into a
 * copy of the text and hands the result over to replace the file. Names and values found are views
 * into the loaded text, so that string must stay alive and unchanged while they are used.
 */
#include "platform/profile.h"

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/file_replace.h"
#include "platform/files.h"

namespace platform {

namespace {

// One line of the file, by the profile rules: blanks around names and values
// do not count; ';' starts a comment line.
struct ProfileLine {
    enum Kind { other, section, entry } kind = other;
    std::string_view name;   // section name, or the key
    std::string_view value;  // entry value
    std::string_view text;   // the trimmed line
};

std::string_view trim(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// Case folds in ASCII alone: a desktop run takes its locale from the
// environment, and a Turkish one has no lower case of 'I' for the C library.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

// The first '=' splits an entry, so "a = b=c" gives the name a and the value b=c. Blank lines,
// comments and lines without '=' stay of kind other, with text set so that callers can tell them
// apart.
ProfileLine parse_line(std::string_view raw) {
    ProfileLine line;
    line.text = trim(raw);
    if (line.text.empty() || line.text[0] == ';') return line;
    if (line.text[0] == '[') {
        std::string_view name = line.text.substr(1);
        line.kind = ProfileLine::section;
        // Without a ']' the rest of the line is the name; whatever follows a ']' is ignored.
        line.name = trim(name.substr(0, name.find(']')));
        return line;
    }
    size_t equals = line.text.find('=');
    if (equals == std::string_view::npos) return line;
    line.kind = ProfileLine::entry;
    line.name = trim(line.text.substr(0, equals));
    line.value = trim(line.text.substr(equals + 1));
    return line;
}

// Walks the lines of the file text; each call gets the line (without its
// line end), where it starts, and where the next one starts.
template <class Visit>
void for_each_line(std::string_view text, Visit visit) {
    // A '\r' before the newline stays in the line and is trimmed off by parse_line. Text ending in
    // a newline yields no extra empty line after it.
    size_t start = 0;
    while (start < text.size()) {
        size_t newline = text.find('\n', start);
        size_t next = newline == std::string_view::npos ? text.size() : newline + 1;
        size_t end = newline == std::string_view::npos ? text.size() : newline;
        if (!visit(text.substr(start, end - start), start, next)) return;
        start = next;
    }
}

// Where a section and a key stand in the file text. Only the first section
// of a name counts.
struct Place {
    bool section_found = false;
    bool key_found = false;
    size_t key_start = 0, key_next = 0;  // the key's line
    std::string_view key_name, value;
    size_t section_end = 0;  // just past the section's last non-blank line
};

// The walk goes on past a found key to the section's end, so section_end is complete either way.
// The first of repeated keys counts, and a null key looks for the section alone.
Place find(std::string_view text, const char* section, const char* key) {
    Place place;
    bool inside = false;
    for_each_line(text, [&](std::string_view raw, size_t start, size_t next) {
        ProfileLine line = parse_line(raw);
        if (line.kind == ProfileLine::section) {
            // The next header ends the section, even one that repeats its name.
            if (inside) return false;
            inside = same_name(line.name, section);
            if (inside) {
                place.section_found = true;
                place.section_end = next;
            }
            return true;
        }
        if (!inside) return true;
        // With the lines [a], x=1, a blank one and [b], each ended by a single newline, this stops
        // at 8: a new key lands right after x=1 and the blank line still separates the sections.
        if (!line.text.empty()) place.section_end = next;
        if (line.kind == ProfileLine::entry && key != nullptr && !place.key_found &&
            same_name(line.name, key)) {
            place.key_found = true;
            place.key_start = start;
            place.key_next = next;
            place.key_name = line.name;
            place.value = line.value;
        }
        return true;
    });
    return place;
}

// Missing is kept apart from failed because a writer may start a new file for the first, but must
// not replace a file it could not read.
enum class Load { read, missing, failed };

Load load_file(const char* path, std::string& text) {
    text.clear();
    File file;
    if (!file.open_read_host(path)) return host_path_exists(path) ? Load::failed : Load::missing;
    int64_t size = file.size();
    if (size < 0) return Load::failed;
    text.resize(static_cast<size_t>(size));
    // A short read is a failure, so that part of a file is not taken for the whole.
    if (file.read(text.data(), text.size()) != size) return Load::failed;
    return Load::read;
}

// With an out_size of 5, hello is cut to hell plus the NUL and 4 is returned. With an out_size of
// 0 nothing is written, not even the NUL.
size_t copy_out(std::string_view text, char* out, size_t out_size) {
    if (out_size == 0) return 0;
    size_t length = text.size() < out_size ? text.size() : out_size - 1;
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
    return length;
}

// Takes off one matching pair; a lone quote or a mismatched pair stays part of the value.
std::string_view unquote(std::string_view value) {
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

// A folder that could not be flushed after the rename still holds the new text.
bool replace_file(const char* path, std::string_view text) {
    FileReplacement replacement;
    return replacement.begin(path) && (replacement.commit(text.data(), text.size()) ||
                                       replacement.failure() == FileReplacement::Failure::folder_sync);
}

}  // namespace

// A missing key and an empty value both give the default, as the lookup returns length 0 for them;
// a value such as abc gives 0 instead.
int profile_int(const char* section, const char* key, int default_value, const char* path) {
    char value[64];
    if (profile_string(section, key, "", value, sizeof value, path) == 0) return default_value;
    const char* p = value;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // Unsigned, because too many digits then wrap instead of overflowing an int, which is
    // undefined. For -5 the digits give 5, and 0u - 5 converts back to -5.
    unsigned result = 0;
    while (*p >= '0' && *p <= '9') result = result * 10 + static_cast<unsigned>(*p++ - '0');
    return static_cast<int>(negative ? 0u - result : result);
}

size_t profile_string(const char* section, const char* key, const char* default_value,
                      char* out, size_t out_size, const char* path) {
    std::string text;
    Place place;
    if (load_file(path, text) == Load::read) place = find(text, section, key);
    // A key with an empty value counts as found and gives an empty string, not the default.
    if (place.key_found) return copy_out(unquote(place.value), out, out_size);
    return copy_out(default_value != nullptr ? default_value : "", out, out_size);
}

size_t profile_section(const char* section, char* out, size_t out_size, const char* path) {
    if (out_size == 0) return 0;
    size_t length = 0;
    out[0] = '\0';
    std::string text;
    if (load_file(path, text) != Load::read) return 0;
    bool inside = false;
    // Whole entries only: a cut entry would read as a different one.
    for_each_line(text, [&](std::string_view raw, size_t, size_t) {
        ProfileLine line = parse_line(raw);
        if (line.kind == ProfileLine::section) {
            if (inside) return false;
            inside = same_name(line.name, section);
            return true;
        }
        if (!inside || line.text.empty() || line.text[0] == ';') return true;
        // Rebuilt from the trimmed parts, so blanks around '=' go, but quotes stay, unlike in
        // profile_string.
        std::string entry = line.kind == ProfileLine::entry
                                ? std::string(line.name) + "=" + std::string(line.value)
                                : std::string(line.text);
        // The 2 covers the entry's own NUL and the final one: a=1 needs 3 + 2 = 5 bytes of an
        // empty buffer. The first entry that does not fit ends the list, even if a shorter one
        // follows.
        if (length + entry.size() + 2 > out_size) return false;
        std::memcpy(out + length, entry.c_str(), entry.size() + 1);
        length += entry.size() + 1;
        return true;
    });
    out[length] = '\0';
    return length;
}

bool write_profile_string(const char* section, const char* key, const char* value,
                          const char* path) {
    if (section == nullptr || key == nullptr || value == nullptr) return false;
    std::string text;
    if (load_file(path, text) == Load::failed) return false;
    // A single CR LF anywhere in the file decides the line end of added lines; a replaced line
    // keeps its own.
    const std::string_view newline = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    Place place = find(text, section, key);
    std::string updated;
    if (place.key_found) {
        std::string_view old_line(text.data() + place.key_start, place.key_next - place.key_start);
        std::string_view line_end = old_line.ends_with("\r\n") ? "\r\n"
                                    : old_line.ends_with('\n') ? "\n"
                                                               : "";
        // Setting "Key = 1" to 2 gives "Key=2": the file's spelling of the key stays, and a last
        // line without a line end still has none.
        updated = text.substr(0, place.key_start);
        updated.append(place.key_name).append("=").append(value).append(line_end);
        updated.append(text, place.key_next);
    } else {
        // A missing file is empty text here, so at is 0 and the result is just the section header
        // and the entry.
        size_t at = place.section_found ? place.section_end : text.size();
        updated = text.substr(0, at);
        // Without this the new line would be glued to a last line that has no line end.
        if (at > 0 && updated.back() != '\n') updated.append(newline);
        if (!place.section_found) updated.append("[").append(section).append("]").append(newline);
        updated.append(key).append("=").append(value).append(newline);
        updated.append(text, at);
    }
    return replace_file(path, updated);
}

}  // namespace platform
