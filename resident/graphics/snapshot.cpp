/*
 * Takes the composed frame from the graphics room, encodes it through cairo into a string in
 * memory and, for a host file, writes that string out in one go. The file is opened only once the
 * encoding has succeeded, so a failed encoding leaves an existing file as it was.
 */
#include "resident/graphics/snapshot.h"

#include <cairo.h>

#include <fstream>

#include "resident/graphics/graphics_room.h"
#include "resident/resident_kernel.h"

namespace aw::resident {

namespace {
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

bool encodeScreenPicture(ResidentKernel& k, std::string& png, std::string* why) {
    FramePixels f = k.room<GraphicsRoom>().compose();
    // The surface borrows the frame's pixels, so they must stay in place until it is destroyed;
    // cairo only reads them here, despite the const_cast.
    cairo_surface_t* s = cairo_image_surface_create_for_data(const_cast<unsigned char*>(f.data),
                                                             CAIRO_FORMAT_RGB24, f.width, f.height, f.stride);
    png.clear();
    cairo_status_t status = cairo_surface_write_to_png_stream(s, appendBytes, &png);
    cairo_surface_destroy(s);
    if (status == CAIRO_STATUS_SUCCESS) return true;
    if (why) *why = std::string("cannot encode the picture: ") + cairo_status_to_string(status);
    return false;
}

bool writeScreenPicture(ResidentKernel& k, const std::string& hostFile, std::string* why) {
    std::string png;
    if (!encodeScreenPicture(k, png, why)) return false;
    std::ofstream out(hostFile, std::ios::binary);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closing before the test flushes the stream, so a write error that shows only then is
    // reported too, as is a failed open.
    out.close();
    if (out) return true;
    if (why) *why = "cannot write the picture " + hostFile;
    return false;
}

}  // namespace aw::resident
