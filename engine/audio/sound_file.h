#pragma once
// File helpers shared by the audio backends.
#include <string>

#include "engine/core/types.h"

namespace eng::audio_file {

// `path` under `dir` (unless absolute). A missing ".mp3" is replaced by an existing ".ogg" or
// ".wav" sibling, since the asset build may encode speech and effects as either.
// Returns "" when nothing exists.
std::string resolve(const std::string& dir, const std::string& path);

// Playing time of a PCM WAV or an Ogg Vorbis file read from its headers; 0 when unknown.
Ms decodedLength(const std::string& file);

}  // namespace eng::audio_file
