#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <optional>

#include "desktop/tables/table_grid.h"
#include "desktop/toolkit/document_window.h"
#include "engine/tables/exchange.h"

class QMenu;
class QTabBar;

namespace zor {

// The window of one kind of table, with a tab for each table, or for each run of the Integral table. It
// follows the engine's tables by itself, and hides when the last one goes.
class TTableForm : public TGForm, private GridCommands {
 public:
  explicit TTableForm(TableKind kind);

  static TTableForm* Of(TableKind kind);
  TableGrid& Grid() const { return *grid_; }

  void TablesChanged(TableChange change);
  // Catches up with the engine now, and not when the program next falls idle.
  void Refresh();
  // During an animated run: the run's row comes into sight, its header bold, until the calculation ends and
  // the grid goes back to where it stood.
  void ShowRun(int run);

  bool HasContent() const override { return Table() != nullptr; }
  void Notify(ProblemEvent event) override;
  bool FinishEditing() override { return grid_->RegisterEdit(); }
  EditState StateOf(EditOperation operation) const override;
  void Perform(EditOperation operation) override;
  bool CanPrint() const override { return HasContent(); }
  void Print(PrintJob& job, int tab) override;
  QStringList TabCaptions() const override;
  int CurrentTab() const override;
  void SelectTab(int index) override;

 protected:
  void FormActivate() override;
  QRect DefaultPlacement(const QSize& workspace) const override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class TabStrip;

  TableRec* Table() const { return CurrentTable(kind_); }
  void RefreshTabs();
  void TakeSizeOfTable();
  void ResizeFrame(QSize wanted);
  QSize FittedSize(const QSize& workspace) const;
  void ShowTabInfo(int index);

  // table_window_commands.cpp
  bool AcceptsPress() const override;
  void PressCorner() override;
  void AlterValues(int column) override;
  void MoveColumn(int column, int new_position) override;
  void DeleteSelection() override;
  void ShowMenu(int row, int column, QPoint screen_position) override;
  void ReturnToEditor() override;

  void FillCellMenu(QMenu& menu);
  void FillColumnMenu(QMenu& menu, int column);
  void FillRowMenu(QMenu& menu);
  void AddItem(QMenu& menu, const QString& caption, bool enabled, std::function<void()> run);
  void Copy(CopyOptions options);
  void Cut();
  void PrintSelection1Click();
  void PasteAt(int row, int column, PasteMode mode);
  void doFormat(int column);
  void InsertColumn(int after);
  void InsertOrDeleteRows(bool insert);

  const TableKind kind_;
  TabStrip* tabs_;
  TableGrid* grid_;
  QTimer refresh_timer_;
  QElapsedTimer since_activation_;
  bool layout_stale_ = true;
  int run_tab_ = -1;  // of the Integral table; the last, until another is chosen
  std::optional<int> top_before_runs_;
};

// Makes the four windows, hidden.
void CreateTableWindows();

}  // namespace zor
