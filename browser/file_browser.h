#pragma once
// The text-screen file picker every program chooses its input files with: the files of one
// directory that match a pattern, sorted by name, 136 to a page, each name a mouse zone; the
// operator pages, picks a name and confirms it with YES or refuses it with NO.
#include <cstdint>
#include <string>
#include <string_view>

namespace aw {

class DosDrive;
class Shell;

// Whether a directory exists, found the way the programs find it: opening a file that is not
// there succeeds in telling "no such file" only where the directory is.
bool DirectoryProbe(const DosDrive& drive, std::string_view directoryPrefix);
// Switches on the kernel's sort service, which sorts the name list, from QSORT.BIN under the load
// number of string slot 5. False when the module cannot be loaded.
bool SortModuleLoad(Shell& sh);

// The heading of a file list: the title, and the directory the files are in.
void BrowserTitleScreen(Shell& sh, std::string_view title, std::string_view directory);

// The line a list screen shows under its total when the list could not hold every name there is:
// "List cut: 4096 of 5000 files listed" (`what` is the plural of the names' kind).
std::string ListCutText(int listed, int present, std::string_view what);

class FileBrowser final {
public:
    static constexpr int kMaxNames = 4096;
    static constexpr int kColumns = 8;
    static constexpr int kRows = 17;
    static constexpr int kPageSize = kColumns * kRows;
    static constexpr int16_t kCancelZone = -1400;
    static constexpr int16_t kNextPageZone = -1401;
    static constexpr int16_t kPrevPageZone = -1402;
    static constexpr int16_t kYesZone = -1500;
    static constexpr int16_t kNoZone = -1501;
    // The list file the browser keeps its names and marks in, in the current directory.
    static constexpr std::string_view kListFile = "FILDIR.SCR";

    explicit FileBrowser(Shell& shell) : sh_(shell) {}

    // Inputs: the heading line, the directory ("" for the current one, else ending in "\"), the
    // search pattern (directory + "*" + extension) and the verb of the question ("Present ").
    std::string Title;
    std::string DirectoryPrefix;
    std::string Pattern;
    std::string Verb;
    // Output: the confirmed name, without its extension.
    std::string PickedName;

    // Lists, pages and asks. Answers 0 when a name was picked and confirmed, 1 when nothing was
    // (also left in the ResultBlock's Status).
    int16_t Browse();
    // Offers the last list again, from the list file, with the name after the last pick current.
    int16_t Reshow();

private:
    bool loadSortModule();
    void titleScreen();
    int collect();
    int16_t noFiles();
    void showTotal();
    void showPage();
    void setPageZones(int16_t state);
    int16_t pollLoop();
    bool confirm(const std::string& name);
    int16_t pickWait();
    int16_t nextAfter(int16_t zone) const;
    int lastShown() const;
    int16_t finish(int16_t status);

    Shell& sh_;
    int count_ = 0;
    int present_ = 0;  // the names the search found, also those the list could not hold
    int first_ = 0;
    int16_t lastPick_ = 0;
};

}  // namespace aw
