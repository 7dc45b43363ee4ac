/*
 * Writes, checks and reads a single WAV layout, byte by byte, so the machine's own byte order does
 * not matter. header defines that layout for both directions: write puts it before the samples,
 * and problem rebuilds it to compare with the file's. samples checks nothing itself, so problem
 * must have accepted the bytes first.
 */
#include "world/SoundFile.h"

#include <cstring>

namespace soundfile {

namespace {

void putU16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
}

void putU32(std::string& out, std::uint32_t value) {
    putU16(out, value & 0xffff);
    putU16(out, value >> 16);
}

std::uint32_t readU16(const unsigned char* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8;
}

std::uint32_t readU32(const unsigned char* at) {
    return readU16(at) | readU16(at + 2) << 16;
}

// The header that goes before this many bytes of samples.
std::string header(std::uint32_t dataBytes) {
    std::string out;
    out += "RIFF";
    // A RIFF size leaves out the 8 bytes of its own tag and size field: two samples, 4 bytes, give
    // 44 - 8 + 4 = 40.
    putU32(out, headerSize - 8 + dataBytes);
    out += "WAVEfmt ";
    putU32(out, 16);          // the PCM format chunk's size
    putU16(out, 1);           // PCM
    putU16(out, 1);           // mono
    putU32(out, sampleRate);  // samples a second
    putU32(out, sampleRate * 2);
    putU16(out, 2);   // bytes per sample frame
    putU16(out, 16);  // bits per sample
    out += "data";
    putU32(out, dataBytes);
    return out;
}

}  // namespace

std::string write(const std::vector<std::int16_t>& samples) {
    std::string out = header(static_cast<std::uint32_t>(samples.size() * 2));
    for (std::int16_t sample : samples) {
        // Going through the unsigned type keeps the two's complement bits: -2 becomes 0xFFFE,
        // written as FE FF.
        putU16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

std::string problem(const unsigned char* bytes, std::size_t size) {
    // This has to come before the reads below, which reach up to byte 43.
    if (size < headerSize) {
        return "shorter than a sound file's header";
    }
    if (size > maxFileSize) {
        return "longer than " + std::to_string(maxSeconds) + " seconds";
    }
    const std::uint32_t dataBytes = readU32(bytes + 40);
    if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        return "not a WAV file";
    }
    // Every other field must be the one the sound tool writes.
    if (std::memcmp(bytes, header(dataBytes).data(), headerSize) != 0) {
        return "not 16-bit mono PCM at 22050 Hz with the data right after the format";
    }
    if (dataBytes == 0 || dataBytes % 2 != 0 || dataBytes != size - headerSize) {
        return "its samples do not fill the file as its header says";
    }
    return "";
}

std::vector<std::int16_t> samples(const unsigned char* bytes, std::size_t size) {
    std::vector<std::int16_t> out;
    for (std::size_t at = headerSize; at + 1 < size; at += 2) {
        out.push_back(static_cast<std::int16_t>(readU16(bytes + at)));
    }
    return out;
}

}  // namespace soundfile
