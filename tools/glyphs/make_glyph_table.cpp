// Renders the 256 code page 437 glyphs of the PC ROM fonts (Debian's
// fonts-pc) in both sizes and writes them as a C++ source file defining
// `glyphs`. Run by the build before the core is compiled; the game itself
// never opens a font.
//
//   irrgarten-glyphgen VGA9.ttf CGA.ttf OUT.cpp
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <string>

#include "machine/cp437.h"
#include "machine/font.h"

namespace {

Glyphs table;

// --- rendering one face ---

// One glyph as rows of its first eight dots, bit 7 the leftmost, placed in
// a cell of cellRows rows on the face's own baseline.
void renderCell(FT_Face face, int ascenderPixels, int cellRows, char32_t character, uint8_t* rows) {
    for (int row = 0; row < cellRows; ++row) rows[row] = 0;
    FT_UInt index = FT_Get_Char_Index(face, character);
    if (index == 0) return;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return;
    int firstRow = ascenderPixels - slot->bitmap_top;
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        int row = firstRow + static_cast<int>(y);
        if (row < 0 || row >= cellRows) continue;
        const unsigned char* line = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
        for (unsigned x = 0; x < bitmap.width; ++x) {
            int dot = slot->bitmap_left + static_cast<int>(x);
            if (dot < 0 || dot >= 8) continue;
            if ((line[x / 8] >> (7 - x % 8)) & 1) rows[row] |= static_cast<uint8_t>(0x80 >> dot);
        }
    }
}

bool openFace(FT_Library library, const char* path, int pixels, FT_Face& face) {
    if (FT_New_Face(library, path, 0, &face) != 0) {
        std::fprintf(stderr,
                     "irrgarten-glyphgen: cannot read the font %s; it comes with the Debian "
                     "package fonts-pc (apt-get install fonts-pc).\n",
                     path);
        return false;
    }
    if (FT_Set_Pixel_Sizes(face, 0, pixels) != 0) {
        std::fprintf(stderr,
                     "irrgarten-glyphgen: the font %s has no %d-pixel size; reinstall the Debian "
                     "package fonts-pc.\n",
                     path, pixels);
        FT_Done_Face(face);
        return false;
    }
    return true;
}

// The ascender in whole pixels (26.6 fixed point from the scaled face).
int ascenderPixels(FT_Face face) { return static_cast<int>((face->size->metrics.ascender + 32) >> 6); }

bool renderVga(FT_Library library, const char* path) {
    FT_Face face;
    if (!openFace(library, path, 16, face)) return false;
    int ascender = ascenderPixels(face);
    for (int byte = 0; byte < 256; ++byte) {
        uint8_t rows[16];
        renderCell(face, ascender, 16, cp437ToUnicode(static_cast<uint8_t>(byte)), rows);
        // The font's own ninth column is not used: the adapter builds it.
        for (int row = 0; row < 16; ++row) table.vga[byte][row] = nineDotRow(static_cast<uint8_t>(byte), rows[row]);
    }
    FT_Done_Face(face);
    return true;
}

bool renderCga(FT_Library library, const char* path) {
    FT_Face face;
    if (!openFace(library, path, 8, face)) return false;
    int ascender = ascenderPixels(face);
    for (int byte = 0; byte < 256; ++byte)
        renderCell(face, ascender, 8, cp437ToUnicode(static_cast<uint8_t>(byte)), table.cga[byte]);
    FT_Done_Face(face);
    return true;
}

// --- writing the table ---

bool writeTable(const char* path) {
    std::FILE* out = std::fopen(path, "w");
    if (!out) {
        std::fprintf(stderr, "irrgarten-glyphgen: cannot write %s\n", path);
        return false;
    }
    std::fprintf(out,
                 "// Made by irrgarten-glyphgen from fonts-pc at build time; not to be edited.\n"
                 "#include \"machine/font.h\"\n\nconst Glyphs glyphs = {\n    {\n");
    for (int byte = 0; byte < 256; ++byte) {
        std::fprintf(out, "        {");
        for (int row = 0; row < 16; ++row) std::fprintf(out, "%s0x%03x", row ? ", " : "", table.vga[byte][row]);
        std::fprintf(out, "},\n");
    }
    std::fprintf(out, "    },\n    {\n");
    for (int byte = 0; byte < 256; ++byte) {
        std::fprintf(out, "        {");
        for (int row = 0; row < 8; ++row) std::fprintf(out, "%s0x%02x", row ? ", " : "", table.cga[byte][row]);
        std::fprintf(out, "},\n");
    }
    std::fprintf(out, "    },\n};\n");
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: irrgarten-glyphgen VGA9.ttf CGA.ttf OUT.cpp\n");
        return 2;
    }
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "irrgarten-glyphgen: the FreeType library cannot start.\n");
        return 1;
    }
    bool rendered = renderVga(library, argv[1]) && renderCga(library, argv[2]);
    FT_Done_FreeType(library);
    if (!rendered || !writeTable(argv[3])) return 1;
    return 0;
}
