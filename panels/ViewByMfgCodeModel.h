#pragma once
// The bead-display-by-colour-code dialog's rules: shapes given to the selected colours, the two applies,
// the right-click selection, OK and Cancel.

#include "design/Pattern.h"
#include "panels/PanelsHost.h"

#include <vector>

constexpr int EFFECT_BY_COLOR_CODE = 37;
constexpr int EFFECT_INDIVIDUAL = 38;

// The shapes the shape list offers: codes 0..21 the design has enabled, in code order.
std::vector<int> GetOfferedBeadShapes(const CPattern& design);

class CViewByMfgCodeModel {
public:
    // Takes the backups and switches the design to the by-colour-code display.
    explicit CViewByMfgCodeModel(IPanelsHost& host);

    int GetPart() const { return m_part; }
    // A shape clicked: the selected colours (palette indices) take it; answers whether any changed.
    bool ChooseShape(const std::vector<int>& selectedColors, int shape);
    // A right click on a bead of that colour: the new selection of colour indices.
    std::vector<int> SelectOnRightClick(const std::vector<int>& selection, int colorIndex) const;
    bool m_addToSelection = false;

    // Button 22 and button 28; without a change they only say so.
    bool ApplyByColorCode();
    bool ApplyIndividually();
    // "Попробовать...": a copy of the design shown by colour code, whatever its own display is now.
    CPattern MakeTryCopy() const;

    int OnOK();
    void OnCancel();

private:
    void RestoreEffectCode();

    IPanelsHost& m_host;
    int m_part = 0;
    CPattern m_backup;
    bool m_changed = false;
};
