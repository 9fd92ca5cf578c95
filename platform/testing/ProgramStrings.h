#pragma once
// Test fixture: the program's own resource library (built into the program folder) answers the string look-ups.

#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class WithProgramStrings : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        std::shared_ptr<platform::CResourceLibrary> library =
            platform::CResourceLibrary::Load(std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so", &error);
        ASSERT_TRUE(library) << error;
        m_programStrings.Add(platform::InstallResourceLibrary(library));
    }
    void TearDown() override { m_programStrings.Clear(); }

private:
    platform::HookSet m_programStrings;
};
