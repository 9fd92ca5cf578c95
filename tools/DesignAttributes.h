#pragma once
// The rules of the design properties sheet and the bead size dialog without their windows.

#include "foundation/AppData.h"
#include "platform/WinTypes.h"

class CDesignPasswordList;
class CPattern;
class IPasswordPrompt;

// The seven texts of the attribute page.
struct CDesignAttributeTexts {
    CString m_name;
    CString m_author;
    CString m_company;
    CString m_copyright;
    CString m_email;
    CString m_webSite;
    CString m_comments;
};

CDesignAttributeTexts GetDesignAttributeTexts(const CPattern& design);

// Apply and OK of the attribute page: the edit password is checked first, even with nothing typed; when it allows
// and something was typed the texts go into the design, which is marked modified, and `changed` is cleared.
// Answers whether the texts were taken.
bool ApplyDesignAttributeTexts(CPattern& design, const CDesignAttributeTexts& texts, bool& changed,
                               CDesignPasswordList& accepted, IPasswordPrompt& prompt);

// The bead size dialog's entry: millimetres while it is shown, inches in the caller's entry. With the flag set
// the height follows the width in the entry's proportion and the name is not asked.
class CBeadParam {
public:
    enum : UINT { IDC_WIDTH = 1523, IDC_HEIGHT = 1524, IDC_NAME = 1556 };

    explicit CBeadParam(const CBeadSize& entry);

    // The proportion is taken; without a width or height the flag is cleared (nothing to keep in proportion).
    void Initialise();
    bool KeepsProportion() const { return s_entry.m_user != 0; }
    // A typed width with the flag set: the height that follows, formatted "%f"; empty otherwise.
    CString OnWidthChanged(const CString& widthText);
    // OK's checks; a refusal shows its message and names the control to focus.
    bool Validate(float width, float height, const CString& name, UINT& focus) const;
    void SetValues(float width, float height, const CString& name);
    // The entry in inches.
    void LoadDefaults(CBeadSize& entry) const;
    const CBeadSize& GetEntry() const { return s_entry; }

private:
    // One entry shared by every dialog of the run.
    static CBeadSize s_entry;
    float m_ratio = 0;
    bool m_initialised = false;
};

// The first design part's bead becomes the new size and the design grows or shrinks with its width; an old width of 0
// or less scales nothing.
void ScaleDesignToBeadSize(CPattern& design, float width, float height);

// The bead size entry the attribute page starts the dialog with: part 0's bead, flag set.
CBeadSize MakeDesignBeadSizeEntry(const CPattern& design);

// The statistics row "%s: %s" on the clipboard, and string 1236 telling so; false when the clipboard refused.
bool CopyStatisticsRow(const CString& caption, const CString& value);

// The bell template can be saved from a 3D bell only.
bool CanSaveBellTemplate(const CPattern& design);
