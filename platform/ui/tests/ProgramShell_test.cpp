// The programs speak Russian whatever the desktop's language: the texts GTK and wxWidgets show of their own (the
// file choosers' buttons and places, their messages) come from the Russian catalogues.
#include "platform/ui/ProgramShell.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <wx/translation.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// The desktop's language as the process found it, put back at the end of the test.
class DesktopLanguage {
public:
    DesktopLanguage(const char* messages, const char* language) {
        const char* saved = std::getenv("LANGUAGE");
        m_language = saved != nullptr ? saved : "";
        m_hadLanguage = saved != nullptr;
        m_messages = setlocale(LC_MESSAGES, nullptr);
        setlocale(LC_MESSAGES, messages);
        setenv("LANGUAGE", language, 1);
    }
    ~DesktopLanguage() {
        setlocale(LC_MESSAGES, m_messages.c_str());
        if (m_hadLanguage)
            setenv("LANGUAGE", m_language.c_str(), 1);
        else
            unsetenv("LANGUAGE");
    }

private:
    std::string m_messages;
    std::string m_language;
    bool m_hadLanguage = false;
};

TEST(ProgramShell, GtkTextsAreRussianOnAnEnglishOrPlainDesktop) {
    struct Text {
        const char* english;
        const char* russian;
    };
    const Text texts[] = {{"_Cancel", "_Отмена"}, {"_Open", "_Открыть"}, {"_Save", "_Сохранить"},
                          {"Other Locations", "Другие места"}, {"Error", "Ошибка"}};
    for (const char* desktop : {"C", "C.UTF-8"}) {
        SCOPED_TRACE(desktop);
        DesktopLanguage english(desktop, "en");
        ASSERT_STREQ(g_dgettext("gtk30", "_Cancel"), "_Cancel") << "the desktop speaks English";
        platform::UseRussianMessages();
        for (const Text& t : texts)
            EXPECT_STREQ(g_dgettext("gtk30", t.english), t.russian);
    }
}

TEST(ProgramShell, WxTextsAreRussian) {
    wxTranslations* before = wxTranslations::Get();
    platform::UseRussianWxTexts();
    ASSERT_NE(wxTranslations::Get(), nullptr);
    EXPECT_EQ(wxGetTranslation(wxString::FromAscii("Please choose an existing file.")).utf8_string(),
              "Выберите существующий файл.");
    EXPECT_NE(wxTranslations::Get(), before);
}

} // namespace
