#pragma once
// What the picture-colour import dialog does to the design, apart from its windows: each Import samples the
// picture into the beads and reduces the sampled beads of part 0 to a few palette colours; Cancel puts the beads
// back as they were when the dialog opened; OK gives part 0 the program's symbols by usage.

#include "picture_import/BeadRecordsSnapshot.h"
#include "platform/WinTypes.h"

class CColorFilterData;
class CImage;
class CImportLocationRule;
class CPattern;
class IProgress;

// The colour count typed by the user: leading blanks, an optional sign, then digits; no digits give 0; a value
// below 1 becomes 2.
int ParseColorCount(const CString& text);
// The stored colour model as a combo item: 1 and 2 stay, anything else is 0.
int ColorModelFromStored(int stored);

class CPictureImportSession {
public:
    explicit CPictureImportSession(CPattern* design);

    struct Request {
        const CImage* picture = nullptr;
        CRect designRect; // screen coordinates
        CRect pictureRect;
        CString colorCountText;
        int colorModel = 0; // 0 CIE76, 1 weighted RGB, 2 hue, saturation and lightness
        int variant = 0;    // 0 the design as shown, 1 as it was when the dialog opened
        int starSide = 1;   // 1 one side, 2 both
        bool mirror = false;
    };
    enum class Result { Imported, NoArea, NoPicture };

    // One import; `status` receives the reduction's status line. With a location rule that has nothing ticked
    // nothing is sampled (a restore for variant 1 has already happened).
    Result Import(const Request& request, const CColorFilterData& filter, CImportLocationRule* location,
                  CString& status, IProgress* progress = nullptr);
    bool IsConverted() const { return m_converted; }
    // The colour count the last import used.
    int GetColorCount() const { return m_colorCount; }
    // After an import: the beads as they were when the session began; false when the design no longer fits.
    bool Cancel();
    // After an import: modified, and part 0 numbered with the program's default symbols by usage.
    void FinishOk();

private:
    CPattern* m_design; // not owned
    CBeadRecordsSnapshot m_snapshot;
    bool m_converted = false;
    int m_colorCount = 20;
};
