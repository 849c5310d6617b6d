// Start-up pieces without a window: the start-up language, "--debug", the logger's filter and
// the display scale from X resources.
#include "native/src/startup.h"
#include "native/src/display_scale.h"
#include "native/tests/log_capture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using app::Language;

// Only "en" or "fr", in any letter case, alone or followed by "_" or "-" and a region, choose
// English or French; everything else falls back to Japanese, including other languages, "eng", a
// leading separator, a "." suffix, bytes outside ASCII and the empty code.
TEST(StartupLanguage, FromTheLanguageCode) {
  struct Case {
    const char* code;
    Language language;
  };
  const std::vector<Case> cases = {
      {"en", Language::English},         {"en_US", Language::English},     {"EN-gb", Language::English},
      {"En", Language::English},         {"fr", Language::French},         {"fr-CA", Language::French},
      {"FR_fr", Language::French},       {"de", Language::Japanese},       {"ja_JP", Language::Japanese},
      {"ja", Language::Japanese},        {"eng", Language::Japanese},      {"", Language::Japanese},
      {"_en", Language::Japanese},       {"en.UTF-8", Language::Japanese}, {"e\xffn", Language::Japanese},
      {"\xc3\xa9n", Language::Japanese},
  };
  // The code is printed in quotes so that the empty case is visible in a failure.
  for (const Case& c : cases) EXPECT_EQ(host::language_from_code(c.code), c.language) << '"' << c.code << '"';
}

TEST(StartupLanguage, OnlyTheFirstPreferredLocaleCounts) {
  // Each list ends with an all-null entry, as SDL's preferred-locale list does; only the first
  // entry is read, so German ahead of English gives Japanese, and an empty list or a null pointer
  // gives Japanese too.
  const SDL_Locale de_then_en[] = {{"de", "DE"}, {"en", nullptr}, {nullptr, nullptr}};
  const SDL_Locale fr_then_en[] = {{"fr", "CA"}, {"en", "US"}, {nullptr, nullptr}};
  const SDL_Locale en_only[] = {{"en", nullptr}, {nullptr, nullptr}};
  const SDL_Locale empty[] = {{nullptr, nullptr}};
  EXPECT_EQ(host::language_from_locales(de_then_en), Language::Japanese);
  EXPECT_EQ(host::language_from_locales(fr_then_en), Language::French);
  EXPECT_EQ(host::language_from_locales(en_only), Language::English);
  EXPECT_EQ(host::language_from_locales(empty), Language::Japanese);
  EXPECT_EQ(host::language_from_locales(nullptr), Language::Japanese);
}

// SDL's own answer, steered through its preferred-locales hint.
TEST(StartupLanguage, FromSdlsPreferredLocales) {
  struct Case {
    const char* locales;
    Language language;
  };
  // Each case sets SDL's hint variable to a comma-separated list before asking, so the checks pass
  // only if each call reads the preferences afresh; the first entry decides, as with the lists
  // above.
  for (const Case c :
       {Case{"fr_CA,en_US", Language::French}, Case{"de,en", Language::Japanese}, Case{"en_GB", Language::English}}) {
    // ASSERT, so that a failed setenv stops the test rather than checking the previous case's
    // hint.
    ASSERT_EQ(setenv("SDL_PREFERRED_LOCALES", c.locales, 1), 0);
    EXPECT_EQ(host::language_from_locale(), c.language) << c.locales;
  }
  unsetenv("SDL_PREFERRED_LOCALES");
}

