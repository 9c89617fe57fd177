/*
 * Builds a tree of states that write every callback into one string, so each comparison fixes both
 * which callbacks run and in what order. Actions keyed by a note let a test change the tree from
 * inside that callback. `during` and `update` clear the string first and return just what their
 * own call produced.
 */
#include "engine/input/InputManager.h"
#include "engine/state/StateManager.h"
#include "engine/tools/String.h"

#include <gtest/gtest.h>

#include <map>

namespace kro::state {
namespace {

/// Notes every callback as "name.event", and runs the action that the test has set for that note, once.
struct StateTest : testing::Test {
    struct Probe final : IState {
        Probe(StateTest& owner, std::string name) : IState(std::move(name)), test(owner) {}

        // Returns whether an action was set for this note. The key and mouse callbacks pass that
        // on as "handled", so even an empty action stops the input there.
        bool note(std::string_view event, const IState* other = nullptr)
        {
            const std::string entry = tools::concat(getName(), '.', event, other ? other->getName() : "");
            test.notes += (test.notes.empty() ? "" : " ") + entry;
            // The action leaves the map before it runs, so it can cause the same note again
            // without repeating itself, and can set new actions.
            const auto action = test.actions.extract(entry);
            if (action)
                action.mapped()();
            return !action.empty();
        }

        void onInit() override { note("init"); }
        void onFinish() override { note("finish"); }
        void onHide() override { note("hide"); }
        void onShow() override { note("show"); }
        void onFront() override { note("front"); }
        void onBack() override { note("back"); }
        void onChildrenChanged() override { note("changed"); }
        void onChildAdded(IState& child) override { note("child+", &child); }
        void onChildRemoved(IState& child) override { note("child-", &child); }
        void onSiblingAdded(IState& sibling) override { note("+", &sibling); }
        void onSiblingRemoved(IState& sibling) override { note("-", &sibling); }
        void onSiblingSentMessage(IState& sender, std::string_view text) override { note(text, &sender); }
        void onUpdate() override { note("update"); }
        void onRender() override { note("render"); }
        bool onKeyInput(const input::Key::Event&) override { return note("key"); }
        bool onMouseInput(const input::Pointer::Event&) override { return note("mouse"); }
        void onContextLost() override { note("lost"); }

        StateTest& test;
    };

    IState* add(IState& parent, const std::string& name) { return parent.addChild(new Probe(*this, name)).get(); }

    IState* addShown(IState& parent, const std::string& name)
    {
        IState* state = add(parent, name);
        state->show();
        return state;
    }

    std::string during(const std::function<void()>& action)
    {
        notes.clear();
        action();
        return notes;
    }

    std::string update()
    {
        return during([this] { root.update(); });
    }

