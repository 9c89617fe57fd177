/*
 * Declares the questions that the engine can ask about the game's build, plus a random seed that
 * can be stored and read back.
 */
#pragma once

#include <cstdint>
#include <string>

namespace kro {

/// What the game tells the engine about its build and this run.
class IGameInfo {
public:
    // The platform owns the object through a pointer to this base, so deleting it must reach the
    // derived destructor.
    virtual ~IGameInfo() = default;

    [[nodiscard]] virtual std::string getCompany() const = 0;
    [[nodiscard]] virtual std::string getProductName() const = 0;
    [[nodiscard]] virtual std::string getVersionNumber() const = 0;
    [[nodiscard]] virtual std::string getVersionName() const = 0;
    [[nodiscard]] virtual std::string getBuildName() const = 0;
    [[nodiscard]] virtual std::string getBuildDate() const = 0;
    [[nodiscard]] virtual std::string getRevisionNumber() const = 0;

    virtual void setRandomSeed(std::int32_t seed) = 0;
    [[nodiscard]] virtual std::int32_t getRandomSeed() const = 0;
};

} // namespace kro
