// JPEG through libjpeg. Errors come back by longjmp to the function that called setjmp; that function keeps no
// C++ object with a destructor alive across the libjpeg calls.

#include "platform/imagekit/KitCodecs.h"
#include "platform/imagekit/Limits.h"

#include <cstdio> // jpeglib.h needs FILE
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>

namespace platform {
namespace {

// A progressive file can hold any number of scans, each a pass over the whole picture; real files have a few
// dozen.
constexpr int kMaxScans = 500;

// mgr has to stay the first member: libjpeg hands back only a pointer to it, and JpegErrorExit
// casts that pointer to the whole struct to reach jump.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit never returns. The jump makes setjmp in ReadJpeg or WriteJpeg
// answer 1, and that function then returns false.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

// Takes the place of the library's own message hook, so warnings are neither printed nor counted;
// damage that libjpeg can work around does not fail a decode.
void JpegSilent(j_common_ptr, int) {}

// libjpeg calls this repeatedly while it works. Scan 501 ends the decode through the same jump as
// an error. The is_decompressor test must come first, since only then is the cast valid.
void JpegProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        JpegErrorExit(cinfo);
    }
}

// jpeg_std_error fills in every hook, so the two replacements must follow it.
void SetUpErrors(JpegError& error) {
    jpeg_std_error(&error.mgr);
    error.mgr.error_exit = JpegErrorExit;
    error.mgr.emit_message = JpegSilent;
}

// Inks stored inverted, as Adobe writes them: a channel value is the paper left, so red = C x K / 255.
void CmykRowToBgr(const BYTE* cmyk, BYTE* bgr, JDIMENSION width) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        const int k = cmyk[3];
        // Yellow governs blue, magenta green and cyan red, hence the reversed order. With yellow
        // 200 and black 128, blue is 200 * 128 / 255 = 100.
        bgr[0] = static_cast<BYTE>(cmyk[2] * k / 255);
        bgr[1] = static_cast<BYTE>(cmyk[1] * k / 255);
        bgr[2] = static_cast<BYTE>(cmyk[0] * k / 255);
    }
}

