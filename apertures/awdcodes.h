#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "apertures/aperture_diagnostics.h"
#include "apertures/aperture_usage.h"
#include "platform/program_loader.h"
#include "shell/shell.h"

namespace aw {

// AWDCODES: which line widths and pad sizes the layout database needs, against the current aperture
// table; the table's editor and writer, the airgap of an airgap plot, and the statistics screens.
// The host's layout and postprocessing programs start it with their names in the return item; for
// the postprocessing program it keeps the check result in the aperture check item.
class AwDcodes final : public Program {
public:
    static constexpr ProgramProfile kProfile{
        .name = "AWDCODES",
        .shell = {.registersKeyCode = false, .fetchesVersion = true, .textScreenProgram = true},
    };
    static constexpr std::string_view kLayoutCaller = "ZORBOARD";
    static constexpr std::string_view kPlotCaller = "ZORPLOT";
    static constexpr std::string_view kNoTable = "undefined";

    explicit AwDcodes(ProgramContext& context) : sh_(context, kProfile), diagnostics_(sh_) {}
    void run() override;

private:
    void startUp();
    bool chooseTable();
    bool readTable(const std::string& name);
    void nameSave(const std::string& name);
    void readAirgap();
    void checkStore();
    [[noreturn]] void leave();
    void mainScreen();
    void airgapLine();
    void airgapInput();

    // Screens shared by the check and the editor.
    void header(std::string_view title, std::string_view name);
    void airgapRow();
    void legend(int row);
    void frameHeading(int row);
    void frameLine(int row, int which);
    void sizeRow(int row, int size, bool zones);
    int poll58();
    void diagnosticsNote(bool on);

    void databaseCheckScreen();
    void padHoleScreen();
    void viaPadScreen();
    void report(std::string_view mode);

    void editor();
    void editorPage(int start);
    void editCell(int16_t zone);
    std::string editorInput(int row, int column, int width, std::string_view prompt);
    void findDcode();
    void findSize();
    void save();
    bool writeTable(const std::string& name);

    Shell sh_;
    ApertureDiagnostics diagnostics_;
    std::string caller_;
    bool updateOnly_ = false;
    int unit_ = 1;
    float unitFactor_ = 0.001f;
    std::string unitText_;
    std::string systemDirectory_;
    std::string design_;
    std::string tableName_{kNoTable};
    int16_t doubledAirgap_ = 0;
    // The editor's page.
    int editorFirst_ = 1;
    int16_t editorZone_ = 1001;
};

// The editor's cell a zone names (zones 1..255 line, 301..555 round, 601..855 square): the size and
// the column; nothing for any other zone.
std::optional<std::pair<int, int>> EditorCellOf(int16_t zone);
// The first size of the page a paging button leads to from a page that starts at `first`; nothing
// when the button does not move the page.
std::optional<int> EditorPageAfter(int16_t zone, int first);

}  // namespace aw
