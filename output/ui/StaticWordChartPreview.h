#pragma once
// The PDF data page's sample line of the word chart (control 2001): a panel painted with the shown settings.

#include "design/PdfData.h"

#include <wx/panel.h>

class CDC;

class CStaticWordChartPreview : public wxPanel {
public:
    CStaticWordChartPreview(wxWindow* parent, const CPdfData& data, const wxSize& size = wxDefaultSize);

    // The shown settings become the given ones and the sample is painted again.
    using wxPanel::Update;
    void Update(const CPdfData& data);
    // The sample into the rectangle, on white or not, as the paint and tests use it.
    void DrawSample(CDC* dc, const CRect& rect) const;

private:
    void OnPaint();

    CPdfData m_data;
};
