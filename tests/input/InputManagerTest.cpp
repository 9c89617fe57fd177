/*
 * Checks in which order and how often queued input reaches its listeners. The fixture registers
 * one key listener that turns each offered event into a character, so a whole frame can be
 * compared as a short string. Tests push events, call dispatch() once per frame and step into the
 * delivery through onKey.
 */
#include "engine/input/InputManager.h"

#include "engine/input/InputActionManager.h"

#include <gtest/gtest.h>

namespace kro::input {
namespace {

using enum Key::Code;

struct InputManagerTest : testing::Test {
    InputManagerTest()
    {
        input.addKeyListener(this, [this](const Key::Event& event) {
            // Relies on the letter codes being consecutive: B pressed is 'A' + 1, B released is
            // 'a' + 1. Text input gets a quote, whatever its character.
            const int letter = static_cast<int>(event.key) - static_cast<int>(A);
            const char first = event.state == Key::State::Down ? 'A' : 'a';
            seen += event.key == TextInput ? '"' : static_cast<char>(first + letter);
            onKey(event);
            return true;
        });
    }

    void down(Key::Code key) { input.pushKeyEvent({key, Key::State::Down}); }
    void up(Key::Code key) { input.pushKeyEvent({key, Key::State::Up}); }

    /// Capitals for keys that are down, small letters for releases.
    std::string dispatch()
    {
        input.dispatch();
        return std::exchange(seen, {});
    }

    InputManager input;
    InputActionManager actions;
    std::function<void(const Key::Event&)> onKey = [](const Key::Event&) {};
    std::string seen;
};

// The repeated A counts once, Undefined is dropped, and B, released in the frame it was pressed
// in, shows only its release. Text events are not merged.
TEST_F(InputManagerTest, HeldKeyIsOfferedOncePerFrameUntilReleased)
{
    down(A);
    down(A);
    down(Undefined);
    down(B);
    up(B);
    input.pushKeyEvent(Key::Event(U'x'));
    input.pushKeyEvent(Key::Event(U'x'));
    EXPECT_EQ(dispatch(), "Ab\"\"");
    EXPECT_EQ(dispatch(), "A");
    up(A);
    EXPECT_EQ(dispatch(), "a");
    EXPECT_EQ(dispatch(), "");
}

// A was queued before the switch, and still it is not offered again as a held key.
TEST_F(InputManagerTest, WithoutCoalescingEveryEventIsOfferedOnce)
{
    down(A);
    input.setCoalescing(false);
    down(B);
    down(B);
    up(B);
    EXPECT_EQ(dispatch(), "ABBb");
    EXPECT_EQ(dispatch(), "");
}

// Were the queued release not heeded, A would count as held and be offered again in the second
// frame.
TEST_F(InputManagerTest, KeyDoesNotStickWhenCoalescingReturnsWithItsReleaseQueued)
{
    input.setCoalescing(false);
    down(A);
    up(A);
    input.setCoalescing(true);
    EXPECT_EQ(dispatch(), "Aa");
    EXPECT_EQ(dispatch(), "");
}

// C is released before its turn, so its press is never offered. The releases queued during the
// dispatch wait for the next frame, where the held D comes first.
TEST_F(InputManagerTest, ListenerMayReleaseQueuedKeys)
{
    onKey = [this](const Key::Event& event) {
        if (event.key == B && event.state == Key::State::Down) {
            for (const Key::Code key : {A, B, C})
                up(key);
        }
    };
    for (const Key::Code key : {A, B, C, D})
        down(key);
    EXPECT_EQ(dispatch(), "ABD");
    EXPECT_EQ(dispatch(), "Dabc");
}

TEST_F(InputManagerTest, HandleToAHeldKeysEventEndsWithTheOffer)
{
    tools::WeakRef<const Key::Event> kept;
    onKey = [&kept](const Key::Event& event) { kept = &event; };
    down(A);
    dispatch();
    EXPECT_FALSE(kept);
}

// The move reaches both listeners although the first consumes it, while the press stops at the
// first. The event without a button is neither offered nor allowed to change the pointer position.
TEST_F(InputManagerTest, PointerEventsComeLastAndOnlyMovesPassAConsumer)
{
    const int owners[2] = {};
    for (const int& owner : owners) {
        input.addPointerListener(&owner, [this, &owner, &owners](const Pointer::Event&) {
            seen += &owner == owners ? '1' : '2';
            return true;
        });
    }
    input.pushPointerEvent({Pointer::Button::Pointer, Pointer::State::Moved, 1, 2});
    input.pushPointerEvent({Pointer::Button::Left, Pointer::State::Down, 3, 4});
    input.pushPointerEvent({Pointer::Button::None, Pointer::State::Down, 5, 6});
    up(A);
    EXPECT_EQ(input.getPointerPosition(), vec2i(3, 4));
    EXPECT_EQ(dispatch(), "a121");
}

// Both callbacks share one owner, so the first removes both while it is running. It reads its mark
// afterwards, a string too long for the usual in-place buffer, so the captures must outlive the
// removal.
TEST_F(InputManagerTest, ListenerMayRemoveItselfAndItsTwin)
{
    for (int twin = 0; twin < 2; ++twin) {
        input.addPointerListener(&seen, [this, mark = std::string(40, '!')](const Pointer::Event&) {
            input.removeListener(&seen);
            seen += mark.front();
            return false;
        });
        input.pushPointerEvent({Pointer::Button::Left, Pointer::State::Down, 0, 0});
    }
    EXPECT_EQ(dispatch(), "!");
}

} // namespace
} // namespace kro::input
