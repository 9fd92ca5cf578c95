#pragma once
// The carried files as rcdata entries of the set-up's own resource library.

#include "foundation/InstallServices.h"
#include "platform/Resources.h"

#include <memory>

class CResourcePayload : public IRcDataSource {
public:
    explicit CResourcePayload(std::shared_ptr<const platform::CResourceLibrary> library)
        : m_library(std::move(library)) {}
    std::optional<std::span<const BYTE>> RcData(UINT id) const override {
        return m_library ? m_library->RcData(id) : std::nullopt;
    }

private:
    std::shared_ptr<const platform::CResourceLibrary> m_library;
};
