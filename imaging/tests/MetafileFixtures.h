#pragma once
// Metafiles written record by record for the tests, each a picture of two upright halves in two colours: Windows
// metafiles with the placeable header (its size in inches at 96 per inch) or without it (its size from the window
// extent), and enhanced metafiles (their size from the frame in 0.01 mm, their records in the reference device's
// pixels).

#include "platform/WinTypes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace imaging_test {

class CWmfWriter {
public:
    // The records of a picture `width` x `height` units: a null pen, then each half filled with its own brush.
    static std::vector<BYTE> SplitPicture(int width, int height, COLORREF left, COLORREF right, bool placeable) {
        CWmfWriter records;
        records.Record(0x020B, {0, 0});                                   // SETWINDOWORG y, x
        records.Record(0x020C, {height, width});                          // SETWINDOWEXT y, x
        records.Record(0x02FA, {5, 0, 0, 0, 0});                          // CREATEPENINDIRECT null pen -> 0
        records.Record(0x012D, {0});                                      // SELECTOBJECT 0
        records.Brush(left);                                              // -> 1
        records.Record(0x012D, {1});                                      // SELECTOBJECT 1
        records.Record(0x041B, {height, width / 2, 0, 0});                // RECTANGLE bottom, right, top, left
        records.Record(0x01F0, {1});                                      // DELETEOBJECT 1
        records.Brush(right);                                             // -> 1 again
        records.Record(0x012D, {1});
        records.Record(0x041B, {height, width, 0, width / 2});
        records.Record(0x0000, {});                                       // EOF
        return records.File(width, height, placeable);
    }

    // An ellipse filling the picture `width` x `height` units in `fill`, drawn with a black pen of `pen` units
    // (none when 0), on the white ground.
    static std::vector<BYTE> EllipsePicture(int width, int height, COLORREF fill, int pen) {
        CWmfWriter records;
        records.Record(0x020B, {0, 0});
        records.Record(0x020C, {height, width});
        records.Record(0x02FA, {pen > 0 ? 0 : 5, pen, 0, 0, 0});          // CREATEPENINDIRECT solid or null -> 0
        records.Record(0x012D, {0});
        records.Brush(fill);                                              // -> 1
        records.Record(0x012D, {1});
        records.Record(0x0418, {height - 1, width - 1, 0, 0});            // ELLIPSE bottom, right, top, left
        records.Record(0x0000, {});
        return records.File(width, height, true);
    }

private:
    void Word(std::vector<BYTE>& out, int value) const {
        out.push_back(static_cast<BYTE>(value));
        out.push_back(static_cast<BYTE>(value >> 8));
    }
    void Record(int function, std::initializer_list<int> params) {
        const uint32_t words = 3 + static_cast<uint32_t>(params.size());
        Word(m_records, static_cast<int>(words & 0xFFFF));
        Word(m_records, static_cast<int>(words >> 16));
        Word(m_records, function);
        for (int p : params)
            Word(m_records, p);
        m_largest = words > m_largest ? words : m_largest;
    }
    // CREATEBRUSHINDIRECT: solid, the colour as red, green, blue, 0, no hatch.
    void Brush(COLORREF color) {
        Record(0x02FC, {0, static_cast<int>(color & 0xFFFF), static_cast<int>(color >> 16), 0});
    }
    std::vector<BYTE> File(int width, int height, bool placeable) const {
        std::vector<BYTE> out;
        if (placeable) {
            std::vector<BYTE> head;
            Word(head, 0xCDD7); // key 0x9AC6CDD7
            Word(head, 0x9AC6);
            Word(head, 0); // handle
            for (int v : {0, 0, width, height}) // bounding box: left, top, right, bottom
                Word(head, v);
            Word(head, 96); // units per inch
            Word(head, 0);  // reserved
            Word(head, 0);
            int checksum = 0;
            for (size_t i = 0; i < head.size(); i += 2)
                checksum ^= head[i] | head[i + 1] << 8;
            Word(head, checksum);
            out = head;
        }
        const uint32_t total = 9 + static_cast<uint32_t>(m_records.size() / 2);
        Word(out, 1);      // memory metafile
        Word(out, 9);      // header words
        Word(out, 0x0300); // version
        Word(out, static_cast<int>(total & 0xFFFF));
        Word(out, static_cast<int>(total >> 16));
        Word(out, 2); // objects
        Word(out, static_cast<int>(m_largest & 0xFFFF));
        Word(out, static_cast<int>(m_largest >> 16));
        Word(out, 0); // no parameters
        out.insert(out.end(), m_records.begin(), m_records.end());
        return out;
    }

    std::vector<BYTE> m_records;
    uint32_t m_largest = 0;
};

