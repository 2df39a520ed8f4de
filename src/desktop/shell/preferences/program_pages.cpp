#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

#include "desktop/shell/preferences/pages.h"
#include "desktop/toolkit/text.h"
#include "engine/core/notify.h"
#include "engine/core/preferences.h"
#include "engine/core/run_state.h"

namespace zor {
namespace {

constexpr int kMaxAutosaveMinutes = 999;
constexpr int kProposedAutosaveMinutes = 10;

void AddAutosaveRow(PreferencePage& page, QFormLayout& form, int& minutes) {
  auto* box = Named<QCheckBox>("AutosaveCB", "Autosave every");
  auto* spin = Named<QSpinBox>("MinuteEd");
  spin->setRange(0, kMaxAutosaveMinutes);
  QObject::connect(spin, &QSpinBox::valueChanged, box, [=](int value) { box->setChecked(value > 0); });
  QObject::connect(box, &QCheckBox::clicked, spin, [=](bool on) {
    if (on && spin->value() == 0) spin->setValue(kProposedAutosaveMinutes);
  });
  box->setDisabled(g_mode.DistributableMode);
  spin->setDisabled(g_mode.DistributableMode);
  page.Bind(
      [=, &minutes] {
        spin->setValue(minutes > kMaxAutosaveMinutes || g_mode.DistributableMode ? 0 : minutes);
        box->setChecked(spin->value() > 0);
      },
      [=, &minutes] {
        minutes = box->isChecked() ? spin->value() : 0;
        return nullptr;
      });
  form.addRow(Row({box, spin, new QLabel("minutes")}));
}

void AddRecentFilesRow(PreferencePage& page, QFormLayout& form, int& count) {
  auto* box = Named<QCheckBox>("FileListBox", "Maintain list of most recent files in File menu");
  box->setDisabled(g_mode.DistributableMode);
  page.Bind([=, &count] { box->setChecked(count > 0 && !g_mode.DistributableMode); },
            [=, &count] {
              count = box->isChecked() ? kMaxRecentFiles : 0;
              return nullptr;
            });
  form.addRow(box);
}

}  // namespace

void BuildOptionsPage(PreferencePage& page, PreferenceDraft& draft) {
  constexpr auto kInverted = PreferencePage::Sense::Inverted;
  OptionsRec& options = draft.Options;
  QFormLayout* form = page.AddGroup("Calculations");
  const auto add = [&](const char* name, const QString& caption, bool& setting,
                       PreferencePage::Sense sense = PreferencePage::Sense::Direct) {
    QCheckBox* box = page.CheckBox(name, caption, setting, sense);
    form->addRow(box);
    return box;
  };
  add("AllowEqualB", "Allow = in function/procedure equations", options.AllowEqualInAssignments);
  add("ConvergenceCB", "Use enhanced convergence techniques", options.NoEnhancedConvergence, kInverted);
  add("WarningsB", "Display warning messages", options.ShowWarnings);
  QCheckBox* check_units = add("ResUnitsCB", "Check units automatically", options.CheckUnitsAutomatically);
  EnableWith(check_units,
             add("AutoSetUnitsCB", "Set units automatically when possible", options.SetUnitsAutomatically));

  form = page.AddGroup("Results");
  add("HideSolutionB", "Hide Solution window after change", options.HideSolutionAfterChange);
  add("UseArrayWindowB", "Place array variables in the Arrays Window", options.UseArrayWindow);
  add("TableSumRowB", "Include a Sum row in the Parametric table", options.TableSumRow);

  form = page.AddGroup("Program");
  add("SpeedbarCB", "Display menu speedbar", options.HideToolbar, kInverted);
  AddRecentFilesRow(page, *form, options.RecentFileCount);
  AddAutosaveRow(page, *form, options.AutosaveMinutes);
}

void BuildDirectoriesPage(PreferencePage& page, PreferenceDraft& draft) {
  QFormLayout* form = page.AddGroup("Default Directories");
  const auto add = [&](const char* name, const QString& caption, PreferredFolder which,
                       const QString& title) {
    auto* edit = Named<QLineEdit>(name);
    auto* browse = new QPushButton("Browse...");
    browse->setAutoDefault(false);
    QObject::connect(browse, &QPushButton::clicked, edit, [=] {
      const QString folder = QFileDialog::getExistingDirectory(edit, title, edit->text());
      if (!folder.isEmpty()) edit->setText(folder);
    });
    page.Bind([=, &draft] { edit->setText(PathToQString(draft.FolderList[which])); },
              [=, &draft] {
                if (!g_mode.DistributableMode) draft.FolderList[which] = ToPath(edit->text().trimmed());
                return nullptr;
              });
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(browse);
    form->addRow(new QLabel(caption));
    form->addRow(row);
  };
  add("DefaultFileDirEdit", "Default file folder", kDefaultFileFolder, "Select Default File Folder");
  add("UserlibDirEdit", "Additional user library folder", kUserLibraryFolder, "Select User Library Folder");
  add("MacroFolderEdit", "Default macro folder", kMacroFolder, "Select Macro File Folder");
  form->addRow(Note("The libraries of a new folder are loaded when ZOR next starts."));
}

void BuildSoundsPage(PreferencePage& page, PreferenceDraft& draft) {
  const QStringList sounds = {"none",
                              "beep",
                              "chimes (2.wav)",
                              "uh oh  (3.wav)",
                              "chord (4.wav)",
                              "clicker (5.wav)",
                              "ding (6.wav)",
                              "error (7.wav)",
                              "exclamation (8.wav)",
                              "da da da (9.wav)",
                              "information (10.wav)",
                              "notify (11.wav)",
                              "completed (12.wav)",
                              "tada (13.wav)",
                              "key (14.wav)",
                              "pop (15.wav)"};
  QFormLayout* form = page.AddGroup("Sounds");
  const auto add = [&](const char* name, const QString& caption, int& setting) {
    QComboBox* list = page.List(name, sounds, setting);
    auto* button = new QToolButton;
    button->setIcon(page.style()->standardIcon(QStyle::SP_MediaPlay));
    button->setToolTip("Play");
    const auto play = [list] { PlaySignal(list->currentIndex()); };
    QObject::connect(list, &QComboBox::activated, list, play);
    QObject::connect(button, &QToolButton::clicked, list, play);
    form->addRow(caption, Row({list, button}));
  };
  OptionsRec& options = draft.Options;
  add("ErrorSoundBox", "Error", options.ErrorSound);
  add("WarningSoundBox", "Warning", options.WarningSound);
  add("InfoSoundBox", "Information", options.InfoSound);
  add("CompletedSoundBox", "Completed", options.CompletedSound);
  add("UnexpectedSoundBox", "Unexpected", options.UnexpectedSound);
  form->addRow(Note("Sounds are stored in the \\Sounds folder of the ZOR directory"));
}

}  // namespace zor
