/*
 * Builds desktop entries, menu files, MIME packages and the default-application list as whole
 * strings and hands them to one writing helper, so a change to a file means writing all of it
 * anew. The two files of a program group get their name from a checksum of the group name, which
 * lets removal find them again without a stored list. The default-application functions read
 * mimeapps.list line by line and track whether they are inside the one section that concerns them.
 * RefreshDatabases judges by the files present, so it belongs after packages and entries have been
 * written or removed.
 */
#include "platform/Desktop.h"

#include "platform/Files.h"
#include "platform/Shell.h"
#include "platform/XmlText.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::Desktop {

namespace {

// Writes the text through a temporary in the same folder, creating missing folders (0755).
bool WriteText(const std::string& path, const std::string& text, mode_t mode) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos || !CreateFoldersOs(path.substr(0, slash), 0755))
        return false;
    SafeFileWriter writer(FromOsPath(path));
    if (!writer.IsOpen() || !writer.Write(text.data(), text.size()) || !writer.Commit())
        return false;
    // The mode is set after the commit, on the final name. When only this step fails the result is
    // false although the new file is already in place.
    return chmod(path.c_str(), mode) == 0;
}

// Leaves the text untouched when the file cannot be opened; SetDefaultApplication relies on this
// to start from an empty list.
bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

// A string value of a desktop entry: backslash, line breaks and tabs escaped.
std::string EscapeValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// One word of Exec, always quoted so blanks and reserved characters stay part of it; '%' doubled.
std::string QuoteExecWord(const std::string& word) {
    std::string out = "\"";
    for (char c : word) {
        // These four characters keep a special meaning inside the double quotes of an Exec line,
        // so each gets a backslash.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        if (c == '%')
            out += '%';
        out += c;
    }
    return out + "\"";
}

// Bitwise CRC-32 with the reflected polynomial and no table. The subtraction gives a mask of all
// ones when the low bit is set and zero otherwise, which applies the polynomial without a branch.
uint32_t Crc32Of(const std::string& text) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : text) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string MenuName(const std::string& group) {
    char tag[16];
    // Eight hex digits give a plain file name of fixed length whatever characters the group name
    // holds. The result must stay the same for a given group, or RemoveGroupMenu would no longer
    // find files written earlier.
    std::snprintf(tag, sizeof tag, "%08x", Crc32Of(group));
    return std::string("stitchora-") + tag;
}

} // namespace

std::string UserDataHome() {
    return XdgFolderOs("XDG_DATA_HOME", ".local/share");
}

std::string UserConfigHome() {
    return XdgFolderOs("XDG_CONFIG_HOME", ".config");
}

std::string DataRoot(bool common) {
    return common ? "/usr/local/share" : UserDataHome();
}

std::string ConfigRoot(bool common) {
    return common ? "/etc/xdg" : UserConfigHome();
}

std::string ApplicationsFolder(bool common) {
    const std::string root = DataRoot(common);
    // An empty root is passed on as empty instead of becoming "/applications" at the top of the
    // file system.
    return root.empty() ? root : root + "/applications";
}

std::string DesktopFolder() {
    const char* home = std::getenv("HOME");
    const std::string homeDir = home != nullptr ? home : "";
    std::string text;
    if (ReadText(UserConfigHome() + "/user-dirs.dirs", text)) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            const std::string key = "XDG_DESKTOP_DIR=\"";
            // The key includes the opening quote, so the length test makes sure that the closing
            // quote is a second one: a line that ends right after the key is skipped.
            if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"')
                continue;
            std::string value = line.substr(key.size(), line.size() - key.size() - 1);
            // With HOME set to /home/u, "$HOME/Desk" becomes "/home/u/Desk"; 5 is the length of
            // "$HOME".
            if (value.rfind("$HOME", 0) == 0)
                value = homeDir + value.substr(5);
            // Only an absolute path is accepted; otherwise the search goes on with the following
            // lines and may end at the default.
            if (!value.empty() && value[0] == '/')
                return value;
        }
    }
    return homeDir.empty() ? std::string() : homeDir + "/Desktop";
}

