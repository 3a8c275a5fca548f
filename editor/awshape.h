#pragma once
// AWSHAPE, the pad and conductor shape program of the symbol editor. A shape is the group of
// conductor elements that the connectivity pass joined under one connection number, with the entry
// of that number when there is one. The program picks a group by any of its elements and moves,
// turns, repeats or deletes it, saves it as a shape file, loads a shape file into the shape buffer
// (a symbol the kernel keeps across chains) and places copies of the buffer. It loads no menu files,
// works on the symbol in EditSymbol and chains back to the editor.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/symbol_editing.h"
#include "recreate/graphics_profile.h"
#include "recreate/graphics_program.h"

namespace aw {

inline constexpr GraphicsProfile kAwShapeProfile{
    .program = {.name = "AWSHAPE", .shell = kGraphicsShellTraits},
    .view = {.viewMenu = 21,
             .zoomByte = param_byte::kSymbolZoom,
             .fit = FitExtents::LayoutOrSymbol,
             .cursorOptionBeforePan = false},
    .grid = {.gridMenu = 22, .editorForm = true},
    // A question box of its own and no message box.
    .confirm = {.question = 15, .message = 0},
};

// The shape program's menus in the library's set.
namespace shape_menu {
inline constexpr int16_t kMain = 13;
inline constexpr int16_t kGroup = 18;
}  // namespace shape_menu

// The shape buffer: the loaded shape, kept by the kernel until the next load.
inline constexpr int16_t kShapeBuffer = -10010;
// The temporary component that shows the buffer under the cursor while it is placed.
inline constexpr std::string_view kPlacingComponent = "@PLC";

// The group operation in progress.
enum class ShapeOperation { Show = 1, Move, Rotate, Repeat, RotateRepeat, Delete, Save };

// The answer to "P/C Shape file name - " as the file's base name: the part before the first blank,
// when the answer is at most 8 characters and that part is a DOS base name; nothing otherwise.
std::optional<std::string> ShapeFileName(std::string_view typed);

// The copies of ROTATE&REPEAT: one for each i = 1..steps while |i * angle| stays below a full turn,
// so that no copy lies on the group; none when the angle is 0.
int ShapeTurnCopies(float angle, int steps);

// An element of a group turned about the pivot by `degrees` (cosine and sine given): its first point
// and a LINE's second point turned and rounded, a RECT's size by a quarter turn per `quarterTurns`
// (+1 counter-clockwise, -1 clockwise), an ARC's start with it; nothing when it would leave the field.
std::optional<Primitive> ShapeTurnedElement(const Primitive& p, RealPoint pivot, double degrees,
                                            int quarterTurns);
// An element moved by the offset; nothing when it would leave the field.
std::optional<Primitive> ShapeMovedElement(const Primitive& p, double dx, double dy);

class AwShape final : public GraphicsProgram {
public:
    static constexpr GraphicsProfile kProfile = kAwShapeProfile;

    explicit AwShape(ProgramContext& context);
    void run() override;

    struct Row {
        int16_t menu = 0;
        int16_t entry = kAnyEntry;
        void (AwShape::*handler)() = nullptr;
    };
    static const std::array<Row, 13> kRows;
    static const Row* RowOf(int16_t menu, int16_t entry);

    SymbolEditing& editing() { return ed_; }

private:
    struct Member {
        int16_t number = 0;
        Primitive p;
    };

    void startUp();
    [[noreturn]] void mainLoop();
    void usageStatus();
    void dispatch();
    [[noreturn]] void leave();
    [[noreturn]] void chainTo(std::string_view program);

    // Group operations.
    void ShapePick(ShapeOperation op);
    void ShapeAnglePrompt(ShapeOperation op);
    void ShapeStepPrompts();
    std::optional<double> askValue(const std::string& prompt, double limit);
    bool solidRectInGroup();
    void markGroup();
    void readMembers();
    void drawGroup();
    // The members and the entry changed together; nothing when one of them would leave the field.
    bool groupChange(const std::function<std::optional<Primitive>(const Primitive&)>& change,
                     RealPoint entryAt);
    // The group moved so that the pivot lies on the point; false (after a BEEP) when refused.
    bool ShapeMove(int16_t x, int16_t y);
    bool ShapeRotate(int sign);
    void ShapeRepeat();
    void ShapeRotateRepeat();
    void ShapeDelete();
    bool entryCopy(RealPoint at);

    // Shape files and the buffer.
    void ShapeSave();
    bool saveSymbol(int16_t target, const std::string& name);
    void ShapeLoad();
    std::optional<std::string> loadFile(const std::string& path, const std::string& name);
    void ShapePlace();
    bool placeCopy(int16_t x, int16_t y, int16_t q);
    void ShapeBufferCaption();
    void screenBack();
    void endMessage(const std::string& text);

    // Rows.
    void exitRow();
    void showConnection();
    void connectivity();
    void moveGroup();
    void rotateGroup();
    void repeatGroup();
    void rotateRepeatGroup();
    void deleteGroup();
    void saveGroup();
    void loadShape();
    void placeShape();
    void shapeDirectory();
    void entryNumbers();

    SymbolEditing ed_;
    std::string directory_;
    int16_t pickMenu_ = 0;
    int16_t connection_ = 0;
    int16_t entry_ = 0;
    EntryData entryData_;
    std::vector<Member> members_;
    RealPoint pivot_;
    std::optional<RealPoint> refusedAt_;
    float angle_ = 90;
    float stepX_ = 0, stepY_ = 0;
    int16_t steps_ = 0;
    // The message of the last operation stays on the line instead of the memory usage.
    bool keepMessage_ = false;
    int location_ = 0;
};

}  // namespace aw
