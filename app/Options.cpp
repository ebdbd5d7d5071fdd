/*
 * Reads the command line in one left-to-right pass, then checks option combinations once all are
 * in, so their order does not matter. The first problem ends parsing with false and a message in
 * error, while out keeps what was read before it. A repeated option overwrites its earlier value,
 * and --help does not stop the pass, so a bad option after it still fails.
 */
#include "app/Options.h"

#include <charconv>
#include <string_view>

namespace app {

const char* Usage() {
  return "usage: giants [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR] "
         "[--resources DIR] [--scene NAME] [--autoplay N [--start-level L]]\n"
         "  --scene NAME   loads that scene alone instead of booting the game (to look at a level)\n"
         "  --autoplay N   a scripted player wins N levels, one line each, then quits (exit 1 when\n"
         "                 a level cannot be won); --start-level L starts it at level L\n";
}

bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Advances i past the value, so the loop does not read it as an option. The next argument is
    // taken whatever it looks like: "--scene --headless" names a scene "--headless".
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--frames") {
      if (!value(text)) return false;
      auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out.frames);
      // The end-pointer test rejects trailing characters: "12x" parses as 12 but stops at the x.
      // Zero passes here, unlike below.
      if (ec != std::errc() || p != text.data() + text.size() || out.frames < 0) {
        error = "--frames needs a non-negative number";
        return false;
      }
    } else if (arg == "--autoplay" || arg == "--start-level") {
      if (!value(text)) return false;
      int& into = arg == "--autoplay" ? out.autoplay : out.startLevel;
      auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), into);
      if (ec != std::errc() || p != text.data() + text.size() || into < 1) {
        error = std::string(arg) + " needs a positive number";
        return false;
      }
    } else if (arg == "--data-dir") {
      if (!value(out.dataDir)) return false;
    } else if (arg == "--resources") {
      if (!value(out.resources)) return false;
    } else if (arg == "--scene") {
      if (!value(out.scene)) return false;
    } else if (arg == "--screenshot") {
      if (!value(out.screenshot)) return false;
    } else {
      error = "unknown option " + std::string(arg);
      return false;
    }
  }
  // Given values are at least 1, so 0 here means the option was absent.
  if (out.startLevel > 0 && out.autoplay == 0) {
    error = "--start-level is the scripted player's: it needs --autoplay N";
    return false;
  }
  if (out.autoplay > 0 && !out.scene.empty()) {
    error = "--autoplay plays the booted game, not a scene loaded alone";
    return false;
  }
  if (!out.screenshot.empty()) {
    if (out.headless) {
      error = "--screenshot needs the window: headless runs draw nothing";
      return false;
    }
    if (out.frames < 1) {
      error = "--screenshot needs --frames N (N >= 1): the picture is of frame N";
      return false;
    }
  }
  return true;
}

}  // namespace app
