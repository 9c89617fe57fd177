/*
 * Checks what an entity takes over from its parent, who owns it, and when its depth comes from y.
 * Entities are made by Probe::at, whose second argument is the depth, and shownCount tells how
 * often rendering reached one.
 */
#include "engine/render/RenderQueue.h"
#include "engine/scene/layer/QuadTreeEntityLayer.h"
#include "tests/scene/support/Probe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace kro;
using namespace kro::scene;
using entity::EntityFlag;
using test::Probe;

TEST(EntityTest, ChildrenFollowTheirParentAsFarAsTheFlagsSay)
{
    const auto parent = Probe::at({100, 50}, 7);
    parent->setRotation(350);
    parent->setLevel(2);
    const auto child = Probe::at({10, -5}, 1);
    child->setRotation(20);
    child->setLevel(1);
    parent->addChild(child);
    const auto describe = [&] {
        return std::tuple(child->getWorldPosition(), child->getWorldRotation(), child->getDepth(), child->getLevel());
    };

    // Position, depth and level add up, and rotation wraps: 350 + 20 = 370 becomes 10. The
    // parent's rotation does not swing the child's offset around.
    EXPECT_EQ(describe(), std::tuple(vec2f(110, 45), 10, 8, 3));
    for (const EntityFlag flag : {EntityFlag::RelativePosition, EntityFlag::RelativeDepth, EntityFlag::RelativeLevel})
        child->setFlag(flag, false);
    EXPECT_EQ(describe(), std::tuple(vec2f(10, -5), 20, 1, 1));

    render::RenderQueue queue;
    parent->renderRecursive(queue);
    parent->setFlag(EntityFlag::Rendered, false);
    parent->renderRecursive(queue);
    parent->setFlag(EntityFlag::Rendered);
    parent->setFlag(EntityFlag::RendersChildren, false);
    parent->renderRecursive(queue);
    // Three passes: with both flags set both are shown, without Rendered neither is, without
    // RendersChildren the parent alone.
    EXPECT_EQ(parent->shownCount, 2);
    EXPECT_EQ(child->shownCount, 1);
}

TEST(EntityTest, AChildHasOneOwnerAndIsNeverItsOwnAncestor)
{
    const auto layer = tools::makeIntrusive<layer::QuadTreeEntityLayer>(Rect{}, 1);
    const auto child = Probe::at({});
    const auto first = Probe::at({});
    auto second = Probe::at({});
    layer->add(child);
    first->addChild(child);
    second->addChild(child);
    // Either call would close a loop of ancestors, so both must change nothing.
    child->addChild(second);
    child->addChild(child);

    EXPECT_EQ(child->getLayer(), nullptr);
    EXPECT_TRUE(first->getChildren().empty());
    EXPECT_TRUE(child->getChildren().empty());
    second.reset();
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST(EntityTest, DepthFollowsYOnlyWhenThePositionIsSet)
{
    const auto probe = Probe::at({});
    probe->setFlag(EntityFlag::DepthFollowsY);
    // Fractions are cut towards zero, NaN gives 0 and too large a y stops at the integer limit.
    // The last pair leaves the depth at -7, which the check after move() relies on.
    for (const auto& [y, depth] : {std::pair(7.9F, 7), {NAN, 0}, {1e30F, INT32_MAX}, {-7.9F, -7}}) {
        probe->setPosition({3, y});
        EXPECT_EQ(probe->getDepth(), depth);
    }
    probe->move({0, 100});
    EXPECT_EQ(probe->getDepth(), -7);

    probe->rotate(400);
    EXPECT_EQ(probe->getRotation(), 40);
    probe->rotate(-60);
    EXPECT_EQ(probe->getRotation(), 340);
}

} // namespace
