/*
 * Supplies the set-up's texts and the checks behind its questions: which program still runs, which
 * folder to propose, whether the chosen one can be used and which drives have room. Russian
 * literals pass through Ru and end up in cp1251. CheckInstallFolder tells which outermost folder
 * it had to create, and RemoveCreatedFolders needs that answer to undo it. ReadDriveRows works on
 * the text of a mount table and asks a DriveProbe for the rest; SystemDriveProbe answers from the
 * running system.
 */
#include "setup/SetupTexts.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/InstallServices.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/CodePage.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/Link.h"
#include "platform/MessageBox.h"
#include "platform/dc/DC.h"
#include "setup/InstallSequence.h"
#include "setup/RussianText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// The inserted text is not scanned again, so a folder name that itself holds %s comes out as it
// is. Text without the mark returns unchanged.
CString ReplaceFirst(const CString& text, const CString& what, const CString& with) {
    const auto at = text.find(what);
    if (at == CString::npos)
        return text;
    return text.substr(0, at) + with + text.substr(at + what.size());
}

CString LayoutTag(const CString& layout) {
    switch (ClassifyKeyboardLayout(layout)) {
    case 0:
        return "(Russian)";
    case 1:
        return "(English)";
    default:
        return "";
    }
}

// The program path of an Exec line: the first word, unquoted, when a field code follows it after a blank.
bool ProgramOfExec(const std::string& exec, std::string& program) {
    const auto percent = exec.find('%');
    // At least one character and a blank must stand before the field code. The line "/opt/My
    // App/stitchora" %f, quotes included, gives /opt/My App/stitchora, so blanks inside the path
    // survive.
    if (percent == std::string::npos || percent <= 1 || exec[percent - 1] != ' ')
        return false;
    std::string word = exec.substr(0, percent - 1);
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
        std::string plain;
        for (size_t i = 1; i + 1 < word.size(); ++i) {
            // A backslash gives way to the character after it; the bound keeps the closing quote
            // from being taken for that character.
            if (word[i] == '\\' && i + 2 < word.size())
                ++i;
            plain += word[i];
        }
        word = plain;
    }
    program = word;
    // Only an absolute path tells a folder, so a bare command name is refused.
    return !program.empty() && program[0] == '/';
}

// The folder of the program that the user's stitchora.desktop opens designs with.
bool FolderOfAssociation(CString& folder) {
    std::ifstream in(platform::Desktop::ApplicationsFolder(false) + "/stitchora.desktop");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Exec=", 0) != 0)
            continue;
        std::string exec;
        // Exec carries two layers of escaping. This loop undoes the outer one, pair by pair, and
        // ProgramOfExec then undoes the quoting: four backslashes in the file become two here and
        // one in a quoted path.
        for (size_t i = 5; i < line.size(); ++i) { // the desktop entry's own escapes
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '\\')
                ++i;
            exec += line[i];
        }
        std::string program;
        // The first Exec line decides; when it cannot be used, later ones are not tried.
        if (!ProgramOfExec(exec, program))
            return false;
        const auto slash = program.rfind('/');
        folder = platform::FromOsPath(slash == 0 ? "/" : program.substr(0, slash));
        return true;
    }
    return false;
}

std::string Unescape(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // The mount table writes a blank as \040, octal for 32, so /mnt/My\040Disk becomes /mnt/My
        // Disk. A backslash without three octal digits after it is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
                out += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool StartsWith(const std::string& text, const char* head) {
    return text.rfind(head, 0) == 0;
}

} // namespace

CString FormatPageTitle(const CString& caption) {
    return ReplaceFirst(caption, "%s", SetupVersion);
}

CString GetBuildStamp(const CString& compilerDate) {
    CString date = compilerDate;
    LocalizeDateText(date);
    return Ru("Сборка от: ") + date;
}

CString GetWelcomeHeading() {
    return ReplaceFirst(Ru("Данная программа установит\n'Бисероплетение с Kelvra'\nверсия %s на Ваш компьютер.\n"
                           "Настоятельно рекомендуется\nзакрыть все другие программы\nперед продолжением установки."),
                        "%s", SetupVersion);
}

CString FormatLanguagesLine(const CString& first, const CString& second, unsigned codePage) {
    return "Installed languages are: " + first + LayoutTag(first) + "; " + second + LayoutTag(second) +
           FormatString(";\n console output code page %u", codePage) + (codePage == 1251 ? "(Russian)" : "(Not Russian)");
}

CString FormatInstallSpace(unsigned long long bytes) {
    constexpr unsigned long long kMegabyte = 1024 * 1024;
    // Rounds up, so the figure is not below the real need: 1048577 bytes show as 2 MB. Zero bytes
    // would round to 0 and are shown as 1.
    return FormatString(" %llu MB", std::max(1ull, (bytes + kMegabyte - 1) / kMegabyte));
}

