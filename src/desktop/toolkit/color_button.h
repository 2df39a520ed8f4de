#pragma once

#include <QPushButton>
#include <functional>

#include "engine/plot/colors.h"

namespace zor {

// A button that shows a colour and lets the user choose another; `chosen` follows each choice.
class ColorButton : public QPushButton {
 public:
  explicit ColorButton(const QString& caption, std::function<void()> chosen = {});

  ColorRef Value() const { return value_; }
  void SetValue(ColorRef value);

 private:
  ColorRef value_ = kBlack;
  std::function<void()> chosen_;
};

}  // namespace zor
