#pragma once
// Pages of the preference sheets that the folders above build: a sheet asks their services for them and leaves a
// page out while its factory is absent. The sheet owns what it is given and adds the page it holds.

#include "platform/WinTypes.h"

class CPropertyPage;
class CBeadHit;

class IPreferencePage {
public:
    virtual ~IPreferencePage() = default;
    virtual CPropertyPage* GetPage() = 0;
    // A right click on a bead of the design view while this page is the sheet's active one.
    virtual void OnViewRButtonDown(const CBeadHit& hit) { (void)hit; }
};

// The bead contour page: it shows the palette of the part its combo chose and selects a colour by its code.
class IBeadContourPage : public IPreferencePage {
public:
    virtual int GetChosenPart() const = 0;
    virtual void SelectColorByMfgCode(const CString& mfgCode) = 0;
};
