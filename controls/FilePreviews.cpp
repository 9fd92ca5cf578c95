#include "controls/FilePreviews.h"

#include "foundation/Numbers.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "palette/ColorSet.h"
#include "platform/CodePage.h"
#include "platform/dc/DC.h"
#include "platform/dc/System.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr UINT kColorCountFormat = 492;
constexpr UINT kPreviewNotAvailable = 491;
constexpr int kTextBand = 18;
constexpr int kTextAboveMiddle = 12;

platform::Hook<DesignPreviewFactory> g_designPreview;

// The format with its first "%d" replaced by the number (formats come from the resource library).
CString FillNumber(CString format, int number) {
    const size_t at = format.find("%d");
    if (at != CString::npos)
        format.replace(at, 2, std::to_string(number));
    return format;
}

CString Lower(CString text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

} // namespace

CString CutPaletteHeadText(const CString& head) {
    CString text = head;
    const size_t cr = text.find('\r');
    if (cr != CString::npos && cr > 0)
        text.erase(cr);
    if (!text.empty() && (text.back() == '.' || text.back() == ','))
        text.pop_back();
    return text;
}

CString FormatPaletteInfo(const CString& kindName, int colorCount, const CString& head, int version) {
    return kindName + ", " + FillNumber(LoadResString(kColorCountFormat), colorCount) + ". " +
           CutPaletteHeadText(head) + ", #" + std::to_string(version);
}

CString FormatPaletteInfo(const CColorSet& palette) {
    CString kind;
    palette.GetKindName(&kind);
    return FormatPaletteInfo(kind, palette.GetColorCount(), palette.m_headText, palette.m_versionBlock.m_loadedVersion);
}

CString GetPathDotExtension(const CString& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == CString::npos || (slash != CString::npos && dot < slash))
        return {};
    return path.substr(dot);
}

bool IsDesignPreviewExtension(const CString& extension) {
    const CString e = Lower(extension);
    return e == DesignExtension || e == ".pw" || e == ".dl" || e == ".sw";
}

bool IsDesignArchiveExtension(const CString& extension) {
    return Lower(extension) == ".zip";
}

CString FormatDesignAuthor(const CString& author, const CString& email, bool editPassword, bool exportPassword) {
    if (author.empty())
        return {};
    CString text = author;
    if (!email.empty())
        text += ", " + email;
    if (editPassword)
        text += platform::Utf8ToCp1251(", правка");
    if (exportPassword)
        text += platform::Utf8ToCp1251(", экспорт");
    return text;
}

void DrawPreviewFrame(CDC* dc, const CRect& client, const CString* text) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    dc->FillSolidRect(&client, face);
    dc->Draw3dRect(&client, RGB(0, 0, 0), RGB(255, 255, 255));
    if (text) {
        const COLORREF oldBack = dc->SetBkColor(face);
        const int top = client.top + client.Height() / 2 - kTextAboveMiddle;
        CRect band(client.left, top, client.right, top + kTextBand);
        dc->DrawText(*text, &band, DT_CENTER | DT_NOPREFIX);
        dc->SetBkColor(oldBack);
        return;
    }
    dc->MoveTo(client.left, client.top);
    dc->LineTo(client.right, client.bottom);
    dc->MoveTo(client.right, client.top);
    dc->LineTo(client.left, client.bottom);
}

UINT GetPicturePreviewFailureText(const CString& path) {
    const CString e = Lower(GetPathDotExtension(path));
    return e == ".png" || e == ".tif" || e == ".tiff" ? kPreviewNotAvailable : 0;
}

void CPixelSizeCoupling::SetPixelSize(int width, int height) {
    m_width = width;
    m_height = height;
    m_ratio = height == 0 ? 0 : static_cast<double>(width) / height;
}

namespace {

// The other side in proportion; 0 when it is not a usable size.
int CoupledSide(double value) {
    if (!std::isfinite(value) || value < 0.5 || value >= static_cast<double>(INT_MAX) + 0.5)
        return 0;
    return RoundToInt(value);
}

} // namespace

CPixelSizeCoupling::Shown CPixelSizeCoupling::OnTimer(int typedWidth, int typedHeight) {
    const int width = typedWidth > 0 ? typedWidth : m_width;
    const int height = typedHeight > 0 ? typedHeight : m_height;
    Shown shown;
    if (m_ratio <= 0 || !std::isfinite(m_ratio))
        return shown;
    if (width != m_width && width > 0) {
        const int coupled = CoupledSide(width / m_ratio);
        if (coupled == 0)
            return shown;
        m_width = width;
        m_height = coupled;
        shown.height = true;
        shown.value = coupled;
    } else if (height != m_height && height > 0) {
        const int coupled = CoupledSide(height * m_ratio);
        if (coupled == 0)
            return shown;
        m_height = height;
        m_width = coupled;
        shown.width = true;
        shown.value = coupled;
    }
    return shown;
}

void CPixelSizeCoupling::TakeTyped(int typedWidth, int typedHeight) {
    if (typedWidth > 0)
        m_width = typedWidth;
    if (typedHeight > 0)
        m_height = typedHeight;
}

std::unique_ptr<IDesignPreview> CreateDesignPreview() {
    const DesignPreviewFactory& factory = g_designPreview.Get();
    return factory ? factory() : nullptr;
}

platform::ScopedHook<DesignPreviewFactory> InstallDesignPreviewFactory(DesignPreviewFactory factory) {
    return platform::ScopedHook<DesignPreviewFactory>(g_designPreview, std::move(factory));
}
