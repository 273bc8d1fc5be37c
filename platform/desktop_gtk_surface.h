// A window's surface as a cairo image, and back.
#pragma once

#include <cairo.h>

#include "platform/graphics.h"

namespace platform::desktop {

// A new image (the caller destroys it) with the surface's pixels.
cairo_surface_t* surface_image(const Surface& surface);
// Copies the image's pixels into the surface of the same size.
void copy_image(cairo_surface_t* image, Surface& surface);

}  // namespace platform::desktop
