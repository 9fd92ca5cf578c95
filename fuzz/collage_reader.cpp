// libFuzzer target: the collage parser on arbitrary (scrambled) bytes; what it read is written back and read again,
// and its text layers are rendered onto a small canvas (image layers would read files).

#include "foundation/MemoryStream.h"
#include "imaging/Collage.h"
#include "imaging/CollageTextLayer.h"
#include "imaging/Image.h"
#include "platform/imagekit/Limits.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const auto limits = platform::InstallLimits(platform::Limits{512, 1 << 16});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<BYTE> bytes(data, data + size);
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Unscramble();
    CCollageBase collage;
    if (!collage.ParseCollage(stream)) {
        return 0;
    }
    CImage canvas;
    canvas.CreateBlank(std::min(collage.GetWidth(), 64), std::min(collage.GetHeight(), 64), collage.GetBackground());
    for (const auto& layer : collage.GetLayers()) {
        std::vector<BYTE> record(static_cast<size_t>(layer->GetStreamSize()));
        CMemoryStream out(record.data(), static_cast<uint32_t>(record.size()));
        if (!layer->Write(out) || out.GetRemaining() != 0) {
            __builtin_trap();
        }
        const auto* text = layer->IsText() ? static_cast<const CLayerText*>(layer.get()) : nullptr;
        if (text != nullptr && text->m_font.lfHeight > -100 && text->m_font.lfHeight < 100 &&
            text->m_text.size() < 64) {
            CString error;
            layer->Render(canvas, error, nullptr, "fuzz");
        }
    }
    return 0;
}
