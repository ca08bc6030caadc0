// Puts the menu icons (PNG pictures of the sizes the Linux desktop gets)
// into one Windows icon file, each picture as it is: Windows reads PNG
// inside an icon at every size.
//   make_ico OUT.ico IN.png...
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

bool readFile(const char* path, Bytes& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return in.good() || in.eof();
}

uint32_t bigEndian(const Bytes& bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

void little(Bytes& out, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_ico OUT.ico IN.png...\n");
        return 2;
    }
    std::vector<Bytes> pictures;
    for (int i = 2; i < argc; ++i) {
        Bytes bytes;
        // A PNG's size stands in its first chunk, the header, at bytes 16 to 23.
        if (!readFile(argv[i], bytes) || bytes.size() < 24 || bytes[1] != 'P' || bigEndian(bytes, 16) > 256 ||
            bigEndian(bytes, 20) > 256) {
            std::fprintf(stderr, "make_ico: %s is no PNG picture of 256 x 256 or less\n", argv[i]);
            return 1;
        }
        pictures.push_back(std::move(bytes));
    }
    Bytes out;
    little(out, 0, 2);  // reserved
    little(out, 1, 2);  // an icon, not a cursor
    little(out, static_cast<uint32_t>(pictures.size()), 2);
    uint32_t offset = static_cast<uint32_t>(6 + 16 * pictures.size());
    for (const Bytes& picture : pictures) {
        // 256 is written as 0, the one size a byte cannot hold.
        little(out, bigEndian(picture, 16) & 0xff, 1);
        little(out, bigEndian(picture, 20) & 0xff, 1);
        little(out, 0, 1);   // no palette
        little(out, 0, 1);   // reserved
        little(out, 1, 2);   // planes
        little(out, 32, 2);  // bits a pixel
        little(out, static_cast<uint32_t>(picture.size()), 4);
        little(out, offset, 4);
        offset += static_cast<uint32_t>(picture.size());
    }
    for (const Bytes& picture : pictures) out.insert(out.end(), picture.begin(), picture.end());
    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (file.good()) return 0;
    std::fprintf(stderr, "make_ico: cannot write %s\n", argv[1]);
    return 1;
}
