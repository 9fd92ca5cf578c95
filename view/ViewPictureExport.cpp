// The design as a picture file or on the clipboard.
#include "resources/ids/Stitchora_RU.h"
#include "view/TabViewCore.h"

#include "design/ImageExportParam.h"
#include "foundation/AppData.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "imaging/ImageType.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Shell.h"
#include "view/ExportRenderer.h"
#include "view/OutputServices.h"

#include <filesystem>

namespace {

constexpr UINT kExportCommandText = ID_EXPORT_PICTURE;
constexpr UINT kExportDialog = 624;
constexpr const char* kSheetsFailed = "CImageSheetsExport::Export";

CString ExtensionOfType(int type) {
    switch (type) {
    case ImageTypeCode::Bmp:
        return ".bmp";
    case ImageTypeCode::Png:
        return ".png";
    default:
        return ".jpg";
    }
}

CString WithExtension(const CString& path, const CString& extension) {
    return platform::FromOsPath(
        std::filesystem::path(platform::ToOsPath(path)).replace_extension(platform::ToOsPath(extension)).string());
}

// "<name>.bmp", or when that is another file, the first free "<name>1.bmp", "<name>2.bmp" ...: an existing
// file is never replaced.
CString FreeBitmapPath(const CString& chosen) {
    const CString base = WithExtension(chosen, CString());
    CString path = base + ".bmp";
    for (int n = 1; FileExists(path); ++n)
        path = base + std::to_string(n) + ".bmp";
    return path;
}

// The finished file moved to a new name: renamed where both lie on one file system, else copied. Never onto
// another file.
bool MoveWholeFile(const CString& from, const CString& to) {
    std::error_code error;
    const std::filesystem::path source(platform::ToOsPath(from)), target(platform::ToOsPath(to));
    if (std::filesystem::exists(target, error))
        return false;
    std::filesystem::rename(source, target, error);
    if (!error)
        return true;
    std::vector<BYTE> bytes;
    return platform::ReadFileBytes(from, bytes) && platform::WriteFileBytes(to, bytes.data(), bytes.size());
}

// The bitmap loaded and saved as the type's picture with its resolution; its memory goes before the caller goes on.
bool ConvertBitmap(const CString& bitmap, const CString& path, int type, const CSize& resolution) {
    CImage picture;
    const int dpi[2] = {resolution.cx, resolution.cy};
    return picture.LoadFile(bitmap, ImageTypeCode::Bmp) &&
           picture.SaveAs(path, type == ImageTypeCode::Png ? ImageTypeCode::Png : ImageTypeCode::Jpeg, nullptr, dpi);
}

// Deletes the temporary file however the export ends.
class CTemporaryFile {
public:
    explicit CTemporaryFile(CString path) : m_path(std::move(path)) {}
    ~CTemporaryFile() {
        if (!m_path.empty())
            ForceDeleteFile(m_path);
    }
    const CString& Path() const { return m_path; }

private:
    CString m_path;
};

} // namespace

CString PicturePathOfType(const CString& path, int imageType) {
    return WithExtension(path, ExtensionOfType(imageType));
}

bool CTabViewCore::ChooseExportFile(CString& path, const CString& title, UINT templateId) {
    IOutputServices* output = GetOutputServices();
    if (output == nullptr)
        return false;
    CString name = m_designTitle;
    MakeValidFileName(name);
    // The type's extension replaces the one typed; when that names another existing file the dialog asks again,
    // so its own overwrite question covers the file that is written.
    while (output->ChooseExportFile(m_pattern, templateId, name, title, path, {})) {
        const CString corrected = PicturePathOfType(path, m_pattern.m_imageExportParam.m_imageType);
        if (corrected == path || !FileExists(corrected)) {
            path = corrected;
            return true;
        }
        name = corrected;
    }
    return false;
}

void OpenExportedDocument(const CString& path) {
    // The file is written either way; without a program for it the user hears where it is, also when the
    // desktop's opener takes longer than the wait to give up. A viewer that showed it and then ended with an error
    // is no missing program.
    const auto tell = [path](platform::Shell::Result result) {
        if (result == platform::Shell::Result::NoProgram)
            MessageBoxText(FormatString(LoadResString(IDS_NO_VIEWER).c_str(), path.c_str()), MB_ICONEXCLAMATION);
    };
    tell(platform::Shell::Open(path, platform::Shell::kOpenWait, tell));
}

void CTabViewCore::OpenExportedFile(const CString& path) {
    OpenExportedDocument(path);
}

void CTabViewCore::ShowExportError() {
    const CImageExportParam& settings = m_pattern.m_imageExportParam;
    IOutputServices* output = GetOutputServices();
    if (output != nullptr && output->ShowExportError(settings, {}))
        return;
    MessageBoxText(settings.GetErrorText() + "\n" + settings.GetSystemErrorText(), MB_ICONHAND);
}

