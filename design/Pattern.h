#pragma once
// The design: an ordered list of parts holding the bead records, the topology kind code, the marked beads and
// every setting a design file stores. The design view owns the working design by value; tools copy it, work on
// the copy and assign it back. Nothing in a design is shared between copies.

#include "design/3dBallBlock.h"
#include "design/BeadHit.h"
#include "design/BellTemplate.h"
#include "design/ColorGroup.h"
#include "design/DesignChanges.h"
#include "design/DesignParams.h"
#include "design/DesignPart.h"
#include "design/DoubleStarCellMap.h"
#include "design/EffectRecord.h"
#include "design/GridPageData.h"
#include "design/ImageExportParam.h"
#include "design/PatternAttr.h"
#include "design/PatternKind.h"
#include "design/PatternTexture.h"
#include "design/PdfData.h"
#include "design/PodCellMap.h"
#include "design/RingCellMap.h"
#include "design/SixBlockCellTable.h"
#include "design/StarCellMap.h"
#include "design/StarMarkData.h"
#include "design/StarRecord.h"
#include "design/TextLabels.h"
#include "design/TopologyDetails.h"
#include "design/ViewState.h"
#include "design/Wire.h"
#include "foundation/DoublePoint.h"
#include "imaging/ColorSampling.h"
#include "palette/PaletteDesign.h"
#include "platform/Files.h"
#include "platform/WinTypes.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CDoublePoint;
class CFlatDesignSize;
class CImage;
class CMemoryStream;
class CPaletteColor;
class CColorFilterData;
class CPictureImportRequest;
class ICheckLocation;
class IColorGroupCombo;
class IProgress;

class IPatternBase {
public:
    virtual ~IPatternBase() = default;
    // Inches.
    virtual void GetPhysicalSize(double& width, double& height) const = 0;
};

// A value that belongs to the design holding it, set by the renderer: a copy starts at its default and an
// assignment keeps the target's own value; a move carries it.
template <class T> class CRendererOwned {
public:
    CRendererOwned() = default;
    CRendererOwned(const CRendererOwned&) {}
    CRendererOwned& operator=(const CRendererOwned&) { return *this; }
    CRendererOwned(CRendererOwned&&) = default;
    CRendererOwned& operator=(CRendererOwned&&) = default;
    CRendererOwned& operator=(const T& value) {
        m_value = value;
        return *this;
    }
    operator T&() { return m_value; }
    operator const T&() const { return m_value; }
    T& Get() { return m_value; }
    const T& Get() const { return m_value; }

private:
    T m_value{};
};

class CPattern : public IPatternBase, public IPaletteDesign {
public:
    // A new design: kind unset, no parts, a new identity, the user's default effect list and star marks.
    CPattern();
    // A copy takes every member but the image rectangle, the bead's pixel size and the two contour values; the
    // user's defaults are not read for it.
    CPattern(const CPattern& source) = default;
    CPattern& operator=(const CPattern& source) = default;
    // A move carries every member.
    CPattern(CPattern&& source) = default;
    CPattern& operator=(CPattern&& source) = default;
    ~CPattern() override;

    // Empties the design before it is built anew: with withPart one part with a copy of the palette, else part 0
    // (which must exist) keeps its beads and takes the program's default symbol set.
    void Clear(const CColorSet& palette, bool withPart);

    // Modified flag, file path and identity.
    CPattern& SetModified(bool modified);
    // Only a design with parts is ever modified.
    bool IsModified() const { return HasParts() && m_modified != 0; }
    // The windows that show this design object; they are told of every change (DesignChanges.h). Marking the
    // design modified tells them it was edited; a display setting changed tells them through NotifyLookChanged.
    void AddChangeListener(IDesignChangeListener* listener) { m_changes.Add(listener); }
    void RemoveChangeListener(IDesignChangeListener* listener) { m_changes.Remove(listener); }
    void NotifyLookChanged() { m_changes.Notify(kDesignLook); }
    uint64_t GetLookRevision() const { return m_changes.GetLookRevision(); }
    void SetFilePath(const CString& path) { m_filePath = path; }
    void ClearFilePath() { m_filePath.clear(); }
    // The file path, or the default path when the design is untitled.
    void GetFilePathOrDefault(CString& path) const;
    void NewGuid();
    // A new identity, the attributes cleared and the user's default PDF settings (else the factory ones).
    void ResetForNewDesign();
    // What belongs to the design rather than to its beads, given to a design rebuilt from it: name, attributes,
    // passwords, texts, PDF and picture export settings, identity and file path.
    void TakeOwnProperties(CPattern& target) const;
    void SetLoadedVersion(int version) { m_loadedVersion = version; }

