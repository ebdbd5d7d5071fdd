/*
 * Chooses a font by walking fixed path lists in order and taking the first file that opens and
 * holds at least one byte. Find exhausts the CJK list before the fallbacks, and the flag in its
 * result records which list matched. The contents are not parsed, so a chosen file can still fail
 * when it is opened as a font.
 */
#include "engine/platform/sdl/FontLocator.h"

#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool Readable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // An empty file opens without error; peeking at the first byte is what rules it out.
  return in.good() && in.peek() != std::ifstream::traits_type::eof();
}

}  // namespace

const std::vector<std::string>& FontLocator::CjkCandidates() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid. The
  // order is the order of preference.
  static const std::vector<std::string> paths = {
      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
      "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
      "/usr/share/fonts/truetype/arphic/uming.ttc",
  };
  return paths;
}

const std::vector<std::string>& FontLocator::FallbackCandidates() {
  static const std::vector<std::string> paths = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
      "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
  };
  return paths;
}

FontChoice FontLocator::Find(const std::vector<std::string>& cjk,
                             const std::vector<std::string>& fallback) {
  for (const std::string& p : cjk)
    if (Readable(p)) {
      Log::Info("FontLocator: texts use " + p);
      return {p, true};
    }
  for (const std::string& p : fallback)
    if (Readable(p)) {
      Log::Warning("FontLocator: no Chinese-capable font installed (fonts-wqy-microhei), "
                   "Chinese texts show as boxes; using " + p);
      return {p, false};
    }
  Log::Error("FontLocator: no font installed, texts are not drawn");
  // The empty path is the signal TtfFontCache::At checks before it tries to open a face.
  return {};
}

}  // namespace engine
