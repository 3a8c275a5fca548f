#pragma once
// The text file viewer of the utilities: a text file shown on the text screen, 20 screen lines at a
// time, in alternating colours.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aw {

class UtilitySession;

// One screen line of the viewer: a line of the file, or a piece of 80 characters of a longer one
// (`wrapped`: the screen itself moves on to the next row).
struct ViewerLine {
    std::string text;
    bool wrapped = false;
    bool operator==(const ViewerLine&) const = default;
};

// Cuts the characters of a file into screen lines: a line ends at a carriage return or a line feed,
// any run of them counting as one break, and a longer line is cut into pieces of 80 characters.
// Nothing is shown for a break that follows no characters of its own (blank lines, a break right
// after a full piece, breaks before the first line).
class ViewerLineBreaker final {
public:
    static constexpr std::size_t kWidth = 80;

    // The line that this character completes, if any.
    std::optional<ViewerLine> feed(char c);
    // What is left at the end of the file.
    std::optional<ViewerLine> finish();

private:
    std::string line_;
    bool breakSeen_ = false;
};

// Every screen line of `bytes`, as the viewer shows them.
std::vector<ViewerLine> ViewerLines(std::string_view bytes);

// Function 7: asks for the file at the text screen until the operator ends with "/".
void TextFileViewer(UtilitySession& s);
// The file at `path`, as the system files screen displays it; a file that cannot be opened leads to
// the viewer's own prompt.
void TextFileViewer(UtilitySession& s, const std::string& path);

}  // namespace aw
