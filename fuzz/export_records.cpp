// libFuzzer target: the readers of the export records that design files carry, on arbitrary bytes. The first
// byte chooses the reader and its version; whatever reads is written again at its own size.

#include "design/ImageExportParam.h"
#include "design/PdfData.h"
#include "design/PdfExportData.h"
#include "foundation/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

template <class Record> void WriteBack(const Record& record) {
    std::vector<BYTE> bytes(record.GetStreamSize());
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!record.Write(stream) || stream.GetRemaining() != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int choice = data[0];
    std::vector<BYTE> bytes(data + 1, data + size);
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    switch (choice % 4) {
    case 0: {
        CPdfData record;
        if (record.Read(stream))
            WriteBack(record);
        break;
    }
    case 1: {
        CPdfData record;
        if (record.ReadFromFile(stream))
            WriteBack(record);
        break;
    }
    case 2: {
        CPdfExportData legacy;
        if (legacy.Read(stream, (choice / 4) % 8)) {
            CPdfData record;
            record.AssignFromExportData(legacy);
            WriteBack(record);
        }
        break;
    }
    default: {
        CImageExportParam record;
        if (record.Read(stream, 18 + (choice / 4) % 4))
            WriteBack(record);
        break;
    }
    }
    return 0;
}
