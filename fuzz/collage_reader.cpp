// libFuzzer target: collage files (scrambled bytes) as the program opens them, through the picture loader, which
// parses them and renders every layer: text layers with any font, text, angle, shadow and gradient, and image
// layers on the small pictures that lie beside the collage (the seeds name them). What the parser read is also
// written back and compared.

#include "fuzz/ProcessFolder.h"
#include "foundation/MemoryStream.h"
#include "imaging/Collage.h"
#include "imaging/CollageImageLayer.h"
#include "imaging/CollageTextLayer.h"
#include "imaging/Image.h"
#include "platform/imagekit/Limits.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// The pictures the seeds' image layers name, in two formats.
void WritePictures() {
    for (const char* name : {"p.bmp", "p.png"}) {
        CImage picture;
        picture.CreateBlank(12, 9, RGB(200, 40, 90));
        for (int x = 0; x < 12; ++x) {
            picture.SetPixelColor(x, x % 9, RGB(x * 20, 255 - x * 20, 7));
        }
        picture.SaveAs((ProcessFolder() / name).string());
    }
}

// Reads the layer records of a collage the parser took, one by one as it reads them, and writes each back: a
// record is written whole, in exactly the size it gives.
void WriteRecordsBack(std::vector<BYTE>& plain) {
    CMemoryStream stream(plain.data(), static_cast<uint32_t>(plain.size()));
    int32_t version = 0, width = 0, height = 0, count = 0;
    COLORREF background = 0;
    CString description;
    if (!stream.ReadDword(version) || !stream.ReadString(description) || !stream.ReadDword(width) ||
        !stream.ReadDword(height) || !stream.ReadDword(background) || !stream.Skip(32) || !stream.ReadDword(count)) {
        __builtin_trap();
    }
    for (int32_t i = 0; i < count; ++i) {
        int32_t type = 0;
        if (!stream.ReadDword(type)) {
            __builtin_trap();
        }
        std::unique_ptr<CLayer> layer;
        if (type == CLayer::kImage) {
            layer = std::make_unique<CLayerImage>();
        } else {
            layer = std::make_unique<CLayerText>();
        }
        if (!layer->Read(stream)) {
            __builtin_trap();
        }
        std::vector<BYTE> record(static_cast<size_t>(layer->GetStreamSize()));
        CMemoryStream out(record.data(), static_cast<uint32_t>(record.size()));
        if (!layer->Write(out) || out.GetRemaining() != 0) {
            __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const auto limits = platform::InstallLimits(platform::Limits{512, 1 << 16});
    MakeProcessFolder("collage-fuzz");
    WritePictures();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BYTE> bytes(data, data + size);
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Unscramble();
    // The canvas size the head gives: version, description, then width and height.
    int32_t version = 0, width = 0, height = 0;
    CString description;
    CMemoryStream head(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!head.ReadDword(version) || !head.ReadString(description) || !head.ReadDword(width) || !head.ReadDword(height))
        width = height = -1;
    CCollageBase collage;
    if (collage.ParseCollage(stream)) {
        WriteRecordsBack(bytes);
    }
    const std::filesystem::path path = ProcessFolder() / "c.clc";
    if (!WriteFile(path, data, size)) {
        return 0;
    }
    bool ok = false;
    const CImage picture(path.string(), &ok);
    if (ok && (picture.GetWidth() != width || picture.GetHeight() != height)) {
        __builtin_trap();
    }
    return 0;
}
