/*
 * Drives CEditorLink, which turns copy-data messages into work on a CPaletteWork: inserting a sent
 * colour, loading a palette file named by path, answering a nearest-colour query and passing on a
 * captured colour. Most tests call OnCopyData directly through Deliver, while the last one sends
 * between two editors over endpoints opened in the test. Results are read back from the palette,
 * the disk and the recorded message boxes.
 */
#include "palette_editor/EditorLink.h"

#include "foundation/FilesAndFolders.h"
#include "palette_editor/tests/EditorTestSupport.h"
#include "platform/testing/MessageBoxRecorder.h"

using namespace editor_test;
using namespace tintarium;

namespace {

class EditorLink : public EditorTest {
protected:
    void SetUp() override {
        // The base must run first, since it installs the string table and settings store before
        // the palette work is created.
        EditorTest::SetUp();
        m_work = std::make_unique<CPaletteWork>(m_host);
        m_work->ClearPalette();
        m_link = std::make_unique<CEditorLink>(*m_work);
    }
    void TearDown() override {
        // The link was built on *m_work, so it goes before the work does.
        m_link.reset();
        m_work.reset();
        EditorTest::TearDown();
    }
    // Colours go into the palette first and RefillList then brings the rows into step, which
    // SelectRow relies on.
    void Fill(std::initializer_list<CPaletteColor> colors) {
        for (const CPaletteColor& c : colors)
            m_work->GetPalette().AddColor(c);
        m_work->RefillList();
    }
    // A space follows each code, the last one included, so expected strings end in a space.
    CString Codes() const {
        CString s;
        for (const CPaletteColor& c : m_work->GetPalette().m_colors)
            s += c.m_mfgCode + " ";
        return s;
    }
    // The size is passed apart from the bytes so that a test can cut a message short. The
    // const_cast is needed because COPYDATASTRUCT holds a non-const pointer.
    LRESULT Deliver(ULONG_PTR code, const void* bytes, size_t size) {
        const COPYDATASTRUCT data{code, static_cast<DWORD>(size), const_cast<void*>(bytes)};
        return m_link->OnCopyData(data);
    }

    platform::CMessageBoxRecorder m_boxes;
    CTestHost m_host;
    std::unique_ptr<CPaletteWork> m_work;
    std::unique_ptr<CEditorLink> m_link;
};

} // namespace

TEST_F(EditorLink, AColourArrivesAfterTheSelectedRow) {
    Fill({Color(1, 1, 1, "A"), Color(2, 2, 2, "B")});
    std::vector<BYTE> buffer;
    CPaletteColor sent = Color(7, 8, 9, "S");
    sent.m_nick = "description";
    ASSERT_TRUE(WriteColorToBuffer(sent, buffer));
    EXPECT_EQ(Deliver(LINK_COLOR, buffer.data(), buffer.size()), TRUE);
    // With no row selected the colour goes to the front.
    EXPECT_EQ(Codes(), "S A B ");
    EXPECT_EQ(m_work->GetPalette().m_colors[0].m_nick, "description");
    EXPECT_TRUE(m_work->IsModified());
    // The rows are now S, A, B, so row 1 is A and the second S lands right behind it.
    m_work->SelectRow(1);
    Deliver(LINK_COLOR, buffer.data(), buffer.size());
    EXPECT_EQ(Codes(), "S A S B ");
    // A record cut short is dropped.
    Deliver(LINK_COLOR, buffer.data(), buffer.size() - 1);
    EXPECT_EQ(m_work->GetPalette().GetColorCount(), 4);
}

