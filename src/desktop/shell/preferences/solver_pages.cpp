#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <limits>

#include "desktop/shell/preferences/pages.h"
#include "engine/language/directives/settings_directives.h"

namespace zor {
namespace {

constexpr int kMaxSteps = 99999;
constexpr int kLeastConditionLimit = 4;
constexpr int kGreatestConditionLimit = 35;
constexpr int kFallbackConditionLimit = 7;

// The buttons change the unit system at once, since each system has its own choices.
class UnitSystemPanel : public QGridLayout {
 public:
  explicit UnitSystemPanel(UnitSystemRec& units) : units_(units) {
    system_ = AddGroup("Unit System", {"SI", "ENG"}, 0, 0);
    basis_ = AddGroup("Specific Properties", {"MASS", "MOLAR"}, 0, 1);
    temperature_ = AddGroup("Temperature Units", {"C", "K"}, 1, 0);
    angle_ = AddGroup("Trig Functions", {"DEG", "RAD"}, 1, 1);
    pressure_ = AddGroup("Pressure Units", {"KPA", "BAR", "PA", "MPA"}, 2, 0);
    energy_ = AddGroup("Energy Units", {"J", "KJ"}, 2, 1);
    setColumnStretch(0, 1);
    setColumnStretch(1, 1);
  }

  // English units read every code but atm's as psia, as the page shows them; the code itself changes only
  // when the person picks a unit.
  void FixSIEng() {
    const bool english = units_.EnglishUnits;
    const int pressure = english ? static_cast<int>(units_.PressureUnit == PressureUnits::Atm)
                                 : static_cast<int>(units_.PressureUnit);
    using Captions = QStringList;
    Show(system_, {"SI", "English"}, english);
    Show(basis_, english ? Captions{"Mass (lb_m)", "Molar (lbmol)"} : Captions{"Mass (kg)", "Molar (kmol)"},
         units_.MolarBasis);
    Show(temperature_, english ? Captions{"Fahrenheit", "Rankine"} : Captions{"Celsius", "Kelvin"},
         static_cast<int>(units_.TempScale));
    Show(angle_, {"Degrees", "Radians"}, static_cast<int>(units_.AngleUnit));
    Show(pressure_, english ? Captions{"psia", "atm"} : Captions{"kPa", "bar", "Pa", "MPa"}, pressure);
    Show(energy_, {"J", "kJ"}, static_cast<int>(units_.EnergyUnit));
    energy_->button(0)->parentWidget()->setHidden(english);
  }

 private:
  // A button for each of these words of $UNITSYSTEM, in the order of the setting's values.
  QButtonGroup* AddGroup(const QString& title, std::initializer_list<const char*> words, int row,
                         int column) {
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (const char* word : words) {
      auto* button = new QRadioButton;
      group->addButton(button, layout->count());
      layout->addWidget(button);
      connect(button, &QRadioButton::clicked, this, [this, word] {
        const bool was_english = units_.EnglishUnits;
        ApplyUnitWord(word, units_);
        if (units_.EnglishUnits && !was_english) TakeNearerEnglishPressure();
        FixSIEng();
      });
    }
    layout->addStretch();
    addWidget(box, row, column);
    return group;
  }

  // On the switch to English: psia for kPa and Pa, atm for bar and MPa.
  void TakeNearerEnglishPressure() {
    const bool small = units_.PressureUnit == PressureUnits::KPa || units_.PressureUnit == PressureUnits::Pa;
    units_.PressureUnit = small ? PressureUnits::Psia : PressureUnits::Atm;
  }

  static void Show(QButtonGroup* group, const QStringList& captions, int chosen) {
    for (QAbstractButton* button : group->buttons()) {
      const int position = group->id(button);
      button->setText(captions.value(position));
      button->setHidden(position >= captions.size());
      if (position == chosen) button->setChecked(true);
    }
  }

