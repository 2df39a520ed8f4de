#include "desktop/tables/tab_info_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColorDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "desktop/tables/controls.h"
#include "desktop/tables/save_table_dialog.h"
#include "desktop/tables/table_look.h"
#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/text.h"
#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/platform/text.h"

namespace zor {
namespace {

constexpr int kLongestText = 255;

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
      color_button_(new QPushButton("Choose...")),
      description_(new QPlainTextEdit(ToQString(info.Description))),
      print_description_(new QCheckBox) {
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  Body()->addLayout(form);
  form->addRow("&Title", title_);
  form->addRow("&Position", position_);
  form->addRow("Co&lor", color_button_);
  title_->setMaxLength(kLongestText);
  title_->selectAll();
  title_->setFocus();
  position_->setEnabled(tab_count > 1);
  color_button_->setAutoDefault(false);
  SetColor(info.Color);
  connect(color_button_, &QPushButton::clicked, this, [this] {
    if (const QColor chosen = QColorDialog::getColor(ToQColor(color_), this); chosen.isValid())
      SetColor(ToColorRef(chosen));
  });
  AddDescription(subject, info);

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
  color_button_->setIcon(ColorSwatch(ToQColor(color)));
  QPalette tinted = palette();
  if (color != kButtonFaceColor)
    tinted.setColor(QPalette::Base, Blend(tinted.base().color(), ToQColor(color), 0.3F));
  title_->setPalette(tinted);
}

bool TTabInfoDlg::Apply() {
  if (UnstorableCharacters(title_->text()).isEmpty()) return true;
  RejectEditValue(title_);
  return false;
}

TabInfo TTabInfoDlg::Info() const {
  return {ToEngineText(title_->text()),
          NormalizeLineEnds(ToEngineText(description_->toPlainText())).substr(0, kLongestText),
          print_description_->isChecked(), color_, position_->value()};
}

void EditTableInfo(TableRec& table) {
  const int number = TableNumberOf(table);
  TTabInfoDlg dialog(QString("Information for %1 %2").arg(ToQString(TableKindName(table.Kind))).arg(number),
                     "table",
                     {table.TableName, table.Description, table.PrintDescription, table.TabColor, number},
                     TablesOf(table.Kind).Tables.Count());
  switch (dialog.exec()) {
    case QDialog::Accepted:
      return StoreInfo(table, dialog.Info());
    case TTabInfoDlg::Delete:
      return DeleteSingleTable(table.Kind, number);
    case TTabInfoDlg::Duplicate:
      DuplicateTable(table);
      return;
    case TTabInfoDlg::Save:
      return SaveTabAs(table, ToQString(dialog.Info().Title));
  }
}

}  // namespace zor
