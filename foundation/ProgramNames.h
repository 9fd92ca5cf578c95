#pragma once
// Program-wide names, fixed for the life of the program.

#include "platform/WinTypes.h"

// The sub-key of the current user's settings that holds every setting of the program.
inline const CString ProgramKeyPath = "SoftWare\\Emil Vardomirski\\Stitchora RU";
// The key under which the running program keeps its own settings (record blobs, serialised values, shortcut
// and recent lists): ProgramKeyPath unless the program chose another at start-up, before any setting is read.
CString GetApplicationKeyPath();
void SetApplicationKeyPath(const CString& path);
// Where the new-design wizard stores the download folder for the downloader, which reads it there.
inline const CString DownloadedImagesKeyPath = "SoftWare\\Downloaded images Oct 13 2014";
inline constexpr char DesignExtension[] = ".wvd";

// The product's name as the user sees it: the application title of the resource library, so the title
// bar, exported file names and texts agree.
CString ProductTitle();

// The window classes of the main windows, by which the programs and the set-up find each other (platform/Link).
inline const CString StitchoraWndClass = "Stitchora with Kelvra from Emil Vardomirski Application Class";
inline const CString TintariumWndClass = "Tintarium for Rader with Kelvra from Emil Vardomirski Application Class";

// The manual, relative to the program folder, where the installer puts it and the help command opens it.
inline const CString ManualRelativePath = "DOC/stitchora_ru.doc";
// The palette editor's program file in the program folder.
inline const CString PaletteEditorProgram = "Tintarium";

// The product's web page, which exported documents link to and the installer shows.
inline const CString ProductWebAddress = "https://stitchora.example/";
// The program's page on the social network.
inline const CString ProductSocialPageAddress = "https://vk.com/stitchora";
