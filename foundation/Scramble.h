#pragma once
// The two scrambles of stored bytes, both in place and keyed by the format table: the keyed stream scramble
// of sealed settings records, and the byte-offset scramble.

#include <cstddef>

// Enciphers or deciphers (the same call) with the scrambler key; each call restarts the keystream.
void ScrambleWithKeyB(void* buffer, size_t length);
// Adds, respectively subtracts, the byte offset to every byte, modulo 256.
void ScrambleBytes(void* buffer, size_t length);
void UnscrambleBytes(void* buffer, size_t length);
