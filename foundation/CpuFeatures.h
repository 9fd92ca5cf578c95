#pragma once
// What the processor can run, asked once. Asked from plainly built code: a file built for an instruction set may
// not run where the processor lacks it, not even to ask.

bool CpuHasAvx2();
bool CpuHasAvx512f();