    // The pattern stream: the design's block of a design file. The writer always writes the current layout (and
    // sets the ball marker and the PDF settings' font size byte for it); the reader takes every format version
    // 0 to 22, fails as soon as an element is missing and then leaves the design as far as it was read.
    uint32_t GetStreamSize() const;
    // The block handed to `flush` in pieces of at most `chunk` bytes (a larger record comes whole); fails when
    // they are not GetStreamSize() bytes in all.
    // `size`: the block's size where the caller has just asked GetStreamSize (a walk over every bead), else 0.
    bool WriteStreamInChunks(uint32_t chunk, const std::function<bool(const BYTE*, size_t)>& flush, uint64_t size = 0);
    bool ReadStream(CMemoryStream& stream, int version);
    bool ReadStreamNew(CMemoryStream& stream, int version);
    bool ReadStreamOld(CMemoryStream& stream, int version);
    CString GetWriterDateText() const;
    // The head of the design file the design was last read from or written to; not part of the stream.
    CString GetFileHeadText() const { return m_fileHeadText; }
    void SetFileHeadText(const CString& head) { m_fileHeadText = head; }

    // Size and bead counts.
    void GetPhysicalSize(double& width, double& height) const override;
    // The bead size of part 0; false without parts.
    bool GetFirstPartBeadSize(double& width, double& height) const;
    // The physical size times the factor, each rounded.
    CSize GetScaledSize(int factor) const;
    // Beads across and down of a flat design: at least 1.
    int GetColumnCount() const;
    int GetRowCount() const;
    // Beads of part i that fit across and down the design area, rounded; 0 for a bead size that is not positive.
    int GetAreaColumnCount(int part) const;
    int GetAreaRowCount(int part) const;
    // The bead counts that fit the design area and the physical length they take.
    int FitColumnsToArea(double& width) const;
    int FitRowsToArea(double& height) const;
    // Inches; 0 for a part that does not exist.
    double GetBeadSpacing(int part) const;

    // The part list. Access by index is checked in every build.
    CDesignPart& GetPart(int i);
    const CDesignPart& GetPart(int i) const;
    int GetPartCount() const override { return static_cast<int>(m_parts.size()); }
    bool HasParts() const { return !m_parts.empty(); }
    void RemoveAllParts() { m_parts.clear(); }
    void EnsurePart();
    // The first part holds a bead: a real design, not an empty one.
    bool HasBeads() const;
    int GetBeadCount() const;

    // Builds a geometric design; on failure the user sees string 459 and the answer is false.
    bool CreateFromParams(const CDesignParams& params, const CColorSet& palette, const CFillSpec& fill);
    bool BuildGeometric(const CDesignParams& params, const CColorSet& palette, const CFillSpec& fill);

    // Creation of the flat weaves and the bell body. Each builds the whole design or leaves it as it was.
    // x of the first bead centre of a row of a brick kind: part 0's bead width for a shifted row, else half of it.
    double GetBrickRowStart(int row, int kind) const;
    void AddStaggerToPhysicalSize(int kind);
    // The design area, part's bead size and without-original flag of the parameters; marks the design modified.
    CPattern& ApplyDesignParams(const CDesignParams& params, int part);
    // One part of columns x rows beads (the given size, else what fits the area), coloured with the fill colour
    // matched to the palette, whose colours are all enabled. False, changing nothing, when the count cannot be
    // held.
    bool CreateFlat(const CDesignParams& params, CColorSet& palette, CSize* sizeOut, COLORREF fillColor, BYTE effect,
                    const CSize* givenSize, bool assignSymbols);
    // CreateFlat, then the effect byte as the design bead effect; a failure shows string 458.
    bool CreateLoom(const CDesignParams& params, CColorSet& palette, COLORREF fillColor, BYTE effect,
                    const CSize* givenSize);
    // The wizard's creators; false, changing nothing, only when memory runs out.
    bool CreateBrick(const CFlatDesignSize& size, const CColorSet& palette, COLORREF fillColor, int colorIndex,
                     BYTE effect);
    bool CreatePeyote(const CFlatDesignSize& size, const CColorSet& palette, COLORREF fillColor, int colorIndex,
                      BYTE effect);
    bool CreateSacredPeyote(const CFlatDesignSize& size, const CColorSet& palette, COLORREF fillColor, int colorIndex,
                            BYTE effect);
    // Every inner bead of a columns x rows grid of part 0 takes the palette colour nearest to the mean of its
    // nine beads, in index order.
    void SmoothColors(const CColorSet& palette, int columns, int rows);
    // The body of a 3D bell: a peyote grid of the template's columns and rows; false without a palette.
    bool CreateBell(const CBellTemplate& bell);
    // The bell grid of a part: index = row x columns + column. Positions are written even when out of the grid.
    bool BellIndexToPos(int index, CPoint& position, int part) const;