// Only the exact bytes "--debug" count, in any position, the first one included; another letter
// case, "=value", one dash, a trailing space or no dashes leave it off, as does an empty argument
// list.
TEST(DebugFlag, ExactlyDashDashDebugAnywhere) {
  struct Case {
    std::vector<const char*> args;
    bool on;
  };
  const std::vector<Case> cases = {
      {{"maquettery"}, false},
      {{"maquettery", "--debug"}, true},
      {{"maquettery", "x", "--debug", "y"}, true},
      {{"--debug"}, true},  // even where the program path stands
      {{"maquettery", "--DEBUG"}, false},
      {{"maquettery", "--debug=1"}, false},
      {{"maquettery", "-debug"}, false},
      {{"maquettery", "--debug "}, false},
      {{"maquettery", "debug"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const char* a : c.args) joined += std::string(a) + " ";
    EXPECT_EQ(host::debug_flag_from_args(c.args), c.on) << joined;
  }
}

// The main window's place in a display's usable area, in window units: 2160 x 1350 is 1440 x
// 900 points at scale 1.5 on X11.
TEST(MainWindowPlace, EachSideCutToTheUsableAreaAndCentredInIt) {
  struct Case {
    const char* what;
    int width, height;
    host::WindowRect usable, placed;
  };
  // Each side is cut to the area, then centred with the spare room halved downwards: "fits" gives
  // x = (1920 - 1440) / 2 = 240 and y = (1080 - 900) / 2 = 90; "odd room" gives (1441 - 1440) / 2
  // = 0 and (903 - 900) / 2 = 1, so the odd unit lands right and below; a panel at the top adds
  // its offset, 32 + (1048 - 900) / 2 = 106.
  const std::vector<Case> cases = {
      {"fits", 1440, 900, {0, 0, 1920, 1080}, {240, 90, 1440, 900}},
      {"fits exactly", 1920, 1080, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
      {"odd room: the odd unit to the right and below", 1440, 900, {0, 0, 1441, 903}, {0, 1, 1440, 900}},
      {"too wide", 2160, 900, {0, 0, 1920, 1080}, {0, 90, 1920, 900}},
      {"too tall", 1440, 1350, {0, 0, 1920, 1080}, {240, 0, 1440, 1080}},
      {"both", 2160, 1350, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
      {"both, on a smaller screen at scale 1", 1440, 900, {0, 0, 1280, 800}, {0, 0, 1280, 800}},
      {"a panel at the top: fits below it", 1440, 900, {0, 32, 1920, 1048}, {240, 106, 1440, 900}},
      {"a panel at the top: too tall", 2160, 1350, {0, 32, 1920, 1048}, {0, 32, 1920, 1048}},
      {"a panel on the left: too wide", 2160, 900, {64, 0, 1856, 1080}, {64, 90, 1856, 900}},
      {"a second display to the right", 2160, 1350, {1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}},
  };
  for (const Case& c : cases) {
    const host::WindowRect placed = host::fit_window(c.width, c.height, c.usable);
    EXPECT_EQ(placed, c.placed) << c.what << ": got " << placed.x << ", " << placed.y << ", " << placed.width << " x "
                                << placed.height;
    // Wholly inside the usable area.
    EXPECT_GE(placed.x, c.usable.x) << c.what;
    EXPECT_GE(placed.y, c.usable.y) << c.what;
    EXPECT_LE(placed.x + placed.width, c.usable.x + c.usable.width) << c.what;
    EXPECT_LE(placed.y + placed.height, c.usable.y + c.usable.height) << c.what;
  }
}

// The same for a window in a window manager's frame (openbox's stock theme: 1, 1, 20 and 5): the
// framed window is cut and centred, the window inside it at the extents.
TEST(MainWindowPlace, TheFramedWindowIsCutAndCentred) {
  struct Case {
    const char* what;
    int width, height;
    host::FrameExtents frame;
    host::WindowRect usable, placed;
  };
  // The numbers bear out left, right, top, bottom order: for "fits below a panel" the frame is
  // 1442 x 925, placed at x = (1920 - 1442) / 2 = 239 and y = 32 + (1048 - 925) / 2 = 93, so the
  // window inside sits at 239 + 1 = 240 and 93 + 20 = 113.
  const host::FrameExtents OPENBOX{1, 1, 20, 5};
  // Cutting applies to the framed size, so "too tall at 120 dpi" leaves 1048 - 20 - 5 = 1023 for
  // the window; when the frame alone exceeds the area, the frame sits at the area's corner and the
  // window keeps 1 x 1, as in the last case at 0 + 10, 0 + 40.
  const std::vector<Case> cases = {
      {"no frame: as unframed", 1440, 900, {}, {0, 32, 1920, 1048}, {240, 106, 1440, 900}},
      {"fits below a panel", 1440, 900, OPENBOX, {0, 32, 1920, 1048}, {240, 113, 1440, 900}},
      {"too tall at 120 dpi", 1800, 1125, OPENBOX, {0, 32, 1920, 1048}, {60, 52, 1800, 1023}},
      {"both at 144 dpi", 2160, 1350, OPENBOX, {0, 32, 1920, 1048}, {1, 52, 1918, 1023}},
      {"a small screen", 1440, 900, OPENBOX, {0, 0, 1366, 768}, {1, 20, 1364, 743}},
      {"odd room: the odd unit to the right and below", 1440, 900, OPENBOX, {0, 0, 1443, 926}, {1, 20, 1440, 900}},
      {"a frame larger than the area: at least 1 x 1", 1440, 900, {10, 10, 40, 40}, {0, 0, 15, 60}, {10, 40, 1, 1}},
  };
  for (const Case& c : cases) {
    const host::WindowRect placed = host::fit_framed_window(c.width, c.height, c.frame, c.usable);
    EXPECT_EQ(placed, c.placed) << c.what << ": got " << placed.x << ", " << placed.y << ", " << placed.width << " x "
                                << placed.height;
  }
}

// What the installed logger writes for a start-up failure and an info line, by filter and style.
TEST(VideoDrivers, OnlyTheDisplaysTheEnvironmentNamesUnlessSdlVideoDriverAsks) {
  // A driver list as a full SDL reports it, and one with no Wayland driver.
  const std::vector<std::string> sdl = {"x11", "wayland", "KMSDRM", "offscreen", "dummy"};
  const std::vector<std::string> x11_only = {"x11", "offscreen"};
  const std::string none = "no X11 or Wayland display: DISPLAY and WAYLAND_DISPLAY are unset";
  struct Case {
    const char* videodriver;
    const char* display;
    const char* wayland;
    // Points at one of the two lists above, which outlive every case.
    const std::vector<std::string>& drivers;
    std::optional<std::string> hint;
    std::optional<std::string> error;
  };
  // With SDL_VIDEODRIVER unset or empty, the hint names x11 and wayland for DISPLAY and
  // WAYLAND_DISPLAY being set and non-empty, in the order of SDL's list; with it set, nothing is
  // hinted and nothing fails, even with no display or a display of another kind. An error comes
  // only when no display is named or when SDL has no driver for the one that is.
  const std::vector<Case> cases = {
      {nullptr, nullptr, nullptr, sdl, std::nullopt, none},
      {"", "", "", sdl, std::nullopt, none},
      {nullptr, ":0", nullptr, sdl, "x11", std::nullopt},
      {nullptr, nullptr, "wayland-0", sdl, "wayland", std::nullopt},
      {nullptr, ":0", "wayland-0", sdl, "x11,wayland", std::nullopt},  // SDL's own order
      {"offscreen", nullptr, nullptr, sdl, std::nullopt, std::nullopt},
      {"wayland", ":0", nullptr, sdl, std::nullopt, std::nullopt},
      {nullptr, nullptr, "wayland-0", x11_only, std::nullopt,
       "no X11 or Wayland display: this SDL has no video driver for the display named"},
  };
  for (const Case& c : cases) {
    const host::VideoDriverChoice choice = host::choose_video_drivers(c.videodriver, c.display, c.wayland, c.drivers);
    const std::string name = std::string(c.videodriver ? c.videodriver : "-") + " / " + (c.display ? c.display : "-") +
                             " / " + (c.wayland ? c.wayland : "-");
    EXPECT_EQ(choice.hint, c.hint) << name;
    EXPECT_EQ(choice.error, c.error) << name;
  }
}

TEST(DisplayScale, XftDpiOver96FromTheResourceManagerString) {
  struct Case {
    const char* resources;
    float scale;
    const char* ignored;  // the value the warning must name; null: no warning
  };
  // The scale is Xft.dpi over 96, e.g. 144 / 96 = 1.5 and 120 / 96 = 1.25, kept only from 48 to
  // 768 inclusive (0.5 to 8); anything out of that range or not wholly a number, trailing words,
  // hex, nan, inf and an empty value included, gives 1 and a warning, while an unset resource or
  // no text at all gives 1 silently.
  const std::vector<Case> cases = {
      {"Xft.dpi:\t192\n", 2.0f, nullptr},
      {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 1.5f, nullptr},
      {"Xft.dpi: 96", 1.0f, nullptr},
      {"Xft.dpi: 120.0\n", 1.25f, nullptr},
      {"Xft.dpi:\t 192 \t\n", 2.0f, nullptr},  // white space around the number is fine
      {"*dpi: 192\n", 2.0f, nullptr},          // looked up as Xlib does, wildcards included
      {"Xft.dpi: 48\n", 0.5f, nullptr},        // both bounds are scales in use
      {"Xft.dpi: 768\n", 8.0f, nullptr},
      {"Xft.dpi: 47\n", 1.0f, "47"},
      {"Xft.dpi: 47.99\n", 1.0f, "47.99"},
      {"Xft.dpi: 769\n", 1.0f, "769"},
      {"Xft.dpi: 1\n", 1.0f, "1"},
      {"Xft.dpi: 10000\n", 1.0f, "10000"},
      {"Xft.dpi: 0\n", 1.0f, "0"},
      {"Xft.dpi: -96\n", 1.0f, "-96"},
      {"Xft.dpi: -192\n", 1.0f, "-192"},
      {"Xft.dpi: abc\n", 1.0f, "abc"},
      {"Xft.dpi: many\n", 1.0f, "many"},
      {"Xft.dpi: 96abc\n", 1.0f, "96abc"},
      {"Xft.dpi: 96 dpi\n", 1.0f, "96 dpi"},
      {"Xft.dpi: 0x60\n", 1.0f, "0x60"},
      {"Xft.dpi: nan\n", 1.0f, "nan"},
      {"Xft.dpi: inf\n", 1.0f, "inf"},
      {"Xft.dpi:\n", 1.0f, ""},
      {"Xft.antialias: 1\n", 1.0f, nullptr},  // unset
      {"", 1.0f, nullptr},
      {nullptr, 1.0f, nullptr},
  };
  for (const Case& c : cases) {
    const host::ResourceScale got = host::scale_from_resources(c.resources);
    const std::string label = c.resources ? c.resources : "(none)";
    EXPECT_EQ(got.scale, c.scale) << label;
    // ASSERT, so that the warning is not read below when it is missing.
    ASSERT_EQ(got.warning.has_value(), c.ignored != nullptr) << label << ": " << got.warning.value_or("");
    if (c.ignored) {
      // The warning must quote the ignored value right after the resource name.
      EXPECT_NE(got.warning->find(std::string("Xft.dpi \"") + c.ignored + "\""), std::string::npos)
          << label << ": " << *got.warning;
    }
  }
}

// The scale remembered for every event and frame goes by the resource text, not by where it
// lies: a connection's memory, once closed, goes to the next connection with its own text, and
// one desktop read through two connections (the one before the window, then SDL's) is one text.
TEST(DisplayScale, RememberedByTheTextsContentAndWarnedOnce) {
  const LogCapture log;
  // One buffer rewritten in place keeps every text at the same address, so results that follow the
  // new content show the memory is not keyed by the pointer.
  char text[32];
  const auto at_same_address = [&](const char* resources) {
    std::snprintf(text, sizeof text, "%s", resources);
    return host::scale_from_resource_text(text);
  };
  EXPECT_EQ(at_same_address("Xft.dpi: 192\n"), 2.0f);
  EXPECT_EQ(at_same_address("Xft.dpi: 144\n"), 1.5f);
  EXPECT_EQ(at_same_address("Xft.dpi: 10000\n"), 1.0f);
  // The same text at a different address: the three rounds below, through both copies, must warn
  // no more than the first read of "10000" did.
  const std::string copy = text;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(host::scale_from_resource_text(copy.c_str()), 1.0f);
    EXPECT_EQ(host::scale_from_resource_text(text), 1.0f);
  }
  EXPECT_EQ(log.count("\"10000\""), 1u) << log.joined();
  // After the other text, the buffer's return to 192 is read anew.
  EXPECT_EQ(at_same_address("Xft.dpi: 192\n"), 2.0f);
  EXPECT_EQ(host::scale_from_resource_text(nullptr), 1.0f);
  // One warning line in all: null resources give 1 without one.
  EXPECT_EQ(log.lines().size(), 1u) << log.joined();
}

TEST(Logger, FilterAndStyleFromTheEnvironment) {
  struct Case {
    const char* filter;  // null: unset
    const char* style;
    bool error_shown;
    bool info_shown;
    bool coloured;
  };
  // An unset filter shows errors only; "off" and "critical" hide the error line; an unknown level
  // behaves as unset; a per-logger "maquettery=info" lifts the global "off", so the info line
  // shows too. Colour, by ANSI escape sequences, appears here only with the style "always", stderr
  // being captured.
  const std::vector<Case> cases = {
      {nullptr, nullptr, true, false, false},
      {"off", nullptr, false, false, false},
      {"info", "never", true, true, false},
      {"error", nullptr, true, false, false},
      {"critical", nullptr, false, false, false},
      {"no-such-level", nullptr, true, false, false},
      {"off,maquettery=info", nullptr, true, true, false},
      {nullptr, "always", true, false, true},
  };
  for (const Case& c : cases) {
    if (c.filter) setenv("MAQUETTERY_LOG", c.filter, 1);
    else unsetenv("MAQUETTERY_LOG");
    if (c.style) setenv("MAQUETTERY_LOG_STYLE", c.style, 1);
    else unsetenv("MAQUETTERY_LOG_STYLE");
    testing::internal::CaptureStderr();
    // Installed afresh in each case so that the environment just set is read.
    host::install_logger();
    host::log_startup_failure("the failure text");
    spdlog::info("an info line");
    // Flushed so that nothing still held by the logger is missing from the capture.
    spdlog::default_logger()->flush();
    const std::string out = testing::internal::GetCapturedStderr();
    const std::string label = std::string(c.filter ? c.filter : "(unset)") + " / " + (c.style ? c.style : "(unset)");
    EXPECT_EQ(out.find("the failure text") != std::string::npos, c.error_shown) << label << ": " << out;
    EXPECT_EQ(out.find("an info line") != std::string::npos, c.info_shown) << label << ": " << out;
    EXPECT_EQ(out.find("\x1b[") != std::string::npos, c.coloured) << label << ": " << out;
    if (c.error_shown) {
      // A shown error line names the logger in brackets and its level.
      EXPECT_NE(out.find("[maquettery]"), std::string::npos) << label << ": " << out;
      EXPECT_NE(out.find("error"), std::string::npos) << label << ": " << out;
    }
  }
  // Later tests get the default filter and style back.
  unsetenv("MAQUETTERY_LOG");
  unsetenv("MAQUETTERY_LOG_STYLE");
}

}  // namespace
