/*
 * Reads the format of a sound held in memory through libsndfile's virtual I/O. The library calls
 * back into the small functions here, which share one MemoryFile as their cursor, and read() turns
 * the SF_INFO filled in by the open into the result. A failure at any step gives a default
 * SoundFileInfo, whose ok is false.
 */
#include "engine/audio/SoundFileInfo.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ve {

namespace {

// The decoder reads from memory, so files behind the file utilities' delegate (enciphered
// resources) decode like plain ones.
struct MemoryFile {
    const uint8_t* bytes;
    sf_count_t size;
    sf_count_t position;
};

sf_count_t memoryLength(void* user) {
    return static_cast<MemoryFile*>(user)->size;
}

// The end itself is a valid target, so 0 to size inclusive; a seek outside that leaves the
// position alone and returns -1.
sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = file->position;
    if (whence == SEEK_END) base = file->size;
    const sf_count_t target = base + offset;
    if (target < 0 || target > file->size) return -1;
    file->position = target;
    return target;
}

sf_count_t memoryRead(void* destination, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t available = std::max<sf_count_t>(0, file->size - file->position);
    const sf_count_t n = std::min(count, available);
    if (n > 0) std::memcpy(destination, file->bytes + file->position, static_cast<size_t>(n));
    file->position += n;
    return n;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t memoryTell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

} // namespace

SoundFileInfo SoundFileInfo::read(const uint8_t* bytes, size_t size) {
    SoundFileInfo info;
    if (bytes == nullptr || size == 0) return info;
    // Borrows the bytes and lives on the stack, so the handle that points to it is closed before
    // returning.
    MemoryFile file{bytes, static_cast<sf_count_t>(size), 0};
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    SF_INFO sf{};
    SNDFILE* handle = sf_open_virtual(&io, SFM_READ, &sf, &file);
    if (handle == nullptr) return info;
    sf_close(handle);
    // Some decoders report an unknown length as a huge count; such a file is not usable.
    if (sf.samplerate <= 0 || sf.channels <= 0 || sf.frames < 0 || sf.frames == SF_COUNT_MAX) return info;
    info.ok = true;
    info.sampleRate = sf.samplerate;
    info.channels = sf.channels;
    info.frames = sf.frames;
    // The cast comes first so the fraction survives: 66150 frames at 44100 Hz give 1.5 s.
    info.duration = static_cast<double>(sf.frames) / sf.samplerate;
    return info;
}

} // namespace ve
