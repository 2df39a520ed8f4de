#include <gmock/gmock.h>

#include <QApplication>
#include <clocale>

#include "desktop/toolkit/plain_text_labels.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The off-screen platform remarks on every window hint that it has no use for.
  qputenv("QT_LOGGING_RULES", "default.warning=false");
  QApplication application(argc, argv);
  zor::ShowLabelsAsPlainText(application);
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