    // The 3D ball sheet of 20 faces (kind 32).
    static double GetBallSheetWidth(double columnGap) { return 23 * columnGap + 6; }
    static double GetBallSheetHeight(double edgeRowGap, double middleRowGap) {
        return 2 * edgeRowGap + 3 + middleRowGap;
    }
    // Builds the ball of this triangle into the target; false, the target untouched, unless this is a triangle
    // of 3R(R + 1) / 2 beads.
    bool Build3dBall(double edgeRowGap, double middleRowGap, double columnGap, CPattern& target) const;
    // Scales the part's positions into 0..1 when they reach beyond 1.
    void FitBeadsIntoUnit(int part);
    // The first border bead of a face (its last 3R beads), or -1.
    int Get3dBallBorderStart(int face) const;
    // Edge 0 the horizontal side, 1 the left, 2 the right: R beads from start.
    bool Get3dBallEdge(int face, int edge, int& start, int& length) const;
    // The edge's fill code 0..4, or 5 when none matches or the edge does not exist.
    int Get3dBallEdgeFill(int face, int edge) const;
    // Sets the edge's shown flags by the fill code; the edge's bead indices are appended to `changed`.
    void Apply3dBallFaceFill(int face, int edge, int code, std::vector<int>& changed);
    bool Is3dBall() const { return m_kind == KIND_3D_BALL; }
    // Design area over sheet size (one face of a ball); (0, 0) without a sheet.
    CDoublePoint GetAreaRatio() const;

    // Round designs rebuilt at another ring count, built into the target through CreateFromParams; the contents
    // are carried over cell by cell. False when this is not of the kind or the target cannot be built.
    int GetSquareRingCount() const { return m_ringCount / 2 + 1; }
    bool ResizeStarRings(int rings, int hiddenRows, COLORREF color, int colorIndex, CPattern& target) const;
    bool ResizeDoubleStarRings(int rings, int hiddenRows, COLORREF color, int colorIndex, CPattern& target) const;
    // Triangles and squares, aligned at the centre.
    bool ResizeRingDesign(int rings, COLORREF color, int colorIndex, CPattern& target) const;
    // The pieces a star is woven from, for legends and the PDF export: the twisted square of a star and the piece
    // of a double star, and one ray's contents put into them.
    bool MakeStarSquare(CPattern& target, int& rings, double beadWidth, double beadHeight) const;
    bool ExtractStarRay(CPattern& square, int ray) const;
    bool MakeDoubleStarPiece(CPattern& target, BYTE option) const;
    // The piece takes the ray's rings in the order of the double-star ring cursor.
    bool ExtractDoubleStarRay(CPattern& piece, int ray) const;
    // One side of a pod as a flat piece of nested loops, coloured like the pod, built into this design (kinds
    // 990, 991, 992 and 994 for sides 0 to 3). False, changing nothing, for another side or a failed walk.
    bool MakePodSidePiece(const CPattern& pod, int side);
    // The beads of one side of a twisted square on a ring, positions ring, ring - 2, ..., -ring; false for a side
    // above 3 or a position the ring cell map does not hold.
    bool CollectSquareSide(int side, int ring, std::vector<int>& beads) const;
    // Six copies of this triangle as a honeycomb, built into the target; nothing for other kinds.
    void MakeHexagonFromTriangle(CPattern& target) const;
    // A twisted square (kind 22) changes between its classic spacing and the one with rings half a bead height
    // apart; the half-spacing flag records which one its beads have. False for other designs.
    bool ToggleTwistedSquareSpacing();
    bool HasTwistedSquareHalfSpacing() const { return m_storedFlag3 != 0; }
    // Sub-cells of two beads of a part; false, changing nothing, when their counts differ.
    bool SwapBeadContents(int part, int a, int b);
    bool CopyBeadContents(int part, int source, int target);
    // Repetition. Each builds into a copy and takes it only on success: false (the design as it was) when memory
    // runs out or a count cannot be held. The flat kinds are rebuilt as a grid nx times wider and ny times higher,
    // every second copy mirrored when asked; other kinds keep every bead record nx x ny times, as kind 100.
    bool RepeatDesign(int nx, int ny, bool mirrorAcross, bool mirrorDown);
    // A bell template (kind 63) made even and repeated n times across as a 3D bell (kind 62).
    bool ConvertBellTemplate(int n);
    // The grid repeated n times across in every part, rows kept contiguous; false only when memory runs out.
    bool RepeatColumns(int n);
    // One column more at the right, its beads shown as asked; false without a bead or when the rebuild fails.
    bool AppendColumn(int columns, bool shown);
    // Colours of part 0's shown beads that a weaver threads, counted by manufacturer code into the list: the
    // hole of a star and the second record of a shared bead are left out, as the control pane counts them.
    void CollectUsedColors(std::vector<CPaletteColor>& colors) const;

