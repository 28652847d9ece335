# Turns resource files into one C++ source with their bytes, run at build time:
#   cmake -DOUTPUT=file.cpp -DRESOURCES="id=path|id=path" -P Embed.cmake
string(REPLACE "|" ";" RESOURCES "${RESOURCES}")
set(arrays "")
set(table "")
foreach(entry IN LISTS RESOURCES)
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 id)
  list(GET parts 1 path)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)"
         "\\1\n" bytes "${bytes}")
  string(APPEND arrays "alignas(16) const std::uint8_t kResource${id}[] = {\n${bytes}};\n")
  string(APPEND table "    {${id}u, {kResource${id}, ${size}}},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from orv/resources by Embed.cmake; do not edit.
#include \"core/EmbeddedResources.h\"

namespace Orv {
namespace {
${arrays}
struct Entry {
    unsigned id;
    std::span<const std::uint8_t> bytes;
};
const Entry kResources[] = {
${table}};
}  // namespace

std::span<const std::uint8_t> FindEmbeddedResource(unsigned id) {
    for (const Entry& e : kResources)
        if (e.id == id) return e.bytes;
    return {};
}

}  // namespace Orv
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
