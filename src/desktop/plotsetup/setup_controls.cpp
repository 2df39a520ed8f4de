/*
 * Creates and names the widgets that the plot setup dialogs share, and hands them back through the
 * caller's structure or pointers. Widgets that are not placed here have no parent yet: the caller
 * has to put them, or the layout or group returned, into its own layout, which gives them an
 * owner. Filling the lists and connecting the signals is left to the caller.
 */
#include "desktop/plotsetup/setup_controls.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "engine/plot/plot.h"

namespace zor {

PlotHeading AddPlotHeading(QBoxLayout* body, const QString& tab_label) {
  PlotHeading heading;
  heading.Title = new QLineEdit;
  heading.Title->setObjectName("TitleEdit");
  heading.Title->setMaxLength(static_cast<int>(kMaxPlotTitleLength));
  heading.Description = new QLineEdit;
  heading.Description->setObjectName("DescriptionEdit");
  heading.Description->setMaxLength(255);
  heading.PrintDescription = new QCheckBox("Print Description with plot");
  auto* form = new QFormLayout;
  form->addRow(tab_label, heading.Title);
  form->addRow("Description:", heading.Description);
  form->addRow("", heading.PrintDescription);
  body->addLayout(form);
  return heading;
}

// `parent` lends only its font, for a list at least eight text lines high; the group does not
// become its child here.
QVBoxLayout* StartAxisGroup(SetupAxisControls& axis, const QString& letter, const QWidget& parent) {
  axis.Group = new QGroupBox(letter + "-Axis");
  auto* layout = new QVBoxLayout(axis.Group);
  axis.List = new QListWidget;
  axis.List->setObjectName("ListBox" + letter);
  axis.List->setMinimumHeight(parent.fontMetrics().height() * 8);
  layout->addWidget(axis.List);
  return layout;
}

QLineEdit* LimitEdit(const QString& name) {
  auto* edit = new QLineEdit;
  edit->setObjectName(name);
  edit->setMaxLength(30);
  return edit;
}

QFormLayout* LimitRows(SetupAxisControls& axis, const QString& letter) {
  axis.Min = LimitEdit("Min" + letter + "V");
  axis.Max = LimitEdit("Max" + letter + "V");
  axis.Step = LimitEdit("IntervalV" + letter);
  // This label is kept in `axis`, unlike the two others, so the dialog can still reach it.
  axis.StepLabel = new QLabel("Interval");
  auto* limits = new QFormLayout;
  limits->addRow("Minimum", axis.Min);
  limits->addRow("Maximum", axis.Max);
  limits->addRow(axis.StepLabel, axis.Step);
  return limits;
}

// Both buttons are left out of any layout, so the caller has to place them.
void MakeFormatButtons(SetupAxisControls& axis, const QString& style_name, const QString& letter,
                       const QWidget& parent) {
  axis.Style = new QPushButton("A");
  axis.Style->setObjectName(style_name);
  axis.Digits = new QPushButton("3");
  axis.Digits->setObjectName(letter + "DigitBox");
  for (QPushButton* button : {axis.Style, axis.Digits})
    button->setFixedWidth(parent.fontMetrics().averageCharWidth() * 5);
}

// Reads the style back from the caption, so the captions must stay exactly "F" and "E"; any other
// text counts as Auto.
NumberStyle StyleOf(const QPushButton* button) {
  if (button->text() == "F") return NumberStyle::Fixed;
  if (button->text() == "E") return NumberStyle::Exponential;
  return NumberStyle::Auto;
}

QHBoxLayout* ScaleButtons(SetupAxisControls& axis, const QString& letter) {
  axis.Linear = new QRadioButton("Linear");
  axis.Linear->setObjectName("Linear" + letter);
  axis.Log = new QRadioButton("Log");
  axis.Log->setObjectName("Log" + letter);
  // Radio buttons exclude each other within one parent widget. The pairs of two axes therefore
  // need separate parents, such as their group boxes, or a choice on one axis would clear the
  // other's.
  axis.Linear->setChecked(true);
  auto* scale = new QHBoxLayout;
  scale->addWidget(axis.Linear);
  scale->addWidget(axis.Log);
  return scale;
}

QCheckBox* GridBox(const QString& letter) {
  auto* grid = new QCheckBox("Grid lines");
  grid->setObjectName("Grid" + letter);
  return grid;
}

// Both arguments are references to pointers, which are overwritten with new, empty combo boxes for
// the caller to fill.
QGroupBox* TableGroup(QComboBox*& kind, QComboBox*& id) {
  auto* table = new QGroupBox("Table");
  auto* layout = new QVBoxLayout(table);
  kind = new QComboBox;
  kind->setObjectName("WhichTableBox");
  id = new QComboBox;
  id->setObjectName("TableIDBox");
  layout->addWidget(kind);
  layout->addWidget(id);
  return table;
}

}  // namespace zor