    // Turning, reflecting and copying the contents of polygons, stars and double stars through the cell maps.
    // A failed step leaves what it already changed. Source and target are bead lists of part 0 (or its copy).
    bool CanRotate() const;
    bool Rotate(bool clockwise);
    bool RotatePolygon(bool clockwise);
    bool CopyPolygonSide(int from, int to, const CBeadCells& source, CBeadCells& target);
    bool RotateStar(bool clockwise);
    bool RotateDoubleStar(bool clockwise);
    bool CopyStarRay(int side, int from, int to, const CBeadCells& source, CBeadCells& target);
    bool CopyDoubleStarRay(int side, int from, int to, const CBeadCells& source, CBeadCells& target);
    bool CopyStarRayTip(int side, int from, int to, const CBeadCells& source, CBeadCells& target);
    bool CopyDoubleStarRayTip(int side, int from, int to, const CBeadCells& source, CBeadCells& target);
    bool MirrorStarRayLeftRight(int side, int ray);
    bool MirrorDoubleStarRayLeftRight(int side, int ray);
    bool MirrorStarRayTopBottom(int side, int ray);
    bool MirrorDoubleStarRayTopBottom(int side, int ray);
    bool SwapStarRaysMirrored(int side, int first, int second);
    bool SwapDoubleStarRaysMirrored(int side, int first, int second);
    // Reflect the whole star left to right about ray 0.
    bool IsStarReflectionSymmetric();
    bool IsDoubleStarReflectionSymmetric();
    // The visible side's contents onto the other side, ray by ray or mirrored.
    void CopyStarToOtherSide(bool reflect);
    // Pastes another star of the same kind and ray count, colours matched to this palette; false otherwise.
    bool IsSameStarLayout(const CPattern& other);
    // Whether IsSameStarLayout would paste the other design.
    bool CanPasteStarLayout(const CPattern& other) const;
    void CopyStarContentsFrom(const CPattern& source);
    void CopyDoubleStarContentsFrom(const CPattern& source);
    int CountSelectedStarRays() const;

    // Word-chart rows of triangles and squares: per ring the shown beads from the seam; false for other kinds.
    bool BuildRingWordChart(std::vector<std::vector<int>>& rows, BYTE direction) const;
    // Rows of a 3D bell over its grid positions: the first piece, and the piece below the first empty row.
    bool BuildBellWordChart(std::vector<std::vector<int>>& firstRows, std::vector<std::vector<int>>& secondRows,
                            bool rightward) const;
    bool BuildBellRowStarts(std::vector<int>& first, std::vector<int>& second, bool rightward) const;
    // The shown beads of the start's grid row, going right (or left) round from its column.
    void CollectBellRow(int start, bool rightward, std::vector<int>& beads) const;
    // The first shown bead of the row below the bead's row, going right (or left) round from the bead's column.
    int NextBellRowStart(int bead, bool rightward, CPoint* position = nullptr) const;
    int FindFirstShownAtOrBelowRow(int row, CPoint* position = nullptr) const;
    bool IsBellBorderBead(int bead) const;

    // Kinds.
    bool IsStar() const override { return IsStarKind(m_kind); }
    bool IsStar(int* rays) const { return IsStarKind(m_kind, rays); }
    bool IsDoubleStar(int* rays = nullptr) const { return IsDoubleStarKind(m_kind, rays); }
    bool IsAnyStar() const override { return IsAnyStarKind(m_kind); }
    bool IsAnyStar(int* rays) const { return IsAnyStarKind(m_kind, rays); }
    bool IsLoom() const { return m_kind == KIND_LOOM; }
    bool IsFlatGrid() const { return IsFlatGridKind(m_kind); }
    bool IsRound() const { return IsRoundKind(m_kind); }
    bool IsHoneycomb() const { return m_kind == KIND_HONEYCOMB; }
    int GetPolygonSides() const { return GetPolygonSidesOfKind(m_kind); }
    bool HasWordChartRows() const { return KindHasWordChartRows(m_kind); }
    bool IsTopologyBuilt() const { return m_topologyDetails.IsBuilt(); }
    // The first part holds every cell of the ring layout of a round design.
    bool HasCompleteRingLayout() const;
    int GetMiddleRing() const { return m_ringCount / 2 + 1; }
    // Stars: the ray under which the legend counts a bead of part 0; -1 otherwise.
    int GetStarLegendRow(int bead) const;
    // Reflects a polygon design about the axis through the middle of side 0; false at the first failing step.
    bool IsPolygonReflectionSymmetric();
    bool MirrorPolygonSide(int side);
    bool SwapPolygonSidesMirrored(int first, int second);

