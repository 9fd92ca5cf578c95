/*
 * Loads a resource library, checks its table once, and answers look-ups by kind, id and variant
 * from the library's own memory. Load and FromLinked both run Valid before an object exists, so
 * the look-ups can rely on sorted entries whose bytes lie inside the data block. Entries narrows
 * the table by binary search, Find picks one variant, and the typed methods decode those bytes:
 * pictures through DecodePng, tables through CByteReader. Two shared hooks stand beside this: the
 * program's installed library, which LoadResourceString reads, and the reporter told of missing
 * pictures.
 */
#include "platform/Resources.h"

#include "platform/Files.h"
#include "platform/imagekit/KitCodecs.h"
#include "platform/imagekit/Limits.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>

namespace platform {
namespace {

// A function-local static is built on the first call, so the hook exists even when another file's
// static initializer asks for it.
Hook<std::shared_ptr<const CResourceLibrary>>& ProgramLibrary() {
    static Hook<std::shared_ptr<const CResourceLibrary>> library;
    return library;
}

// Orders an entry against a (kind, id) pair for the binary search in Entries. It has to agree with
// Ordered, which adds only the variant as the last key.
bool Less(const ResourceEntry& e, ResourceKind kind, UINT id) {
    return e.kind != static_cast<uint16_t>(kind) ? e.kind < static_cast<uint16_t>(kind) : e.id < id;
}

bool Ordered(const ResourceEntry& a, const ResourceEntry& b) {
    if (a.kind != b.kind)
        return a.kind < b.kind;
    if (a.id != b.id)
        return a.id < b.id;
    return a.variant < b.variant;
}

// A library is code we load ourselves, but its table is still checked before use: a stale or foreign
// .so must not make the program read outside it.
bool Valid(const ResourceDirectory* d) {
    if (!d || d->magic != kResourceMagic || d->version != kResourceVersion || !d->data)
        return false;
    if (d->entryCount > 0 && !d->entries)
        return false;
    for (uint32_t i = 0; i < d->entryCount; ++i) {
        const ResourceEntry& e = d->entries[i];
        // The sum is taken in 64 bits: offset 0xFFFFFFFF with size 2 would wrap to 1 in 32 bits
        // and pass.
        if (uint64_t(e.offset) + e.size > d->dataSize)
            return false;
        // Strictly ascending order is required, which rules out duplicates as well. The binary
        // search in Entries and the ascending sizes that Icon expects both depend on it.
        if (i > 0 && !Ordered(d->entries[i - 1], e))
            return false;
    }
    return true;
}

// Pictures above this edge are refused rather than allocated.
constexpr int32_t kMaxEdge = 16384;

} // namespace

std::unique_ptr<CResourceLibrary> CResourceLibrary::Load(const CString& path, std::string* error) {
    // A name without a slash would make dlopen search the system's library paths.
    const std::string file = ToOsPath(path.find('/') == CString::npos ? "./" + path : path);
    // Clears any earlier message, so the text read after a failure belongs to this dlopen.
    dlerror();
    // RTLD_NOW makes an unresolved symbol fail here rather than at a later call. RTLD_LOCAL keeps
    // the library's symbols out of the global scope, since every resource library exports the same
    // entry name.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error)
            *error = dlerror();
        return nullptr;
    }
    const auto entry = reinterpret_cast<StitchoraResourceEntryFn>(dlsym(handle, STITCHORA_RESOURCE_ENTRY));
    const ResourceDirectory* directory = entry ? entry() : nullptr;
    if (!Valid(directory)) {
        if (error)
            *error = path + ": not a resource library of this version";
        // No object owns the handle yet, so it is closed here. The directory may lie in the
        // library's memory and is not touched afterwards.
        dlclose(handle);
        return nullptr;
    }
    // The constructor is private, so make_unique could not reach it. From here the object owns the
    // handle.
    return std::unique_ptr<CResourceLibrary>(new CResourceLibrary(handle, directory));
}

std::unique_ptr<CResourceLibrary> CResourceLibrary::FromLinked(StitchoraResourceEntryFn entry, const CString&) {
    const ResourceDirectory* directory = entry != nullptr ? entry() : nullptr;
    if (!Valid(directory))
        return nullptr;
    // A null handle marks a directory that is part of the program, and the destructor then has
    // nothing to close.
    return std::unique_ptr<CResourceLibrary>(new CResourceLibrary(nullptr, directory));
}

