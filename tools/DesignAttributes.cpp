/*
 * Carries out the edits of the design properties and bead size dialogs on the design itself. Bead
 * sizes arrive in inches, are held in millimetres in one static entry while edited, and go back to
 * inches when read out. The dialog's order is construct, Initialise, width changes, Validate,
 * SetValues, LoadDefaults. Separately, the attribute texts are copied out of the design and
 * written back once the edit password allows it.
 */
#include "tools/DesignAttributes.h"

#include "design/Pattern.h"
#include "foundation/ClipboardText.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/DesignPasswords.h"

#include <cstdlib>

namespace {

constexpr float kMillimetresPerInch = 25.4f;

void ShowError(UINT id) {
    MessageBox(nullptr, LoadResString(id), LoadResString(IDS_APP_TITLE), MB_ICONERROR);
}

} // namespace

CBeadSize CBeadParam::s_entry;

// Overwrites the shared entry, so constructing a second object replaces the values the first one
// works on. A width of 0.1 inch is held as 2.54 mm.
CBeadParam::CBeadParam(const CBeadSize& entry) {
    s_entry = entry;
    s_entry.m_width *= kMillimetresPerInch;
    s_entry.m_height *= kMillimetresPerInch;
}

void CBeadParam::Initialise() {
    // The test keeps the division off a zero width. Clearing the flag also changes later steps:
    // OnWidthChanged then answers empty and Validate asks for a name.
    if (s_entry.m_user != 0) {
        if (s_entry.m_height != 0 && s_entry.m_width > 0)
            m_ratio = s_entry.m_height / s_entry.m_width;
        else
            s_entry.m_user = 0;
    }
    m_initialised = true;
}

CString CBeadParam::OnWidthChanged(const CString& widthText) {
    if (!m_initialised || s_entry.m_user == 0)
        return {};
    // Text that is not a number reads as 0 and gives height 0, which Validate refuses later. With
    // an entry of 2 by 3 the ratio is 1.5, so typing 4 answers "6.000000".
    s_entry.m_width = static_cast<float>(std::atof(widthText.c_str()));
    s_entry.m_height = s_entry.m_width * m_ratio;
    return FormatString("%f", static_cast<double>(s_entry.m_height));
}

bool CBeadParam::Validate(float width, float height, const CString& name, UINT& focus) const {
    // Written as a negation so that a NaN is refused along with zero and negative sizes.
    if (!(width > 0)) {
        ShowError(IDS_BAD_BEAD_WIDTH);
        focus = IDC_WIDTH;
        return false;
    }
    if (!(height > 0)) {
        ShowError(IDS_BAD_BEAD_HEIGHT);
        focus = IDC_HEIGHT;
        return false;
    }
    if (name.empty() && s_entry.m_user == 0) {
        ShowError(IDS_BAD_BEAD_NAME);
        focus = IDC_NAME;
        return false;
    }
    return true;
}

// Takes millimetres and leaves the proportion flag as it was; call it after Validate has passed,
// as nothing is checked here.
void CBeadParam::SetValues(float width, float height, const CString& name) {
    s_entry.m_width = width;
    s_entry.m_height = height;
    s_entry.m_name = name;
}

void CBeadParam::LoadDefaults(CBeadSize& entry) const {
    entry = s_entry;
    entry.m_width /= kMillimetresPerInch;
    entry.m_height /= kMillimetresPerInch;
}

void ScaleDesignToBeadSize(CPattern& design, float width, float height) {
    if (!design.HasParts())
        return;
    CDesignPart& part = design.GetPart(0);
    // Read before the new width overwrites it. Both directions scale by the width ratio: going
    // from 2 to 3 turns an area of 100 by 80 into 150 by 120.
    const double oldWidth = part.m_beadWidth;
    part.m_beadWidth = width;
    part.m_beadHeight = height;
    if (oldWidth > 0) {
        const double ratio = width / oldWidth;
        design.m_areaWidth *= ratio;
        design.m_areaHeight *= ratio;
        design.m_physicalWidth *= ratio;
        design.m_physicalHeight *= ratio;
    }
    design.SetModified(true);
}

CBeadSize MakeDesignBeadSizeEntry(const CPattern& design) {
    CBeadSize entry;
    if (design.HasParts()) {
        entry.m_width = static_cast<float>(design.GetPart(0).m_beadWidth);
        entry.m_height = static_cast<float>(design.GetPart(0).m_beadHeight);
    }
    // The flag lets the dialog pass without a name. A design without parts keeps the entry's
    // default size, and Initialise drops the flag if that has no usable width or height.
    entry.m_user = 1;
    return entry;
}

bool CopyStatisticsRow(const CString& caption, const CString& value) {
    const CString text = caption + ": " + value;
    if (!SetClipboardText(text))
        return false;
    MessageBox(nullptr, FormatString(LoadResString(IDS_COPIED_TO_CLIPBOARD).c_str(), text.c_str()),
               LoadResString(IDS_APP_TITLE), MB_ICONINFORMATION);
    return true;
}

bool CanSaveBellTemplate(const CPattern& design) {
    return design.m_kind == KIND_BELL;
}

CDesignAttributeTexts GetDesignAttributeTexts(const CPattern& design) {
    const CPatternAttr& attr = design.m_attr;
    // The values must stand in the order of the struct's fields; all are strings, so a swapped
    // pair would still compile.
    return {design.m_name, attr.m_author,  attr.m_company, attr.m_copyright,
            attr.m_email,  attr.m_webSite, attr.m_comments};
}

bool ApplyDesignAttributeTexts(CPattern& design, const CDesignAttributeTexts& texts, bool& changed,
                               CDesignPasswordList& accepted, IPasswordPrompt& prompt) {
    // `changed` is cleared only once the texts are taken, so after a refused password the next
    // Apply tries again.
    if (!CheckDesignPassword(design, PASSWORD_EDIT, accepted, prompt) || !changed)
        return false;
    changed = false;
    design.m_name = texts.m_name;
    CPatternAttr& attr = design.m_attr;
    attr.m_author = texts.m_author;
    attr.m_company = texts.m_company;
    attr.m_copyright = texts.m_copyright;
    attr.m_email = texts.m_email;
    attr.m_webSite = texts.m_webSite;
    attr.m_comments = texts.m_comments;
    design.SetModified(true);
    return true;
}