    // Topology maps, neighbours and symmetric cells. Bead lists are bead indices of part 0.
    // Rebuilds every topology map from the kind, the ring count, the star and pod settings and part 0's beads: the
    // star or double-star map, else the grid positions (and the pod map for a pod), else the ring map and the
    // six-block table. True when a star or double-star map or the grid positions were built. Every operation that
    // changes the layout (loading, building, resizing, removing beads) ends with it, so callers never need to.
    bool RebuildTopologyMaps();
    // After a rebuild: false for a star or double star whose ring count, ray count and hidden rows do not describe
    // part 0's beads (its map could not be built from them), as only a damaged file gives.
    bool HasStarMapOfItsBeads() const;
    // The beads that touch a bead, within its ray, sector or block; the list is emptied first.
    void GetNeighbourBeads(int bead, std::vector<int>& beads) const;
    // Stars and double stars: each appends the cells that the listed beads map to.
    void AddStarMirrorInRayLeftRight(std::vector<int>& beads) const;
    void AddStarMirrorInRayTopBottom(std::vector<int>& beads) const;
    void AddStarRepeatOnAllRays(std::vector<int>& beads) const;
    void AddStarSymmetryAll(std::vector<int>& beads) const;
    void AddStarOtherSide(std::vector<int>& beads, bool mirror) const;
    // The double-star step of the geometric build: a new double star into part 0, its map left empty for the
    // build to make (BuildGeometric); false for another kind or fewer than two rings.
    bool BuildDoubleStar(const CDesignParams& params, const CColorSet& palette, const CFillSpec& fill);

    // Bead geometry in pixels and hit testing; points are relative (0..1 of the physical size).
    CRect GetBeadRect(const CBeadCell& bead, const CRect& target, int part) const;
    CRect GetBeadImageRect(const CBeadCell& bead, int part) const;
    void GetBeadSizeInRect(const CRect& target, int part, double& width, double& height) const;
    // The rendered image's pixels: about the render budget, in the physical aspect ratio, each side at least 100.
    void GetRenderImageSize(CSize& size) const;
    // The nearest bead of the visible parts, within 1.3 bead sizes, with the sub-cell under the point.
    bool HitTestBead(double x, double y, CBeadHit& hit);
    bool HitTestBeadByState(bool shown, double x, double y, CBeadHit& hit);
    bool HitTestVisibleSide(double x, double y, CBeadHit& hit);
    // Side 3, or 1 while the front is shown, or 2 while the back is.
    bool IsOnVisibleSide(const CBeadCell& bead) const;
    // Collections of the mouse tools, appended as (part, bead) pairs.
    // Stars: the beads between two beads of one ray, along a row, a column or a diagonal.
    void CollectStarRayBeads(int a, int b, std::vector<CIntPair>& beads) const;
    // Beads on the visible side within half a bead of the pixel segment.
    void CollectBeadsOnLine(const CPoint& p1, const CPoint& p2, const CRect& target,
                            std::vector<CIntPair>& beads) const;
    // The line tool on designs that are not stars.
    void CollectLineCells(const CPoint& p1, const CPoint& p2, const CRect& target, std::vector<CIntPair>& beads);
    // Beads of the shown state inside the relative rectangle (ends included) or circle; with a caption, progress
    // is shown while testing.
    void CollectBeadsInRect(const CDoublePoint& a, const CDoublePoint& b, std::vector<CIntPair>& beads, bool shown,
                            const CString& caption, IProgress* progress = nullptr) const;
    void CollectBeadsInCircle(const CDoublePoint& centre, double radius, std::vector<CIntPair>& beads, bool shown,
                              const CString& caption, IProgress* progress = nullptr) const;

    // The forbidden zone. Calls for a sub-cell that does not exist change nothing and answer false.
    bool IsColorInGroup(int part, int bead, int subCell) const;
    bool HasColorGroup(int part, int bead) const;
    // Toggles the mark: true when it is set afterwards.
    bool AddColorToGroup(int part, int bead, int subCell);
    // Whether the mark changed.
    bool SetColorInGroup(int part, int bead, int subCell, bool mark);
    bool HasColorGroups() const { return !m_colorGroups.empty(); }
    void ClearColorGroups() { m_colorGroups.clear(); }
    void RestoreColorGroups() { m_colorGroups = m_savedColorGroups; }

    // The forbidden-zone filter of the colour adjustments and its combo box ("Везде", "Вне запретной зоны",
    // "Внутри запретной зоны" for scopes 0, 1, 2).
    void FillColorGroupCombo(IColorGroupCombo& combo) const;
    void SetColorGroupMode(const IColorGroupCombo& combo);
    // Enabled only with colour groups; without any the scope becomes 0.
    void UpdateColorGroupCombo(IColorGroupCombo& combo);
    // Scope 1: the sub-cell is in no colour group; 2: in one; otherwise always.
    bool PassesColorGroupFilter(int part, int bead, int subCell, int scope) const;
    void SaveColorGroups() { m_savedColorGroups = m_colorGroups; }