CString CTabViewCore::ExportImage() {
    const CString text = LoadResString(kExportCommandText);
    const size_t lineBreak = text.find('\n');
    const CString title = lineBreak == CString::npos ? text : text.substr(lineBreak + 1);
    CImageExportParam& settings = m_pattern.m_imageExportParam;
    // The dialog names the bead's size as the last render drew it on screen.
    settings.m_beadSizeAtExport =
        CSize(static_cast<int>(m_pattern.m_beadPixelWidth.Get()), static_cast<int>(m_pattern.m_beadPixelHeight.Get()));
    settings.m_colorClassMix = static_cast<BYTE>(m_pattern.GetColorClassMix());
    CString path;
    if (!ChooseExportFile(path, title, kExportDialog))
        return CString();
    path = WriteExportedImage(path);
    if (!path.empty())
        OpenExportedFile(path);
    return path;
}

CString CTabViewCore::WriteExportedImage(const CString& chosen) {
    CImageExportParam& settings = m_pattern.m_imageExportParam;
    CString path = chosen;
    // A bitmap is written where it goes: the writer puts it in place of the chosen file only when it is complete,
    // so no copy of it is made. A read-only file of that name is kept and the picture goes beside it. Another type
    // is converted from a temporary bitmap.
    const bool bitmap = settings.m_imageType == ImageTypeCode::Bmp;
    bool besideReadOnly = false;
    if (bitmap && FileExists(path) && platform::QueryReadOnly(path, besideReadOnly) && besideReadOnly)
        path = FreeBitmapPath(path);
    CString tempPath;
    if (!bitmap && !MakeUuidFileName(".bmp", tempPath))
        return CString();
    const CTemporaryFile temp(tempPath);
    const CString& picturePath = bitmap ? path : temp.Path();
    // The export needs the memory of the view's picture.
    m_pPatternImage.reset();
    CSize resolution;
    CExportSizeRecord size;
    const bool written = RenderBigImageByBands(m_pattern, picturePath, settings, resolution, &size);
    RedrawDesign(true, CString());
    if (!written) {
        // The chosen file was never touched: the writers put a file in place only when it is complete.
        ShowExportError();
        return CString();
    }
    const CAppData* app = GetAppData();
    const bool mirror = app != nullptr && app->bMirrorBigImage;
    if (!ExportSheets(picturePath, path, size, mirror)) {
        ShowExportError();
        return CString();
    }
    if (mirror) {
        CImage picture;
        if (picture.LoadFile(picturePath, ImageTypeCode::Bmp)) {
            picture.MirrorHorizontally();
            const int dpi[2] = {resolution.cx, resolution.cy};
            picture.SaveAs(picturePath, ImageTypeCode::Bmp, nullptr, dpi);
        }
    }
    if (bitmap) {
        if (besideReadOnly)
            MessageBoxText(FormatString(LoadResString(IDS_KEPT_AS_BITMAP).c_str(), path.c_str()), MB_OK);
        return path;
    }
    if (ConvertBitmap(temp.Path(), path, settings.m_imageType, resolution))
        return path;
    const CString kept = FreeBitmapPath(path);
    if (!MoveWholeFile(temp.Path(), kept)) {
        // The write's own reason, not one an earlier step left behind.
        settings.SetError(LoadResString(IDS_WRITE_FAILED));
        ShowExportError();
        return CString();
    }
    MessageBoxText(FormatString(LoadResString(IDS_KEPT_AS_BITMAP).c_str(), kept.c_str()), MB_OK);
    return kept;
}

bool CTabViewCore::ExportSheets(const CString& picture, const CString& target, const CExportSizeRecord& size,
                                bool mirror) {
    CImageExportParam& settings = m_pattern.m_imageExportParam;
    if (settings.m_splitIntoSheets == 0 || (settings.m_sheetCount.cx <= 0 && settings.m_sheetCount.cy <= 0))
        return true;
    IOutputServices* output = GetOutputServices();
    const CBeadAreaInfo area{size.width, size.height, size.beadWidth, size.beadHeight, size.valid};
    if (output != nullptr && output->ExportSheets(picture, settings.m_sheetCount, m_pattern.m_physicalWidth,
                                                  m_pattern.m_physicalHeight, area, settings, mirror, target))
        return true;
    // The error window names the step that failed; sheets already written stay.
    settings.SetError(kSheetsFailed);
    return false;
}

bool CTabViewCore::CopyPatternImageToClipboard(const CSize& size, int resolution) {
    CImageExportParam errors(m_pattern);
    const std::unique_ptr<CImage> picture = CreatePatternGoodImageWithNecessaryGrid(
        m_pattern, size, GetDesignBackColor(), &errors, false, m_pOriginalImage.get());
    const bool copied =
        picture != nullptr && picture->CopyToClipboard(nullptr, resolution > 0 ? resolution : errors.GetResolution());
    if (copied)
        ShowStatusMessageById(IDS_DESIGN_PICTURE_COPIED, 1);
    else
        MessageBoxById(IDS_DESIGN_PICTURE_COPY_ERROR, MB_ICONHAND);
    return copied;
}

void CTabViewCore::CopyImageToClipboard() {
    if (IOutputServices* output = GetOutputServices())
        output->RunClipboardDialog(
            m_pattern, [this](const CSize& size, int resolution) { CopyPatternImageToClipboard(size, resolution); });
}
