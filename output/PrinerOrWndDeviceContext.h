#pragma once
// The reference device context of exports: the design view's window DC, held for the life of the object and
// given back to the window when it goes (only while the window still exists).

#include "view/OutputServices.h"

class IDesignViewWindow;

class CPrinerOrWndDeviceContext : public IReferenceDC {
public:
    CPrinerOrWndDeviceContext();
    ~CPrinerOrWndDeviceContext() override;
    CPrinerOrWndDeviceContext(const CPrinerOrWndDeviceContext&) = delete;
    CPrinerOrWndDeviceContext& operator=(const CPrinerOrWndDeviceContext&) = delete;

    CDC* GetDC() override { return m_dc; }

private:
    IDesignViewWindow* m_window = nullptr;
    CDC* m_dc = nullptr;
};
