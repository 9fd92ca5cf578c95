// libFuzzer target: the palette readers on arbitrary bytes. The first byte picks the reader: 0 a whole palette
// file in memory, 1 the palette image (which random bytes never reach through a file, the checksum stops them),
// 2 a deciphered format-200 body (a zip archive when its first byte is odd), 3 a text palette, 4 a ".btc" file,
// 5 the symbol set list. What was read is written again where a writer exists.

#include "foundation/MemoryStream.h"
#include "foundation/MemoryZip.h"
#include "palette/ColorSet.h"
#include "palette/SymbolSet.h"
#include "palette/TextPieceReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void WriteBack(const CColorSet& set) {
    std::vector<BYTE> bytes(set.GetBinarySize());
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!set.WriteBinary(stream) || stream.GetRemaining() != 0)
        __builtin_trap();
}

void ReadFormat200(const BYTE* data, size_t size) {
    if (size == 0)
        return;
    std::vector<BYTE> body(data + 1, data + size);
    if (data[0] & 1) {
        CMemoryZip zip(body.data(), body.size());
        if (zip.IsOpen()) {
            std::vector<BYTE> unpacked;
            if (!zip.ReadFirstEntry(unpacked, 1u << 20))
                return;
            body.swap(unpacked);
        }
    }
    CColorSet set;
    CMemoryStream stream(body.data(), static_cast<uint32_t>(body.size()));
    if (set.ReadFormat200Body(stream))
        WriteBack(set);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20))
        return 0;
    const BYTE* bytes = data + 1;
    const size_t n = size - 1;
    // A copy of exactly the input's size, so a read past its end is seen.
    std::vector<BYTE> copy(bytes, bytes + n);
    CColorSet set;
    switch (data[0] % 6) {
    case 0:
        if (set.LoadFromBuffer(copy.data(), copy.size()))
            WriteBack(set);
        break;
    case 1: {
        CMemoryStream stream(copy.data(), static_cast<uint32_t>(copy.size()));
        if (set.ReadBinary(stream))
            WriteBack(set);
        break;
    }
    case 2:
        ReadFormat200(copy.data(), copy.size());
        break;
    case 3: {
        CTextPieceReader reader(copy.data(), copy.size());
        CString error;
        if (set.ReadTextPaletteFile(reader, error))
            WriteBack(set);
        break;
    }
    case 4: {
        std::vector<CPaletteColor> colors;
        set.ReadBtcLayoutA(copy.data(), copy.size(), colors);
        set.ReadBtcLayoutB(copy.data(), copy.size(), colors);
        break;
    }
    default: {
        CSymbolSetList list;
        CMemoryStream stream(copy.data(), static_cast<uint32_t>(copy.size()));
        if (list.LoadFrom(stream)) {
            std::vector<BYTE> out(list.GetSaveSize());
            CMemoryStream written(out.data(), static_cast<uint32_t>(out.size()));
            if (!list.SaveTo(written))
                __builtin_trap();
        }
        break;
    }
    }
    return 0;
}
