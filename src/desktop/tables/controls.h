#pragma once

// Controls that the table dialogs share.

class QSpinBox;

namespace zor {

QSpinBox* NewSpinBox(int minimum, int maximum, int value);

}  // namespace zor
