# Writes OUTPUT, a source that defines BuiltInFluidFiles() over the *.json of FOLDER.
file(GLOB names RELATIVE ${FOLDER} ${FOLDER}/*.json)
list(SORT names)
set(texts "")
set(rows "")
set(index 0)
foreach(name IN LISTS names)
  file(READ ${FOLDER}/${name} text)
  string(FIND "${text}" ")fluid\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${name} holds the end of a raw string")
  endif()
  string(APPEND texts "constexpr char kFile${index}[] = R\"fluid(${text})fluid\";\n")
  string(APPEND rows "    {\"${name}\", kFile${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.new "// Generated from the fluids' data files by embed_fluid_files.cmake.

#include \"engine/properties/realfluids/fluid_file.h\"

namespace zor {
namespace {

${texts}
constexpr BuiltInFile kFiles[] = {
${rows}};

}  // namespace

std::span<const BuiltInFile> BuiltInFluidFiles() { return kFiles; }

}  // namespace zor
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
