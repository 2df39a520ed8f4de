#include "desktop/toolkit/commands.h"

#include <QMenu>

#include <new>

#include "desktop/toolkit/help_window.h"
#include "desktop/toolkit/icons.h"
#include "desktop/toolkit/workspace.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"

namespace zor {
namespace {

CommandTable* g_commands = nullptr;

// No allocation that fails inside a command may end the program: the command stops with the message instead.
void RunGuarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::bad_alloc&) {
    Fail(Msg::NotEnoughMemoryForProcess);
    ShowPendingError();
  }
}

// A menu key, a shortcut or a tool button starts its command only once its own event is finished. A
// command's message boxes run event loops of their own; run inside the key's dispatch, the menu or the
// shortcut map would still be handling that key, and the Enter that closes the box (or a repeat of the
// key) reached them as a second start of the command, or fell through to the editor.
void RunAfterEvent(QObject* context, std::function<void()> command) {
  QMetaObject::invokeMethod(context, std::move(command), Qt::QueuedConnection);
}

bool LookAlike(const MenuChoice& a, const MenuChoice& b) {
  return a.Caption == b.Caption && a.Shortcut == b.Shortcut;
}

}  // namespace

void ChoiceList::Set(std::vector<MenuChoice> choices) {
  const bool same = std::equal(choices.begin(), choices.end(), choices_.begin(), choices_.end(), LookAlike);
  choices_ = std::move(choices);
  if (same) return;
  for (QAction* action : actions_) {
    menu_->removeAction(action);
    action->deleteLater();  // it may be the one that is running
  }
  actions_.clear();
  if (!choices_.empty() && !menu_->actions().empty()) actions_.push_back(menu_->addSeparator());
  for (size_t i = 0; i < choices_.size(); ++i) {
    if (!choices_[i].Run && choices_[i].Caption == "-") {
      actions_.push_back(menu_->addSeparator());
      continue;
    }
    QAction* action = actions_.emplace_back(menu_->addAction(choices_[i].Caption));
    action->setShortcut(choices_[i].Shortcut);
    // A copy runs, because the choice may change the list, and the list may change before it runs.
    QObject::connect(action, &QAction::triggered, menu_,
                     [this, i] { RunAfterEvent(menu_, [run = choices_[i].Run] { RunGuarded(run); }); });
  }
}

CommandTable::CommandTable(QWidget* owner) : owner_(owner) { g_commands = this; }

CommandTable::~CommandTable() { g_commands = nullptr; }

QAction* CommandTable::Add(CommandSpec spec) {
  auto* action = new QAction(spec.Caption, owner_);
  const Command id = spec.Id;
  if (id == Command::Separator) {
    action->setSeparator(true);
    return action;
  }
  action->setShortcuts(QKeySequence::listFromString(spec.Shortcut));
  // Floating document windows obey the shortcuts too.
  action->setShortcutContext(Qt::ApplicationShortcut);
  if (!spec.Icon.isEmpty()) action->setIcon(Icon(spec.Icon));
  QObject::connect(action, &QAction::triggered, owner_,
                   [this, id] { RunAfterEvent(owner_, [this, id] { Run(id); }); });

  Entry& entry = entries_[id] = {.Spec = std::move(spec), .Action = action};
  if (entry.Spec.Choices || !entry.Spec.Items.empty()) entry.Submenu = new QMenu(owner_);
  if (entry.Spec.Choices) entry.Choices = std::make_unique<ChoiceList>(entry.Submenu);
  for (const CommandSpec& item : entry.Spec.Items) entry.Submenu->addAction(Add(item));
  if (!entry.Spec.Items.empty()) action->setMenu(entry.Submenu);
  return action;
}

bool CommandTable::IsEnabled(Command id) const {
  const auto found = entries_.find(id);
  if (found == entries_.end()) return false;
  const CommandSpec& spec = found->second.Spec;
  if (allows_ && !allows_(id)) return false;
  if ((g_run.IsBusy() && !spec.WhileBusy) || (spec.Enabled && !spec.Enabled())) return false;
  return spec.Run || (spec.Choices && !spec.Choices().empty()) ||
         std::any_of(spec.Items.begin(), spec.Items.end(),
                     [this](const CommandSpec& item) { return IsEnabled(item.Id); });
}

void CommandTable::Run(Command id) {
  const CommandSpec& spec = entries_.at(id).Spec;
  if (g_run.IsBusy() && !spec.WhileBusy) {
    Fail(Msg::Cancelled);
  } else if (spec.Run && FinishEditing() && IsEnabled(id)) {
    const CommandHelpScope help(HelpTopicOf(*entries_.at(id).Action));
    RunGuarded(spec.Run);
  }
}

void CommandTable::Refresh() {
  for (auto& [id, entry] : entries_) Refresh(entry);
}

void CommandTable::Refresh(Entry& entry) {
  const CommandSpec& spec = entry.Spec;
  // A running macro may give any command; the user meanwhile only those that look.
  const bool enabled = IsEnabled(spec.Id) && (spec.WhileBusy || !g_mode.MacroLogOn);
  entry.Action->setEnabled(enabled);
  // During a calculation the problem is half built: only the commands that may run then look at it.
  if (g_run.IsBusy() && !spec.WhileBusy) return;
  if (spec.Update) spec.Update(*entry.Action);
  if (!spec.Choices) return;
  std::vector<MenuChoice> choices = enabled ? spec.Choices() : std::vector<MenuChoice>{};
  QMenu* submenu = choices.empty() ? nullptr : entry.Submenu;
  const bool shortcut_passed_on = submenu && choices.front().Shortcut == spec.Shortcut;
  entry.Choices->Set(std::move(choices));
  if (entry.Action->menu() == submenu) return;
  entry.Action->setMenu(submenu);
  entry.Action->setShortcuts(QKeySequence::listFromString(shortcut_passed_on ? QString() : spec.Shortcut));
}

CommandTable& Commands() {
  if (!g_commands) MakeWindowsIfDue();
  return *g_commands;
}

}  // namespace zor
