# cmake -DINPUT=zefra.hlp -DOUTPUT=help_text.cpp -P embed_help.cmake
# The help text as bytes of the program, for the page that has no files.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Written by the build from zefra.hlp.\n#include \"platform/web/help_pager.h\"\n\n"
"namespace plat::web {\n\nconst unsigned char help_text[] = {\n${bytes}0};\n"
"const std::size_t help_text_size = ${size};\n\n}  // namespace plat::web\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
