/*
 * Opens a design file into a scratch design and writes one back, choosing the reader by the
 * version found in the file. ReadDesignFile sends files up to kLastRecordFormVersion to
 * ReadRecordFormFile and newer ones to ReadBlockFile, which adds the palette and texts for the old
 * layouts. Each reader takes its pieces in the order they lie in the stream, so its calls cannot
 * be swapped. LoadDesignFromFile then settles the kind, drops stray beads, counts colours and only
 * then moves the design to the caller. Failures travel as string ids in the result structs.
 */
#include "design/DesignFile.h"

#include "design/Pattern.h"
#include "foundation/FileCrcStamp.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/MemoryStream.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "imaging/EmbeddedBlock.h"
#include "imaging/Image.h"
#include "imaging/KitPictures.h"
#include "palette/SymbolSet.h"
#include "platform/FileNames.h"
#include "platform/imagekit/KitImage.h"
#include "resources/ids/Stitchora_RU.h"

#include <cerrno>
#include <new>

namespace {

// Goes to the encoder and to both embedded-block functions, so the computed size and the written
// block describe the same format.
constexpr char kImageBlockFormat[] = ".jpg";
constexpr int kSwKind = 101;
constexpr int kDlKind = 102;
constexpr int kForeignKind = 999;
// The highest stored kind that a ".dl" file keeps.
constexpr int kLastDlKind = 13;
constexpr int kLastVersionWithoutIdentity = 2;

// The cell maps follow the loaded shape; stars and double stars open on their front side. A star whose counts
// do not describe its beads is damaged.
bool RebuildLoadedTopology(CPattern& design) {
    design.RebuildTopologyMaps();
    design.SetVisibleStarSide(0);
    return design.HasStarMapOfItsBeads();
}

// The original picture in the embedded form, encoded once.
bool BuildImageBlock(const CImage& image, std::vector<BYTE>& block) {
    std::unique_ptr<platform::KitImage> kit;
    std::vector<BYTE> encoded;
    // The bound on the encoded length keeps the cast to uint32_t in the write below exact.
    if (!image.MakeKitImage(kit, platform::KitImage::kDefaultDpi) || !EncodePicture(*kit, kImageBlockFormat, encoded) ||
        encoded.size() > INT32_MAX)
        return false;
    const CString path = image.GetFilePath();
    const uint64_t size = GetEmbeddedBlockSize(path, kImageBlockFormat, encoded.size());
    // The block holds the path as well as the picture, so its size is checked again before it is
    // narrowed for the stream.
    if (size > UINT32_MAX)
        return false;
    // A picture too large for memory fails the save instead of throwing through the caller.
    try {
        block.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return false;
    }
    CMemoryStream stream(block.data(), static_cast<uint32_t>(size));
    // The buffer has exactly the computed size. Bytes left over would mean that the size and the
    // written layout disagree, so that counts as a failure too.
    return WriteEmbeddedBlock(stream, path, kImageBlockFormat, encoded.data(), static_cast<uint32_t>(encoded.size())) &&
           stream.GetRemaining() == 0;
}

// Versions 0 to 5 carry the picture file itself. It goes into the design folder under the base name of its
// stored path only, so a stored path never decides where a file is written.
bool ExtractPictureFile(CPrevDesign& file, CDesignLoadResult& result) {
    CString stored;
    if (!file.ExchangePath(stored))
        return false;
    CString name = GetFileName(stored);
    MakeValidFileName(name);
    // After cleaning, these names still give no usable file name, so a fixed one stands in.
    if (name.empty() || name == "." || name == "..")
        name = "OriginalImage";
    CString target;
    if (!MakeFreeDesignFileName(name, target) || !file.ExchangeFileBlock(target))
        return false;
    // Recorded before the picture is decoded, so that ReadDesignFile can delete the file if
    // anything from here on fails.
    result.m_originalImageFile = target;
    bool ok = false;
    auto image = std::make_unique<CImage>(target, &ok);
    if (!ok) {
        result.m_messageId = IDS_PICTURE_FILE_LOAD_FAILED;
        result.m_messagePath = target;
        return false;
    }
    result.m_originalImage = std::move(image);
    return true;
}

// Takes the pattern, then the picture's path and bytes unless the design goes without its
// original, then the palette's path, the palette's bytes and the user record. The first failure
// returns at once; ReadDesignFile cleans up a picture already recorded in the result.
bool ReadRecordFormFile(CPrevDesign& file, const CString& path, const CSymbolSet& defaultSymbols, CPattern& design,
                        CDesignLoadResult& result) {
    if (!file.ExchangePattern(path, design))
        return false;
    design.RebuildTopologyMaps();
    if (!design.HasStarMapOfItsBeads())
        return false;
    // Versions 0 to 2 get a fresh GUID here. It exists only in memory, so the design counts as
    // changed against its file.
    if (file.GetVersion() <= kLastVersionWithoutIdentity) {
        design.NewGuid();
        design.SetModified(true);
    }
    if (design.m_withoutOriginal == 0 && !ExtractPictureFile(file, result))
        return false;
    CString palettePath;
    std::vector<BYTE> bytes;
    CColorSet& palette = design.m_parts[0].m_palette;
    if (!file.ExchangePath(palettePath) || !file.ReadBlock(bytes))
        return false;
    if (!palette.LoadFromBuffer(bytes.data(), bytes.size())) {
        result.m_messageId = IDS_PALETTE_LOAD_FAILED;
        return false;
    }
    // A palette that lists no sources gets a single one with its full colour count, under the path
    // stored in the design file.
    if (palette.m_sources.empty())
        palette.m_sources.emplace_back(palettePath, palette.m_kind, palette.GetColorCount());
    // Read before the PDF record, which ReadDesignFile takes next from the same stream.
    if (!file.ExchangeUserData())
        return false;
    palette.SetAllPaletteNames(GetFileTitle(palettePath));
    design.m_parts[0].m_symbolSet = defaultSymbols;
    design.UpdateColorCounts(0);
    return true;
}

// Versions 6 to 18 keep the palette of part 0 and the picture's path after the image block.
bool ReadPaletteAndTexts(CPrevDesign& file, CPattern& design, CDesignLoadResult& result) {
    CColorSet palette;
    CString unused, picturePath;
    // The first text is read only to reach the picture's path behind it. A failure of any of the
    // three reads is reported as a palette failure.
    if (!file.ReadPaletteBlock(file.GetVersion(), palette, design) || !file.ReadTextBlock(unused) ||
        !file.ReadTextBlock(picturePath)) {
        result.m_detailId = IDS_PALETTE_LOAD_FAILED;
        return false;
    }
    // A path that came with the image block wins; this one only fills a gap.
    if (result.m_originalImage != nullptr && result.m_originalImage->GetFilePath().empty() && !picturePath.empty())
        result.m_originalImage->SetFilePath(picturePath);
    // Moved in only after both texts were read.
    design.m_parts[0].m_palette = std::move(palette);
    return true;
}

// The star check comes before the picture, so a damaged star fails without its picture being
// decoded.
bool ReadBlockFile(CPrevDesign& file, CPattern& design, CDesignLoadResult& result) {
    if (!file.ReadPatternStream(design))
        return false;
    design.SetLoadedVersion(file.GetVersion());
    if (!RebuildLoadedTopology(design))
        return false;
    if (design.m_withoutOriginal == 0 && !file.ReadImageBlock(result.m_originalImage)) {
        // No picture may leave with a failed load, even if the reader had already set one.
        result.m_originalImage.reset();
        result.m_detailId = IDS_ORIGINAL_IMAGE_LOAD_FAILED;
        return false;
    }
    // The colour counts are made once the whole design is in (LoadDesignFromFile).
    return file.GetVersion() > kLastOldLayoutVersion || ReadPaletteAndTexts(file, design, result);
}

bool ReadDesignFile(const CString& path, const CSymbolSet& defaultSymbols, CPattern& design,
                    CDesignLoadResult& result) {
    CPrevDesign file(CPrevDesign::modeRead, path);
    if (!file.OpenDesignStream(&result.m_detailText)) {
        // Text left by the failed open marks an unsupported version. Without it the result names
        // no detail.
        if (!result.m_detailText.empty())
            result.m_detailId = IDS_UNSUPPORTED_FILE_VERSION;
        return false;
    }
    result.m_version = file.GetVersion();
    design.SetFileHeadText(file.GetHeadText());
    if (file.GetVersion() > kLastRecordFormVersion)
        return ReadBlockFile(file, design, result);
    const bool loaded = ReadRecordFormFile(file, path, defaultSymbols, design, result);
    if (!loaded && !result.m_originalImageFile.empty()) {
        // Nobody will look after a picture written for a design that did not load.
        ForceDeleteFile(result.m_originalImageFile);
        result.m_originalImageFile.clear();
        result.m_originalImage.reset();
    }
    // The old PDF settings record follows either way; it replaces the settings only when it reads whole.
    CPdfData pdf = design.m_pdfData;
    if (file.ReadPdfRecord(pdf) && loaded)
        design.m_pdfData = pdf;
    return loaded;
}

} // namespace

