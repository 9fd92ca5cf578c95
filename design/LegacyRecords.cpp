#include "design/LegacyRecords.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/MemoryStream.h"
#include "foundation/StreamFields.h"

#include <cstring>

bool ReadTwoTexts80(int fd, char first[80], char second[80]) {
    if (ReadFileExact(fd, first, 80) && ReadFileExact(fd, second, 80))
        return true;
    std::memset(first, 0, 80);
    std::memset(second, 0, 80);
    return false;
}

template <class Self, class Pass> bool CLegacyIntRecord::Fields(Self& self, Pass& pass) {
    return pass.Dword(self.m_first) && pass.Dword(self.m_count) && pass.IntVector(self.m_values) && pass.Zeros(32);
}

uint32_t CLegacyIntRecord::GetStreamSize() const {
    return FieldsSize(*this);
}

bool CLegacyIntRecord::ReadStream(CMemoryStream& stream) {
    return ReadFields(*this, stream);
}
