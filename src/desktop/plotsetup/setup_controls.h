#pragma once

// The controls that Plot Setup and X-Y-Z Plot Setup build alike: the plot's heading, the choice of table, and
// an axis's list, limit boxes, number-format buttons, scale buttons and grid box. Each dialog lays them out
// and wires them its own way.

#include <QString>

#include "engine/core/number_format.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace zor {

struct PlotHeading {
  QLineEdit* Title = nullptr;
  QLineEdit* Description = nullptr;
  QCheckBox* PrintDescription = nullptr;
};

// The tab name, the description and whether it is printed, as a form added to `body`; `tab_label` as the
// dialog words it.
PlotHeading AddPlotHeading(QBoxLayout* body, const QString& tab_label);

// What both setups have of an axis; the object names carry the axis's letter for the macro words and tests.
struct SetupAxisControls {
  QGroupBox* Group = nullptr;
  QListWidget* List = nullptr;
  QLineEdit* Min = nullptr;
  QLineEdit* Max = nullptr;
  QLineEdit* Step = nullptr;
  QLabel* StepLabel = nullptr;
  QPushButton* Style = nullptr;
  QPushButton* Digits = nullptr;
  QRadioButton* Linear = nullptr;
  QRadioButton* Log = nullptr;
  QCheckBox* Grid = nullptr;
};

// The "X-Axis" or "Y-Axis" group, `parent`'s, with the list of variables in it; the layout goes on below it.
QVBoxLayout* StartAxisGroup(SetupAxisControls& axis, const QString& letter, const QWidget& parent);

QLineEdit* LimitEdit(const QString& name);
// The minimum, maximum and interval boxes, as rows of a new form.
QFormLayout* LimitRows(SetupAxisControls& axis, const QString& letter);

// The style button, "A", and the digits button, "3", each five characters of `parent`'s font wide.
void MakeFormatButtons(SetupAxisControls& axis, const QString& style_name, const QString& letter,
                       const QWidget& parent);
// What the style button shows: "A", "F" or "E".
NumberStyle StyleOf(const QPushButton* button);

// Linear, chosen, beside Log.
QHBoxLayout* ScaleButtons(SetupAxisControls& axis, const QString& letter);
QCheckBox* GridBox(const QString& letter);

// The "Table" group: which kind of table, then which of them.
QGroupBox* TableGroup(QComboBox*& kind, QComboBox*& id);

}  // namespace zor