CString MakeDesignFilePath(const CString& path) {
    if (HasDesignExtension(path))
        return path;
    const CString extension = GetDottedExtension(path);
    // For example, "rose.sw" loses its ".sw" and gains the design extension.
    return path.substr(0, path.size() - extension.size()) + DesignExtension;
}

bool WriteDesignFile(CPattern& design, const CString& path, const CImage* original, CDesignSaveResult& result) {
    result = CDesignSaveResult();
    result.m_targetPath = MakeDesignFilePath(path);
    std::vector<BYTE> imageBlock;
    const bool withImage = design.m_withoutOriginal == 0;
    // The picture is encoded before the target is opened, so one that cannot be encoded fails the
    // save without touching any file.
    if (withImage && (original == nullptr || !BuildImageBlock(*original, imageBlock))) {
        result.m_messageId = IDS_ORIGINAL_IMAGE_SAVE_FAILED;
        return false;
    }
    CPrevDesign file(CPrevDesign::modeWrite, result.m_targetPath);
    // Cleared so that an error left by some earlier call is not reported as the reason for this
    // save.
    errno = 0;
    // The chain stops at the first failure, so Finish is reached only when the pattern and any
    // image block were written.
    if (!file.OpenDesignStream() || !file.WritePatternStream(design) ||
        (withImage && !file.WriteBlock(imageBlock.data(), imageBlock.size())) || !file.Finish()) {
        result.m_messageId = IDS_DESIGN_SAVE_FAILED;
        result.m_error = errno;
        return false;
    }
    design.SetModified(false);
    return true;
}

