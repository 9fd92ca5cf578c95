#pragma once
// What the design view paints over the shown design picture after every paint, since it is not part of the
// rendered bitmap: marks on the marked beads and the centre cross. Both follow the rectangle the picture was
// last drawn at, so zoom and scroll changes move them without a render.

#include "platform/LargeBlocks.h"
#include "platform/WinTypes.h"
#include "view/BeadGridShape.h"
#include "view/FreeBeadMarks.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CDC;
class CPattern;
class CColorGroups;
class CDesignPart;
class CBeadCell;
class CColorSet;
class CIntPair;
struct CColorLine;

// The bead's rectangle in window coordinates; empty for indices outside the design.
CRect GetBeadWindowRect(const CPattern& design, const CRect& drawRect, int part, int bead);

// Columns [from, to) of a row of a part's grid of beads whose marks come in the groups' order, from the order
// `first` to `last`.
struct CMarkGridPiece {
    uint32_t first, last;
    int32_t part, row, from, to;
};

// A plus sign on every shown marked sub-cell, black or white by its colour; groups of a negative bead index are
// skipped.
// The marks of a view that paints the same marks again and again, at a cost bounded by what it shows. The groups keep
// a byte a marked bead, so the marked beads are met by reading the beads of the rows shown (bands of beads by height,
// made with each render), bead by bead: that is the groups' order (later marks cover earlier ones) where they were made
// bead after bead; groups made in a few passes, each bead after bead (a zone marked after another), are read pass after
// pass; else the few last groups that broke the order are drawn after the others in their order. Over grids of beads (a
// loom's rows and columns, a brick or peyote design's of a few classes) marks in any order are cut into pieces of rows
// whose marks come in the groups' order, laid piece after piece in that order; over beads in no grid (rounds, stars)
// they are read by blocks of beads and cut into pieces of beads (CFreeBeadMarks). Otherwise the shown marks are
// gathered and put back into the groups' order where few are shown, else the groups are walked in their order and the
// marks off the shown part passed over. Lines are drawn in batches, so a million marks need no million lines at once.
// Where the marks are dense (a few pixels or less each, as on a large design zoomed out) they are laid straight into a
// layer of pixels over the shown part they can reach (from the second paint of the same picture on, or once the layer's
// memory is there: it is made with the bands where there are many marks), and put back as they are while the picture
// stays where it is; a change of a few marks lays only their places again. The layer is dropped by Forget (a new render
// may have moved the beads); ForgetColorsOf (the beads the view repainted) lays only their places again. After
// ForgetColors (the view calls it whenever beads may have changed in a way it was not told) the next use reads every
// bead once against what was kept of the grids and of the parts in no grid: where their places and sizes are the same,
// only the beads whose marks' colours changed are laid again, as if told; else everything is made anew.
class CMarkOverlay {
public:
    CMarkOverlay();
    ~CMarkOverlay();
    CMarkOverlay(const CMarkOverlay&) = delete;
    CMarkOverlay& operator=(const CMarkOverlay&) = delete;

