#pragma once

#include "engine/resource/IResource.h"

namespace kro::scene {

/// A ".brush" file. Loading it hands its brushes to the scene manager, where they stay when it is unloaded.
///
/// A sheet that cannot be read is a critical error.
class BrushResource final : public resource::IResource {
public:
    explicit BrushResource(std::string name) : IResource(std::move(name)) {}

    [[nodiscard]] resource::ResourceFlags getFlags() const override { return {}; }
    resource::ResourceState load() override;
    void unload() override {}
};

} // namespace kro::scene
