/*
 * Tells the engine which game and build is running, from fixed text and the build stamp, and keeps
 * the random seed, the one value that this class stores.
 */
#pragma once

#include "engine/platform/IGameInfo.h"
#include "game/BuildStamp.h"

namespace game {

class GameInfo final : public kro::IGameInfo {
public:
    [[nodiscard]] std::string getCompany() const override { return "Vellmar Studios"; }
    [[nodiscard]] std::string getProductName() const override { return "Korvath"; }
    [[nodiscard]] std::string getVersionNumber() const override { return kBuildStamp.versionNumber; }
    [[nodiscard]] std::string getVersionName() const override { return "First Light"; }
    // A version number of "1.2" gives "1.2 First Light".
    [[nodiscard]] std::string getBuildName() const override { return getVersionNumber() + ' ' + getVersionName(); }
    [[nodiscard]] std::string getBuildDate() const override { return kBuildStamp.date; }
    [[nodiscard]] std::string getRevisionNumber() const override { return kBuildStamp.revision; }

    void setRandomSeed(std::int32_t seed) override { m_randomSeed = seed; }
    [[nodiscard]] std::int32_t getRandomSeed() const override { return m_randomSeed; }

private:
    // Reads as 0 until a seed is set; setting it here starts no generator.
    std::int32_t m_randomSeed = 0;
};

} // namespace game
