# cmake -DOUT=file.cpp -DPICTURES="101=a.png|111=b.png|..." -P embed_pictures.cmake
# Writes the PNG files as byte arrays of the table that findMenuPicture() searches.
string(REPLACE "|" ";" PICTURES "${PICTURES}")
set(arrays "")
set(table "")
foreach(entry ${PICTURES})
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 id)
  list(GET parts 1 file)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" length)
  math(EXPR bytes "${length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes_text "${hex}")
  string(APPEND arrays "const std::uint8_t picture${id}[] = {${bytes_text}};\n")
  string(APPEND table "    {${id}, picture${id}, ${bytes}},\n")
endforeach()
file(WRITE "${OUT}.tmp" "// Generated from shellext/res by embed_pictures.cmake.
#include \"shellext/menupictures.h\"

namespace vexalo {
namespace {

${arrays}
const EmbeddedResource pictures[] = {
${table}};

} // namespace

const EmbeddedResource* findMenuPicture(int id)
{
    for (const EmbeddedResource& r : pictures) {
        if (r.id == id)
            return &r;
    }
    return nullptr;
}

} // namespace vexalo
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
