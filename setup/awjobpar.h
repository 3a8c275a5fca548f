#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/program_loader.h"
#include "setup/aperture_table_file.h"
#include "setup/setup_file.h"
#include "shell/shell.h"

namespace aw {

// AWJOBPAR, the current board parameters program: the drawing parameters that travel with the layout
// database in the parameter items (trace widths, text sizes and line widths, outline widths, default
// pad), edited with the setup program's editors and stored back on "Accept settings", which returns
// to the caller of the return address. It never reads or writes the setup file.
class AwJobpar final : public Program {
public:
    static constexpr std::string_view kOwnName = "AWJOBPAR";
    static constexpr ProgramProfile kProfile{
        .name = kOwnName,
        .shell = {.form = StartForm::Short,
                  .registersRecordBlock = false,
                  .fetchesVersion = true,
                  .textScreenProgram = true},
    };

    enum Zone : int16_t {
        kTraceWidthZone = 1,
        kTextSizeZone,
        kPadSizeZone,
        kOutlineWidthZone,
        kTextLineWidthZone,
        kSelectApertureZone,
        kAcceptZone,
    };

    explicit AwJobpar(ProgramContext& context) : sh_(context, kProfile) {}
    void run() override;

private:
    void ParameterItemsLoad();
    void ParameterItemsStore();
    void menuScreen();
    // Runs the screen of a zone; false for a zone that is no item.
    bool dispatch(int16_t zone);
    [[noreturn]] void accept();

    Shell sh_;
    std::string returnName_;
    std::string systemDirectory_;
    std::optional<ApertureTableLoader> aperture_;
    // Only the positions of the board's parameters are used.
    ParameterBlock p_;
    bool changed_ = false;
};

}  // namespace aw
