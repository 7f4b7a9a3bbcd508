#pragma once
// What the bundle's writer and reader share.

#include <QtGlobal>

namespace support {

// Size of the pieces that go through the compressor.
inline constexpr qsizetype kBundlePiece = 256 * 1024;
// The largest size the 4-byte fields can carry.
inline constexpr qint64 kBundleMaxFileSize = 0xFFFFFFFFLL;

} // namespace support
