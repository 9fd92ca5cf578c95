/*
 * Runs the visible-item walker and the selection keeper against a real report list in a shown
 * frame. The fixture builds a new frame and list for each test. Fill() and ScrollTopTo() end by
 * pumping events and idle work, so that positions are asked for only once the list has settled.
 * The keeper tests depend on scope: the keeper is built before a refill, and its effect is checked
 * after its block has ended.
 */
#include "foundation/ui/ListServices.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

#include <vector>

namespace {

void PumpAndIdle() {
    // A handled event may post another, so the queue is looked at again, five times at most.
    for (int i = 0; i < 5 && wxTheApp->HasPendingEvents(); ++i)
        wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

class ListServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("lists"), wxDefaultPosition, wxSize(300, 300));
        m_list = new wxListCtrl(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(280, 260), wxLC_REPORT);
        m_list->InsertColumn(0, wxASCII_STR("Name"), wxLIST_FORMAT_LEFT, 200);
        m_frame->Show();
        PumpAndIdle();
    }
    void TearDown() override {
        m_frame->Destroy();
        PumpAndIdle();
    }
    void Fill(int count) {
        m_list->DeleteAllItems();
        for (int i = 0; i < count; ++i)
            m_list->InsertItem(i, wxString::Format(wxASCII_STR("item %d"), i));
        PumpAndIdle();
    }
    // Going to the last item first makes the second call scroll upwards, which leaves `top` in the
    // first row. Near the end of the list it cannot get that far, so the tests read GetTopItem()
    // back.
    void ScrollTopTo(long top) {
        m_list->EnsureVisible(m_list->GetItemCount() - 1);
        m_list->EnsureVisible(top);
        PumpAndIdle();
    }
    std::vector<long> Selected() const {
        std::vector<long> items;
        for (long i = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
             i = m_list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            items.push_back(i);
        return items;
    }

    wxFrame* m_frame = nullptr;
    wxListCtrl* m_list = nullptr;
};

TEST_F(ListServicesTest, VisibleItemsOfAnEmptyList) {
    CVisibleListItems items(*m_list);
    items.Reset();
    // The odd start value shows that a failing GetNext() leaves its argument alone.
    long item = -7;
    EXPECT_FALSE(items.GetNext(item));
    EXPECT_EQ(item, -7);
}

TEST_F(ListServicesTest, VisibleItemsStartAtTheTopItem) {
    Fill(100);
    ScrollTopTo(40);
    const long top = m_list->GetTopItem();
    ASSERT_GT(top, 0);
    const int perPage = m_list->GetCountPerPage();
    ASSERT_GT(perPage, 2);
    CVisibleListItems items(*m_list);
    items.Reset();
    std::vector<long> seen;
    long item;
    while (items.GetNext(item))
        seen.push_back(item);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), top);
    // The visible ones follow each other: a full page, and at most one partly shown item more.
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], seen[i - 1] + 1);
    EXPECT_GE(static_cast<int>(seen.size()), perPage);
    EXPECT_LE(static_cast<int>(seen.size()), perPage + 1);
}

TEST_F(ListServicesTest, KeeperRestoresSelectionAndTopAfterARefill) {
    struct Case {
        const char* name;
        std::vector<long> selected;
        long top;
    };
    const Case cases[] = {
        {"selection and scroll", {3, 50, 51}, 40},
        {"scroll only", {}, 30},
        {"scrolled to the end", {99}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(100);
        for (long i : c.selected)
            m_list->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        // A top of -1 becomes 99, the last item, so the list stays at its end and the top item is
        // whichever row heads the last page.
        ScrollTopTo(c.top < 0 ? 99 : c.top);
        const long top = m_list->GetTopItem();
        ASSERT_GT(top, 0);
        {
            // No restoring call is made: the end of this block has to bring back the selection and
            // the scroll position.
            CListSelectionKeeper keeper(*m_list);
            Fill(100);
            // Both checks show that the refill really lost the old state; without them the test
            // could pass with a keeper that does nothing.
            ASSERT_EQ(m_list->GetTopItem(), 0);
            ASSERT_TRUE(Selected().empty());
        }
        PumpAndIdle();
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(m_list->GetTopItem(), top);
    }
}

TEST_F(ListServicesTest, KeeperSkipsItemsThatAreGone) {
    Fill(50);
    m_list->SetItemState(10, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    m_list->SetItemState(45, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ScrollTopTo(30);
    {
        CListSelectionKeeper keeper(*m_list);
        Fill(20);
    }
    // Item 45 is gone from a list of 20, so 10 alone can be selected again, and row 30, scrolled
    // to before, no longer exists either.
    EXPECT_EQ(Selected(), std::vector<long>{10});
}

} // namespace
