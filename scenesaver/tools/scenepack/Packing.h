#pragma once

#include "scene/Scene.h"

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

std::optional<Bytes> ReadFile(const std::string& path);

// Writes through a temporary file beside the target, so that a failed write
// leaves no half file and a running saver keeps its old file.
bool WriteOutput(const std::string& path, const Bytes& bytes, mode_t mode, std::string& error);

// The bare player next to this program.
std::string DefaultPlayer();

// Writes a packed saver to path, as WriteOutput writes: the player's image
// (a player that carries a scene already is cut back to it) with the scene
// block of the items appended, and the player's permissions; with raw, the
// bare block with mode 0644. The block streams to the file, so the photos
// of a saver are never all in memory at once. The saver's size goes to
// written. Each large embedded file, once in the saver, goes to readDone,
// which may let the memory it was read from go.
using ReadDone = std::function<void(std::span<const std::uint8_t>)>;
bool WriteSaver(const std::string& path, const CScene::ItemList& items, std::uint32_t reserved,
                std::string playerPath, bool raw, std::string& error,
                std::uint64_t* written = nullptr, const ReadDone& readDone = {});
// The same for the scene of a manifest.
bool WriteManifestSaver(const std::string& manifestPath, const std::string& path,
                        std::string playerPath, bool raw, std::string& error);

// A file that scenepack built: a player with a readable scene behind it.
bool HoldsScene(const std::string& path, std::string& why);
// Whether a saver may be written to the path: nothing is there, or a saver
// made by scenepack, or force says to replace whatever is. False with why.
bool MayReplace(const std::string& path, bool force, std::string& why);
