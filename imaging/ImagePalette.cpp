/*
 * Fills a palette once from separate channel arrays and answers colour lookups from it. Entries
 * are stored blue first, as RGBQUAD lays them out, and lookups are bounded by the current entry
 * count, so an unfilled palette yields -1, false or a zero entry.
 */
#include "imaging/ImagePalette.h"

bool CImagePalette::CreateFromArrays(int count, const BYTE* reds, const BYTE* greens, const BYTE* blues) {
    if (!m_entries.empty() || count < 1 || count > kMaxEntries || reds == nullptr) {
        return false;
    }
    // Greens must be settled before blues: when both are null, blues then falls back to the reds
    // as well, and a single array gives a grey palette.
    if (greens == nullptr) {
        greens = reds;
    }
    if (blues == nullptr) {
        blues = greens;
    }
    m_entries.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        m_entries[i] = RGBQUAD{blues[i], greens[i], reds[i], 0};
    }
    return true;
}

int CImagePalette::GetNearestIndex(BYTE red, BYTE green, BYTE blue) const {
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < GetEntryCount(); ++i) {
        const RGBQUAD& e = m_entries[i];
        const int dr = e.rgbRed - red, dg = e.rgbGreen - green, db = e.rgbBlue - blue;
        const int d = dr * dr + dg * dg + db * db;
        // The first entry is taken whatever its distance. The largest possible distance, 3 * 255 *
        // 255 = 195075, fits an int.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
            if (d == 0) {
                break;
            }
        }
    }
    return best;
}

bool CImagePalette::GetEntryRGB(int index, BYTE& red, BYTE& green, BYTE& blue) const {
    if (index < 0 || index >= GetEntryCount()) {
        return false;
    }
    const RGBQUAD& e = m_entries[index];
    red = e.rgbRed;
    green = e.rgbGreen;
    blue = e.rgbBlue;
    return true;
}

RGBQUAD CImagePalette::GetEntry(int index) const {
    if (index < 0 || index >= GetEntryCount()) {
        return RGBQUAD{0, 0, 0, 0};
    }
    return m_entries[index];
}
