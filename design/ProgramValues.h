#pragma once
// Binary values of the design records kept unsealed under the program's settings key.

#include "platform/WinTypes.h"

#include <vector>

// The value's bytes; false when the key or the value is missing or cannot be read.
bool ReadProgramValue(const char* name, std::vector<BYTE>& bytes);
// Stores the bytes as a binary value, creating the key when missing; true when the value was set.
bool WriteProgramValue(const char* name, const void* data, DWORD size);
