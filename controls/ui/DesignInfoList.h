#pragma once
// The design chooser's information list.

#include "controls/ui/OwnerDrawList.h"

#include <functional>
#include <map>

// The design chooser's information list. GTK's chooser gives its panel no more room than its window has left, so
// the columns share the list's width: a caption or value wider than its column goes on in the rows below, and a
// file path too long for its column is drawn shortened in its middle, whole in the tooltip of its row.
class CDesignInfoList : public COwnerDrawList {
public:
    CDesignInfoList(wxWindow* parent, UINT controlId, const wxSize& size);

    // After the rows are set: sizes the columns and wraps the rows, shortening the values `isPath` names when
    // they do not fit.
    void FitRows(const std::function<bool(const CString&)>& isPath);
    // The whole value of a row drawn shortened; empty for a row drawn whole.
    CString GetShortenedFullText(int item) const;

protected:
    void OnPointerMove(const CPoint& point) override;

private:
    std::map<int, CString> m_full;
};