CResourceLibrary::CResourceLibrary(void* handle, const ResourceDirectory* directory)
    : m_handle(handle), m_directory(directory) {}

CResourceLibrary::~CResourceLibrary() {
    if (m_handle != nullptr)
        dlclose(m_handle);
}

std::span<const ResourceEntry> CResourceLibrary::Entries(ResourceKind kind, UINT id) const {
    const std::span<const ResourceEntry> all(m_directory->entries, m_directory->entryCount);
    // The searched value 0 is a dummy, because the comparison takes kind and id from the capture.
    // The result is the first entry not below the pair, which may already belong to another id;
    // the loop below then yields an empty span.
    const auto first =
        std::lower_bound(all.begin(), all.end(), 0, [&](const ResourceEntry& e, int) { return Less(e, kind, id); });
    auto last = first;
    while (last != all.end() && last->kind == static_cast<uint16_t>(kind) && last->id == id)
        ++last;
    return {first, last};
}

// The span points into the library's data and copies nothing, so it must not be used after this
// object is destroyed.
std::optional<std::span<const BYTE>> CResourceLibrary::Find(ResourceKind kind, UINT id, uint32_t variant) const {
    for (const ResourceEntry& e : Entries(kind, id)) {
        if (e.variant == variant)
            return std::span<const BYTE>(m_directory->data + e.offset, e.size);
    }
    return std::nullopt;
}