    // Recolour the sub-cells that pass the zone filter: each palette colour is transformed and replaced by the
    // nearest enabled colour of its type in the part's palette (kept when there is none). One old index always
    // gives one new index within a part. Brightness and contrast mark the design modified; HSL does not.
    void AdjustBrightnessContrast(int brightness, int contrast);
    void AdjustHsl(int hueShift, int saturationShift, int lightnessShift);
    // The same walk over shown sub-cells only, matching by the L*a*b* distance.
    void RecolourShownSubCellsByLab(const std::function<COLORREF(COLORREF)>& transform);

    // Every bead inside the picture rectangle whose picture colour the filter accepts (and, with a location
    // check, that lies in a ticked area) takes that colour, the nearest colour of its part's palette and its
    // shape, and is import-marked; other visited beads are unmarked. One face of a star may be left alone.
    void SampleBeadsFromPicture(const CPictureImportRequest& request, const CColorFilterData& filter,
                                ICheckLocation* location);

    // Colour replacement: part 0 by palette index, the other parts by the two colours' mfg codes in their own
    // palettes; the design is marked modified when anything changed.
    bool ReplaceColor(int from, int to);
    bool ReplaceShownColor(int from, int to);


    // Counts over the design.
    // Palette colours in use (by the last recount), summed over the parts.
    int GetUsedColorCount() const;
    bool HasWires() const;
    int CountWires() const;
    void UpdateWireLengths();
    // Drops every bead record without a shown sub-cell; the topology maps follow.
    void RemoveHiddenBeads();
    // Recounts every part's palette from its shown sub-cells; the sub-cells counted in `part`.
    int UpdateColorCounts(int part);
    // What the last recount returned for `part`, read from its palette's counts without counting again.
    int GetCountedSubCells(int part) const;
    // The shown beads as they are threaded: a bead two records draw (a pod's seam) once, hidden cells not at all.
    int GetShownBeadCount() const;

    // Visibility.
    // Hides (or shows) every sub-cell of the listed (part, bead) beads; the number of flags changed. Pairs
    // addressing no bead are skipped.
    int SetBeadsShown(const std::vector<CIntPair>& beads, bool hide);

    // Effects, contours and symbol colours.
    void LoadDefaultEffects();
    bool SaveDefaultEffects() const;
    // Another set of codes than the enabled effects (order does not matter).
    bool IsEffectListChanged(const std::vector<int32_t>& effects) const;
    bool IsEffectCommandEnabled(UINT id) const;
    // Whether the design offers the bead shape a menu command sets; the same rule as above.
    bool IsShapeCommandAvailable(UINT id) const { return IsEffectCommandEnabled(id); }
    bool IsContourShown() const { return (m_contourFlags & 1) != 0; }
    void ShowContour(bool show);
    int GetContourWidthScreen(const CPaletteColor& color) const;
    void SetContourWidthScreen(CPaletteColor& color, int width) const;
    int GetContourWidthExport(const CPaletteColor& color) const;
    void SetContourWidthExport(CPaletteColor& color, int width) const;
    COLORREF GetContourColor(const CPaletteColor& color) const;
    COLORREF GetContourColorForRgb(COLORREF color) const;
    COLORREF GetSymbolColor(const CPaletteColor& color) const;
    // 0 bead colours only, 1 floss only or no colour at all, 2 both.
    int GetColorClassMix() const;
    // Display mode, contour shown, PDF settings and background colour.
    void CopyDisplaySettingsTo(CPattern& other) const;
    // 37 entries of 48, effects 5 and 6 16.
    void ResetEffectSettings();

    // What the palette layer reads.
    int GetCellCount(int part) const override { return GetPart(part).GetBeadCount(); }
    BYTE GetCellSide(int part, int cell) const override { return GetPart(part).GetBead(cell).m_side; }
    int GetSubCellCount(int part, int cell) const override { return GetPart(part).GetBead(cell).m_subCells.size(); }
    int GetSubCellColorIndex(int part, int cell, int subCell) const override {
        return GetPart(part).GetBead(cell).m_subCells[subCell].m_colorIndex;
    }
    BYTE GetSubCellShown(int part, int cell, int subCell) const override {
        return GetPart(part).GetBead(cell).m_subCells[subCell].m_shown;
    }
    bool IsCellWoven(int part, int cell) const override;
    void AssignSymbolsInOrder(int part, const std::vector<int>& order) override;