// Keys that do not fit the kind are left out even when their fields are filled: Exec, Path and
// Terminal are written for applications only, URL for links only. The other optional keys depend
// just on whether they have content.
std::string FormatEntry(const Entry& entry) {
    std::string out = "[Desktop Entry]\n";
    switch (entry.kind) {
    case Entry::Kind::Application:
        out += "Type=Application\n";
        break;
    case Entry::Kind::Link:
        out += "Type=Link\n";
        break;
    case Entry::Kind::Directory:
        out += "Type=Directory\n";
        break;
    }
    out += "Name=" + EscapeValue(entry.name) + "\n";
    if (!entry.comment.empty())
        out += "Comment=" + EscapeValue(entry.comment) + "\n";
    if (entry.kind == Entry::Kind::Application) {
        std::string exec;
        for (const auto& word : entry.exec)
            exec += (exec.empty() ? "" : " ") + QuoteExecWord(word);
        if (!entry.execFieldCode.empty())
            exec += " " + entry.execFieldCode;
        // Two layers of escaping, in this order: the words are quoted first, then the joined line
        // is escaped as a value. One backslash in an argument becomes two in QuoteExecWord and
        // four in the file.
        out += "Exec=" + EscapeValue(exec) + "\n";
        if (!entry.path.empty())
            out += "Path=" + EscapeValue(entry.path) + "\n";
        out += "Terminal=false\n";
    }
    if (entry.kind == Entry::Kind::Link)
        out += "URL=" + EscapeValue(entry.url) + "\n";
    if (!entry.icon.empty())
        out += "Icon=" + EscapeValue(entry.icon) + "\n";
    if (!entry.mimeTypes.empty()) {
        out += "MimeType=";
        for (const auto& type : entry.mimeTypes)
            out += type + ";";
        out += "\n";
    }
    if (entry.noDisplay)
        out += "NoDisplay=true\n";
    return out;
}

bool WriteEntry(const std::string& path, const Entry& entry) {
    return WriteText(path, FormatEntry(entry), entry.kind == Entry::Kind::Application ? 0755 : 0644);
}

std::string FileUrl(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "file://";
    // The bytes are taken as unsigned, so those above 127 are valid for isalnum and index the hex
    // table within 0 to 15. A blank, 0x20, becomes "%20".
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string MenuFilePath(bool common, const std::string& group) {
    return ConfigRoot(common) + "/menus/applications-merged/" + MenuName(group) + ".menu";
}

std::string DirectoryFilePath(bool common, const std::string& group) {
    return DataRoot(common) + "/desktop-directories/" + MenuName(group) + ".directory";
}

bool WriteGroupMenu(bool common, const std::string& group, const std::vector<std::string>& entryFiles) {
    Entry directory;
    directory.kind = Entry::Kind::Directory;
    directory.name = group;
    // The menu names the directory file, so that file is written first; a failure here returns
    // before the menu is touched.
    if (!WriteEntry(DirectoryFilePath(common, group), directory))
        return false;
    // Entries in a sub-folder of the applications folder have the folder's name and '-' before their own.
    std::string menu = "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
                       "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>" +
                       XmlEscape(group) + "</Name>\n    <Directory>" + MenuName(group) +
                       ".directory</Directory>\n    <Include>\n";
    for (const auto& file : entryFiles)
        menu += "      <Filename>" + XmlEscape(group + "-" + file) + "</Filename>\n";
    menu += "    </Include>\n  </Menu>\n</Menu>\n";
    return WriteText(MenuFilePath(common, group), menu, 0644);
}

bool RemoveGroupMenu(bool common, const std::string& group) {
    bool ok = true;
    for (const auto& path : {MenuFilePath(common, group), DirectoryFilePath(common, group)}) {
        // A file that was already missing counts as removed, and a failure on the first path does
        // not keep the second from being tried.
        if (unlink(path.c_str()) != 0 && errno != ENOENT)
            ok = false;
    }
    return ok;
}

bool WriteMimePackage(const std::string& package, const std::vector<MimeType>& types) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const auto& type : types) {
        xml += "  <mime-type type=\"" + XmlEscape(type.type) + "\">\n";
        xml += "    <comment>" + XmlEscape(type.comment) + "</comment>\n";
        if (!type.commentRu.empty())
            xml += "    <comment xml:lang=\"ru\">" + XmlEscape(type.commentRu) + "</comment>\n";
        xml += "    <glob pattern=\"" + XmlEscape(type.glob) + "\"/>\n";
        xml += "  </mime-type>\n";
    }
    xml += "</mime-info>\n";
    // The package name becomes the file name unchanged, so RemoveMimePackage needs the same string
    // to find it.
    return WriteText(UserDataHome() + "/mime/packages/" + package + ".xml", xml, 0644);
}

