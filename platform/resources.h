// Program resources: named data built into the program, found through the
// program's instance.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

enum class ResourceType { bitmap, icon };

struct Resource {
    const char* name;
    ResourceType type;
    const uint8_t* data;
    size_t size;
};

// The program's instance: what it was built with.
struct Instance {
    const Resource* resources;
    size_t resource_count;
};

// An icon is its resource.
using Icon = Resource;

// Find, load and lock: the resource by name and type (null when absent), its
// data, then its bytes. A bitmap's bytes begin with its 40-byte header (no
// file header); an icon's are an icon file's.
const Resource* find_resource(const Instance* instance, const char* name, ResourceType type);
const void* load_resource(const Instance* instance, const Resource* resource);
const void* lock_resource(const void* loaded);
size_t resource_size(const Resource* resource);

// The named icon; null when the instance has none of that name.
const Icon* load_icon(const Instance* instance, const char* name);

}  // namespace platform
