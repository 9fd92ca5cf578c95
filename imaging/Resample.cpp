/*
 * Resizes 24-bit pictures by area: each input pixel is shared out among the output pixels it
 * overlaps, and the sums are scaled back to bytes. ResampleBitmap reads a device bitmap into an
 * RgbBuffer, runs ResampleDib24 and writes the result to a new bitmap. ResampleDib24 wraps its
 * buffers as rows for ResampleRows, which does the arithmetic with one AxisMap per axis. It keeps
 * only the output rows still being summed, so input rows must be processed from top to bottom.
 */
#include "imaging/Resample.h"

#include "platform/dc/Dib.h"
#include "platform/dc/GdiObjects.h"
#include "platform/imagekit/Limits.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <new>

namespace {

// The output cells one input cell reaches along an axis, with the part of the input cell each receives. On a
// common grid an input cell is outCount units long and an output cell inCount units.
struct AxisMap {
    std::vector<int> first;    // per input cell: index of its first entry below
    std::vector<int> count;    // per input cell: number of entries
    std::vector<int> target;   // output cell
    std::vector<float> weight; // share of the input cell
};

// For 3 cells into 2, input cell 1 covers units 2 to 4 and the output cells cover 0 to 3 and 3 to
// 6, so each of the two gets a weight of 0.5. The weights of one input cell add up to 1, and
// targets never decrease from one input cell to the next.
AxisMap MapAxis(int inCount, int outCount) {
    AxisMap map;
    map.first.resize(inCount);
    map.count.resize(inCount);
    map.target.reserve(static_cast<size_t>(inCount) + outCount);
    map.weight.reserve(static_cast<size_t>(inCount) + outCount);
    for (int i = 0; i < inCount; ++i) {
        // 64-bit products, because a cell index times a cell count can exceed an int.
        const int64_t start = int64_t{i} * outCount, end = start + outCount;
        map.first[i] = static_cast<int>(map.target.size());
        for (int64_t j = start / inCount; j < outCount && j * inCount < end; ++j) {
            const int64_t overlap = std::min(end, (j + 1) * inCount) - std::max(start, j * inCount);
            if (overlap > 0) {
                map.target.push_back(static_cast<int>(j));
                map.weight.push_back(static_cast<float>(overlap) / static_cast<float>(outCount));
            }
        }
        map.count[i] = static_cast<int>(map.target.size()) - map.first[i];
    }
    return map;
}

// Moves pixels between device bitmaps and buffers: 24 bits, rows top line first.
BITMAPINFO RgbHeader(int width, int height) {
    BITMAPINFO info{};
    BITMAPINFOHEADER& h = info.bmiHeader;
    h.biSize = sizeof h;
    h.biWidth = width;
    // The negative height asks for the top line first, matching row 0 of RgbBuffer.
    h.biHeight = -height;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    h.biXPelsPerMeter = 1;
    h.biYPelsPerMeter = 1;
    return info;
}

} // namespace