bool SetDefaultApplication(const std::string& type, const std::string& entryId) {
    const std::string path = UserConfigHome() + "/mimeapps.list";
    std::string text;
    // The result is not checked: without a list the text stays empty, and the code below creates
    // the section and its single line.
    ReadText(path, text);
    std::istringstream lines(text);
    std::string line, out;
    bool inDefaults = false, written = false, sawSection = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '[') {
            // The section ends at this header without having named the type, so the new line goes
            // in just before the header.
            if (inDefaults && !written) {
                out += type + "=" + entryId + "\n";
                written = true;
            }
            inDefaults = line == "[Default Applications]";
            sawSection = sawSection || inDefaults;
        } else if (inDefaults && line.rfind(type + "=", 0) == 0) {
            // The first line for the type is replaced where it stands and later duplicates in the
            // section are dropped. The '=' belongs to the compared prefix, so "text/x" does not
            // match a line for "text/xml".
            if (!written)
                out += type + "=" + entryId + "\n";
            written = true;
            continue;
        }
        // getline strips the line break, so it is put back; a last line that had none gains one.
        out += line + "\n";
    }
    if (!written) {
        // Only reached when the section is missing or ends the file.
        if (!sawSection)
            out += "[Default Applications]\n";
        out += type + "=" + entryId + "\n";
    }
    return WriteText(path, out, 0644);
}

// The first matching line wins, and everything after the '=' is returned as written, so a value
// that lists several ids comes back whole.
std::string GetDefaultApplication(const std::string& type) {
    std::string text;
    if (!ReadText(UserConfigHome() + "/mimeapps.list", text))
        return {};
    std::istringstream lines(text);
    std::string line;
    bool inDefaults = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '[')
            inDefaults = line == "[Default Applications]";
        else if (inDefaults && line.rfind(type + "=", 0) == 0)
            return line.substr(type.size() + 1);
    }
    return {};
}

bool RemoveDefaultApplication(const std::string& type, const std::string& entryId) {
    const std::string path = UserConfigHome() + "/mimeapps.list";
    std::string text;
    if (!ReadText(path, text))
        return true;
    std::istringstream lines(text);
    std::string line, out;
    bool inDefaults = false, removed = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '[')
            inDefaults = line == "[Default Applications]";
        else if (inDefaults && line == type + "=" + entryId) {
            // The whole line has to be equal, so a line that lists further ids after this one is
            // kept.
            removed = true;
            continue;
        }
        out += line + "\n";
    }
    // Without a matching line the file is not rewritten, and the answer is still true because
    // there is nothing left to remove.
    return !removed || WriteText(path, out, 0644);
}

bool RemoveMimePackage(const std::string& package) {
    const std::string path = UserDataHome() + "/mime/packages/" + package + ".xml";
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

void RemoveEmptyDefaultsList() {
    const std::string path = UserConfigHome() + "/mimeapps.list";
    std::string text;
    if (!ReadText(path, text))
        return;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // A single line with other content keeps the file, and that includes a comment line. A
        // lone carriage return counts as blank, so files with CRLF line ends are judged alike.
        if (!line.empty() && line[0] != '[' && line.find_first_not_of(" \t\r") != std::string::npos)
            return;
    }
    unlink(path.c_str());
}

namespace {

// Whether a file whose name ends in the extension lies in the folder or, when `deep`, below it.
bool HoldsFileEnding(const std::string& folder, const std::string& extension, bool deep) {
    namespace fs = std::filesystem;
    // The error-code forms keep a missing or unreadable folder from throwing; the loops then end
    // and the answer is false.
    std::error_code ec;
    const auto matches = [&](const fs::directory_entry& entry) {
        const std::string name = entry.path().filename().string();
        // The name must be longer than the extension, so a file called just ".xml" does not count.
        return entry.is_regular_file(ec) && name.size() > extension.size() &&
               name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
    };
    if (deep) {
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (matches(*it))
                return true;
    } else {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (matches(*it))
                return true;
    }
    return false;
}

} // namespace

bool RefreshDatabases() {
    const std::string data = UserDataHome();
    bool mime = true, apps = true;
    // What the tools write is derived from the packages and entries alone: without them it goes.
    std::error_code ec;
    // Without a package the whole mime folder is deleted, along with whatever else lies in it, not
    // just the files the tool generated.
    if (HoldsFileEnding(data + "/mime/packages", ".xml", false))
        mime = Shell::RunAndWait({"update-mime-database", data + "/mime"}) == 0;
    else
        std::filesystem::remove_all(data + "/mime", ec);
    // The search goes deep because program groups keep their entries in sub-folders. Here only the
    // cache file is removed and the applications folder stays.
    if (HoldsFileEnding(data + "/applications", ".desktop", true))
        apps = Shell::RunAndWait({"update-desktop-database", data + "/applications"}) == 0;
    else
        std::filesystem::remove(data + "/applications/mimeinfo.cache", ec);
    // Both halves have run by now, even if the first failed. Only the tools' exit codes count; a
    // failed removal is not reported.
    return mime && apps;
}

} // namespace platform::Desktop
