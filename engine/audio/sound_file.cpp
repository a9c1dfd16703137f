/*
 * Finds an audio file on disk and works out its playing time without decoding it. resolve() turns
 * an asset name into the path of an existing regular file, and decodedLength() reads such a file
 * whole and hands the bytes to a WAV or Ogg parser. The helpers keep no state, and failure shows
 * as an empty path or a length of 0.
 */
#include "engine/audio/sound_file.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace eng::audio_file {

namespace {

bool isFile(const std::string& p) {
  struct stat st {};
  return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool endsWith(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// The top byte is widened before its shift; promoted to int, 0x80 or more would reach the sign
// bit.
uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint64_t le64(const unsigned char* p) { return le32(p) | (uint64_t(le32(p + 4)) << 32); }

std::vector<unsigned char> slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Ms wavLength(const std::vector<unsigned char>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return 0;
  uint32_t byteRate = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    uint32_t size = le32(&b[pos + 4]);
    const unsigned char* body = &b[pos + 8];
    if (std::memcmp(&b[pos], "fmt ", 4) == 0 && size >= 16 && pos + 8 + 16 <= b.size()) {
      byteRate = le32(body + 8);
    } else if (std::memcmp(&b[pos], "data", 4) == 0) {
      // The rate comes from the fmt chunk, so a data chunk ahead of it gives 0 instead of a
      // division by zero.
      if (byteRate == 0) return 0;
      uint64_t avail = b.size() - (pos + 8);
      uint64_t bytes = size < avail ? size : avail;  // a truncated file plays what it holds
      return Ms(bytes) * 1000.0 / byteRate;
    }
    // Chunks are padded to even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
    pos += 8 + uint64_t(size) + (size & 1);
  }
  return 0;
}

Ms oggLength(const std::vector<unsigned char>& b) {
  // Sample rate from the Vorbis identification header; length from the last page's granule.
  static const unsigned char kId[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
  uint32_t rate = 0;
  for (size_t i = 0; i + sizeof kId + 9 <= b.size() && i < 512; ++i) {
    if (std::memcmp(&b[i], kId, sizeof kId) == 0) {
      // Four version bytes and one channel byte lie between the id and the rate.
      rate = le32(&b[i + sizeof kId + 5]);
      break;
    }
  }
  if (rate == 0 || b.size() < 27) return 0;
  // Starts at the last offset where a 27-byte page header fits and walks back. Granule 88200 at
  // 44100 Hz gives 2000 ms.
  for (size_t i = b.size() - 27 + 1; i-- > 0;) {
    if (std::memcmp(&b[i], "OggS", 4) == 0) {
      uint64_t granule = le64(&b[i + 6]);
      // All ones marks a page on which no packet ends, so an earlier page is tried.
      if (granule == ~uint64_t(0)) continue;
      return Ms(granule) * 1000.0 / rate;
    }
  }
  return 0;
}

}  // namespace

std::string resolve(const std::string& dir, const std::string& path) {
  if (path.empty()) return {};
  std::string full = (path[0] == '/' || dir.empty()) ? path : dir + "/" + path;
  if (isFile(full)) return full;
  if (endsWith(full, ".mp3")) {
    std::string stem = full.substr(0, full.size() - 4);
    for (const char* ext : {".ogg", ".wav"})
      if (isFile(stem + ext)) return stem + ext;
  }
  return {};
}

Ms decodedLength(const std::string& file) {
  auto b = slurp(file);
  // The leading bytes pick the parser, not the extension; an MP3 or unreadable file gives 0.
  if (b.size() >= 4 && std::memcmp(b.data(), "RIFF", 4) == 0) return wavLength(b);
  if (b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0) return oggLength(b);
  return 0;
}

}  // namespace eng::audio_file