    std::string notes;
    std::map<std::string, std::function<void()>> actions;
    input::InputManager input;
    StateManager manager;
    // Setting the root already notes "R.init", so `notes`, `actions` and `manager` must be
    // declared above it.
    IState& root = *manager.setRoot(new Probe(*this, "R"));
};

TEST_F(StateTest, ChildIsAttachedAtOnceUnlessItsParentWalksItsChildren)
{
    EXPECT_EQ(notes, "R.init");
    addShown(root, "a");
    root.show();
    actions["R.update"] = [this] { add(root, "b"); };
    actions["a.update"] = [this] { addShown(root, "c"); };
    // Root's own update comes before the walk over its children, so b is attached at once. c is
    // added during the walk and waits: it can be found but has no parent yet. b gets no update
    // because it is not shown.
    EXPECT_EQ(update(), "R.update a.+b R.changed R.child+b b.init a.update");
    EXPECT_EQ(root.findState("c")->getParent(), nullptr);
    // A delayed child is announced before "changed", an immediate one after it. c was shown while
    // waiting, so its show follows its init.
    EXPECT_EQ(update(), "R.update a.+c b.+c R.child+c R.changed a.update c.init c.show c.update");
}

TEST_F(StateTest, ShowAndHideWaitForInitialisation)
{
    actions["a.init"] = [this] { root.findState("a")->show(); };
    actions["b.init"] = [this] {
        root.findState("b")->show();
        root.findState("b")->hide();
    };
    IState* a = add(root, "a");
    IState* b = add(root, "b");
    // Calls made inside init are noted only at the next update, and the last one wins: b was shown
    // and then hidden, so just the hide appears.
    EXPECT_EQ(update(), "a.show a.update b.hide");
    EXPECT_EQ(during([a] { a->show(); }), "");
    // Hiding a hidden state is noted again, while showing a shown one is not.
    EXPECT_EQ(during([b] { b->hide(); }), "b.hide");
}

TEST_F(StateTest, FinishedChildIsRemovedAndTakesItsSubtreeAlong)
{
    IState* a = addShown(root, "a");
    add(*add(*a, "x"), "y");
    add(root, "b");
    actions["a.update"] = [a] { a->finish(); };
    // Siblings hear of the removal first, then the parent, then the state itself, and after it the
    // subtree from the top down.
    EXPECT_EQ(update(), "a.update b.-a R.child-a a.finish x.hide x.finish y.hide y.finish");
    EXPECT_TRUE(root.isActive());
    root.finish();
    // Finishing the root removes its remaining children and leaves it inactive, but it does not
    // count as finished.
    EXPECT_EQ(update(), "R.child-b b.finish");
    EXPECT_FALSE(root.isActive());
    EXPECT_FALSE(root.isFinished());
}

TEST_F(StateTest, OneChildMovesPerUpdate)
{
    add(root, "a")->toFront();
    add(root, "b");
    IState* c = add(root, "c");
    c->toFront();
    // Replaces the earlier request of c, so c only ever moves to the back, one update after a has
    // moved to the front.
    c->toBack();
    EXPECT_EQ(update(), "a.front");
    EXPECT_EQ(update(), "c.back");
    // From the front the children now stand a, b, c. The lost context is told in that order,
    // messages travel from the back and skip their sender.
    EXPECT_EQ(during([this] { root.notifyContextLost(); }), "R.lost a.lost b.lost c.lost");
    EXPECT_EQ(during([&] { root.sendMessageToSiblings(c, "hello "); }), "b.hello c a.hello c");
}

TEST_F(StateTest, RenderingGoesBackToFrontAndInputFrontToBack)
{
    root.show();
    addShown(root, "a");
    addShown(*add(root, "hidden"), "b");
    // A finished state is still drawn until it is removed, but gets no input any more.
    addShown(root, "c")->finish();
    // "hidden" is not drawn itself, yet its shown child b is.
    EXPECT_EQ(during([this] { manager.render(); }), "R.render a.render b.render c.render");

    actions["a.mouse"] = [] {};
    input.pushKeyEvent(input::Key::Event(U'x'));
    input.pushKeyEvent({input::Key::Code::X, input::Key::State::Up});
    input.pushPointerEvent({input::Pointer::Button::Left, input::Pointer::State::Down, 0, 0});
    // Two key events are pushed, but just one round of key notes is expected. Nobody handles the
    // key, so it reaches the root; a handles the mouse, so R does not see it.
    EXPECT_EQ(during([this] { input.dispatch(); }), "b.key a.key R.key b.mouse a.mouse");
}

TEST_F(StateTest, WalksSurviveCallbacksThatGrowTheList)
{
    // Forty additions make the child list grow a good deal while it is being walked, so a walk
    // must not rely on the list staying where it was.
    const auto addMany = [this] {
        for (int child = 0; child < 40; ++child)
            add(root, "new");
    };
    addShown(root, "a");
    addShown(root, "b");
    actions["a.render"] = addMany;
    // The new children are initialised at once but not drawn, as they are not shown, and the walk
    // still reaches b.
    EXPECT_TRUE(during([this] { manager.render(); }).ends_with("new.init b.render"));

    actions["a.hide"] = addMany;
    const std::string end = during([this] { manager.setRoot(nullptr); });
    // Children added during the teardown are hidden and finished after the existing ones, and are
    // never initialised.
    EXPECT_TRUE(end.starts_with("R.hide R.finish a.hide a.finish b.hide b.finish new.hide"));
    EXPECT_EQ(end.find("init"), std::string::npos);
}

} // namespace
} // namespace kro::state
