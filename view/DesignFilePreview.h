#pragma once
// The open dialog's design preview: a design file read through the preview loader (pattern and palette, never
// the picture) and part 0 drawn bead by bead into a rectangle with the design's proportions.

#include "controls/FilePreviews.h"
#include "design/DesignFileLoader.h"

class CDesignFilePreview : public IDesignPreview {
public:
    bool Load(const CString& path, CString& error) override;
    bool HasLoadedParts() const override;
    // Draws the shown beads of part 0; without a loaded design, the rectangle in the button face.
    void Paint(CDC* dc, const CRect& rect) override;
    CString GetAuthor() const override { return m_design.m_attr.m_author; }
    CString GetEmail() const override { return m_design.m_attr.m_email; }
    bool HasEditPassword() const override { return !m_design.m_editPassword.empty(); }
    bool HasExportPassword() const override { return !m_design.m_exportPassword.empty(); }
    // The design's information list of part 0, the file name's extension telling the file kind.
    std::vector<std::pair<CString, CString>> GetInfoRows(const CString& fileName) const override;

private:
    CDesignFileLoader m_design;
};

// The shown beads of the design's first side fitted into the rectangle (keeping its proportions) over the button face.
void PaintDesignBeads(CDC* dc, const CPattern& design, const CRect& rect);

// Makes the open dialogs preview designs through CDesignFilePreview while the guard lives.
platform::ScopedHook<DesignPreviewFactory> InstallDesignFilePreview();
