#pragma once

#include <QComboBox>
#include <functional>
#include <vector>

#include "engine/tables/table.h"

namespace zor {

// A drop-down list of the tables of one kind in which several can be ticked: a click chooses one table or
// "All Parametric Tables", and a click with Shift adds or removes one. The table clicked becomes the current
// one.
class TableChooser : public QComboBox {
 public:
  // Starts with the current table ticked. Unless `may_be_empty`, the last tick cannot be removed.
  explicit TableChooser(bool may_be_empty = false, TableKind kind = TableKind::Parametric);

  std::vector<int> Chosen() const;  // the tables' numbers, in tab order
  void TickAll();
  // What a click on that entry does; entry 0 stands for all tables.
  void Choose(int entry, bool with_shift = false);
  // What the closed list shows.
  QString Summary() const;

  std::function<void()> OnChange;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool IsTicked(int entry) const;
  void Tick(int entry, bool ticked);

  const bool may_be_empty_;
  const TableKind kind_;
  bool shift_alone_ = false;  // Shift went down here, and no other key since
};

}  // namespace zor