void PaintWaves(CDC& dc, const CRect& client) {
    const int x0 = client.left + (2 * (client.right - client.left)) / 12;
    // Keeps n above zero for the divisions below. In a client area from 0 to 600, x0 is 100 and n
    // is 500.
    if (x0 >= client.right)
        return;
    const int n = client.right - x0;
    const float steps[3] = {(167.0f - 135.0f) / n, (165.0f - 145.0f) / n, (176.0f - 166.0f) / n};
    float colour[3] = {167.0f, 165.0f, 176.0f};
    // Each pass draws one dotted curve, starting a column further right and with one row less of
    // height, until fewer than two rows or no columns remain. As k stays below n, a colour channel
    // rises by less than 32 and stays within a byte.
    for (int k = 0;; ++k) {
        const int l = x0 + k, t = client.top, r = client.right, b = client.bottom - 1 - k;
        if (b - t < 2 || l >= r)
            break;
        const COLORREF pen = RGB(static_cast<int>(colour[0]), static_cast<int>(colour[1]), static_cast<int>(colour[2]));
        const int h = b - t;
        for (int x = l; x <= r; x += 7) {
            const double arg = 2.0 * (x - l) / (r - l) - 0.3;
            // The argument runs from -0.3 to at most 1.7. With h = 140 the left end gives 20 - 20
            // = 0 and the far right 20 + 69 = 89, so the curve stays inside the height.
            const int y = h / 7 - static_cast<int>(std::trunc(std::sin(arg) * h * -0.5));
            dc.SetPixel(x, y, pen);
        }
        for (int c = 0; c < 3; ++c)
            colour[c] += steps[c];
    }
}

int FindRunningProgram() {
    if (platform::Link::Find(StitchoraWndClass))
        return 1;
    if (platform::Link::Find(TintariumWndClass))
        return 2;
    return 0;
}

