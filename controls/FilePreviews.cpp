/*
 * Holds the text, drawing and size rules behind the file dialogs' previews. Palette and author
 * rows are put together as strings, and extensions decide which preview or failure text applies.
 * DrawPreviewFrame splits a message at its own breaks, passes each paragraph through WrapWords
 * with the context's text width as the measure, and draws the resulting lines in bands.
 * CPixelSizeCoupling keeps the last accepted width and height and compares them with the typed
 * ones on each tick. The design preview itself comes from an installed factory.
 */
#include "controls/FilePreviews.h"

#include "foundation/Numbers.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "palette/ColorSet.h"
#include "platform/CodePage.h"
#include "platform/dc/DC.h"
#include "platform/dc/System.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kTextBand = 18;
constexpr int kTextAboveMiddle = 12;

platform::Hook<DesignPreviewFactory> g_designPreview;

// The format with its first "%d" replaced by the number (formats come from the resource library).
CString FillNumber(CString format, int number) {
    // A format without "%d" comes back unchanged, and the number is then not shown.
    const size_t at = format.find("%d");
    if (at != CString::npos)
        format.replace(at, 2, std::to_string(number));
    return format;
}

CString Lower(CString text) {
    // Only A to Z are changed, so other bytes, such as Cyrillic letters, stay as they are whatever
    // the locale.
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
    // One character at most goes: "Beads.," becomes "Beads.".
    if (!text.empty() && (text.back() == '.' || text.back() == ','))
        text.pop_back();
    return text;
}

CString FormatPaletteInfo(const CString& kindName, int colorCount, const CString& head, int version) {
    return kindName + ", " + FillNumber(LoadResString(IDS_COLOR_COUNT), colorCount) + ". " + CutPaletteHeadText(head) +
           ", #" + std::to_string(version);
}

CString FormatPaletteInfo(const CColorSet& palette) {
    CString kind;
    palette.GetKindName(&kind);
    return FormatPaletteInfo(kind, palette.GetColorCount(), palette.m_headText, palette.m_versionBlock.m_loadedVersion);
}

CString GetPathDotExtension(const CString& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "/a.b/file" has no extension.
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
    // The literal is UTF-8 in the source and is converted to code page 1251 before it joins the
    // rest of the text.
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
        // DrawText fills behind the letters with the background colour when the mode is opaque, so
        // that colour is matched to the face.
        const COLORREF oldBack = dc->SetBkColor(face);
        // A message wider than the frame is wrapped at its words, each line in a band of its own, the lines centred
        // around the band a single line takes: no word of it is lost.
        constexpr int kFrameMargin = 4;
        const int room = client.Width() - 2 * kFrameMargin;
        const auto need = [dc](const CString& s) { return static_cast<int>(dc->GetTextExtent(s).cx); };
        std::vector<CString> lines;
        // Its own line breaks kept; a word wider than the frame (a foreign file's head) broken where the frame ends.
        size_t at = 0;
        // The test includes the end itself, so an empty text, or one ending in a line break, still
        // yields a last empty line.
        while (at <= text->size()) {
            size_t end = text->find('\n', at);
            if (end == CString::npos)
                end = text->size();
            CString paragraph = text->substr(at, end - at);
            if (!paragraph.empty() && paragraph.back() == '\r')
                paragraph.pop_back();
            for (CString line : WrapWords(paragraph, room, need)) {
                // At least one character is taken each time, even if it is wider than the room, so
                // the loop always ends.
                while (line.size() > 1 && need(line) > room) {
                    size_t fits = 1;
                    while (fits < line.size() && need(line.substr(0, fits + 1)) <= room)
                        ++fits;
                    lines.push_back(line.substr(0, fits));
                    line = line.substr(fits);
                }
                lines.push_back(line);
            }
            at = end + 1;
        }
        // Each extra line moves the start up by half a band. With a client 100 high, one line
        // starts at 38 and three start at 20, 38 and 56.
        int top =
            client.top + client.Height() / 2 - kTextAboveMiddle - (static_cast<int>(lines.size()) - 1) * kTextBand / 2;
        // When there are too many lines for the frame, the first stays visible and the last ones
        // run out at the bottom.
        top = std::max(top, static_cast<int>(client.top) + kFrameMargin);
        for (const CString& line : lines) {
            CRect band(client.left + kFrameMargin, top, client.right - kFrameMargin, top + kTextBand);
            dc->DrawText(line, &band, DT_CENTER | DT_NOPREFIX);
            top += kTextBand;
        }
        dc->SetBkColor(oldBack);
        return;
    }
    dc->MoveTo(client.left, client.top);
    dc->LineTo(client.right, client.bottom);
    dc->MoveTo(client.right, client.top);
    dc->LineTo(client.left, client.bottom);
}

