/*
 * Keeps the main window's position, size and minimised state in a small text file and puts them
 * back at the next start. The first line is a format mark, and the second holds the five numbers
 * that both functions must treat in the same order.
 */
#include "desktop/shell/placement.h"

#include <fmt/format.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <sstream>

#include "engine/core/settings.h"

namespace zor {

Path PlacementFile() { return SettingsFolder() / kPlacementFileName; }

bool RestorePlacement(QWidget& window, const Path& file) {
  std::istringstream text(ReadFileText(file).Text);
  std::string format_line;
  // The first line is skipped without being checked. After it, "0 100 50 800 600" means not
  // minimised, left 100, top 50, width 800 and height 600.
  std::getline(text, format_line);
  int minimised = 0, left = 0, top = 0, width = 0, height = 0;
  if (!(text >> minimised >> left >> top >> width >> height) || width < 1 || height < 1) return false;

  // The monitor that held the window may be gone.
  const QScreen* screen = QGuiApplication::screenAt({left, top});
  // Without a screen at the saved corner, the window's own screen is used. If that spans 0 to
  // 1919, a left of 2500 becomes 0.
  const QRect area = (screen ? screen : window.screen())->geometry();
  if (left < area.left() || left > area.right()) left = area.left();
  if (top < area.top() || top > area.bottom()) top = area.top();
  window.resize(QSize(width, height).boundedTo(window.screen()->virtualSize()));
  window.move(left, top);
  window.setWindowState(minimised == 1 ? Qt::WindowMinimized : Qt::WindowNoState);
  return true;
}

void SavePlacement(const QWidget& window, const Path& file, bool started_hidden) {
  std::error_code ignored;
  // The old file goes first, so the early return below leaves none behind.
  std::filesystem::remove(file, ignored);
  if (window.isMaximized() || started_hidden) return;
  (void)ReplaceFile(file, fmt::format("1\r\n{} {} {} {} {}\r\n", window.isMinimized() ? 1 : 0, window.x(),
                                      window.y(), window.width(), window.height()));
}

}  // namespace zor