    // Small queries and the visible side of a star.
    // The physical size in centimetres.
    double GetWidthCm() const;
    double GetHeightCm() const;
    // The design's name; without one, string 465 filled with the file name (or the default path's) without
    // folder and extension.
    CString GetDesignName() const;
    // The picture export resolution: while the export settings keep 300 ("not chosen yet"), the largest scale at
    // which the physical size fits the largest picture side, stored there.
    int GetExportDpi();
    // Stars and double stars: 0 front, 1 back, 2 both. The side is stored; part 0's beads of that side are shown
    // and the others, and those of the star's hidden list, hidden. Other sides only store the value.
    void SetVisibleStarSide(int side);
    // Lays out the beads both sides share for the side about to be shown.
    void MirrorSharedStarBeads(int side);
    // The beads whose relative y lies in top..bottom (inclusive) as a design of their own, y rescaled to the band
    // and the physical height scaled with it, with its own topology maps; none when bottom <= top. The bead lists
    // are set aside while the rest of the design is copied and are back in place when the call returns.
    std::unique_ptr<CPattern> ExtractRowBand(double top, double bottom);
    // The source's visible side onto this design's visible side: rays aligned at their inner row, colours matched
    // to this design's palette; false, changing nothing, unless CanPasteStarLayout.
    bool PasteStarSide(const CPattern& source);

    // Members. Those named "stored" are carried, copied and written back with the design; nothing reads them.
    double m_sheetHeight = 0; // the flat layout of a 3D ball
    double m_sheetWidth = 0;
    double m_areaWidth = 0; // inches: the size asked for at creation, resizing or repetition
    double m_areaHeight = 0;
    double m_physicalWidth = 0; // inches: the size the beads occupy
    double m_physicalHeight = 0;
    BYTE m_withoutOriginal = 0;
    std::vector<CDesignPart> m_parts;
    int32_t m_symbolMode = 0;     // display mode: 0 no symbols, 1 slanted, 2 upright, 3 black on white (flat)
    int32_t m_lastSymbolMode = 1; // the remembered orientation
    int32_t m_samplingMode = 3;   // 1 smooth after sampling, 2 and 3 the pixel under the centre, else the mean
    CColorGroups m_colorGroups;
    CColorGroups m_savedColorGroups;
    CRendererOwned<CRect> m_imageRect; // where the whole design was last drawn
    BYTE m_saveAsRequired = 0;
    int32_t m_settingsVersion = 8;
    int32_t m_loadedVersion = 0;
    platform::Uuid m_guid{};
    CString m_editPassword;
    CString m_exportPassword;
    BYTE m_storedByte = 3;
    CString m_text1;
    CString m_text2;
    int32_t m_storedInt = 0;
    CEffectRecord m_effectRecord;
    CRendererOwned<UINT> m_beadPixelWidth; // of a bead in the last render
    CRendererOwned<UINT> m_beadPixelHeight;
    CString m_name;
    int32_t m_beadEffect = 0; // 0..37 for every bead, 38 each bead by its sub-cells
    CPatternAttr m_attr;
    CPdfData m_pdfData;
    BYTE m_pictureBehind = 0;       // the original picture behind the whole design
    BYTE m_pictureBehindHidden = 0; // behind it, hidden beads' cells in the background colour
    CString m_extraText;
    std::vector<CTag> m_tags;
    CGridPageData m_grid[2];
    COLORREF m_outsideColor = 0xA4A4A4;
    COLORREF m_backgroundColor = 0xCACACA; // behind the beads
    int32_t m_storedInt2 = 0;
    BYTE m_rulerFlag = 1;
    int32_t m_renderPixelBudget = 0; // pixels of the rendered image; set at construction
    BYTE m_carefulDrawing = 1;
    int32_t m_storedInt3 = 0;
    CRect m_storedRect;
    int32_t m_viewMode = 0; // of the control pane's colour list, 0..3
    BYTE m_storedFlag = 0;
    CTextLabels m_textLabels;
    COLORREF m_storedColor = 0xD4D4D4;
    BYTE m_storedFlags[2] = {0, 0};
    BYTE m_ovalThickness = 90; // percent, 50..98
    BYTE m_symbolSize = 100;   // percent of the bead, 40..170
    std::vector<int32_t> m_enabledEffects;
    BYTE m_contourFlags = 0;        // bit 0: contours shown
    int32_t m_contourColorMode = 0; // 0 black or white by brightness, 1 reversed, 2 the colour's own
    CRendererOwned<int32_t> m_contourValue1;
    CRendererOwned<int32_t> m_contourValue2;
    std::vector<int32_t> m_effectSettings; // per effect code, the depth the painters take
    CCenterCrossSettings m_centerCross{0, 1, 1, 255};
    int32_t m_symbolColorMode = 0; // as the contour colour mode, for symbols
    CViewState m_viewState;
    CImageExportParam m_imageExportParam;
    CString m_writerDateText;
    BYTE m_storedFlags2[2] = {1, 1};
    CPatternTexture m_texture;
    CWire m_wires;
    CStarCellMap m_starCellMap;
    CDoubleStarCellMap m_doubleStarCellMap;
    CRingCellMap m_ringCellMap;
    CSixBlockCellTable m_sixBlockTable;
    CTopologyDetails m_topologyDetails;
    CPodCellMap m_podCellMap;
    int32_t m_ringCount = 0;
    int32_t m_kind = KIND_NOT_SET;
    int32_t m_visibleSide = 0; // stars: 0 front, otherwise back
    BYTE m_frontFill = 1;
    int32_t m_ballMarker = 0;
    C3dBallBlock m_3dBallBlock;
    CStarRecord m_starRecord;
    CStarMarkData m_starMarks;
    CBellTemplate m_bellTemplate;
    int32_t m_gridColumns = 0; // set by the brick and peyote creators
    int32_t m_gridRows = 0;
    BYTE m_storedFlag2 = 0; // always 0 in stars
    int32_t m_starHiddenRows = 0;
    BYTE m_podFlag = 1;
    BYTE m_storedFlag3 = 1; // twisted squares: the rings are half a bead height apart
    int32_t m_symmetrySetting = 0;
    int32_t m_forbiddenZoneScope = 0; // 0 everywhere, 1 outside the zone, 2 inside it
    BYTE m_modified = 0;
    CString m_filePath;
    std::array<BYTE, 220> m_legacyBlock{}; // filled only by old design files
    CString m_fileHeadText;

private:
    // Last, so that an assignment tells the listeners only when every other member is in place.
    CDesignChangeNotifier m_changes;

