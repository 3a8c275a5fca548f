#pragma once
#include "platform/program_loader.h"
#include "shell/shell.h"

namespace aw {

// AWBOOT: prepares the kernel for the day's work, builds the version title, loads the start-up and
// interaction-device modules, shows the banner and hands over to the main menu.
class AwBoot final : public Program {
public:
    static constexpr ProgramProfile kProfile{
        .name = "AWBOOT",
        .shell = {.form = StartForm::Own,
                  .registersKeyCode = false,
                  .registersRecordBlock = false,
                  .legendOff = true,
                  .textScreenProgram = true},
    };

    explicit AwBoot(ProgramContext& context) : sh_(context, kProfile) {}
    void run() override;

private:
    struct ProductInfo {
        std::string name = "KORVEL III";
        std::string subtitle = "*contents unknown*";
        std::string version = "*unknown*";
        std::string release = "*unknown*";
    };

    void startUp();
    ProductInfo readProductInfo();
    bool loadModule(const std::string& name, int16_t number);
    [[noreturn]] void moduleFailure(const std::string& file);
    void banner(const ProductInfo& info);

    Shell sh_;
    std::string memoryText_;
    std::string driverModule_;
    int16_t driverNumber_ = 0;
    std::string startupModule_;
    int16_t startupNumber_ = 0;
};

}  // namespace aw
