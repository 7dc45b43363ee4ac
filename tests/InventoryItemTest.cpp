/*
 * Checks that the type code handed to InventoryItem settles its picture and its four numeric
 * properties, with the bitmap in place and with it deleted. One table of expected rows drives both
 * tests, so a new type needs only a new row. The SpriteScene fixture supplies the bitmaps, the
 * picture comparison and the captured console text.
 */
#include <cstdio>
#include <string>

#include "SpriteScene.h"
#include "common/GameCodes.h"
#include "items/InventoryItem.h"

using namespace testsupport;

namespace {

// The file name labels a failure in one test and picks the bitmap to delete in the other, so it
// must be the file the constructor opens for that type.
struct TypeRow {
    int type;
    const char* file;
    Rgb colour;
    int damage, range, speed, healAmount;
};

// Every property of an item follows from its type; unknown types are empty.
const TypeRow typeRows[] = {
    {WEAPON, "weapon.bmp", art::weapon, 5, 100, 10, 0},
    {HEALTH, "health_item.bmp", art::health, 0, 0, 0, 20},
    {KEY, "key.bmp", art::key, 0, 0, 0, 0},
    {EMPTY, "test.bmp", art::test, 0, 0, 0, 0},
    {7, "test.bmp", art::test, 0, 0, 0, 0},
    {-1, "test.bmp", art::test, 0, 0, 0, 0},
};

}  // namespace

class InventoryItemTest : public SpriteScene {};

TEST_F(InventoryItemTest, TypeFixesPictureAndProperties) {
    for (const TypeRow& row : typeRows) {
        InventoryItem item("GRAVEYARD KEY", row.type, 120, 80, true);
        EXPECT_FALSE(item.error) << row.type;
        EXPECT_EQ(item.name, "GRAVEYARD KEY");
        EXPECT_EQ(item.type, row.type);
        EXPECT_EQ(item.damage, row.damage) << row.type;
        EXPECT_EQ(item.range, row.range) << row.type;
        EXPECT_EQ(item.speed, row.speed) << row.type;
        EXPECT_EQ(item.healAmount, row.healAmount) << row.type;
        EXPECT_EQ(item.x, 120);
        EXPECT_EQ(item.y, 80);
        EXPECT_TRUE(item.visible);
        EXPECT_TRUE(shows(item, row.colour)) << "type " << row.type << " should show " << row.file;

        // Another name, position and visibility with the same type must give the same damage.
        InventoryItem hidden("Empty", row.type, 0, 0, false);
        EXPECT_FALSE(hidden.visible);
        EXPECT_EQ(hidden.damage, row.damage);
    }
    EXPECT_EQ(console(), "");
}

TEST_F(InventoryItemTest, MissingPictureStillGivesTheWholeItem) {
    for (const TypeRow& row : typeRows) {
        // The bitmap has to go before the constructor runs, because the picture is loaded there.
        std::remove(row.file);
        InventoryItem item("PISTOL", row.type, 10, 20, true);
        EXPECT_EQ(console(),
                  std::string("Sprite Constructor: Unable to load bitmap: Couldn't open ") +
                      row.file + "\n");
        EXPECT_TRUE(item.error);
        EXPECT_EQ(item.getImage(), nullptr);
        EXPECT_EQ(item.name, "PISTOL");
        EXPECT_EQ(item.type, row.type);
        EXPECT_EQ(item.damage, row.damage) << row.type;
        EXPECT_EQ(item.range, row.range) << row.type;
        EXPECT_EQ(item.speed, row.speed) << row.type;
        EXPECT_EQ(item.healAmount, row.healAmount) << row.type;
        EXPECT_EQ(item.x, 10);
        EXPECT_EQ(item.y, 20);
        // Puts the deleted bitmap back, so that each round starts with only its own picture
        // missing.
        writeAllBitmaps();
    }
}
