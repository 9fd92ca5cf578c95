#include "design/LegacyRecords.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/MemoryStream.h"

#include <cstring>

bool CLegacyIntRecord::ReadStream(CMemoryStream& stream) {
    return stream.ReadDword(m_first) && stream.ReadDword(m_count) && stream.ReadIntVector(m_values) && stream.Skip(32);
}
