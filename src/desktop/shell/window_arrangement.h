#pragma once

// The arrangement of the windows that a document keeps, to and from g_layout.

namespace zor {

void StoreWindowLayout();
void ApplyWindowLayout();

}  // namespace zor