// Greedy filling: a word joins the current line, with the spaces before it, while the whole still
// fits. Spaces at the start of the text or at a wrap are dropped. Measured in characters with room
// 7, "aa bb  cc" gives "aa bb" and "cc", since keeping all would need 9.
std::vector<CString> WrapWords(const CString& text, int room, const std::function<int(const CString&)>& need) {
    std::vector<CString> lines;
    CString line;
    size_t at = 0;
    while (at < text.size()) {
        // Past the last word the search finds nothing; the limit turns that into the text's end,
        // so the loop finishes with an empty word.
        const size_t word = std::min(text.find_first_not_of(' ', at), text.size());
        const size_t end = std::min(text.find(' ', word), text.size());
        const CString gap = text.substr(at, word - at);
        const CString next = text.substr(word, end - word);
        if (!line.empty() && need(line + gap + next) > room) {
            lines.push_back(line);
            line = next;
        } else {
            line += (line.empty() ? CString() : gap) + next;
        }
        at = end;
    }
    // An empty text gives one empty line, which keeps a blank paragraph's band in the preview
    // frame.
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}

UINT GetPicturePreviewFailureText(const CString& path) {
    const CString e = Lower(GetPathDotExtension(path));
    return e == ".png" || e == ".tif" || e == ".tiff" ? IDS_PREVIEW_NOT_AVAILABLE : 0;
}

void CPixelSizeCoupling::SetPixelSize(int width, int height) {
    m_width = width;
    m_height = height;
    // A height of 0 leaves the ratio at 0, which stops OnTimer from coupling and from dividing by
    // it.
    m_ratio = height == 0 ? 0 : static_cast<double>(width) / height;
}

namespace {

// The other side in proportion; 0 when it is not a usable size.
int CoupledSide(double value) {
    // The limits are those of rounding: 0.5 is the least that can become 1, and the upper bound
    // keeps the result within an int.
    if (!std::isfinite(value) || value < 0.5 || value >= static_cast<double>(INT_MAX) + 0.5)
        return 0;
    return RoundToInt(value);
}

} // namespace

// A field at 0 or below counts as unchanged. From 400 by 300, a typed width of 200 gives 200 /
// (400 / 300) = 150 for the height. Both sides are stored, so a next tick with 200 and 150 finds
// no change and the two fields do not chase each other.
CPixelSizeCoupling::Shown CPixelSizeCoupling::OnTimer(int typedWidth, int typedHeight) {
    const int width = typedWidth > 0 ? typedWidth : m_width;
    const int height = typedHeight > 0 ? typedHeight : m_height;
    Shown shown;
    if (m_ratio <= 0 || !std::isfinite(m_ratio))
        return shown;
    // The width is looked at first; if both fields changed, the height follows from it and the
    // typed height is replaced.
    if (width != m_width && width > 0) {
        const int coupled = CoupledSide(width / m_ratio);
        // Nothing is stored here, so the same typed width is tried again on the next tick.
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

// The sides are taken as they are, without coupling, and the ratio stays as last set.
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
