#pragma once

// A distributable program while it runs: its start-up message or picture, and the documents it carries.

#include <QDialog>

class QLabel;

namespace zor {

class TZOR_D;

// The start-up picture, above an OK row.
class TSAStartup : public QDialog {
 public:
  TSAStartup(const QImage& picture, const QString& caption);

  // Sizes the window to the picture and centres it, never above 48 pixels from the top of the screen.
  void FormActivate();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* image_;
  QWidget* ok_row_;
};

// The author's message in a box, or the picture in its window. A picture that cannot be read plays the
// unexpected-event sound and shows nothing.
void ShowStartupMessage();

// What a distributable program shows before its model: its start-up message, without the tool bar.
void ShowDistributableStart(TZOR_D& main_window);

// Reads the document of a slot (the nearest that holds one) in place of the problem.
bool OpenVariant(int variant);

}  // namespace zor