TEST_F(EditorLink, APaletteFileOnlyFromTheTemporaryFolder) {
    Fill({Color(1, 1, 1, "A")});
    tintarium::CColorSet other;
    other.AddColor(Color(3, 3, 3, "T"));
    CString temporary;
    ASSERT_TRUE(MakeUuidFileName(".bpl", temporary));
    ASSERT_TRUE(other.SaveFile(temporary));
    EXPECT_TRUE(CEditorLink::IsTemporaryPalettePath(temporary));
    // The extra byte sends the terminating zero, which the receiver requires inside the data.
    EXPECT_EQ(Deliver(LINK_PALETTE_FILE, temporary.c_str(), temporary.size() + 1), TRUE);
    EXPECT_EQ(Codes(), "T A ");
    // The receiver deletes the temporary file once it has taken the palette.
    EXPECT_FALSE(std::filesystem::exists(platform::ToOsPath(temporary)));

    // Any other file is neither read nor deleted.
    const CString elsewhere = Path("keep.bpl");
    ASSERT_TRUE(other.SaveFile(elsewhere));
    EXPECT_FALSE(CEditorLink::IsTemporaryPalettePath(elsewhere));
    Deliver(LINK_PALETTE_FILE, elsewhere.c_str(), elsewhere.size() + 1);
    EXPECT_EQ(Codes(), "T A ");
    EXPECT_TRUE(std::filesystem::exists(platform::ToOsPath(elsewhere)));

    // Without its terminator inside the data: 0.
    EXPECT_EQ(Deliver(LINK_PALETTE_FILE, temporary.c_str(), temporary.size()), 0);
    // The path starts with an acceptable name but climbs out of it, so a check of the beginning
    // alone would not do.
    EXPECT_FALSE(CEditorLink::IsTemporaryPalettePath(temporary + "/../x.bpl"));

    // From an editor with another data folder: taken, and removed.
    const std::string name = platform::UuidToString(platform::NewUuid()) + ".bpl";
    // A Stitchora folder below a different root plays the data folder of the other editor.
    const std::filesystem::path otherData = m_folder / "home2/Stitchora";
    std::filesystem::create_directories(otherData);
    const CString fromOther = platform::FromOsPath((otherData / name).string());
    ASSERT_TRUE(other.SaveFile(fromOther));
    EXPECT_EQ(Deliver(LINK_PALETTE_FILE, fromOther.c_str(), fromOther.size() + 1), TRUE);
    EXPECT_EQ(m_work->GetPalette().GetColorCount(), 3);
    EXPECT_FALSE(std::filesystem::exists(otherData / name));
    // The same name in a folder of no editor, or as a link, is neither read nor deleted.
    const std::filesystem::path stranger = m_folder / "Documents";
    std::filesystem::create_directories(stranger);
    const CString foreign = platform::FromOsPath((stranger / name).string());
    ASSERT_TRUE(other.SaveFile(foreign));
    const std::filesystem::path link = otherData / name;
    // The earlier delivery removed the file at this path; otherwise creating the link would throw.
    // Name and folder are both acceptable and the target is a readable palette, so only being a
    // link explains the refusal.
    std::filesystem::create_symlink(stranger / name, link);
    for (const CString& refused : {foreign, platform::FromOsPath(link.string())}) {
        EXPECT_EQ(Deliver(LINK_PALETTE_FILE, refused.c_str(), refused.size() + 1), 0);
        EXPECT_EQ(m_work->GetPalette().GetColorCount(), 3);
    }
    EXPECT_TRUE(std::filesystem::exists(stranger / name));
    // is_symlink looks at the link itself, whereas exists would follow it to the target.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

TEST_F(EditorLink, NearestMarkedColourQuery) {
    const DWORD asked = RGB(100, 100, 100);
    // An empty palette answers -1. No colour can be mistaken for that, because RGB leaves the top
    // byte zero.
    EXPECT_EQ(Deliver(LINK_NEAREST_COLOR, &asked, 4), -1);
    Fill({Color(100, 100, 100, "same but unmarked", 0), Color(90, 100, 100, "near"), Color(0, 0, 0, "far")});
    // The reply is the colour itself, not its index: the exact match is unmarked, so (90, 100,
    // 100) is the nearest left.
    EXPECT_EQ(Deliver(LINK_NEAREST_COLOR, &asked, 4), static_cast<LRESULT>(RGB(90, 100, 100)));
    EXPECT_EQ(Deliver(LINK_NEAREST_COLOR, &asked, 3), -1);
    // The palette's own marks count (the list's reach it when the palette is next collected).
    for (CPaletteColor& c : m_work->GetPalette().m_colors)
        c.m_enabled = 0;
    EXPECT_EQ(Deliver(LINK_NEAREST_COLOR, &asked, 4), -1);
}

TEST_F(EditorLink, CapturedColoursAndUnknownCodes) {
    std::vector<COLORREF> captured;
    // The callback refers to a local vector, so nothing may be delivered through this link after
    // the test body ends.
    m_link->m_onCapturedColor = [&](COLORREF c) { captured.push_back(c); };
    const DWORD color = RGB(1, 2, 3);
    EXPECT_EQ(Deliver(LINK_CAPTURED_COLOR, &color, 4), TRUE);
    EXPECT_EQ(Deliver(LINK_CAPTURED_COLOR, &color, 2), 0);
    // Exactly one entry shows that the two-byte message never reached the callback.
    EXPECT_EQ(captured, std::vector<COLORREF>{RGB(1, 2, 3)});
    EXPECT_EQ(Deliver(55, &color, 4), 0);
}

TEST_F(EditorLink, AColourTravelsToAnotherEditor) {
    CTestHost otherHost;
    CPaletteWork other(otherHost);
    other.ClearPalette();
    CEditorLink otherLink(other);
    platform::Link::Endpoint endpoint;
    // The handler uses otherLink by reference, so the endpoint must not outlive it.
    ASSERT_TRUE(endpoint.Open("Tintarium test class",
                              [&](DWORD, const COPYDATASTRUCT& data) { return otherLink.OnCopyData(data); }));
    const auto peer = platform::Link::Find("Tintarium test class");
    ASSERT_TRUE(peer);
    Fill({Color(1, 1, 1, "A"), Color(4, 5, 6, "B")});
    // Nothing is selected yet, so sending fails and the user is asked to choose a colour.
    EXPECT_FALSE(m_link->SendSelectedColor(*peer));
    EXPECT_EQ(m_boxes.Boxes().back().text, Cp("Пожалуйста выберите цвет"));
    m_work->SelectRow(1);
    EXPECT_TRUE(m_link->SendSelectedColor(*peer));
    ASSERT_EQ(other.GetPalette().GetColorCount(), 1);
    EXPECT_EQ(other.GetPalette().m_colors[0].m_mfgCode, "B");
    // The whole palette through a temporary file, which the receiver removes.
    m_work->SetModified(true);
    EXPECT_TRUE(m_link->SendPaletteFile(*peer));
    // Writing the temporary file must not clear the modified flag, as the user's own file is still
    // unsaved.
    EXPECT_TRUE(m_work->IsModified());
    // One colour was there already and two more arrive with the file.
    EXPECT_EQ(other.GetPalette().GetColorCount(), 3);
    // An editor that cannot take it: the user is told, and the temporary does not stay behind either way.
    platform::Link::Endpoint refusing;
    // A handler returning 0 stands for a receiver that turns the message down.
    ASSERT_TRUE(refusing.Open("Tintarium refusing class", [](DWORD, const COPYDATASTRUCT&) { return LRESULT{0}; }));
    const auto deaf = platform::Link::Find("Tintarium refusing class");
    ASSERT_TRUE(deaf);
    const size_t boxes = m_boxes.Boxes().size();
    EXPECT_FALSE(m_link->SendPaletteFile(*deaf));
    ASSERT_EQ(m_boxes.Boxes().size(), boxes + 1);
    EXPECT_EQ(m_boxes.Boxes().back().text, Cp("Палитра не передана: другой экземпляр программы не смог её принять."));
    int left = 0;
    // Counts palette files directly in the user data folder, so a leftover from either send would
    // show.
    for (const auto& entry : std::filesystem::directory_iterator(platform::ToOsPath(platform::GetUserDataFolder())))
        left += entry.path().extension() == ".bpl" ? 1 : 0;
    EXPECT_EQ(left, 0);
    refusing.Close();
    endpoint.Close();
}
