# cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=symbol -P embed_bytes.cmake: writes a source that holds the
# bytes of INPUT as `extern "C" const unsigned char NAME[]` and their count as `NAME` + "Size".
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Lines of a readable length, so that compilers and editors do not choke on one line of megabytes.
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.new
     "// Made by the build from ${NAME}'s file; not to be edited.\n#include <cstddef>\n"
     "extern \"C\" const unsigned char ${NAME}[] = {\n${bytes}\n};\n"
     "extern \"C\" const size_t ${NAME}Size = ${size};\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
