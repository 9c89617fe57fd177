#pragma once

namespace kro::script {

class ScriptBridge;

/// An object that is tied to a script instance.
class IScriptBridgeListener {
public:
    virtual ~IScriptBridgeListener() = default;

    /// The instance has just been made: the time to bind functions and look up callbacks.
    virtual void onScriptLoaded(ScriptBridge& /*bridge*/) {}
    /// The bridge was given a script and has no instance.
    virtual void onScriptFailed(ScriptBridge& /*bridge*/) {}
    /// The instance and the script are about to be released.
    virtual void onScriptUnloaded(ScriptBridge& /*bridge*/) {}
};

} // namespace kro::script