    // A copy of this design without its parts, for a builder to build into.
    CPattern MakeBuildTarget();
    // Takes over a built design with its topology maps, a star showing its visible side; what the renderer set
    // stays.
    void AdoptBuilt(CPattern&& built);
    void ClearTopologyMaps();
    bool LayOutFlat(const CDesignParams& params, const CColorSet& palette, CSize* sizeOut, COLORREF fillColor,
                    BYTE effect, const CSize* givenSize);
    // The part, size and state every wizard creator starts from.
    void StartFlatDesign(const CFlatDesignSize& size, const CColorSet& palette, double areaWidth, double areaHeight);
    template <class LayOut> bool BuildFlatAtomically(const LayOut& layOut);
    CSize GetBellGridSize(int part) const;
    // The settings a derived design (ball, hexagon) takes from this one.
    void TakeDerivedDesignSettings(CPattern& target) const;
    bool LayOutGeometric(const CDesignParams& params, const CColorSet& palette, const CFillSpec& fill);
    // Builds the target of a resize or piece through CreateFromParams with part 0's palette.
    bool BuildTarget(CPattern& target, int kind, int rings, double beadWidth, double beadHeight, int hiddenRows,
                     const CFillSpec& fill) const;
    // Star marks, part 0's symbol set and the display settings.
    void TakeStarOutputSettings(CPattern& target) const;
    // H0 (N / 2) or, with h1, H1 (N / 2, one more for an even N).
    int GetStarHalfHeight(bool h1) const;
    // The bead of part 0 at a cell, or false.
    bool FindStarBead(int side, int ray, int position, int row, int& index) const;
    bool FindDoubleStarBead(int side, int ray, int position, int row, int half, int& index) const;
    bool FindRingBead(int sector, int offset, int ring, int& index) const;
    bool SwapPart0SubCells(int a, int b);
    bool FindShownBellBead(int column, int row, int& index) const;
};

// The user's "Design" folder, the design name made a valid file name and the design extension; the folder is not
// created.
CString MakeDefaultDesignPath(const CPattern& design);
// The extension is the design extension in any letter case.
bool HasDesignExtension(const CString& path);
// Whether beads `length` long together run past `limit` at the precision lengths are entered and kept in
// (single precision): the test by which rows are counted and old files' beads are checked against their size.
bool RunsPast(double length, double limit);
// round((length + gap) / (bead + gap)) beads and the length they take; 0 when bead + gap is not a positive number.
int FitBeadCount(double length, double bead, double gap, double& used);
// The symbol codes of the part's symbol set, handed out along the order of colour indices and cycled; then each
// colour passes its code to the first colour of its mfg code, with symbol inks 1, 2, 0, ... Indices outside the
// palette are skipped; without symbol codes nothing changes.
void AssignSymbolCodes(const std::vector<int>& order, CDesignPart& part);

// The first bead of the part, in index order, that uses the first palette colour (in palette order) with that
// manufacturer code and is used at all; false when no bead uses such a colour.
bool FindBeadOfColorCode(const CString& code, const CDesignPart& part, CBeadCell& bead);

// The sub-cells of a rectangle of grid cells (left, top, right, bottom; right and bottom exclusive; rows counted
// from the bottom row) copied into a rectangle of the same size in the target. False, copying nothing, when a
// rectangle leaves its design or the sizes differ.
bool CopyRegion(const CPattern& source, const CRect& sourceRect, CPattern& target, const CRect& targetRect);

