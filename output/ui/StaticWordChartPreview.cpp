/*
 * Paints a sample of the word chart from its own copy of the settings. Update replaces that copy
 * and invalidates the window; the next paint fills the client area white and draws the sample from
 * the settings stored last.
 */
#include "output/ui/StaticWordChartPreview.h"

#include "output/WordChartSample.h"
#include "platform/ui/WindowDC.h"

CStaticWordChartPreview::CStaticWordChartPreview(wxWindow* parent, const CPdfData& data, const wxSize& size)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, size), m_data(data) {
    platform::WindowBacking::Of(this).SetPainter([this] { OnPaint(); });
}

void CStaticWordChartPreview::Update(const CPdfData& data) {
    m_data = data;
    platform::WindowBacking::Of(this).InvalidateAll();
}

void CStaticWordChartPreview::DrawSample(CDC* dc, const CRect& rect) const {
    DrawWordChartSample(dc, rect, m_data);
}

void CStaticWordChartPreview::OnPaint() {
    CPaintDC dc(this);
    const wxSize size = GetClientSize();
    const CRect client(0, 0, size.x, size.y);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    DrawSample(&dc, client);
}
