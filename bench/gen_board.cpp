// gen_board: writes a synthetic board (both photoplot layers, aperture table, netlist, placement).
//   gen_board FOLDER NAME [--seed N] [--columns N --rows N] [--fill N] [--origin X Y] [--size BYTES]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include "bench/board_generator.h"

namespace {

// Turns command-line options into a BoardSpec, has WriteBoard produce the files and prints the
// summary it returns. Options are read left to right into the spec, but a requested size is
// applied only after all of them, since it needs the final seed and replaces columns, rows and
// fill. The exit code is 2 for wrong usage, 1 when reading a value or writing the board throws,
// and 0 on success.
int Usage() {
    std::fprintf(stderr,
                 "usage: gen_board FOLDER NAME [--seed N] [--columns N] [--rows N] [--fill N]\n"
                 "                 [--origin X Y] [--size BYTES]\n"
                 "  --size picks columns, rows and fill for a component side of about BYTES bytes.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    aw::BoardSpec spec;
    unsigned long long size = 0;
    try {
        for (int i = 3; i < argc; ++i) {
            const std::string option = argv[i];
            // Moves i on to the option's value, so the loop's own ++i then steps to the next
            // option. A missing value throws here and text that is no number throws in stoll; both
            // end in the catch below with exit code 1.
            const auto value = [&]() -> long long {
                if (i + 1 >= argc) throw std::invalid_argument(option + " needs a value");
                return std::stoll(argv[++i]);
            };
            if (option == "--seed") {
                spec.seed = static_cast<uint64_t>(value());
            } else if (option == "--columns") {
                spec.columns = static_cast<int>(value());
            } else if (option == "--rows") {
                spec.rows = static_cast<int>(value());
            } else if (option == "--fill") {
                spec.fill = static_cast<int>(value());
            } else if (option == "--origin") {
                // Two separate statements fix the order: X is taken from the command line before
                // Y.
                spec.x_origin = static_cast<int>(value());
                spec.y_origin = static_cast<int>(value());
            } else if (option == "--size") {
                size = static_cast<unsigned long long>(value());
            } else {
                return Usage();
            }
        }
        // Zero means no size was asked for. With --size 5000000 --columns 20 --seed 7, the sizing
        // uses seed 7 although it came last, and the 20 columns are overwritten. The origin is
        // kept.
        if (size != 0) {
            const aw::BoardSpec sized = aw::BoardSpecForSize(size, spec.seed);
            spec.columns = sized.columns;
            spec.rows = sized.rows;
            spec.fill = sized.fill;
        }
        // In the summary's arrays, index 0 is the component side and index 1 the solder side.
        const aw::BoardSummary summary = aw::WriteBoard(spec, argv[1], argv[2]);
        std::printf("%s: %d x %d cells, fill %d: %d components, %d pins, %d vias, %d nets\n", argv[2],
                    spec.columns, spec.rows, spec.fill, summary.components, summary.pins, summary.vias,
                    summary.nets);
        std::printf(
            "component side %llu bytes, %llu flashes, %llu draws; solder side %llu bytes, %llu flashes, "
            "%llu draws\n",
            static_cast<unsigned long long>(summary.bytes[0]),
            static_cast<unsigned long long>(summary.flashes[0]),
            static_cast<unsigned long long>(summary.draws[0]),
            static_cast<unsigned long long>(summary.bytes[1]),
            static_cast<unsigned long long>(summary.flashes[1]),
            static_cast<unsigned long long>(summary.draws[1]));
        std::printf("extents %d %d .. %d %d mils\n", summary.xmin, summary.ymin, summary.xmax, summary.ymax);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gen_board: %s\n", error.what());
        return 1;
    }
    return 0;
}
