#pragma once
// What the design model reads of the application's settings: the bead paint mode, the program's default
// symbol set and the bead-size table. The application installs its settings; until it does, the model sees paint
// mode 0, the default symbol set and an empty size table.

#include "platform/Hook.h"

class CSymbolSet;
class CSymbolSetList;

class IDesignAppSettings {
public:
    virtual ~IDesignAppSettings() = default;
    // 0 colour and effect, 1 colour only, 2 effect only.
    virtual int GetBeadPaintMode() const = 0;
    virtual void GetDefaultSymbolSet(CSymbolSet& set) const = 0;
    // The index of the bead-size table's entry nearest to the size; -1 when the table is empty.
    virtual int FindNearestBeadSize(float width, float height) const = 0;
    // The program's list of symbol sets, which the symbols sheet edits; null while the program has none.
    virtual CSymbolSetList* GetSymbolSetList() const { return nullptr; }
};

const IDesignAppSettings& GetDesignAppSettings();
// Installs the settings (not owned; null: the built-in answers) while the guard lives.
platform::ScopedHook<const IDesignAppSettings*> InstallDesignAppSettings(const IDesignAppSettings* settings);
