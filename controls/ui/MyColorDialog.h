#pragma once
// The modal colour dialog: one colour picker above OK and Cancel; answers the picked colour after OK and the
// initial colour otherwise.

#include "controls/ui/ColorSelector.h"
#include "platform/ui/Dialog.h"

class CMyColorDialog : public CDialog {
public:
    static constexpr UINT kTemplateId = 1135;

    CMyColorDialog(COLORREF color, wxWindow* parent, const CString& caption);

    COLORREF GetColor() const { return m_color; }

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CColorSelector m_selector;
    COLORREF m_color;
    CString m_caption;
};
