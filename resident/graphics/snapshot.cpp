#include "resident/graphics/snapshot.h"

#include <cairo.h>

#include "resident/graphics/graphics_room.h"
#include "resident/resident_kernel.h"

namespace aw::resident {

bool writeScreenPicture(ResidentKernel& k, const std::string& hostFile, std::string* why) {
    FramePixels f = k.room<GraphicsRoom>().compose();
    cairo_surface_t* s = cairo_image_surface_create_for_data(const_cast<unsigned char*>(f.data),
                                                             CAIRO_FORMAT_RGB24, f.width, f.height, f.stride);
    cairo_status_t status = cairo_surface_write_to_png(s, hostFile.c_str());
    cairo_surface_destroy(s);
    if (status == CAIRO_STATUS_SUCCESS) return true;
    if (why) *why = "cannot write the picture " + hostFile + ": " + cairo_status_to_string(status);
    return false;
}

}  // namespace aw::resident
