#pragma once

#include <string>

#include "desktop/toolkit/dialog.h"
#include "engine/equations/editing/text_search.h"

class QCheckBox;
class QFormLayout;
class QRadioButton;

namespace zor {

// What was last searched for, in whichever window. Search, Next goes on with it.
struct SearchState {
  std::string FindText;
  std::string ReplaceText;
  FindOptions Options;
  bool StartAtCursor = true;
  bool ReplaceMode = false;
};
inline SearchState g_search;

// A window whose text can be searched for g_search.
class SearchTarget {
 public:
  virtual ~SearchTarget() = default;
  virtual void MoveToTop() = 0;
  // Selects the next match, which is never the present selection, or plays the sound for completion.
  virtual void FindNext() = 0;
};

class ReplaceTarget : public SearchTarget {
 public:
  // Replaces the selection if it is the text sought, and selects the next match.
  virtual void Replace() = 0;
  virtual void ReplaceAll() = 0;
};

// The dialogs stay open while they work.
class TFindDialog : public TDlgForm {
 public:
  // A list of results, unlike the equations, is searched from its top, and for whole words unless told
  // otherwise.
  enum class Subject { Equations, Results };

  explicit TFindDialog(SearchTarget& target, Subject subject = Subject::Equations);

 protected:
  TFindDialog(const QString& caption, const QString& find_button, SearchTarget& target);

  QLineEdit* AddEdit(const QString& label, const std::string& text);
  QPushButton* AddAction(const QString& caption, std::function<void()> action);
  // Takes the entries into g_search. False when there is nothing to do with them.
  virtual bool GetInfo();

 private:
  SearchTarget& target_;
  QFormLayout* edits_;
  QLineEdit* find_what_;
  QCheckBox* whole_word_;
  QCheckBox* match_case_;
  QRadioButton* top_;
  bool first_search_ = true;
};

// Moves an open Find or Replace dialog off the match, which is given in screen coordinates.
void UncoverMatch(const QRect& match);

class TReplaceDialog : public TFindDialog {
 public:
  explicit TReplaceDialog(ReplaceTarget& target);

 private:
  bool GetInfo() override;

  QLineEdit* replace_with_;
};

}  // namespace zor
