#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/number_parse.h"
#include "engine/core/settings.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QSpinBox;
class QVBoxLayout;

namespace zor {

// What the Preferences dialog edits. Nothing of it takes effect before every entry has been accepted.
struct PreferenceDraft : Settings {
  std::vector<std::filesystem::path> FolderList;
};

// A page of the Preferences dialog: controls, each bound to a setting of the draft. The functions that make a
// control leave it to the caller to place it; `name` becomes its object name.
class PreferencePage : public QWidget {
 public:
  // Stores a control's value. Gives the edit box whose entry has to be refused, or null.
  using Taker = std::function<QLineEdit*()>;

  PreferencePage();

  void Fill() const;
  // Stops at the first entry that has to be refused, and gives its box.
  [[nodiscard]] QLineEdit* Take() const;
  // Either may be empty. They run in the order in which they were bound.
  void Bind(std::function<void()> fill, Taker take);

  // These go below what the page has already.
  QFormLayout* AddGroup(const QString& title);
  void AddLayout(QLayout* layout);

  enum class Sense { Direct, Inverted };
  QCheckBox* CheckBox(const char* name, const QString& caption, bool& setting, Sense sense = Sense::Direct);
  // These store the position of the chosen entry.
  QComboBox* List(const char* name, const QStringList& entries, int& setting);
  QComboBox* ColourList(const char* name, int& setting);
  template <typename Setting>
  QHBoxLayout* Choice(const QStringList& captions, Setting& setting) {
    return Choice(
        captions, [&setting] { return static_cast<int>(setting); },
        [&setting](int position) { setting = static_cast<Setting>(position); });
  }
  QSpinBox* Spin(const char* name, int min, int max, int& setting);
  QLineEdit* WholeNumber(const char* name, int min, int max, int& setting);
  // Accepts a number above 0 and at most 1.
  QLineEdit* Tolerance(const char* name, Real& setting);

 private:
  QHBoxLayout* Choice(const QStringList& captions, std::function<int()> get, std::function<void(int)> set);

  QVBoxLayout* column_;
  std::vector<std::function<void()>> fillers_;
  std::vector<Taker> takers_;
};

template <typename Widget, typename... Args>
Widget* Named(const char* name, const Args&... args) {
  auto* widget = new Widget(args...);
  widget->setObjectName(name);
  return widget;
}

// Side by side, from the left.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets);
QWidget* Note(const QString& text);
// `dependent` is enabled only while `box` is checked.
void EnableWith(QCheckBox* box, QWidget* dependent);

QString ToleranceText(Real value);
// The number in `edit`, or `shown` itself while the text is still the one that ToleranceText made of it.
std::optional<Real> ReadTolerance(const QLineEdit& edit, Real shown);

}  // namespace zor
