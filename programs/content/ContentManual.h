#pragma once
// The manuals are written as plain UTF-8 text in the source tree and shipped as RTF, which word processors open
// under the ".doc" name the programs and the program group use.
//
// The text: "# ", "## " and "### " start headings; "- " starts a list item; "![name.png]" alone on a line puts
// that picture (a PNG beside the text) in its own paragraph; a blank line ends a paragraph, other lines join it.

#include <filesystem>
#include <string>

// The RTF document of the text; pictures are looked for in `pictureFolder`. False with the reason in `error`
// when a named picture is missing or not a PNG, or the text has a letter code page 1251 lacks.
bool ConvertManualToRtf(const std::string& text, const std::filesystem::path& pictureFolder, std::string& rtf,
                        std::string& error);

bool WriteManual(const std::filesystem::path& source, const std::filesystem::path& target, std::string& error);
