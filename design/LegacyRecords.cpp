/*
 * Hands the old int record's fields to the stream reader in file order; the && chain stops at the
 * first field that fails.
 */
#include "design/LegacyRecords.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/MemoryStream.h"
#include "foundation/StreamFields.h"

#include <cstring>

template <class Self, class Pass> bool CLegacyIntRecord::Fields(Self& self, Pass& pass) {
    return pass.Dword(self.m_first) && pass.Dword(self.m_count) && pass.IntVector(self.m_values) && pass.Zeros(32);
}

bool CLegacyIntRecord::ReadStream(CMemoryStream& stream) {
    return ReadFields(*this, stream);
}
