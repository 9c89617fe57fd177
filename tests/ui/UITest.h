#pragma once

#include "tests/script/support/ScriptHost.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/support/UIWorld.h"

namespace kro::ui {

using Texts = std::vector<std::string>;

class UITest : public testing::Test {
protected:
    explicit UITest(std::chrono::milliseconds hangTimeout = test::UIWorld::kPatientTimeout) : m_world(hangTimeout) {}

    /// Makes the script instance "host@1", which scripts know as `::host`.
    void createHost(const std::string& members)
    {
        m_world.write("host.nut", "host <- {" + members + "}");
        test::runScript(R"(::host <- new("host"))");
    }

    /// Loads the page and connects `::screen` to it.
    void connect(const std::string& body = {})
    {
        m_world.load(body);
        test::runScript(R"(::screen <- UI.connect("Main", null))");
    }

    test::LogCapture m_log;
    test::UIWorld m_world;
};

} // namespace kro::ui
