// The word charts of the round designs that are woven in pieces: a star square by square, the 3D ball triangle by
// triangle and the 3D pod side by side, each piece with its own title and, when asked, its picture.

#include "output/PdfExport.h"

#include "output/PdfText.h"
#include "output/PdfWordChart.h"

#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "design/PdfData.h"
#include "design/PodSideWalker.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/TextMeasuring.h"
#include "foundation/Texts.h"
#include "platform/Resources.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>

namespace pdf_round_charts {

CString Text(UINT id) {
    return platform::LoadResourceString(id);
}

// A design setting changed for the duration of one writer and given back on every path.
template <class T> class ValueGuard {
public:
    // The old value is copied before the new one goes in. The guard holds a reference to the
    // setting, so the setting has to outlive it.
    ValueGuard(T& value, T during) : m_value(value), m_saved(value) { value = during; }
    ~ValueGuard() { m_value = m_saved; }
    // A copy would write the saved value back a second time, perhaps after the setting has changed
    // again.
    ValueGuard(const ValueGuard&) = delete;
    ValueGuard& operator=(const ValueGuard&) = delete;

private:
    T& m_value;
    T m_saved;
};

// The colour index of a bead's first sub-cell, -1 for a bead without one or hidden.
int ChartColorOf(const CDesignPart& part, int bead) {
    // An index outside the part counts as no bead, so callers can pass on what a walk gives them.
    if (bead < 0 || bead >= part.GetBeadCount())
        return -1;
    const CBeadCell& cell = part.m_beads[static_cast<size_t>(bead)];
    if (cell.m_subCells.empty() || !cell.IsShown())
        return -1;
    return cell.GetColorIndex();
}

} // namespace pdf_round_charts

// Either switch is enough: the one of the PDF data or the one stored with the design.
bool CPdfExport::StarMarkersShown() const {
    return data->starMarksShown != 0 || design->m_storedFlags[0] != 0;
}

// Cuts each chosen square out of the star into one reused pattern and writes it as a table or as a
// ring chart. The first failure ends the run, and a star with no chosen squares writes nothing and
// answers true.
bool CPdfExport::WriteStarWordChart(bool table, int columns) {
    int rays = 0;
    if (!design->IsStar(&rays))
        return false;
    // The squares count both sides of the star; the side shown comes back afterwards.
    struct SideGuard {
        CPattern& star;
        int saved;
        // Runs on every return below, including the early ones, and switches only when the side
        // really differs.
        ~SideGuard() {
            if (star.m_visibleSide != saved)
                star.SetVisibleStarSide(saved);
        }
    } side{*design, design->m_visibleSide};
    if (design->m_visibleSide != 2)
        design->SetVisibleStarSide(2);
    // Built once as a star square and then refilled by ExtractStarRay on each pass.
    CPattern square;
    int rings = 0;
    if (!design->MakeStarSquare(square, rings, 1.0, 1.0))
        return false;
    const CStarRecord& record = design->m_starRecord;
    std::vector<int> chosen;
    // The flag list can be shorter than the number of rays; a ray without a flag counts as not
    // chosen.
    for (int s = 0; s < rays; ++s)
        if (static_cast<size_t>(s) < record.m_rayFlags.size() && record.m_rayFlags[static_cast<size_t>(s)] != 0)
            chosen.push_back(s);
    // Limited to 0 to 4, where 0 means a chart without a picture.
    const int pictureMode = std::clamp<int>(record.m_pictureSizeCode, 0, 4);
    std::unique_ptr<ICaptionedProgressBar> progress;
    // The bar appears only for several squares with pictures; `progress` stays empty otherwise and
    // is tested before use.
    if (chosen.size() > 1 && pictureMode != 0)
        progress = MakeCaptionedProgressBar(static_cast<int>(chosen.size()), pdf_round_charts::Text(780));
    int step = 0;
    for (int s : chosen) {
        if (progress)
            progress->SetPos(++step);
        if (!design->ExtractStarRay(square, s))
            return false;
        // The star's record and cell map go in after each extraction, replacing whatever the
        // square held of them.
        square.m_starRecord = design->m_starRecord;
        square.m_starCellMap = design->m_starCellMap;
        const CString caption = PdfFormat(pdf_round_charts::Text(IDS_FOR_SQUARE).c_str(), s + 1);
        if (table) {
            if (!WriteRoundWordChartTable(square, data->wordChartFont, caption, false))
                return false;
            continue;
        }
        CWordChartJob job;
        // The job points at the reused square, so it has to be written before the next pass
        // refills it.
        job.m_design = &square;
        job.m_columns = columns;
        job.m_font = data->wordChartFont;
        job.m_caption = caption;
        if (pictureMode != 0) {
            square.m_symbolMode = record.m_colorSymbols ? 2 : 0;
            // The square's index goes along for its corner marks: index 2 brings the letters C and
            // D and the number 3.
            if (!MakeDesignPicture(square, job.m_picture, record.m_resolution, StarMarkersShown(), &s))
                return false;
            job.m_picture.m_mode = pictureMode;
        }
        if (!WriteRingWordChart(job))
            return false;
    }
    return true;
}

