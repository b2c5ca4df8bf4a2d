# cmake -DFOLDER=DIR "-DINPUTS=zefra.hlp;zefra-en.hlp" -DOUTPUT=help_text.cpp -P embed_help.cmake
# The help files as bytes of the program, for the page that has no files.
set(table "")
set(arrays "")
set(n 0)
foreach(name ${INPUTS})
  file(READ "${FOLDER}/${name}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "const unsigned char help_${n}[] = {\n${bytes}0};\n")
  string(APPEND table "    {\"${name}\", help_${n}, ${size}},\n")
  math(EXPR n "${n} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
"// Written by the build from the help files.\n#include \"platform/web/help_pager.h\"\n\n"
"namespace plat::web {\n\nnamespace {\n\n${arrays}\n}  // namespace\n\n"
"const help_file help_files[] = {\n${table}};\nconst std::size_t help_file_count = ${n};\n\n"
"}  // namespace plat::web\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
