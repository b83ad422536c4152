#pragma once

#include <cstddef>
#include <cstdint>

namespace vexalo {

// The menu pictures built into the library, by resource identifier.
struct EmbeddedResource {
    int id;
    const std::uint8_t* data;
    size_t size;
};

// Null when there is no resource of that identifier.
const EmbeddedResource* findMenuPicture(int id);

} // namespace vexalo
