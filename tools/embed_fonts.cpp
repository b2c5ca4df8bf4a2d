// Placeholder: writes blank glyph tables until the real generator lands.
#include <cstdio>
int main(int argc, char** argv) {
    if (argc != 4) return 2;
    FILE* f = std::fopen(argv[3], "w");
    if (!f) return 1;
    std::fprintf(f, "#include \"platform/fonts.h\"\nnamespace plat::fonts {\n"
                    "const std::uint8_t glyph8x8[256][8] = {};\n"
                    "const std::uint8_t glyph8x16[256][16] = {};\n}\n");
    return std::fclose(f) == 0 ? 0 : 1;
}