    void Paint(CDC* dc, const CPattern& design, const CRect& drawRect, const CColorGroups& groups, int style) {
        PictureUnder drawn;
        PaintOver(dc, design, drawRect, groups, style, drawn);
    }
    // Draws the picture under the marks, `picture` (called once, before anything is drawn; true where it drew the
    // picture at drawRect), then the marks over it as Paint does, none where it gave false. Where the marks of a
    // new picture go into the kept layer and the machine has the cores, they are laid on the strip threads while
    // the calling thread draws the picture, and the paints after it put the layer back.
    void PaintOver(CDC* dc, const CPattern& design, const CRect& drawRect, const CColorGroups& groups,
                   const std::function<bool()>& picture) {
        PictureUnder under{&picture};
        PaintOver(dc, design, drawRect, groups, 0, under);
        under.Draw();
    }
    void Forget() {
        m_layerValid = false, m_lastDrawRect = CRect(), m_bandsDesign = nullptr, m_recoloured.clear();
        m_colorsUnread = false;
    }
    void ForgetColors() { m_colorsUnread = true; }
    // Only these beads may show other colours (the view repainted them after an edit): their marks' colours are
    // read again and, where the layer is kept, only their places laid again; a changed palette colour, or a
    // quarter of the beads or more, reads every bead again as after ForgetColors.
    void ForgetColorsOf(const CPattern& design, const std::vector<CIntPair>& beads);
    // Sorts the beads into bands now, as the view does with each render of a marked design (the render reads
    // every bead anyway), so that even its first paint reads only the beads of the rows it shows.
    void PrepareBands(const CPattern& design, const CColorGroups& groups);
    // How many paints laid or drew marks, rather than only putting the kept layer back.
    uint64_t GetMarkedPaints() const { return m_markedPaints; }

private:
    // The picture the marks go over, drawn once (by the time anything is drawn over it); none is there already.
    struct PictureUnder {
        const std::function<bool()>* draw = nullptr;
        bool drawn = true;
        bool Asked() const { return draw == nullptr; }
        bool Draw() {
            if (draw != nullptr)
                drawn = (*std::exchange(draw, nullptr))();
            return drawn;
        }
    };
    void PaintOver(CDC* dc, const CPattern& design, const CRect& drawRect, const CColorGroups& groups, int style,
                   PictureUnder& under);
    // What a paint shows: the DC's clip box where it has one (culled), the part of it the marks can reach, the rows
    // of the later sub-cells below a bead, and whether lines are copied.
    struct ShownArea {
        CRect visible, markArea;
        bool culled = false, copying = false;
        double subCellRows = 0;
    };
    class MarkPaint;
    bool FindMarkArea(const CPattern& design, const CRect& drawRect, ShownArea& shown) const;
    // Bands made now for a design most of whose beads are marked, where the render did not make them.
    void MakeBandsForManyMarks(const CPattern& design, const CColorGroups& groups);
    // Whether the kept layer shows this picture with these groups' beads over all of markArea.
    bool IsLayerOver(const CPattern& design, const CRect& drawRect, const CColorGroups& groups,
                     const CRect& markArea) const;
    // Whether the beads whose marks changed since the layer was laid (into m_changedBeads) are few enough for
    // their places alone to be laid again.
    bool FindBeadsToRelay(const CColorGroups& groups);
    // Puts the kept layer over the picture, drawn first.
    void PutLayer(CDC* dc, PictureUnder& under);
    // A marked sub-cell found by its bead: its group's order, then its place in the group.
    struct FoundMark {
        uint64_t order;
        int32_t bead;
        uint32_t part, place;
        int32_t subCell;
        bool operator<(const FoundMark& other) const {
            return order != other.order ? order < other.order : place < other.place;
        }
    };
    // The beads of a part by bands of their centres' heights, as runs of bead indices, so that a paint of a few
    // rows of a large design reads only the beads of those rows. Made with each render of a marked design, else
    // from the second paint on, and kept until the beads may have moved or changed.
    struct BeadBands {
        bool usable = false; // false where the beads lie in too many short runs, or a centre is no number
        int count = 0;       // bands over the design's height; centres outside it in the edge bands
        // A grid's rows whose columns lie at a few heights are each in the band of the highest: its beads lie in
        // that band or the `spread` bands below.
        int spread = 0;
        std::vector<uint32_t> starts; // the runs of band k: runs[starts[k] .. starts[k + 1])
        std::vector<std::pair<int32_t, int32_t>> runs; // [first, end) bead indices
    };
    // A part whose beads lie in rows and columns, as a loom's do: bead (row, column) at index row * columns +
    // column, every bead of a row at the same height and every bead of a column at the same place across (to the
    // bit; in a brick or peyote design, the same for its class of rows or columns, see CBeadGridShape), so a paint
    // rounds the marks' edges once a row and once a column, and reads the rows it shows. The colour of each bead's
    // mark is kept with it, a byte a bead, so that a paint reads no bead. Made and kept with the bands (after
    // ForgetColors both are read against the beads again, and dropped where a bead moved).
    struct BeadGrid : CBeadGridShape {
        bool usable = false;
        int divisions = 1;
        std::vector<uint8_t> colors; // sub-cell 0's mark: 0 none, 255 ask the bead, else 1 + markColors index
        std::vector<COLORREF> markColors;
        std::vector<uint8_t> codes; // the colour byte of each palette colour, made for every part
        // Beads of more than one sub-cell, in their order: the byte tells nothing of their other sub-cells' marks.
        // Kept for a part in no grid too.
        std::vector<int32_t> several;
    };
    static void MakeGrid(const CDesignPart& part, BeadGrid& grid);
    // The mark colours of a palette and the colour byte of each of its colours; false when there are too many.
    static bool MakeGridCodes(const CColorSet& palette, std::vector<COLORREF>& markColors,
                              std::vector<uint8_t>& codes);
    // Changed beads whose places a kept layer lays again, rather than all of it.
    static constexpr size_t kMostRelaidBeads = 64;
    bool AreBandsFor(const CPattern& design) const;
    // Cuts the marked beads of the grids into pieces (m_pieces) where the groups are not in the beads' order;
    // whether they were cut, made anew only when the groups or the grids changed.
    bool ArePiecesUsable(const CPattern& design, const CColorGroups& groups);
    // Adds the pieces of a grid's row to m_pieces (false when that would make more than `most`).
    bool CutRowIntoPieces(int part, int row, const uint8_t* bytes, const uint32_t* orders, int count, size_t most);
    void MakeBands(const CPattern& design);
    // After ForgetColors: the beads of the grids and of the parts in no grid read against the kept places and colours
    // (see the class's note).
    void ReadColorsAgain(const CPattern& design);
    using ColorRead = CMarkColorRead;
    // Reads the rows of a grid's beads again with the palette's colour bytes `codes`, keeping the colours anew.
    static void ReadGridColors(const CDesignPart& part, int partIndex, BeadGrid& grid,
                               const std::vector<uint8_t>& codes, size_t most, ColorRead& read);
    // Whether the layer was laid for these groups (with the marks of m_groupsStamp) of this design as it is
    // drawn now.
    bool IsLayerForBeads(const CPattern& design, const CColorGroups& groups) const;
    // A design with this many marks has the strip threads (for reading its beads again) and the layer's room
    // made with its bands: a full HD window's.
    static constexpr size_t kMarksMadeAhead = 50000;
    static constexpr size_t kLayerRoomMadeAhead = size_t{1920} * 1080;
    // The strip threads are kept awake so long after they were made ahead, for the first paint of the design.
    static constexpr std::chrono::milliseconds kStripThreadsAwake{30};
    // A layer of `cells` cells, its pages faulted in.
    void MakeLayerRoom(size_t cells);
    void KeepLayerFor(const CPattern& design, const CColorGroups& groups);

