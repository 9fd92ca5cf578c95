/*
 * Converts slider positions into amounts, labels and channel colours, and keeps the list of slider
 * releases for undo and redo. Positions count from 0, and the slider table gives each one's
 * maximum and its neutral position, where the conversion yields 0.
 */
#include "picture_import/AdjustSettings.h"

#include "design/Pattern.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "resources/ids/Stitchora_RU.h"

// The index marks the last record in effect, -1 for none. With three records and two undone it is
// 0, so the resize keeps one record and the new one lands at index 1.
void CAdjustUndoList::Add(const CAdjustSettings& settings) {
    m_list.resize(static_cast<size_t>(m_index + 1));
    m_list.push_back(settings);
    ++m_index;
}

void CAdjustUndoList::Undo(CAdjustSettings& settings) {
    if (!CanUndo())
        return;
    // Undo reads before stepping and Redo steps before reading, so both yield the same record; the
    // caller picks its old or new values.
    settings = m_list[static_cast<size_t>(m_index)];
    --m_index;
}

void CAdjustUndoList::Redo(CAdjustSettings& settings) {
    if (!CanRedo())
        return;
    ++m_index;
    settings = m_list[static_cast<size_t>(m_index)];
}

const std::vector<CAdjustSlider>& GetAdjustSliders(int page) {
    // Rows follow the page numbers. The table is built once, so the returned reference stays
    // valid; a page out of range gets row 0.
    static const std::vector<CAdjustSlider> kPages[ADJUST_PAGE_COUNT] = {
        {{1581, 102, 51, 1583}, {1582, 100, 50, 1584}},
        {{1585, 90, 45, 1586}, {1587, 100, 50, 1588}, {1589, 100, 50, 1590}},
        {{1605, 81, 41, 1608}, {1609, 81, 41, 1610}, {1611, 81, 41, 1612}},
    };
    return kPages[page >= 0 && page < ADJUST_PAGE_COUNT ? page : 0];
}

float ChannelValue(int position) {
    return static_cast<float>(position - 41) / 40.0f;
}

int GetAdjustSliderValue(int page, int slider, int position) {
    switch (page) {
    case ADJUST_PAGE_BRIGHTNESS:
        // Brightness 51 gives 0 and 102 gives 255; contrast 50 gives 0.
        return slider == 0 ? 5 * position - 255 : 2 * position - 100;
    case ADJUST_PAGE_HSL:
        return slider == 0 ? 4 * position - 180 : position - 50;
    default:
        // Whole percent, cut towards zero: position 60 is 0.475 and gives 47.
        return static_cast<int>(ChannelValue(position) * 100.0f);
    }
}

CString FormatAdjustSliderLabel(int page, int slider, int position) {
    static constexpr UINT kTexts[ADJUST_PAGE_COUNT][3] = {
        {IDS_BRIGHTNESS_LABEL, IDS_CONTRAST_LABEL, 0},
        {IDS_HUE_LABEL, IDS_SATURATION_LABEL, IDS_LIGHTNESS_LABEL},
        {IDS_RED_CHANNEL, IDS_GREEN_CHANNEL, IDS_BLUE_CHANNEL},
    };
    if (page < 0 || page >= ADJUST_PAGE_COUNT || slider < 0 || slider >= 3)
        return CString();
    const int value = GetAdjustSliderValue(page, slider, position);
    const CString text = LoadResString(kTexts[page][slider]);
    if (page == ADJUST_PAGE_RGB)
        return FormatString("%s %d%%", text.c_str(), value);
    // Here the loaded text is itself the format and has to take one int.
    return FormatString(text.c_str(), value);
}

int ApplyChannel(int channel, float x) {
    const float v = static_cast<float>(channel) / 255.0f;
    const float f = x > 0 ? x * (1.0f - v) : x * v;
    float c = 255.0f * (v + f);
    // Position 0 gives x = -1.025, which would push 200 to -5, hence the lower clamp. Within range
    // the result is truncated: 100 with x = 0.5 gives 177.5, so 177.
    if (c > 255.0f)
        c = 255.0f;
    if (c < 0.0f)
        c = 0.0f;
    return static_cast<int>(c);
}

void ApplyRgbChannel(CPattern& design, int channel, int position) {
    const float x = ChannelValue(position);
    design.RecolourShownSubCellsByLab([channel, x](COLORREF c) {
        int rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
        if (channel >= 0 && channel < 3)
            rgb[channel] = ApplyChannel(rgb[channel], x);
        return RGB(rgb[0], rgb[1], rgb[2]);
    });
}

CString FormatZoneCount(size_t count, bool needle) {
    CString number;
    FormatGroupedNumberTo(number, static_cast<DWORD>(count), ' ');
    return number + " " + LoadResString(needle ? IDS_ZONE_CROSSES : IDS_ZONE_BEADS);
}
