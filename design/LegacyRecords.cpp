#include "design/LegacyRecords.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/MemoryStream.h"

#include <cstring>

bool ReadTwoTexts80(int fd, char first[80], char second[80]) {
    if (ReadFileExact(fd, first, 80) && ReadFileExact(fd, second, 80))
        return true;
    std::memset(first, 0, 80);
    std::memset(second, 0, 80);
    return false;
}

bool CLegacyIntRecord::ReadStream(CMemoryStream& stream) {
    return stream.ReadDword(m_first) && stream.ReadDword(m_count) && stream.ReadIntVector(m_values) && stream.Skip(32);
}