bool AskToCloseRunningPrograms() {
    // A yes only leads to another look: nothing is closed from here, so the question returns until
    // the program is gone or the user says no. With both running, Stitchora is named first and
    // Tintarium once that one has ended.
    for (int running = FindRunningProgram(); running != 0; running = FindRunningProgram()) {
        const CString name = running == 1 ? ProductTitleRu() : Ru("Редактор палитры");
        const CString text = Ru("Обнаружено запущенное приложение\n") + name +
                             Ru(".\nДля продолжения установки необходимо завершить это приложение.\n"
                                "Продолжить установку ?");
        if (MessageBox(nullptr, text, ProductTitleRu(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    return true;
}

CString ProposeInstallFolder() {
    // Three sources in order of preference: the recorded path if its drive is there, the folder of
    // the program that opens designs, and last the default below the user's data folder.
    CString folder;
    // Only read: a set-up that is cancelled leaves no key behind.
    if (CRegistryReadKey(ProgramKeyPath, HKEY_CURRENT_USER).IsOpen() &&
        CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).GetInstallPath(folder) && DriveExists(folder))
        return folder;
    folder = platform::FromOsPath(platform::Desktop::UserDataHome()) + "/Stitchora/" + ProductTitleRu();
    CString associated;
    if (FolderOfAssociation(associated))
        folder = associated;
    return folder;
}

namespace {

CString SetupFolderWithoutSlash(CString folder) {
    // The size test keeps the root, a lone slash, from turning into an empty path.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

CString SetupParentFolder(const CString& folder) {
    const auto slash = folder.rfind('/');
    // Empty for a folder directly below the root and for a name without a slash; this is what ends
    // the loops that climb with it.
    return slash == CString::npos || slash == 0 ? CString() : folder.substr(0, slash);
}

// The outermost folder of the path that does not exist yet.
CString SetupFirstMissingFolder(const CString& folder) {
    CString missing;
    // With /home/u there and /home/u/a/b asked for, first b and then a is found missing, so
    // /home/u/a is returned. The result is empty when the folder already exists.
    for (CString at = SetupFolderWithoutSlash(folder); !at.empty() && !FolderExists(at); at = SetupParentFolder(at))
        missing = at;
    return missing;
}

} // namespace

void RemoveCreatedFolders(const CString& folder, const CString& created) {
    const CString top = SetupFolderWithoutSlash(created);
    // An empty value means no folder was created. It would also be a prefix of every path, so
    // without this return the climb would go on into folders that were there before.
    if (top.empty())
        return;
    // Goes from the inside out, because a folder can go only after its child. With folder
    // /home/u/a/b and created /home/u/a, b is removed, then a, and the size test stops before
    // /home/u.
    for (CString at = SetupFolderWithoutSlash(folder); at.size() >= top.size() && at.compare(0, top.size(), top) == 0;
         at = SetupParentFolder(at)) {
        // rmdir takes only an empty folder: whatever holds a file stays.
        if (rmdir(platform::ToOsPath(at).c_str()) != 0 || at.size() == top.size())
            return;
    }
}

bool CheckInstallFolder(const CString& folder, CString* created) {
    // Cleared up front, so it stays empty after a refusal and for a folder that was there before.
    if (created != nullptr)
        created->clear();
    const CString caption = ProductTitleRu();
    if (FolderExists(folder)) {
        const CString text = ReplaceFirst(Ru("Папка уже существует\n%s\nПереписать содержимое папки ?"), "%s", folder);
        if (MessageBox(nullptr, text, caption, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    } else {
        const CString text = ReplaceFirst(Ru("Папка не существует\n%s\nСоздать папку ?"), "%s", folder);
        if (MessageBox(nullptr, text, caption, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        // Has to be worked out before the folder is made; afterwards no part of the path would be
        // missing.
        const CString missing = SetupFirstMissingFolder(folder);
        if (!CreateFolderTree(folder)) {
            CString message = ReplaceFirst(Ru("Не могу создать папку\n%s"), "%s", folder);
            CString system;
            if (GetLastErrorText(system))
                message += "\n" + system;
            MessageBox(nullptr, message, caption, MB_OK | MB_ICONERROR);
            return false;
        }
        if (created != nullptr)
            *created = missing;
    }
    // A folder made just now is tested too. When it is not writable the result is false, but
    // created is already set and tells the caller what to remove.
    if (!IsFolderWritable(folder)) {
        MessageBox(nullptr,
                   ReplaceFirst("You don't have a permission for writting within the folder\n%s\nYou have to select "
                                "another folder",
                                "%s", folder),
                   caption, MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

CString FormatGroupedNumber64(uint64_t number) {
    const std::string digits = std::to_string(number);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A blank goes in wherever a multiple of three digits is still to come: 1234567 gets one
        // before the 2 and one before the 5, giving 1 234 567.
        if (i != 0 && (digits.size() - i) % 3 == 0)
            out += ' ';
        out += digits[i];
    }
    return out;
}

DriveProbe SystemDriveProbe() {
    DriveProbe probe;
    // The sysfs entry of a block device is a link into the device tree, where a partition lies
    // inside its disk, so ".." from sda1 leads to sda. A device without such an entry counts as
    // not removable.
    probe.isRemovable = [](const std::string& device) {
        const std::string name = device.substr(device.rfind('/') + 1);
        std::ifstream in("/sys/class/block/" + name + "/removable");
        int removable = 0;
        if (in >> removable && removable != 0)
            return true;
        // A partition's disk tells for it.
        std::ifstream up("/sys/class/block/" + name + "/../removable");
        return up >> removable && removable != 0;
    };
    probe.freeSpace = [](const std::string& mount, uint64_t& freeBytes) {
        struct statvfs st;
        if (statvfs(mount.c_str(), &st) != 0)
            return false;
        // f_bavail leaves out the blocks reserved for root, so it is what a user can really fill.
        // The counts are in units of f_frsize, and the cast makes the product 64-bit.
        freeBytes = static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
        return true;
    };
    probe.label = [](const std::string& device) {
        char target[4096];
        const std::string byLabel = "/dev/disk/by-label";
        // With a null buffer realpath allocates its result, so it has to be freed below. Both
        // sides are resolved because the labels are links and the device name may be one as well.
        char* realDevice = realpath(device.c_str(), nullptr);
        std::string result;
        if (realDevice == nullptr)
            return result;
        if (DIR* dir = opendir(byLabel.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                if (entry->d_name[0] == '.')
                    continue;
                const std::string link = byLabel + "/" + entry->d_name;
                if (realpath(link.c_str(), target) != nullptr && device.size() > 0 &&
                    std::string(target) == realDevice) {
                    result = entry->d_name;
                    break;
                }
            }
            closedir(dir);
        }
        std::free(realDevice);
        return result;
    };
    return probe;
}

std::vector<DriveRow> ReadDriveRows(const std::string& mounts, const DriveProbe& probe) {
    std::vector<DriveRow> rows;
    std::vector<std::string> seen;
    std::istringstream lines(mounts);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mount, type;
        // Entries whose source is not under /dev/, such as proc or tmpfs, are no drives and fall
        // out here, as do lines with fewer than three fields.
        if (!(fields >> device >> mount >> type) || !StartsWith(device, "/dev/"))
            continue;
        const std::string name = device.substr(5);
        // A device mounted in several places gives one row, for the mount listed first.
        if (StartsWith(name, "loop") || StartsWith(name, "ram") || StartsWith(name, "sr") ||
            std::find(seen.begin(), seen.end(), device) != seen.end())
            continue;
        if (probe.isRemovable && probe.isRemovable(device))
            continue;
        seen.push_back(device);
        // Must come before the free space is asked for, since the system knows the mount only by
        // its real path.
        mount = Unescape(mount);
        DriveRow row;
        const std::string label = probe.label ? probe.label(device) : std::string();
        row.drive = platform::FromOsPath(label.empty() ? " " + mount : mount + ": " + label);
        uint64_t freeBytes = 0;
        // Counts thousands of bytes, not 1024: 1234567890 bytes show as 1 234 567. Dots stand in
        // when the probe has no such function or the query fails.
        row.freeKb = probe.freeSpace && probe.freeSpace(mount, freeBytes) ? FormatGroupedNumber64(freeBytes / 1000)
                                                                          : CString("...");
        row.fileSystem = type.empty() ? CString("...") : platform::FromOsPath(type);
        rows.push_back(row);
    }
    return rows;
}