class CEmfWriter {
public:
    // `width` x `height` pixels at 96 per inch, recorded for a reference device of `deviceDpi` dots per inch: the
    // records and the bounds in the device's pixels, the frame in 0.01 mm. The stock null pen, then each half
    // filled with its own brush.
    static std::vector<BYTE> SplitPicture(int width, int height, COLORREF left, COLORREF right, int deviceDpi = 96) {
        CEmfWriter records;
        const auto w = static_cast<uint32_t>(width * deviceDpi / 96), h = static_cast<uint32_t>(height * deviceDpi / 96);
        records.Record(37, {0x80000008});                 // SELECTOBJECT NULL_PEN
        records.Record(39, {1, 0, left, 0});              // CREATEBRUSHINDIRECT 1, solid
        records.Record(37, {1});                          // SELECTOBJECT 1
        records.Record(43, {0, 0, w / 2, h});             // RECTANGLE left, top, right, bottom
        records.Record(40, {1});                          // DELETEOBJECT 1
        records.Record(39, {1, 0, right, 0});
        records.Record(37, {1});
        records.Record(43, {w / 2, 0, w, h});
        records.Record(40, {1});
        records.Record(14, {0, 16, 20});                  // EOF
        std::vector<BYTE> out;
        Dword(out, 1);  // HEADER
        Dword(out, 88); // its size
        for (uint32_t v : {0u, 0u, w, h}) // bounds in the device's pixels
            Dword(out, v);
        for (uint32_t v : {0u, 0u, static_cast<uint32_t>(width * 2540 / 96), static_cast<uint32_t>(height * 2540 / 96)})
            Dword(out, v); // frame in 0.01 mm
        Dword(out, 0x464D4520); // " EMF"
        Dword(out, 0x10000);    // version
        Dword(out, static_cast<uint32_t>(88 + records.m_records.size()));
        Dword(out, records.m_count + 1);
        Dword(out, 2); // handles, reserved
        // No description or palette; the device: an A4 sheet in its pixels and in millimetres.
        for (uint32_t v : {0u, 0u, 0u, static_cast<uint32_t>(210 * deviceDpi * 10 / 254),
                           static_cast<uint32_t>(297 * deviceDpi * 10 / 254), 210u, 297u})
            Dword(out, v);
        out.insert(out.end(), records.m_records.begin(), records.m_records.end());
        return out;
    }

    // A page of `width` x `height` pixels at 96 per inch, recorded for a device of `deviceDpi`: `shapes` rectangles,
    // ellipses and polygons, each in a brush of its own, and after every fifth a line of text in a font of its own,
    // as drawing programs and printers record a page. The left half's shapes are red, the right half's blue.
    static std::vector<BYTE> ShapesWithText(int width, int height, int shapes, int deviceDpi = 96) {
        CEmfWriter records;
        const int w = width * deviceDpi / 96, h = height * deviceDpi / 96, r = std::max(2, w / 100);
        uint32_t seed = 7;
        const auto next = [&seed](int range) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
        };
        for (int i = 0; i < shapes; ++i) {
            const int x = r + next(w - 2 * r), y = r + next(h - 2 * r);
            records.Record(39, {1, 0, x < w / 2 ? 0x0000FFu : 0xFF0000u, 0}); // CREATEBRUSHINDIRECT, COLORREF
            records.Record(37, {1});
            const auto left = static_cast<uint32_t>(x - r), top = static_cast<uint32_t>(y - r);
            const auto right = static_cast<uint32_t>(x + r), bottom = static_cast<uint32_t>(y + r);
            if (i % 3 == 2) { // POLYGON16 of a diamond
                std::vector<BYTE> body;
                for (uint32_t v : {left, top, right, bottom, 4u})
                    Dword(body, v);
                for (const auto& [px, py] : {std::pair{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}}) {
                    Dword(body, static_cast<uint32_t>(px & 0xFFFF) | static_cast<uint32_t>(py & 0xFFFF) << 16);
                }
                records.Raw(86, body);
            } else {
                records.Record(i % 3 == 0 ? 43 : 42, {left, top, right, bottom}); // RECTANGLE, ELLIPSE
            }
            records.Record(37, {0x80000000}); // WHITE_BRUSH
            records.Record(40, {1});
            if (i % 5 == 0) {
                records.Font(2, -std::max(8, r));
                records.Record(37, {2});
                records.Record(24, {0x000000}); // SETTEXTCOLOR
                records.Record(18, {1});        // SETBKMODE TRANSPARENT
                const std::string text = "Bead " + std::to_string(i);
                // Printers' recordings write short texts as SMALLTEXTOUT, in 8-bit or 16-bit characters.
                if (i % 15 == 0)
                    records.Text(x, y, text, std::max(4, r / 2));
                else
                    records.SmallText(x, y, text, i % 2 == 0);
                records.Record(37, {0x8000000D}); // SYSTEM_FONT
                records.Record(40, {2});
            }
        }
        records.Record(14, {0, 16, 20});
        std::vector<BYTE> out;
        Dword(out, 1);
        Dword(out, 88);
        for (uint32_t v : {0u, 0u, static_cast<uint32_t>(w - 1), static_cast<uint32_t>(h - 1)})
            Dword(out, v);
        for (uint32_t v : {0u, 0u, static_cast<uint32_t>(width * 2540 / 96), static_cast<uint32_t>(height * 2540 / 96)})
            Dword(out, v);
        Dword(out, 0x464D4520);
        Dword(out, 0x10000);
        Dword(out, static_cast<uint32_t>(88 + records.m_records.size()));
        Dword(out, records.m_count + 1);
        Dword(out, 3);
        for (uint32_t v : {0u, 0u, 0u, static_cast<uint32_t>(210 * deviceDpi * 10 / 254),
                           static_cast<uint32_t>(297 * deviceDpi * 10 / 254), 210u, 297u})
            Dword(out, v);
        out.insert(out.end(), records.m_records.begin(), records.m_records.end());
        return out;
    }

