// Seeds for the design-file and pattern-stream fuzz targets, made as the design file tests make theirs: current
// designs of several kinds, old-layout streams and record-form files, each after the selector byte.

#include "design/DesignFile.h"
#include "design/Pattern.h"
#include "design/tests/DesignFileTestSupport.h"
#include "design/tests/OldDesignFiles.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"

#include <cstdio>
#include <string>

namespace {

using design_file_test::Bead;
using design_file_test::Block;
using design_file_test::Concat;
using design_file_test::Loom;
using design_file_test::OldStream;
using design_file_test::PaletteImage;
using design_file_test::RecordFormFile;

// Counts over both folders, so names within one have gaps: the first design becomes seed1 among
// the streams and seed2 among the files.
int g_count = 0;

bool WriteSeed(const std::string& folder, int selector, const std::vector<BYTE>& bytes) {
    const std::string path = folder + "/seed" + std::to_string(++g_count);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const BYTE head = static_cast<BYTE>(selector);
    const bool ok = std::fwrite(&head, 1, 1, f) == 1 && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// A plain loom design, one that also carries a tag, a wire and a text label so that those lists
// are not empty in the stream, and one design for each of five further kinds.
std::vector<CPattern> CurrentDesigns() {
    std::vector<CPattern> designs;
    designs.push_back(Loom(3, 2));
    CPattern extras = Loom(2, 2);
    CTag tag;
    tag.m_id = 3;
    tag.m_data = {1, 2};
    extras.m_tags.push_back(tag);
    CWireItem wire;
    wire.m_name = "Au";
    wire.m_segments.push_back(CDoubleRect{CDoublePoint(0, 0), CDoublePoint(1, 1)});
    extras.m_wires.m_items.push_back(wire);
    CTextLabel label;
    label.m_text = "AB";
    extras.m_textLabels.m_labels.push_back(label);
    designs.push_back(extras);
    for (int kind : {40, 110, KIND_3D_BALL, KIND_BELL, 3}) {
        CPattern round = Loom(3, 1);
        round.m_kind = kind;
        round.m_ringCount = 2;
        int side = 0;
        // Sides run 1, 2, 3, 1 and so on over the beads in stored order.
        for (CBeadCell& bead : round.m_parts[0].m_beads)
            bead.m_side = static_cast<BYTE>(side++ % 3 + 1);
        designs.push_back(round);
    }
    return designs;
}

OldStream SmallOldStream() {
    OldStream old;
    old.beads = {Bead(0.25, 0.25, 0), Bead(0.75, 0.25, 2, 1, 27), Bead(0.25, 0.75, 1, 0)};
    return old;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "design_seeds <design_file folder> <pattern_stream folder>\n");
        return 2;
    }
    const std::string files = argv[1], streams = argv[2];
    // Held in a named object, so that the temporary settings last until main() ends.
    const auto store = platform::testing::SettingsInATemporaryFolder();
    bool ok = true;
    for (CPattern& design : CurrentDesigns()) {
        const std::vector<BYTE> stream = design_file_test::StreamOf(design);
        // The writes stand before `ok`, so an earlier failure does not skip them. The file seed
        // holds the same stream wrapped as a block.
        ok = WriteSeed(streams, 22, stream) && WriteSeed(files, 22, Block(stream)) && ok;
    }
    const OldStream old = SmallOldStream();
    const std::vector<BYTE> palette = PaletteImage(design_file_test::Palette(3));
    for (int version : {6, 8, 11, 12, 13, 15, 17, 18}) {
        const std::vector<BYTE> stream = old.Bytes(version);
        ok = WriteSeed(streams, version, stream) && ok;
        // Four blocks end to end: the stream, the palette picture, a single letter and a short
        // path.
        const std::vector<BYTE> blocks =
            Concat(Block(stream), Concat(Block(palette), Concat(Block({'t'}), Block({'/', 'p', '.', 'j', 'p', 'g'}))));
        // The file target takes the version from the remainder by 23 and the reader from the
        // quotient. So 6 picks the view's load of version 6, while 29 gives remainder 6 and
        // quotient 1, the preview loader.
        ok = WriteSeed(files, version, blocks) && WriteSeed(files, version + 23, blocks) && ok;
    }
    RecordFormFile record;
    record.form.beads = {Bead(0.25, 0.25, 0), Bead(0.75, 0.25, 1)};
    for (CBeadCell& bead : record.form.beads)
        bead.m_alternation = 0;
    CColorSet set = design_file_test::Palette(2);
    set.WriteBinaryFile(record.paletteFile);
    for (int version : {0, 1, 2, 3, 5}) {
        record.form.settingsVersion = version >= 2 ? 3 : 0;
        const std::vector<BYTE> bytes = record.Bytes(version);
        // The file target writes the version's head itself, so the first 34 bytes are left out of
        // the seed.
        const std::vector<BYTE> body(bytes.begin() + 34, bytes.end());
        ok = WriteSeed(files, version, body) && WriteSeed(files, version + 23, body) && ok;
    }
    // One failed write is enough for exit code 1; wrong arguments give 2.
    return ok ? 0 : 1;
}
