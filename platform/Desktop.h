#pragma once
// The desktop's places for installed programs, after the freedesktop.org specifications: the XDG base and user
// folders, desktop entries (the links of a program group and of the desktop), menu files that make a folder of
// entries a sub-menu, and shared-mime-info packages with the default-application list. Paths and texts here are
// UTF-8 as the operating system takes them; callers convert from cp1251.

#include <string>
#include <vector>

namespace platform::Desktop {

// $XDG_DATA_HOME (else ~/.local/share) and $XDG_CONFIG_HOME (else ~/.config).
std::string UserDataHome();
std::string UserConfigHome();
// The data or configuration root of the user or of all users (/usr/local/share, /etc/xdg; writing there needs
// root).
std::string DataRoot(bool common);
std::string ConfigRoot(bool common);
// <data root>/applications: where program entries and program-group folders lie.
std::string ApplicationsFolder(bool common);
// XDG_DESKTOP_DIR of the user's user-dirs.dirs ("$HOME/..." or an absolute path), else ~/Desktop. There is no
// desktop of all users.
std::string DesktopFolder();

// A desktop entry. A program link has Type=Application, the argument vector in Exec, a working folder and an
// icon; a document link has Type=Link and the file's URL.
struct Entry {
    enum class Kind { Application, Link, Directory };
    Kind kind = Kind::Application;
    std::string name;
    std::string comment;
    std::vector<std::string> exec; // program and arguments, each quoted as one word
    std::string execFieldCode;     // "%f" and the like, added unquoted after them
    std::string path;              // working folder
    std::string icon;
    std::string url; // Type=Link
    std::vector<std::string> mimeTypes;
    bool noDisplay = false;
};
// The file's text.
std::string FormatEntry(const Entry& entry);
// Writes the entry through a temporary, mode 0644 (0755 for program links, which some desktops ask for).
bool WriteEntry(const std::string& path, const Entry& entry);
// A file: URL of an absolute path, every byte outside the unreserved set and '/' percent-encoded.
std::string FileUrl(const std::string& path);

// A sub-menu of the applications menu made of the entries of one folder of the applications folder: the menu
// file in <config root>/menus/applications-merged and its directory entry in <data root>/desktop-directories,
// both named "stitchora-<crc32 of the group name>".
std::string MenuFilePath(bool common, const std::string& group);
std::string DirectoryFilePath(bool common, const std::string& group);
// Writes both for the entries (file names in the group's folder). False when either cannot be written.
bool WriteGroupMenu(bool common, const std::string& group, const std::vector<std::string>& entryFiles);
// Removes both; true when neither remains.
bool RemoveGroupMenu(bool common, const std::string& group);

// A MIME type the suite owns, its glob and a comment, with the comment a Russian desktop shows.
struct MimeType {
    std::string type;
    std::string glob;
    std::string comment;
    std::string commentRu;
};
// Writes <user data>/mime/packages/<package>.xml with the types.
bool WriteMimePackage(const std::string& package, const std::vector<MimeType>& types);
// Sets "<type>=<entry id>" in [Default Applications] of $XDG_CONFIG_HOME/mimeapps.list, keeping every other
// line and section.
bool SetDefaultApplication(const std::string& type, const std::string& entryId);
// The entry id that [Default Applications] of $XDG_CONFIG_HOME/mimeapps.list names for the type; empty when none.
std::string GetDefaultApplication(const std::string& type);
// Removes "<type>=<entry id>" from [Default Applications] of $XDG_CONFIG_HOME/mimeapps.list, keeping every
// other line; a type that names another entry stays. True when the line is gone.
bool RemoveDefaultApplication(const std::string& type, const std::string& entryId);
// Removes <user data>/mime/packages/<package>.xml; true when it is gone.
bool RemoveMimePackage(const std::string& package);
// Removes $XDG_CONFIG_HOME/mimeapps.list when it holds nothing but section headers and blank lines.
void RemoveEmptyDefaultsList();
// Runs update-mime-database and update-desktop-database over the user's data folder; false when either failed.
// A database with nothing left to index (no package in mime/packages, no desktop entry below applications) is
// removed instead of written empty.
bool RefreshDatabases();

} // namespace platform::Desktop