private:
    static void Dword(std::vector<BYTE>& out, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<BYTE>(value >> (8 * i)));
    }
    static void Word(std::vector<BYTE>& out, unsigned value) {
        out.push_back(static_cast<BYTE>(value));
        out.push_back(static_cast<BYTE>(value >> 8));
    }
    void Raw(uint32_t type, std::vector<BYTE> body) {
        body.resize((body.size() + 3) / 4 * 4);
        Dword(m_records, type);
        Dword(m_records, static_cast<uint32_t>(8 + body.size()));
        m_records.insert(m_records.end(), body.begin(), body.end());
        ++m_count;
    }
    // EXTCREATEFONTINDIRECTW: a LOGFONTW of "Arial" at the height, with its full name, style and script.
    void Font(uint32_t handle, int height) {
        std::vector<BYTE> body;
        for (uint32_t v : {handle, static_cast<uint32_t>(height), 0u, 0u, 0u, 400u, 0u, 0u})
            Dword(body, v);
        const auto name = [&body](const char* text, size_t chars) {
            for (size_t i = 0; i < chars; ++i)
                Word(body, i < std::strlen(text) ? static_cast<unsigned char>(text[i]) : 0);
        };
        name("Arial", 32);
        name("Arial", 64);
        name("Regular", 32);
        name("Western", 32);
        Raw(82, body);
    }
    // EXTTEXTOUTW of an ASCII text at a point, each character `advance` apart.
    void Text(int x, int y, const std::string& text, int advance) {
        std::vector<BYTE> body;
        for (uint32_t v : {0u, 0u, 0u, 0u, 1u}) // bounds, GM_COMPATIBLE
            Dword(body, v);
        for (int i = 0; i < 2; ++i)
            Dword(body, 0x3F800000); // scales 1.0
        const auto chars = static_cast<uint32_t>(text.size());
        const uint32_t offString = 8 + 36 + 40, stringBytes = (chars * 2 + 3) / 4 * 4;
        for (uint32_t v : {static_cast<uint32_t>(x), static_cast<uint32_t>(y), chars, offString, 0u, 0u, 0u, 0u, 0u,
                           offString + stringBytes})
            Dword(body, v);
        for (const char c : text)
            Word(body, static_cast<unsigned char>(c));
        body.resize(body.size() + stringBytes - chars * 2);
        for (uint32_t i = 0; i < chars; ++i)
            Dword(body, static_cast<uint32_t>(advance));
        Raw(84, body);
    }
    // SMALLTEXTOUT of an ASCII text at a point: 8-bit characters without a clipping rectangle, or 16-bit ones with
    // one.
    void SmallText(int x, int y, const std::string& text, bool narrow) {
        std::vector<BYTE> body;
        const auto chars = static_cast<uint32_t>(text.size());
        for (uint32_t v : {static_cast<uint32_t>(x), static_cast<uint32_t>(y), chars, narrow ? 0x300u : 0u, 1u,
                           0x3F800000u, 0x3F800000u})
            Dword(body, v);
        if (!narrow) {
            for (uint32_t v : {static_cast<uint32_t>(x), static_cast<uint32_t>(y) - 40, static_cast<uint32_t>(x) + 400,
                               static_cast<uint32_t>(y) + 40})
                Dword(body, v);
        }
        for (const char c : text) {
            if (narrow)
                body.push_back(static_cast<BYTE>(c));
            else
                Word(body, static_cast<unsigned char>(c));
        }
        Raw(108, body);
    }
    void Record(uint32_t type, std::initializer_list<uint32_t> params) {
        Dword(m_records, type);
        Dword(m_records, static_cast<uint32_t>(8 + 4 * params.size()));
        for (uint32_t p : params)
            Dword(m_records, p);
        ++m_count;
    }

    std::vector<BYTE> m_records;
    uint32_t m_count = 0;
};

} // namespace imaging_test
