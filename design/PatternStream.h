#pragma once
// Pieces of the pattern stream that its two layouts share; the stream itself is CPattern::WriteStream and
// CPattern::ReadStream. Every reader fails as soon as the bytes left cannot hold what it reads.

#include <cstdint>

class CMemoryStream;
class CPattern;

namespace pattern_stream {

// Twice a bead count, at most the largest int.
int TwiceClamped(int count);
// Width times height of the screen, from the system metrics.
int GetScreenPixels();
// What CPattern::WriteStream writes for the design as it is now.
uint64_t GetCurrentLayoutSize(const CPattern& design);

// The part count and the parts, each read into a fresh part; the part list is emptied first.
bool ReadParts(CMemoryStream& s, CPattern& d);
// Sixteen zero bytes give a new identity.
bool ReadIdentity(CMemoryStream& s, CPattern& d);
// The chunk count and the chunks; with skip the count is read and no chunk.
bool ReadTags(CMemoryStream& s, CPattern& d, bool skip);
// The grid records (the second only withSecond; otherwise it is set hidden with step 10) and their
// normalisation; firstWasOff tells whether the first grid was replaced.
bool ReadGrids(CMemoryStream& s, CPattern& d, bool withSecond, bool& firstWasOff);
// The colour value, int value and ruler flag after the grids, set to their grid-off values when the first grid
// was off.
bool ReadGridFollowers(CMemoryStream& s, CPattern& d, bool firstWasOff);
// Careful-drawing flag to the text labels.
bool ReadMiddle(CMemoryStream& s, CPattern& d);
// The extra text and the two reserved runs after it.
bool ReadExtraText(CMemoryStream& s, CPattern& d);
// The stored colour to the symbol colour mode, with their defaults and limits.
bool ReadLook(CMemoryStream& s, CPattern& d);
// The size field and the view state; strict fails on a size other than 17 and 0, otherwise such a size reads
// nothing more.
bool ReadViewState(CMemoryStream& s, CPattern& d, bool strict);
// Picture export settings, the writer's date text and the first flag after it.
bool ReadExportAndDate(CMemoryStream& s, CPattern& d, int version);
// The retired point list (dropped) and the inverted flag.
bool ReadRetiredPoints(CMemoryStream& s, CPattern& d);
// Only for a bell.
bool ReadBellBlock(CMemoryStream& s, CPattern& d);
// The flag forced to 0 for stars, the star hidden-row count, the display modes, pod flag and last flag.
bool ReadTail(CMemoryStream& s, CPattern& d);

} // namespace pattern_stream
