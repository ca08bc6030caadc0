#include "view/message_overlay.h"

#include "machine/console.h"
#include "machine/graphics.h"

namespace {

// The PC palette's white, every colour bit set.
constexpr int16_t white = 15;

}  // namespace

// Plain text on the graphics screen blanks its whole cells. The letters are
// laid over the picture instead in two puts: the picture is OR-ed into white
// letters (white absorbs it, black lets it through), captured again, and
// XOR-ed onto the letters printed in 15 - shade, which turns 15 into shade
// and leaves every pixel between the letters as it was.
void drawMessage(const std::string& text, const int16_t& shade) {
    if (text.empty()) return;
    int column = cursorColumn();
    int row = cursorRow();
    int length = static_cast<int>(text.size());
    int x0 = 8 * (column - 1), y0 = 8 * (row - 1);
    int x1 = x0 + 8 * length - 1, y1 = y0 + 7;

    PixelBlock buffer = getBlock(x0, y0, x1, y1);
    setColor(white);
    printText(text, false);
    putBlock(x0, y0, buffer, BlockOp::Or);

    buffer = getBlock(x0, y0, x1, y1);
    setColor(white - shade);
    locate(row, column);
    printText(text, false);
    putBlock(x0, y0, buffer, BlockOp::Xor);

    locate(row, column);
}
