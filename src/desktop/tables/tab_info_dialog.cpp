/*
 * Edits the title, position, colour and description of a tab, and for a plot also its animation
 * and templates. The dialog closes with a result code, on which the caller acts after reading
 * Info; EditTableInfo does this for tables, with StoreInfo writing the accepted values. Templates
 * are the exception: they change the plot while the dialog is open, and reject puts back the copy
 * made before the first one.
 */
#include "desktop/tables/tab_info_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColorDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include "desktop/tables/controls.h"
#include "desktop/tables/save_table_dialog.h"
#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/text.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/platform/text.h"
#include "engine/plot/plot_template.h"
#include "engine/tables/edits.h"

namespace zor {
namespace {

constexpr int kLongestText = 255;
constexpr int kColorPanelWidth = 60;

// The titles must be compared before the new one is stored: only a renamed table resets the
// solution, while a new colour or description leaves it alone. The move comes last and takes its
// starting number from the table itself.
void StoreInfo(TableRec& table, const TabInfo& info) {
  // Equations name tables.
  if (table.TableName != info.Title) ResetSolution(ResetMode::DisposeRoutines);
  table.TableName = info.Title;
  table.Description = info.Description;
  table.PrintDescription = info.PrintDescription;
  table.TabColor = info.Color;
  MarkDocumentChanged();
  NotifyTablesChanged(table.Kind, TableChange::List);
  MoveTable(table.Kind, TableNumberOf(table), info.Position);
}

}  // namespace

TTabInfoDlg::TTabInfoDlg(const QString& caption, const QString& subject, const TabInfo& info, int tab_count)
    : TDlgForm(caption),
      title_(new QLineEdit(ToQString(info.Title))),
      position_(NewSpinBox(1, tab_count, info.Position)),
      color_button_(new QPushButton),
      description_(new QPlainTextEdit(ToQString(info.Description))),
      print_description_(new QCheckBox) {
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  Body()->addLayout(form);
  form->addRow("&Title", title_);
  form->addRow("&Position", position_);
  form->addRow("Co&lor", color_button_);
  title_->setObjectName("TitleEdit");
  title_->setMaxLength(kLongestText);
  title_->selectAll();
  title_->setFocus();
  position_->setEnabled(tab_count > 1);
  // The button is a panel of the colour; a click on it chooses another.
  color_button_->setObjectName("FillColorBox");
  // A focused auto-default button would take the Enter key from the dialog's default button.
  color_button_->setAutoDefault(false);
  color_button_->setIconSize(QSize(kColorPanelWidth, fontMetrics().height()));
  SetColor(info.Color);
  connect(color_button_, &QPushButton::clicked, this, [this] {
    // Cancelling the colour dialog yields an invalid colour, and the present one stays.
    if (const QColor chosen = QColorDialog::getColor(ToQColor(color_), this); chosen.isValid())
      SetColor(ToColorRef(chosen));
  });
  AddDescription(subject, info);

  // These results follow Accepted (1), giving 2, 3 and 4, so they differ from both OK and Cancel
  // (0). ResetRole makes the button box neither accept nor reject, which leaves the closing to
  // done.
  const std::pair<Result, const char*> actions[] = {
      {Delete, "Delete"}, {Duplicate, "Duplicate"}, {Save, "&Save"}};
  for (const auto& action : actions) {
    QPushButton* button = Buttons()->addButton(action.second, QDialogButtonBox::ResetRole);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, result = action.first] { done(result); });
  }
}

void TTabInfoDlg::AddDescription(const QString& subject, const TabInfo& info) {
  auto* group = new QGroupBox("Description (Optional)");
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(description_);
  layout->addWidget(print_description_);
  Body()->addWidget(group, 1);
  description_->setTabChangesFocus(true);
  description_->setFixedHeight(5 * fontMetrics().lineSpacing());
  // Cuts what exceeds the limit just before the cursor, where typed or pasted text ends: pasting
  // up to 258 characters removes the last 3 of the paste, not the end of the description. The
  // removal fires textChanged again, and that call finds no excess and returns.
  connect(description_, &QPlainTextEdit::textChanged, this, [this] {
    const auto excess = static_cast<int>(description_->toPlainText().size()) - kLongestText;
    if (excess <= 0) return;
    QTextCursor typed = description_->textCursor();
    typed.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, excess);
    typed.removeSelectedText();
  });
  print_description_->setText("P&rint Description when printing " + subject);
  print_description_->setChecked(info.PrintDescription);
}

void TTabInfoDlg::SetColor(ColorRef color) {
  color_ = color;
  // The pixmap is sized in device pixels: at a ratio of 2, the 60 wide panel takes 120 pixels and
  // is still shown 60 wide.
  QPixmap panel(color_button_->iconSize() * devicePixelRatio());
  panel.setDevicePixelRatio(devicePixelRatio());
  panel.fill(ToQColor(color));
  color_button_->setIcon(panel);
  // The title is shown on the tab's colour, in black or white, whichever can be read on it.
  QPalette colored = palette();
  // kButtonFaceColor keeps the dialog's own palette, which also clears a colour chosen earlier.
  // Otherwise a lightness of 0.4 gets white text, and 0.5 or more gets black.
  if (color != kButtonFaceColor) {
    const QColor fill = ToQColor(color);
    colored.setColor(QPalette::Base, fill);
    colored.setColor(QPalette::Text, fill.lightnessF() < 0.5F ? Qt::white : Qt::black);
  }
  title_->setPalette(colored);
}

// A title with characters that cannot be stored is rejected here, before the caller gets to read
// Info.
bool TTabInfoDlg::Apply() {
  if (UnstorableCharacters(title_->text()).isEmpty()) return true;
  RejectEditValue(title_);
  return false;
}