std::optional<CString> CResourceLibrary::String(UINT id) const {
    const auto bytes = Find(ResourceKind::String, id);
    if (!bytes)
        return std::nullopt;
    // The length is passed explicitly because the stored text has no terminator.
    return CString(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

std::vector<int> CResourceLibrary::IconSizes(UINT id) const {
    std::vector<int> sizes;
    for (const ResourceEntry& e : Entries(ResourceKind::Icon, id))
        sizes.push_back(static_cast<int>(e.variant));
    return sizes;
}

namespace {

Hook<MissingPictureReporter> g_missingPictures;

void TellMissing(ResourceKind kind, UINT id) {
    if (const MissingPictureReporter& report = g_missingPictures.Get())
        report(kind, id);
}

} // namespace

ScopedHook<MissingPictureReporter> InstallMissingPictureReporter(MissingPictureReporter reporter) {
    return ScopedHook<MissingPictureReporter>(g_missingPictures, std::move(reporter));
}

std::optional<ResourceImage> CResourceLibrary::Icon(UINT id, int size) const {
    const std::vector<int> sizes = IconSizes(id); // ascending
    if (sizes.empty())
        TellMissing(ResourceKind::Icon, id);
    // A size of zero or less gives no picture but is not reported as missing; only an id without
    // any icon entry is.
    if (sizes.empty() || size <= 0)
        return std::nullopt;
    // With sizes 16, 32 and 48, a request for 24 takes 32 and shrinks it, 32 is returned unscaled,
    // and 64 finds nothing larger and enlarges 48.
    const auto larger = std::lower_bound(sizes.begin(), sizes.end(), size);
    const int chosen = larger != sizes.end() ? *larger : sizes.back();
    ResourceImage image;
    // Find can be dereferenced unchecked, since the chosen size was just read from the same
    // entries.
    if (!DecodePng(*Find(ResourceKind::Icon, id, static_cast<uint32_t>(chosen)), image))
        return std::nullopt;
    if (chosen != size)
        image = ScaleImage(image, size, size);
    return image;
}

std::optional<ResourceImage> CResourceLibrary::Bitmap(UINT id) const {
    const auto bytes = Find(ResourceKind::Bitmap, id);
    if (!bytes)
        TellMissing(ResourceKind::Bitmap, id);
    ResourceImage image;
    if (!bytes || !DecodePng(*bytes, image))
        return std::nullopt;
    return image;
}

std::optional<ResourceImage> CResourceLibrary::Cursor(UINT id) const {
    const auto bytes = Find(ResourceKind::Cursor, id);
    if (!bytes)
        TellMissing(ResourceKind::Cursor, id);
    ResourceImage image;
    if (!bytes || bytes->size() < 4 || !DecodePng(bytes->subspan(4), image))
        return std::nullopt;
    const BYTE* b = bytes->data();
    // The two coordinates are little-endian, so bytes 5, 1 give 5 + 256 = 261. It is set after
    // decoding, because DecodePng fills only the size and pixels.
    image.hotSpot = CPoint(b[0] | (b[1] << 8), b[2] | (b[3] << 8));
    return image;
}

namespace {

// Bounded reads of a table's bytes.
class CByteReader {
public:
    explicit CByteReader(std::span<const BYTE> bytes) : m_bytes(bytes) {}
    bool U8(uint8_t& v) {
        if (m_at + 1 > m_bytes.size())
            return false;
        v = m_bytes[m_at++];
        return true;
    }
    bool U16(uint16_t& v) {
        if (m_at + 2 > m_bytes.size())
            return false;
        v = static_cast<uint16_t>(m_bytes[m_at] | (m_bytes[m_at + 1] << 8));
        m_at += 2;
        return true;
    }
    bool Text(CString& text) {
        uint16_t length = 0;
        // The remainder is found by subtraction, which cannot wrap because m_at never passes the
        // end.
        if (!U16(length) || length > m_bytes.size() - m_at)
            return false;
        text.assign(reinterpret_cast<const char*>(m_bytes.data() + m_at), length);
        m_at += length;
        return true;
    }
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    std::span<const BYTE> m_bytes;
    size_t m_at = 0;
};

constexpr int kMaxMenuDepth = 16;

// Reads one list and, by recursion, the lists of its pop-ups, all from the same reader. The depth
// limit keeps a damaged table from exhausting the stack. On false, items may be partly filled, so
// the caller has to drop it.
bool ReadMenu(CByteReader& in, ResourceMenu& items, int depth) {
    uint16_t count = 0;
    if (depth > kMaxMenuDepth || !in.U16(count))
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        ResourceMenuItem item;
        uint8_t type = 0;
        uint16_t id = 0, flags = 0;
        if (!in.U8(type) || !in.U16(id) || !in.U16(flags) || !in.Text(item.text))
            return false;
        item.type = static_cast<MenuItemType>(type);
        item.id = id;
        item.flags = flags;
        if (item.type == MenuItemType::Popup) {
            // A pop-up's list follows its text directly, so it must be consumed before the next
            // item of this list is read.
            if (!ReadMenu(in, item.items, depth + 1))
                return false;
        } else if (item.type != MenuItemType::Item && item.type != MenuItemType::Separator) {
            return false;
        }
        items.push_back(std::move(item));
    }
    return true;
}

} // namespace

std::optional<ResourceMenu> CResourceLibrary::Menu(UINT id) const {
    const auto bytes = Find(ResourceKind::Menu, id);
    if (!bytes)
        return std::nullopt;
    CByteReader in(*bytes);
    ResourceMenu menu;
    // Bytes left over mean the counts and the data disagree, so the whole menu is refused.
    if (!ReadMenu(in, menu, 0) || !in.AtEnd())
        return std::nullopt;
    return menu;
}

std::optional<std::vector<ACCEL>> CResourceLibrary::Accelerators(UINT id) const {
    const auto bytes = Find(ResourceKind::Accelerator, id);
    // A whole number of 6-byte records is checked here, so the reads below cannot fail and their
    // results are ignored: 18 bytes make exactly three keys.
    if (!bytes || bytes->size() % 6 != 0)
        return std::nullopt;
    CByteReader in(*bytes);
    std::vector<ACCEL> table(bytes->size() / 6);
    for (ACCEL& a : table) {
        uint8_t pad = 0;
        in.U8(a.fVirt);
        in.U8(pad);
        in.U16(a.key);
        in.U16(a.cmd);
    }
    return table;
}

std::optional<ResourceToolbar> CResourceLibrary::Toolbar(UINT id) const {
    const auto bytes = Find(ResourceKind::Toolbar, id);
    if (!bytes)
        return std::nullopt;
    CByteReader in(*bytes);
    uint16_t width = 0, height = 0, count = 0;
    if (!in.U16(width) || !in.U16(height) || !in.U16(count))
        return std::nullopt;
    ResourceToolbar toolbar{width, height, {}};
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t command = 0;
        if (!in.U16(command))
            return std::nullopt;
        toolbar.commands.push_back(command);
    }
    return in.AtEnd() ? std::optional(toolbar) : std::nullopt;
}