// Part 0 holds the ball's triangles one after another with equally many beads each. Every selected
// triangle is copied into a flat piece of its own and written like a separate design.
bool CPdfExport::WriteBallWordChart(bool table, int columns) {
    if (!design->HasParts())
        return false;
    const CDesignPart& ball = design->GetPart(0);
    const int count = ball.GetBeadCount();
    // The beads must divide evenly among the faces, since the slices below are cut by
    // multiplication alone.
    if (count == 0 || count % C3dBallBlock::kFaces != 0)
        return false;
    // Beads per face. With n = 36, face 2 takes beads 72 to 107.
    const size_t n = static_cast<size_t>(count / C3dBallBlock::kFaces);
    const C3dBallBlock& options = design->m_3dBallBlock;
    // Every triangle takes the upright positions of the first face, which lies turned on the sheet.
    CBeadCells reference(ball.m_beads.begin(), ball.m_beads.begin() + static_cast<std::ptrdiff_t>(n));
    // A sheet side that is not positive is replaced by 1, which leaves the positions unscaled.
    const double w = design->m_sheetWidth > 0 ? design->m_sheetWidth : 1;
    const double h = design->m_sheetHeight > 0 ? design->m_sheetHeight : 1;
    // Scales the positions by the sheet and turns them upside down: with h = 1 a y of 0.25 becomes
    // 0.75.
    for (CBeadCell& bead : reference)
        bead.m_x *= w, bead.m_y = 1 - bead.m_y * h;
    int chosen = 0;
    for (const auto& triangle : options.m_triangles)
        chosen += triangle.selected != 0 ? 1 : 0;
    // Two steps for each triangle, one before it is written and one after.
    auto progress = MakeCaptionedProgressBar(2 * chosen, pdf_round_charts::Text(IDS_PDF_SECTION_WORD_CHART));
    // Set before the pieces are copied from the design, so that each copy inherits the mode.
    pdf_round_charts::ValueGuard<int32_t> mode(design->m_symbolMode, options.m_colorSymbols ? 2 : 0);
    const int pictureMode = std::clamp<int>(options.m_pictureSizeCode, 0, 4);
    const CDoublePoint ratio = design->GetAreaRatio();
    int step = 0;
    for (int face = 0; face < C3dBallBlock::kFaces; ++face) {
        const auto& triangle = options.m_triangles[static_cast<size_t>(face)];
        if (triangle.selected == 0)
            continue;
        // A full copy, so cutting it down to one face leaves the design's own beads alone.
        CPattern piece = *design;
        CBeadCells& beads = piece.GetPart(0).m_beads;
        beads.assign(ball.m_beads.begin() + static_cast<std::ptrdiff_t>(face * n),
                     ball.m_beads.begin() + static_cast<std::ptrdiff_t>((face + 1) * n));
        // Only the positions come from the first face; colours and sub-cells stay those of the
        // triangle itself. Bead j has to be the same place on every face for this to hold.
        for (size_t j = 0; j < n; ++j) {
            beads[j].m_x = reference[j].m_x;
            beads[j].m_y = reference[j].m_y;
        }
        piece.m_kind = KIND_PEYOTE_TRIANGLE;
        // Without a usable ratio the piece keeps the sizes copied from the design.
        if (ratio.x > 0 && ratio.y > 0) {
            piece.m_areaWidth = piece.m_physicalWidth = ratio.x;
            piece.m_areaHeight = piece.m_physicalHeight = ratio.y;
        }
        piece.FitBeadsIntoUnit(0);
        const CString caption = PdfFormat(pdf_round_charts::Text(IDS_TRIANGLE_NAMED).c_str(), triangle.id.c_str());
        if (progress)
            progress->SetPos(++step);
        bool written = false;
        if (table) {
            written = WriteRoundWordChartTable(piece, data->wordChartFont, caption, false);
        } else {
            CWordChartJob job;
            job.m_design = &piece;
            job.m_columns = columns;
            job.m_font = data->wordChartFont;
            job.m_caption = caption;
            if (pictureMode != 0) {
                if (!MakeDesignPicture(piece, job.m_picture, options.m_resolution))
                    return false;
                job.m_picture.m_mode = pictureMode;
            }
            written = WriteRingWordChart(job);
        }
        if (progress)
            progress->SetPos(++step);
        if (!written)
            return false;
    }
    return true;
}

