/*
 * Stores a bell's shape in a checksummed template file and reads it back, finds such files in two
 * folders, and prepares the label symbols of the bell's rows. One field list, Fields, serves
 * sizing, writing and reading, so the three agree on content and order. Saving fills a zeroed
 * buffer, writes it to a temporary, stamps that and commits it; loading checks the stamp before it
 * parses. The stored part is the four counts, the name and the two edge tables, so a load leaves
 * bead size, colours and label tables as they were.
 */
#include "design/BellTemplate.h"

#include "foundation/FileCrcStamp.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/FormatKeys.h"
#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "foundation/StreamFields.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// SaveFile gets these bytes as zeros by sizing its zeroed buffer with GetStreamSize, while
// WriteStream fills just the GetBlockSize bytes in front of them.
constexpr uint32_t kFileReservedBytes = 16;
constexpr char kExtension[] = ".belltpl";

// A template file has a title before its extension.
bool IsTemplateFileName(const CString& name) {
    return platform::HasExtension(name, kExtension) && !platform::GetFileTitle(name).empty();
}

// The names of the template files in a folder, sorted; names without a cp1251 form are left out.
std::vector<CString> TemplateNamesIn(const CString& folder) {
    std::vector<CString> names;
    const std::string osFolder = platform::ToOsPath(folder);
    DIR* dir = ::opendir(osFolder.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string osName = entry->d_name;
        CString name;
        struct stat st;
        // The strict conversion must come before the name test, because it fills name. stat
        // follows symbolic links, so a link to a regular file is listed, while a folder that has
        // the extension is not.
        if (osName == "." || osName == ".." || !platform::Utf8ToCp1251Strict(osName, name) ||
            !IsTemplateFileName(name) || ::stat((osFolder + "/" + osName).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        names.push_back(name);
    }
    ::closedir(dir);
    // readdir gives no useful order, and ListTemplateFiles runs std::binary_search over this list,
    // which needs it sorted.
    std::sort(names.begin(), names.end());
    return names;
}

bool ReadTemplateFile(const CString& path, std::vector<BYTE>& bytes) {
    // The stamp is verified first, so a file that fails it is not read. The size limit keeps
    // LoadFile's cast to a 32-bit stream size from cutting the value.
    return CFileCrcStamp(GetFormatKeys().trailerMarker).Verify(path) == 0 && ReadWholeFile(path, bytes) &&
           bytes.size() <= UINT32_MAX;
}

void ReportDamagedFile(const CString& path) {
    const CString text = FormatString(LoadResString(IDS_DAMAGED_BELL_TEMPLATE).c_str(), path.c_str());
    if (MessageBox(nullptr, text, ProductTitle(), MB_YESNO | MB_ICONQUESTION) == IDYES)
        ForceDeleteFile(path);
}

} // namespace

CBellTemplate::CBellTemplate(CColorSet* palette) : m_palette(palette) {
    // Gives 61 characters without a zero: index 0 is '1', 9 is 'A', 35 is 'a' and 60, the last, is
    // 'z'.
    for (char c = '1'; c <= '9'; ++c)
        m_labelChars.push_back(c);
    for (char c = 'A'; c <= 'Z'; ++c)
        m_labelChars.push_back(c);
    for (char c = 'a'; c <= 'z'; ++c)
        m_labelChars.push_back(c);
    Reset();
}

void CBellTemplate::Reset() {
    m_columns = m_topRows = m_middleRows = m_bottomRows = 0;
    m_name.clear();
    m_topEdge.clear();
    m_bottomEdge.clear();
}

void CBellTemplate::ResetEdgeTables() {
    // Needs m_columns set beforehand. A negative count is taken as 0, as it would otherwise turn
    // into a huge size_t.
    const size_t columns = static_cast<size_t>(std::max(m_columns, 0));
    m_topEdge.assign(columns, -1);
    m_bottomEdge.assign(columns, -1);
}

int CBellTemplate::GetSectionOfRow(const CPoint& position) const {
    if (position.y < m_topRows)
        return 1;
    // The sum is made in 64 bits so that large counts cannot overflow. With 3 top and 10 middle
    // rows, y = 2 gives 1, y = 3 to 12 give 0 and y = 13 gives 2.
    if (int64_t{position.y} < int64_t{m_topRows} + m_middleRows)
        return 0;
    return 2;
}

bool CBellTemplate::GetLabelChar(int index, char& c) const {
    if (index < 0 || static_cast<size_t>(index) >= m_labelChars.size())
        return false;
    c = m_labelChars[static_cast<size_t>(index)];
    return true;
}

void CBellTemplate::RebuildLabelSymbols() {
    m_labelSymbols.InitArialSet();
    std::vector<int32_t>& codes = m_labelSymbols.m_codes;
    codes.push_back(' ');
    auto positionOf = [&codes](int32_t code) {
        const auto found = std::find(codes.begin(), codes.end(), code);
        return found == codes.end() ? -1 : static_cast<int32_t>(found - codes.begin());
    };
    m_spaceIndex = positionOf(' ');
    m_labelSymbolIndices.clear();
    const int rows = std::max(m_topRows, m_bottomRows);
    char c = 0;
    // Entry i belongs to row i. The loop ends when the label characters run out, so 70 rows give
    // 61 entries and a reader must check the size.
    for (int i = 0; i < rows && GetLabelChar(i, c); ++i)
        m_labelSymbolIndices.push_back(positionOf(static_cast<unsigned char>(c)));
}

uint32_t CBellTemplate::GetStreamSize() const {
    return GetBlockSize() + kFileReservedBytes;
}

// Changing the order or the set of fields changes the stored form of both template files and
// designs. The first field that fails ends the pass.
template <class Self, class Pass> bool CBellTemplate::Fields(Self& self, Pass& pass) {
    return pass.Dword(self.m_columns) && pass.Dword(self.m_topRows) && pass.Dword(self.m_middleRows) &&
           pass.Dword(self.m_bottomRows) && pass.String(self.m_name) && pass.IntVector(self.m_topEdge) &&
           pass.IntVector(self.m_bottomEdge);
}

uint32_t CBellTemplate::GetBlockSize() const {
    return FieldsSize(*this);
}

bool CBellTemplate::WriteStream(CMemoryStream& stream) const {
    return WriteFields(*this, stream);
}

bool CBellTemplate::ReadStream(CMemoryStream& stream) {
    Reset();
    return ReadFields(*this, stream);
}

bool CBellTemplate::SaveFile(const CString& path) const {
    std::vector<BYTE> buffer(GetStreamSize(), 0);
    CMemoryStream stream(buffer.data(), static_cast<uint32_t>(buffer.size()));
    if (!WriteStream(stream))
        return false;
    platform::SafeFileWriter writer(path);
    if (!writer.Write(buffer.data(), buffer.size()))
        return false;
    // The stamp goes on the temporary, so the file appears whole or not at all.
    const CFileCrcStamp stamp(GetFormatKeys().trailerMarker);
    return stamp.Append(platform::FromOsPath(writer.TempOsPath())) && writer.Commit();
}

bool CBellTemplate::LoadFile(const CString& path) {
    std::vector<BYTE> bytes;
    if (ReadTemplateFile(path, bytes)) {
        CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
        if (ReadStream(stream))
            return true;
    }
    // A failed stamp, a failed read, an oversized file and a parse error all end here. After a
    // parse error the earlier shape is already gone, because ReadStream resets first; after the
    // others it is untouched.
    ReportDamagedFile(path);
    return false;
}

void CBellTemplate::ListTemplateFiles(std::vector<CString>& files) const {
    CString userFolder;
    std::vector<CString> userNames;
    if (GetBellTemplateFolder(userFolder)) {
        userNames = TemplateNamesIn(userFolder);
        for (const CString& name : userNames)
            files.push_back(userFolder + "/" + name);
    }
    const CString program = platform::GetProgramFolder();
    if (program.empty())
        return;
    const CString programFolder = program + "/" + platform::kBellTemplateFolder;
    for (const CString& name : TemplateNamesIn(programFolder)) {
        // A name in both folders is listed with the user's path alone. If the user's folder is
        // unavailable, userNames is empty and each program template is listed.
        if (!std::binary_search(userNames.begin(), userNames.end(), name))
            files.push_back(programFolder + "/" + name);
    }
}

bool GetBellTemplateFolder(CString& folder) {
    return platform::GetUserFolder(platform::kBellTemplateFolder, folder);
}
