#include "foundation/ui/RegisteredMessages.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// Names compare without regard to case when they are registered: two entries alike but for case would
// silently be one message.
TEST(RegisteredMessages, EveryNameOfTheCatalogueIsItsOwnMessage) {
    std::map<UINT, std::string> names;
    for (const platform::RegisteredMessage* message : kRegisteredMessages) {
        const auto [it, added] = names.emplace(message->Id(), message->Name());
        EXPECT_TRUE(added) << message->Name() << " is registered as " << it->second;
        EXPECT_GE(message->Id(), 0xC000u) << message->Name();
    }
    // The one name with a trailing blank keeps it, and is not the name without it.
    EXPECT_STREQ(kMsgPaintSoldering.Name(), "MsgPaintSoldering ");
    EXPECT_NE(kMsgPaintSoldering.Id(), RegisterWindowMessage("MsgPaintSoldering"));
}
