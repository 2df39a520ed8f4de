#pragma once

#include <QFrame>
#include <functional>

#include "engine/plot/colors.h"

namespace zor {

// A patch of a colour; a click, or Space while it has the focus, lets the user choose another.
class ColorPanel : public QFrame {
 public:
  explicit ColorPanel(std::function<void()> chosen = {});

  ColorRef Value() const { return value_; }
  void SetValue(ColorRef value);
  // Opens the colour dialog, as a click does.
  void Choose();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ColorRef value_ = kBlack;
  std::function<void()> chosen_;
};

}  // namespace zor
