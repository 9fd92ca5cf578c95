#pragma once
// What the preference tests share: the program's resource library, an in-memory settings store and a message
// box recorder for the test's life, and a small two-part design.

#include "design/BeadCell.h"
#include "design/Pattern.h"
#include "foundation/AppData.h"
#include "palette/PaletteColor.h"
#include "platform/CodePage.h"
#include "platform/Hook.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/Resources.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

#include <string>

namespace prefs_test {

// A UTF-8 literal of the test as the program's cp1251 text.
inline CString W(std::string_view utf8) {
    return platform::Utf8ToCp1251(utf8);
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto library = platform::CResourceLibrary::Load(std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so", &error);
        ASSERT_TRUE(library) << error;
        m_hooks.Add(platform::InstallResourceLibrary(std::move(library)));
        m_hooks.Add(platform::testing::OwnSettingsStore());
        m_data.SetDefaults();
    }

    const std::vector<platform::CMessageBoxRecorder::Box>& Boxes() const { return m_boxes.Boxes(); }

    platform::HookSet m_hooks;
    platform::CMessageBoxRecorder m_boxes;
    CAppData m_data;
};

// Two parts of three beads each; part 0's palette holds "A0".."A3", part 1's "B0".."B3".
inline CPattern MakeTwoPartDesign() {
    CPattern design;
    design.m_kind = KIND_LOOM;
    design.m_physicalWidth = 0.3;
    design.m_physicalHeight = 0.1;
    for (int p = 0; p < 2; ++p) {
        CDesignPart part;
        part.m_beadWidth = part.m_beadHeight = 0.1;
        for (int i = 0; i < 4; ++i) {
            const CString code = CString(p == 0 ? "A" : "B") + std::to_string(i);
            part.m_palette.AddColor(CPaletteColor(CRgbColor(RGB(40 * i, 100, 200 - 40 * i)), code.c_str()));
        }
        for (int i = 0; i < 3; ++i) {
            CBeadCell bead((i + 0.5) / 3, 0.5);
            CBeadSubCell sub;
            sub.m_colorIndex = i + 1;
            sub.m_shown = 1;
            bead.m_subCells.push_back(sub);
            part.m_beads.push_back(bead);
        }
        design.m_parts.push_back(part);
    }
    return design;
}

} // namespace prefs_test
