#pragma once

namespace kro::sound::impl {

/// Teaches the audio library AIFF, and the kinds of WAV beyond plain PCM. Call it before any thread opens a sound.
void registerSndFileReader();

} // namespace kro::sound::impl