CString DesignSaveFailureText(const CDesignSaveResult& result) {
    CString text = LoadResString(result.m_messageId != 0 ? result.m_messageId : IDS_DESIGN_SAVE_FAILED);
    if (result.m_error != 0)
        text += "\n" + GetFileErrorText(result.m_error);
    return text;
}

bool LoadDesignFromFile(const CString& path, CPattern& design, const CSymbolSet& defaultSymbols,
                        CDesignLoadResult& result, EDesignChecksum checksum) {
    result = CDesignLoadResult();
    // Only the answer 1 rejects the file; with any other answer the load goes on.
    if (checksum == EDesignChecksum::verify && CFileCrcStamp(GetDesignFileMarker()).Verify(path) == 1) {
        result.m_badChecksum = true;
        design.RemoveAllParts();
        return false;
    }
    CPattern loaded;
    if (!ReadDesignFile(path, defaultSymbols, loaded, result)) {
        design.RemoveAllParts();
        return false;
    }
    const int kind = GetKindForExtension(path, loaded.m_kind);
    // The readers built the maps for the stored kind, so a changed kind needs them built again. A
    // ".dl" file with stored kind 20, for instance, becomes 102 here.
    if (kind != loaded.m_kind) {
        loaded.m_kind = kind;
        loaded.RebuildTopologyMaps();
    }
    // Runs once the maps are final, because it asks which beads are shown and the maps can hide
    // cells.
    result.m_removedBeads = RemoveBeadsOutsideCanvas(loaded);
    if (result.m_removedBeads > 0)
        loaded.SetModified(true);
    // Counted after the removal, so beads just dropped are not included.
    loaded.UpdateColorCounts(0);
    design = std::move(loaded);
    return true;
}

int GetKindForExtension(const CString& path, int kind) {
    if (platform::HasExtension(path, ".sw"))
        return kSwKind;
    // A stored 13 stays 13, while 14 or -1 becomes 102.
    if (platform::HasExtension(path, ".dl"))
        return kind >= 0 && kind <= kLastDlKind ? kind : kDlKind;
    return platform::HasExtension(path, DesignExtension) ? kind : kForeignKind;
}

unsigned RemoveBeadsOutsideCanvas(CPattern& design) {
    unsigned removed = 0;
    for (CDesignPart& part : design.m_parts) {
        std::erase_if(part.m_beads, [&](const CBeadCell& bead) {
            // Written as a negated inside test so that a NaN coordinate, which fails every
            // comparison, counts as outside. The edges belong to the canvas: x = 1 stays, x = 1.2
            // is outside.
            const bool outside = !(bead.m_x >= 0 && bead.m_x <= 1 && bead.m_y >= 0 && bead.m_y <= 1);
            // Hidden beads stay wherever they lie. The predicate runs once per bead, so counting
            // inside it is exact.
            if (outside && bead.IsShown()) {
                ++removed;
                return true;
            }
            return false;
        });
    }
    // Erasing shifts the beads behind the gap, so the maps are rebuilt, once for all parts.
    if (removed > 0)
        design.RebuildTopologyMaps();
    return removed;
}
