#pragma once
// The table a resource library hands to the loader. The generator writes it as C++ source that builds
// lib<name>.so; the loader finds it through the one exported entry point. Plain C layout, no wx, no
// dependencies, so both sides and the library itself can include it.

#include <cstdint>

namespace platform {

// Kinds of resources, one source form each in a resource folder:
//   String       strings.txt        id <tab> text [<tab> # comment], cp1251 bytes without terminator
//   Icon         icons/<id>_<size>.png       PNG bytes, variant = size (square)
//   Bitmap       bitmaps/<id>.png            PNG bytes
//   Cursor       cursors/<id>_<x>_<y>.png    4 bytes hot spot (x, y little-endian 16-bit), then PNG bytes
//   RcData       rcdata/<id>.<any>           the file's bytes
// Menus, accelerator and toolbar tables and dialog texts get their kinds here when their sources are added.
enum class ResourceKind : uint16_t {
    String = 1,
    Icon = 2,
    Bitmap = 3,
    Cursor = 4,
    RcData = 5,
    Menu = 6,
    Accelerator = 7,
    Toolbar = 8,
    Dialog = 9,
};

constexpr uint32_t kResourceMagic = 0x53525243; // "CRRS"
constexpr uint32_t kResourceVersion = 1;

struct ResourceEntry {
    uint16_t kind;
    uint16_t id;
    uint32_t variant;
    uint32_t offset; // into ResourceDirectory::data
    uint32_t size;
};

// Entries are sorted by (kind, id, variant), without duplicates.
struct ResourceDirectory {
    uint32_t magic;
    uint32_t version;
    uint32_t entryCount;
    uint32_t dataSize;
    const ResourceEntry* entries;
    const unsigned char* data;
};

} // namespace platform

// The entry point every resource library exports.
#define STITCHORA_RESOURCE_ENTRY "StitchoraResourceDirectory"
extern "C" {
using StitchoraResourceEntryFn = const platform::ResourceDirectory* (*)();
}
