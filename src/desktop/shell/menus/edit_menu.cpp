// The Edit and Search menus. The active window does the work, and says what is possible.

#include <QMenu>
#include <QPainter>

#include "desktop/macros/calculator.h"
#include "desktop/shell/calculation.h"
#include "desktop/shell/menus/menus.h"
#include "desktop/tables/insert_array_dialog.h"
#include "desktop/toolkit/highlight_colors.h"
#include "desktop/toolkit/icons.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/preferences.h"
#include "engine/core/run_state.h"
#include "engine/equations/problem.h"
#include "engine/equations/source_text.h"

namespace zor {
namespace {

// While the calculator is active, the Edit commands that it knows go to its editor and the others rest.
EditState StateOf(EditOperation operation) {
  if (CalculatorActive()) return TCalculator::Instance()->StateOf(operation);
  // With no active window a default EditState answers, and its defaults then decide whether the
  // item is enabled and what it is called.
  return ActiveChild() ? ActiveChild()->StateOf(operation) : EditState{};
}

// Needs the calculator or a document window to be active. It picks the target in the same order as
// StateOf, so the window that said an operation is possible is the one that carries it out.
void Perform(EditOperation operation) {
  if (CalculatorActive()) return TCalculator::Instance()->Perform(operation);
  ActiveChild()->Perform(operation);
}

// Ties a command to one edit operation. The functions look for the active window when they are
// called, so a single entry serves whichever window is in front. They hold the operation and
// caption by value, as the parameters are gone by then.
CommandSpec Dispatched(Command id, EditOperation operation, const QString& caption,
                       const QString& shortcut = {}, const QString& icon = {}) {
  return {.Id = id,
          .Caption = caption,
          .Shortcut = shortcut,
          .Icon = icon,
          .Run = [operation] { Perform(operation); },
          .Enabled = [operation] { return StateOf(operation).Enabled; },
          .Update =
              [operation, caption](QAction& item) {
                // A window may give the operation a name of its own. An empty answer brings back
                // the menu's caption, so the name from a window that was active before does not
                // linger.
                const QString own = StateOf(operation).Caption;
                item.setText(own.isEmpty() ? caption : own);
              }};
}

bool CanInsertArray() {
  // The test of ActiveChild() must stay ahead of the call to Tag(), which needs a window.
  return !CalculatorActive() && ActiveChild() && ActiveChild()->Tag() == ChildWindowTag::Equations &&
         !g_mode.DistributableMode && !g_source.Protected;
}

void InsertModifyArray1Click() {
  // A fresh compile, as only that gives the elements their values.
  g_problem.EquationsCompiled = false;
  // Nothing opens when the check fails. The temporary dialog lives until ShowModal returns.
  if (CheckBeforeCommand(/*solve_direct=*/true)) TInsertArrayDlg().ShowModal();
}

// The marker pen above a stroke of the colour.
QIcon HighlightIcon(int color) {
  constexpr int kSide = 48;
  QPixmap picture(kSide, kSide);
  // A new pixmap has undefined contents, so it is cleared before anything is painted.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  Icon("highlight").paint(&painter, picture.rect());
  painter.setPen(QPen(Qt::gray, 2));
  painter.setBrush(HighlightColor(color));
  // With kSide at 48 the bar runs from x 5 to 43 and from y 37 to 46. The pen, 2 wide, reaches to
  // 47 and so stays inside the picture. The bar comes after the icon, to lie on top of it.
  painter.drawRect(5, kSide - 11, kSide - 10, 9);
  // Painting must end before the return copies the pixmap into an icon, as the painter would
  // otherwise still be active on it.
  painter.end();
  return picture;
}

QIcon Swatch(int color) {
  QPixmap picture(32, 32);
  picture.fill(HighlightColor(color));
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::gray, 3));
  // The frame is centred on the picture's edge, so roughly half of the pen's width is cut off.
  painter.drawRect(picture.rect());
  painter.end();
  return picture;
}

}  // namespace

MenuSpec EditMenu() {
  using Operation = EditOperation;
  std::vector<CommandSpec> items = {
      Dispatched(Command::Undo, Operation::Undo, "&Undo", "Ctrl+Z", "undo"),
      Dispatched(Command::Redo, Operation::Redo, "Redo", "Ctrl+Shift+Z; Ctrl+Y", "redo"),
      {},
      Dispatched(Command::Cut, Operation::Cut, "Cu&t", "Ctrl+X; Shift+Del", "cut"),
      Dispatched(Command::Copy, Operation::Copy, "&Copy", "Ctrl+C; Ctrl+Ins", "copy"),
      Dispatched(Command::CopyWithHeaders, Operation::CopyAlternate, "Copy Table with Headers",
                 "Ctrl+Shift+C"),
      Dispatched(Command::Paste, Operation::Paste, "&Paste", "Ctrl+V; Shift+Ins", "paste"),
      Dispatched(Command::Delete, Operation::Delete, "&Delete"),
      {},
      Dispatched(Command::SelectAll, Operation::SelectAll, "&Select All", "Ctrl+A"),
      {.Id = Command::InsertModifyArray,
       .Caption = "Insert/Modify Array",
       .Run = InsertModifyArray1Click,
       .Enabled = CanInsertArray},
  };
  return {.Caption = "&Edit", .Items = std::move(items)};
}

MenuSpec SearchMenu() {
  std::vector<CommandSpec> items = {
      Dispatched(Command::Find, EditOperation::Find, "&Find", "Ctrl+F", "find"),
      Dispatched(Command::Replace, EditOperation::Replace, "&Replace", "Ctrl+H; Ctrl+R"),
      Dispatched(Command::Next, EditOperation::FindNext, "&Next", "F3; Ctrl+G"),
  };
  // TZOR_D::Idle calls the tail again whenever the program falls idle, so the bookmarks follow a
  // switch to another window. Without an active window the list is empty.
  return {.Caption = "&Search", .Items = std::move(items), .Tail = [] {
            return ActiveChild() ? ActiveChild()->Bookmarks() : std::vector<MenuChoice>{};
          }};
}

// Keeps Run and Enabled from Dispatched but replaces Update, so the button follows the chosen
// colour and not the window's caption.
CommandSpec HighlightButton() {
  CommandSpec spec = Dispatched(Command::Highlight, EditOperation::Highlight, "Highlight");
  // The colours count from 0, so -1 matches none of them and the first update paints the icon.
  // With colour 2 chosen, that update stores 2 and the next one returns at once. The function must
  // be mutable to remember this between calls.
  spec.Update = [shown = -1](QAction& button) mutable {
    if (shown == g_preferences.HighlightColor) return;
    shown = g_preferences.HighlightColor;
    button.setIcon(HighlightIcon(shown));
  };
  return spec;
}

// The parent owns the menu. An entry's position in kHighlightColors is the number stored as the
// preference, so reordering that table changes what a stored number means.
QMenu* CreateHiliteColorsMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  for (int color = 0; color < std::ssize(kHighlightColors); ++color) {
    menu->addAction(Swatch(color), kHighlightColors[color].Name, menu, [color] {
      // The choice is stored before the command runs, so that the command already finds the new
      // colour.
      g_preferences.HighlightColor = color;
      Commands().Run(Command::Highlight);
    });
  }
  return menu;
}

}  // namespace zor
