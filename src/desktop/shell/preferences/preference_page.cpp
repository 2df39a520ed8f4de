/*
 * Ties the controls of a preferences page to settings through pairs of functions: a filler copies
 * the setting into the control and a taker reads it back. Fill() runs the fillers, and Take() runs
 * the takers until one returns an edit box, so settings bound earlier are already stored when a
 * later entry is refused. The pairs hold their settings by reference, which means the settings
 * must outlive the page and stay at the same address.
 */
#include "desktop/shell/preferences/preference_page.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>

#include "desktop/toolkit/colors.h"
#include "desktop/toolkit/text.h"

namespace zor {
namespace {

constexpr int kColourCount = 16;
constexpr QSize kSwatchSize(36, 14);
constexpr NumberFormatRec kToleranceFormat = {NumberStyle::Exponential, 3};

QIcon Swatch(int index) {
  QPixmap swatch(kSwatchSize);
  swatch.fill(Qt::white);
  // The inset of one pixel leaves a white border. The temporary painter is destroyed at the end of
  // this statement, so painting has ended before the icon copies the pixmap.
  QPainter(&swatch).fillRect(swatch.rect().adjusted(1, 1, -1, -1), GetRGBOfIndex(index));
  QIcon icon(swatch);
  icon.addPixmap(swatch, QIcon::Selected);  // or the style would tint it
  return icon;
}

}  // namespace

// Groups go into column_, which sits above the stretch, so later additions stay packed at the top
// of the page.
PreferencePage::PreferencePage() : column_(new QVBoxLayout) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addLayout(column_);
  layout->addStretch();
}

void PreferencePage::Fill() const {
  for (const auto& fill : fillers_) fill();
}

QLineEdit* PreferencePage::Take() const {
  for (const Taker& take : takers_) {
    if (QLineEdit* refused = take()) return refused;
  }
  return nullptr;
}

// Empty functions are dropped here because calling an empty std::function throws.
void PreferencePage::Bind(std::function<void()> fill, Taker take) {
  if (fill) fillers_.push_back(std::move(fill));
  if (take) takers_.push_back(std::move(take));
}

QFormLayout* PreferencePage::AddGroup(const QString& title) {
  auto* group = new QGroupBox(title);
  column_->addWidget(group);
  auto* form = new QFormLayout(group);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  return form;
}

void PreferencePage::AddLayout(QLayout* layout) { column_->addLayout(layout); }

QCheckBox* PreferencePage::CheckBox(const char* name, const QString& caption, bool& setting, Sense sense) {
  auto* box = Named<QCheckBox>(name, caption);
  const bool inverted = sense == Sense::Inverted;
  // Comparing with inverted flips the value in both directions: an inverted setting of true shows
  // an unchecked box, and an unchecked box is stored as true again.
  Bind([=, &setting] { box->setChecked(setting != inverted); },
       [=, &setting] {
         setting = box->isChecked() != inverted;
         return nullptr;
       });
  return box;
}

QComboBox* PreferencePage::List(const char* name, const QStringList& entries, int& setting) {
  auto* list = Named<QComboBox>(name);
  list->addItems(entries);
  list->setMaxVisibleItems(list->count());
  // A position outside the list is shown as the first entry, and the next take then stores 0 in
  // its place.
  Bind([=, &setting] { list->setCurrentIndex(setting >= 0 && setting < list->count() ? setting : 0); },
       [=, &setting] {
         setting = list->currentIndex();
         return nullptr;
       });
  return list;
}

QComboBox* PreferencePage::ColourList(const char* name, int& setting) {
  // Each entry is its colour's index, as the settings and the documents store it, beside its swatch.
  QStringList indexes;
  for (int index = 0; index < kColourCount; ++index) indexes.append(QString::number(index));
  // List() already binds the setting, so only the icons remain to be added.
  QComboBox* list = List(name, indexes, setting);
  list->setIconSize(kSwatchSize);
  for (int index = 0; index < list->count(); ++index) list->setItemIcon(index, Swatch(index));
  return list;
}

// The captions must not be empty, since filling clamps to the range from 0 to the last position
// and checks the button found there.
QHBoxLayout* PreferencePage::Choice(const QStringList& captions, std::function<int()> get,
                                    std::function<void(int)> set) {
  auto* row = new QHBoxLayout;
  auto* group = new QButtonGroup(this);
  for (const QString& caption : captions) {
    auto* button = new QRadioButton(caption);
    // The row's count before the button is added serves as its id, so ids run 0, 1, 2 in caption
    // order and equal the stored positions.
    group->addButton(button, row->count());
    row->addWidget(button);
  }
  Bind([=] { group->button(std::clamp<int>(get(), 0, captions.size() - 1))->setChecked(true); },
       [=] {
         set(group->checkedId());
         return nullptr;
       });
  return row;
}

QSpinBox* PreferencePage::Spin(const char* name, int min, int max, int& setting) {
  auto* spin = Named<QSpinBox>(name);
  spin->setRange(min, max);
  Bind([=, &setting] { spin->setValue(setting); },
       [=, &setting] {
         // Takes in text that is still being typed before the value is read. The box holds its
         // value within min and max, so this taker never refuses.
         spin->interpretText();
         setting = spin->value();
         return nullptr;
       });
  return spin;
}

QLineEdit* PreferencePage::WholeNumber(const char* name, int min, int max, int& setting) {
  auto* edit = Named<QLineEdit>(name);
  Bind([=, &setting] { edit->setText(QString::number(setting)); },
       [=, &setting]() -> QLineEdit* {
         const std::optional<int> value = StrToIntGrouped(ToEngineText(edit->text().trimmed()));
         // Both limits are accepted. Anything unreadable or outside them leaves the setting as it
         // was.
         if (!value || *value < min || *value > max) return edit;
         setting = *value;
         return nullptr;
       });
  return edit;
}

QLineEdit* PreferencePage::Tolerance(const char* name, Real& setting) {
  auto* edit = Named<QLineEdit>(name);
  Bind([=, &setting] { edit->setText(ToleranceText(setting)); },
       [=, &setting]() -> QLineEdit* {
         // The setting still holds the number last shown, so it can serve to detect untouched
         // text. The range test applies even then: a setting of 0 is refused although nobody
         // edited it.
         const std::optional<Real> value = ReadTolerance(*edit, setting);
         if (!value || *value <= 0 || *value > 1) return edit;
         setting = *value;
         return nullptr;
       });
  return edit;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  for (QWidget* widget : widgets) row->addWidget(widget);
  row->addStretch();
  return row;
}

QWidget* Note(const QString& text) {
  auto* note = new QLabel(text);
  note->setWordWrap(true);
  return note;
}

void EnableWith(QCheckBox* box, QWidget* dependent) {
  // toggled is emitted only on a change, so the starting state has to be set directly.
  dependent->setEnabled(box->isChecked());
  QObject::connect(box, &QCheckBox::toggled, dependent, &QWidget::setEnabled);
}

QString ToleranceText(Real value) { return ToQString(FormatValueUngrouped(kToleranceFormat, value)); }

std::optional<Real> ReadTolerance(const QLineEdit& edit, Real shown) {
  // The displayed format can drop digits, so parsing untouched text could alter the setting
  // slightly.
  return edit.text() == ToleranceText(shown) ? shown : TextToNumber(ToEngineText(edit.text()));
}

}  // namespace zor
