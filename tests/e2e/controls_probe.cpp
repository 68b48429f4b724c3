// A window of three scroll bars and three labels over the platform toolkit, for
// driving with real X input: every Change and Scroll goes to stdout as
// "<handler> <Index> <value>", one line each, as it happens. Esc ends it.
#include "platform/toolkit.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Bars 169 x 17 pixels (2535 x 255 twips) at (16, 16 + 40 k) pixels, labels of the
// same size at (200, 16 + 40 k), and below them a drawing surface, which has the
// focus at start as it has in the programs.
constexpr int BAR_COUNT = 3;
constexpr int START_VALUES[BAR_COUNT] = {50, 0, 255};
constexpr const char* TEXT = "鏡面反射光：(255,196,255)";

platform::TwipsRect Row(int left_px, int k) { return {left_px * 15, (16 + 40 * k) * 15, 2535, 255}; }

void Log(const char* handler, int index, int value) {
  std::printf("%s %d %d\n", handler, index, value);
  std::fflush(stdout);
}

}  // namespace

int main() {
  if (!platform::OpenDisplay("controls_probe")) return 1;
  platform::Window window("controls probe", {0, 0, 400 * 15, 240 * 15}, platform::BorderStyle::FixedSingle);
  platform::DrawingSurface surface(window, {16 * 15, 136 * 15, 100 * 15, 100 * 15});

  std::array<std::unique_ptr<platform::ScrollBar>, BAR_COUNT> bars;
  for (int i = 0; i < BAR_COUNT; ++i) {
    bars[i] = std::make_unique<platform::ScrollBar>(window, Row(16, i));
    platform::ScrollBar& bar = *bars[i];
    bar.SetRange(0, 255);
    bar.SetSmallChange(1);
    bar.SetLargeChange(10);
    bar.SetValue(START_VALUES[i]);
    const auto index = static_cast<std::int16_t>(i);
    bar.Change = [&bar, index] { Log("Change", index, bar.Value()); };
    bar.Scroll = [&bar, index] { Log("Scroll", index, bar.Value()); };
  }
  // Label 0 gets its text only after it is made, label 1 has it from the start and
  // label 2 has a text one digit off: what is drawn must follow the caption.
  platform::Label relabelled(window, Row(200, 0), "Label1");
  platform::Label direct(window, Row(200, 1), TEXT);
  platform::Label other(window, Row(200, 2), "鏡面反射光：(255,196,254)");
  relabelled.SetCaption(TEXT);

  window.SetEvents({nullptr, nullptr,
                    [&window](std::int16_t key, std::int16_t) {
                      if (key == platform::VK_ESCAPE) window.Unload();
                    },
                    nullptr});
  window.Load();
  window.Show();
  platform::RunUntilNoWindow();
  return 0;
}
