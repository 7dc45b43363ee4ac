/*
 * Builds NPC and Messenger sprites directly and checks what they hold and print. An NPC keeps the
 * text it was given whether or not its picture loads, and a fresh Messenger has nothing to draw or
 * say. The tests read console() to pin down what a sprite prints, which is nothing unless its
 * picture is missing.
 */
#include <memory>
#include <string>

#include "SpriteScene.h"
#include "sprites/Messenger.h"
#include "sprites/NPC.h"

using namespace testsupport;

class NpcMessengerTest : public SpriteScene {};

TEST_F(NpcMessengerTest, NpcSaysExactlyItsText) {
    const std::string texts[] = {
        "Hello", "Welcome_to_Ostravel!", "", "two words\tand\na line", std::string(254, 'x'),
    };
    for (const std::string& text : texts) {
        std::string given = text;
        NPC npc("npc.bmp", 300, 400, true, given);
        // The NPC keeps its own text: the creator's buffer may change.
        given.assign("changed");
        EXPECT_EQ(npc.getText(), text);
        EXPECT_EQ(npc.x, 300);
        EXPECT_EQ(npc.y, 400);
        EXPECT_TRUE(npc.visible);
        EXPECT_TRUE(shows(npc, art::npc));
    }
    // Each NPC of the loop is destroyed by now, so this covers their destructors as well.
    EXPECT_EQ(console(), "");
}

TEST_F(NpcMessengerTest, NpcWithoutItsPictureStillTalks) {
    NPC npc("gone.bmp", 10, 10, true, "Hi");
    EXPECT_EQ(console(), "Sprite Constructor: Unable to load bitmap: Couldn't open gone.bmp\n");
    EXPECT_TRUE(npc.error);
    EXPECT_EQ(npc.getText(), "Hi");
}

TEST_F(NpcMessengerTest, NewMessengerIsHiddenPicturelessAndWhite) {
    auto messenger = std::make_unique<Messenger>();
    EXPECT_FALSE(messenger->error);
    EXPECT_FALSE(messenger->visible);
    EXPECT_EQ(messenger->x, 0);
    EXPECT_EQ(messenger->y, 0);
    EXPECT_EQ(messenger->getImage(), nullptr);
    EXPECT_EQ(messenger->getBox(), nullptr);
    EXPECT_TRUE(messenger->message.empty());
    EXPECT_EQ(messenger->color.r, 255);
    EXPECT_EQ(messenger->color.g, 255);
    EXPECT_EQ(messenger->color.b, 255);

    // Destroyed through the base, as the Engine does: nothing to release.
    std::unique_ptr<Sprite> asSprite = std::move(messenger);
    // Runs the destructor now instead of at the end of the test, so the console check below sees
    // anything it prints.
    asSprite.reset();
    EXPECT_EQ(console(), "");
}
