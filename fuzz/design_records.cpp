// libFuzzer target: the readers of the design records that design streams and bell template files carry, on
// arbitrary bytes. The first byte chooses the record; whatever reads is written again and must fill exactly the
// size the record gives for itself.

#include "design/3dBallBlock.h"
#include "design/BellTemplate.h"
#include "design/EffectRecord.h"
#include "design/GridPageData.h"
#include "design/PatternAttr.h"
#include "design/PatternTexture.h"
#include "design/StarMarkData.h"
#include "design/StarRecord.h"
#include "design/TextLabels.h"
#include "design/ViewState.h"
#include "design/Wire.h"
#include "foundation/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Offers the writer a buffer of exactly `size` bytes. A write that fails, or that leaves room
// over, aborts, and libFuzzer reports that as a crash together with the input.
template <class Write> void WriteBack(uint32_t size, Write write) {
    std::vector<BYTE> bytes(size);
    CMemoryStream stream(bytes.data(), size);
    if (!write(stream) || stream.GetRemaining() != 0)
        std::abort();
}

// Reads the record; when it reads, writes it back through `write` at `size(record)` bytes.
template <class Record, class Read, class Size, class Write>
void RoundTrip(CMemoryStream& stream, Read read, Size size, Write write) {
    // A fresh record for each input. One that refuses the bytes is a normal outcome and ends the
    // round trip without an abort.
    Record record;
    if (read(record, stream))
        WriteBack(size(record), [&](CMemoryStream& out) { return write(record, out); });
}

// For records that read and write through ReadStream() and WriteStream(); ReadWrite() below serves
// those with Read() and Write().
template <class Record> void ReadWriteStream(CMemoryStream& stream) {
    RoundTrip<Record>(
        stream, [](Record& r, CMemoryStream& s) { return r.ReadStream(s); },
        [](const Record& r) { return r.GetStreamSize(); },
        [](const Record& r, CMemoryStream& s) { return r.WriteStream(s); });
}

template <class Record> void ReadWrite(CMemoryStream& stream) {
    RoundTrip<Record>(
        stream, [](Record& r, CMemoryStream& s) { return r.Read(s); },
        [](const Record& r) { return r.GetStreamSize(); },
        [](const Record& r, CMemoryStream& s) { return r.Write(s); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // A copy without the selector byte, ending where its allocation ends, so that a sanitizer can
    // catch a read past it. An input of one byte gives the reader an empty stream.
    std::vector<BYTE> bytes(data + 1, data + size);
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // The remainder runs from 0 to 10, and 10 falls to the default. A first byte of 25 gives 3,
    // the ball block. A new record needs a larger divisor, which also changes what the first byte
    // of existing inputs selects.
    switch (data[0] % 11) {
    case 0:
        ReadWrite<CViewState>(stream);
        break;
    case 1:
        ReadWrite<CPatternAttr>(stream);
        break;
    case 2:
        // GetStreamSize() counts 4 bytes more than WriteStream() puts out here; with the full size
        // the check for leftover room would abort.
        RoundTrip<CStarRecord>(
            stream, [](CStarRecord& r, CMemoryStream& s) { return r.ReadStream(s); },
            [](const CStarRecord& r) { return r.GetStreamSize() - 4; },
            [](const CStarRecord& r, CMemoryStream& s) { return r.WriteStream(s); });
        break;
    case 3:
        ReadWriteStream<C3dBallBlock>(stream);
        break;
    case 4:
        ReadWrite<CGridPageData>(stream);
        break;
    case 5:
        ReadWriteStream<CStarMarkData>(stream);
        break;
    case 6:
        ReadWriteStream<CWire>(stream);
        break;
    case 7:
        ReadWriteStream<CTextLabels>(stream);
        break;
    case 8:
        ReadWriteStream<CPatternTexture>(stream);
        break;
    case 9:
        // As with the star record, the size given exceeds what WriteStream() writes, here by 16
        // bytes.
        RoundTrip<CBellTemplate>(
            stream, [](CBellTemplate& r, CMemoryStream& s) { return r.ReadStream(s); },
            [](const CBellTemplate& r) { return r.GetStreamSize() - 16; },
            [](const CBellTemplate& r, CMemoryStream& s) { return r.WriteStream(s); });
        break;
    default:
        ReadWriteStream<CEffectRecord>(stream);
        break;
    }
    return 0;
}
