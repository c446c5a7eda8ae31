#pragma once

#include <QImage>

#include <cstdint>
#include <span>
#include <string>

// An icon or cursor file holds the same picture at several sizes. These read
// the one nearest the size asked for, brought to that size, as the system
// draws icons at their default size: as an icon first, else as a cursor,
// with the format forced. Null when the bytes are neither.
QImage ReadIconFile(const std::string& path, int size);
QImage ReadIconBytes(std::span<const std::uint8_t> bytes, int size);
