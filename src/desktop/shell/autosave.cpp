/*
 * On a timer tick, backs up a changed document that has a path, or asks for a name if it has none.
 * A tick at a bad moment is simply dropped, and the next one tests everything afresh.
 */
#include "desktop/shell/autosave.h"

#include <QBoxLayout>
#include <QLabel>

#include "desktop/shell/document_commands.h"
#include "desktop/shell/main_window.h"
#include "desktop/toolkit/dialog.h"
#include "engine/core/run_state.h"

namespace zor {
namespace {

class TAutoSaveDlg : public TDlgForm {
 public:
  TAutoSaveDlg() : TDlgForm("Message from  AutoSave", QDialogButtonBox::NoButton) {
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* text = new QLabel("Autosave requires that you provide a name for this new file.");
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    Body()->addWidget(text);
    Buttons()->addButton("Save File As...", QDialogButtonBox::AcceptRole);
    Buttons()->addButton("Disable Autosave", QDialogButtonBox::RejectRole);
  }
};

// A modal dialog keeps the timer running, so DialogOpen also stops a later tick from stacking a
// second question.
bool IsGoodMoment() {
  return !g_run.IsBusy() && !DialogOpen() && !g_mode.BatchMode && !g_mode.MacroRecording &&
         !g_mode.MacroLogOn && !g_mode.DistributableMode;
}

}  // namespace

void AutoSaveTimerTimer() {
  if (!IsGoodMoment() || g_document.DocumentUnchanged) return;
  if (!g_document.Path.empty()) return SaveBackup();
  // Cancelling Save As leaves the path empty and brings the question back. Only a name or Disable
  // Autosave ends the loop.
  while (g_document.Path.empty()) {
    if (!TAutoSaveDlg().ShowModal()) return MainWindow().DisableAutoSave();
    SaveAs1Click();
  }
}

}  // namespace zor