// Answers false both for a refusal and after a jump; the caller cleans up in either case. cmykRow
// refers to the caller's pointer so that the row buffer can still be freed after a jump.
bool ReadJpeg(jpeg_decompress_struct& cinfo, JpegError& error, std::span<const BYTE> bytes, KitImage& image,
              BYTE* volatile& cmykRow) {
    if (setjmp(error.jump)) {
        return false;
    }
    // Creation clears the struct except for the error manager, so progress and source are set
    // after it. It can itself fail, so setjmp comes first.
    jpeg_create_decompress(&cinfo);
    jpeg_progress_mgr progress{};
    progress.progress_monitor = JpegProgress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // The size is checked on the header alone, before jpeg_start_decompress and Create allocate
    // for the picture.
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK ||
        !Limits::Current().Allows(cinfo.image_width, cinfo.image_height)) {
        return false;
    }
    // libjpeg turns YCCK into CMYK but not into RGB, so four-channel files take a detour through
    // cmykRow; the others are written straight into the image as blue, green, red.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    const int width = static_cast<int>(cinfo.output_width), height = static_cast<int>(cinfo.output_height);
    if (!image.Create(width, height)) {
        return false;
    }
    if (cmyk) {
        cmykRow = static_cast<BYTE*>(std::malloc(static_cast<size_t>(width) * 4));
        if (cmykRow == nullptr) {
            return false;
        }
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        // libjpeg delivers the top line first and the image is bottom-up: with height 10, scanline
        // 0 goes to row 9.
        BYTE* row = image.GetBits() +
                    static_cast<size_t>(height - 1 - static_cast<int>(cinfo.output_scanline)) * image.GetRowBytes();
        JSAMPROW target = cmyk ? cmykRow : row;
        if (jpeg_read_scanlines(&cinfo, &target, 1) != 1) {
            return false;
        }
        if (cmyk) {
            CmykRowToBgr(cmykRow, row, cinfo.output_width);
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

// The compressed bytes, in a buffer that grows by doubling; freed by the caller whatever happened.
struct JpegSink {
    // First member for the same reason as in JpegError: the callbacks cast cinfo->dest back to the
    // sink.
    jpeg_destination_mgr mgr;
    BYTE* data;
    size_t capacity;
    size_t size;
};

void SinkInit(j_compress_ptr cinfo) {
    auto* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
    sink->mgr.next_output_byte = sink->data;
    sink->mgr.free_in_buffer = sink->capacity;
}

// Called when the buffer is full, so all of capacity counts as used. From 65536 bytes it grows to
// 131072, and writing goes on at offset 65536 with 65536 free.
boolean SinkGrow(j_compress_ptr cinfo) {
    auto* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
    const size_t used = sink->capacity;
    // The result is held apart because a failed realloc leaves the old block allocated; sink->data
    // must still point to it for EncodeJpeg to free.
    auto* bigger = static_cast<BYTE*>(std::realloc(sink->data, sink->capacity * 2));
    if (bigger == nullptr) {
        ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    }
    sink->data = bigger;
    sink->capacity *= 2;
    // realloc may have moved the block, so the write position is worked out from the new address.
    sink->mgr.next_output_byte = sink->data + used;
    sink->mgr.free_in_buffer = sink->capacity - used;
    return TRUE;
}

// Runs from jpeg_finish_compress; until then size is 0.
void SinkTerm(j_compress_ptr cinfo) {
    auto* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
    sink->size = sink->capacity - sink->mgr.free_in_buffer;
}

bool WriteJpeg(jpeg_compress_struct& cinfo, JpegError& error, const KitPixels& image, JpegSink& sink) {
    if (setjmp(error.jump)) {
        return false;
    }
    jpeg_create_compress(&cinfo);
    cinfo.dest = &sink.mgr;
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    // Needs in_color_space already set, and resets quality and density, so those must be set
    // afterwards.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp<int>(image.jpegQuality, 1, 100), TRUE);
    cinfo.write_JFIF_header = TRUE;
    cinfo.density_unit = 1; // dots per inch
    cinfo.X_density = static_cast<UINT16>(std::clamp(image.xDpi, 1, 65535));
    cinfo.Y_density = static_cast<UINT16>(std::clamp(image.yDpi, 1, 65535));
    jpeg_start_compress(&cinfo, TRUE);
    const int height = image.height;
    while (cinfo.next_scanline < cinfo.image_height) {
        auto row = const_cast<JSAMPROW>(
            image.bits + static_cast<size_t>(height - 1 - static_cast<int>(cinfo.next_scanline)) * image.rowBytes);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

} // namespace

bool DecodeJpeg(std::span<const BYTE> bytes, KitImage& image) {
    if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        return false;
    }
    // Zeroed so that the destroy call below finds nothing to release if creation failed early.
    jpeg_decompress_struct cinfo{};
    JpegError error{};
    SetUpErrors(error);
    cinfo.err = &error.mgr;
    KitImage decoded;
    BYTE* volatile cmykRow = nullptr;
    const bool ok = ReadJpeg(cinfo, error, bytes, decoded, cmykRow);
    std::free(cmykRow);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        return false;
    }
    image = std::move(decoded);
    return true;
}

bool EncodeJpeg(const KitPixels& image, std::vector<BYTE>& out) {
    out.clear();
    if (!image.IsValid()) {
        return false;
    }
    jpeg_compress_struct cinfo{};
    JpegError error{};
    SetUpErrors(error);
    cinfo.err = &error.mgr;
    JpegSink sink{};
    sink.capacity = 65536;
    sink.data = static_cast<BYTE*>(std::malloc(sink.capacity));
    sink.mgr.init_destination = SinkInit;
    sink.mgr.empty_output_buffer = SinkGrow;
    sink.mgr.term_destination = SinkTerm;
    bool ok = sink.data != nullptr && WriteJpeg(cinfo, error, image, sink);
    if (ok) {
        // The copy into the vector waits until WriteJpeg has returned, because no jump can cross
        // it here.
        try {
            out.assign(sink.data, sink.data + sink.size);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    jpeg_destroy_compress(&cinfo);
    std::free(sink.data);
    return ok;
}

} // namespace platform
