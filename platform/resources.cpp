/*
 * Looks up built-in data in the instance's resource array; what is returned points into that array
 * or to its data, so nothing is copied and the caller frees nothing.
 */
#include "platform/resources.h"

#include <strings.h>

namespace platform {

const Resource* find_resource(const Instance* instance, const char* name, ResourceType type) {
    if (instance == nullptr || name == nullptr) return nullptr;
    for (size_t i = 0; i < instance->resource_count; ++i) {
        const Resource& resource = instance->resources[i];
        // The type is compared too, so a bitmap and an icon may share a name; the first match
        // wins.
        if (resource.type == type && strcasecmp(resource.name, name) == 0) return &resource;
    }
    return nullptr;
}

const void* load_resource(const Instance*, const Resource* resource) {
    return resource != nullptr ? resource->data : nullptr;
}

const void* lock_resource(const void* loaded) { return loaded; }

size_t resource_size(const Resource* resource) { return resource != nullptr ? resource->size : 0; }

const Icon* load_icon(const Instance* instance, const char* name) {
    return find_resource(instance, name, ResourceType::icon);
}

}  // namespace platform
