#pragma once
// The colour adjustment's slider settings: one record per slider release, the undo and redo list over them,
// the sliders of the three pages with their values and labels, and the red, green and blue page's transform.

#include "platform/WinTypes.h"

#include <vector>

class CPattern;

// Page 0 (brightness, contrast, -1), page 1 (hue, saturation, lightness), page 2 (channel, position, -1).
class CAdjustSettings {
public:
    bool operator==(const CAdjustSettings&) const = default;

    int m_page = -1;
    int m_old[3] = {-1, -1, -1};
    int m_new[3] = {-1, -1, -1};
};

class CAdjustUndoList {
public:
    // Drops every record after the current one and appends.
    void Add(const CAdjustSettings& settings);
    // Only when CanUndo / CanRedo.
    void Undo(CAdjustSettings& settings);
    void Redo(CAdjustSettings& settings);
    bool CanUndo() const { return m_index >= 0; }
    bool CanRedo() const { return m_index < static_cast<int>(m_list.size()) - 1; }

private:
    std::vector<CAdjustSettings> m_list;
    int m_index = -1;
};

enum { ADJUST_PAGE_BRIGHTNESS = 0, ADJUST_PAGE_HSL = 1, ADJUST_PAGE_RGB = 2, ADJUST_PAGE_COUNT = 3 };

struct CAdjustSlider {
    UINT id;
    int max;
    int neutral;
    UINT labelId;
};

// The sliders of a page (two on page 0, three on the others).
const std::vector<CAdjustSlider>& GetAdjustSliders(int page);
// The value a slider position stands for: brightness -255..255, contrast -100..100, hue -180..180, saturation and
// lightness -50..50; the colour channels' fraction -1.025..1.0 is ChannelValue.
int GetAdjustSliderValue(int page, int slider, int position);
float ChannelValue(int position);
// The label of a slider at a position, from the string table.
CString FormatAdjustSliderLabel(int page, int slider, int position);

// One colour channel moved by the fraction x of its way towards 255 (x > 0) or towards 0 (x < 0).
int ApplyChannel(int channel, float x);
// The red, green and blue page's change on a design: channel 0 red, 1 green, 2 blue, at the slider position.
void ApplyRgbChannel(CPattern& design, int channel, int position);

// The zone count text: the number grouped by three with blanks, then "бусинок" ("крестиков" for floss).
CString FormatZoneCount(size_t count, bool needle);
