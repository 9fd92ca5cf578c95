/*
 * Paints centred text as raised lettering by drawing it three times, shifted and in different
 * colours. Paint first splits the text into lines and measures them with the font selected, since
 * the first line's position depends on the height of all.
 */
#include "controls/EmbossedStatic.h"

#include "foundation/LineReader.h"
#include "foundation/LogFont.h"
#include "platform/dc/DC.h"

#include <vector>

C3dColorStaticLook::C3dColorStaticLook(COLORREF face, COLORREF upperLeft, COLORREF lowerRight, COLORREF background)
    : m_face(face), m_upperLeft(upperLeft), m_lowerRight(lowerRight), m_background(background) {
    // A painter without a font of its own uses the controls' plain font.
    m_font = CLogFont("Tahoma", 13);
}

void C3dColorStaticLook::SetLogFont(const LOGFONT& font) {
    m_font = font;
}

void C3dColorStaticLook::Paint(CDC* dc, const CRect& client, const CString& text) const {
    dc->FillSolidRect(&client, m_background);
    CFont font;
    font.CreateFontIndirect(&m_font);
    CFont* oldFont = dc->SelectObject(&font);

    struct Line {
        CString text;
        CSize size;
    };
    std::vector<Line> lines;
    int total = 0;
    CLineReader reader(text);
    CString line;
    while (reader.ReadLine(line)) {
        const CSize size = dc->GetTextExtent(line);
        lines.push_back({line, size});
        total += size.cy;
    }

    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->GetTextColor();
    // The face colour comes last, so it covers the two shifted copies and leaves only their edges
    // visible.
    const struct {
        COLORREF color;
        int offset;
    } passes[] = {{m_upperLeft, -1}, {m_lowerRight, 1}, {m_face, 0}};
    for (const auto& pass : passes) {
        dc->SetTextColor(pass.color);
        int y = (client.Height() - total) / 2;
        for (const Line& l : lines) {
            const int x = (client.Width() - l.size.cx) / 2;
            dc->TextOut(x + pass.offset, y + pass.offset, l.text);
            y += l.size.cy;
        }
    }
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    // The old font must be back in the context before the local one is destroyed.
    dc->SelectObject(oldFont);
}
