// Profile strings: the INI settings file, named by a host path. Section and
// key names match without regard to case; a missing file or section gives
// the defaults. The file must be a regular file.
#pragma once

#include <cstddef>

namespace platform {

// Leading optional sign and decimal digits; anything else gives 0.
int profile_int(const char* section, const char* key, int default_value, const char* path);
// Copies the value (or the default) into out, at most out_size - 1 chars;
// returns the length copied.
size_t profile_string(const char* section, const char* key, const char* default_value,
                      char* out, size_t out_size, const char* path);
// The section's entries as "key=value\0" ... "\0", in file order, cut to
// out_size; returns the length without the final NUL.
size_t profile_section(const char* section, char* out, size_t out_size, const char* path);
// Writes one key, creating the file or section, replacing an existing value,
// keeping every other line; the file is replaced as FileReplacement does.
// False when the file cannot be written.
bool write_profile_string(const char* section, const char* key, const char* value,
                          const char* path);

}  // namespace platform