TabInfo TTabInfoDlg::Info() const {
  // The description is cut again after conversion, since the engine's text may be longer than the
  // one counted in the field.
  TabInfo info{ToEngineText(title_->text()),
               NormalizeLineEnds(ToEngineText(description_->toPlainText())).substr(0, kLongestText),
               print_description_->isChecked(), color_, position_->value()};
  // Info is read after the dialog has closed, when isVisible would be false for every widget;
  // isHidden tells only whether the group itself was hidden. A plot without the group hands back
  // its present settings, so storing them changes nothing, and a tab without a plot keeps the
  // defaults of TabInfo.
  if (animation_ && !animation_->isHidden()) {
    // An unticked group means Off, even if Loop is still ticked.
    info.Animation = !animation_->isChecked() ? PlotAnimation::Off
                     : loop_->isChecked()     ? PlotAnimation::Loop
                                              : PlotAnimation::Once;
    info.AnimationSpeed = speed_->value();
  } else if (plot_) {
    info.Animation = plot_->Settings.AnimationMode;
    info.AnimationSpeed = plot_->Settings.AnimationSpeed;
  }
  return info;
}

// Call before the dialog runs. The plot is held by pointer and changed in place, so it must
// outlive the dialog.
void TTabInfoDlg::ForPlot(MPRRec& plot) {
  plot_ = &plot;
  // A 3-D view has no frames to play, and a distributable program no templates to apply.
  const bool surface = !plot.Curves.empty() && plot.Curves.front().Kind == PlotKind::Surface;
  if (surface || g_mode.DistributableMode) return;
  AddAnimation(plot.Settings);
  AddTemplates();
}

void TTabInfoDlg::AddAnimation(const PlotSettingsRec& settings) {
  animation_ = new QGroupBox("Time Sequence Display");
  animation_->setObjectName("Animation");
  animation_->setCheckable(true);
  animation_->setChecked(settings.AnimationMode != PlotAnimation::Off);
  auto* layout = new QHBoxLayout(animation_);
  speed_ = new QSlider(Qt::Horizontal);
  speed_->setObjectName("AnimationInterval");
  speed_->setRange(1, 100);
  // A stored speed below 1 is shown as 20, and one above 100 is clamped to 100 by the range.
  speed_->setValue(settings.AnimationSpeed >= 1 ? settings.AnimationSpeed : TabInfo::kDefaultAnimationSpeed);
  loop_ = new QCheckBox("Loop");
  loop_->setObjectName("LoopCB");
  loop_->setChecked(settings.AnimationMode == PlotAnimation::Loop);
  layout->addWidget(new QLabel("slow"));
  layout->addWidget(speed_, 1);
  layout->addWidget(new QLabel("fast"));
  layout->addWidget(loop_);
  // Moving the speed means the user wants the display.
  connect(speed_, &QSlider::sliderMoved, this, [this] { animation_->setChecked(true); });
  Body()->addWidget(animation_);
}

void TTabInfoDlg::AddTemplates() {
  auto* group = new QGroupBox("Plot Templates");
  auto* layout = new QHBoxLayout(group);
  auto* save = new QPushButton("Save Template");
  auto* apply = new QPushButton("Apply Template");
  for (QPushButton* button : {save, apply}) {
    button->setAutoDefault(false);
    layout->addWidget(button);
  }
  // Without a chosen file, or after a failed save, the dialog stays open; a successful save
  // accepts it.
  connect(save, &QPushButton::clicked, this, [this] {
    const auto file = TheHost().ChooseFileToSave(
        {"Save ZOR Plot Template ", "ZOR Plot Template (*.EPT)", ToPath(title_->text())});
    if (!file) return;
    if (!SaveTemplate(*plot_, *file)) return ShowPendingError();
    accept();
  });
  connect(apply, &QPushButton::clicked, this, [this] {
    const auto file =
        TheHost().ChooseFileToOpen({"Apply ZOR Plot Template", "ZOR Plot Template File(.EPT) (*.EPT)", {}});
    if (!file) return;
    // Copied only once, so that after three templates Cancel still returns to the plot as it was
    // before the first. The copy precedes loading, which covers a load that fails midway.
    if (!plot_before_templates_) plot_before_templates_ = *plot_;
    if (!LoadTemplate(*plot_, *file)) ShowPendingError();
  });
  Body()->addWidget(group);
}

void TTabInfoDlg::reject() {
  // Assigns into the same plot object, so the caller's reference stays valid.
  if (plot_ && plot_before_templates_) *plot_ = std::move(*plot_before_templates_);
  TDlgForm::reject();
}

void StorePlotAnimation(MPRRec& plot, const TabInfo& info) {
  plot.Settings.AnimationMode = info.Animation;
  plot.Settings.AnimationSpeed = info.AnimationSpeed;
}

void EditTableInfo(TableRec& table) {
  const int number = TableNumberOf(table);
  TTabInfoDlg dialog(QString("Information for %1 %2").arg(ToQString(TableKindName(table.Kind))).arg(number),
                     "table",
                     {table.TableName, table.Description, table.PrintDescription, table.TabColor, number},
                     TablesOf(table.Kind).Tables.Count());
  // Cancel matches no case and leaves the table as it was.
  switch (dialog.exec()) {
    case QDialog::Accepted:
      return StoreInfo(table, dialog.Info());
    case TTabInfoDlg::Delete:
      return DeleteTableAsAsked(table.Kind, number);
    case TTabInfoDlg::Duplicate:
      DuplicateTable(table);
      return;
    case TTabInfoDlg::Save:
      // Passes on the title as typed, without storing it in the table.
      return SaveTabAs(table, ToQString(dialog.Info().Title));
  }
}

}  // namespace zor
