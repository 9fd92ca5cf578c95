#pragma once
// Password echo of single-line edits switched in place, keeping the edit, its text and its place in the Tab order.

class wxTextCtrl;

namespace platform {

// Shows '*' for every character while masked, the text itself otherwise; nothing for a multi-line edit.
void SetEditPasswordMask(wxTextCtrl* edit, bool masked);

} // namespace platform
