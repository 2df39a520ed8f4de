#pragma once

// A distributable program while it runs: its start-up message or picture, and the documents it carries.

#include <QDialog>
#include <vector>

#include "desktop/toolkit/commands.h"

class QLabel;
class QMenuBar;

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

// The menus of a runner of models: no commands that open, make or save a model, the author's permissions,
// and a menu of the documents that the program carries.
void SetUpDistributableMenus(TZOR_D& main_window);

// Whether the document in use allows a command: its author's permissions.
bool VariantAllowsCommand(Command command);

// Enables the main menus by the variant's permissions.
void FollowVariantMenus(QMenuBar& menus);

// "Help for ..." and "View startup message", at the end of the Help menu.
std::vector<MenuChoice> DistributableHelpItems();

// The help file of the document in use; message 374 when it is missing.
void ShowEmbeddedFileHelp();

// The Help command: the document's help, or how to order the program.
void DoStdAloneHelp();

// Reads the document of a slot (the nearest that holds one) in place of the problem.
bool OpenVariant(int variant);

}  // namespace zor
