#pragma once
// Saving a design to a design file and opening one, without the view: the view passes its original picture
// (or none) and shows the messages these name.
//
// A save writes the newest version through a temporary file beside the target, trailer included, and puts it
// in place of the old file only when everything was written; until then, and after any failure, the old file
// stays as it was. A load reads into a fresh design and hands it over only when the whole file was read.

#include "design/PrevDesign.h"
#include "design/RecentUserData.h"
#include "platform/WinTypes.h"

#include <memory>

class CImage;
class CPattern;
class CSymbolSet;

// The path with the design extension in place of its own (or added).
CString MakeDesignFilePath(const CString& path);

struct CDesignSaveResult {
    CString m_targetPath;
    UINT m_messageId = 0; // 214 or 310 after a failure
    int m_error = 0;      // the system's error of a file that could not be written (errno), 0 when none
};

// The message of a failed save: its string (310 when none is set), with the system's reason in the user's words
// when the file could not be written (a full disk, no right to write).
CString DesignSaveFailureText(const CDesignSaveResult& result);

// Writes the design to the path with the design extension. With the without-original flag clear the picture
// goes into the image block as JPEG; a clear flag without a picture is refused. The design's modified flag is
// cleared once the file is in place; nothing else of the design changes but the two values the pattern stream
// recomputes (the caller sets the file path and head text when the save was the user's).
bool WriteDesignFile(CPattern& design, const CString& path, const CImage* original, CDesignSaveResult& result);

struct CDesignLoadResult {
    // 311: the trailer's checksum does not match; nothing was read. Shown on its own.
    bool m_badChecksum = false;
    // The detail of a failed load for the design view's message: 487 (its text filled in m_detailText), 204
    // and 314; 0 when none is known.
    UINT m_detailId = 0;
    CString m_detailText;
    // Versions 0 to 5: a message to show at once (314, or 315 followed by m_messagePath).
    UINT m_messageId = 0;
    CString m_messagePath;
    // Shown beads outside the canvas removed after the load (string 1204).
    unsigned m_removedBeads = 0;
    // The original picture, when the design has one.
    std::unique_ptr<CImage> m_originalImage;
    // Versions 0 to 5: the picture written out of the file into the design folder, for the main frame to delete
    // when it closes.
    CString m_originalImageFile;
    int m_version = -1;
};

// Reads the design file at the path into the design. Versions 0 to 5 give part 0 the default symbol set. The
// kind follows the extension: ".sw" 101, ".dl" keeps 0 to 13 and gives 102 otherwise, any extension but the
// design extension 999. On failure the design loses its parts. The trailer's checksum is read first unless the
// caller has just read it (a whole pass over a large file).
enum class EDesignChecksum { verify, alreadyVerified };
bool LoadDesignFromFile(const CString& path, CPattern& design, const CSymbolSet& defaultSymbols,
                        CDesignLoadResult& result, EDesignChecksum checksum = EDesignChecksum::verify);

// The design kind for a file's extension after a load.
int GetKindForExtension(const CString& path, int kind);
// Removes every shown bead with x or y outside 0..1, the topology maps following; answers how many.
unsigned RemoveBeadsOutsideCanvas(CPattern& design);