bool AllocRgbBuffer(int width, int height, RgbBuffer& buffer) {
    // Emptied first, so a refused size or a failed allocation leaves an empty buffer and not the
    // old picture.
    buffer = RgbBuffer{};
    if (!platform::Limits::Current().Allows(width, height)) {
        return false;
    }
    try {
        buffer.data.assign(static_cast<size_t>(RgbBuffer::RowBytesFor(width)) * height, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    buffer.width = width;
    buffer.height = height;
    buffer.rowBytes = RgbBuffer::RowBytesFor(width);
    return true;
}

bool ResampleDib24(const RgbBuffer& source, RgbBuffer& destination, int width, int height, int replicate) {
    // The destination is cleared before the source is read, so the two must not be the same
    // object. It is filled only on success.
    destination = RgbBuffer{};
    if (source.data.size() < static_cast<size_t>(source.rowBytes) * source.height ||
        source.rowBytes < source.width * 3) {
        return false;
    }
    RgbBuffer out;
    if (!AllocRgbBuffer(width, height, out)) {
        return false;
    }
    // RgbRows takes a writable pointer, but ResampleRows only reads through its source argument.
    const RgbRows from{const_cast<BYTE*>(source.data.data()), source.rowBytes, source.width, source.height};
    const RgbRows to{out.data.data(), out.rowBytes, out.width, out.height};
    if (!ResampleRows(from, to, replicate)) {
        return false;
    }
    destination = std::move(out);
    return true;
}

bool ResampleRows(const RgbRows& source, const RgbRows& out, int replicate) {
    const platform::Limits& limits = platform::Limits::Current();
    // Output pixels must have 3 bytes, while input pixels may have 4, of which the last is
    // ignored. The products with replicate are tested in 64 bits because they are stored as int
    // below.
    if (replicate < 1 || source.top == nullptr || out.top == nullptr || (source.pixelBytes != 3 && source.pixelBytes != 4) ||
        out.pixelBytes != 3 || !limits.Allows(source.width, source.height) ||
        !limits.Allows(out.width, out.height) || int64_t{source.width} * replicate > INT32_MAX ||
        int64_t{source.height} * replicate > INT32_MAX) {
        return false;
    }
    const int width = out.width, height = out.height;
    // The input as the resampler sees it: each source pixel a replicate x replicate block.
    const int sw = source.width * replicate, sh = source.height * replicate;
    // Undoes the scale of the summed weights. Going from 4 x 4 to 2 x 2, four pixels of weight 1
    // meet in each output pixel and f = 4 / 16 = 0.25 turns their sum into the mean.
    const float f = static_cast<float>(double(width) * height / (double(sw) * sh));

    try {
        const AxisMap xs = MapAxis(sw, width), ys = MapAxis(sh, height);
        std::vector<float> line(static_cast<size_t>(width) * 3);
        // Accumulators of the output rows the current input row reaches, the first of them at firstRow.
        std::deque<std::vector<float>> rows;
        std::vector<std::vector<float>> spare; // finished accumulators, reused
        // rows[i] always belongs to output row firstRow + i; whatever pops a row must advance
        // firstRow with it.
        int firstRow = 0;

        auto finishRow = [&](const std::vector<float>& acc, int y) {
            BYTE* p = out.Row(y);
            for (size_t k = 0; k < acc.size(); ++k) {
                // Adding 0.5 makes the cast round to the nearest value; the clamp catches float
                // sums that end slightly above 255.
                const float v = f * acc[k] + 0.5f;
                p[k] = static_cast<BYTE>(std::clamp(v, 0.0f, 255.0f));
            }
        };

        for (int sy = 0; sy < sh; ++sy) {
            // The input row, reduced or spread horizontally; the same for every copy of a replicated row.
            if (sy % replicate == 0) {
                std::fill(line.begin(), line.end(), 0.0f);
                // Source rows are fetched by their real index, so with replicate 3 the input rows
                // 3, 4 and 5 share the line built from source row 1.
                const BYTE* in = source.Row(sy / replicate);
                for (int sx = 0, copy = 0; sx < sw; ++sx) {
                    const int first = xs.first[sx], last = first + xs.count[sx];
                    for (int k = first; k < last; ++k) {
                        float* o = &line[static_cast<size_t>(xs.target[k]) * 3];
                        const float w = xs.weight[k];
                        o[0] += w * in[0];
                        o[1] += w * in[1];
                        o[2] += w * in[2];
                    }
                    // The input pointer moves on only after the same pixel has served replicate
                    // columns.
                    if (++copy == replicate) {
                        copy = 0;
                        in += source.pixelBytes;
                    }
                }
            }
            // Output rows above this input row's first are complete.
            const int firstTarget = ys.count[sy] > 0 ? ys.target[ys.first[sy]] : firstRow;
            // Targets never decrease as sy grows, so no later input row can add to the rows popped
            // here.
            while (firstRow < firstTarget && !rows.empty()) {
                finishRow(rows.front(), firstRow++);
                spare.push_back(std::move(rows.front()));
                rows.pop_front();
            }
            firstRow = std::max(firstRow, firstTarget);
            for (int k = ys.first[sy]; k < ys.first[sy] + ys.count[sy]; ++k) {
                const size_t slot = static_cast<size_t>(ys.target[k] - firstRow);
                // One input row can reach several output rows when enlarging: from 2 rows to 6,
                // input row 1 feeds output rows 3, 4 and 5, so three accumulators are open at
                // once.
                while (rows.size() <= slot) {
                    if (spare.empty()) {
                        rows.emplace_back(line.size(), 0.0f);
                    } else {
                        rows.push_back(std::move(spare.back()));
                        spare.pop_back();
                        // A reused accumulator still holds the sums of its former row and must
                        // start from zero.
                        std::fill(rows.back().begin(), rows.back().end(), 0.0f);
                    }
                }
                std::vector<float>& acc = rows[slot];
                const float w = ys.weight[k];
                for (size_t c = 0; c < line.size(); ++c) {
                    acc[c] += w * line[c];
                }
            }
        }
        // The last output rows have no later input row to push them out, so they are written here.
        while (!rows.empty()) {
            finishRow(rows.front(), firstRow++);
            rows.pop_front();
        }
    } catch (const std::bad_alloc&) {
        // Output rows finished before the allocation failed stay written in out; ResampleDib24
        // discards its buffer in that case.
        return false;
    }
    return true;
}

CSize GetBitmapSize(CBitmap* bitmap) {
    BITMAP bm{};
    if (bitmap == nullptr || bitmap->GetSafeHandle() == nullptr || !bitmap->GetBitmap(&bm)) {
        return CSize(0, 0);
    }
    return CSize(bm.bmWidth, bm.bmHeight);
}

// Returns null both for a size outside the limits and for a failed creation.
std::unique_ptr<CBitmap> CreateScreenBitmap(int width, int height) {
    auto bitmap = std::make_unique<CBitmap>();
    if (!platform::Limits::Current().Allows(width, height) || !bitmap->CreateCompatibleBitmap(nullptr, width, height)) {
        return nullptr;
    }
    return bitmap;
}

bool ReadBitmapRgb(CBitmap* bitmap, RgbBuffer& buffer) {
    const CSize size = GetBitmapSize(bitmap);
    if (!AllocRgbBuffer(size.cx, size.cy, buffer)) {
        return false;
    }
    BITMAPINFO info = RgbHeader(size.cx, size.cy);
    // Anything less than the full number of lines counts as failure. GetDIBits pads each row to a
    // multiple of four bytes, so the row size of RgbBuffer has to agree with that.
    return GetDIBits(nullptr, static_cast<HBITMAP>(*bitmap), 0, static_cast<UINT>(size.cy), buffer.data.data(), &info,
                     DIB_RGB_COLORS) == size.cy;
}

// Does nothing for a missing bitmap or an empty buffer and reports no result.
void WriteBitmapRgb(const RgbBuffer& buffer, CBitmap* bitmap) {
    if (bitmap == nullptr || bitmap->GetSafeHandle() == nullptr || buffer.data.empty()) {
        return;
    }
    const BITMAPINFO info = RgbHeader(buffer.width, buffer.height);
    SetDIBits(nullptr, static_cast<HBITMAP>(*bitmap), 0, static_cast<UINT>(buffer.height), buffer.data.data(), &info,
              DIB_RGB_COLORS);
}

// The target bitmap is made first, so a refused size costs no pixel copying. The bitmap passed in
// is only read, and the caller owns the new one.
std::unique_ptr<CBitmap> ResampleBitmap(CBitmap* bitmap, int width, int height) {
    std::unique_ptr<CBitmap> result = CreateScreenBitmap(width, height);
    RgbBuffer source, destination;
    if (!result || !ReadBitmapRgb(bitmap, source) || !ResampleDib24(source, destination, width, height)) {
        return nullptr;
    }
    // The source pixels are no longer needed, so their memory is released before the result is
    // written.
    source = RgbBuffer{};
    WriteBitmapRgb(destination, result.get());
    return result;
}
