/*
 * Stops an output before it makes a picture above the allowed side, unless the user agrees. The
 * question is asked through a registered hook, and the limit the user leaves there is stored only
 * on agreement.
 */
#include "output/ImageSizeCheck.h"

#include "design/PictureResolution.h"
#include "foundation/Texts.h"
#include "output/PdfText.h"

namespace {

platform::Hook<ImageSizeWarningFn> g_warning;

CString Grouped(int value) {
    CString text;
    if (value < 0) {
        // Widening to 64 bits before the sign change keeps the smallest int from overflowing.
        FormatGroupedNumberTo(text, static_cast<DWORD>(-static_cast<int64_t>(value)), ' ');
        return "-" + text;
    }
    FormatGroupedNumberTo(text, static_cast<DWORD>(value), ' ');
    return text;
}

} // namespace

platform::ScopedHook<ImageSizeWarningFn> RegisterImageSizeWarning(ImageSizeWarningFn warning) {
    return platform::ScopedHook<ImageSizeWarningFn>(g_warning, std::move(warning));
}

CString FormatImageSizeWarning(const CString& textTemplate, const CSize& requested, int maximum) {
    const CString size = Grouped(requested.cx) + " x " + Grouped(requested.cy);
    return PdfFormat(textTemplate.c_str(), size.c_str(), Grouped(maximum).c_str());
}

int CImageSizeCheck::CheckSize(void* parent) const {
    if (m_requested == nullptr)
        return 0;
    int maximum = GetMaxImageSize();
    // Each side is compared by itself, and a side equal to the limit passes: with 20000, a request
    // of 30000 x 100 still asks.
    if (m_requested->cx <= maximum && m_requested->cy <= maximum)
        return 0;
    const ImageSizeWarningFn& warning = g_warning.Get();
    if (!warning)
        return 0;
    if (warning(parent, *m_requested, maximum) != IDOK)
        return 1;
    SetMaxImageSize(maximum);
    return 0;
}