    const CPattern* m_design = nullptr;
    const CColorGroups* m_groups = nullptr;
    uint64_t m_lookRevision = 0, m_groupsStamp = 0;
    std::vector<int> m_beadCounts;
    // The beads' sizes the layer was laid with: each part's bead width and height, then the design's size.
    std::vector<double> m_beadSizes;
    std::vector<FoundMark> m_found;
    const CPattern* m_bandsDesign = nullptr;
    uint64_t m_bandsLookRevision = 0;
    std::vector<int> m_bandsBeadCounts;
    // Set by ForgetColors until the beads are read again (bands and grids are not to be used till then).
    bool m_colorsUnread = false;
    std::vector<ColorRead> m_colorReads; // a strip of rows each
    std::vector<BeadBands> m_bands;
    std::vector<BeadGrid> m_grids; // by part, with the bands
    CFreeBeadMarks m_freeBeads;    // the parts in no grid, with the bands
    // Marks out of the beads' order over grids, cut into pieces of a row whose marks come in the groups' order,
    // the pieces in that order, so that they are laid plainly one after another: made for the groups of
    // m_piecesStamp and the grids made with the bands; unusable where they would be too many.
    std::vector<CMarkGridPiece> m_pieces;
    const CColorGroups* m_piecesGroups = nullptr;
    uint64_t m_piecesStamp = 0;
    bool m_piecesMade = false, m_piecesUsable = false;
    bool m_piecesFollowing = false; // pieces run while orders follow one another (else while they rise)
    std::vector<std::pair<int32_t, int32_t>> m_pieceChanges, m_pieceRows;
    // The groups last seen in the beads' order, and their stamp then.
    const CColorGroups* m_inBeadOrderGroups = nullptr;
    uint64_t m_inBeadOrderStamp = 0;
    void NoteBeadOrder(const CColorGroups& groups);
    // The order of the group whose mark each cell of a few rows shows, while marks out of the beads' order are
    // laid in one walk.
    std::unique_ptr<uint32_t[]> m_depth;
    size_t m_depthRoom = 0;
    // The least and most centres of every part's beads (fractions: left, top, right, bottom), made with the bands.
    bool m_beadsExtentKnown = false;
    std::array<double, 4> m_beadsExtent{};
    std::vector<std::pair<int32_t, int32_t>> m_shownRuns;
    std::vector<std::vector<uint64_t>> m_tailBits;
    std::vector<std::pair<int, std::pair<int32_t, int32_t>>> m_bandRuns;
    std::vector<CColorLine> m_lines;
    uint64_t m_markedPaints = 0;
    std::vector<std::vector<std::pair<int32_t, int32_t>>> m_stripRuns;
    // The dense marks' pixels: colour numbers over m_layerArea (window pixels) for the picture at m_layerDrawRect.
    bool m_layerValid = false;
    CRect m_layerArea, m_layerDrawRect, m_lastDrawRect;
    // m_layerRoom bytes, handed out without being cleared; on huge pages, so that a new layer costs a fault or
    // two rather than one for every 4 KB.
    platform::PageBlock m_layer;
    size_t m_layerRoom = 0;
    uint8_t* LayerCells() const { return static_cast<uint8_t*>(m_layer.Data()); }
    std::vector<std::pair<int32_t, int32_t>> m_changedBeads;
    // Beads whose colours changed since the layer was laid (ForgetColorsOf).
    std::vector<std::pair<int32_t, int32_t>> m_recoloured;
    std::vector<COLORREF> m_paletteMarks;
    std::vector<uint8_t> m_paletteCodes;
    std::vector<CRect> m_relayBoxes;
    std::vector<COLORREF> m_layerColors;
};

// The design's centre cross over the drawing rectangle when it is shown; colour -1 inverts.
void DrawCenterCrossOverlay(CDC* dc, const CPattern& design, const CRect& drawRect);
