#pragma once
// CRC-32 of ISO-HDLC, zlib, PNG and ZIP, continued from `previous` (0 for a fresh start), so a file fed in
// chunks gives the CRC of the whole. Null data answers 0.

#include <cstddef>
#include <cstdint>

uint32_t Crc32(uint32_t previous, const void* data, size_t length);