// Writes one chart for each side of the pod, with a picture of that side. A side that fails ends
// the run.
bool CPdfExport::WritePodWordChart(int columns) {
    const int sides = design->m_podCellMap.GetSideCount();
    if (sides < 1 || !design->HasParts())
        return false;
    for (int side = 0; side < sides; ++side) {
        CPattern piece;
        if (!piece.MakePodSidePiece(*design, side))
            return false;
        CWordChartJob job;
        if (!MakeDesignPicture(piece, job.m_picture, design->m_imageExportParam.GetResolution()))
            return false;
        // The cut-out piece serves the picture alone. The rows are walked on the whole design,
        // because `side` is a side number of the full pod.
        job.m_design = design;
        job.m_columns = columns;
        job.m_font = data->wordChartFont;
        job.m_picture.m_mode = 2;
        if (!WritePodSideWordChart(side, job))
            return false;
    }
    return true;
}

// Walks one side row by row, turns each row into bracketed runs of equal beads and collects them
// in a text flow, which is placed on pages only after the last row.
bool CPdfExport::WritePodSideWordChart(int side, const CWordChartJob& job) {
    CRoundRowWriter writer;
    if (!PrepareRoundRowWriter(job, writer))
        return false;
    // Order 0 walks the side clockwise and any other value walks it reversed; title and walk both
    // follow this one flag.
    const bool forward = data->wordChartOrder == 0;
    CString title =
        PdfFormat("%s %d %s", pdf_round_charts::Text(IDS_WORDCHART_SIDE).c_str(), side + 1,
                  pdf_round_charts::Text(forward ? IDS_WORDCHART_CLOCKWISE : IDS_WORDCHART_COUNTERCLOCKWISE).c_str());
    if (!job.m_caption.empty())
        title += " " + job.m_caption;
    const CPodSideWalker walker(*job.m_design);
    std::vector<CPodSideWalker::Row> rows;
    // A walk that yields no rows counts as a failure, not as an empty chart.
    if (!(forward ? walker.WalkSide(side, rows) : walker.WalkSideReversed(side, rows)) || rows.empty())
        return false;
    const CDesignPart& part = job.m_design->GetPart(0);
    const CString labelFormat = MakeNumberFormat(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<CPodBeadItem> items;
        // Each bead enters as a run of one, together with its corner flag; hidden or absent beads
        // enter with colour -1.
        for (const CPodSideWalker::Item& bead : rows[i])
            items.push_back({pdf_round_charts::ChartColorOf(part, bead.bead), 1, bead.corner});
        CompressBeadRuns(items);
        writer.m_runs.clear();
        for (const CPodBeadItem& item : items) {
            // A flag of 1 sets both the opening and the closing mark, so a corner run forms a
            // group by itself.
            const BYTE mark = item.flag == 1 ? 1 : 0;
            writer.m_runs.emplace_back(item.colorIndex, item.count, mark, mark, 0);
        }
        // A row without runs is left out but keeps its number: if row 4 is empty, the labels go
        // from 3 to 5.
        if (writer.m_runs.empty())
            continue;
        if (i == 0 || i + 1 == rows.size()) {
            // The apex row and the closing row are each one group.
            for (CCellRun& run : writer.m_runs)
                run.m_first = run.m_second = 0;
            writer.m_runs.front().m_first = 1;
            writer.m_runs.back().m_second = 1;
        }
        // The first row is already one group and is not merged again.
        if (i > 0)
            MergeBracketGroups(writer.m_runs);
        writer.m_label = PdfFormat(labelFormat.c_str(), static_cast<int>(i + 1));
        if (!WriteRoundRow(writer))
            return false;
    }
    return PlaceWordChartFlow(writer.m_flow, job.m_columns, title, job.m_font.m_orientation != 0, &job.m_picture);
}
