/*
 * Composes the text of an export failure report and turns it into a file. The advice is assembled
 * from string resources according to the export settings, then joined with the location and the
 * system's message. That text, the path with its extension settled and the proposed name are
 * separate results, and the caller passes the first two on to the writing step.
 */
#include "output/ExportErrorText.h"

#include "design/ImageExportParam.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "output/PdfText.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "resources/ids/Stitchora_RU.h"

namespace {

constexpr char kErrorTitle[] = "\xce\xef\xe8\xf1\xe0\xed\xe8\xe5 \xee\xf8\xe8\xe1\xea\xe8"; // "Описание ошибки"

CString WithCrLf(const CString& text) {
    CString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR is added only before a bare LF, so text that already has CR LF passes unchanged
        // instead of gaining a second CR.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

} // namespace

CString BuildExportAdvice(const CImageExportParam& parameters, bool outOfMemory) {
    CString advice = outOfMemory ? LoadResString(IDS_OUT_OF_MEMORY)
                                 : PdfFormat(LoadResString(IDS_REQUESTED_SIZE).c_str(), parameters.m_requestedSize.cx,
                                             parameters.m_requestedSize.cy);
    if (parameters.m_colorMapPosition != 2)
        advice += LoadResString(IDS_EXPORT_ADVICE_COLOR_LIST) + LoadResString(IDS_EXPORT_ADVICE_VIA_PDF);
    return advice + LoadResString(IDS_EXPORT_ADVICE_LESS_MEMORY);
}

CString BuildExportErrorFileText(const CString& location, const CString& systemText, const CString& advice) {
    return WithCrLf(location) + "\r\n" + WithCrLf(systemText) + "\r\n" + WithCrLf(advice);
}

CString EnsureTextFileExtension(const CString& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot counts only after the last slash: "/v1.2/errors" has no extension and becomes
    // "/v1.2/errors.txt", while "notes.TXT" stays as it is.
    const bool hasTxt = dot != CString::npos && (slash == CString::npos || dot > slash) &&
                        platform::Cp1251ToLower(path.substr(dot)) == ".txt";
    return hasTxt ? path : path + ".txt";
}

bool SaveExportErrorText(const CString& path, const CString& text) {
    return platform::WriteFileBytes(path, text.data(), text.size());
}

CString MakeExportErrorFileName() {
    return ProductTitle() + "_" + kErrorTitle + ".txt";
}
