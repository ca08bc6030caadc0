/*
 * Renders the 256 characters of code page 437 with FreeType into rows of dots, once in 16-row
 * cells and once in 8-row cells. loadGlyphs starts the library and runs the two renderers; each
 * opens its face, takes the baseline from it and passes every byte through renderCell. The taller
 * cells then get their ninth column from nineDotRow. A failure travels back as false with a
 * message.
 */
#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

#include "platform/console.h"
#include "platform/host.h"

namespace {

// The PC ROM fonts as Debian ships them in fonts-pc.
constexpr const char* vgaFontPath = "/usr/share/fonts/pc/Px_IBM_VGA9.ttf";
constexpr const char* cgaFontPath = "/usr/share/fonts/pc/Px_IBM_CGA.ttf";

// --- rendering one face ---

// One glyph as rows of its first eight dots, bit 7 the leftmost, placed in
// a cell of cellRows rows on the face's own baseline.
void renderCell(FT_Face face, int ascenderPixels, int cellRows, char32_t character,
                uint8_t* rows) {
    // Cleared first, so a character that the font lacks or FreeType cannot render leaves a blank
    // cell, not an error.
    for (int row = 0; row < cellRows; ++row) rows[row] = 0;
    FT_UInt index = FT_Get_Char_Index(face, character);
    if (index == 0) return;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return;
    // bitmap_top counts rows upward from the baseline, while cell rows count downward from the
    // top. With the ascender at 12 and bitmap_top 9, the glyph starts in row 3.
    int firstRow = ascenderPixels - slot->bitmap_top;
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        int row = firstRow + static_cast<int>(y);
        if (row < 0 || row >= cellRows) continue;
        // The step between rows is pitch, not width / 8, since FreeType may pad its rows.
        const unsigned char* line = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
        for (unsigned x = 0; x < bitmap.width; ++x) {
            int dot = slot->bitmap_left + static_cast<int>(x);
            // Dots outside the eight columns are dropped; shifting 0x80 by them would lose them or
            // be undefined.
            if (dot < 0 || dot >= 8) continue;
            if ((line[x / 8] >> (7 - x % 8)) & 1) rows[row] |= static_cast<uint8_t>(0x80 >> dot);
        }
    }
}

// On true the caller owns the face and has to release it with FT_Done_Face; on false nothing stays
// open.
bool openFace(FT_Library library, const char* path, int pixels, FT_Face& face,
              std::string& message) {
    if (FT_New_Face(library, path, 0, &face) != 0) {
        message = std::string("irrgarten: cannot read the font ") + path +
                  "; it comes with the Debian package fonts-pc (apt-get install fonts-pc).";
        return false;
    }
    if (FT_Set_Pixel_Sizes(face, 0, pixels) != 0) {
        message = std::string("irrgarten: the font ") + path + " has no " +
                  std::to_string(pixels) + "-pixel size; reinstall the Debian package fonts-pc.";
        FT_Done_Face(face);
        return false;
    }
    return true;
}

// The ascender in whole pixels (26.6 fixed point from the scaled face).
int ascenderPixels(FT_Face face) { return static_cast<int>((face->size->metrics.ascender + 32) >> 6); }

bool renderVga(FT_Library library, std::string& message) {
    FT_Face face;
    if (!openFace(library, vgaFontPath, 16, face, message)) return false;
    int ascender = ascenderPixels(face);
    for (int byte = 0; byte < 256; ++byte) {
        uint8_t rows[16];
        renderCell(face, ascender, 16, cp437ToUnicode(static_cast<uint8_t>(byte)), rows);
        // The font's own ninth column is not used: the adapter builds it.
        for (int row = 0; row < 16; ++row)
            glyphs.vga[byte][row] = nineDotRow(static_cast<uint8_t>(byte), rows[row]);
    }
    FT_Done_Face(face);
    return true;
}

bool renderCga(FT_Library library, std::string& message) {
    FT_Face face;
    if (!openFace(library, cgaFontPath, 8, face, message)) return false;
    int ascender = ascenderPixels(face);
    for (int byte = 0; byte < 256; ++byte)
        renderCell(face, ascender, 8, cp437ToUnicode(static_cast<uint8_t>(byte)), glyphs.cga[byte]);
    FT_Done_Face(face);
    return true;
}

}  // namespace

// --- loading ---

bool loadGlyphs(std::string& message) {
    if (glyphs.loaded) return true;
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) {
        message = "irrgarten: the FreeType library cannot start.";
        return false;
    }
    // The second font is not tried after the first fails, so message keeps the first reason.
    bool done = renderVga(library, message) && renderCga(library, message);
    FT_Done_FreeType(library);
    glyphs.loaded = done;
    return done;
}

void ensureGlyphs() {
    if (glyphs.loaded) return;
    std::string message;
    if (loadGlyphs(message)) return;
    std::fprintf(stderr, "%s\n", message.c_str());
    hostExit(1);
}
