/*
 * Finds a monospaced font, measures it once and then draws strings of code page 437 into fixed
 * cells. The constructor opens the face, stores its ascent, descent and advance as fractions of
 * the font size, and looks up a glyph index for each of the 256 codes. Callers get a size from
 * sizeForCell and pass it to drawCells, which needs no further text lookup, only the stored
 * indices and plain arithmetic.
 */
#include "resident/graphics/screen_font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/text_screen.h"

namespace aw::resident {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFontFile = "DejaVuSansMono.ttf";

// Where the Debian package puts the font, then a search of the usual font folders.
std::string findFontFile() {
    for (const char* p :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "/usr/share/fonts/TTF/DejaVuSansMono.ttf",
          "/usr/share/fonts/dejavu/DejaVuSansMono.ttf"}) {
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p;
    }
    std::vector<fs::path> roots{"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME")) roots.push_back(fs::path(home) / ".local/share/fonts");
    for (const auto& root : roots) {
        std::error_code ec;
        // A missing or unreadable root sets the error code instead of throwing, and the search
        // goes on with the next root.
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec)) {
            // Folders deeper than this are not entered, which bounds the search; entries directly
            // in the root have depth 0.
            if (it.depth() > 4) it.disable_recursion_pending();
            if (it->path().filename() == kFontFile) return it->path().string();
        }
    }
    return {};
}

// The FreeType face and its library live as long as Cairo keeps the font face.
struct FreeTypeFont {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    static void release(void* p) {
        auto* f = static_cast<FreeTypeFont*>(p);
        // The face goes before the library it belongs to. The null tests let this also clean up
        // after an opening that failed halfway.
        if (f->face) FT_Done_Face(f->face);
        if (f->library) FT_Done_FreeType(f->library);
        delete f;
    }
};

// Cairo identifies user data by the address of its key, so the content doesn't matter.
const cairo_user_data_key_t kFreeTypeKey{};

cairo_font_face_t* openFace() {
    std::string file = findFontFile();
    if (!file.empty()) {
        auto* f = new FreeTypeFont;
        if (FT_Init_FreeType(&f->library) == 0 && FT_New_Face(f->library, file.c_str(), 0, &f->face) == 0) {
            cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(f->face, 0);
            // Once attached, the FreeType objects belong to the Cairo face and are released when
            // it is destroyed. If attaching fails they are still ours, so the Cairo face is
            // dropped first and they are released after it.
            if (cairo_font_face_set_user_data(face, &kFreeTypeKey, f, FreeTypeFont::release) ==
                CAIRO_STATUS_SUCCESS)
                return face;
            cairo_font_face_destroy(face);
        }
        FreeTypeFont::release(f);
    }
    // Not where the package puts it: whatever monospaced face the font configuration offers.
    return cairo_toy_font_face_create("monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
}

}  // namespace

ScreenFont::ScreenFont() {
    face_ = openFace();
    cairo_matrix_t size, identity;
    // The font is measured at size 64 and the results divided by 64, so they scale to whatever
    // size is used later.
    cairo_matrix_init_scale(&size, 64, 64);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    // Hinted metrics would be rounded to whole pixels at size 64 and carry that rounding into
    // other sizes.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face_, &size, &identity, options);
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(font) == CAIRO_STATUS_SUCCESS) {
        cairo_font_extents_t fe;
        cairo_scaled_font_extents(font, &fe);
        ascent_ = fe.ascent / 64;
        descent_ = fe.descent / 64;
        cairo_text_extents_t te;
        cairo_scaled_font_text_extents(font, "M", &te);
        // The advance is a divisor in sizeForCell, so a measure of zero must not replace its
        // initial value.
        if (te.x_advance > 0) advance_ = te.x_advance / 64;
        for (int c = 0; c < 256; ++c) {
            std::string utf8 = cp437ToUtf8(static_cast<uint8_t>(c));
            cairo_glyph_t* glyphs = nullptr;
            int count = 0;
            // Only the first glyph of a character is kept; a code that yields none keeps its
            // initial index.
            if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.data(), static_cast<int>(utf8.size()),
                                                 &glyphs, &count, nullptr, nullptr,
                                                 nullptr) == CAIRO_STATUS_SUCCESS &&
                count > 0)
                glyphs_[static_cast<std::size_t>(c)] = glyphs[0].index;
            cairo_glyph_free(glyphs);
        }
    }
    cairo_scaled_font_destroy(font);
}

ScreenFont::~ScreenFont() {
    cairo_font_face_destroy(face_);
}

double ScreenFont::sizeForCell(double cellWidth, double cellHeight) const {
    // The tighter side decides. With an advance of 0.6 and a height of 1.2, a cell of 9 x 16
    // allows 15 by width and 13.3 by height, so 13.3 is used. The result never falls below 1.
    return std::max(1.0, std::min(cellWidth / advance_, cellHeight / (ascent_ + descent_)));
}

void ScreenFont::use(cairo_t* cr, double size) const {
    cairo_set_font_face(cr, face_);
    cairo_set_font_size(cr, size);
}

void ScreenFont::drawCells(cairo_t* cr, double size, double x, double baseline, double cellWidth,
                           std::string_view cp437) const {
    use(cr, size);
    // Half the leftover width centres the glyph: at size 10 and advance 0.6, a cell 8 wide shifts
    // it by 1.
    x += (cellWidth - advance_ * size) / 2;
    std::vector<cairo_glyph_t> run;
    run.reserve(cp437.size());
    for (std::size_t i = 0; i < cp437.size(); ++i) {
        auto c = static_cast<unsigned char>(cp437[i]);
        // Blanks draw nothing but still take their cell, as each position is computed from the
        // index and not from the previous glyph.
        if (c == ' ' || c == 0) continue;
        run.push_back({glyphs_[c], x + static_cast<double>(i) * cellWidth, baseline});
    }
    if (!run.empty()) cairo_show_glyphs(cr, run.data(), static_cast<int>(run.size()));
}

}  // namespace aw::resident
