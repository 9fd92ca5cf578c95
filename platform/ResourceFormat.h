#pragma once
// The table a resource library hands to the loader. The generator writes it as C++ source that builds
// lib<name>.so; the loader finds it through the one exported entry point. Plain C layout, no wx, no
// dependencies, so both sides and the library itself can include it.

#include <cstdint>

namespace platform {

// Kinds of resources, one source form each in a resource folder. Text sources are UTF-8 lines of
// tab-separated fields (texts with \n, \t and \\ escapes, cp1251 only), a last field "# ..." is a comment,
// lines starting with '#' are skipped. Each entry's bytes:
//   String       strings.txt        id, text                    the cp1251 text, no terminator
//   Icon         icons/<id>_<size>.png                          PNG bytes; variant = size (square)
//   Bitmap       bitmaps/<id>.png                               PNG bytes
//   Cursor       cursors/<id>_<x>_<y>.png                       hot spot x, y (16-bit each), then PNG bytes
//   RcData       rcdata/<id>[.<any>]                            the file's bytes
//   Menu         menus.txt          MENU id, then indented POPUP text [flags] / ITEM id text [flags] /
//                                   SEPARATOR lines; flags CHECKED, GRAYED
//                                   a list: count (16-bit), then per item type (8-bit MenuItemType), id,
//                                   flags, text (16-bit length and bytes); a pop-up's list follows it
//   Accelerator  accelerators.txt   table id, keys ("Ctrl+Shift+F5"), command id; 6-byte ACCEL records
//                                   (fVirt, 0, key, command)
//   Toolbar      toolbars.txt       id, <width>x<height>, command ids ("|" a separator)
//                                   width, height, count, then count command ids (0 = separator)
//   Dialog       dialogs.txt        dialog id, CAPTION or control id, text
//                                   caption (16-bit length and bytes; 0 = none), count, then per control
//                                   its id and text, ids ascending
//   (none)       commands.txt       command id and its name, for commands no menu item names
// Numbers in the bytes are little-endian 16-bit unless said otherwise. Where a source defines an id it may name
// it ("130 IDS_DOWNLOAD_FOLDER", "icons/128_32.IDR_MAINFRAME.png"); the names go into a generated header, not into the
// library.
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

enum class MenuItemType : uint8_t { Item = 1, Popup = 2, Separator = 3 };
// Menu item flags, as Windows numbers them.
constexpr uint16_t kMenuGrayed = 0x0001;
constexpr uint16_t kMenuChecked = 0x0008;
// Accelerator key flags (ACCEL::fVirt), as Windows numbers them.
constexpr uint8_t kAccelVirtKey = 0x01;
constexpr uint8_t kAccelShift = 0x04;
constexpr uint8_t kAccelControl = 0x08;
constexpr uint8_t kAccelAlt = 0x10;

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
