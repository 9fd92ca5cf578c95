/*
 * Pairs GetDC with ReleaseDC over one object's lifetime; without a design view window GetDC()
 * returns null and nothing is released.
 */
#include "output/PrinerOrWndDeviceContext.h"

#include "view/DesignViewWindow.h"

CPrinerOrWndDeviceContext::CPrinerOrWndDeviceContext() : m_window(GetDesignViewWindow()) {
    if (m_window != nullptr)
        m_dc = m_window->GetDC();
}

CPrinerOrWndDeviceContext::~CPrinerOrWndDeviceContext() {
    if (m_window != nullptr && m_dc != nullptr && m_window->IsWindow())
        m_window->ReleaseDC(m_dc);
}
