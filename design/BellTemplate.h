#pragma once
// The shape of a 3D bell: a peyote tube of `columns` beads per round in a top, a middle and a bottom section,
// with the row of the top and of the bottom edge in every column, and a name. It also carries the creation
// parameters of the bell tool. Templates are kept as stamped ".belltpl" files.

#include "palette/ColorSet.h"
#include "palette/SymbolSet.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <vector>

class CMemoryStream;

class CBellTemplate {
public:
    // The palette is not owned. The template file list stays empty until ListTemplateFiles is asked.
    explicit CBellTemplate(CColorSet* palette = nullptr);

    // The four counts 0, no name, both edge tables empty.
    void Reset();
    // Both edge tables become `columns` entries of -1.
    void ResetEdgeTables();
    // 1 for a row of the top section, 0 of the middle section, 2 of the bottom section.
    int GetSectionOfRow(const CPoint& position) const;
    // The label character of the index ("1".."9", "A".."Z", "a".."z"); false outside them.
    bool GetLabelChar(int index, char& c) const;
    // The label symbols become the "Arial" set with the space appended, and every row of the larger outer
    // section that has a label character gets the position of that character among them (-1 when absent).
    void RebuildLabelSymbols();

    // The stream form plus the 16 reserved bytes of a template file.
    uint32_t GetStreamSize() const;
    // The stream form alone, as designs carry it.
    uint32_t GetBlockSize() const;
    bool WriteStream(CMemoryStream& stream) const;
    bool ReadStream(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    // The stream form, 16 zero bytes and the stamp, put in place of the file only when all of it was written.
    bool SaveFile(const CString& path) const;
    // A file that does not verify or parse is reported (Yes deletes it) and answers false.
    bool LoadFile(const CString& path);

    // The full paths of the template files of the user's and then the program's template folder, each name
    // once (the user's).
    void ListTemplateFiles(std::vector<CString>& files) const;

    int32_t m_columns = 0;
    int32_t m_topRows = 0;
    int32_t m_middleRows = 0;
    int32_t m_bottomRows = 0;
    CString m_name;
    double m_beadWidth = 0;
    double m_beadHeight = 0;
    CColorSet* m_palette = nullptr;
    COLORREF m_fillColor = 0;
    int32_t m_colorIndex = 0;
    BYTE m_effect = 0;
    std::vector<int32_t> m_topEdge;    // row of the top edge per column, -1 when not set
    std::vector<int32_t> m_bottomEdge; // row of the bottom edge per column, -1 when not set
    CColorSet m_ownPalette;
    CSymbolSet m_labelSymbols;
    int32_t m_spaceIndex = -1;
    std::vector<int32_t> m_labelSymbolIndices;
    std::vector<CString> m_templateFiles;
    std::vector<char> m_labelChars;
};

// The user's template folder, created when missing; false when it cannot be.
bool GetBellTemplateFolder(CString& folder);
