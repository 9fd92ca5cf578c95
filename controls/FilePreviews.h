#pragma once
// The rules of the file dialogs' previews, headless: the palette line, which files the design preview reads,
// the author row, the preview frame's look, the picture size kept in proportion, and the design preview that
// the design view supplies.

#include "platform/Hook.h"
#include "platform/WinTypes.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CDC;
class CColorSet;

// A palette head's first line, as the palette line shows it: cut before its first carriage return (unless the
// text starts with one), then without one final '.' or ','.
CString CutPaletteHeadText(const CString& head);
// "%s, %s. %s, #%d" of the kind name, the count text (string 492 with the count), the cut head and the version.
CString FormatPaletteInfo(const CString& kindName, int colorCount, const CString& head, int version);
CString FormatPaletteInfo(const CColorSet& palette);

// ".wvd", ".pw", ".dl" and ".sw" in any case, with their dot.
bool IsDesignPreviewExtension(const CString& extension);
// ".zip" in any case: an archive the open filter offers, opened without a preview.
bool IsDesignArchiveExtension(const CString& extension);
// The path's extension with its dot; empty when the name has none.
CString GetPathDotExtension(const CString& path);

// The "Автор" row's value: the author, ", " and the e-mail when there is one, ", правка" for an edit password
// and ", экспорт" for an export password. Empty (no row) without an author.
CString FormatDesignAuthor(const CString& author, const CString& email, bool editPassword, bool exportPassword);

// The words of `text` in lines that `need` finds no wider than `room`, the spaces between words kept; a word wider
// than the room is a line of its own.
std::vector<CString> WrapWords(const CString& text, int room, const std::function<int(const CString&)>& need);

// The preview frame: the button face, a frame black at the top and left and white at the bottom and right, and
// the text centred in an 18-pixel band from 12 pixels above the middle (a longer one wrapped in as many bands,
// centred around that one), or with no text both diagonals.
void DrawPreviewFrame(CDC* dc, const CRect& client, const CString* text);

// The text a failed picture preview shows: string 491 for ".png", ".tif" and ".tiff" (any case), else 0 (a
// cross).
UINT GetPicturePreviewFailureText(const CString& path);

// The picture size of the save dialog, kept in the proportion last set.
class CPixelSizeCoupling {
public:
    void SetPixelSize(int width, int height);
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // One timer tick with the fields' values. A changed width sets the height (or else a changed height the
    // width) and both are kept; true with the side to show. Nothing is coupled while the ratio is 0 or when the
    // computed side falls outside 1..INT_MAX: the typed values stay as typed.
    struct Shown {
        bool width = false;
        bool height = false;
        int value = 0;
    };
    Shown OnTimer(int typedWidth, int typedHeight);
    // The values at OK: positive ones are kept.
    void TakeTyped(int typedWidth, int typedHeight);

private:
    int m_width = 0;
    int m_height = 0;
    double m_ratio = 0;
};

// A design file read for the open dialog's preview. The design view supplies it.
class IDesignPreview {
public:
    virtual ~IDesignPreview() = default;
    // Reads the file; on failure the reader's last error text (possibly empty) is left in `error`.
    virtual bool Load(const CString& path, CString& error) = 0;
    // The last load succeeded and the design has a part.
    virtual bool HasLoadedParts() const = 0;
    // The shown beads of part 0, fitted into the rectangle with the design's proportions.
    virtual void Paint(CDC* dc, const CRect& rect) = 0;
    virtual CString GetAuthor() const = 0;
    virtual CString GetEmail() const = 0;
    virtual bool HasEditPassword() const = 0;
    virtual bool HasExportPassword() const = 0;
    // The design's information rows (caption, value) for part 0 and the file name.
    virtual std::vector<std::pair<CString, CString>> GetInfoRows(const CString& fileName) const = 0;
};

using DesignPreviewFactory = std::function<std::unique_ptr<IDesignPreview>()>;
// Null while nothing supplies the preview.
std::unique_ptr<IDesignPreview> CreateDesignPreview();
platform::ScopedHook<DesignPreviewFactory> InstallDesignPreviewFactory(DesignPreviewFactory factory);
