#pragma once
// What the export error window tells and saves: the advice built from the export settings, and the three texts
// written as one text file.

#include "platform/WinTypes.h"

class CImageExportParam;

// Lack of memory, or the size that was asked for; the lines about the colour list only when one was wanted;
// then the design parameters' memory hint.
CString BuildExportAdvice(const CImageExportParam& parameters, bool outOfMemory);
// The location, the system's text and the advice, one block after another, every line break as CR LF.
CString BuildExportErrorFileText(const CString& location, const CString& systemText, const CString& advice);
// The path with ".txt" at its end (added when it ends otherwise), so the shell opens it as text.
CString EnsureTextFileExtension(const CString& path);
// Writes the file completely or leaves an existing one as it was.
bool SaveExportErrorText(const CString& path, const CString& text);
// The name the save window proposes: "<product>_Описание ошибки.txt".
CString MakeExportErrorFileName();
