#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The one sound-file layout the game reads and the sound tool writes: a
// 44-byte RIFF/WAVE header (a 16-byte PCM "fmt " chunk, then the "data"
// chunk) and 16-bit little-endian mono samples at 22,050 Hz. A world's sound
// files come from anyone, so the game accepts nothing else and checks the
// header before the mixer sees a byte.
namespace soundfile {

inline constexpr int sampleRate = 22050;
inline constexpr int headerSize = 44;
// The longest sound a world may hold: the theme's ten seconds with room.
inline constexpr int maxSeconds = 12;
inline constexpr std::size_t maxSamples = static_cast<std::size_t>(sampleRate) * maxSeconds;
inline constexpr std::size_t maxFileSize = headerSize + 2 * maxSamples;

// The whole file for these samples.
std::string write(const std::vector<std::int16_t>& samples);

// Why these bytes are not a sound the game plays, or "" when they are.
std::string problem(const unsigned char* bytes, std::size_t size);

// The samples of a file that has no problem.
std::vector<std::int16_t> samples(const unsigned char* bytes, std::size_t size);

}  // namespace soundfile
