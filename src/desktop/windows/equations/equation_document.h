#pragma once

#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <string_view>
#include <vector>

#include "desktop/toolkit/colors.h"
#include "engine/core/statement.h"

namespace zor {

// The engine's equation text as the editors' document, kept equal to it in both directions. A line end is one
// character here and two there; positions are converted in this class and nowhere else.
class EquationDocument : public QTextDocument {
 public:
  explicit EquationDocument(QObject* parent);

  std::function<void()> OnTyped;  // an editor has changed the text, and the engine has the change

  void Reload();
  // Follows an edit that the engine has made.
  void ApplyEdit(TextRange old_range, std::string_view replacement);

  int ToEnginePosition(int position) const;
  int FromEnginePosition(int position) const;
  TextRange RangeOf(const QTextCursor& cursor) const;
  QTextCursor CursorFor(TextRange range);

  // Gives these lines their colours, highlights and links. Editors ask for this as lines come into view, so
  // the cost does not grow with the text.
  void StyleLines(QTextBlock first, int count, const Paper& paper);

  // Marks in bold the bracket of this line that has no partner.
  void MatchBrackets(const QTextBlock& line);

  // The link that holds the character at this position, or nothing.
  QString LinkAt(int position) const;

 private:
  void RecordChange(int position, int removed, int added);

  std::vector<QTextCursor> brackets_;  // a line's unmatched bracket, at most one a line
  bool updating_ = false;              // the change is not the user's
};

}  // namespace zor
