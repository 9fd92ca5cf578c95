#pragma once
// Windows metafiles written record by record for the tests: a picture of two upright halves in two colours, with
// the placeable header (its size in inches at 96 per inch) or without it (its size from the window extent).

#include "platform/WinTypes.h"

#include <cstdint>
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

} // namespace imaging_test