  UnitSystemRec& units_;
  QButtonGroup* system_;
  QButtonGroup* basis_;
  QButtonGroup* temperature_;
  QButtonGroup* angle_;
  QButtonGroup* pressure_;
  QButtonGroup* energy_;
};

int StepCount(Real fraction, int when_zero) {
  return fraction == 0 ? when_zero
                       : static_cast<int>(std::lrint(std::min<Real>(1 / std::abs(fraction), kMaxSteps)));
}

QSpinBox* StepSpin(const char* name, int min, int step) {
  auto* spin = Named<QSpinBox>(name);
  spin->setRange(min, kMaxSteps);
  spin->setSingleStep(step);
  return spin;
}

Real StepFraction(QSpinBox* count) {
  count->interpretText();
  return 1.0L / count->value();
}

// These count, and are checked, only while `automatic` is chosen. The least number of steps gives the
// largest step.
void AddAutomaticStepGroup(PreferencePage& page, IntegralSettingsRec& steps, QRadioButton* automatic) {
  QSpinBox* least = StepSpin("MinEdit", 5, 5);
  QSpinBox* most = StepSpin("MaxEdit", 50, 25);
  auto* increase = Named<QLineEdit>("DoubleEdit");
  auto* reduce = Named<QLineEdit>("HalveEdit");
  QFormLayout* form = page.AddGroup("Automatic Step Size");
  form->addRow("Minimum number of steps", least);
  form->addRow("Maximum number of steps", most);
  form->addRow("Increase step if rel. error <", increase);
  form->addRow("Reduce step if rel. error >", reduce);
  form->parentWidget()->hide();
  QObject::connect(automatic, &QRadioButton::toggled, form->parentWidget(), &QWidget::setVisible);

  page.Bind(
      [=, &steps] {
        const int least_count = StepCount(steps.MaxStepFraction, 5);
        const int most_count = StepCount(steps.MinStepFraction, least_count);
        least->setValue(least_count);
        most->setValue(most_count < least_count ? 2 * least_count : most_count);
        increase->setText(ToleranceText(steps.IncreaseThreshold));
        reduce->setText(ToleranceText(steps.ReduceThreshold));
      },
      [=, &steps]() -> QLineEdit* {
        if (!automatic->isChecked()) return nullptr;
        const std::optional<Real> reduce_above = ReadTolerance(*reduce, steps.ReduceThreshold);
        const std::optional<Real> increase_below = ReadTolerance(*increase, steps.IncreaseThreshold);
        if (!reduce_above) return reduce;
        if (!increase_below || *increase_below > *reduce_above) return increase;
        steps.MaxStepFraction = StepFraction(least);
        steps.MinStepFraction = StepFraction(most);
        steps.ReduceThreshold = *reduce_above;
        steps.IncreaseThreshold = *increase_below;
        return nullptr;
      });
}

}  // namespace

void BuildUnitSystemPage(PreferencePage& page, PreferenceDraft& draft) {
  auto* panel = new UnitSystemPanel(draft.Units);
  page.AddLayout(panel);
  page.Bind([panel] { panel->FixSIEng(); }, {});
}

void BuildStopCriteriaPage(PreferencePage& page, PreferenceDraft& draft) {
  StopCriteriaRec& criteria = draft.StopCriteria;
  QFormLayout* form = page.AddGroup("Stop iterating when");
  form->addRow("No. of Iterations > ",
               page.WholeNumber("Iters", 1, kMaxIterationLimit, criteria.MaxIterations));
  form->addRow("Relative Residuals < ", page.Tolerance("RelResid", criteria.RelResidualTol));
  form->addRow("Change in Variables < ", page.Tolerance("ChgVars", criteria.ChangeInVarsTol));
  form->addRow("Elapsed Time (sec) > ",
               page.WholeNumber("Elapsed", 1, std::numeric_limits<int>::max(), criteria.TimeLimitSeconds));

  // No control shows this one; only a file can have put it out of range.
  page.Bind({}, [&limit = draft.Options.ConditionNumberLimit] {
    limit = limit < kLeastConditionLimit ? kFallbackConditionLimit : std::min(limit, kGreatestConditionLimit);
    return nullptr;
  });
}

void BuildIntegrationPage(PreferencePage& page, PreferenceDraft& draft) {
  IntegralSettingsRec& steps = draft.Integral;
  auto* fixed = new QRadioButton("Use fixed step size with");
  auto* automatic = new QRadioButton("Vary step at intervals of ");
  QSpinBox* count = StepSpin("FixedEdit", 10, 10);
  QSpinBox* interval = page.Spin("IntervalEdit", 1, 100, steps.VaryInterval);
  for (QSpinBox* spin : {count, interval}) {
    spin->setSuffix(" steps");
    spin->setEnabled(false);
  }
  QObject::connect(fixed, &QRadioButton::toggled, count, &QWidget::setEnabled);
  QObject::connect(automatic, &QRadioButton::toggled, interval, &QWidget::setEnabled);

  QFormLayout* form = page.AddGroup("Integration Step Size");
  form->addRow(fixed, count);
  form->addRow(automatic, interval);
  form->addRow(page.CheckBox("UseRichardsonCB", "Use Richardson Extrapolation", steps.Richardson));
  page.Bind(
      [=, &steps] {
        count->setValue(StepCount(steps.StepFraction, 2));
        (steps.StepFraction > 0 ? fixed : automatic)->setChecked(true);
      },
      [=, &steps] {
        steps.StepFraction = fixed->isChecked() ? StepFraction(count) : -StepFraction(count);
        return nullptr;
      });
  AddAutomaticStepGroup(page, steps, automatic);
}

void BuildComplexPage(PreferencePage& page, PreferenceDraft& draft) {
  QCheckBox* complex = page.CheckBox("doComplexBox", "Do complex algebra", draft.Options.ComplexMode);
  QWidget* explanation = Note(
      "With complex algebra, every variable of the Main Program has a real part (name_r) and an imaginary "
      "part "
      "(name_i).\n\nThe directives $COMPLEX On and $COMPLEX Off override this setting. A Subprogram does "
      "complex algebra when $COMPLEX On stands inside it.");
  EnableWith(complex, explanation);

  QFormLayout* form = page.AddGroup("Complex Numbers");
  form->addRow(complex);
  form->addRow("Imaginary operator symbol", page.Choice({"i", "j"}, draft.Options.ImaginaryJ));
  form->addRow(explanation);
}

}  // namespace zor
