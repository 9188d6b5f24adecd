// The timed messages: slots, the fade curve and what they draw.
#include "core/timed_messages.h"
#include "recording_fixture.h"

namespace {

class TimedMessagesTest : public Recording {
 protected:
  // The message slots are global and outlive a test, so they are freed here; the tests below rely
  // on their first message landing in slot 0.
  void SetUp() override {
    Recording::SetUp();
    ClearTimedMessages();
  }
};

TEST_F(TimedMessagesTest, AlphaCurve) {
  struct Case {
    int age, alpha;
  };
  // Alpha climbs 8 a frame and is capped at 255 from age 32, where 32 * 8 would be 256. It holds
  // through 96, then falls 8 a frame: age 100 gives 255 - 4 * 8 = 223.
  const Case cases[] = {{0, 0},     {1, 8},     {31, 248},  {32, 255}, {95, 255},
                        {96, 255},  {100, 223}, {126, 15}};
  for (const Case& c : cases) EXPECT_EQ(TimedMessageAlpha(c.age), c.alpha) << c.age;
}

TEST_F(TimedMessagesTest, LivesFor127FramesThenFrees) {
  ShowTimedMessage(10, 20, 16, 18, "STAFF", 255, 128, 0);
  EXPECT_EQ(TimedMessages[0].age, 0);
  for (int i = 0; i < 126; i++) AgeTimedMessages();
  EXPECT_EQ(TimedMessages[0].age, 126);
  AgeTimedMessages();
  EXPECT_EQ(TimedMessages[0].age, -1);
  // Free slots are not aged.
  AgeTimedMessages();
  EXPECT_EQ(TimedMessages[0].age, -1);
}

TEST_F(TimedMessagesTest, SixthMessageIsDroppedAndFreedSlotsAreReused) {
  // Slot i must still hold y = i * 10, which shows that slots fill from the lowest up and that the
  // last message, at y = 50, displaces no earlier one.
  for (int i = 0; i < 6; i++) ShowTimedMessage(0, i * 10, 8, 8, "X", 1, 2, 3);
  for (int i = 0; i < TimedMessageCount; i++) EXPECT_FLOAT_EQ(TimedMessages[i].y, i * 10.0f);
  TimedMessages[2].age = -1;
  ShowTimedMessage(0, 99, 8, 8, "Y", 1, 2, 3);
  EXPECT_FLOAT_EQ(TimedMessages[2].y, 99.0f);
  ClearTimedMessages();
  for (const TimedMessage& m : TimedMessages) EXPECT_EQ(m.age, -1);
}

TEST_F(TimedMessagesTest, LongTextIsCutTo63Characters) {
  std::string text(100, 'a');
  ShowTimedMessage(0, 0, 8, 8, text.c_str(), 1, 2, 3);
  EXPECT_EQ(strlen(TimedMessages[0].text), 63u);
}

TEST_F(TimedMessagesTest, DrawnFromTheAtlasWithTheAgeAlpha) {
  const uint32_t texel = 0xFFFFFFFFu;
  TextureSlots[30] = GfxCreateTexture(1, 1, 1, &texel);
  ShowTimedMessage(100, 200, 12, 16, "OK", 10, 20, 30);
  TimedMessages[0].age = 100;
  DrawTimedMessages();
  ASSERT_EQ(DrawCount(), 2u);
  EXPECT_EQ(Draw(0).texture, TextureSlots[30]);
  // 0xDF is 223, the curve's value at age 100; 0A, 14 and 1E are the message's 10, 20 and 30.
  EXPECT_EQ(Draw(0).screen(0).colour, 0xDF0A141Eu);  // alpha 223
  // Vertex 3 is a glyph's top left corner and vertex 1 its bottom right, so the second letter
  // starts at 100 + 12 and ends at 200 + 16.
  EXPECT_FLOAT_EQ(Draw(0).screen(3).x, 100.0f);
  EXPECT_FLOAT_EQ(Draw(1).screen(3).x, 112.0f);
  EXPECT_FLOAT_EQ(Draw(1).screen(1).y, 216.0f);
  // Age 0 draws (fully transparent), free slots draw nothing.
  GfxRecordingClear();
  TimedMessages[0].age = 0;
  DrawTimedMessages();
  ASSERT_EQ(DrawCount(), 2u);
  EXPECT_EQ(Draw(0).screen(0).colour >> 24, 0u);
}

}  // namespace