std::optional<ResourceDialog> CResourceLibrary::Dialog(UINT id) const {
    const auto bytes = Find(ResourceKind::Dialog, id);
    if (!bytes)
        return std::nullopt;
    CByteReader in(*bytes);
    ResourceDialog dialog;
    uint16_t count = 0;
    if (!in.Text(dialog.caption) || !in.U16(count))
        return std::nullopt;
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t control = 0;
        CString text;
        if (!in.U16(control) || !in.Text(text))
            return std::nullopt;
        // If an id occurs twice, the later text replaces the earlier one.
        dialog.controls[control] = std::move(text);
    }
    return in.AtEnd() ? std::optional(dialog) : std::nullopt;
}

std::optional<std::span<const BYTE>> CResourceLibrary::RcData(UINT id) const {
    return Find(ResourceKind::RcData, id);
}

CString ResourceLibraryPath(const std::string& baseName) {
    return GetProgramFolder() + "/lib" + baseName + ".so";
}

ScopedResourceLibrary InstallResourceLibrary(std::shared_ptr<const CResourceLibrary> library) {
    return {ProgramLibrary(), std::move(library)};
}

// The pointer is borrowed and keeps nothing alive; it is null while no library is installed.
const CResourceLibrary* GetResourceLibrary() {
    return ProgramLibrary().Get().get();
}

// An unknown id and a stored empty text look the same to the caller; String tells them apart.
CString LoadResourceString(UINT id) {
    const CResourceLibrary* library = GetResourceLibrary();
    if (!library)
        return {};
    return library->String(id).value_or(CString());
}

bool DecodePng(std::span<const BYTE> bytes, ResourceImage& image) {
    return DecodePngRgba(bytes, Limits{kMaxEdge, int64_t{kMaxEdge} * kMaxEdge}, image.width, image.height, image.rgba);
}

namespace {

// For each destination index, the source indices it covers and their share of it.
struct Weight {
    int source;
    double share;
};
// Works along one axis. From 3 pixels to 2 the step is 1.5: the first target takes source 0 whole
// and half of source 1, the second the other half and source 2 whole. From 2 to 4 each target lies
// within a single source pixel, so enlarging repeats pixels without blending.
std::vector<std::vector<Weight>> Weights(int from, int to) {
    std::vector<std::vector<Weight>> weights(static_cast<size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int d = 0; d < to; ++d) {
        const double lo = d * step, hi = (d + 1) * step;
        // The bound on from keeps a rounding error in hi from reaching past the last source pixel.
        for (int s = static_cast<int>(lo); s < from && s < hi; ++s) {
            const double share = std::min<double>(hi, s + 1) - std::max<double>(lo, s);
            if (share > 0)
                weights[static_cast<size_t>(d)].push_back({s, share});
        }
    }
    return weights;
}

} // namespace

ResourceImage ScaleImage(const ResourceImage& image, int width, int height) {
    ResourceImage out;
    out.hotSpot = image.hotSpot;
    // An empty source or target gives an image without pixels, and Weights never divides by zero.
    if (width <= 0 || height <= 0 || image.width <= 0 || image.height <= 0)
        return out;
    out.width = width;
    out.height = height;
    out.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    // A pixel's weight is the product of its row and column shares, so one list per axis serves
    // the whole picture.
    const auto wx = Weights(image.width, width), wy = Weights(image.height, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double sum[4] = {0, 0, 0, 0}, area = 0;
            for (const Weight& v : wy[static_cast<size_t>(y)]) {
                for (const Weight& h : wx[static_cast<size_t>(x)]) {
                    const BYTE* p = &image.rgba[(static_cast<size_t>(v.source) * image.width + h.source) * 4];
                    // Colour is weighted by alpha as well as area. An opaque red pixel averaged
                    // with a fully transparent green one stays pure red, with alpha 127.5 rounded
                    // to 128.
                    const double w = v.share * h.share, a = p[3] * w;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c] * a;
                    sum[3] += a;
                    area += w;
                }
            }
            BYTE* q = &out.rgba[(static_cast<size_t>(y) * width + x) * 4];
            // Dividing by the summed alpha undoes the weighting; a fully transparent result has no
            // such sum and gets black.
            for (int c = 0; c < 3; ++c)
                q[c] = sum[3] > 0 ? static_cast<BYTE>(sum[c] / sum[3] + 0.5) : 0;
            q[3] = area > 0 ? static_cast<BYTE>(sum[3] / area + 0.5) : 0;
        }
    }
    return out;
}

} // namespace platform
