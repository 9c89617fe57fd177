#pragma once

#include <exception>
#include <string>
#include <utility>

namespace kro::tools {

/// The base of everything the engine throws. The tag is the log category of the thrower.
class Exception : public std::exception {
public:
    Exception(std::string tag, std::string message) : m_tag(std::move(tag)), m_message(std::move(message)) {}

    [[nodiscard]] const std::string& getTag() const { return m_tag; }
    [[nodiscard]] const std::string& getMessage() const { return m_message; }
    [[nodiscard]] const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_tag;
    std::string m_message;
};

} // namespace kro::tools
